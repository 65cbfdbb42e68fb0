/*
 * Updates a switcher over the network: it finds or downloads the update file, uploads it by SFTP,
 * announces it by an OSC message and follows the installation. The worker thread drives this in
 * useTimeSlice through the steps CheckCache, Downloading, Uploading and Installing to Finished or
 * Failed; a valid cached file skips the download. The message thread selects the device, starts
 * the update and receives reports through post. The threads share atomics and small mutex-guarded
 * fields. A device must be selected before startUpdate, as the selection sets the connection's
 * host and the SFTP login.
 */
#include "update/ZantorFirmwareUpdater.h"

#include "switcher/ZantorDevices.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"
#include "transport/osc/PacketCodec.h"
#include "update/FirmwareDataOTA.h"
#include "update/IdleWorker.h"

#include <sys/stat.h>

namespace
{
constexpr int stepIntervalMs = 100;
// With no update running there is nothing to follow: every request that gives the worker
// work moves it to the front of its queue. (500 ms is the longest its thread ever waits.)
constexpr int idleIntervalMs = 500;
constexpr const char* readyAddress = "/device/fwUpdateReady";
constexpr const char* progressAddress = "/device/upgradeProgress";

// An MD5 digest is 128 bits, hence 32 hex digits. Either case passes, as fileMatchesDigest lowers
// the text before comparing.
bool isMd5Text (const juce::String& text)
{
    return text.length() == 32 && text.containsOnly ("0123456789abcdefABCDEF");
}

// Reads the whole file, so it belongs on the worker. A file that cannot be opened counts as no
// match.
bool fileMatchesDigest (const juce::File& file, const juce::String& md5)
{
    juce::FileInputStream in (file);
    return in.openedOk() && md5HexOf (in) == md5.toLowerCase();
}

// A missing mode, a missing key or a value that is not a string gives empty text, which checkCache
// later refuses for a checksum or an address.
juce::String memberOf (const juce::var& json, const juce::String& mode, const char* key)
{
    const auto entry = json.getProperty (juce::Identifier (mode), {});
    if (!entry.isObject())
        return {};
    const auto value = entry.getProperty (juce::Identifier (key), {});
    return value.isString() ? value.toString() : juce::String();
}

/** The service with the switcher manifest's folder appended to its address. */
UpdateService switcherManifestService (UpdateService service)
{
    // Trailing slashes are dropped so that exactly one separates the folder: "base//" becomes
    // "base/" plus the folder. An empty address stays empty and does not turn into a bare folder
    // path.
    auto address = service.address.trim();
    while (address.endsWithChar ('/'))
        address = address.dropLastCharacters (1);
    if (address.isNotEmpty())
        service.address = address + "/" + ZantorFirmwareUpdater::manifestFolder;
    return service;
}

juce::String modeName (int mode)
{
    const auto& keys = releaseChannelKeys();
    const auto found = keys.find (mode);
    return found != keys.end() ? found->second : juce::String();
}

FirmwareUpdater::State stateOfStep (int step)
{
    switch (step)
    {
    case ZantorFirmwareUpdater::CheckCache:
    case ZantorFirmwareUpdater::Downloading:
        return FirmwareUpdater::State::Downloading;
    case ZantorFirmwareUpdater::Uploading:
    case ZantorFirmwareUpdater::Installing:
        return FirmwareUpdater::State::Updating;
    case ZantorFirmwareUpdater::Failed:
        return FirmwareUpdater::State::Failed;
    case ZantorFirmwareUpdater::Finished:
        return FirmwareUpdater::State::Succeeded;
    default:
        return FirmwareUpdater::State::Idle;
    }
}

/** A text from the switcher, made fit for a status line. */
juce::String shownPeerText (const juce::String& text)
{
    // Keeps a status line to one line of at most 64 characters: line breaks and other control
    // characters become question marks.
    juce::String shown;
    for (auto p = text.getCharPointer(); !p.isEmpty() && shown.length() < 64;)
    {
        const auto c = p.getAndAdvance();
        shown += (c < 0x20 || c == 0x7f) ? juce::juce_wchar ('?') : c;
    }
    return shown;
}
} // namespace

