#pragma once

#include "sync/Clock.h"
#include "sync/FirmwareVersion.h"
#include "sync/Signals.h"
#include "transport/hid/HidDeviceInfo.h"
#include "update/PackageDownload.h"
#include "update/UpdateService.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

/** Where downloads come from and go, and the clock of their time limit. */
struct FirmwareDownloadOptions
{
    /** The update service; unset, nothing is downloaded. */
    UpdateService service;
    /** The per-user cache folder (made with owner-only access); default when empty. */
    juce::File cacheFolder;
    Clock* clock = &Clock::system();
    /** Multiplies the worker's 500 ms pause between steps. */
    double intervalScale = 1.0;
};

/** The program's catalogue of device firmware: the texts of the three update manifests
    fetched at start-up and, for any device-type id (a model's USB product id), which
    manifest entry and release channel describe it and which version an update would
    install, the online one or the one stored in the program.

    The other half is the downloader: on request it fetches a model's checksum file and
    archive from the update service into a per-user cache folder, checks the archive's MD5
    digest and keeps it, tagged with the model and digest, for that model's updater.

    Created once by the application before the engine; updaters and windows hold a
    pointer. The channel flags are fixed at construction. The manifest texts are too, unless
    the catalogue is told to await them: the application fetches them off the message thread
    and hands them over once (setManifests); until then the catalogue holds empty texts and
    says it awaits them, and the session takes no device in.
    Threads: everything on the message thread except useTimeSlice, which runs on the
    "Firmware Fetch" thread; the download's state and image are shared under a
    lock, and its signals are posted to the message thread. */
class FirmwareDataOTA : private juce::TimeSliceClient
{
public:
    using DownloadOptions = FirmwareDownloadOptions;

    /** The downloader's steps. */
    enum class DownloadState : int
    {
        Idle = 0,
        FetchChecksum = 1,
        ChecksumDownloading = 2,
        FetchArchive = 3,
        ArchiveDownloading = 4,
        Verify = 5,
        Failed = 6,
        Ready = 7
    };

    /** The limit since the last activity of a download. */
    static constexpr double downloadLimitMs = 180000.0;

    /** Stores the manifest texts (empty when they could not be fetched) and the flags. */
    FirmwareDataOTA (bool onlineAllowed, juce::String devicesManifest, juce::String consoleManifest,
                     juce::String miniConsoleManifest, bool betaChannel, bool testingChannel,
                     DownloadOptions downloads = {});
    ~FirmwareDataOTA() override;

    /** Posted when a download starts. */
    sigslot::signal<> downloadStarted;
    /** Posted when a download has ended, with or without success. */
    sigslot::signal<> downloadFinished;
    /** Emitted at once when a requested download is not needed. */
    sigslot::signal<> noDownload;

    /** Emitted on the message thread when awaited manifests have been handed over. */
    sigslot::signal<> manifestsArrived;

    /** Online firmware may be offered for the models that take firmware images. Replaced
        only by setManifests, like the three texts. */
    bool onlineAllowed;
    /** "velk-devices-manifest.json": one member per model family. */
    juce::String devicesManifest;
    /** "manifest.json": the four-channel consoles. */
    juce::String consoleManifest;
    /** "halvex-mini-manifest.json": the two-channel consoles. */
    juce::String miniConsoleManifest;
    /** The beta release channel is wanted. */
    const bool betaChannel;
    /** The testing release channel is wanted. */
    const bool testingChannel;

    /** Per device type: true when the stored image is newer than the online one, so an
        update uses the stored image; absent reads as false. Filled by getAvailableVersion on
        the message thread and read by takeImageStream on the updater's thread, hence its lock. */
    class StoredImageChoices
    {
    public:
        void set (uint16_t deviceType, bool stored)
        {
            const std::lock_guard<std::mutex> guard (lock);
            choices[deviceType] = stored;
        }
        /** Records false for a type not seen yet. */
        void addIfAbsent (uint16_t deviceType)
        {
            const std::lock_guard<std::mutex> guard (lock);
            choices.emplace (deviceType, false);
        }
        bool usesStored (uint16_t deviceType) const
        {
            const std::lock_guard<std::mutex> guard (lock);
            const auto it = choices.find (deviceType);
            return it != choices.end() && it->second;
        }
        void clear()
        {
            const std::lock_guard<std::mutex> guard (lock);
            choices.clear();
        }
        bool empty() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return choices.empty();
        }

