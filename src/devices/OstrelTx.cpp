/*
 * Reads an Ostrel transmitter's settings and decides, for transmitter and receiver alike, whether
 * a firmware version is below the long-report threshold.
 */
#include "devices/OstrelTx.h"

#include "sync/FirmwareVersion.h"

bool isOstrelFirmwareBelowLongReports (uint8_t major, uint8_t minor, uint8_t patch)
{
    const FirmwareVersion threshold{ostrelLongReportVersion[0], ostrelLongReportVersion[1], ostrelLongReportVersion[2]};
    // The comparison is strict: 1.1.0 is below the threshold, 1.1.1 is not.
    return FirmwareVersion{major, minor, patch} < threshold;
}

OstrelTx::OstrelTx (HidDevices& devices)
    : WirelessTxDevice (devices, 0)
    , WirelessGainwise (this, &applyingDeviceValues, 21)
    , WirelessLEDsBrightness (this, &applyingDeviceValues, 12, 0, false)
{
}

OstrelTx::~OstrelTx()
{
    // Stops the threads while this class's setting parts still exist.
    stopDeviceThreads();
}

void OstrelTx::readAll()
{
    WirelessTxDevice::readAll();
    refreshGainwise (true);
    refreshLedsBrightness();
}

bool OstrelTx::isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch)
{
    return isOstrelFirmwareBelowLongReports (major, minor, patch);
}
