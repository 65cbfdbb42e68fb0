/*
 * Runs the shared half of an update as a state machine held in one atomic `step`, which the
 * message thread, a cancelling thread and the worker change at the same time. Worker transitions
 * are compare-and-exchange from the expected step, so whoever changed it first wins and the late
 * result is dropped. A run passes from startUpdate through startDownload, pollDownload and
 * checkPackage, and finish returns it to Idle. Manifest lookups supply the address, size and
 * digest those steps use. Two locks cover what the atomic cannot: registration with the thread,
 * and the failure text.
 */
#include "update/VelkAppUpdater.h"
#include "update/IdleWorker.h"

#include "sync/ThreadChecks.h"
#include "update/FirmwareDataOTA.h"

#include <juce_cryptography/juce_cryptography.h>

// Members are initialised in the order the class declares them: nowMs() needs `environment`, and
// the parse reads the `manifestText` member, so both must stay declared ahead of their users.
VelkAppUpdater::VelkAppUpdater (juce::String text, juce::String name, juce::String programVersion, AppUpdaterEnvironment env)
    : manifestText (std::move (text))
    , manifestName (std::move (name))
    , environment (std::move (env))
    , lastActivityMs (nowMs())
    , thread (std::make_unique<juce::TimeSliceThread> ("App Update"))
    , programVersionText (std::move (programVersion))
    // The manifest comes from the network: parsed once, with the same checks as the
    // firmware manifests (valid UTF-8, bounded nesting).
    , manifest (parseManifestJson (manifestText))
{
    readManifestVersion();
    cancelRequested.connect ([this]
                             { onCancelRequested(); });
}

// The worker is detached first, so no slice can be using `download` when it is reset. Dropping
// `lifetime` turns calls still queued on the message thread into no-ops.
VelkAppUpdater::~VelkAppUpdater()
{
    stopWorker();
    lifetime.reset();
    download.reset();
    stopIdleWorker (thread);
}

void VelkAppUpdater::stopWorker()
{
    // Waits for a running slice; the idle thread itself is stopped last, as what still
    // reports (a download ending) may reach it until then.
    if (thread != nullptr)
        thread->removeAllClients();
}

void VelkAppUpdater::onCancelRequested()
{
    // Exchanged, not stored: the worker may move the step on meanwhile. A request that
    // arrives when no update runs (after it finished) is dropped, so Idle keeps meaning
    // that nothing is registered with the thread; an update that is already ending keeps
    // its outcome.
    auto current = step.load();
    // A failed exchange reloads `current`, so every pass tests the newest step again.
    while (current != Step::Idle && current != Step::Failed && current != Step::Done && !step.compare_exchange_weak (current, Step::Cancel))
    {
    }
}

uint32_t VelkAppUpdater::nowMs() const
{
    // Only the low 32 bits are kept, and the elapsed time still comes out right across a wrap: a
    // stamp of 4294967000 and a present count of 704 give 1000 ms.
    return static_cast<uint32_t> (static_cast<uint64_t> (environment.clock->monotonicMs()));
}

void VelkAppUpdater::stampActivity()
{
    lastActivityMs = nowMs();
}

void VelkAppUpdater::failIfTimeLimitReached()
{
    // Unsigned: the counter may wrap between the stamp and now.
    if (static_cast<uint32_t> (nowMs() - lastActivityMs.load()) < timeLimitMs)
        return;
    auto current = step.load();
    while (current != Step::Idle && current != Step::Failed && current != Step::Done && !step.compare_exchange_weak (current, Step::Failed))
    {
    }
    // After a successful exchange `current` still holds the step that was replaced, so this is
    // true only when this call set Failed. The message says 360000 / 60000 = 6 minutes.
    if (current != Step::Idle && current != Step::Failed && current != Step::Done)
        noteFailureReason ("The update took longer than " + juce::String (timeLimitMs / 60000) + " minutes and was stopped.");
}

bool VelkAppUpdater::advanceStep (Step from, Step to)
{
    // The strong form, because there is no retry loop: a spurious failure would look like a cancel
    // or a restart.
    return step.compare_exchange_strong (from, to);
}

bool VelkAppUpdater::failStep (Step from, const juce::String& reason)
{
    if (!advanceStep (from, Step::Failed))
        return false;
    // Noted only after the step was won, so a run that was cancelled first gets no failure reason
    // from here.
    noteFailureReason (reason);
    return true;
}

void VelkAppUpdater::noteFailureReason (const juce::String& reason)
{
    const std::lock_guard<std::mutex> guard (failureLock);
    if (failureReason.isEmpty())
        failureReason = reason;
}