// The clients exist before the selection is connected, as onDeviceSelected sets up the SFTP
// client, and the worker gets this object last, so its first slice finds everything built.
ZantorFirmwareUpdater::ZantorFirmwareUpdater (ZantorDevices& d, ZantorUpdaterOptions o)
    : devices (d)
    , options (std::move (o))
    , self (std::make_shared<ZantorFirmwareUpdater*> (this))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    makeClients();
    selectionLink = deviceId.changed.connect ([this] (int64_t key)
                                              { onDeviceSelected (key); });
    if (options.service.address.trim().isNotEmpty())
        pendingManifest = std::make_unique<UpdateService> (options.service);
    touch();
    worker->startThread();
    worker->addTimeSliceClient (this);
}

// Clearing *self turns posted calls that are still queued into no-ops; both run on the message
// thread, so none can be halfway through.
ZantorFirmwareUpdater::~ZantorFirmwareUpdater()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    *self = nullptr;
    // Set before the wait below, so that a slice ends early and a connect in progress gives up.
    stopping = true;
    // Waits for a running slice; the idle thread itself is stopped last, as what still
    // reports (the connection, the transfers) may reach it until then.
    worker->removeAllClients();
    // Released only after the worker has left, as followDownload uses it without a lock.
    download.reset();
    selectionLink.disconnect();
    clientLinks.clear();
    changingConnection = true;
    connection->disconnect (-1, false);
    connection.reset();
    sftp.reset();
    stopIdleWorker (worker);
}

// Builds new connection and SFTP clients from the current options. The old links go first, so that
// replaced clients cannot report into the update. The worker must not be in a slice, as it uses
// both clients without a lock.
void ZantorFirmwareUpdater::makeClients()
{
    clientLinks.clear();
    if (connection != nullptr)
    {
        changingConnection = true;
        connection->disconnect (-1, false);
        changingConnection = false;
    }
    sftp.reset();
    connection = std::make_unique<Osc::TcpConnection> (options.connection.remoteControl);
    sftp = std::make_unique<ZantorSFTPClient> (options.connection.sftp);

    clientLinks.emplace_back (connection->messageReceived.connect ([this] (const juce::OSCMessage& m)
                                                                   { onUpgradeProgress (m); }));
    clientLinks.emplace_back (connection->statusChanged.connect ([this] (Osc::Connection::Status s)
                                                                 { onConnectionStatus (s); }));
    clientLinks.emplace_back (sftp->taskSucceeded.connect ([this] (ZantorSFTPClient::Task t)
                                                           { onUploadEnded (t, true); }));
    clientLinks.emplace_back (sftp->taskFailed.connect ([this] (ZantorSFTPClient::Task t)
                                                        { onUploadEnded (t, false); }));
    clientLinks.emplace_back (sftp->progress.changed.connect ([this] (float value)
                                                              {
                                                                  // Values outside an upload are ignored. During one,
                                                                  // each change also restarts the no-progress limit,
                                                                  // so a slow upload may take longer than the limit as
                                                                  // long as it moves.
                                                                  if (step.load() != Uploading)
                                                                      return;
                                                                  touch();
                                                                  progress.set (value);
                                                                  phases.workDone (value); }));
}

void ZantorFirmwareUpdater::setUpdateService (const UpdateService& service, ManifestFetcher fetcher)
{
    {
        // Service and fetcher change under one lock, so the worker takes a matching pair. A second
        // call before its next slice replaces the first request.
        const std::lock_guard<std::mutex> guard (manifestLock);
        pendingManifest = std::make_unique<UpdateService> (service);
        manifestFetcher = std::move (fetcher);
    }
    worker->moveToFrontOfQueue (this);
}

bool ZantorFirmwareUpdater::setConnectionSettings (const ZantorConnectionSettings& settings)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Refused while an update runs, whose steps depend on the present clients.
    if (step.load() != Idle)
        return false;
    // Off the worker while the clients it uses are replaced (waits for a running slice; a
    // connect that waits for a switcher gives up at once).
    leaveConnect = true;
    worker->removeTimeSliceClient (this);
    leaveConnect = false;
    options.connection = settings;
    // Must stay between removing and adding the worker's client. A connect that was cut short has
    // set connectPending again, so the next slice repeats it on the new connection.
    makeClients();
    worker->addTimeSliceClient (this);
    return true;
}

juce::File ZantorFirmwareUpdater::getLocalFile() const
{
    const auto folder = options.cacheFolder == juce::File() ? FirmwareDataOTA::defaultCacheFolder() : options.cacheFolder;
    return folder.getChildFile (updateFileName);
}

