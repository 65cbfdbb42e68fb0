/*
 * Turns three manifest texts into answers about which firmware version a model can get, and runs
 * the download that supplies its image. Each text is parsed once into a JSON tree, and version and
 * location lookups walk that tree by keys derived from the product id. A request copies the chosen
 * locations under downloadLock, then useTimeSlice advances one step per call on the worker thread:
 * checksum file, archive, verification. The verified stream waits in image, under the same lock,
 * until takeImageStream moves it out. Catalogue data belongs to the message thread, while signals
 * raised by the worker are posted there through a weak pointer. Manifests have to be in place
 * before the first request.
 */
#include "update/FirmwareDataOTA.h"

#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"
#include "update/IdleWorker.h"

#include "update/EmbeddedFirmware.h"

#include "sync/JsonTextLimits.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <sys/stat.h>
#include <utility>

namespace
{

bool isFourChannelConsole (uint16_t t)
{
    return consoleFamilyOf (t) == ConsoleFamily::halvex;
}
bool isTwoChannelConsole (uint16_t t)
{
    return consoleFamilyOf (t) == ConsoleFamily::brisko;
}
bool isStreamingConsole (uint16_t t)
{
    return consoleFamilyOf (t) == ConsoleFamily::quelby;
}

// Real manifests are three or four levels deep.
constexpr int maxManifestNesting = 32;

// Manifests hold texts only. The framework's parser gathers a number's digits in a 64-bit
// integer and an exponent's in an int without checking either, so exponents and digit runs
// that need more than 18 digits are refused before it sees them.
constexpr size_t maxManifestNumberLength = 18;

// Follows the keys one level at a time. For the path {"main-version", "os-md5"} a missing
// "main-version" gives a void node, which is not an object, so the next round returns an empty
// text. A final value that is a number also gives an empty text, so callers need only one check
// for absent and mistyped members.
juce::String memberText (const juce::var& json, std::initializer_list<juce::String> path)
{
    auto node = json;
    for (const auto& key : path)
    {
        if (!node.isObject())
            return {};
        node = node.getProperty (juce::Identifier (key), {});
    }
    return node.isString() ? node.toString() : juce::String();
}
} // namespace

juce::var parseManifestJson (const juce::String& manifestText)
{
    // The framework's parser walks the text as UTF-8 and trusts its sequence lengths.
    const auto bytes = manifestText.getNumBytesAsUTF8();
    // The size is compared with the int range first because isValidString takes an int length, and
    // a larger size would be cut by the cast.
    if (bytes > (size_t)std::numeric_limits<int>::max() || !juce::CharPointer_UTF8::isValidString (manifestText.toRawUTF8(), (int)bytes))
        return {};

    // These scans have to come before the parse, since they bound what the recursive parser is
    // given. Blank text ends here too, so a manifest that could not be fetched becomes a void var.
    if (manifestText.trim().isEmpty() || !jsonNestingWithin (manifestText.toRawUTF8(), bytes, maxManifestNesting) || !jsonNumbersArePlain (manifestText.toRawUTF8(), bytes, maxManifestNumberLength))
        return {};

    juce::var parsed;
    if (juce::JSON::parse (manifestText, parsed).failed())
        return {};
    return parsed;
}

// The JSON members are parsed from the stored texts, not from the parameters, which have been
// moved from by then. This relies on the texts being declared before the JSON members in the
// class, because declaration order decides initialisation order.
FirmwareDataOTA::FirmwareDataOTA (bool online, juce::String devices, juce::String console, juce::String miniConsole, bool beta, bool testing,
                                  DownloadOptions downloadOptions)
    : onlineAllowed (online)
    , devicesManifest (std::move (devices))
    , consoleManifest (std::move (console))
    , miniConsoleManifest (std::move (miniConsole))
    , betaChannel (beta)
    , testingChannel (testing)
    , downloads (std::move (downloadOptions))
    , self (std::make_shared<FirmwareDataOTA*> (this))
    , devicesManifestJson (parseManifestJson (devicesManifest))
    , consoleManifestJson (parseManifestJson (consoleManifest))
    , miniConsoleManifestJson (parseManifestJson (miniConsoleManifest))
{
    lastActivityMs.store (downloads.clock->monotonicMs());
}

