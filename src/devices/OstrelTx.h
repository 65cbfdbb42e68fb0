#pragma once

#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

/** The Ostrel transmitter (device class 8): Gainwise (21) and LED brightness (12).
    Firmware below 1.1.1 speaks 27-byte reports. */
class OstrelTx : public WirelessTxDevice, public WirelessGainwise, public WirelessLEDsBrightness
{
public:
    explicit OstrelTx (HidDevices& devices);
    ~OstrelTx() override;

    /** The transmitter's reads, then Gainwise and LED brightness. */
    void readAll() override;
    /** Below 1.1.1. */
    bool isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch) override;
};

/** The first Ostrel firmware that speaks 36-byte reports. */
inline constexpr uint8_t ostrelLongReportVersion[3] = {1, 1, 1};

/** Returns whether an Ostrel unit's firmware is below 1.1.1. */
bool isOstrelFirmwareBelowLongReports (uint8_t major, uint8_t minor, uint8_t patch);