// The case of the name does not matter, and an unknown name gives mode 0.
int ZantorFirmwareUpdater::updateModeFromName (const juce::String& name)
{
    for (const auto& [number, text] : releaseChannelKeys())
        if (text.equalsIgnoreCase (name))
            return number;
    return 0;
}

// Returns a copy taken under the lock, as the worker may replace the map at any time; a mode
// without an entry gives empty text.
juce::String ZantorFirmwareUpdater::checksumOf (int mode) const
{
    const std::lock_guard<std::mutex> guard (manifestLock);
    const auto found = checksums.find (mode);
    return found != checksums.end() ? found->second : juce::String();
}

juce::String ZantorFirmwareUpdater::urlOf (int mode) const
{
    const std::lock_guard<std::mutex> guard (manifestLock);
    const auto found = urls.find (mode);
    return found != urls.end() ? found->second : juce::String();
}

juce::String ZantorFirmwareUpdater::versionOf (int mode) const
{
    const std::lock_guard<std::mutex> guard (manifestLock);
    const auto found = versions.find (mode);
    return found != versions.end() ? found->second : juce::String();
}

juce::String ZantorFirmwareUpdater::getAvailableVersionText (const juce::String& updateMode) const
{
    // Does its own search because updateModeFromName turns an unknown name into mode 0, whose
    // version would then be shown for it.
    for (const auto& [number, text] : releaseChannelKeys())
        if (text.equalsIgnoreCase (updateMode))
            return versionOf (number);
    return {};
}

bool ZantorFirmwareUpdater::isUpdateAvailable (const juce::String& versionText, const juce::String& updateMode) const
{
    // Until a manifest has arrived the available version is empty and cannot be parsed, so the
    // answer is false.
    return isZantorVersionOlder (versionText, getAvailableVersionText (updateMode));
}

//==============================================================================
void ZantorFirmwareUpdater::onDeviceSelected (int64_t key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A negative key means no device, which is what reportFinished sets. A selection during an
    // update is ignored, so that the target cannot change midway.
    if (key < 0 || step.load() != Idle)
        return;
    const auto record = devices.getDevice ((uint32_t)key);
    if (!record.has_value())
        return;

    // Set before the connect is requested, as connectNow passes it on to the connection.
    legacy = isLegacyZantorVersion (record->softwareVersion);
    targetKey = key;
    {
        // Host and request change together. If another device is selected before the worker gets
        // here, only the later host is connected.
        const std::lock_guard<std::mutex> guard (connectLock);
        connectHost = record->address;
        connectPending = true;
    }
    // The connect waits for the switcher: the worker makes it.
    worker->moveToFrontOfQueue (this);

    sftp->host.set (record->address);
    sftp->user.set (options.connection.loginAccount);
    sftp->showFolder.set (sftp->getApplicationFolder() + "tmp");
}

void ZantorFirmwareUpdater::startUpdate (const juce::String& updateModeName)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (step.load() != Idle)
        return; // one update at a time; it ends with its own report

    const auto key = deviceId.get();
    // Looked up again, as the switcher may have left since it was selected. The key is tested
    // first because a negative one would become a large unsigned number.
    const auto record = key >= 0 ? devices.getDevice ((uint32_t)key) : std::nullopt;
    updateMode = updateModeFromName (updateModeName);
    progress.set (0.0f);
    phases.begin (UpdatePhase::preparing, phaseBoundMs (UpdatePhase::preparing));
    // Every flag of the last run is cleared while the step is still Idle and the worker leaves
    // them alone. A leftover uploadStarted would skip the upload, and a leftover finishPosted
    // would keep the end from being reported.
    uploadStarted = false;
    uploadDone = false;
    uploadFailed = false;
    readySent = false;
    installOk = false;
    installFailed = false;
    installPercent = 0;
    awaitingRediscovery = false;
    rediscovered = false;
    finishPosted = false;
    {
        const std::lock_guard<std::mutex> guard (pathLock);
        remotePath.clear();
    }
    touch();

    if (!record.has_value())
    {
        {
            // The text is stored before the step turns Failed, because the worker then picks it up
            // and reports the end; the report thus comes after this call.
            const std::lock_guard<std::mutex> guard (failureLock);
            failureText = "Update failed: the switcher is no longer on the network. It was not changed.";
        }
        step = Failed;
        stateChanged (State::Failed);
        worker->moveToFrontOfQueue (this);
        return;
    }

    targetKey = key;
    statusText.set ("Preparing the update");
    sftp->enabled.set (true);
    // Comes after the preparations above, as from here the worker may act on them at once.
    step = CheckCache;
    stateChanged (State::Downloading);
    worker->moveToFrontOfQueue (this);
}

