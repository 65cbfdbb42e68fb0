#include "core/wireless/Pellan2Checker.h"

#include "devices/HidRequests.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "devices/wireless/WirelessUnitQueries.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <random>

namespace
{
constexpr uint8_t bridgeParameter = 0x1D;
constexpr uint8_t buttonReportKey = 0x1C;
constexpr size_t bridgeReportBytes = 36;
} // namespace

// ---------------------------------------------------------------------------------------

ButtonBridge::ButtonBridge (HidDevices& devices, int deviceId, int buttonState, uint32_t timeoutMs)
    : hidDevices (devices)
    , unitId (deviceId)
    , switchTimeoutMs (timeoutMs)
{
    const auto info = devices.getDeviceInfo (deviceId);
    bit = buttonBit (info ? info->productId : 0, buttonState);
    lease = std::make_unique<HidDeviceLease> (devices, deviceId);
    enabled = setEnabled (true);
}

ButtonBridge::~ButtonBridge()
{
    if (enabled && hidDevices.getDeviceInfo (unitId))
        setEnabled (false);
    lease.reset();
}

bool ButtonBridge::setEnabled (bool on)
{
    std::array<uint8_t, bridgeReportBytes> request{};
    request[0] = bridgeParameter;
    request[2] = on ? 1 : 0;
    std::array<uint8_t, bridgeReportBytes> reply{};
    return hidTransact (9, bridgeParameter, request.data(), (uint16_t)request.size(), reply.data(), reply.size(), unitId,
                        hidDevices, true, switchTimeoutMs) == HidTransactionResult::success &&
           reply[1] == wirelessRequestAccepted;
}

bool ButtonBridge::poll (int windowMs)
{
    if (pressed)
        return true;

    const auto until = juce::Time::getMillisecondCounter() + (uint32_t)std::max (0, windowMs);
    std::array<uint8_t, bridgeReportBytes> report{};
    bool press = false;
    do
    {
        report.fill (0);
        if (!hidDevices.read (unitId, report.data(), (uint8_t)report.size(), windowMs))
            break;
        if (report[0] != buttonReportKey)
            continue;
        if (report[1] == wirelessRequestAccepted)
        {
            const bool down = (report[2] >> bit) & 1;
            if (!down)
                releasedSeen = true;
            press = releasedSeen && down;
        }
        break;
    } while (juce::Time::getMillisecondCounter() < until);

    pressed = pressed || press;
    return pressed;
}

