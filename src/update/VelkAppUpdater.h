#pragma once

// The generic part of the application updater: it reads the program's entry of the update
// manifest (the published version and the package's address), compares the published
// version with the running program's, holds the observable surface the update window binds
// to, and runs the download steps of an update. The program's own updater
// (CorvaneAppUpdater) names the manifest entry, decides whether an update is offered, places
// the files and drives the step machine.
//
// Threads: built, started and deleted on the message thread; the step machine runs on
// "App Update", one step per time slice. `progress`, `started` and `finished` change
// only on the message thread: the worker posts them there, and a posted call that arrives
// after the updater is gone does nothing. The running download and the record of what a run
// wrote belong to the worker.

#include "sync/Clock.h"
#include "sync/DesktopOpener.h"
#include "sync/FirmwareVersion.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "update/PackageDownload.h"
#include "update/UpdateService.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

/** What an application updater takes from outside the process. */
struct AppUpdaterEnvironment
{
    /** The update service; the package's address takes its scheme. */
    UpdateService service;
    /** Where the package is stored and unpacked; empty: the user's Desktop folder. */
    juce::File desktopFolder;
    /** Shows the unpacked package to the user. */
    DesktopOpener* opener = &DesktopOpener::system();
    /** The clock of the update's time limit. */
    Clock* clock = &Clock::system();
};

class VelkAppUpdater : public juce::TimeSliceClient
{
public:
    /** Step of a running update. */
    enum class Step : int32_t
    {
        Idle = 0,
        StartDownload = 1,
        Downloading = 2,
        CheckPackage = 3,
        Unpack = 4,
        LaunchInstaller = 5,
        Cancel = 6,
        Failed = 7,
        Done = 8
    };

    /** The time without a stamp of activity after which a running update fails. */
    static constexpr uint32_t timeLimitMs = 360000;
    /** The time between two steps. */
    static constexpr int stepIntervalMs = 500;

    /** Reads the published version from the manifest's `manifestName` entry.
        `programVersionText` is the running program's version ("2.0.56"). */
    VelkAppUpdater (juce::String manifestText, juce::String manifestName, juce::String programVersionText,
                    AppUpdaterEnvironment environment = {});
    ~VelkAppUpdater() override;

    /** Progress of a running update: 0 at the start, 0.25 to 0.375 over a download of known
        length, then the step divided by 5 (1.4 for a failure, 1.6 for the end), -1 on a
        cancel. Changes on the message thread. */
    Property_Base<std::recursive_mutex, double> progress{0.0};
    /** An update was started. */
    sigslot::signal_mt<> started;
    /** Input: the user asks to cancel the running update; emit it from any thread. */
    sigslot::signal_mt<> cancelRequested;
    /** A running update has ended, whatever its outcome. */
    sigslot::signal_mt<> finished;

    /** Returns the version the manifest publishes; 0.0.0 when it gives none. */
    FirmwareVersion getManifestVersion() const { return manifestVersion; }
    /** Returns the running program's version read from its text (0.0.0 when unreadable). */
    FirmwareVersion getProgramVersion() const;
    /** Returns true when the manifest publishes a version and the program is that version or newer. */
    bool meetsRequiredVersion() const;
    /** Returns true when an update is offered. */
    bool isUpdateAvailable() const { return updateAvailable; }
    /** Returns the package's address (the manifest's "download-URL" with the service's
        scheme); empty until an update is offered, and when the address may not be fetched. */
    const juce::String& getDownloadUrl() const { return appDownloadUrl; }
    /** Returns the step of the running update. */
    Step getStep() const { return step.load(); }
    /** Returns what made the last update fail, as a sentence for the user; empty while one
        runs and after one that did not fail. Any thread. */
    juce::String getFailureReason() const;

    /** Starts an update, or starts the running one over: registers with the worker thread,
        sets `progress` to 0, posts `started` and begins with the download. Message thread. */
    void startUpdate();

    /** Returns the full path where the package is stored. */
    virtual juce::String getPackagePath() const = 0;
    /** Returns the package the running update uses: the one at getPackagePath, or a fresh
        download beside it when an old package there could not be removed. Worker thread. */
    juce::String getRunPackagePath() const;
    /** Returns the full path of the unpacked installer; empty while it is not known. */
    virtual juce::String getInstallerPath() const = 0;

