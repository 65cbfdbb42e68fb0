/*
 * Runs a firmware update over HID as a chain of steps. selectDevice loads and checks the images,
 * startUpdate picks the first step or a refusal, and performStep carries out the current step and
 * chooses the next. The two waits around a bootloader replacement are left through
 * onDeviceIdChanged instead, when the device's id is announced again. Commands and pages share one
 * reply buffer, and the page size read in identifyBootloader must be known before an image is
 * written. Between restarts the device is recognised by its remembered serial number.
 */
#include "update/DefaultFirmwareUpdater.h"

#include "devices/HidRequests.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"

#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t defaultCommandReplyMs = 250;
constexpr uint32_t defaultPageReplyMs = 500;

uint32_t versionKeyOf (const HidDeviceInfo& info)
{
    // Major sits above minor and minor above patch, so comparing two keys as plain integers orders
    // the versions: 2.1.9 gives 0x020109, which is less than 2.2.0 at 0x020200.
    return ((uint32_t)info.versionMajor << 16) | ((uint32_t)info.versionMinor << 8) | info.versionPatch;
}

/** Models that restart without answering the restart command. */
bool restartsWithoutReply (uint16_t type)
{
    // The look-up accepts either id because a restart is sent both from the normal firmware and
    // from the bootloader. An unknown type counts as one that answers.
    const auto* model = findModelOrBootloader (type);
    return model != nullptr && model->has (ModelFeature::restartsSilently);
}

bool checkDefaultImageHeader (const std::unique_ptr<juce::InputStream>& image, int64_t& length)
{
    // The length is stored even when the check fails, and is 0 for a missing image. Only the total
    // length is tested, not the content: 37 bytes fail, 38 pass.
    length = image != nullptr ? image->getTotalLength() : 0;
    return image != nullptr && length >= DefaultFirmwareUpdater::minimumImageLength;
}
} // namespace

DefaultFirmwareUpdater::DefaultFirmwareUpdater (HidDevices& hid, juce::TimeSliceThread& sliceThread, FirmwareDataOTA& data,
                                                FirmwareUpdaterTiming timing)
    : SteppedFirmwareUpdater (hid, sliceThread, data, timing)
{
    deviceAddedConnection = hidDevices.deviceAdded.connect ([this] (int id)
                                                            { onHidDeviceAdded (id); });
    connectCatalogue();
    followSelection();
}

DefaultFirmwareUpdater::~DefaultFirmwareUpdater()
{
    // New arrivals are cut off first, then the stepping ends, and only then is the lease dropped,
    // because the steps themselves replace openDevice.
    deviceAddedConnection.disconnect();
    stopStepping();
    openDevice.reset();
}

std::optional<FirmwareVersion> DefaultFirmwareUpdater::readImageVersion (juce::InputStream& image)
{
    if (image.getTotalLength() < minimumImageLength || !image.setPosition (32))
        return std::nullopt;
    uint8_t word[2] = {};
    const bool read = image.read (word, 2) == 2;
    // The stream is rewound before the read result is judged, so a short read leaves it at its
    // start too. With bytes 0x12 and 0x01 the result is major 1, minor 1, patch 2.
    image.setPosition (0);
    if (!read)
        return std::nullopt;
    return FirmwareVersion{word[1], (uint8_t)(word[0] >> 4), (uint8_t)(word[0] & 15)};
}

void DefaultFirmwareUpdater::onDeviceIdChanged (int id)
{
    // The device re-enumerates as its bootloader and back: each new id is followed.
    setTargetDeviceId (id);
    // Forgetting the old serial number before the look-up means that an id without a device leaves
    // none behind; onHidDeviceAdded then ignores arrivals, since it needs a remembered one.
    rememberSerial ({});
    const auto info = hidDevices.getDeviceInfo (id);
    if (!info)
        return;
    // Only an idle updater asks for a download. During an update the id also changes with the
    // device's own restarts, which must not request the image again.
    if (getStep() == idle)
        getFirmwareData().requestDownload (*info, flashMode.get() == FlashMode::StoredAlternate);
    rememberSerial (info->serialNumber);

    // This is the only way out of these two waits towards the next step, as performStep does
    // nothing in them. Repeating an unchanged id through forceSet serves the same purpose when the
    // device keeps its id.
    if (getStep() == waitAfterPrepare)
        setStep (writeBootloaderImage);
    else if (getStep() == waitAfterBootloaderUpgrade)
        setStep (settleAfterBootloaderUpgrade);
}

