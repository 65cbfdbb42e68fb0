/*
 * Drives the application's start, suspend, restart and shutdown against a temporary lock folder, a
 * recording alert and a counted quit, so that a test can watch each of them without ending the
 * process. The fixture fills the application's environment before a test calls initialise, which
 * tries the single-instance lock and then looks for a running sibling. Tests play the other copy
 * themselves, by holding a named lock or by listening on a hand-over, either an emulated one or a
 * real local socket. Callbacks that reach a copy through the message loop are seen only once that
 * loop has run, so several tests run it before they check.
 */
#include "core/ApplicationWithLifeCycleSupport.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/VirtualInstanceHandOver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <map>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// The tests build the application themselves, so this returns nothing; the fixture needs only a
// function pointer that is not null.
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

/** Records what the life cycle calls; start-up takes the single-instance lock and runs the
    sibling check as the program's own application does. */
class RecordingApplication final : public ApplicationWithLifeCycleSupport
{
public:
    // In call order, each entry a callback's name and, where it takes one, a colon and the command
    // line. An empty command line therefore gives "initialise:".
    std::vector<juce::String> calls;
    bool stopped = false;
    bool entered = false;
    // Starts as entered although no lock is held yet, so it says something only after initialise
    // has run.
    StartLock lockResult = StartLock::entered;

    const juce::String getApplicationName() override { return "Corvane"; }
    const juce::String getApplicationVersion() override { return "0.0.0"; }
    // True leaves the framework's own instance check off; the lock tried in initialise is what
    // tells a first start from a later one.
    bool moreThanOneInstanceAllowed() override { return true; }

    // The siblings are checked even when the lock was not entered. Both steps can raise an alert,
    // so a test that counts alerts has to set up only one of the two causes.
    void initialise (const juce::String& commandLine) override
    {
        calls.push_back ("initialise:" + commandLine);
        lockResult = enterSingleInstanceLock();
        entered = lockResult == StartLock::entered;
        stopped = stopIfSiblingRunning();
    }

    void shutdown() override { calls.push_back ("shutdown"); }
    void anotherInstanceStarted (const juce::String& commandLine) override { calls.push_back ("another:" + commandLine); }
};

// Keeps the closing callback instead of calling it, so a test can look at the state while the
// message is still up and then close it through onClosed. The texts are those of the last alert,
// while shown counts them all.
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

/** Knocks as a later start does, from a thread of its own: the answer waits for the running
    copy's message thread, which is this one (run meanwhile when `runLoop`). */
bool knockFromAnotherThread (InstanceHandOver& laterStart, bool runLoop)
{
    // Capturing laterStart by reference holds because get() below waits for the thread to finish,
    // as does the destructor of a future made by std::async.
    auto answered = std::async (std::launch::async, [&]
                                { return laterStart.knock (ApplicationWithLifeCycleSupport::handOverWaitMs); });
    // The condition polls with a zero wait so that the loop keeps turning; blocking in it would
    // stop the very thread the answer needs. Without the loop nothing is dispatched here, and the
    // knock has to end on its own limit, handOverWaitMs.
    if (runLoop)
        testing_support::runMessageLoopUntil ([&]
                                              { return answered.wait_for (std::chrono::seconds (0)) == std::future_status::ready; },
                                              10000);
    // A knock never waits without end, whatever the running copy does.
    EXPECT_EQ (answered.wait_for (std::chrono::seconds (10)), std::future_status::ready);
    // The check above records a failure and goes on, since a fatal one cannot be used in a
    // function that returns a value. This call then still waits for the thread.
    return answered.get();
}

// Gives each test an application whose lock folder, alert and quit belong to the fixture. The
// hand-over is left unset; a test that wants an emulated one sets it before initialise, which is
// where it is used.
class ApplicationLifeCycle : public ::testing::Test
{
protected:
    ApplicationLifeCycle()
    {
        // The framework's application base checks that an entry point exists.
        juce::JUCEApplicationBase::createInstance = &noApplication;
        // Has to follow the entry point set above, because the base makes its check while it is
        // being constructed.
        app = std::make_unique<RecordingApplication>();
        app->environment.lockFolder = locks.dir;
        app->environment.errorAlert = &alert;
        app->environment.quit = [this]
        { ++quits; };
    }

    ~ApplicationLifeCycle() override
    {
        // The application ends while the entry point is still set and while the alert, lock folder
        // and quit counter it refers to still exist.
        app.reset();
        juce::JUCEApplicationBase::createInstance = nullptr;
    }

