#pragma once

#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

/** The Pellan2 transmitter (device class 6): recording mode (5, 13, 15), a button (10, 4)
    linked to it, so that "Record" is the "Button" recording mode, lavalier gain (14) and
    LED brightness (12). Firmware below 2.3.3 speaks 27-byte reports. */
class Pellan2Tx : public WirelessTxDevice,
                  public WirelessRecMode,
                  public WirelessButtonMode,
                  public WirelessLavGain,
                  public WirelessLEDsBrightness
{
public:
    explicit Pellan2Tx (HidDevices& devices);
    ~Pellan2Tx() override;

    /** The transmitter's reads, then recording mode, button mode, lavalier gain and LEDs. */
    void readAll() override;
    /** Below 2.3.3. */
    bool isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch) override;
};