    /** Returns the manifest member `key` below the program's entry, platform and channel;
        empty when a member on the way is missing or not an object, or the value is no text. */
    juce::String readManifestText (const juce::String& key) const;

protected:
    /** Reads "update-version" into the manifest version; 0.0.0 stays when there is none. */
    void readManifestVersion();
    /** Sets the download address from "download-URL"; left as it is without a readable manifest. */
    void readDownloadUrl();
    /** Replaces the manifest (one fetched after construction) and reads its version again;
        the download address is cleared. Message thread, while no update runs. */
    void replaceManifest (juce::String text);
    /** Starts the worker thread (only an updater that offers an update needs it). */
    void startThread();
    /** Stops the worker: a derived updater calls it first in its destructor, so no step runs
        on a half-destroyed object. Waits for a running step to end. */
    void stopWorker();

    /** Moves the step on from `from`; false when another thread changed it meanwhile (a
        cancel or a restart), which then wins. */
    bool advanceStep (Step from, Step to);
    /** Moves the step on from `from` to `Failed` for the reason given (see getFailureReason),
        unless another thread changed it meanwhile. */
    bool failStep (Step from, const juce::String& reason);
    /** Keeps the reason of a failure that is under way (the first one counts). */
    void noteFailureReason (const juce::String& reason);
    /** Notes activity now: the time limit counts from the latest stamp. */
    void stampActivity();
    /** Sets `Failed` when the time limit has passed since the latest stamp. */
    void failIfTimeLimitReached();
    /** Posts a new `progress` value to the message thread. */
    void postProgress (double value);

    /** `StartDownload`: uses an old package that is the published one by its digest
        (`CheckPackage`), else downloads afresh (`Downloading`), beside an old package that
        cannot be removed; or fails. */
    void startDownload();
    /** `Downloading`: posts the progress and, once the download has ended, goes on to
        `CheckPackage` for a complete 200 answer, else to `Failed`. */
    void pollDownload();
    /** `CheckPackage`: `Unpack` when the package is there and has the published size and
        digest (where the manifest gives them), else `Failed`. */
    void checkPackage();
    /** Returns an empty text when the file has the published size and digest (those the
        manifest gives), else why not, as a sentence's end. */
    juce::String packageMismatch (const juce::File& package) const;
    /** Removes the package when this run wrote it; returns true when it is gone (or was never
        this run's). Stops a running download first. */
    bool removeDownloadedPackage();
    /** `Failed` and `Done`: unregisters, returns to `Idle` and posts `finished`, unless a
        restart came in meanwhile. */
    void finish (Step from);

    juce::String manifestText; // replaced only by replaceManifest
    bool updateAvailable = false;
    FirmwareVersion manifestVersion;
    const juce::String manifestName;
    const juce::String platformKey{"windows"};
    const juce::String channelKey{"main-version"};
    const juce::String versionKey{"update-version"};
    const juce::String urlKey{"download-URL"};
    /** Optional: the package's size in bytes (decimal) and its SHA-256 digest (64 hex digits). */
    const juce::String sizeKey{"download-size"};
    const juce::String digestKey{"download-sha256"};
    std::atomic<Step> step{Step::Idle};
    const AppUpdaterEnvironment environment;
    std::atomic<uint32_t> lastActivityMs;
    std::unique_ptr<juce::TimeSliceThread> thread;
    std::unique_ptr<PackageDownload> download;
    /** True when this run created the package file (worker only). */
    bool packageWritten = false;
    /** The package file of the running update (worker only; see getRunPackagePath). */
    juce::File runPackage;
    juce::String appDownloadUrl;

private:
    /** The updater's own slot of `cancelRequested`: marks a running update for cancelling,
        which the worker acts on at its next step. An idle or ending updater is left as it is. */
    void onCancelRequested();
    /** Returns the clock's milliseconds as the time limit's 32-bit counter. */
    uint32_t nowMs() const;
    /** Runs `action` on the message thread unless the updater is gone by then. */
    void postToMessageThread (std::function<void()> action);

    // Held while registering with the thread and while a finishing run unregisters, so a
    // restart between the two is not lost.
    std::mutex registrationLock;
    mutable std::mutex failureLock;
    juce::String failureReason; // guarded by failureLock
    // Posted calls hold it weakly: gone with the updater, they do nothing.
    std::shared_ptr<int> lifetime = std::make_shared<int> (0);

    const juce::String programVersionText;
    juce::var manifest; // replaced only by replaceManifest

    JUCE_DECLARE_NON_COPYABLE (VelkAppUpdater)
};
