/*
 * Updates a console by copying an archive onto the drive the console itself exposes, with
 * one-letter HID commands steering it before and after. selectDevice finds the image and emits
 * imagesReady; startUpdate begins the steps, which performStep carries out one per call, moving on
 * through setStep or staying put to be called again. The drive is recognised by the volume serial
 * the console reports, kept in volumeSerial, and its mount point goes into driveRoot; both are
 * written under textLock. Replies share one buffer, so a command overwrites the answer before it.
 */
#include "update/HalvexFirmwareUpdater.h"

#include "devices/HidRequests.h"
#include "transport/hid/DriveEject.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "update/FirmwareDataOTA.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int listeningWindows = 4;
constexpr double listeningWindowMs = 250.0;
const char* const checksumName = "archive.md5";
const char* const archiveName = "archive.tar.gz";
} // namespace

HalvexFirmwareUpdater::HalvexFirmwareUpdater (HidDevices& hid, juce::TimeSliceThread& sliceThread, FirmwareDataOTA& data,
                                              FirmwareUpdaterTiming timing, ConsoleDriveAccess driveAccess)
    : SteppedFirmwareUpdater (hid, sliceThread, data, timing)
    , drives (std::move (driveAccess))
{
    deviceAddedConnection = hidDevices.deviceAdded.connect ([this] (int id)
                                                            { onHidDeviceAdded (id); });
    connectCatalogue();
    followSelection();
}

// Stepping is stopped before the lease goes, because performStep may be replacing openDevice on
// the worker thread. It has to happen in this destructor: once it has returned, the performStep
// override and the members it uses no longer exist.
HalvexFirmwareUpdater::~HalvexFirmwareUpdater()
{
    deviceAddedConnection.disconnect();
    stopStepping();
    openDevice.reset();
}

//==============================================================================
juce::String HalvexFirmwareUpdater::volumeSerialFromReply (const uint8_t* bytes, size_t length)
{
    // Byte 0 is the answer letter, so the text starts at byte 1 and takes at most nine characters,
    // up to the first zero. "1a2b-3c4d" is exactly nine and becomes "1A2B3C4D"; nine digits
    // without a dash stay too long and give an empty string.
    juce::String text;
    for (size_t i = 1; i < std::min<size_t> (length, 10) && bytes[i] != 0; ++i)
        text << juce::String::charToString ((juce::juce_wchar)bytes[i]);
    text = text.removeCharacters ("-");
    // Exactly one drive can carry these eight digits; anything else names none.
    return text.length() == 8 && text.containsOnly ("0123456789abcdefABCDEF") ? text.toUpperCase() : juce::String();
}

// Gives eight upper-case digits with leading zeros, the form volumeSerialFromReply returns, so the
// two can be compared as text: 0x1A2B becomes "00001A2B".
juce::String HalvexFirmwareUpdater::formatVolumeSerial (uint32_t serial)
{
    return juce::String::formatted ("%08X", serial);
}

juce::String HalvexFirmwareUpdater::volume() const
{
    const std::lock_guard<std::mutex> guard (textLock);
    return volumeSerial;
}

//==============================================================================
void HalvexFirmwareUpdater::onHidDeviceAdded (int id)
{
    // The console returns from its restart under an id of its own: the update follows it.
    if (!isRunning() || id == deviceId.get())
        return;
    // Another device arriving during the update is told apart by its serial number. An empty
    // remembered serial matches nothing, or a device without one could take over the update.
    const auto info = hidDevices.getDeviceInfo (id);
    const auto serial = rememberedSerial();
    if (info && serial.isNotEmpty() && info->serialNumber == serial)
        deviceId.set (id);
}

void HalvexFirmwareUpdater::selectDevice (int id)
{
    if (isRunning() && getStep() != downloading)
        return; // the archive belongs to the running update
    const auto info = hidDevices.getDeviceInfo (id);
    if (!info)
    {
        failWithoutStarting ("the console is no longer connected");
        return;
    }
    image = imageFor (*info);
    if (image == nullptr)
    {
        failWithoutStarting ("the operating-system archive could not be downloaded");
        return;
    }
    imagesReady();
}

// Sends nothing itself: it arms a flag, and the next enterMassStorage step sends 'R' once ahead of
// 'M' and clears it.
void HalvexFirmwareUpdater::reset()
{
    sendResetFirst.store (true);
}