FirmwareDataOTA::~FirmwareDataOTA()
{
    if (worker != nullptr)
    {
        // The worker is dealt with before downloadLock is taken: useTimeSlice takes the same lock,
        // so waiting for a running slice while holding it would deadlock.
        stopIdleWorker (worker);
    }
    const std::lock_guard<std::mutex> guard (downloadLock);
    task.reset();
}

void FirmwareDataOTA::awaitManifests()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    manifestsAwaited = true;
}

void FirmwareDataOTA::setManifests (bool online, juce::String devices, juce::String console, juce::String miniConsole)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Everything that reads the texts runs on this thread; the downloader reads only the
    // locations a request copied under its lock, and no request was made before this.
    onlineAllowed = online;
    devicesManifest = std::move (devices);
    consoleManifest = std::move (console);
    miniConsoleManifest = std::move (miniConsole);
    // Lookups read only the parsed trees, so the trees have to be renewed together with the texts.
    devicesManifestJson = parseManifestJson (devicesManifest);
    consoleManifestJson = parseManifestJson (consoleManifest);
    miniConsoleManifestJson = parseManifestJson (miniConsoleManifest);
    // The recorded choices came from comparing stored versions with the former texts.
    // getAvailableVersion records them anew.
    useStoredImage.clear();
}

void FirmwareDataOTA::endAwaitingManifests()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The flag is cleared before the signal goes out, so a slot that asks areManifestsAwaited gets
    // false, and a second call emits nothing.
    if (!std::exchange (manifestsAwaited, false))
        return;
    manifestsArrived();
}

juce::File FirmwareDataOTA::defaultCacheFolder()
{
    auto base = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    // An unset, empty or relative XDG_CACHE_HOME falls back to .cache in the home folder. With
    // /var/tmp/c the result is /var/tmp/c/Velk/Corvane/firmware.
    const auto root = juce::File::isAbsolutePath (base) ? juce::File (base)
                                                        : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return root.getChildFile ("Velk").getChildFile ("Corvane").getChildFile ("firmware");
}

juce::File FirmwareDataOTA::getTempChecksumFile() const
{
    return (downloads.cacheFolder == juce::File() ? defaultCacheFolder() : downloads.cacheFolder).getChildFile ("archive.md5");
}

// The name is the same for every model. An archive left by another model is found by the
// FetchArchive step, fails the digest comparison there and is deleted.
juce::File FirmwareDataOTA::getTempArchiveFile() const
{
    return (downloads.cacheFolder == juce::File() ? defaultCacheFolder() : downloads.cacheFolder).getChildFile ("archive.tar.gz");
}

// Restarts the time limit. Both the message thread and the worker call this, hence the atomic. The
// two downloading steps do not call it, so the limit covers a whole transfer and not the gap
// between two blocks.
void FirmwareDataOTA::touchDownload()
{
    lastActivityMs.store (downloads.clock->monotonicMs());
}

