/*
 * Updates a Lumeo unit on USB and, through it, up to two wireless transmitters, one target at a
 * time. startUpdate resets the state and picks the first step. performStep then takes each target
 * through the same chain: wait for the unit, enter the update mode, send the image, wait out the
 * restart. chooseTargets puts the plugged-in unit last, so its return ends the update. A
 * transmitter that fails is skipped and named at the end, while the plugged-in unit is tried
 * again; both count towards the same retry limit. targetLock guards the target list that
 * getTargets hands out.
 */
#include "update/LumeoFirmwareUpdater.h"

#include "devices/KnownFirmware.h"
#include "devices/wireless/WirelessUnitQueries.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/FirmwareDataOTA.h"

#include <algorithm>
#include <utility>

using namespace WirelessUpdate;

namespace
{
uint16_t lumeoTransmitterType() { return firstProductIdOfClass (DeviceClass::lumeoTx); }
uint16_t lumeoReceiverType() { return firstProductIdOfClass (DeviceClass::lumeoRx); }
constexpr FirmwareVersion oldestUpdatableUnit{0, 3, 0};
constexpr FirmwareVersion longBlocksFrom{0, 2, 1};
constexpr uint32_t queryReplyMs = 2000;
constexpr uint32_t commandReplyMs = 5000;
} // namespace

LumeoFirmwareUpdater::LumeoFirmwareUpdater (HidDevices& hid, juce::TimeSliceThread& sliceThread, FirmwareDataOTA& data,
                                            FirmwareUpdaterTiming timing)
    : WirelessUnitUpdater (hid, sliceThread, data, timing)
{
    connectCatalogue();
    followSelection();
}

LumeoFirmwareUpdater::~LumeoFirmwareUpdater()
{
    // Stepping ends here, while this class's members and overrides still exist; a step running
    // later would use what is already destroyed.
    stopStepping();
}

//==============================================================================
juce::String LumeoFirmwareUpdater::targetText (int target)
{
    switch (target)
    {
    case firstTransmitter:
        return "TX1";
    case secondTransmitter:
        return "TX2";
    default:
        return "RX";
    }
}

juce::String LumeoFirmwareUpdater::imageKeyFor (int target, uint16_t pluggedInType)
{
    // A transmitter target takes the transmitter image whatever is plugged in; only for the
    // plugged-in unit does its own type decide.
    return target == pluggedInUnit && pluggedInType != lumeoTransmitterType() ? "lumeo_rx" : "lumeo_tx";
}

int LumeoFirmwareUpdater::blockLengthFor (int target, FirmwareVersion unitVersion)
{
    if (target == pluggedInUnit)
        return otaBlockLength;
    // For a wireless target the version decides: 0.2.1 and up takes 2016 bytes, 32 times the older
    // 63.
    return unitVersion >= longBlocksFrom ? 2016 : 63;
}

int LumeoFirmwareUpdater::blockPauseMsFor (int target, FirmwareVersion unitVersion)
{
    if (unitVersion >= longBlocksFrom)
        return 1;
    return target == pluggedInUnit ? 5 : 15;
}

FirmwareVersion LumeoFirmwareUpdater::versionOfWord (uint32_t word)
{
    // The major number has eight bits, the other two four bits each: 0x0123 is version 1.2.3. A
    // minor or last number above 15 cannot be expressed.
    return {(uint8_t)((word >> 8) & 0xFF), (uint8_t)((word >> 4) & 15), (uint8_t)(word & 15)};
}

std::vector<int> LumeoFirmwareUpdater::getTargets() const
{
    // A copy, so the caller can go through it while chooseTargets or startUpdate replaces the
    // list.
    const std::lock_guard<std::mutex> guard (targetLock);
    return targets;
}

//==============================================================================
void LumeoFirmwareUpdater::selectDevice (int id)
{
    if (isRunning() && getStep() != awaitingDownload)
        return; // the package belongs to the running update
    auto info = hidDevices.getDeviceInfo (id);
    if (!info)
    {
        failWithoutStarting ("the device is no longer connected");
        return;
    }
    auto stream = imageFor (*info);
    if (stream == nullptr && info->productId == lumeoTransmitterType())
    {
        // The system's one package serves both kinds of unit.
        auto asReceiver = *info;
        asReceiver.productId = lumeoReceiverType();
        stream = imageFor (asReceiver);
    }
    package = openPackage (std::move (stream));
    if (package == nullptr)
    {
        failWithoutStarting ("no firmware package is available for this device");
        return;
    }
    imagesReady();
}

