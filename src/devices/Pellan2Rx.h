#pragma once

#include "devices/WirelessGainPresets.h"
#include "devices/WirelessRxDevice.h"
#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

/** The Pellan2 receiver (device class 5): a one-parameter button (10; the page calls mode
    0 "Backlight"), gain presets named "PELL2" by default, backlight and safety channel.
    Firmware below 2.3.3 speaks 27-byte reports. */
class Pellan2Rx : public WirelessRxDevice,
                  public WirelessButtonMode,
                  public WirelessGainPresets,
                  public WirelessBackLight,
                  public WirelessSafetyChannel
{
public:
    Pellan2Rx (HidDevices& devices, const CameraGainTable& cameraTable, WirelessGainPresets::Storage presetStorage = {});
    ~Pellan2Rx() override;

    /** The receiver poll, then the backlight when it succeeded. */
    bool refreshFromDevice (bool synchronous) override;
    /** The receiver's reads, then button mode, gain presets and safety channel. */
    void readAll() override;
    /** Below 2.3.3. */
    bool isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch) override;
};