void ZantorFirmwareUpdater::onUploadEnded (const ZantorSFTPClient::Task& task, bool succeeded)
{
    // Accepts just the upload of this update's own file during Uploading; other transfers of the
    // client and late reports pass by.
    if (task.type != ZantorSFTPClient::upload || task.first != getLocalFile().getFullPathName() || step.load() != Uploading)
        return;
    touch();
    if (!succeeded)
    {
        uploadFailed = true;
        return;
    }
    {
        const std::lock_guard<std::mutex> guard (pathLock);
        // Stored before uploadDone is set: the worker reads the path as soon as it sees that flag.
        // followUpload handles both outcomes.
        remotePath = task.second;
    }
    uploadDone = true;
}

void ZantorFirmwareUpdater::onUpgradeProgress (const juce::OSCMessage& message)
{
    // A switcher that sends no progress is followed by the simulation alone.
    if (message.getAddressPattern().toString() != progressAddress || step.load() != Installing || legacy.load())
        return;

    // The percentage is the second argument and the status the third. One that is missing or of
    // another type becomes 0 or empty text, and an empty status fails the update below.
    const int percent = message.size() >= 2 && message[1].isInt32() ? message[1].getInt32() : 0;
    const auto status = message.size() >= 3 && message[2].isString() ? message[2].getString() : juce::String();
    touch();
    installPercent = percent;
    // Success needs both, in this exact spelling: "Install OK" at 80 percent counts as progress
    // only.
    if (percent == 100 && status == "Install OK")
    {
        installOk = true;
        return;
    }
    if (!status.equalsIgnoreCase ("Downloading") && !status.equalsIgnoreCase ("Installing") && !status.equalsIgnoreCase ("Install OK"))
    {
        installFailed = true;
        fail ("Update failed: the switcher reported \"" + shownPeerText (status) + "\" while installing.");
    }
}

void ZantorFirmwareUpdater::onConnectionStatus (Osc::Connection::Status status)
{
    // Our own connects and disconnects report here too, on the worker: only a loss counts.
    if (status == Osc::Connection::disconnected && !changingConnection.load())
        connectionLost = true;
}

// Runs on the message thread, where the device list is read, and answers the worker through the
// rediscovered flag. Both versions have to parse, as isZantorVersionOlder also returns false for
// unreadable text, which would pass for an arrival. The wanted version or a newer one counts.
void ZantorFirmwareUpdater::checkRediscovered()
{
    if (step.load() != Installing || !awaitingRediscovery.load())
        return;
    const auto record = devices.getDevice ((uint32_t)targetKey.load());
    const auto target = versionOf (updateMode.load());
    ZantorVersion found, wanted;
    if (record.has_value() && parseVersionAndBuild (record->softwareVersion, found) && parseVersionAndBuild (target, wanted) && !isZantorVersionOlder (record->softwareVersion, target))
        rediscovered = true;
}

//==============================================================================
int ZantorFirmwareUpdater::useTimeSlice()
{
    // A negative result makes the time slice thread drop this client.
    if (stopping.load())
        return -1;

    std::unique_ptr<UpdateService> manifestJob;
    ManifestFetcher fetcher;
    {
        const std::lock_guard<std::mutex> guard (manifestLock);
        // The request is moved out under the lock and fetched without it, so that versionOf and
        // the others need not wait for the network. A request taken while there is no fetcher is
        // dropped.
        manifestJob = std::move (pendingManifest);
        fetcher = manifestFetcher;
    }
    if (manifestJob != nullptr && fetcher != nullptr)
        fetchManifestNow (*manifestJob, fetcher);

    // Ahead of the step, so that a connection requested by a selection is tried before the update
    // needs it.
    connectNow();
    runStep();
    return step.load() == Idle ? idleIntervalMs : stepIntervalMs;
}