void LumeoFirmwareUpdater::reset()
{
    const std::lock_guard<std::mutex> guard (targetLock);
    // Used up by the next chooseTargets, which then takes both transmitters without asking for
    // their versions.
    allTargetsNext = true;
}

void LumeoFirmwareUpdater::startUpdate()
{
    if (isRunning() && getStep() != awaitingDownload)
        return; // one update at a time
    setTargetDeviceId (deviceId.get());

    const auto info = hidDevices.getDeviceInfo (deviceId.get());
    const bool lumeo = info && (info->productId == lumeoTransmitterType() || info->productId == lumeoReceiverType());
    // The order matters: info may be empty, and lumeo is true only when it is not.
    const bool supported = lumeo && firmwareVersionOf (*info) >= oldestUpdatableUnit;
    {
        const std::lock_guard<std::mutex> guard (targetLock);
        targets.clear();
        targetsChosen = false;
        currentTarget = pluggedInUnit;
    }
    // All that belongs to one update is cleared before beginSteps, so the first step finds no
    // failures or skipped targets of an earlier one.
    modeFailures = imageFailures = 0;
    unitReached = false;
    leftTargets.clear();
    restartProgressCount();
    otaOffset = 0;

    juce::String refusal;
    if (!lumeo)
        refusal = "this updater serves only Lumeo units";
    else if (!supported)
        refusal = "the unit's firmware is older than 0.3.0 and cannot be updated from here";
    // A refused unit starts directly at updateFailed with the reason; for an accepted one the
    // refusal is empty.
    beginSteps (supported ? waitForDevice : updateFailed, refusal);
    stateChanged (stateForStep (getStep()));
}

FirmwareUpdater::State LumeoFirmwareUpdater::stateForStep (int s) const
{
    switch (s)
    {
    case awaitingDownload:
        return State::Downloading;
    case waitForDevice:
    case enterUpdateMode:
    case sendOtaImage:
    case waitForRestart:
    case waitForReturn:
        return State::Updating;
    case updateFailed:
        return State::Failed;
    case updateSucceeded:
        return State::Succeeded;
    default:
        return State::Idle;
    }
}

UpdatePhase LumeoFirmwareUpdater::phaseForStep (int s) const
{
    if (s == sendOtaImage)
        return UpdatePhase::transfer;
    if (s == waitForRestart || s == waitForReturn)
        return UpdatePhase::restart;
    return UpdatePhase::preparing;
}

bool LumeoFirmwareUpdater::limitAppliesTo (int s) const
{
    // The steps left out limit themselves: entering the update mode by its number of polls, the
    // transfer by its number of blocks, and both by the retries.
    return s == waitForDevice || s == waitForRestart || s == waitForReturn;
}

juce::String LumeoFirmwareUpdater::timeoutReason (int timedOutStep) const
{
    if (timedOutStep == waitForDevice)
        return "the unit was not found within 105 seconds";
    return "the unit did not come back after its restart within 105 seconds";
}

//==============================================================================
bool LumeoFirmwareUpdater::transmitterNeedsUpdate (int target)
{
    // A transmitter that does not answer, is absent (word 0) or has no known firmware counts as
    // needing no update, and chooseTargets passes over it without an error.
    if (!sendReport1 ('U', (uint8_t)(target + 1), queryReplyMs))
        return false;
    const auto word = readLittleEndian32 (reply16.data() + 2);
    const auto info = currentDevice();
    if (word == 0 || !info)
        return false; // no transmitter there
    const auto known = findKnownFirmware (*info);
    // With 0.4.1 as the latest version, the word 0x0040 (0.4.0) asks for an update and 0x0041 does
    // not.
    return known.has_value() && known->latestVersion > versionOfWord (word);
}

void LumeoFirmwareUpdater::chooseTargets()
{
    bool all = false;
    {
        const std::lock_guard<std::mutex> guard (targetLock);
        // Read and cleared under one lock, so a reset() that comes later counts for the next
        // update.
        all = std::exchange (allTargetsNext, false);
    }
    std::vector<int> chosen;
    openTheDevice();
    // Asked without holding targetLock: each query may wait two seconds for its reply, and
    // getTargets would wait with it.
    for (int t : {firstTransmitter, secondTransmitter})
        if (all || transmitterNeedsUpdate (t))
            chosen.push_back (t);
    // Always present and always last: the transmitters are reached through this unit, and the list
    // is never empty, which front() below relies on.
    chosen.push_back (pluggedInUnit);

    const std::lock_guard<std::mutex> guard (targetLock);
    targets = chosen;
    currentTarget = chosen.front();
    targetsChosen = true;
}

