#include "update/OtaFirmwareUpdater.h"

#include "devices/HidRequests.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t otaCommandReplyMs = 250;
constexpr uint32_t otaAcknowledgementMs = 5000;
constexpr uint32_t otaConfirmationMs = 2000;
} // namespace

OtaFirmwareUpdater::OtaFirmwareUpdater (HidDevices& hid, juce::TimeSliceThread& sliceThread, FirmwareDataOTA& data,
                                        FirmwareUpdaterTiming timing)
    : SteppedFirmwareUpdater (hid, sliceThread, data, timing)
{
    connectCatalogue();
    followSelection();
}

OtaFirmwareUpdater::~OtaFirmwareUpdater()
{
    stopStepping();
    openDevice.reset();
}

void OtaFirmwareUpdater::onDeviceIdChanged (int id)
{
    // The Rimbel keeps its identity through the update: a new selection is always taken.
    setTargetDeviceId (id);
    rememberSerial ({});
    const auto info = hidDevices.getDeviceInfo (id);
    if (!info)
        return;
    if (getStep() == idle)
        getFirmwareData().requestDownload (*info, flashMode.get() == FlashMode::StoredAlternate);
    rememberSerial (info->serialNumber);
}

void OtaFirmwareUpdater::selectDevice (int id)
{
    if (isRunning() && getStep() != downloading)
        return;
    const auto info = hidDevices.getDeviceInfo (id);
    if (!info)
    {
        failWithoutStarting ("the device is no longer connected");
        return;
    }
    image = imageFor (*info);
    if (image == nullptr)
    {
        failWithoutStarting ("no firmware image is available for this device");
        return;
    }
    imagesReady();
}

void OtaFirmwareUpdater::startUpdate()
{
    if (isRunning() && getStep() != downloading)
        return; // one update at a time
    setTargetDeviceId (deviceId.get());
    attempts = 0;
    beginSteps (waitForDevice);
}

