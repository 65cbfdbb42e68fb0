#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

/** The Dolvar interview microphone (device class 14), a transmitter: Gainwise, recording
    mode, LED brightness and dropout markers, plus its button mode (10), high-pass filter
    (37), time-out (35) and lock/mute (4). */
class Dolvar : public WirelessTxDevice,
               public WirelessGainwise,
               public WirelessRecMode,
               public WirelessLEDsBrightness,
               public WirelessDropoutEnabled
{
public:
    static constexpr uint8_t buttonMarkerParameter = 10;
    static constexpr uint8_t highPassFilterParameter = 37;
    static constexpr uint8_t timeoutParameter = 35;
    static constexpr uint8_t lockMuteParameter = 4;

    explicit Dolvar (HidDevices& devices);
    ~Dolvar() override;

    /** 1 marker when p10 = 1, else 0 none. */
    Property_Base<WirelessDevice::ButtonModeType> buttonMode{WirelessDevice::buttonNone};
    Property_Base<HighPassFiltrable> highPassFilter{highPassOff};
    Property_Base<bool> timeoutEnabled{false};
    Property_Base<bool> lockMute{false};

    /** Battery and clock, then Gainwise when they were read. */
    bool refreshFromDevice (bool synchronous) override;
    /** The transmitter's reads, the components' reads, then parameters 10, 37, 35 and 4. */
    void readAll() override;

private:
    std::vector<sigslot::scoped_connection> dolvarConnections;
};