void FirmwareDataOTA::requestDownload (std::optional<HidDeviceInfo> device, bool storedOnly)
{
    if (!device.has_value())
        return;
    const auto id = device->productId;
    const bool accepted = usesOnlineCatalogue (id) && !storedOnly && !usesStoredImage (id);
    // Adds false only when there is no entry yet, so a true recorded by getAvailableVersion
    // survives.
    useStoredImage.addIfAbsent (id);
    if (!accepted)
    {
        noDownload();
        return;
    }

    // The posted call may run after this object is gone. The weak pointer then fails to lock and
    // the signal is skipped.
    std::weak_ptr<FirmwareDataOTA*> weak = self;
    juce::MessageManager::callAsync ([weak]
                                     {
                                         if (auto alive = weak.lock())
                                             (*alive)->downloadStarted(); });
    // Runs before the lock is taken because it writes only the message thread's own pair of
    // locations. Empty results are still handed to the worker, whose first step then fails and
    // reports the end through downloadFinished.
    selectDownload (id);

    if (worker == nullptr)
    {
        worker = std::make_unique<juce::TimeSliceThread> ("Firmware Fetch");
        worker->startThread();
    }
    {
        // A new request drops the running one and any image not yet taken.
        const std::lock_guard<std::mutex> guard (downloadLock);
        task.reset();
        image = {};
        // Tells a slice that is hashing without the lock that its result belongs to an older
        // request.
        ++requestGeneration;
        workerChecksumUrl = checksumLocation;
        workerArchiveUrl = archiveLocation;
        requestedType = id;
        touchDownload();
        downloadState.store (DownloadState::FetchChecksum);
    }
    // Registered after the state is set: a slice that still found Idle would return -1 and leave
    // the worker.
    worker->addTimeSliceClient (this);
}

void FirmwareDataOTA::selectDownload (uint16_t id)
{
    // Both are cleared first, so a missing manifest cannot leave the previous model's locations
    // selected.
    checksumLocation.clear();
    archiveLocation.clear();

    const auto channel = getReleaseChannelKey (id, testingChannel, betaChannel);
    juce::String checksumText, urlText;
    if (isFourChannelConsole (id) || isTwoChannelConsole (id))
    {
        const auto& json = isFourChannelConsole (id) ? consoleManifestJson : miniConsoleManifestJson;
        if (json.isVoid())
            return;
        checksumText = memberText (json, {channel, getChecksumKey (id)});
        urlText = memberText (json, {channel, getUrlKey (id)});
    }
    else
    {
        if (devicesManifestJson.isVoid())
            return;
        // The devices manifest has one level more than the console ones: model entry, channel,
        // key. The streaming console is looked up here too, though with the "os-" keys.
        checksumText = memberText (devicesManifestJson, {getManifestName (id), channel, getChecksumKey (id)});
        urlText = memberText (devicesManifestJson, {getManifestName (id), channel, getUrlKey (id)});
    }
    // The locations take the service's own scheme; one that may not be fetched stays empty.
    checksumLocation = updateLocationUrl (downloads.service, checksumText);
    archiveLocation = updateLocationUrl (downloads.service, urlText);
}