void ZantorFirmwareUpdater::fetchManifestNow (const UpdateService& service, const ManifestFetcher& fetcher)
{
    const auto json = parseManifestJson (fetcher (manifestFileName, switcherManifestService (service)));
    // Filled aside and then swapped in under one lock, so that readers do not meet a half-filled
    // map. If the answer is not a JSON object, the maps become empty and an update is refused for
    // want of a checksum.
    std::map<int, juce::String> v, u, c;
    if (json.isObject())
        for (const auto& [number, name] : releaseChannelKeys())
        {
            v[number] = memberOf (json, name, "full-version");
            u[number] = memberOf (json, name, "full-URL");
            c[number] = memberOf (json, name, "full-md5");
        }
    {
        const std::lock_guard<std::mutex> guard (manifestLock);
        versions = std::move (v);
        urls = std::move (u);
        checksums = std::move (c);
    }
    post ([] (ZantorFirmwareUpdater& z)
          { z.versionsChanged(); });
}

void ZantorFirmwareUpdater::connectNow()
{
    juce::String host;
    {
        const std::lock_guard<std::mutex> guard (connectLock);
        if (!connectPending)
            return;
        // Cleared before the attempt, so that a device selected during the connect sets it again
        // and gets a connect of its own.
        connectPending = false;
        host = connectHost;
    }
    changingConnection = true;
    const bool opened = connection->connect (host, legacy.load(), [this]
                                             { return stopping.load() || leaveConnect.load(); });
    changingConnection = false;
    connectionLost = !opened;
    if (!opened && leaveConnect.load() && !stopping.load())
    {
        // Given up for new connection settings: the new clients connect instead.
        const std::lock_guard<std::mutex> guard (connectLock);
        connectPending = true;
    }
}

// Moves on only if the step is still the expected one. False means that another thread has failed
// the update meanwhile, and the caller must then not post progress for the new step.
bool ZantorFirmwareUpdater::moveStep (int from, int to)
{
    if (!step.compare_exchange_strong (from, to))
        return false;
    // CheckCache to Downloading changes neither public state nor phase, so nothing is posted.
    // CheckCache to Uploading posts both, and Uploading to Installing only the phase. Failed and
    // Finished are left to reportFinished, which reports them once with their text.
    if (stateOfStep (from) != stateOfStep (to) && to != Failed && to != Finished)
        post ([s = stateOfStep (to)] (ZantorFirmwareUpdater& z)
              { z.stateChanged (s); });
    if (to != Failed && to != Finished && phaseOfStep (from) != phaseOfStep (to))
        post ([phase = phaseOfStep (to)] (ZantorFirmwareUpdater& z)
              { z.phases.enter (phase, z.phaseBoundMs (phase)); });
    return true;
}

UpdatePhase ZantorFirmwareUpdater::phaseOfStep (int s)
{
    if (s == Uploading)
        return UpdatePhase::transfer;
    if (s == Installing)
        return UpdatePhase::restart;
    return UpdatePhase::preparing;
}

double ZantorFirmwareUpdater::phaseBoundMs (UpdatePhase phase) const
{
    // A switcher that sends no progress is given a hundred simulated percents.
    return phase == UpdatePhase::restart ? 100.0 * legacyPercentMs : options.noProgressLimitMs;
}

void ZantorFirmwareUpdater::fail (const juce::String& why)
{
    // May be called from either thread. Only a running step can turn into Failed, so the first
    // reason stands and a later one is ignored. The range test needs the steps numbered in order
    // from CheckCache to Installing. The weak exchange may fail without cause, hence the loop with
    // a fresh read.
    for (int s = step.load(); s >= CheckCache && s <= Installing; s = step.load())
    {
        if (step.compare_exchange_weak (s, Failed))
        {
            const std::lock_guard<std::mutex> guard (failureLock);
            failureText = why;
            return;
        }
    }
}

void ZantorFirmwareUpdater::touch() noexcept
{
    // A monotonic clock, so that setting the system time cannot trip or stretch the no-progress
    // limit.
    lastActivityMs = options.clock->monotonicMs();
}

void ZantorFirmwareUpdater::post (std::function<void (ZantorFirmwareUpdater&)> fn)
{
    // The queued call holds only a weak reference to the shared pointer cell. It runs on the
    // message thread, where the destructor also clears the cell, so the object cannot vanish
    // between test and call.
    juce::MessageManager::callAsync ([weak = std::weak_ptr<ZantorFirmwareUpdater*> (self), fn = std::move (fn)]
                                     {
                                         if (auto alive = weak.lock(); alive != nullptr && *alive != nullptr)
                                             fn (**alive); });
}

void ZantorFirmwareUpdater::postProgress (float value, const juce::String& text)
{
    post ([value, text] (ZantorFirmwareUpdater& z)
          {
              // Empty text keeps the present status line, so regular progress reports need not
              // repeat it.
              if (text.isNotEmpty())
                  z.statusText.set (text);
              z.progress.set (value);
              z.phases.workDone (value); });
}