void DefaultFirmwareUpdater::onHidDeviceAdded (int id)
{
    if (getStep() == idle)
        return;
    const auto info = hidDevices.getDeviceInfo (id);
    const auto remembered = rememberedSerial();
    // The empty test comes before the comparison, since otherwise a device that reports no serial
    // number would match an updater that remembers none.
    if (!info || remembered.isEmpty() || info->serialNumber != remembered)
        return;

    if (id != deviceId.get())
        deviceId.set (id);

    // The step is read after the id was set: if that has already moved the update on, no second
    // announcement is posted.
    const auto s = getStep();
    if (s == waitAfterPrepare || s == waitAfterBootloaderUpgrade)
        post ([] (SteppedFirmwareUpdater& u)
              { u.deviceId.forceSet (u.deviceId.get()); });
}

void DefaultFirmwareUpdater::selectDevice (int id)
{
    if (isRunning() && getStep() != downloading)
        return; // the images belong to the running update

    const auto info = hidDevices.getDeviceInfo (id);
    if (!info)
    {
        failWithoutStarting ("the device is no longer connected");
        return;
    }

    mainImage = imageFor (*info);
    bootloaderImage.reset();

    const auto bootloaderId = SupportedModels::alternatePid (info->vendorId, info->productId);
    // Without a bootloader id the device is written in place. This flag then skips the restart
    // into the bootloader, announces the image length with 'W', leaves out the 'E' command before
    // each page and omits the restart at the end.
    directPageWrite = bootloaderId == -1;

    const auto* model = findModel (info->productId);
    if (model != nullptr && model->has (ModelFeature::ownBootloaderImage))
    {
        bootloaderImage = getTalvoProBootloaderImage();
        // A bootloader image that is absent does not stop the selection; it matters only if the
        // update reaches writeBootloaderImage, which then fails. One that is present but too short
        // drops both images, so the device is reported as having none.
        if (bootloaderImage != nullptr && !checkDefaultImageHeader (bootloaderImage, bootloaderImageLength))
        {
            mainImage.reset();
            bootloaderImage.reset();
        }
    }

    if (mainImage == nullptr)
    {
        failWithoutStarting ("no firmware image is available for this device");
        return;
    }

    // Dropping the main image is how the failed check reaches startUpdate, which takes a null
    // mainImage as a reason to refuse.
    if (!checkDefaultImageHeader (mainImage, mainImageLength))
    {
        mainImage.reset();
        bootloaderImage.reset();
    }
    // Emitted after a failed check too: the start then fails at once with its reason.
    imagesReady();
}

void DefaultFirmwareUpdater::startUpdate()
{
    if (isRunning() && getStep() != downloading)
        return; // one update at a time
    const auto info = hidDevices.getDeviceInfo (deviceId.get());
    setTargetDeviceId (deviceId.get());

    // The first matching test gives the reason, and info comes first because the later branches
    // read it. The last limit exists because a device written in place receives the length as a
    // 16-bit argument: 65,535 bytes pass, 65,536 are refused.
    juce::String refusal;
    if (!info)
        refusal = "the device is not connected";
    else if (mainImage == nullptr)
        refusal = "the firmware image is missing or shorter than its header";
    else if (const auto* model = findModel (info->productId);
             model != nullptr && model->firstUpdatableFirmware.has_value() && versionKeyOf (*info) < model->firstUpdatableFirmware->key())
        refusal = "the device's firmware is too old to be updated here";
    else if (directPageWrite && mainImageLength > 0xFFFF)
        refusal = "the firmware image is too large for this device";

    // Reading info is valid here because an empty refusal implies that the device was found. A
    // device already in its bootloader starts at waitForBootloader and is not restarted first.
    const int first = refusal.isNotEmpty() ? failed : (HidDevices::isInBootloader (*info) ? waitForBootloader : waitForApplication);
    beginSteps (first, refusal);
}