void HalvexFirmwareUpdater::startUpdate()
{
    if (isRunning() && getStep() != downloading)
        return; // one update at a time
    setTargetDeviceId (deviceId.get());
    {
        const std::lock_guard<std::mutex> guard (textLock);
        volumeSerial.clear();
        driveRoot.clear();
    }
    idAtInstall.store (-1);
    const bool present = isDevicePresent();
    beginSteps (present ? identifyDrive : failed, present ? juce::String() : juce::String ("the console is not connected"));
    stateChanged (stateForStep (getStep()));
}

FirmwareUpdater::State HalvexFirmwareUpdater::stateForStep (int s) const
{
    if (s == downloading)
        return State::Downloading;
    // Compared as a range, so these steps must stay contiguous and in order in the enumeration,
    // from identifyDrive to copyAndStart.
    if (s >= identifyDrive && s <= copyAndStart)
        return State::Updating;
    if (s == waitForRestart || s == waitForReturn)
        return State::Installing;
    if (s == failed)
        return State::Failed;
    if (s == finished)
        return State::Succeeded;
    return State::Idle;
}

UpdatePhase HalvexFirmwareUpdater::phaseForStep (int s) const
{
    if (s == copyAndStart)
        return UpdatePhase::transfer;
    if (s == waitForRestart || s == waitForReturn)
        return UpdatePhase::restart;
    return UpdatePhase::preparing;
}

juce::String HalvexFirmwareUpdater::timeoutReason (int timedOutStep) const
{
    if (timedOutStep == waitForDrive)
        return "the console's drive did not appear within 30 seconds";
    // Every step other than waitForDrive gets this text. The seconds are fixed words, not derived
    // from the timing values, and need changing along with them.
    return "the console did not finish its update within 360 seconds";
}

void HalvexFirmwareUpdater::releaseDevice()
{
    openDevice.reset();
}

void HalvexFirmwareUpdater::clearAfterUpdate()
{
    rememberSerial ({});
    const std::lock_guard<std::mutex> guard (textLock);
    volumeSerial.clear();
    driveRoot.clear();
}

void HalvexFirmwareUpdater::postStage (int s)
{
    const auto state = stateForStep (s);
    post ([state] (SteppedFirmwareUpdater& u)
          { u.stageChanged (state); });
}

//==============================================================================
void HalvexFirmwareUpdater::openTheDevice()
{
    // Released first, since make_unique would otherwise take the new lease while the old one is
    // still held.
    openDevice.reset();
    openDevice = std::make_unique<HidDeviceLease> (hidDevices, targetDeviceId());
}

// Returns false when the lock or the write fails, or when a report arrives that does not begin
// with 'A'; silence returns true. The transaction lock is held from the write to the reply, so
// another user of the same lock cannot slip a command in between.
bool HalvexFirmwareUpdater::sendCommand (uint8_t letter)
{
    std::array<uint8_t, commandLength> request{};
    request[0] = letter;
    std::unique_lock<std::mutex> transaction (hidDevices.transactionLock (targetDeviceId()), std::defer_lock);
    if (!takeHidTransactionLock (transaction) || !hidDevices.write (targetDeviceId(), commandReportId, request.data(), commandLength))
        return false;
    reply.fill (0);
    // An unanswered command counts as taken: the console may be busy switching.
    if (!hidWaitForAnyReport (reply.data(), reply.size(), targetDeviceId(), hidDevices, replyMs, clock()))
        return true;
    return reply[0] == 'A';
}