uint8_t ButtonBridge::buttonBit (uint16_t productId, int buttonState)
{
    const bool transmitterLayout = isLineTransmitter (productId, WirelessLine::varnel);
    const bool receiverLayout = isReceiverProductId (productId) && modelHas (productId, ModelFeature::checkedButtons);
    if (!transmitterLayout && !receiverLayout)
        return 0;
    switch (buttonState)
    {
    case Pellan2Checker::powerButton:
        return transmitterLayout ? 0 : 2;
    case Pellan2Checker::muteButton:
        return modelHas (productId, ModelFeature::muteButtonMarks) ? 2 : 1;
    case Pellan2Checker::leftNavigation:
    case Pellan2Checker::recordButton:
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------

Pellan2Checker::Pellan2Checker (HidDevices& devices, juce::TimeSliceThread& thread, Clock& c)
    : WirelessJob (thread, c)
    , hidDevices (devices)
{
}

Pellan2Checker::~Pellan2Checker()
{
    deregisterFromThread();
    bridge.reset();
}

juce::String Pellan2Checker::findingText (Finding finding)
{
    switch (finding)
    {
    case notConnected:
        return "Device not connected.";
    case commsFailure:
        return "Comms failure.";
    case updateFlagSet:
        return "Firmware update flag set.";
    case invalidNordicFirmware:
        return "Invalid Nordic firmware version.";
    case otaRunning:
        return "OTA running.";
    case invalidBatteryProfile:
        return "Invalid battery profile.";
    case invalidRfid:
        return "Invalid RFID.";
    case massStorageMountError:
        return "Mass Storage mount error.";
    case massStorageDetectionError:
        return "Mass Storage detection error.";
    case bridgeNotEnabled:
        return "Could not enable button bridge.";
    case bridgePressNotChecked:
        return "Could not check button bridge press.";
    case unknown:
    default:
        return "Unknown.";
    }
}

bool Pellan2Checker::isInvalidRfid (uint32_t value)
{
    return value == 0 || value == 0xFFFF0000u || value == 0xFFFFFFFFu;
}

void Pellan2Checker::setRandomSource (std::function<uint32_t()> source)
{
    randomSource = std::move (source);
}

void Pellan2Checker::setVolumeProvider (VolumeSerialProvider* provider)
{
    volumeProvider = provider;
}

juce::StringArray Pellan2Checker::getResults() const
{
    const std::lock_guard<std::mutex> l (resultsLock);
    return results;
}

void Pellan2Checker::start (int newMode, int firstState)
{
    mode = newMode;
    state = firstState;
    cancelRequested = false;
    jobDeviceId = deviceId.get();
    {
        const std::lock_guard<std::mutex> l (resultsLock);
        results.clear();
    }
    progress = 0.0;
    started();
    registerWithThread();
}

void Pellan2Checker::startTransmitterCheck()
{
    const auto info = hidDevices.getDeviceInfo (deviceId.get());
    transmitterChecked = info && isTransmitterProductId (info->productId) && info->productId != transmitterWithoutStorage;
    start (transmitterCheck, batteryProfile);
}

void Pellan2Checker::cancel()
{
    cancelRequested = true;
    backgroundThread.notify();
}

void Pellan2Checker::addError (Finding finding)
{
    const std::lock_guard<std::mutex> l (resultsLock);
    results.add (findingText (finding));
}

void Pellan2Checker::postProgress (double value)
{
    // A slice that comes late must not show more than the whole.
    if (value != -1.0)
        value = juce::jlimit (0.0, 1.0, value);
    post ([this, value]
          { progress = value; });
}

bool Pellan2Checker::unitConnected()
{
    // Unplugged before the registry's next scan has noticed: not a unit to judge. Asked
    // before the record, since that scan forgets the loss as it takes the record away.
    const auto id = jobDeviceId.load();
    if (hidDevices.hasLostDevice (id))
        return false;
    const auto info = hidDevices.getDeviceInfo (id);
    if (!info || !(isTransmitterProductId (info->productId) || isReceiverProductId (info->productId)))
        return false;
    serialText = info->serialNumber;
    return true;
}

int Pellan2Checker::useTimeSlice()
{
    const auto s = state.load();
    if (s == idle)
        return 500;

    if (s == finishedOk || s == failed || cancelRequested.load())
    {
        endJob();
        return 500;
    }

    const auto m = mode.load();
    if (m == integrityCheck || m == transmitterCheck)
    {
        if (s == integrityUpdateFlag || s == batteryProfile)
        {
            checkStartMs = nowMs();
            postProgress (0.0);
        }
        else if (s != restartAsDrive && s != waitForDrive)
        {
            // The storage check gives no measure; its -1 stays shown.
            postProgress ((nowMs() - checkStartMs) / limits.minimumCheckMs);
        }
    }

    switch (m)
    {
    case integrityCheck:
        stepIntegrity (s);
        return 500;
    case transmitterCheck:
        stepTransmitter (s);
        return 500;
    case buttonTest:
        return stepButton (s);
    default:
        state = failed;
        return 500;
    }
}

void Pellan2Checker::stepIntegrity (int s)
{
    if (!unitConnected())
    {
        addError (notConnected);
        state = failed;
        return;
    }
    const auto id = jobDeviceId.load();
    switch (s)
    {
    case integrityUpdateFlag:
    {
        bool flag = false;
        if (!queryFirmwareUpdateFlag (id, flag, hidDevices, limits.replyMs))
        {
            addExchangeFailure();
            state = failed;
            return;
        }
        if (flag)
            addError (updateFlagSet);
        state = integrityStep3;
        break;
    }
    case integrityStep3:
        state = integrityOta;
        break;
    case integrityOta:
    {
        bool running = false;
        if (!queryOtaRunning (id, running, hidDevices, limits.replyMs))
        {
            addExchangeFailure();
            state = failed;
            return;
        }
        if (running)
            addError (otaRunning);
        state = waitMinimumDuration;
        break;
    }
    case waitMinimumDuration:
        if (nowMs() - checkStartMs >= limits.minimumCheckMs)
            state = finishedOk;
        break;
    default:
        addError (unknown);
        state = failed;
        break;
    }
}

void Pellan2Checker::addExchangeFailure()
{
    // A unit unplugged in the middle of an exchange is one finding, that it is gone.
    addError (unitConnected() ? commsFailure : notConnected);
}

uint32_t Pellan2Checker::drawValidRfid()
{
    static thread_local std::random_device device;
    for (;;)
    {
        const auto value = randomSource ? randomSource() : (uint32_t)device();
        if (!isInvalidRfid (value))
            return value;
    }
}

void Pellan2Checker::stepTransmitter (int s)
{
    if (s != waitForDrive && !unitConnected())
    {
        addError (notConnected);
        state = failed;
        return;
    }
    const auto id = jobDeviceId.load();
    switch (s)
    {
    case batteryProfile:
        if (!checkBatteryProfile (id, hidDevices, limits.replyMs))
        {
            // A unit unplugged in the middle of the question has no profile to judge.
            if (!unitConnected())
            {
                addError (notConnected);
                state = failed;
                return;
            }
            addError (invalidBatteryProfile);
        }
        state = readRfid;
        break;
    case readRfid:
    case readRfidAgain:
    {
        uint32_t value = 0;
        if (!queryRfid (id, hidDevices, value, limits.replyMs))
        {
            addExchangeFailure();
            state = failed;
            return;
        }
        if (!isInvalidRfid (value))
            state = waitMinimumDuration;
        else if (s == readRfid)
            state = writeNewRfid;
        else
        {
            addError (invalidRfid);
            state = waitMinimumDuration;
        }
        break;
    }
    case writeNewRfid:
        if (!writeRfid (id, hidDevices, drawValidRfid(), limits.replyMs))
        {
            addExchangeFailure();
            // A unit that is gone has nothing more to read back.
            if (!unitConnected())
            {
                state = failed;
                return;
            }
        }
        state = readRfidAgain;
        break;
    case restartAsDrive:
    {
        postProgress (-1.0);
        bool restarted = false;
        {
            WirelessTxDevice transmitter (hidDevices, 1);
            transmitter.commsTarget = id;
            restarted = transmitter.restartDevice (1);
        }
        driveTick = std::make_unique<double> (nowMs());
        if (restarted)
            state = waitForDrive;
        else
        {
            addError (massStorageMountError);
            state = failed;
        }
        break;
    }
    case waitForDrive:
    {
        const auto elapsed = driveTick != nullptr ? nowMs() - *driveTick : limits.driveLatestMs;
        if (elapsed < limits.driveEarliestMs)
            break;
        if (elapsed >= limits.driveLatestMs)
        {
            addError (massStorageDetectionError);
            state = failed;
            break;
        }
        auto& provider = volumeProvider != nullptr ? *volumeProvider : VolumeSerialProvider::system();
        if (findDeviceStringById (serialText, provider).isNotEmpty())
            state = finishedOk;
        break;
    }
    case waitMinimumDuration:
        if (nowMs() - checkStartMs >= limits.minimumCheckMs)
            state = finishedOk;
        break;
    default:
        addError (unknown);
        state = failed;
        break;
    }
}

int Pellan2Checker::stepButton (int s)
{
    if (!unitConnected())
    {
        addError (notConnected);
        state = failed;
        return 1;
    }
    if (s >= powerButton && s <= recordButton)
    {
        bridge.reset();
        bridge = std::make_unique<ButtonBridge> (hidDevices, jobDeviceId.load(), s, limits.bridgeSwitchMs);
        if (!bridge->enabled)
        {
            addError (bridgeNotEnabled);
            state = failed;
        }
        else
        {
            state = waitForPress;
        }
    }
    else if (s == waitForPress)
    {
        if (bridge == nullptr)
        {
            addError (bridgePressNotChecked);
            state = failed;
        }
        else
        {
            state = bridge->poll (limits.pressWindowMs) ? finishedOk : waitForPress;
        }
    }
    else
    {
        state = finishedOk;
    }
    return 1;
}

void Pellan2Checker::endJob()
{
    const auto finalState = cancelRequested.exchange (false) ? cancelled : (State)state.load();
    state = idle;
    jobDeviceId = -1;
    transmitterChecked = false;
    driveTick.reset();
    bridge.reset();
    post ([this, finalState]
          {
              if (state.load() == idle)
              {
                  deregisterFromThread();
                  mode = noMode;
              }
              if (deviceId.get() != -1)
                  deviceId = -1;
              finished (finalState); });
}