FirmwareUpdater::State DefaultFirmwareUpdater::stateForStep (int s) const
{
    switch (s)
    {
    case downloading:
        return State::Downloading;
    case waitForApplication:
    case restartIntoBootloader:
    case waitForBootloader:
    case identifyBootloader:
    case writeMainImage:
    case waitForReturn:
        return State::Updating;
    case failed:
        return State::Failed;
    case succeeded:
        return State::Succeeded;
    default:
        return State::Idle;
    }
}

UpdatePhase DefaultFirmwareUpdater::phaseForStep (int s) const
{
    // A bootloader replaced first is part of making the device ready for its image.
    if (s == writeMainImage)
        return UpdatePhase::transfer;
    if (s == waitForReturn)
        return UpdatePhase::restart;
    return UpdatePhase::preparing;
}

juce::String DefaultFirmwareUpdater::timeoutReason (int timedOutStep) const
{
    switch (timedOutStep)
    {
    case waitForBootloader:
    case waitAfterPrepare:
    case waitAfterBootloaderUpgrade:
        return "the device did not come back in its bootloader within 20 seconds";
    case waitForReturn:
        return "the device did not come back from its bootloader within 20 seconds";
    default:
        return SteppedFirmwareUpdater::timeoutReason (timedOutStep);
    }
}

void DefaultFirmwareUpdater::releaseDevice()
{
    openDevice.reset();
}

void DefaultFirmwareUpdater::clearAfterUpdate()
{
    rememberSerial ({});
}

void DefaultFirmwareUpdater::reopenDevice()
{
    // The old lease is released before the new one is built; assigning alone would construct the
    // new one while the old was still held.
    openDevice.reset();
    openDevice = std::make_unique<HidDeviceLease> (hidDevices, targetDeviceId());
}

int DefaultFirmwareUpdater::exchange (uint8_t reportId, const uint8_t* data, uint16_t length, uint8_t replyKey, uint32_t timeoutMs)
{
    // Clearing the buffer keeps an earlier answer from being taken for this one, as command copies
    // reply[1] whatever the result was.
    reply.fill (0);
    return hidTransact (reportId, replyKey, data, length, reply.data(), reply.size(), targetDeviceId(), hidDevices, true, timeoutMs, clock());
}

bool DefaultFirmwareUpdater::command (uint8_t character, uint16_t argument, bool acceptNotNeeded)
{
    // The argument follows the character with its low byte first: page 300, or 0x012C, travels as
    // 0x2C, 0x01.
    const uint8_t request[9] = {character, (uint8_t)(argument & 0xFF), (uint8_t)(argument >> 8), 0, 0, 0, 0, 0, 0};
    const auto result = exchange (commandReportId, request, sizeof (request), character, defaultCommandReplyMs);
    lastStatus = reply[1];
    // 'N' counts as success only for a caller that asks for it, as the bootloader upgrade does.
    // That caller then tells the two answers apart by lastStatus.
    const bool accepted = result == HidTransactionResult::success && (reply[1] == 'A' || (acceptNotNeeded && reply[1] == 'N'));
    if (accepted)
        touch();
    return accepted;
}

bool DefaultFirmwareUpdater::readBootloaderInfo()
{
    if (!command ('I'))
        return false;
    // The size arrives low byte first: 0x00 then 0x04 means 1024 bytes. A size of zero is passed
    // on here and refused by identifyBootloader and writeImage, which would otherwise divide by
    // it.
    pageSize = (uint16_t)(reply[4] | (reply[5] << 8));
    return true;
}