// Performs at most one step and returns the milliseconds until the next call, or -1 to be taken
// off the worker. The step is chosen from a local copy of the state, which is stored back only at
// the end, so the early returns leave downloadState as a newer request set it.
int FirmwareDataOTA::useTimeSlice()
{
    // A scale of 1.0 gives 500 ms. A scale of 0.001 gives 0.5, cut to 0 and raised to 1, so the
    // worker still pauses between steps.
    const int pause = juce::jmax (1, (int)(500 * downloads.intervalScale));
    const auto checksumFile = getTempChecksumFile();
    const auto archiveFile = getTempArchiveFile();

    std::unique_lock<std::mutex> guard (downloadLock);
    auto state = downloadState.load();
    // Overrides whichever step was due: at 179999 ms the download goes on, at 180000 ms it fails,
    // and finishDownload drops the task.
    if (state != DownloadState::Idle && downloads.clock->monotonicMs() - lastActivityMs.load() >= downloadLimitMs)
        state = DownloadState::Failed;

    const auto startTask = [this] (const juce::String& url, const juce::File& file)
    {
        const auto folder = file.getParentDirectory();
        // The mode is set on each start, so a folder that already existed with wider access is
        // narrowed as well.
        if (!folder.createDirectory() || ::chmod (folder.getFullPathName().toRawUTF8(), 0700) != 0)
            return false;
        task = PackageDownload::start (url, file);
        return task != nullptr;
    };

    // The MD5 passes over the archive run without the lock, so that a new request or the
    // taking of an image never waits for one; a request made meanwhile makes their result
    // stale, and it is dropped.
    const auto request = requestGeneration;
    // The check must not touch members guarded by downloadLock, since another thread may change
    // them meanwhile. On false the caller has to return without storing its state or using task
    // and image, which now belong to the newer request.
    const auto checkedUnlocked = [&] (auto&& check)
    {
        guard.unlock();
        check();
        guard.lock();
        return request == requestGeneration;
    };

    switch (state)
    {
    case DownloadState::Idle:
        return -1;

    case DownloadState::FetchChecksum:
        // A checksum left from an earlier download must not vouch for the new archive, so the step
        // fails if the file cannot be removed.
        if (checksumFile.existsAsFile())
            checksumFile.deleteFile();
        if (checksumFile.existsAsFile() || workerChecksumUrl.isEmpty() || !startTask (workerChecksumUrl, checksumFile))
            state = DownloadState::Failed;
        else
            state = DownloadState::ChecksumDownloading;
        break;

    case DownloadState::ChecksumDownloading:
    case DownloadState::ArchiveDownloading:
        if (task != nullptr && task->isFinished())
        {
            // The result is read before the task is destroyed. The state still names the finished
            // transfer, which decides between fetching the archive and verifying it.
            const bool ok = !task->hadError();
            task.reset();
            state = !ok ? DownloadState::Failed
                        : (state == DownloadState::ChecksumDownloading ? DownloadState::FetchArchive : DownloadState::Verify);
        }
        break;

    case DownloadState::FetchArchive:
    {
        // Hashing a large cached archive takes time, so the limit starts again before it and not
        // after.
        touchDownload();
        bool cachedMatches = false, stuck = false;
        if (!checkedUnlocked ([&]
                              {
                                  cachedMatches = archiveFile.existsAsFile() && archiveMatchesChecksum (checksumFile, archiveFile);
                                  if (archiveFile.existsAsFile() && !cachedMatches)
                                      archiveFile.deleteFile();
                                  // True only when a mismatching archive could not be deleted.
                                  // Downloading onto it is not attempted.
                                  stuck = archiveFile.existsAsFile() && !cachedMatches; }))
            return pause;
        if (stuck || workerArchiveUrl.isEmpty())
            state = DownloadState::Failed;
        else if (cachedMatches)
            state = DownloadState::Verify; // the cached archive matches: not fetched again
        else
            state = startTask (workerArchiveUrl, archiveFile) ? DownloadState::ArchiveDownloading : DownloadState::Failed;
        break;
    }

    case DownloadState::Verify:
    {
        // A cached archive that matched in FetchArchive is hashed again here, so both routes reach
        // Ready through the same check.
        touchDownload();
        std::unique_ptr<juce::InputStream> stream;
        juce::String digest;
        if (!checkedUnlocked ([&]
                              {
                                  if (checksumFile.existsAsFile() && archiveFile.existsAsFile() && archiveMatchesChecksum (checksumFile, archiveFile))
                                  {
                                      // Opened in the same unlocked pass as the check. A null
                                      // stream, from a mismatch or a failed open, leads to Failed
                                      // below.
                                      stream = archiveFile.createInputStream();
                                      digest = checksumFile.loadFileAsString().trim().toLowerCase();
                                  } }))
            return pause;
        state = DownloadState::Failed;
        if (stream != nullptr)
        {
            // requestedType still belongs to the checked archive, because checkedUnlocked has
            // confirmed that no newer request came in.
            image = {std::move (stream), requestedType, digest};
            state = DownloadState::Ready;
        }
        break;
    }

    case DownloadState::Failed:
    case DownloadState::Ready:
        break;
    }

    downloadState.store (state);
    if (state == DownloadState::Failed || state == DownloadState::Ready)
    {
        finishDownload (state == DownloadState::Ready);
        return -1; // off the worker
    }
    return pause;
}