int LumeoFirmwareUpdater::nextTarget (int after) const
{
    const std::lock_guard<std::mutex> guard (targetLock);
    // The second transmitter follows the first only when it was chosen; from every other target
    // the way leads to the plugged-in unit.
    if (after == firstTransmitter && std::find (targets.begin(), targets.end(), (int)secondTransmitter) != targets.end())
        return secondTransmitter;
    return pluggedInUnit;
}

void LumeoFirmwareUpdater::moveToNextTarget()
{
    // Before the guard, because nextTarget locks the same mutex, and a std::mutex must not be
    // locked twice by one thread.
    const auto next = nextTarget (currentTarget);
    const std::lock_guard<std::mutex> guard (targetLock);
    currentTarget = next;
}

void LumeoFirmwareUpdater::leaveTarget()
{
    // Skipped now, named at the end: the others are still worth updating.
    leftTargets.addIfNotAlreadyThere (targetText (currentTarget));
    moveToNextTarget();
}

bool LumeoFirmwareUpdater::enterTargetUpdateMode()
{
    const auto text = targetText (currentTarget);
    // The text is captured by value, so what is shown does not depend on currentTarget when the
    // lambda runs.
    post ([text] (SteppedFirmwareUpdater& u)
          { u.statusText.set (text); });

    // The plugged-in unit is done with one command. A transmitter is told by its number and then
    // polled, a second apart, until byte 2 of the reply is 1 or 2.
    if (!isTransmitterTarget())
        return sendReport1 ('O', 0, commandReplyMs);

    if (!sendReport1 ('T', (uint8_t)(currentTarget + 1), commandReplyMs))
        return false;
    for (int poll = 0; poll < updateModePolls; ++poll)
    {
        if (!pauseFor (1000))
            return false;
        if (sendReport1 ('5', 0, commandReplyMs) && (reply16[2] == 1 || reply16[2] == 2))
            return true;
    }
    return false;
}

bool LumeoFirmwareUpdater::sendLumeoOtaImage()
{
    const auto info = currentDevice();
    if (!info || package == nullptr)
        return false;
    const auto key = imageKeyFor (currentTarget, info->productId);
    std::unique_ptr<juce::InputStream> image;
    // The first entry whose name contains the key is taken, so a package must not hold a second
    // matching name in front of the right one.
    for (int i = 0; i < package->getNumEntries() && image == nullptr; ++i)
        if (const auto* entry = package->getEntry (i); entry != nullptr && entry->filename.contains (key))
            image.reset (package->createStreamForEntry (i));
    if (image == nullptr)
        return false;

    // The version is that of the plugged-in unit, also when the image goes to a transmitter.
    const auto unitVersion = firmwareVersionOf (*info);
    const auto length = blockLengthFor (currentTarget, unitVersion);
    const auto pauseMs = blockPauseMsFor (currentTarget, unitVersion);
    const auto reportId = isTransmitterTarget() ? transmitterBlockReportId : otaReportId;
    const auto total = image->getTotalLength();
    if (total <= 0)
        return false;
    // Rounded up: 5000 bytes in blocks of 2016 make 3, the last carrying 968 bytes of the image.
    const auto blocks = (total + length - 1) / length;
    std::vector<uint8_t> block ((size_t)length);
    otaOffset = 0;

    for (int64_t sent = 0; (int64_t)otaOffset < total; ++sent)
    {
        // An offset that does not advance must not keep the transfer going for ever.
        if (sent > 2 * blocks + 16 || isStopping() || !image->setPosition (otaOffset))
            return false;
        // The last block goes whole, zero-filled behind the image's end.
        std::fill (block.begin(), block.end(), (uint8_t)0);
        const auto wanted = (int)std::min<int64_t> (length, total - otaOffset);
        if (image->read (block.data(), wanted) != wanted)
            return false;

        const auto answer = exchangeWirelessOtaBlock (hidDevices, targetDeviceId(), reportId, block.data(), length, clock(), [this]
                                                      { return isStopping(); });
        if (!answer.accepted)
            return false;
        markDeviceTouched();
        // A status ends the transfer before the offset does: 'D' and 'R' count as success, any
        // other as failure.
        if (answer.hasStatus)
            return answer.status == 'D' || answer.status == 'R';
        // A transmitter is sent block after block; the plugged-in unit names the next offset
        // itself and may ask for an earlier one again.
        otaOffset = isTransmitterTarget() ? otaOffset + (uint32_t)length : answer.offset;
        // Counted per block sent, not per offset, so repeated blocks would pass 1.0 without the
        // limit.
        setProgress (juce::jlimit (0.0, 1.0, currentProgress() + 1.0 / (double)blocks));
        pauseFor (pauseMs);
    }
    setProgress (1.0);
    return true;
}

