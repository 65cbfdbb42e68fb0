#pragma once

// Firmware updates of network video switchers, and the version comparison the session and
// the switcher pages use to tell a switcher too old to be used.
//
// An update reads the switcher manifest of the update service (once, on the updater's
// worker), takes the update file of the switcher's update mode from the per-user cache or
// downloads it, checks its MD5 digest against the manifest, uploads it over SFTP into the
// switcher's "tmp" folder, announces it with "/device/fwUpdateReady" and follows the
// switcher's "/device/upgradeProgress" messages until it reports the installation done.
// Switchers at 1.0.0 or older send no progress: their installation is simulated for 150 s
// and counts as done only once discovery reports them at the new version.
//
// Threads: the "ZantorUpdater" worker runs the steps, the manifest fetch and the
// OSC connect (and sends the ready message); the SFTP client and the OSC connection have
// threads of their own. Everything public is for the message thread, where every property
// change and signal happens; the worker hands its results over as posted calls that die
// with the updater.

#include "switcher/Zantor.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "transport/osc/TcpConnection.h"
#include "update/FirmwareUpdater.h"
#include "update/PackageDownload.h"
#include "update/UpdateProgressPhases.h"
#include "update/UpdateService.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class ZantorDevices;

/** Where an update comes from, how the switcher is reached and the time limit of a step. */
struct ZantorUpdaterOptions
{
    /** The update-service setting; empty: no manifest, so no update is offered. */
    UpdateService service;
    /** The per-user cache folder of the update file; the firmware cache when empty. */
    juce::File cacheFolder;
    /** The OSC port, the SFTP login (the client's credential setting) and the account. */
    ZantorConnectionSettings connection;
    /** Where the time limits and the legacy simulation read the time. */
    Clock* clock = &Clock::system();
    /** A download, upload or installation that shows no progress for this long fails. */
    double noProgressLimitMs = 5 * 60 * 1000.0;
};

/** The updater of network video switchers. The session builds one at start-up and keeps
    it for its lifetime; the update window selects a switcher in deviceId and starts it. */
class ZantorFirmwareUpdater : private juce::TimeSliceClient
{
public:
    using State = FirmwareUpdater::State;

    /** The steps of an update. */
    enum Step : int
    {
        Idle = 0,
        CheckCache = 1,  ///< the manifest's entry is checked; the cached file or a download
        Downloading = 2, ///< the update file is downloaded into the cache
        Uploading = 3,   ///< the file goes to the switcher over SFTP
        Installing = 4,  ///< the ready message is out; the switcher installs
        Failed = 5,
        Finished = 6
    };

    /** The switcher's interval of one simulated percent when it sends no progress. */
    static constexpr double legacyPercentMs = 1500.0;
    /** The name of the update file, in the cache and on the switcher. */
    static constexpr const char* updateFileName = "zantor.fwupd";
    /** Where the manifest lies on the update service. */
    static constexpr const char* manifestFolder = "zantor";
    static constexpr const char* manifestFileName = "zantor-update-manifest.json";

    /** Keeps the discovery service the switchers are looked up in; starts the worker and,
        when the options name an update service, fetches the manifest on it. */
    explicit ZantorFirmwareUpdater (ZantorDevices& devices, ZantorUpdaterOptions options = {});
    ~ZantorFirmwareUpdater() override;

    /** The discovery key of the switcher being updated; -1 for none. Selecting one
        prepares the OSC connection (off the message thread) and the SFTP client. */
    Property_Base<int64_t> deviceId{-1};
    /** Progress of the current step, 0 to 1 (negative while a download's length is unknown). */
    Property_Base<float> progress{0.0f};
    /** Fraction 0..1 of the whole update, as a window shows it: the download is part of
        preparing, the upload is the transfer, the installation and the return the restart
        (UpdateProgressPhases.h). Full only once the update has succeeded. */
    Property_Base<double> wholeProgress{0.0};
    /** A status text for the update window: the step, or why the update failed. */
    Property_Base<juce::String> statusText;
    /** The public state as an update starts and moves on. */
    sigslot::signal<State> stateChanged;
    /** The final state, once at the end of every update (after deviceId is back to -1, the
        status text is set and progress is 1). */
    sigslot::signal<State> finished;
    /** The manifest has been read (or found missing): available versions may have changed. */
    sigslot::signal<> versionsChanged;

    /** Fetches a manifest file (its name and the service it lies on); blocks for at most
        the service's bound. */
    using ManifestFetcher = std::function<juce::String (const juce::String& fileName, const UpdateService& service)>;

    /** Fetches the manifest of this update service on the worker (the setting read at
        start-up), through the fetcher; versionsChanged follows. */
    void setUpdateService (const UpdateService& service, ManifestFetcher fetcher = &fetchManifest);
    /** Replaces the connection settings; refused (false) while an update runs. */
    bool setConnectionSettings (const ZantorConnectionSettings& settings);

    /** Returns the "full-version" of the update mode; empty for a mode without one. */
    juce::String getAvailableVersionText (const juce::String& updateMode) const;
    /** Returns true when the mode's version is newer than the switcher's version text. */
    bool isUpdateAvailable (const juce::String& versionText, const juce::String& updateMode) const;
    /** Starts the update of the switcher in deviceId; ignored while one runs. */
    void startUpdate (const juce::String& updateMode);