juce::String VelkAppUpdater::getFailureReason() const
{
    const std::lock_guard<std::mutex> guard (failureLock);
    return failureReason;
}

void VelkAppUpdater::postToMessageThread (std::function<void()> action)
{
    juce::MessageManager::callAsync ([alive = std::weak_ptr<int> (lifetime), action = std::move (action)]
                                     {
                                         // Destruction and this call both happen on the message
                                         // thread, so the updater cannot go away between the check
                                         // and the action.
                                         if (alive.lock() != nullptr)
                                             action(); });
}

void VelkAppUpdater::postProgress (double value)
{
    postToMessageThread ([this, value]
                         { progress.set (value); });
}

void VelkAppUpdater::startUpdate()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Stamped before registering; otherwise the first slice could measure from a stamp of long ago
    // and fail the new run at once.
    stampActivity();
    progress.set (0.0);
    postToMessageThread ([this]
                         { started(); });

    // The worker drops a running download when it takes the new start; the download is its alone.
    const std::lock_guard<std::mutex> lock (registrationLock);
    startThread();
    // Adding a client that is already registered changes nothing, so a restart does not get two
    // slices.
    thread->addTimeSliceClient (this);
    // A plain store: a start overrides whatever step is current, and a transition the worker still
    // attempts from another step then fails.
    step = Step::StartDownload;
}

void VelkAppUpdater::startDownload()
{
    download.reset();
    packageWritten = false;
    stampActivity();
    {
        const std::lock_guard<std::mutex> guard (failureLock);
        failureReason.clear();
    }

    if (appDownloadUrl.isEmpty())
    {
        failStep (Step::StartDownload, "The update could not be downloaded: no download address is published for it.");
        return;
    }

    juce::File package (getPackagePath());
    runPackage = package;
    // An old package is used again only when it is the published one by its digest.
    if (package.existsAsFile() && readManifestText (digestKey).isNotEmpty() && packageMismatch (package).isEmpty())
    {
        // A digest is required because packageMismatch also returns empty when the manifest gives
        // nothing to compare. `packageWritten` stays false here, so removeDownloadedPackage leaves
        // the reused file alone.
        advanceStep (Step::StartDownload, Step::CheckPackage);
        return;
    }
    if (package.existsAsFile())
        package.deleteFile();
    if (package.exists())
    {
        // One that cannot be removed stays as it is: the fresh download goes beside it.
        package = package.getNonexistentSibling (true);
        // The later check and removal go through `runPackage`, so it must name the sibling, not
        // the old package.
        runPackage = package;
    }

    package.getParentDirectory().createDirectory();
    download = PackageDownload::start (appDownloadUrl, package);
    // Nothing existed at this path before the start, so a file found now belongs to this run, even
    // if the start returned null.
    packageWritten = package.existsAsFile();
    if (download == nullptr)
        failStep (Step::StartDownload, "The update could not be downloaded: the download could not be started.");
    else
        advanceStep (Step::StartDownload, Step::Downloading);
}

void VelkAppUpdater::pollDownload()
{
    if (download == nullptr)
    {
        failStep (Step::Downloading, "The update could not be downloaded: the download could not be started.");
        return;
    }

    // A body of unknown length shows no movement; it still ends on the finished flag.
    const auto total = download->getTotalLength();
    // Half of a known length gives 0.25 + 0.125 * 0.5 = 0.3125.
    if (total > 0)
        postProgress (0.25 + 0.125 * ((double)download->getLengthDownloaded() / (double)total));

    // The step stays at Downloading and the next slice polls again. Polling stamps no activity, so
    // the time limit spans the whole download.
    if (!download->isFinished())
        return;
    // A 302 left as the final status means the redirect was not followed. A status of 0 or below
    // carries no answer and falls to the last failure, as does a 200 whose transfer had an error.
    if (const int status = download->statusCode(); status >= 300 && status < 400)
        failStep (Step::Downloading, "The update could not be downloaded: the update service sent it to an address that may not be used.");
    else if (status != 200 && status > 0)
        failStep (Step::Downloading, "The update could not be downloaded: the update service answered " + juce::String (status) + ".");
    else if (download->hadError() || status != 200)
        failStep (Step::Downloading, "The update could not be downloaded: the download broke off or the package could not be stored.");
    else
        advanceStep (Step::Downloading, Step::CheckPackage);
}

