#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessNestra.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

/** The Varnel transmitter (device class 11), also used for the Pellan3 transmitter (12):
    Gainwise, LED brightness, recording mode, charging case and dropout markers, plus its
    button mode (parameters 10 and 4), high-pass filter (37) and time-out (35). */
class VarnelTx : public WirelessTxDevice,
                 public WirelessGainwise,
                 public WirelessLEDsBrightness,
                 public WirelessRecMode,
                 public WirelessNestra,
                 public WirelessDropoutEnabled
{
public:
    static constexpr uint8_t buttonMarkerParameter = 10;
    static constexpr uint8_t buttonMuteParameter = 4;
    static constexpr uint8_t highPassFilterParameter = 37;
    static constexpr uint8_t timeoutParameter = 35;

    explicit VarnelTx (HidDevices& devices);
    ~VarnelTx() override;

    /** 1 marker (p10 = 1), else 2 mute (p4 = 0), else 0 none. */
    Property_Base<WirelessDevice::ButtonModeType> buttonMode{WirelessDevice::buttonNone};
    Property_Base<HighPassFiltrable> highPassFilter{highPassOff};
    Property_Base<bool> timeoutEnabled{false};

    /** Battery and clock, then the charging case, then Gainwise, each only after the one before. */
    bool refreshFromDevice (bool synchronous) override;
    /** The transmitter's reads, the components' reads, then parameters 10, 4, 37 and 35. */
    void readAll() override;
    /** Sends nothing while the transmitter sits in its charging case (true). */
    bool restartDevice (int flag) override;

private:
    std::vector<sigslot::scoped_connection> varnelConnections;
};