void LumeoFirmwareUpdater::failAttempt (int& failures, const juce::String& what)
{
    // Kept because leaveTarget changes currentTarget, while the pause below depends on the target
    // that failed.
    const auto failedTarget = currentTarget;
    // The counter runs on across targets until a success of its kind clears it; failure number
    // maxRetries + 1 ends the update.
    if (++failures > maxRetries)
    {
        setProgress (0.0);
        fail (targetText (failedTarget) + " " + what + " (" + juce::String (failures) + " attempts)");
        return;
    }
    // A transmitter gets one attempt and the next target follows. The plugged-in unit stays the
    // current target and is tried again.
    if (isTransmitterTarget())
        leaveTarget();
    restartDevice();
    releaseTheDevice();
    // Back to the first step, as the restarted unit has to be found and opened anew.
    setStep (waitForDevice);
    // The first transmitter's unit takes longer to come back from its attempt.
    if (failedTarget == firstTransmitter && &failures == &modeFailures)
        pauseFor (3000);
}

//==============================================================================
int LumeoFirmwareUpdater::performStep (int currentStep)
{
    switch (currentStep)
    {
    case waitForDevice:
        if (isDevicePresent())
        {
            // Chosen on the first visit only. Later visits come from a retry or the next target
            // and must keep currentTarget.
            if (!targetsChosen)
                chooseTargets();
            setStep (enterUpdateMode);
        }
        break;

    case enterUpdateMode:
    {
        openTheDevice();
        // Set before the attempt, so that continuesAfter restarts the unit even when the mode
        // change fails halfway.
        unitReached = true;
        if (enterTargetUpdateMode())
        {
            modeFailures = 0;
            // The transfer adds to the current progress, so it has to start from 0 for each image.
            setProgress (0.0);
            setStep (sendOtaImage);
            break;
        }
        failAttempt (modeFailures, "did not enter its update mode");
        break;
    }

    case sendOtaImage:
    {
        if (sendLumeoOtaImage())
        {
            imageFailures = 0;
            restartDevice();
            setStep (waitForRestart);
            break;
        }
        failAttempt (imageFailures, "did not take its firmware image");
        break;
    }

    case waitForRestart:
        setProgress (-1.0);
        // The pause comes before the look: a unit that has not yet gone could otherwise pass for
        // one that is back. The plugged-in unit's own restart gets the longest, 15 seconds.
        pauseFor (currentTarget == firstTransmitter ? 3000 : (currentTarget == secondTransmitter ? 1000 : 15000));
        if (isDevicePresent())
            setStep (waitForReturn);
        break;

    case waitForReturn:
        if (!isDevicePresent())
            break;
        if (currentTarget == pluggedInUnit)
        {
            // A skipped transmitter makes the whole update fail although the rest went through,
            // for example "TX1 could not be updated; the other units were".
            if (leftTargets.isEmpty())
                setStep (updateSucceeded);
            else
                fail (leftTargets.joinIntoString (" and ") + " could not be updated; the other units were");
            break;
        }
        // A transmitter is done: the chain starts again for the next target with the device opened
        // afresh.
        moveToNextTarget();
        touch();
        releaseTheDevice();
        setStep (waitForDevice);
        break;

    default:
        break;
    }
    return 1000;
}

bool LumeoFirmwareUpdater::continuesAfter (int finalStep)
{
    // Only a unit this update reached is restarted out of its update mode.
    if (unitReached)
        restartDevice();
    // Released after the restart command, in the same order as in failAttempt.
    releaseTheDevice();
    touch();
    if (finalStep == updateSucceeded)
        pauseFor (500);
    return false;
}
