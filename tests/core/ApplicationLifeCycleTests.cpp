#include "core/ApplicationWithLifeCycleSupport.h"

#include "MessageLoop.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

/** Records what the life cycle calls; start-up takes the single-instance lock and runs the
    sibling check as the program's own application does. */
class RecordingApplication final : public ApplicationWithLifeCycleSupport
{
public:
    std::vector<juce::String> calls;
    bool stopped = false;

    const juce::String getApplicationName() override { return "Corvane"; }
    const juce::String getApplicationVersion() override { return "0.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        calls.push_back ("initialise:" + commandLine);
        enterSingleInstanceLock();
        stopped = stopIfSiblingRunning();
    }

    void shutdown() override { calls.push_back ("shutdown"); }
};

struct RecordingAlert final : ErrorAlert
{
    juce::String title, message;
    std::function<void()> onClosed;
    int shown = 0;

    void show (const juce::String& t, const juce::String& m, std::function<void()> closed) override
    {
        ++shown;
        title = t;
        message = m;
        onClosed = std::move (closed);
    }
};

class ApplicationLifeCycle : public ::testing::Test
{
protected:
    ApplicationLifeCycle()
    {
        // The framework's application base checks that an entry point exists.
        juce::JUCEApplicationBase::createInstance = &noApplication;
        app = std::make_unique<RecordingApplication>();
        app->environment.lockFolder = locks.dir;
        app->environment.errorAlert = &alert;
        app->environment.quit = [this]
        { ++quits; };
    }

    ~ApplicationLifeCycle() override
    {
        app.reset();
        juce::JUCEApplicationBase::createInstance = nullptr;
    }

    /** Holds the named locks of the given sibling ids, as running siblings would. */
    std::vector<std::unique_ptr<NamedProcessLock>> holdSiblings (std::initializer_list<int> ids)
    {
        std::vector<std::unique_ptr<NamedProcessLock>> held;
        for (int id : ids)
        {
            held.push_back (ApplicationWithLifeCycleSupport::createSiblingAppLock (id, locks.dir));
            EXPECT_TRUE (held.back()->enter (0));
        }
        return held;
    }

    testing_support::TempDirectory locks;
    RecordingAlert alert;
    int quits = 0;
    std::unique_ptr<RecordingApplication> app;
};
} // namespace

TEST (SiblingApplications, NamesByIdAndLocksNamedAfterThem)
{
    const std::map<int, juce::String> expected{{-1, ""}, {0, "Corvane"}, {1, "Corvane Mobile"}, {2, "Kesvi"}, {3, "Ulbrek"}, {4, "Zeltra"}, {5, ""}};
    for (const auto& [id, name] : expected)
    {
        EXPECT_EQ (ApplicationWithLifeCycleSupport::siblingAppName (id), name) << id;
        const auto lock = ApplicationWithLifeCycleSupport::createSiblingAppLock (id, juce::File ("/nonexistent"));
        EXPECT_EQ (lock->getName(), name);
        EXPECT_FALSE (lock->isLocked());
    }
}

TEST_F (ApplicationLifeCycle, SiblingCheckNamesTheFirstRunningSiblingInCheckOrder)
{
    struct Case
    {
        std::initializer_list<int> running;
        std::optional<ApplicationWithLifeCycleSupport::SiblingApp> found;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{3}, ApplicationWithLifeCycleSupport::SiblingApp{3, "Ulbrek"}},
        {{4}, ApplicationWithLifeCycleSupport::SiblingApp{4, "Zeltra"}},
        {{4, 3}, ApplicationWithLifeCycleSupport::SiblingApp{3, "Ulbrek"}},
        {{0}, std::nullopt},    // this program's own lock is not a sibling
        {{1, 2}, std::nullopt}, // no lock is ever tried for these
    };

    for (const auto& c : cases)
    {
        const auto held = holdSiblings (c.running);
        EXPECT_EQ (ApplicationWithLifeCycleSupport::findRunningSiblingApp (locks.dir), c.found);
    }
}

