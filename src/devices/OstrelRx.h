#pragma once

#include "devices/WirelessRxDevice.h"
#include "devices/wireless/WirelessPairing.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

/** The Ostrel receiver (device class 7): Gainwise (21), LED brightness (17), pairing, and a
    microphone of its own (parameter 18), so that one paired transmitter and the built-in
    microphone make two sources. Without two sources the output falls back to merged.
    Firmware below 1.1.1 speaks 27-byte reports. */
class OstrelRx : public WirelessRxDevice,
                 public WirelessGainwise,
                 public WirelessLEDsBrightness,
                 public WirelessPairing
{
public:
    static constexpr uint8_t builtInMicParameter = 18;

    explicit OstrelRx (HidDevices& devices);
    ~OstrelRx() override;

    /** The receiver's own microphone; 1 = on. */
    Property_Base<uint8_t> builtInMic{0};
    /** Both transmitters paired, or one and the built-in microphone on. */
    Property_Base<bool> twoSources{true};

    /** The receiver poll, then the pairing states when it succeeded. */
    bool refreshFromDevice (bool synchronous) override;
    /** The receiver's reads, Gainwise, LEDs, the built-in microphone, then twoSources. */
    void readAll() override;
    /** Below 1.1.1. */
    bool isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch) override;

private:
    void remakeLinks (int target);
    void recomputeTwoSources();

    std::vector<sigslot::scoped_connection> ostrelConnections;
    std::vector<sigslot::scoped_connection> links;
};