bool HalvexFirmwareUpdater::queryVolumeSerial()
{
    auto qualifies = [this]
    {
        // A bare 'A' is not enough: some byte from 3 to 10 must be non-zero, which tells a serial
        // from a plain acknowledgement. With "12345678" in bytes 1 to 8, byte 3 holds '3' and
        // qualifies.
        return reply[0] == 'A' && std::any_of (reply.begin() + 3, reply.begin() + 11, [] (uint8_t b)
                                               { return b != 0; });
    };

    std::unique_lock<std::mutex> transaction (hidDevices.transactionLock (targetDeviceId()), std::defer_lock);
    if (!takeHidTransactionLock (transaction))
        return false;
    std::array<uint8_t, commandLength> request{};
    request[0] = 'V';
    if (!hidDevices.write (targetDeviceId(), commandReportId, request.data(), commandLength))
        return false;
    reply.fill (0);
    if (!hidWaitForAnyReport (reply.data(), reply.size(), targetDeviceId(), hidDevices, replyMs, clock()))
        return false;
    if (qualifies())
        return true;

    // Other reports may come first: listen a little longer for the answer.
    for (int window = 0; window < listeningWindows; ++window)
    {
        const auto end = clock().monotonicMs() + listeningWindowMs;
        while (clock().monotonicMs() < end && !isStopping())
        {
            reply.fill (0);
            if (!hidDevices.read (targetDeviceId(), reply.data(), (uint8_t)reply.size(), 2))
            {
                if (!hidDevices.getDeviceInfo (targetDeviceId()))
                    break;
                juce::Thread::sleep (1);
                continue;
            }
            if (qualifies())
                return true;
            // A report that does not qualify ends just this window, so at most four more reports
            // are examined before giving up.
            break;
        }
    }
    return false;
}

// Returns whether the console answered, not whether the serial is usable: a malformed one leaves
// volumeSerial empty, and then no drive matches.
bool HalvexFirmwareUpdater::readVolumeSerial()
{
    const bool answered = queryVolumeSerial();
    const auto serial = answered ? volumeSerialFromReply (reply.data(), reply.size()) : juce::String();
    const std::lock_guard<std::mutex> guard (textLock);
    volumeSerial = serial;
    return answered;
}

juce::String HalvexFirmwareUpdater::findDriveByVolumeSerial() const
{
    const auto wanted = volume();
    if (!isDevicePresent() || wanted.isEmpty())
        return {};
    auto volumes = drives.usb->listRemovableVolumes();
    // Sorted so that, should two volumes carry the same serial, the choice does not depend on the
    // order they are listed in.
    std::sort (volumes.begin(), volumes.end(), [] (const Usb::Volume& a, const Usb::Volume& b)
               { return a.mountPoint < b.mountPoint; });
    for (const auto& v : volumes)
        if (formatVolumeSerial (drives.usb->readVolumeSerial (v).value_or (0)) == wanted)
            return v.mountPoint;
    return {};
}

bool HalvexFirmwareUpdater::findConsoleDrive()
{
    if (!isDevicePresent())
        return false;
    const auto root = findDriveByVolumeSerial();
    const std::lock_guard<std::mutex> guard (textLock);
    driveRoot = root;
    return root.isNotEmpty();
}

// Not the opposite of findConsoleDrive: while the console itself is missing both return false, so
// neither wait can end on a device that is merely away.
bool HalvexFirmwareUpdater::isConsoleDriveAbsent() const
{
    return isDevicePresent() && findDriveByVolumeSerial().isEmpty();
}

bool HalvexFirmwareUpdater::copyFileInBlocks (const juce::File& source, const juce::File& destination)
{
    if (destination.existsAsFile() && !drives.files->remove (destination))
        return false;
    juce::FileInputStream in (source);
    auto out = drives.files->openForWriting (destination, copyBufferBytes);
    if (in.failedToOpen() || out == nullptr)
        return false;
    postProgress (0.0);

    const auto size = in.getTotalLength();
    // Rounds up so that a last partial block counts. With blocks of 1000 bytes, 2500 bytes would
    // give (2500 + 999) / 1000 = 3 blocks, the third holding 500 bytes; an empty file gives 0 and
    // skips the loop.
    const auto blocks = (size + copyBlockBytes - 1) / copyBlockBytes;
    std::vector<uint8_t> block ((size_t)copyBlockBytes);
    // A block takes microseconds: one post per block would flood the message thread.
    const auto copyProgress = std::make_shared<LatestValuePost<double>>();
    for (int64_t done = 0; done < blocks; ++done)
    {
        if (isStopping())
            return false;
        const auto wanted = (int)std::min<int64_t> (copyBlockBytes, size - done * copyBlockBytes);
        if (in.read (block.data(), wanted) != wanted || !out->write (block.data(), (size_t)wanted))
            return false;
        postProgress (copyProgress, (double)(done + 1) / (double)blocks);
    }
    // Flushed before the position is compared with the size, and closed before returning, because
    // the caller goes on to sync and reread the file.
    out->flush();
    const bool written = out->getPosition() == size;
    out.reset();
    return written;
}