bool DefaultFirmwareUpdater::sendRestart()
{
    const auto info = currentDevice();
    const auto reportId = HidDevices::restartReportId (info);
    const uint8_t request[9] = {'R', 0, 0, 0, 0, 0, 0, 0, 0};
    const auto type = info ? info->productId : (uint16_t)0;

    if (info && restartsWithoutReply (type))
    {
        // This write does not go through hidTransact, so it takes the device's transaction lock
        // itself and holds it until the write has returned. Without the lock nothing is sent.
        std::unique_lock<std::mutex> transaction (hidDevices.transactionLock (targetDeviceId()), std::defer_lock);
        if (!takeHidTransactionLock (transaction))
            return false;
        hidDevices.write (targetDeviceId(), reportId, request, sizeof (request));
        touch();
        return true;
    }

    const auto result = exchange (reportId, request, sizeof (request), 'R', defaultCommandReplyMs);
    if (result == HidTransactionResult::writeFailed)
        return false;
    // Silence counts as acceptance, because a device that restarts at once may be gone before it
    // answers. An answer other than 'A' is a refusal.
    if (result == HidTransactionResult::noReply || reply[1] == 'A')
    {
        touch();
        return true;
    }
    return false;
}

bool DefaultFirmwareUpdater::writeImage (juce::InputStream* image, int64_t length)
{
    if (image == nullptr || pageSize == 0)
        return false;

    // A partly filled last page counts as a whole one: 2,500 bytes at 1,024 per page make 3 pages.
    const auto pageCount = length / pageSize + (length % pageSize != 0 ? 1 : 0);
    if (pageCount > 0xFFFF)
        return false; // checked before the first command; kept as a guard
    if (!image->setPosition (0))
        return false;

    markDeviceTouched();
    std::vector<uint8_t> page (pageSize);
    for (int64_t i = 0; i < pageCount && !isStopping(); ++i)
    {
        const auto remaining = length - i * pageSize;
        // The buffer is reused, so a short last page is filled with 0xFF first or its tail would
        // repeat the page before. For 2,500 bytes at 1,024 per page, the third page carries 452
        // image bytes and 572 of filling.
        if (remaining < pageSize)
            std::fill (page.begin(), page.end(), (uint8_t)0xFF);
        const auto wanted = (int)juce::jmin ((int64_t)pageSize, remaining);
        if (image->read (page.data(), wanted) != wanted)
            return false;

        // In a bootloader each page is preceded by its index, which fits 16 bits thanks to the
        // page count limit above. A device written in place gets no index, so its pages have to go
        // out in order.
        if (!directPageWrite && !command ('E', (uint16_t)i))
        {
            fail ("the device refused page " + juce::String (i));
            return false;
        }
        const auto result = exchange (pageReportId, page.data(), pageSize, 'P', defaultPageReplyMs);
        if (result != HidTransactionResult::success || reply[1] != 'A')
        {
            fail (result == HidTransactionResult::success ? "the device refused page " + juce::String (i)
                                                          : "the device did not confirm page " + juce::String (i));
            return false;
        }
        touch();
        postProgress ((double)(i + 1) / (double)pageCount);
    }
    // A stop leaves the loop early without an error, and an image cut short that way must not be
    // reported as written.
    return !isStopping();
}

bool DefaultFirmwareUpdater::needsBootloaderUpgrade() const
{
    const auto info = currentDevice();
    // A unit that shows itself in its bootloader.
    const auto* model = info ? findModelOrBootloader (info->productId) : nullptr;
    // A product id equal to the model's own means that the normal firmware is running, whose
    // version says nothing about the bootloader.
    if (model == nullptr || model->productId == info->productId || !model->has (ModelFeature::ownBootloaderImage))
        return false;
    const auto key = versionKeyOf (*info);
    return key >= 0x010000 && key <= 0x010002;
}