void ZantorFirmwareUpdater::runStep()
{
    switch (step.load())
    {
    case CheckCache:
        checkCache();
        break;
    case Downloading:
        followDownload();
        break;
    case Uploading:
        followUpload();
        break;
    case Installing:
        followInstallation();
        break;
    default:
        break;
    }

    // Read again, as the handler above may have moved on or failed. The limit covers Downloading
    // to Installing and counts from the last touch, not from the start of the step.
    const int s = step.load();
    if (s >= Downloading && s <= Installing && options.clock->monotonicMs() - lastActivityMs.load() >= options.noProgressLimitMs)
    {
        const auto limit = juce::RelativeTime::milliseconds ((juce::int64)options.noProgressLimitMs).getDescription();
        if (s == Downloading)
            fail ("Update failed: the download of the update made no progress for " + limit + ".");
        else if (s == Uploading)
            fail ("Update failed: the upload to the switcher made no progress for " + limit + ". The switcher was not changed.");
        else if (awaitingRediscovery.load())
            fail ("Update failed: the switcher did not come back at version " + versionOf (updateMode.load()) + " within " + limit + ".");
        else
            fail ("Update failed: the switcher reported no progress for " + limit + ".");
    }

    // The step stays at its end value until the message thread has run reportFinished, which can
    // take several slices; finishPosted keeps the end from being handled twice. Failures from
    // startUpdate and onUpgradeProgress end here too.
    if (const int end = step.load(); (end == Failed || end == Finished) && !finishPosted.load())
        finishOnWorker();
}

void ZantorFirmwareUpdater::checkCache()
{
    const int mode = updateMode.load();
    const auto md5 = checksumOf (mode);
    const auto url = urlOf (mode);
    const auto name = modeName (mode);
    // Nothing is fetched that could not be checked.
    if (md5.isEmpty())
        return fail ("Update failed: the update service gives no checksum for \"" + name + "\". Nothing was downloaded.");
    if (!isMd5Text (md5))
        return fail ("Update failed: the checksum the update service gives for \"" + name + "\" is not an MD5 digest. Nothing was downloaded.");
    if (url.isEmpty() || !isAllowedUpdateUrl (url))
        return fail ("Update failed: the update service gives no update file for \"" + name + "\" that may be fetched.");

    const auto file = getLocalFile();
    const auto folder = file.getParentDirectory();
    // Mode 0700 keeps the folder to its owner, so that other accounts cannot exchange the file
    // between check and upload. A folder that already exists gets the mode too.
    if (!folder.createDirectory() || ::chmod (folder.getFullPathName().toRawUTF8(), 0700) != 0)
        return fail ("Update failed: the folder " + folder.getFullPathName() + " could not be made.");

    // One file name serves all update modes, so a file left by another mode or version fails the
    // digest. Once it is deleted, a file that still exists below is a match.
    if (file.existsAsFile() && !fileMatchesDigest (file, md5))
        file.deleteFile();
    // Hashing a large file takes time that should not count against the next step.
    touch();
    if (file.existsAsFile())
    {
        // The cached file is the one the manifest names.
        if (moveStep (CheckCache, Uploading))
            postProgress (0.0f, "Uploading the update to the switcher");
        return;
    }

    download = PackageDownload::start (url, file);
    if (download == nullptr)
        return fail ("Update failed: the update file could not be requested.");
    // No real count is -1, so the first look at the download counts as activity even at 0 bytes.
    downloadedBytes = -1;
    if (moveStep (CheckCache, Downloading))
        postProgress (0.0f, "Downloading the update");
}

