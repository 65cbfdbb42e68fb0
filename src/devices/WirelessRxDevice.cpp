#include "devices/WirelessRxDevice.h"

#include "devices/WirelessTxDevice.h"

#include <algorithm>

WirelessRxDevice::WirelessRxDevice (HidDevices& devices, TransmitterFactory makeTransmitter)
    : WirelessDevice (devices, 0)
    , WirelessGainMode (this, &applyingDeviceValues)
{
    if (makeTransmitter)
        for (int i = 0; i < 2; ++i)
            transmitters[(size_t)i] = makeTransmitter (devices, i);

    for (auto& t : transmitters)
        if (t != nullptr)
            t->transmitter().commsTarget = commsTarget.get();
    rxConnections.emplace_back (outputMode.changed.connect ([this] (uint8_t v)
                                                            {
                                                                if (!applyingDeviceValues)
                                                                    setOutputMode (v); }));
}

WirelessRxDevice::~WirelessRxDevice()
{
    stopDeviceThreads();
    transmitters[1].reset();
    transmitters[0].reset();
}

void WirelessRxDevice::onCommsTargetChanged (int id)
{
    // The transmitters attach first: the receiver's attach then gives them its report
    // length, and its first update finds them attached.
    for (auto& t : transmitters)
        if (t != nullptr)
            t->transmitter().commsTarget = id;
    WirelessDevice::onCommsTargetChanged (id);
}

void WirelessRxDevice::selectReportLength (bool olderFirmware)
{
    WirelessDevice::selectReportLength (olderFirmware);
    for (auto& t : transmitters)
        if (t != nullptr)
            t->transmitter().selectReportLength (olderFirmware);
}

void WirelessRxDevice::setOutputMode (uint8_t value)
{
    outputModePending = true;
    writeParameterByte (outputModeParameter, value);
    writeParameterByte (outputFlagParameter, value == 0 ? 1 : 0);
}

bool WirelessRxDevice::readOutputMode (uint8_t& output)
{
    return readParameter (outputModeParameter, &output, 1);
}

bool WirelessRxDevice::requestsWaiting() const
{
    if (WirelessDevice::requestsWaiting())
        return true;
    return std::any_of (transmitters.begin(), transmitters.end(), [] (const auto& t)
                        { return t != nullptr && t->transmitter().requestsWaiting(); });
}

bool WirelessRxDevice::refreshFromDevice (bool synchronous)
{
    const bool baseRead = WirelessDevice::refreshFromDevice (false);

    bool ownPartRead = transmittersOnly;
    uint8_t mode = 0;
    if (!transmittersOnly)
    {
        uint8_t gainValue = 0, gainMode = 0;
        if (baseRead && readOutputGain (gainValue, gainMode))
            postToMessageThread ([this, gainMode, gainValue]
                                 { applyOutputGain (gainMode, gainValue); });
        ownPartRead = readOutputMode (mode);
    }

    bool connected[2] = {false, false};
    if (pollTransmitters)
    {
        for (size_t i = 0; i < 2; ++i)
        {
            auto& t = transmitters[i];
            if (t == nullptr)
                continue;
            if (transmittersOnly)
                connected[i] = t->refreshLumeoStatus();
            else
                connected[i] = t->refreshStatus (false) && t->readTransmitterName();
        }
    }

    if (!ownPartRead)
        return false;

    if (synchronous)
        applyUnitValue ([this, mode, c0 = connected[0], c1 = connected[1]]
                        { deliverPoll (mode, c0, c1); });
    else
        postToMessageThread ([this, mode, c0 = connected[0], c1 = connected[1]]
                             { deliverPoll (mode, c0, c1); });
    return true;
}

void WirelessRxDevice::deliverPoll (uint8_t mode, bool connected0, bool connected1)
{
    if (outputModePending.exchange (false))
        return;

    const ScopedFlag applying (&applyingDeviceValues);
    if (!transmittersOnly)
        outputMode.set (mode);
    if (transmitters[0] != nullptr)
        transmitters[0]->connected.set (connected0);
    if (transmitters[1] != nullptr)
        transmitters[1]->connected.set (connected1);
    copyClockToTransmitters();
}

void WirelessRxDevice::readAll()
{
    WirelessDevice::readAll();
    applyUnitValue ([this]
                    { copyClockToTransmitters(); });
}

void WirelessRxDevice::copyClockToTransmitters()
{
    if (!pollTransmitters || transmittersOnly)
        return;
    for (auto& t : transmitters)
    {
        if (t == nullptr || !t->connected.get())
            continue;
        auto& tx = t->transmitter();
        const ScopedFlag applying (&tx.applyingDeviceValues);
        tx.deviceClock.set (deviceClock.get());
    }
}