void VelkAppUpdater::checkPackage()
{
    stampActivity();
    download.reset();
    const auto path = getRunPackagePath();
    if (path.isEmpty() || !juce::File (path).existsAsFile())
        failStep (Step::CheckPackage, "The downloaded package is missing: it was not stored where it should be.");
    else if (const auto why = packageMismatch (juce::File (path)); why.isNotEmpty())
        failStep (Step::CheckPackage, "The downloaded package is not the one the update service published: " + why + ". It was not used.");
    else
        advanceStep (Step::CheckPackage, Step::Unpack);
}

juce::String VelkAppUpdater::getRunPackagePath() const
{
    return runPackage != juce::File() ? runPackage.getFullPathName() : getPackagePath();
}

juce::String VelkAppUpdater::packageMismatch (const juce::File& package) const
{
    const auto sizeText = readManifestText (sizeKey).trim();
    if (sizeText.isNotEmpty())
    {
        // Eighteen digits always fit a signed 64-bit integer, so the conversion below cannot
        // overflow.
        if (!sizeText.containsOnly ("0123456789") || sizeText.length() > 18)
            return "the size it publishes is not a number";
        if (package.getSize() != sizeText.getLargeIntValue())
            return "its size differs";
    }
    const auto digest = readManifestText (digestKey).trim().toLowerCase();
    if (digest.isNotEmpty())
    {
        if (digest.length() != 64 || !digest.containsOnly ("0123456789abcdef"))
            return "the digest it publishes is not a SHA-256 digest";
        // Hashing reads the whole file, so it comes after the cheap size comparison.
        if (juce::SHA256 (package).toHexString() != digest)
            return "its digest differs";
    }
    return {};
}

bool VelkAppUpdater::removeDownloadedPackage()
{
    download.reset();
    if (!packageWritten)
        return true;
    const juce::File package (getRunPackagePath());
    package.deleteFile();
    // If the deletion fails the flag stays true, and a later call tries again.
    packageWritten = package.existsAsFile();
    return !packageWritten;
}

void VelkAppUpdater::finish (Step from)
{
    {
        const std::lock_guard<std::mutex> lock (registrationLock);
        // startUpdate registers and sets its step under the same lock. If it got in first, the
        // exchange fails and the client stays registered; if it comes after, it registers anew.
        if (!step.compare_exchange_strong (from, Step::Idle))
            return; // started over meanwhile: that run goes on
        thread->removeTimeSliceClient (this);
    }
    stampActivity();
    download.reset();
    postToMessageThread ([this]
                         { finished(); });
}

juce::String VelkAppUpdater::readManifestText (const juce::String& key) const
{
    const juce::var* node = &manifest;
    // Walks down entry, platform and channel, for example `manifestName`, then "windows", then
    // "main-version"; `key` is read from the object reached last.
    for (const auto& member : {manifestName, platformKey, channelKey})
    {
        auto* object = node->getDynamicObject();
        if (object == nullptr || !object->hasProperty (member))
            return {};
        node = &object->getProperty (member);
    }
    auto* object = node->getDynamicObject();
    if (object == nullptr)
        return {};
    const auto& value = object->getProperty (key);
    return value.isString() ? value.toString() : juce::String();
}

void VelkAppUpdater::readManifestVersion()
{
    if (manifest.isVoid())
        return;
    manifestVersion = FirmwareVersion::fromString (readManifestText (versionKey));
}

void VelkAppUpdater::readDownloadUrl()
{
    if (manifest.isVoid())
        return;
    // A refused location leaves the address empty, which startDownload reports as a failure.
    appDownloadUrl = updateLocationUrl (environment.service, readManifestText (urlKey));
}

void VelkAppUpdater::replaceManifest (juce::String text)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jassert (step.load() == Step::Idle);
    manifestText = std::move (text);
    manifest = parseManifestJson (manifestText);
    // Reset first, because readManifestVersion returns early on an unreadable manifest and the
    // previous version would otherwise survive.
    manifestVersion = {};
    appDownloadUrl.clear();
    readManifestVersion();
}

void VelkAppUpdater::startThread()
{
    if (!thread->isThreadRunning())
        thread->startThread();
}

FirmwareVersion VelkAppUpdater::getProgramVersion() const
{
    return FirmwareVersion::fromString (programVersionText);
}

bool VelkAppUpdater::meetsRequiredVersion() const
{
    // 0.0.0 stands for no published version; without this test the comparison below would accept
    // practically any program.
    if (manifestVersion == FirmwareVersion{})
        return false;
    return getProgramVersion() >= manifestVersion;
}