bool DefaultFirmwareUpdater::isTheDeviceInItsBootloader() const
{
    const auto info = currentDevice();
    // The serial number keeps another unit of the same model, also in its bootloader, from being
    // taken for this one.
    return mainImage != nullptr && info && HidDevices::isInBootloader (*info) && info->serialNumber == rememberedSerial();
}

bool DefaultFirmwareUpdater::isBackInApplicationMode() const
{
    const auto info = currentDevice();
    return mainImage != nullptr && info && !HidDevices::isInBootloader (*info) && info->serialNumber == rememberedSerial();
}

int DefaultFirmwareUpdater::performStep (int currentStep)
{
    switch (currentStep)
    {
    case waitForApplication:
        // A device written in place has no bootloader to restart into, so it is identified where
        // it is.
        if (isBackInApplicationMode())
            setStep (directPageWrite ? identifyBootloader : restartIntoBootloader);
        break;

    case restartIntoBootloader:
        reopenDevice();
        if (sendRestart())
        {
            markDeviceTouched();
            setStep (waitForBootloader);
        }
        else
            fail ("the device did not accept the restart into its bootloader");
        break;

    case waitForBootloader:
        if (isTheDeviceInItsBootloader())
            setStep (identifyBootloader);
        break;

    case identifyBootloader:
    {
        // The restart gave the device a new id, so the lease is taken afresh before the first
        // command.
        reopenDevice();
        if (!readBootloaderInfo())
        {
            fail ("the bootloader did not identify itself");
            break;
        }
        const bool upgrade = needsBootloaderUpgrade();
        const auto length = upgrade ? bootloaderImageLength : mainImageLength;
        // Counts and lengths travel as 16 bits: refuse what they cannot carry before writing.
        if (pageSize == 0 || (length + pageSize - 1) / pageSize > 0xFFFF)
        {
            fail ("the firmware image does not fit the bootloader's page count");
            break;
        }
        if (directPageWrite && !command ('W', (uint16_t)length))
        {
            fail ("the device did not accept the image size");
            break;
        }
        setStep (upgrade ? prepareBootloaderUpgrade : writeMainImage);
        break;
    }

    case prepareBootloaderUpgrade:
        if (!command ('U', 0, true))
        {
            fail ("the device refused the bootloader upgrade");
            break;
        }
        // The step is set before the announcement is posted, because onDeviceIdChanged moves on
        // only if it finds waitAfterPrepare.
        setStep (waitAfterPrepare);
        // 'N': no restart follows, so the device is re-announced at once.
        if (lastStatus == 'N')
            post ([] (SteppedFirmwareUpdater& u)
                  { u.deviceId.forceSet (u.deviceId.get()); });
        break;

    case waitAfterPrepare:
    case waitAfterBootloaderUpgrade:
        break;

    case writeBootloaderImage:
        reopenDevice();
        if (bootloaderImage == nullptr)
            fail ("no bootloader image is available for this device");
        else if (writeImage (bootloaderImage.get(), bootloaderImageLength) && sendRestart())
            setStep (waitAfterBootloaderUpgrade);
        else
            fail ("the bootloader upgrade was not accepted");
        break;

    case settleAfterBootloaderUpgrade:
        touch();
        // Going back to waitForBootloader lets the replaced bootloader be identified again, so the
        // main image is written with the page size it reports.
        setStep (waitForBootloader);
        return 2000;

    case writeMainImage:
        // A device written in place gets no restart command and is simply awaited.
        if (writeImage (mainImage.get(), mainImageLength) && (directPageWrite || sendRestart()))
            setStep (waitForReturn);
        else
            fail ("the firmware image was not accepted");
        break;

    case waitForReturn:
        // Success means the same serial number outside the bootloader; the version is not
        // compared.
        if (isBackInApplicationMode())
            setStep (succeeded);
        break;

    default:
        break;
    }
    return 500;
}
