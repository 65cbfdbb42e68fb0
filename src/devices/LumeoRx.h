#pragma once

#include "devices/VarnelRx.h"
#include "devices/WirelessRxDevice.h"
#include "devices/wireless/WirelessPairing.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

/** The Lumeo receiver (device class 15): no output parameters of the receiver base; its
    transmitters are polled with the Lumeo status question, its routing is parameter 20, a
    coarse output gain parameter 62, and its LED setting the shared parameter 61. A
    transmitter position shows as paired while its transmitter answers. */
class LumeoRx : public WirelessRxDevice, public LumeoPairing, public WirelessLEDsBrightness
{
public:
    static constexpr uint8_t routingParameter = 20;
    static constexpr uint8_t coarseGainParameter = 62;

    explicit LumeoRx (HidDevices& devices);
    ~LumeoRx() override;

    Property_Base<VarnelRx::RoutingType> routing{VarnelRx::routingSplit};
    /** Parameter 62: bytes 10, 14, 16 for steps 0, 1, 2. */
    Property_Base<WirelessDevice::CoarseGain> lumeoCoarseGain{WirelessDevice::CoarseGain (0)};

    /** Reads the routing (failing at once when that fails), then the receiver poll. */
    bool refreshFromDevice (bool synchronous) override;
    /** The receiver's reads, LED setting and coarse gain. */
    void readAll() override;

private:
    void applyRouting (uint8_t value);

    std::vector<sigslot::scoped_connection> lumeoConnections;
};

/** Returns the coarse step of a parameter-62 byte (10, 14, 16 give 0, 1, 2), none otherwise. */
std::optional<int> lumeoCoarseGainOfByte (uint8_t byte);

/** Returns the parameter-62 byte of a coarse step (0, 1, 2 give 10, 14, 16), 0 otherwise. */
uint8_t lumeoCoarseGainByte (int step);