// Called with downloadLock held. Failed and Ready both end in Idle, and downloadFinished carries
// no result: a listener learns the outcome when takeImageStream returns a stream or null.
void FirmwareDataOTA::finishDownload (bool ready)
{
    touchDownload();
    task.reset();
    if (!ready)
        image = {}; // nothing of a failed download is handed to anybody
    // takeImageStream hands out an image only in Idle, so this has to happen before the finished
    // signal is posted.
    downloadState.store (DownloadState::Idle);
    std::weak_ptr<FirmwareDataOTA*> weak = self;
    juce::MessageManager::callAsync ([weak]
                                     {
                                         if (auto alive = weak.lock())
                                             (*alive)->downloadFinished(); });
}

std::unique_ptr<juce::InputStream> FirmwareDataOTA::takeImageStream (std::optional<HidDeviceInfo> device)
{
    if (!device.has_value())
        return nullptr;
    const auto id = device->productId;
    useStoredImage.addIfAbsent (id);
    // Models without online use, and those whose stored image was found newer, never look at the
    // download.
    if (!usesOnlineCatalogue (id) || usesStoredImage (id))
        return getEmbeddedFirmwareImage (id, false);

    DownloadedImage taken;
    {
        const std::lock_guard<std::mutex> guard (downloadLock);
        if (image.stream == nullptr || image.deviceType != id || downloadState.load() != DownloadState::Idle)
            return nullptr; // only the model it was made for gets it
        // Moved out under the lock so that the hashing below does not hold up the worker. The
        // image can be taken once: a second call finds no stream.
        taken = std::move (image);
        image = {};
    }
    // The file may have changed since it was checked: check what is handed over.
    if (!taken.stream->setPosition (0) || md5HexOf (*taken.stream) != taken.digest || !taken.stream->setPosition (0))
        return nullptr;
    // Hashing read the stream to its end, so the second rewind is what lets the caller start at
    // the first byte.
    return std::move (taken.stream);
}

juce::String md5HexOf (juce::InputStream& stream)
{
    return juce::MD5 (stream).toHexString().toLowerCase();
}

bool archiveMatchesChecksum (const juce::File& checksumFile, const juce::File& archiveFile)
{
    if (!checksumFile.existsAsFile() || !archiveFile.existsAsFile())
        return false;
    // The checksum file holds a digest only: a larger one is not one.
    if (checksumFile.getSize() > 1024)
        return false;
    juce::FileInputStream archive (archiveFile);
    if (archive.failedToOpen())
        return false;
    // The whole trimmed text has to be the digest. An empty file, or a digest followed by a file
    // name, does not match.
    return md5HexOf (archive) == checksumFile.loadFileAsString().trim().toLowerCase();
}

bool FirmwareDataOTA::usesOnlineCatalogue (uint16_t deviceType) const
{
    // Consoles pass the first test even when onlineAllowed is false. For other models both
    // conditions have to hold.
    return (onlineAllowed || usesOsImage (deviceType)) && hasOnlineFirmware (deviceType);
}

std::optional<FirmwareVersion> FirmwareDataOTA::getOnlineVersion (uint16_t deviceType) const
{
    const auto channel = getReleaseChannelKey (deviceType, testingChannel, betaChannel);
    const auto key = getVersionKey (deviceType);

    // The four- and two-channel consoles are described by manifests of their own (the
    // ones their downloads and start-up read); every other model by its devices-manifest entry.
    if (isFourChannelConsole (deviceType) || isTwoChannelConsole (deviceType))
    {
        const auto& json = isFourChannelConsole (deviceType) ? consoleManifestJson : miniConsoleManifestJson;
        if (json.isVoid())
            return std::nullopt;
        return FirmwareVersion::fromString (memberText (json, {channel, key}));
    }
    if (devicesManifestJson.isVoid())
        return std::nullopt;
    return FirmwareVersion::fromString (memberText (devicesManifestJson, {getManifestName (deviceType), channel, key}));
}

