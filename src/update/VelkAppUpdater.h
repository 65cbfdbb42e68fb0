#pragma once

// The generic part of the application updater: it reads the program's entry of the update
// manifest (the published version and the package's address), compares the published
// version with the running program's, and holds the observable surface the update window
// binds to. The program's own updater (CorvaneAppUpdater) names the manifest entry and
// decides whether an update is offered.

#include "sync/FirmwareVersion.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class VelkAppUpdater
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

    /** Reads the published version from the manifest's `manifestName` entry.
        `programVersionText` is the running program's version ("2.0.56"). */
    VelkAppUpdater (juce::String manifestText, juce::String manifestName, juce::String programVersionText);
    virtual ~VelkAppUpdater();

    /** Progress of a running update; may be set from any thread. */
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
    /** Returns the package's address ("http://" and the manifest's "download-URL"); empty
        until an update is offered. */
    const juce::String& getDownloadUrl() const { return appDownloadUrl; }
    /** Returns the step of the running update. */
    Step getStep() const { return step.load(); }

    /** Returns the manifest member `key` below the program's entry, platform and channel;
        empty when a member on the way is missing or not an object, or the value is no text. */
    juce::String readManifestText (const juce::String& key) const;

protected:
    /** Reads "update-version" into the manifest version; 0.0.0 stays when there is none. */
    void readManifestVersion();
    /** Sets the download address from "download-URL"; left as it is without a readable manifest. */
    void readDownloadUrl();
    /** Starts the worker thread (only an updater that offers an update needs it). */
    void startThread();

    const juce::String manifestText;
    bool updateAvailable = false;
    FirmwareVersion manifestVersion;
    const juce::String manifestName;
    const juce::String platformKey{"windows"};
    const juce::String channelKey{"main-version"};
    const juce::String versionKey{"update-version"};
    const juce::String urlKey{"download-URL"};
    std::atomic<Step> step{Step::Idle};
    std::atomic<uint32_t> lastActivityMs;
    std::unique_ptr<juce::TimeSliceThread> thread;
    juce::String appDownloadUrl;

private:
    /** The updater's own slot of `cancelRequested`: marks a running update for cancelling,
        which the worker acts on at its next step. An idle updater stays idle. */
    void onCancelRequested();

    const juce::String programVersionText;
    const juce::var manifest;

    JUCE_DECLARE_NON_COPYABLE (VelkAppUpdater)
};
