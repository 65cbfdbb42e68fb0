#pragma once

#include "core/CorvaneEngineEnvironment.h"
#include "core/ErrorAlert.h"
#include "core/InstanceHandOver.h"
#include "core/NamedProcessLock.h"
#include "sync/DesktopOpener.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "update/UpdateService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

/** The program's base application class: a JUCE application with an observable suspended
    state, an in-process restart and the named locks that keep one copy running and find
    the maker's other applications. */
class ApplicationWithLifeCycleSupport : public juce::JUCEApplication, private juce::AsyncUpdater
{
public:
    /** A running sibling application: its id and its name. */
    using SiblingApp = std::pair<int, juce::String>;

    /** What start-up takes from outside the process; tests replace each part before
        initialise. */
    struct Environment
    {
        /** Where the named locks are taken. */
        juce::File lockFolder = getProcessLockFolder();
        /** Shows the message that stops start-up. */
        ErrorAlert* errorAlert = &ErrorAlert::system();
        /** Ends the application. */
        std::function<void()> quit = []
        { juce::JUCEApplicationBase::quit(); };
        /** What the engine reaches of the computer: its HID and USB backends, its audio
            device types and its firmware updater (each empty: the computer's, the standard one). */
        CorvaneEngineEnvironment engine;
        /** Fetches one update manifest from the service during start-up. */
        std::function<juce::String (const juce::String& fileName, const UpdateService& service)> manifestFetcher = &fetchManifest;
        /** The bound of each of start-up's manifest fetches; the message thread waits on them. */
        int manifestFetchBoundMs = UpdateService::defaultFetchBoundMs;
        /** Where the program's update package is stored and unpacked; empty: the user's Desktop. */
        juce::File desktopFolder;
        /** Shows folders and web addresses to the user. */
        DesktopOpener* opener = &DesktopOpener::system();
        /** How a later start reaches the running copy; null: a local socket in the lock folder. */
        InstanceHandOver* instanceHandOver = nullptr;
        /** The longest a quit may take from the user's quit on; the process then ends with
            a failure status whatever still runs (core/QuitWatchdog.h). 0: no bound, for tests that
            shut the application down inside their own process. */
        int quitBoundMs = 0;
        /** Test only: a file a worker of the program's own opens and reads at start and
            never gets past when it is a FIFO nobody writes to, so that a test can quit a
            program whose worker is stuck. Empty: no such worker. */
        juce::File testHeldWorkerFile;
    };

    /** The longest a later start waits for the running copy to take its knock. */
    static constexpr int handOverWaitMs = 3000;

    ApplicationWithLifeCycleSupport();
    ~ApplicationWithLifeCycleSupport() override;

    /** True between a system suspend and the next resume; the session detaches its devices
        while it is true. (Named apart from the framework's suspended() hook it follows.) */
    Property_Base<bool> suspendedState{false};

    /** Emitted by the user interface to ask for a restart. The restart runs on the next
        turn of the message loop, so the component that emitted it may be deleted by it. */
    sigslot::signal<> restart;

    /** Start-up's outside parts. */
    Environment environment;

    /** Does nothing; the program's application class builds everything. */
    void initialise (const juce::String& commandLine) override;
    /** Does nothing; the program's application class deletes what it built. */
    void shutdown() override;

    /** Called when the system suspends: sets suspendedState unless already set. */
    void suspended() override;
    /** Called when the system resumes: clears suspendedState when set. */
    void resumed() override;

    /** Hides every window, closes pop-up menus, shuts down and initialises again in this process. */
    void restartApplication();

    /** True while restartApplication shuts down and starts again: the process goes on. */
    bool isRestarting() const noexcept { return restarting; }

    /** Returns the name of a sibling application by id (0 is this program); empty for others. */
    static juce::String siblingAppName (int id);

    /** Returns a new, not yet entered lock named after the sibling application `id`. */
    static std::unique_ptr<NamedProcessLock> createSiblingAppLock (int id, const juce::File& lockFolder = getProcessLockFolder());

    /** Returns the first sibling application (ids 3 then 4) whose lock is held elsewhere;
        leaves no lock held. */
    static std::optional<SiblingApp> findRunningSiblingApp (const juce::File& lockFolder = getProcessLockFolder());

    /** Returns the text shown when a sibling application runs. */
    static juce::String siblingRunningMessage (const juce::String& siblingName);

    /** Returns true while this object holds the single-instance lock. */
    bool holdsSingleInstanceLock() const;

    /** What became of a start's try for the single-instance lock. */
    enum class StartLock
    {
        /** This copy holds the lock (or none can be taken at all): start-up goes on. */
        entered,
        /** The running copy came to the front: start-up quits at once. */
        runningCopyRaised,
        /** The running copy did not come to the front: the message saying what to do is
            shown, and its closing quits; start-up builds nothing else. */
        runningCopySilent
    };

    /** Returns the message shown when the running copy does not come to the front. */
    static juce::String runningCopySilentMessage();

protected:
    /** Replaces the single-instance lock by a new one and enters it without waiting; the
        holder then listens for later starts, each of which reaches bringToFrontForLaterStart.
        When another copy holds the lock, knocks on it so that it comes to the front; when it
        does not within the hand-over's wait, tells the user (see StartLock). A lock that
        cannot be taken at all (no usable lock folder) does not stop the start. */
    StartLock enterSingleInstanceLock();

    /** Called on the message thread for each later start: calls anotherInstanceStarted and
        returns whether this copy now shows a window at the front (false: the later start
        tells the user instead). */
    virtual bool bringToFrontForLaterStart();

    /** Stops answering later starts: a copy that is quitting shows no window any more. */
    void stopListeningForLaterStarts();

    /** Runs the sibling check; when a sibling runs shows the "Error" message, whose closing
        quits, and returns true: start-up must then build nothing else. */
    bool stopIfSiblingRunning();

private:
    void handleAsyncUpdate() override;

    InstanceHandOver& makeHandOver();

    bool restarting = false;
    std::unique_ptr<InstanceHandOver> ownHandOver;
    InstanceHandOver* listeningHandOver = nullptr;
    std::unique_ptr<NamedProcessLock> singleInstanceLock;
    sigslot::scoped_connection restartConnection;
};