TEST_F (ApplicationLifeCycle, SiblingCheckLeavesNoLockHeldForAFreeSibling)
{
    const auto held = holdSiblings ({4});
    ASSERT_TRUE (ApplicationWithLifeCycleSupport::findRunningSiblingApp (locks.dir).has_value());

    auto ulbrek = ApplicationWithLifeCycleSupport::createSiblingAppLock (3, locks.dir);
    EXPECT_TRUE (ulbrek->enter (0)) << "the check must have released the sibling lock it took";
}

TEST_F (ApplicationLifeCycle, ALockFolderThatCannotBeUsedReportsNoSibling)
{
    const auto notAFolder = locks.dir.getChildFile ("plain-file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    EXPECT_EQ (ApplicationWithLifeCycleSupport::findRunningSiblingApp (notAFolder), std::nullopt);
}

TEST_F (ApplicationLifeCycle, RunningSiblingStopsStartWithTheErrorMessageAndClosingItQuits)
{
    const auto held = holdSiblings ({3, 4});
    app->initialise ({});

    EXPECT_TRUE (app->stopped);
    EXPECT_EQ (alert.shown, 1);
    EXPECT_EQ (alert.title, "Error");
    EXPECT_EQ (alert.message, "Ulbrek is running, please close it before running Corvane.");
    EXPECT_EQ (quits, 0) << "the application quits only once the message is closed";

    ASSERT_TRUE (alert.onClosed != nullptr);
    alert.onClosed();
    EXPECT_EQ (quits, 1);
}

TEST_F (ApplicationLifeCycle, StartWithoutSiblingsHoldsTheSingleInstanceLock)
{
    app->initialise ({});
    EXPECT_FALSE (app->stopped);
    EXPECT_EQ (alert.shown, 0);
    EXPECT_TRUE (app->holdsSingleInstanceLock());

    NamedProcessLock secondCopy ("Corvane", locks.dir);
    EXPECT_FALSE (secondCopy.enter (0));
    EXPECT_TRUE (secondCopy.wasHeldElsewhere());
}

TEST_F (ApplicationLifeCycle, SuspendAndResumeEmitOnlyOnRealChanges)
{
    std::vector<bool> changes;
    int aboutToChange = 0;
    sigslot::scoped_connection c1 = app->suspendedState.changed.connect ([&] (bool v)
                                                                         { changes.push_back (v); });
    sigslot::scoped_connection c2 = app->suspendedState.aboutToChange.connect ([&] (bool)
                                                                               { ++aboutToChange; });

    app->resumed(); // resume without a suspend
    app->suspended();
    app->suspended(); // repeated notice
    app->resumed();
    app->resumed();

    EXPECT_EQ (changes, (std::vector<bool>{true, false}));
    EXPECT_EQ (aboutToChange, 2);
    EXPECT_FALSE (app->suspendedState.get());
}

TEST_F (ApplicationLifeCycle, RestartShutsDownAndStartsAgainWithTheLockTakenAfresh)
{
    app->initialise ("--first");
    ASSERT_TRUE (app->holdsSingleInstanceLock());

    juce::LookAndFeel_V4 custom;
    juce::LookAndFeel::setDefaultLookAndFeel (&custom);

    // Waiting on the old lock would hang here: the new initialise must release it first.
    app->restartApplication();

    EXPECT_EQ (app->calls, (std::vector<juce::String>{"initialise:--first", "shutdown", "initialise:"}));
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (&custom));
    EXPECT_TRUE (app->holdsSingleInstanceLock());
}

TEST_F (ApplicationLifeCycle, RestartSignalRunsTheRestartOnTheNextTurnOfTheMessageLoop)
{
    app->initialise ({});
    app->calls.clear();

    // A button in a window that the restart deletes emits the signal from its own click.
    app->restart();
    EXPECT_TRUE (app->calls.empty()) << "a restart inside the emitting call would delete its caller";

    EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return app->calls.size() == 2; },
                                                       2000));
    EXPECT_EQ (app->calls, (std::vector<juce::String>{"shutdown", "initialise:"}));
}