    /** Holds the named locks of the given sibling ids, as running siblings would. */
    std::vector<std::unique_ptr<NamedProcessLock>> holdSiblings (std::initializer_list<int> ids)
    {
        // The caller must keep the returned vector: dropping it releases the locks, and the
        // siblings no longer count as running.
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
    // Ids 0 to 4 have names; -1 and 5 lie just outside that range and give an empty one. Making a
    // lock does not enter it, so the folder need not exist here.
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
    // Of these ids only 3 and 4 are reported, 3 first. With {4, 3} the test enters 4 before 3 and
    // the answer is still 3, so the order of the check counts and not the order in which the
    // siblings started.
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
        // Lives for one pass of the loop, so the locks of one case are released before the next
        // case takes its own.
        const auto held = holdSiblings (c.running);
        EXPECT_EQ (ApplicationWithLifeCycleSupport::findRunningSiblingApp (locks.dir), c.found);
    }
}

TEST_F (ApplicationLifeCycle, SiblingCheckLeavesNoLockHeldForAFreeSibling)
{
    // Holding 4 makes the check go past 3, which it can find free only by entering that lock. Were
    // it kept, the enter below would fail, and the real sibling could not start.
    const auto held = holdSiblings ({4});
    ASSERT_TRUE (ApplicationWithLifeCycleSupport::findRunningSiblingApp (locks.dir).has_value());

    auto ulbrek = ApplicationWithLifeCycleSupport::createSiblingAppLock (3, locks.dir);
    EXPECT_TRUE (ulbrek->enter (0)) << "the check must have released the sibling lock it took";
}

TEST_F (ApplicationLifeCycle, ALockFolderThatCannotBeUsedReportsNoSibling)
{
    // A plain file where the folder should be means that no lock file can be made in it. Failing
    // to lock has to be told apart from a lock held elsewhere, as only the second means that a
    // sibling runs.
    const auto notAFolder = locks.dir.getChildFile ("plain-file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    EXPECT_EQ (ApplicationWithLifeCycleSupport::findRunningSiblingApp (notAFolder), std::nullopt);
}

TEST_F (ApplicationLifeCycle, RunningSiblingStopsStartWithTheErrorMessageAndClosingItQuits)
{
    // Two siblings run, yet one alert is shown and it names only the first in check order.
    const auto held = holdSiblings ({3, 4});
    app->initialise ({});

    EXPECT_TRUE (app->stopped);
    EXPECT_EQ (alert.shown, 1);
    EXPECT_EQ (alert.title, "Error");
    EXPECT_EQ (alert.message, "Ulbrek is running, please close it before running Corvane.");
    EXPECT_EQ (quits, 0) << "the application quits only once the message is closed";

    // Fatal, because calling an empty std::function on the next line would throw.
    ASSERT_TRUE (alert.onClosed != nullptr);
    alert.onClosed();
    EXPECT_EQ (quits, 1);
}

TEST_F (ApplicationLifeCycle, ALaterStartWhoseRunningCopyDoesNotAnswerTellsTheUserAndQuitsOnClosing)
{
    // A copy holds the lock but nobody answers a knock: it is stuck, or quitting.
    NamedProcessLock held ("Corvane", locks.dir);
    ASSERT_TRUE (held.enter (0));
    // Nobody has called listen on this rendezvous, so a knock on it comes back unanswered.
    emulators::VirtualInstanceHandOver::Rendezvous rendezvous;
    emulators::VirtualInstanceHandOver laterStart (rendezvous);
    app->environment.instanceHandOver = &laterStart;
    app->initialise ({});

    EXPECT_EQ (app->lockResult, ApplicationWithLifeCycleSupport::StartLock::runningCopySilent);
    EXPECT_FALSE (app->holdsSingleInstanceLock());
    // A single entry: the start knocks once and does not try again before it tells the user.
    EXPECT_EQ (rendezvous.log, (std::vector<juce::String>{"knock unanswered"}));
    EXPECT_EQ (alert.shown, 1);
    EXPECT_EQ (alert.title, "Corvane is already running");
    EXPECT_EQ (alert.message, ApplicationWithLifeCycleSupport::runningCopySilentMessage());
    EXPECT_TRUE (alert.message.contains ("Wait a few seconds and start Corvane again")) << alert.message;
    EXPECT_EQ (quits, 0) << "the start ends once the user has read why";
    ASSERT_TRUE (alert.onClosed != nullptr);
    alert.onClosed();
    EXPECT_EQ (quits, 1);
}

TEST (LocalSocketInstanceHandOver, AKnockIsAnsweredOnlyOnceTheRunningCopyShowsItsWindow)
{
    testing_support::TempDirectory folder;
    LocalSocketInstanceHandOver running ("Corvane", folder.dir);
    // The listen callback's result decides the answer. The first knock does reach it and is
    // counted, but it returns false, so the later start is told false; with hasWindow true the
    // same path gives true.
    bool hasWindow = false;
    int knocks = 0;
    ASSERT_TRUE (running.listen ([&]
                                 { ++knocks; return hasWindow; }));
    LocalSocketInstanceHandOver laterStart ("Corvane", folder.dir);

    EXPECT_FALSE (knockFromAnotherThread (laterStart, true)) << "no window came to the front";
    EXPECT_EQ (knocks, 1);
    hasWindow = true;
    EXPECT_TRUE (knockFromAnotherThread (laterStart, true));
    EXPECT_EQ (knocks, 2);
    EXPECT_FALSE (knockFromAnotherThread (laterStart, false)) << "a message thread that does not come round answers nothing";
    // The last knock may have left its callback queued. It is run here, while the locals it refers
    // to still exist.
    testing_support::deliverPostedMessages();
}

TEST_F (ApplicationLifeCycle, StartWithoutSiblingsHoldsTheSingleInstanceLock)
{
    app->initialise ({});
    EXPECT_FALSE (app->stopped);
    EXPECT_EQ (alert.shown, 0);
    EXPECT_TRUE (app->holdsSingleInstanceLock());

    // Two lock objects of one name and folder exclude each other even inside one process, which is
    // what lets these tests play several copies. wasHeldElsewhere gives the reason for the
    // refusal.
    NamedProcessLock secondCopy ("Corvane", locks.dir);
    EXPECT_FALSE (secondCopy.enter (0));
    EXPECT_TRUE (secondCopy.wasHeldElsewhere());
}

TEST_F (ApplicationLifeCycle, SuspendAndResumeEmitOnlyOnRealChanges)
{
    // The state outlives this test body, so the connections are scoped: they are cut before the
    // two locals their callbacks write to are destroyed.
    std::vector<bool> changes;
    int aboutToChange = 0;
    sigslot::scoped_connection c1 = app->suspendedState.changed.connect ([&] (bool v)
                                                                         { changes.push_back (v); });
    sigslot::scoped_connection c2 = app->suspendedState.aboutToChange.connect ([&] (bool)
                                                                               { ++aboutToChange; });

    // Five notices make two changes. The state is false at first, so this one does nothing; the
    // first suspended turns it true, the repeat does nothing, the next resumed turns it false and
    // the last does nothing.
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
    // The text after the dashes shows that a restart does not hand on the old command line: its
    // own entry is "initialise:" with nothing behind the colon.
    app->initialise ("--first");
    ASSERT_TRUE (app->holdsSingleInstanceLock());

    // Plays a look and feel set during the run that ends; the restart must not leave it as the
    // default for the next one.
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
    // Drops the entry of the first start, so that the two entries waited for below belong to the
    // restart alone.
    app->calls.clear();

    // A button in a window that the restart deletes emits the signal from its own click.
    app->restart();
    EXPECT_TRUE (app->calls.empty()) << "a restart inside the emitting call would delete its caller";

    EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return app->calls.size() == 2; },
                                                       2000));
    EXPECT_EQ (app->calls, (std::vector<juce::String>{"shutdown", "initialise:"}));
}