// With 1.4.0 stored and 1.3.2 online, true is recorded and 1.4.0 returned. With equal versions
// false is recorded and the online one is used. Call this before requestDownload or
// takeImageStream, which act on the recorded choice.
FirmwareVersion FirmwareDataOTA::getAvailableVersion (uint16_t deviceType)
{
    // Only what an update could write is offered: the stored image counts only when it is
    // here, since its version alone would hold a unit for an update that cannot be done.
    const auto stored = hasEmbeddedFirmwareImage (deviceType) ? getEmbeddedFirmwareVersion (deviceType) : FirmwareVersion{};
    if (!usesOnlineCatalogue (deviceType))
        return stored;

    const auto online = getOnlineVersion (deviceType);
    // An unreadable manifest leaves any earlier choice in useStoredImage as it was.
    if (!online.has_value())
        return {};
    const bool storedIsNewer = *online < stored;
    useStoredImage.set (deviceType, storedIsNewer);
    return storedIsNewer ? stored : *online;
}

// Unlike getAvailableVersion, this counts the stored version without asking for its image. If the
// table says 2.1.0 but no image is here and 2.0.0 is online, this returns 2.1.0 and
// getAvailableVersion 2.0.0.
FirmwareVersion FirmwareDataOTA::getNewestKnownVersion (uint16_t deviceType) const
{
    const auto stored = getEmbeddedFirmwareVersion (deviceType);
    if (!usesOnlineCatalogue (deviceType))
        return stored;
    const auto online = getOnlineVersion (deviceType).value_or (FirmwareVersion{});
    return online < stored ? stored : online;
}

bool FirmwareDataOTA::canSupplyImage (uint16_t deviceType) const
{
    if (hasEmbeddedFirmwareImage (deviceType))
        return true;
    // The service's image: it answered, and its manifest names a version for the model.
    return usesOnlineCatalogue (deviceType) && getOnlineVersion (deviceType).value_or (FirmwareVersion{}) != FirmwareVersion{};
}

bool FirmwareDataOTA::usesStoredImage (uint16_t deviceType) const
{
    return useStoredImage.usesStored (deviceType);
}

juce::String getManifestName (uint16_t t)
{
    return manifestKeyOf (t);
}

juce::String getReleaseChannelKey (uint16_t t, bool testing, bool beta)
{
    if (isFourChannelConsole (t) || isTwoChannelConsole (t) || isStreamingConsole (t))
    {
        // The combination is tested first, because either single test would also match when both
        // flags are set. Models outside the three console families ignore the flags.
        if (testing && beta)
            return "closedbeta-version";
        if (testing)
            return "testing-version";
        if (beta)
            return "beta-version";
        return isStreamingConsole (t) ? "main-version" : "master-version";
    }

    if (modelHas (t, ModelFeature::masterChannel))
        return "master-version";

    return "main-version";
}

juce::String getVersionKey (uint16_t t)
{
    return usesOsImage (t) ? "os-version" : "update-version";
}
juce::String getUrlKey (uint16_t t)
{
    return usesOsImage (t) ? "os-URL" : "firmware-URL";
}
juce::String getChecksumKey (uint16_t t)
{
    return usesOsImage (t) ? "os-md5" : "firmware-md5";
}

// Selects the "os-" keys for version, URL and checksum alike, so one manifest entry is read
// consistently. It also decides which models bypass onlineAllowed.
bool usesOsImage (uint16_t t)
{
    return isFourChannelConsole (t) || isTwoChannelConsole (t) || isStreamingConsole (t);
}

bool hasOnlineFirmware (uint16_t t)
{
    return hasOnlineFirmwareListing (t);
}

// Parses the text on each call and needs no catalogue object. There is no testing flag here, so
// only the beta or the regular channel can be read.
FirmwareVersion parseConsoleOsManifest (bool beta, uint16_t deviceType, const juce::String& manifestText)
{
    const auto json = parseManifestJson (manifestText);
    if (json.isVoid())
        return {};

    if (isStreamingConsole (deviceType))
        return FirmwareVersion::fromString (memberText (json, {"quelby-manifest", beta ? "beta-version" : "main-version", "os-version"}));

    return FirmwareVersion::fromString (memberText (json, {beta ? "beta-version" : "master-version", "os-version"}));
}