bool HalvexFirmwareUpdater::copyArchiveToDrive (juce::String& why)
{
    const juce::File root (driveRoot);
    const auto checksum = getFirmwareData().getTempChecksumFile();
    const auto archive = getFirmwareData().getTempArchiveFile();
    const auto checksumCopy = root.getChildFile (checksumName);
    const auto archiveCopy = root.getChildFile (archiveName);

    if (!copyFileInBlocks (checksum, checksumCopy) || !copyFileInBlocks (archive, archiveCopy))
    {
        why = "the files could not be copied to the console's drive";
        return false;
    }
    if (!drives.files->sync (checksumCopy) || !drives.files->sync (archiveCopy))
    {
        why = "the files copied to the console's drive could not be written out";
        return false;
    }
    // Read back from the drive: the console would install whatever is there.
    if (checksumCopy.loadFileAsString() != checksum.loadFileAsString() || !archiveMatchesChecksum (checksumCopy, archiveCopy))
    {
        why = "the archive on the console's drive does not match its checksum";
        return false;
    }
    return true;
}

//==============================================================================
int HalvexFirmwareUpdater::performStep (int currentStep)
{
    // A case that breaks without setStep or fail leaves the step as it is, so the next call
    // repeats it; that is how the waiting steps poll, until the limit behind timeoutReason ends
    // them.
    switch (currentStep)
    {
    case identifyDrive:
        openTheDevice();
        if (!readVolumeSerial())
        {
            pauseFor (2000);
            if (!readVolumeSerial())
            {
                fail ("the console did not tell the serial number of its drive");
                break;
            }
        }
        setStep (findConsoleDrive() ? waitForDrive : ensureDriveAbsent);
        break;

    case ensureDriveAbsent:
        postStage (currentStep);
        // Waits for the drive to be gone, so that the one found after 'M' is the one that command
        // brought up.
        if (isConsoleDriveAbsent())
            setStep (enterMassStorage);
        break;

    case enterMassStorage:
        postStage (currentStep);
        openTheDevice();
        if (sendResetFirst.exchange (false))
            sendCommand ('R'); // its answer does not matter
        if (sendCommand ('M'))
        {
            markDeviceTouched();
            touch();
            setStep (waitForDrive);
            postProgress (-1.0);
        }
        else
            fail ("the console refused to show its drive");
        break;

    case waitForDrive:
        postStage (currentStep);
        if (findConsoleDrive())
            setStep (reopenDevice);
        break;

    case reopenDevice:
        postStage (currentStep);
        openTheDevice();
        setStep (copyAndStart);
        break;

    case copyAndStart:
    {
        postStage (currentStep);
        juce::String why;
        if (!copyArchiveToDrive (why))
        {
            fail (why);
            break;
        }
        pauseFor (1000);
        if (!ejectDrive (driveRoot, *drives.processes, drives.mountTable))
        {
            fail ("the console's drive could not be ejected");
            break;
        }
        // Taken before 'U' is sent: the console may restart while its reply is awaited, and an id
        // read afterwards could already be the new one, which waitForRestart would then wait to
        // see leave.
        const auto id = targetDeviceId();
        if (!sendCommand ('U'))
        {
            fail ("the console refused to install the update");
            break;
        }
        idAtInstall.store (id);
        installStartMs = clock().monotonicMs();
        postProgress (-1.0);
        postProgress (0.5);
        setStep (waitForRestart);
        break;
    }

    case waitForRestart:
    case waitForReturn:
    {
        postStage (currentStep);
        // An estimate from elapsed time, not a report from the console. The install fills the
        // upper half, so after half of installMs this gives 0.5 + 0.5 * 0.5 = 0.75.
        postProgress (0.5 + 0.5 * (clock().monotonicMs() - installStartMs) / installMs);
        // The first stage waits for the console to leave, the second for its return with the drive
        // hidden; isConsoleDriveAbsent is false while the device is away, so the restart itself
        // cannot pass for success.
        if (currentStep == waitForRestart)
        {
            // The console left once the id it installed under is gone (it may be back
            // already under another one).
            const auto id = idAtInstall.load();
            if (!hidDevices.getDeviceInfo (id) || targetDeviceId() != id)
                setStep (waitForReturn);
        }
        else if (isConsoleDriveAbsent())
            setStep (finished);
        break;
    }

    default:
        break;
    }
    return 500;
}