//==============================================================================
TEST_F (ApplicationLifeCycle, ALaterStartKnocksOnTheRunningCopyAndEndsWithoutWaiting)
{
    // The running copy: it holds the program's lock and listens.
    emulators::VirtualInstanceHandOver::Rendezvous rendezvous;
    emulators::VirtualInstanceHandOver runningCopy (rendezvous);
    // Counted by a callback that is posted to the message loop, so it is checked only after the
    // loop has run, although the knock is answered at once.
    int raised = 0;
    ASSERT_TRUE (runningCopy.listen ([&]
                                     { ++raised; return true; }));
    NamedProcessLock held ("Corvane", locks.dir);
    ASSERT_TRUE (held.enter (0));

    emulators::VirtualInstanceHandOver laterStart (rendezvous);
    app->environment.instanceHandOver = &laterStart;
    app->initialise ({});

    EXPECT_FALSE (app->entered) << "start-up must quit at once";
    EXPECT_FALSE (app->holdsSingleInstanceLock());
    EXPECT_EQ (rendezvous.log, (std::vector<juce::String>{"listen", "knock answered"}));
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return raised == 1; },
                                                       2000));
}

TEST_F (ApplicationLifeCycle, TheHolderOfTheLockHearsEachLaterStartUntilItEnds)
{
    emulators::VirtualInstanceHandOver::Rendezvous rendezvous;
    emulators::VirtualInstanceHandOver own (rendezvous), laterStart (rendezvous);
    app->environment.instanceHandOver = &own;
    app->initialise ({});
    ASSERT_TRUE (app->entered);
    app->calls.clear();

    // These knocks can be made on this thread, unlike those over the socket, because the emulated
    // hand-over answers without waiting for the message loop.
    EXPECT_TRUE (laterStart.knock (1000));
    EXPECT_TRUE (laterStart.knock (1000));
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return app->calls.size() == 2; },
                                                       2000));
    // The command line of a later start is not carried over: each call gets an empty one.
    EXPECT_EQ (app->calls, (std::vector<juce::String>{"another:", "another:"}));

    // A restart listens afresh; an ended copy hears nothing.
    app->restartApplication();
    EXPECT_TRUE (laterStart.knock (1000));
    app.reset();
    EXPECT_FALSE (laterStart.knock (1000));
    // The first stop and the second listen come from the restart, in that order; the last stop
    // comes from ending the application, so the final knock finds no listener.
    EXPECT_EQ (rendezvous.log, (std::vector<juce::String>{"listen", "knock answered", "knock answered", "stop", "listen", "knock answered", "stop", "knock unanswered"}));
    testing_support::deliverPostedMessages(); // the knock posted to the ended copy finds nobody
}

