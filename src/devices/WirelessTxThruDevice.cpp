#include "devices/WirelessTxThruDevice.h"

#include "devices/HidRequests.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>

namespace
{
constexpr size_t statusBytesMax = WirelessDevice::maxReportLength - 2;
constexpr size_t lumeoAnswerLength = 16;

bool isPellan2Transmitter (uint16_t type)
{
    return isLineTransmitter (type, WirelessLine::pellan2);
}

bool isVarnelFamilyTransmitter (uint16_t type)
{
    return isLineTransmitter (type, WirelessLine::varnel);
}
} // namespace

RelayedTransmitterStatus parseRelayedTransmitterStatus (const uint8_t* data, size_t size)
{
    // Fields past the end of a short reply stay 0.
    const auto byteAt = [data, size] (size_t offset) -> uint32_t
    { return offset < size ? data[offset] : 0u; };

    RelayedTransmitterStatus s;
    s.serialNumber = byteAt (0) | (byteAt (1) << 8) | (byteAt (2) << 16) | (byteAt (3) << 24);
    s.firmwareWord = (uint16_t)(byteAt (8) | (byteAt (9) << 8));
    s.muteValue = (uint8_t)byteAt (14);
    s.recordOn = (uint8_t)byteAt (15);
    s.recordingFormat = (uint8_t)byteAt (16);
    s.recordAlways = (uint8_t)byteAt (17);
    s.ledsBrightness = (uint8_t)byteAt (18);
    s.marker = (uint8_t)byteAt (20);
    s.lavGain = (uint8_t)byteAt (21);
    s.battery = (uint8_t)byteAt (22);
    s.transmitterType = (uint16_t)(byteAt (23) | (byteAt (24) << 8));
    s.gainwiseMode = (uint8_t)byteAt (25);
    s.recordButton = (uint8_t)byteAt (26);
    s.gainwiseLevel = (uint8_t)byteAt (27);
    s.filterAndTimeout = (uint8_t)byteAt (28);
    return s;
}

LumeoTransmitterStatus parseLumeoTransmitterStatus (const uint8_t* answer, size_t size)
{
    // The fields start at the answer's third byte.
    const auto byteAt = [answer, size] (size_t offset) -> uint32_t
    { return offset + 2 < size ? answer[offset + 2] : 0u; };

    LumeoTransmitterStatus s;
    s.firmwareWord = byteAt (0) | (byteAt (1) << 8) | (byteAt (2) << 16) | (byteAt (3) << 24);
    s.battery = (uint8_t)byteAt (7);
    s.ledSetting = (uint8_t)byteAt (8);
    s.noiseReduction = (uint8_t)byteAt (9);
    return s;
}

FirmwareVersion firmwareVersionOfStatusWord (uint32_t word)
{
    return {(uint8_t)((word >> 8) & 0xFF), (uint8_t)((word >> 4) & 0x0F), (uint8_t)(word & 0x0F)};
}

//==============================================================================
WirelessTxThruDevice::WirelessTxThruDevice (HidDevices& devices, int index_, Clock& clock_)
    : WirelessTxDevice (devices, 0)
    , WirelessRecMode (this, &applyingDeviceValues, 4, 27, 33, (uint8_t)(forwardingParameterBase + index_), true)
    , WirelessButtonMode (this, &applyingDeviceValues, 1, nullptr, 29, 23, (uint8_t)(forwardingParameterBase + index_), true)
    , WirelessDolvarLockMute (this, &applyingDeviceValues, (uint8_t)(forwardingParameterBase + index_))
    , WirelessGainwise (this, &applyingDeviceValues, (uint8_t)(gainwiseParameterBase + index_))
    , WirelessLEDsBrightness (this, &applyingDeviceValues, 26, (uint8_t)(forwardingParameterBase + index_), true)
    , WirelessLavGain (this, &applyingDeviceValues, 8, (uint8_t)(forwardingParameterBase + index_), true)
    , WirelessHpf (this, &applyingDeviceValues, (uint8_t)index_)
    , WirelessTimeoutEnabled (this, &applyingDeviceValues, (uint8_t)index_)
    , index ((uint8_t)index_)
    , clock (clock_)
{
    thruConnections.emplace_back (connected.changed.connect ([this] (bool)
                                                             { emptySlotCleared = false; }));
    thruConnections.emplace_back (applying.changed.connect ([this] (bool on)
                                                            {
                                                                if (!on)
                                                                    return;
                                                                stopPollTimer();
                                                                writeParameterByte (forwardingParameter(), 1, 30); }));
    thruConnections.emplace_back (noiseReduction.changed.connect ([this] (WirelessDevice::NoiseReductionMode mode)
                                                                  {
                                                                      if (applyingDeviceValues)
                                                                          return;
                                                                      ownWritePending = true;
                                                                      writeParameterByte (noiseReductionParameter, (uint8_t)mode, (uint8_t)(index + 1)); }));
}

