/*
 * Decides whether a start may go on beside other running programs, and restarts the application
 * inside its own process. The named lock makes the decision: its holder listens for later starts,
 * while a start that finds it held knocks on the holder and gives up its own attempt. Nothing here
 * runs these checks unasked; a derived class calls them during its start-up. A restart request
 * travels from the signal through the async updater to shutdown and initialise on this same
 * object.
 */
#include "core/ApplicationWithLifeCycleSupport.h"

#include "core/ApplicationFolders.h"

namespace
{
// Id 0 is this program and is skipped; the others are tried in this order.
constexpr int siblingCheckList[] = {0, 3, 4};
} // namespace

ApplicationWithLifeCycleSupport::ApplicationWithLifeCycleSupport()
{
    // Requests made before the message loop turns collapse into one pending update, so two quick
    // emissions give a single restart.
    restartConnection = restart.connect ([this]
                                         { triggerAsyncUpdate(); });
}

ApplicationWithLifeCycleSupport::~ApplicationWithLifeCycleSupport()
{
    // Both the queued restart and the listening callback use this object, so they are ended before
    // its members are destroyed.
    cancelPendingUpdate();
    stopListeningForLaterStarts();
}

void ApplicationWithLifeCycleSupport::initialise (const juce::String&)
{
}

void ApplicationWithLifeCycleSupport::shutdown()
{
}

void ApplicationWithLifeCycleSupport::suspended()
{
    suspendedState.set (true);
}

void ApplicationWithLifeCycleSupport::resumed()
{
    suspendedState.set (false);
}

void ApplicationWithLifeCycleSupport::handleAsyncUpdate()
{
    restartApplication();
}

void ApplicationWithLifeCycleSupport::restartApplication()
{
    auto& desktop = juce::Desktop::getInstance();
    // Counts down so that a window leaving the desktop as it is hidden does not shift the ones
    // still to visit; the null test covers an index that no longer exists.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i))
            window->setVisible (false);

    juce::PopupMenu::dismissAllActiveMenus();

    // The flag spans shutdown alone, letting code called from there tell a restart from a real
    // quit; it is false again by the time initialise runs.
    restarting = true;
    shutdown();
    restarting = false;

    juce::Typeface::clearTypefaceCache();
    // Null selects JUCE's built-in look, so components created next do not depend on one that
    // shutdown may have deleted.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    initialise ({});
}

// These names also name the locks, so changing one changes which running programs are found. Ids 1
// and 2 have names but are absent from siblingCheckList.
juce::String ApplicationWithLifeCycleSupport::siblingAppName (int id)
{
    switch (id)
    {
    case 0:
        return applicationName;
    case 1:
        return "Corvane Mobile";
    case 2:
        return "Kesvi";
    case 3:
        return "Ulbrek";
    case 4:
        return "Zeltra";
    default:
        return {};
    }
}

std::unique_ptr<NamedProcessLock> ApplicationWithLifeCycleSupport::createSiblingAppLock (int id, const juce::File& lockFolder)
{
    return std::make_unique<NamedProcessLock> (siblingAppName (id), lockFolder);
}

std::optional<ApplicationWithLifeCycleSupport::SiblingApp> ApplicationWithLifeCycleSupport::findRunningSiblingApp (const juce::File& lockFolder)
{
    for (const int id : siblingCheckList)
    {
        if (id == 0)
            continue;

        auto lock = createSiblingAppLock (id, lockFolder);
        // Entering succeeds only when no one holds the lock, meaning the sibling is not running;
        // it is released at once so the sibling can still start.
        if (lock->enter (0))
        {
            lock->exit();
            continue;
        }

        // A lock file that cannot even be opened says nothing about the sibling.
        if (!lock->wasHeldElsewhere())
            continue;

        return SiblingApp{id, siblingAppName (id)};
    }

    return std::nullopt;
}

juce::String ApplicationWithLifeCycleSupport::siblingRunningMessage (const juce::String& siblingName)
{
    return siblingName + " is running, please close it before running " + applicationName + ".";
}

bool ApplicationWithLifeCycleSupport::holdsSingleInstanceLock() const
{
    return singleInstanceLock != nullptr && singleInstanceLock->isLocked();
}

// The environment's hand-over takes precedence. Otherwise the old own object is destroyed before
// its successor is built under the same name, so listening must have stopped first and earlier
// references end here.
InstanceHandOver& ApplicationWithLifeCycleSupport::makeHandOver()
{
    if (environment.instanceHandOver != nullptr)
        return *environment.instanceHandOver;
    ownHandOver.reset();
    ownHandOver = std::make_unique<LocalSocketInstanceHandOver> (siblingAppName (0), environment.lockFolder);
    return *ownHandOver;
}

void ApplicationWithLifeCycleSupport::stopListeningForLaterStarts()
{
    if (listeningHandOver != nullptr)
        listeningHandOver->stopListening();
    listeningHandOver = nullptr;
}

bool ApplicationWithLifeCycleSupport::bringToFrontForLaterStart()
{
    anotherInstanceStarted ({});
    return true;
}

juce::String ApplicationWithLifeCycleSupport::runningCopySilentMessage()
{
    const juce::String name (applicationName);
    juce::String text;
    text << "Another copy of " << name << " is running but did not come to the front; it may be busy or still closing. "
         << "Wait a few seconds and start " << name << " again. "
         << "If this message comes back, end the other copy in the system monitor and start " << name << " again.";
    return text;
}

// The first copy enters the lock, listens and gets entered. A second finds it held, knocks for up
// to 3000 ms and gets runningCopyRaised or runningCopySilent.
ApplicationWithLifeCycleSupport::StartLock ApplicationWithLifeCycleSupport::enterSingleInstanceLock()
{
    // The old lock goes first: a second lock of the same name would find it held.
    stopListeningForLaterStarts();
    singleInstanceLock.reset();
    singleInstanceLock = createSiblingAppLock (0, environment.lockFolder);
    auto& handOver = makeHandOver();
    if (singleInstanceLock->enter (0) || !singleInstanceLock->wasHeldElsewhere())
    {
        // A copy going on without the lock does not listen. A failed listen leaves
        // listeningHandOver null, yet the start still counts as entered.
        if (singleInstanceLock->isLocked() && handOver.listen ([this]
                                                               { return bringToFrontForLaterStart(); }))
            listeningHandOver = &handOver;
        return StartLock::entered;
    }

    // One copy runs: this start hands over to it and ends, instead of opening a second window.
    const bool raised = handOver.knock (handOverWaitMs);
    juce::Logger::writeToLog ("Another copy of " + juce::String (applicationName) + " is running; " + (raised ? "it is brought to the front." : "it did not answer."));
    singleInstanceLock.reset();
    if (raised)
        return StartLock::runningCopyRaised;

    // Never an end without a window and a word: the user is told what to do.
    environment.errorAlert->show (juce::String (applicationName) + " is already running", runningCopySilentMessage(), environment.quit);
    return StartLock::runningCopySilent;
}

bool ApplicationWithLifeCycleSupport::stopIfSiblingRunning()
{
    const auto sibling = findRunningSiblingApp (environment.lockFolder);
    if (!sibling.has_value())
        return false;

    environment.errorAlert->show ("Error", siblingRunningMessage (sibling->second), environment.quit);
    return true;
}