TEST_F (ApplicationLifeCycle, TheLocalSocketCarriesAKnockToTheCopyHoldingTheLock)
{
    // The hand-over the program uses when none is given, over a real socket in the lock folder.
    app->initialise ({});
    ASSERT_TRUE (app->entered);
    app->calls.clear();
    // The path is made of the lock folder and the program's name, so a later start finds the
    // running copy only if it uses the same two.
    const auto socketFile = locks.dir.getChildFile ("Corvane.socket");
    ASSERT_TRUE (socketFile.exists());

    LocalSocketInstanceHandOver laterStart ("Corvane", locks.dir);
    EXPECT_TRUE (knockFromAnotherThread (laterStart, true));
    // No further wait is needed: over the socket the answer is sent after the callback has run on
    // the message thread, so an answered knock means that the entry is there.
    EXPECT_EQ (app->calls, (std::vector<juce::String>{"another:"}));

    app.reset();
    EXPECT_FALSE (socketFile.exists()) << "an ended copy leaves no socket behind";
    EXPECT_FALSE (laterStart.knock (500));
}

TEST_F (ApplicationLifeCycle, ALaterStartReachesTheRunningCopyOverTheLocalSocket)
{
    NamedProcessLock held ("Corvane", locks.dir);
    ASSERT_TRUE (held.enter (0));
    LocalSocketInstanceHandOver runningCopy ("Corvane", locks.dir);
    int raised = 0;
    ASSERT_TRUE (runningCopy.listen ([&]
                                     { ++raised; return true; }));

    // This call occupies the thread that the running copy's callback needs, so the callback may
    // come only in the loop that follows. That is why the test waits for raised instead of
    // checking it at once.
    app->initialise ({});
    EXPECT_FALSE (app->entered);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return raised == 1; },
                                                       2000));
}

TEST (LocalSocketInstanceHandOver, AnswersOnlyItsKnockAndReplacesALeftOverSocketFile)
{
    testing_support::TempDirectory folder;
    // What a copy that crashed leaves behind.
    ASSERT_TRUE (folder.dir.getChildFile ("Corvane.socket").replaceWithText ("left over"));

    // Binding a local socket to a path that exists fails, so listen has to clear the left-over
    // file away before it can succeed.
    LocalSocketInstanceHandOver running ("Corvane", folder.dir);
    int knocks = 0;
    ASSERT_TRUE (running.listen ([&]
                                 { ++knocks; return true; }));

    // Anything but the knock is dropped unanswered and raises nothing.
    {
        // A bare socket is used because knock sends only its own text.
        const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE (fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const auto path = running.getSocketFile().getFullPathName().toStdString();
        // The path must be shorter than the fixed array, so that the bytes copied without their
        // terminator are still followed by a zero from the empty initialisation.
        ASSERT_LT (path.size(), sizeof (address.sun_path));
        std::memcpy (address.sun_path, path.c_str(), path.size());
        ASSERT_EQ (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
        // MSG_NOSIGNAL turns a send to a closed peer into an error, where SIGPIPE would end the
        // whole test program. The text is nine characters and a newline, hence 10.
        ASSERT_EQ (::send (fd, "open /etc\n", 10, MSG_NOSIGNAL), 10);
        char answer[8];
        // A result of 0 is the end of the stream, while an error would be negative, so this asks
        // for an orderly close with no bytes before it.
        EXPECT_EQ (::recv (fd, answer, sizeof (answer), 0), 0) << "closed without an answer";
        ::close (fd);
    }
    {
        LocalSocketInstanceHandOver other ("Other", folder.dir);
        EXPECT_FALSE (other.knock (200)) << "nobody listens under another name";
    }
    LocalSocketInstanceHandOver laterStart ("Corvane", folder.dir);
    EXPECT_TRUE (knockFromAnotherThread (laterStart, true));
    EXPECT_EQ (knocks, 1);

    // The count stays at 1 even after the queued messages are delivered, so a knock made after the
    // stop raises nothing late.
    running.stopListening();
    EXPECT_FALSE (laterStart.knock (500));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (knocks, 1);
}