WirelessTxThruDevice::~WirelessTxThruDevice()
{
    stopDeviceThreads();
}

WirelessRxDevice::TransmitterFactory WirelessTxThruDevice::factory (Clock& clock)
{
    return [&clock] (HidDevices& devices, int index)
    { return std::make_unique<WirelessTxThruDevice> (devices, index, clock); };
}

uint16_t WirelessTxThruDevice::lumeoTransmitterType()
{
    return firstProductIdOfClass (DeviceClass::lumeoTx);
}

bool WirelessTxThruDevice::inHoldOff (double now) const
{
    return now - lastStatusFailure.load() < statusHoldOffMs;
}

bool WirelessTxThruDevice::refreshFromDevice (bool synchronous)
{
    uint8_t data[statusBytesMax] = {};
    const bool read = readParameter ((uint8_t)(statusParameterBase + index), data, (uint8_t)statusBytesMax, 0);
    const auto now = clock.monotonicMs();
    if (!read)
    {
        lastStatusFailure = now;
        return false;
    }
    // A status right after a failed one may come from a link that is not settled yet.
    if (inHoldOff (now))
        return false;

    const auto status = parseRelayedTransmitterStatus (data, (size_t)getReportLength() - 2);
    if (status.transmitterType == 0)
    {
        // Tell the receiver once per loss of the transmitter that its slot is empty.
        if (!emptySlotCleared.exchange (true))
            writeParameterByte ((uint8_t)(emptySlotParameterBase + index), 0);
        return false;
    }

    statusIncomplete = status.serialNumber == 0 || status.firmwareWord == 0;
    if (synchronous)
        applyStatus (status);
    else
        postToMessageThread ([this, status]
                             { applyStatus (status); });
    return true;
}

void WirelessTxThruDevice::applyStatus (const RelayedTransmitterStatus& status)
{
    // Every flag is cleared, whichever of them was set.
    bool pending = recordingModePending.exchange (false);
    pending |= buttonModePending.exchange (false);
    pending |= lockMutePending.exchange (false);
    pending |= gainwisePending.exchange (false);
    pending |= ledsBrightnessPending.exchange (false);
    pending |= lavGainPending.exchange (false);
    pending |= highPassFilterPending.exchange (false);
    pending |= timeoutEnabledPending.exchange (false);
    pending |= ownWritePending.exchange (false);
    if (pending || applying.get())
        return;

    const ScopedFlag applyingValues (&applyingDeviceValues);

    const auto type = status.transmitterType;
    const bool pellan2 = isPellan2Transmitter (type);
    const bool varnelFamily = isVarnelFamilyTransmitter (type);
    const bool muteMarks = modelHas (type, ModelFeature::muteButtonMarks);
    if (muteMarks)
        WirelessButtonMode::forceWrite = false;
    readsButtonRecordParameter = pellan2 || varnelFamily;
    writesRecordOnParameter = !varnelFamily;
    recordButtonAllowed = pellan2;

    applyRecordingMode (status.recordOn, status.recordAlways, status.recordButton);
    applyButtonMode (status.marker, muteMarks ? 1 : status.muteValue, recordingMode.get());

    batteryLevel.set (status.battery);
    recordingFormat.set (status.recordingFormat);
    ledsBrightness.set ((WirelessDevice::LEDsBrightnessType)status.ledsBrightness);
    lavGain.set (status.lavGain);
    transmitterType.set (type);
    gainwiseMode.set ((WirelessDevice::GainwiseMode)status.gainwiseMode);
    gainwiseLevel.set (status.gainwiseLevel);
    if (varnelFamily)
    {
        highPassFilter.set ((HighPassFiltrable)((status.filterAndTimeout >> 1) & 3));
        timeoutEnabled.set ((status.filterAndTimeout & 1) != 0);
    }
    lockMute.set (status.muteValue != 0);
    serialText.set (juce::String ((juce::uint64)status.serialNumber));
    firmwareVersion.set (firmwareVersionOfStatusWord (status.firmwareWord));
}