    /** Returns the current step. */
    int getStep() const noexcept { return step.load(); }
    /** Returns the cached update file. */
    juce::File getLocalFile() const;

    /** Returns the number of an update mode name (ignoring case); 0 for an unknown name. */
    static int updateModeFromName (const juce::String& name);

private:
    int useTimeSlice() override;
    void runStep();
    void checkCache();
    void followDownload();
    void followUpload();
    void sendFirmwareReady();
    void followInstallation();
    void finishOnWorker();
    void fetchManifestNow (const UpdateService& service, const ManifestFetcher& fetcher);
    void connectNow();

    void onDeviceSelected (int64_t key);
    void onUpgradeProgress (const juce::OSCMessage& message);
    void onConnectionStatus (Osc::Connection::Status status);
    void onUploadEnded (const ZantorSFTPClient::Task& task, bool succeeded);
    void checkRediscovered();
    void reportFinished (State state, const juce::String& text);
    void makeClients();
    void fail (const juce::String& why);
    bool moveStep (int from, int to);
    void touch() noexcept;
    void post (std::function<void (ZantorFirmwareUpdater&)> fn);
    void postProgress (float value, const juce::String& text = {});

    juce::String checksumOf (int mode) const;
    juce::String urlOf (int mode) const;
    juce::String versionOf (int mode) const;

    /** Returns the phase of the whole update a step belongs to. */
    static UpdatePhase phaseOfStep (int s);
    /** Returns how long a phase may take, for the bar's motion while it only waits. */
    double phaseBoundMs (UpdatePhase phase) const;

    ZantorDevices& devices;
    ZantorUpdaterOptions options;
    UpdatePhaseProgress phases{*options.clock, wholeProgress};
    std::unique_ptr<juce::TimeSliceThread> worker = std::make_unique<juce::TimeSliceThread> ("ZantorUpdater");
    std::unique_ptr<Osc::TcpConnection> connection;
    std::unique_ptr<ZantorSFTPClient> sftp;
    std::vector<sigslot::scoped_connection> clientLinks;
    sigslot::scoped_connection selectionLink;

    /** Mode number to "full-version", "full-URL" and "full-md5"; guarded by manifestLock. */
    mutable std::mutex manifestLock;
    std::map<int, juce::String> versions, urls, checksums;
    std::unique_ptr<UpdateService> pendingManifest;  // under manifestLock
    ManifestFetcher manifestFetcher{&fetchManifest}; // under manifestLock

    /** The switcher the worker connects to next; guarded by connectLock. */
    std::mutex connectLock;
    juce::String connectHost;
    bool connectPending = false;

    std::atomic<int> step{Idle};
    std::atomic<int> updateMode{0};
    std::atomic<int64_t> targetKey{-1};
    std::atomic<bool> legacy{false};
    std::atomic<bool> changingConnection{false};
    std::atomic<bool> connectionLost{false};
    std::atomic<bool> uploadStarted{false}, uploadDone{false}, uploadFailed{false};
    std::atomic<bool> readySent{false};
    std::atomic<int> installPercent{0};
    std::atomic<bool> installOk{false}, installFailed{false};
    std::atomic<bool> awaitingRediscovery{false}, rediscovered{false};
    std::atomic<double> lastActivityMs{0.0};
    std::atomic<double> readySentMs{0.0};
    std::atomic<bool> stopping{false};
    /** Set while the message thread takes the updater off its worker: a connect gives up. */
    std::atomic<bool> leaveConnect{false};
    std::atomic<bool> finishPosted{false};
    std::mutex failureLock;
    juce::String failureText; // under failureLock

    // The worker's own.
    std::unique_ptr<PackageDownload> download;
    juce::int64 downloadedBytes = -1;

    /** Where the upload landed on the switcher; set by the SFTP slot, read by the worker. */
    std::mutex pathLock;
    juce::String remotePath;

    std::shared_ptr<ZantorFirmwareUpdater*> self;

    JUCE_DECLARE_NON_COPYABLE (ZantorFirmwareUpdater)
};

/** A switcher version: major, minor and patch (each kept to 8 bits) and a build number. */
struct ZantorVersion
{
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t patch = 0;
    int build = 0;
};

/** Reads "major.minor.patch[.build]"; false (and `version` untouched) with fewer than three parts. */
bool parseVersionAndBuild (const juce::String& text, ZantorVersion& version);

/** Returns the lowest switcher software the application works with ("1.0.03.650" unless set). */
juce::String getMinimumZantorFirmware();

/** Replaces the lowest switcher software the application works with. */
void setMinimumZantorFirmware (const juce::String& versionText);

/** Returns true when the switcher's version text is older than the minimum; false when
    either text does not parse. */
bool isZantorFirmwareOutdated (const juce::String& switcherVersionText);

/** Returns true when `version` is older than `reference`: a lower major.minor.patch, or the
    same with a non-zero build below the reference build; false when either does not parse. */
bool isZantorVersionOlder (const juce::String& version, const juce::String& reference);

/** Returns true for a switcher at 1.0.0 or older, which sends no installation progress and
    reads unframed packets. */
bool isLegacyZantorVersion (const juce::String& versionText);