FirmwareUpdater::State OtaFirmwareUpdater::stateForStep (int s) const
{
    switch (s)
    {
    case downloading:
        return State::Downloading;
    case waitForDevice:
    case openTheDevice:
    case transfer:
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

UpdatePhase OtaFirmwareUpdater::phaseForStep (int s) const
{
    if (s == transfer)
        return UpdatePhase::transfer;
    if (s == waitForReturn)
        return UpdatePhase::restart;
    return UpdatePhase::preparing;
}

juce::String OtaFirmwareUpdater::timeoutReason (int timedOutStep) const
{
    if (timedOutStep == waitForReturn)
        return "the device did not come back after its restart within 20 seconds";
    if (timedOutStep == waitForDevice)
        return "the device was not found within 20 seconds";
    return SteppedFirmwareUpdater::timeoutReason (timedOutStep);
}

void OtaFirmwareUpdater::releaseDevice()
{
    openDevice.reset();
}

bool OtaFirmwareUpdater::isSameDevice() const
{
    const auto info = hidDevices.getDeviceInfo (targetDeviceId());
    return info && info->serialNumber == rememberedSerial() && info->vendorId == makerUsbVendorId && modelClassOf (info->productId) == DeviceClass::rimbel;
}

bool OtaFirmwareUpdater::waitForAcknowledgement (uint32_t bytesSent)
{
    std::array<uint8_t, 15> acknowledgement{};
    const auto start = clock().monotonicMs();
    for (;;)
    {
        const auto elapsed = clock().monotonicMs() - start;
        if (elapsed >= otaAcknowledgementMs)
            return false;
        if (!hidWaitForReport ('C', acknowledgement.data(), acknowledgement.size(), targetDeviceId(), hidDevices,
                               (uint32_t)(otaAcknowledgementMs - elapsed), clock()))
            return false;
        const uint32_t count = acknowledgement[6] | (acknowledgement[7] << 8) | (acknowledgement[8] << 16) | ((uint32_t)acknowledgement[9] << 24);
        // A lagging count does not end the wait.
        if (count == bytesSent)
            return true;
    }
}

bool OtaFirmwareUpdater::transferImage (juce::String& why)
{
    if (image == nullptr)
    {
        why = "no firmware image is loaded";
        return false;
    }
    const int64_t length = image->getTotalLength();
    if (length <= 0 || length > 0xFFFFFFFFLL)
    {
        why = "the firmware image has no usable length";
        return false;
    }

    std::array<uint8_t, commandLength> command{};
    std::array<uint8_t, commandLength> reply{};
    command[0] = 'W';
    for (int i = 0; i < 4; ++i)
        command[(size_t)(1 + i)] = (uint8_t)((uint64_t)length >> (8 * i));
    const auto result = hidTransact (commandReportId, 'W', command.data(), commandLength, reply.data(), reply.size(), targetDeviceId(),
                                     hidDevices, true, otaCommandReplyMs, clock());
    if (result != HidTransactionResult::success || reply[1] != 'A')
    {
        why = "the device did not accept the image size";
        return false;
    }
    touch();
    markDeviceTouched();

    if (!image->setPosition (0))
    {
        why = "the firmware image could not be read";
        return false;
    }

    std::vector<uint8_t> chunk (chunkLength);
    int64_t sent = 0;
    while (sent < length)
    {
        if (isStopping())
        {
            why = "the update was stopped";
            return false;
        }
        const auto n = (int)std::min<int64_t> (maxChunkBytes, length - sent);
        std::fill (chunk.begin(), chunk.end(), (uint8_t)0);
        chunk[0] = (uint8_t)(n & 0xFF);
        chunk[1] = (uint8_t)(n >> 8);
        if (image->read (chunk.data() + 2, n) != n)
        {
            why = "the firmware image could not be read";
            return false;
        }

        // The write and its acknowledgement form one exchange: nothing else may answer between.
        std::unique_lock<std::mutex> transaction (hidDevices.transactionLock (targetDeviceId()), std::defer_lock);
        if (!takeHidTransactionLock (transaction) || !hidDevices.write (targetDeviceId(), chunkReportId, chunk.data(), (uint16_t)chunk.size()))
        {
            why = "a chunk could not be written";
            return false;
        }
        sent += n;
        if (sent >= length)
            break;
        if (!waitForAcknowledgement ((uint32_t)sent))
        {
            why = "the device did not acknowledge " + juce::String (sent) + " bytes within 5 seconds";
            return false;
        }
        touch();
        postProgress ((double)sent / (double)length);
    }

    if (!hidWaitForReport ('W', reply.data(), reply.size(), targetDeviceId(), hidDevices, otaConfirmationMs, clock()) || reply[1] != 'A')
    {
        why = "the device did not confirm the whole image";
        return false;
    }
    touch();
    postProgress (1.0);
    return true;
}

void OtaFirmwareUpdater::restartDevice()
{
    std::array<uint8_t, commandLength> command{};
    command[0] = 'R';
    {
        std::unique_lock<std::mutex> transaction (hidDevices.transactionLock (targetDeviceId()), std::defer_lock);
        if (takeHidTransactionLock (transaction))
            hidDevices.write (targetDeviceId(), commandReportId, command.data(), commandLength);
    }
    touch();

    forgetDevice (targetDeviceId());
}

int OtaFirmwareUpdater::performStep (int currentStep)
{
    switch (currentStep)
    {
    case waitForDevice:
        if (isSameDevice())
            setStep (openTheDevice);
        break;

    case openTheDevice:
        openDevice.reset();
        openDevice = std::make_unique<HidDeviceLease> (hidDevices, targetDeviceId());
        setStep (transfer);
        return 1000;

    case transfer:
    {
        juce::String why;
        if (transferImage (why))
        {
            restartDevice();
            setStep (waitForReturn);
            break;
        }
        if (++attempts < transferAttempts)
        {
            touch(); // the next attempt gets its own 20 seconds
            break;
        }
        fail (why + " (" + juce::String (transferAttempts) + " attempts)");
        break;
    }

    case waitForReturn:
        if (isSameDevice())
            setStep (succeeded);
        break;

    default:
        break;
    }
    return 500;
}