void ZantorFirmwareUpdater::followDownload()
{
    if (download == nullptr)
        return fail ("Update failed: the download of the update did not start.");

    if (!download->isFinished())
    {
        const auto got = download->getLengthDownloaded();
        const auto total = download->getTotalLength();
        // Only a changed byte count restarts the no-progress limit; a download that stays open
        // without data runs into it.
        if (got != downloadedBytes)
        {
            downloadedBytes = got;
            touch();
        }
        // Negative while the length is unknown: the window shows a busy bar.
        postProgress (total > 0 ? (float)((double)got / (double)total) : -1.0f);
        return;
    }

    // Both are read before the reset, which destroys the download object.
    const bool error = download->hadError();
    const int status = download->statusCode();
    download.reset();
    const auto file = getLocalFile();
    if (error)
    {
        file.deleteFile();
        // A status of 0 or 200 would not explain the failure, so it is left out of the text.
        return fail ("Update failed: the update file could not be downloaded" + (status != 0 && status != 200 ? " (HTTP status " + juce::String (status) + ")" : juce::String()) + ". The switcher was not changed.");
    }
    // The checksum is looked up afresh: if a new manifest has replaced it during the download, the
    // file has to match the new one.
    if (!fileMatchesDigest (file, checksumOf (updateMode.load())))
    {
        file.deleteFile();
        return fail ("Update failed: the downloaded update file does not match its checksum. It was deleted and not sent to the switcher.");
    }
    touch();
    if (moveStep (Downloading, Uploading))
        postProgress (0.0f, "Uploading the update to the switcher");
}

void ZantorFirmwareUpdater::followUpload()
{
    // The first slice in this step starts the upload and later ones only look at its flags. The
    // flags are cleared before the call, as the client may report the result before it returns.
    if (!uploadStarted.exchange (true))
    {
        uploadDone = false;
        uploadFailed = false;
        touch();
        sftp->uploadFileUnique (getLocalFile().getFullPathName());
        return;
    }
    if (uploadFailed.load())
        return fail ("Update failed: the switcher did not take the upload of the update. It was not changed.");
    // Done once per update; sendFirmwareReady then either moves the step to Installing or fails
    // the update.
    if (uploadDone.load() && !readySent.exchange (true))
        sendFirmwareReady();
}

void ZantorFirmwareUpdater::sendFirmwareReady()
{
    installOk = false;
    installFailed = false;
    installPercent = 0;

    const auto md5 = checksumOf (updateMode.load());
    if (md5.isEmpty())
        return fail ("Update failed: the update service gives no checksum for this update mode.");

    juce::String path;
    {
        const std::lock_guard<std::mutex> guard (pathLock);
        path = remotePath;
    }
    juce::OSCMessage message{juce::OSCAddressPattern (readyAddress)};
    message.addString (path);
    message.addString (md5);

    // The connection may have been lost during the transfer: one new try.
    if (!connection->isConnected())
    {
        {
            const std::lock_guard<std::mutex> guard (connectLock);
            // connectNow does nothing without a pending request; it uses the host stored at the
            // selection.
            connectPending = true;
        }
        connectNow();
    }

    bool sent = false;
    if (!legacy.load())
        sent = connection->send (message);
    else if (connection->isConnected())
    {
        // Switchers at 1.0.0 read bare packets, without the length in front.
        connection->logMessage (message, true);
        juce::MemoryOutputStream packet (256);
        // A short write counts as not sent, since the switcher could not read part of a packet.
        // Without a connection sent simply stays false.
        sent = Osc::writeMessage (message, packet) && connection->sendRaw (packet.getData(), (int)packet.getDataSize()) == (int)packet.getDataSize();
    }
    if (!sent)
        return fail ("Update failed: the switcher could not be told that the update is ready. It was not changed.");

    // A loss reported from here on ends the update; the flag is not cleared, as the switcher
    // may close the connection before this line runs.
    readySentMs = options.clock->monotonicMs();
    touch();
    // readySentMs has to be set by now, as the simulated percentage of a legacy switcher counts
    // from it.
    if (moveStep (Uploading, Installing))
        postProgress (0.0f, "The switcher installs the update");
}

void ZantorFirmwareUpdater::followInstallation()
{
    if (legacy.load())
    {
        if (!awaitingRediscovery.load())
        {
            const auto elapsed = options.clock->monotonicMs() - readySentMs.load();
            // After 2.5 times legacyPercentMs this gives 2 percent, and the cap holds it at 100
            // from then on. Each new percent counts as activity, so legacyPercentMs must stay
            // shorter than the no-progress limit.
            const int percent = juce::jlimit (0, 100, (int)(elapsed / legacyPercentMs));
            if (percent != installPercent.load())
            {
                installPercent = percent;
                touch();
            }
            if (percent < 100)
                return postProgress ((float)percent / 100.0f);
            // It restarts silently; only discovery can tell that it runs the new version.
            awaitingRediscovery = true;
            // Starts the limit afresh. Nothing else counts as activity from here on, so the
            // switcher has exactly that long to reappear.
            touch();
            postProgress (1.0f, "Waiting for the switcher to come back at version " + versionOf (updateMode.load()));
        }
        if (rediscovered.load())
        {
            moveStep (Installing, Finished);
            return;
        }
        // Asked again in each slice; the answer arrives later on the message thread and is seen by
        // a following slice.
        post ([] (ZantorFirmwareUpdater& z)
              { z.checkRediscovered(); });
        return;
    }

    // Tested before the connection, as a switcher that has reported success may close it straight
    // away.
    if (installOk.load())
    {
        moveStep (Installing, Finished);
        return;
    }
    if (installFailed.load())
        return; // onUpgradeProgress has failed the update with the switcher's status
    // Ends the update only for switchers that send progress; a legacy one restarts without a word,
    // so a lost connection is expected there.
    if (connectionLost.load())
        return fail ("Update failed: the switcher closed the connection during the installation.");
    postProgress ((float)installPercent.load() / 100.0f);
}

