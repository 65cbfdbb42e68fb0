/*
 * Keeps a receiver's routing, coarse gain and pairing properties in step with the unit. Values
 * read from the unit are applied to the properties, and a change made in the application goes out
 * through the writers connected in the constructor. The flag applyingDeviceValues links the two
 * directions, marking a change that came from the unit.
 */
#include "devices/LumeoRx.h"

#include "devices/WirelessTxThruDevice.h"

std::optional<int> lumeoCoarseGainOfByte (uint8_t byte)
{
    switch (byte)
    {
    case 10:
        return 0;
    case 14:
        return 1;
    case 16:
        return 2;
    default:
        // An unlisted byte such as 12 gives no step, so readAll leaves the property as it was.
        return std::nullopt;
    }
}

uint8_t lumeoCoarseGainByte (int step)
{
    switch (step)
    {
    case 0:
        return 10;
    case 1:
        return 14;
    case 2:
        return 16;
    default:
        // Step 3, for example, gives 0, which lumeoCoarseGainOfByte does not map back to a step.
        return 0;
    }
}

LumeoRx::LumeoRx (HidDevices& devices)
    : WirelessRxDevice (devices, WirelessTxThruDevice::factory())
    , LumeoPairing (this, &applyingDeviceValues)
    , WirelessLEDsBrightness (this, &applyingDeviceValues, 12, 0, false)
{
    useLedParameter61 = true;
    transmittersOnly = true;
    outputGainWritable = false;

    const bool* applying = &applyingDeviceValues;
    auto& c = lumeoConnections;
    c.emplace_back (WirelessSetting::connectWriter<VarnelRx::RoutingType> (routing, applying, nullptr, [this] (VarnelRx::RoutingType r)
                                                                           { writeParameterByte (routingParameter, (uint8_t)r); }));
    c.emplace_back (WirelessSetting::connectWriter<WirelessDevice::CoarseGain> (lumeoCoarseGain, applying, nullptr, [this] (WirelessDevice::CoarseGain g)
                                                                                { writeParameterByte (coarseGainParameter, lumeoCoarseGainByte (g)); }));

    for (size_t i = 0; i < transmitters.size(); ++i)
    {
        auto* transmitter = dynamic_cast<WirelessTxThruDevice*> (transmitters[i].get());
        if (transmitter == nullptr)
            continue;
        // Its transmitters' LEDs share the receiver's parameter 61 from the start.
        transmitter->useLumeoLedForm();
        // The handler refers to the member itself, not to this loop's local name, so it stays
        // valid after the constructor returns.
        auto& state = i == 0 ? pairingState1 : pairingState2;
        c.emplace_back (transmitter->connected.changed.connect ([&state] (bool connected)
                                                                { state.set (connected ? WirelessDevice::paired : WirelessDevice::notPaired); }));
    }
}

LumeoRx::~LumeoRx()
{
    // Must come first here: this class's members and overrides are gone by the time the base
    // destructor runs.
    stopDeviceThreads();
}

bool LumeoRx::refreshFromDevice (bool synchronous)
{
    uint8_t value = 0;
    if (!readParameter (routingParameter, &value, 1))
        return false;
    // The byte is captured by value because the posted call may run after this function has
    // returned.
    if (synchronous)
        applyUnitValue ([this, value]
                        { applyRouting (value); });
    else
        postToMessageThread ([this, value]
                             { applyRouting (value); });
    return WirelessRxDevice::refreshFromDevice (synchronous);
}

void LumeoRx::applyRouting (uint8_t value)
{
    // Raised here so that both the direct and the posted path mark the change as the unit's own.
    const ScopedFlag applying (&applyingDeviceValues);
    routing.set ((VarnelRx::RoutingType)value);
}

void LumeoRx::readAll()
{
    WirelessRxDevice::readAll();
    refreshLedsBrightness();
    uint8_t gain = 0;
    if (readParameter (coarseGainParameter, &gain, 1))
        if (const auto step = lumeoCoarseGainOfByte (gain))
            applyUnitValue ([this, step = *step]
                            { lumeoCoarseGain.set (WirelessDevice::CoarseGain (step)); });
}