bool WirelessTxThruDevice::readTransmitterName()
{
    if (statusIncomplete)
        return true;
    juce::String name;
    if (!readName (name, (uint8_t)(nameParameterBase + index)))
        return false;
    postToMessageThread ([this, name]
                         {
                             const ScopedFlag applyingValues (&applyingDeviceValues);
                             deviceName.set (name); });
    return true;
}

void WirelessTxThruDevice::useLumeoLedForm()
{
    lumeoLedForm = true;
    useLedParameter61 = true;
}

bool WirelessTxThruDevice::refreshLumeoStatus()
{
    // From now on an LED change of this transmitter goes to the shared parameter 61; the
    // switch itself is made on the message thread, where the LED writes run.
    if (!lumeoLedForm.exchange (true))
        postToMessageThread ([this]
                             { useLedParameter61 = true; });

    uint8_t request[lumeoAnswerLength] = {lumeoStatusCommand, (uint8_t)(index + 1)};
    uint8_t answer[lumeoAnswerLength] = {};
    const auto result = hidTransact (commandReportId, lumeoStatusCommand, request, sizeof (request), answer,
                                     sizeof (answer), unitId(), hidDevices, true, lumeoReplyTimeoutMs);
    const auto now = clock.monotonicMs();
    if (result != HidTransactionResult::success)
    {
        lastStatusFailure = now;
        return false;
    }
    if (inHoldOff (now))
        return false;

    const auto status = parseLumeoTransmitterStatus (answer, sizeof (answer));
    if (status.firmwareWord == 0)
        return false;

    if (status.noiseReduction != 0)
        writeParameterByte (noiseReductionParameter, 0, (uint8_t)(index + 1));

    statusIncomplete = true;
    postToMessageThread ([this, status]
                         { applyLumeoStatus (status); });
    return true;
}

void WirelessTxThruDevice::applyLumeoStatus (const LumeoTransmitterStatus& status)
{
    bool pending = gainwisePending.exchange (false);
    pending |= ledsBrightnessPending.exchange (false);
    pending |= ownWritePending.exchange (false);
    if (pending || applying.get())
        return;

    const ScopedFlag applyingValues (&applyingDeviceValues);
    readsButtonRecordParameter = false;
    writesRecordOnParameter = false;
    recordButtonAllowed = false;

    ledsBrightness.set (status.ledSetting == 0 ? WirelessDevice::ledsBright : WirelessDevice::ledsMid);
    transmitterType.set (lumeoTransmitterType());
    noiseReduction.set ((WirelessDevice::NoiseReductionMode)status.noiseReduction);
    batteryLevel.set (status.battery);
    serialText.set ("FFFFFFFF");
    firmwareVersion.set (firmwareVersionOfStatusWord (status.firmwareWord));
}

void WirelessTxThruDevice::setName (juce::String name)
{
    writeUserName (name, (uint8_t)(nameParameterBase + index));
}

void WirelessTxThruDevice::setParameter1 (uint32_t value)
{
    if (applyingDeviceValues)
        return;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = (uint8_t)(value >> (8 * i));
    writeParameter (forwardingParameter(), bytes, 4, (uint8_t)(6 + index));
}

bool WirelessTxThruDevice::writeParameter6 (uint8_t value)
{
    if (applyingDeviceValues)
        return true;
    ownWritePending = true;
    return writeParameter (forwardingParameter(), &value, 1, 24);
}