    private:
        mutable std::mutex lock;
        std::map<uint16_t, bool> choices;
    };
    StoredImageChoices useStoredImage;

    /** Marks the manifests as awaited: they come later, through setManifests. Message
        thread, right after construction. */
    void awaitManifests();
    /** Returns true while awaited manifests have not been handed over. */
    bool areManifestsAwaited() const noexcept { return manifestsAwaited; }
    /** Hands over the manifests fetched after construction (empty when one could not be
        fetched) and whether online firmware may be offered, and forgets which image each
        model was found to use. Message thread, before any download was asked for. */
    void setManifests (bool onlineAllowed, juce::String devicesManifest, juce::String consoleManifest, juce::String miniConsoleManifest);
    /** Ends the wait for the manifests (what is derived from them is in place by then) and
        emits manifestsArrived. Message thread. */
    void endAwaitingManifests();

    /** Returns the version an update of this model would install (the online version when
        online use applies and it is not older than the stored image, else the stored
        image's) and records in useStoredImage which image that is. The stored image counts
        only when it is here (hasEmbeddedFirmwareImage): 0.0.0 when no image can be had,
        and when online use applies but the manifest is missing or unreadable. */
    FirmwareVersion getAvailableVersion (uint16_t deviceType);

    /** Returns the newest firmware known for the model, whether or not an image of it can
        be had here: the stored table's version or the online one, whichever is newer.
        Above getAvailableVersion, newer firmware exists that this installation cannot
        supply. */
    FirmwareVersion getNewestKnownVersion (uint16_t deviceType) const;

    /** Returns true when an update of the model can get an image: the stored one is here,
        or online use applies and the service's manifest names a version for it. */
    bool canSupplyImage (uint16_t deviceType) const;

    /** Returns true when useStoredImage holds true for the type. */
    bool usesStoredImage (uint16_t deviceType) const;

    /** Starts the download of the device model's online image, or emits noDownload at once
        when none is wanted (stored only, online use not allowed for it, no online firmware,
        or the stored image is newer). A running download is dropped first. */
    void requestDownload (std::optional<HidDeviceInfo> device, bool storedOnly);

    /** Chooses the checksum and archive locations of a model from the manifests. */
    void selectDownload (uint16_t deviceType);

    /** Returns the image an update of the device should write: the verified download made
        for its model (its digest checked again on the stream), else nothing when the online
        image is the one to use, else the stored image. The caller owns it. */
    std::unique_ptr<juce::InputStream> takeImageStream (std::optional<HidDeviceInfo> device);

    /** The selected checksum and archive URLs (empty when none). Message thread. */
    juce::String checksumLocation, archiveLocation;

    /** Returns the downloader's current step. */
    DownloadState getDownloadState() const noexcept { return downloadState.load(); }

    /** Returns the cache files: "archive.md5" and "archive.tar.gz" in the cache folder. */
    juce::File getTempChecksumFile() const;
    juce::File getTempArchiveFile() const;

    /** Returns the per-user cache folder of downloads ($XDG_CACHE_HOME or ~/.cache, then
        "Velk/Corvane/firmware"). */
    static juce::File defaultCacheFolder();

private:
    int useTimeSlice() override;
    /** Online firmware may be offered for the model (online use allowed, or a console). */
    bool usesOnlineCatalogue (uint16_t deviceType) const;
    /** The manifest's version for the model; nothing when its manifest is missing or unreadable. */
    std::optional<FirmwareVersion> getOnlineVersion (uint16_t deviceType) const;
    void finishDownload (bool ready);
    void touchDownload();

    /** A verified download, for the model it was made for. */
    struct DownloadedImage
    {
        std::unique_ptr<juce::InputStream> stream;
        uint16_t deviceType = 0;
        juce::String digest;
    };

    const DownloadOptions downloads;
    std::atomic<DownloadState> downloadState{DownloadState::Idle};
    std::unique_ptr<juce::TimeSliceThread> worker;
    std::mutex downloadLock; // the task, the locations read by the worker, the image
    std::unique_ptr<PackageDownload> task;
    juce::String workerChecksumUrl, workerArchiveUrl;
    uint16_t requestedType = 0;
    juce::uint64 requestGeneration = 0; // under downloadLock; one more for each request
    std::atomic<double> lastActivityMs{0.0};
    DownloadedImage image;
    std::shared_ptr<FirmwareDataOTA*> self;

    juce::var devicesManifestJson;
    juce::var consoleManifestJson;
    juce::var miniConsoleManifestJson;
    bool manifestsAwaited = false;

    JUCE_DECLARE_NON_COPYABLE (FirmwareDataOTA)
};

/** Returns the devices-manifest member that describes the type ("pellan2-manifest"...),
    empty for a type without one. */
juce::String getManifestName (uint16_t deviceType);

/** Returns the release-channel key of the type for the catalogue's channel flags. */
juce::String getReleaseChannelKey (uint16_t deviceType, bool testing, bool beta);

/** Returns "os-version" for the operating-system models, else "update-version". */
juce::String getVersionKey (uint16_t deviceType);

/** Returns "os-URL" for the operating-system models, else "firmware-URL". */
juce::String getUrlKey (uint16_t deviceType);

/** Returns "os-md5" for the operating-system models, else "firmware-md5". */
juce::String getChecksumKey (uint16_t deviceType);

/** Returns true for the consoles, which take operating-system images. */
bool usesOsImage (uint16_t deviceType);

/** Returns true for the models for which online firmware exists. */
bool hasOnlineFirmware (uint16_t deviceType);

/** Returns the console operating-system version a manifest gives: for type 56 the
    devices manifest's "quelby-manifest" entry, for the other consoles the console
    manifest's own top level; "master-version" ("main-version" for 56) or, when beta,
    "beta-version". 0.0.0 for an empty, unreadable or incomplete manifest. */
FirmwareVersion parseConsoleOsManifest (bool beta, uint16_t deviceType, const juce::String& manifestText);

/** Returns the MD5 digest of the stream's remaining bytes as 32 lower-case hexadecimal
    digits, read in blocks (the stream is not held in memory). */
juce::String md5HexOf (juce::InputStream& stream);

/** Returns true when the archive's MD5 digest equals the checksum file's text, trimmed and
    in lower case. */
bool archiveMatchesChecksum (const juce::File& checksumFile, const juce::File& archiveFile);

/** Parses a manifest text; a void var when it is empty, not JSON, nested deeper than any
    manifest is (the parser recurses, and the text comes from the network), or holds a
    number with an exponent or more than 18 characters (the parser overflows on them). */
juce::var parseManifestJson (const juce::String& manifestText);