void ZantorFirmwareUpdater::finishOnWorker()
{
    finishPosted = true;
    download.reset();
    const int end = step.load();
    const auto state = end == Finished ? State::Succeeded : State::Failed;
    juce::String text;
    if (end == Finished)
        text = "The switcher was updated to version " + versionOf (updateMode.load()) + ".";
    else
    {
        const std::lock_guard<std::mutex> guard (failureLock);
        text = failureText.isNotEmpty() ? failureText : juce::String ("Update failed.");
        failureText.clear();
    }

    // Marks the disconnect as our own, so that it is not taken for a loss. It comes before the
    // report, after which a new selection may ask for a connection.
    changingConnection = true;
    connection->disconnect (-1, false);
    changingConnection = false;

    post ([state, text] (ZantorFirmwareUpdater& z)
          { z.reportFinished (state, text); });
}

void ZantorFirmwareUpdater::reportFinished (State state, const juce::String& text)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The connection is closed by now, so the device is deselected: the next update needs a new
    // selection, which connects again.
    if (deviceId.get() != -1)
        deviceId.set (-1);
    statusText.set (text);
    progress.set (1.0f);
    phases.end();
    // progress is filled after a failure too, but the whole update counts as complete only on
    // success.
    if (state == State::Succeeded)
        wholeProgress.set (1.0);
    {
        const std::lock_guard<std::mutex> guard (pathLock);
        remotePath.clear();
    }
    uploadStarted = false;
    sftp->enabled.set (false);
    // Idle before the report, so that a slot may start the next update.
    step = Idle;
    finished (state);
}

//==============================================================================
bool parseVersionAndBuild (const juce::String& text, ZantorVersion& version)
{
    auto parts = juce::StringArray::fromTokens (text, ".", "");
    if (parts.size() < 3)
        return false;

    version.major = (uint8_t)(parts[0].getIntValue() & 0xFF);
    version.minor = (uint8_t)(parts[1].getIntValue() & 0xFF);
    version.patch = (uint8_t)(parts[2].getIntValue() & 0xFF);
    version.build = parts.size() > 3 ? parts[3].getIntValue() : 0;
    return true;
}

namespace
{
juce::String& minimumZantorFirmware()
{
    // A local static exists from its first use, so callers do not depend on the initialisation
    // order of source files.
    static juce::String text ("1.0.03.650");
    return text;
}

uint32_t key (const ZantorVersion& v)
{
    // 1.0.3 becomes 0x010003. The build is left out, as callers treat it separately.
    return ((uint32_t)v.major << 16) | ((uint32_t)v.minor << 8) | v.patch;
}
} // namespace

juce::String getMinimumZantorFirmware()
{
    return minimumZantorFirmware();
}

void setMinimumZantorFirmware (const juce::String& versionText)
{
    minimumZantorFirmware() = versionText;
}

bool isZantorVersionOlder (const juce::String& version, const juce::String& reference)
{
    ZantorVersion v, r;
    if (!parseVersionAndBuild (version, v) || !parseVersionAndBuild (reference, r))
        return false;

    if (key (v) == key (r))
        return v.build != 0 && v.build < r.build;
    return key (v) < key (r);
}

bool isZantorFirmwareOutdated (const juce::String& switcherVersionText)
{
    return isZantorVersionOlder (switcherVersionText, minimumZantorFirmware());
}

bool isLegacyZantorVersion (const juce::String& versionText)
{
    ZantorVersion v;
    return parseVersionAndBuild (versionText, v) && key (v) <= 0x010000;
}
