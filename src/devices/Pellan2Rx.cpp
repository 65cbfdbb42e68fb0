/*
 * Combines the receiver poll with the Pellan2 settings: the backlight is read with each successful
 * poll, the other settings in readAll.
 */
#include "devices/Pellan2Rx.h"

#include "devices/WirelessTxThruDevice.h"
#include "sync/FirmwareVersion.h"

// The camera table is passed on by address, not copied here; the preset storage is moved in.
Pellan2Rx::Pellan2Rx (HidDevices& devices, const CameraGainTable& cameraTable, WirelessGainPresets::Storage presetStorage)
    : WirelessRxDevice (devices, WirelessTxThruDevice::factory())
    , WirelessButtonMode (this, &applyingDeviceValues, 0, nullptr, 10, 4, 0, false)
    , WirelessGainPresets (this, &cameraTable, false, std::move (presetStorage))
    , WirelessBackLight (this, &applyingDeviceValues)
    , WirelessSafetyChannel (this, &applyingDeviceValues)
{
    recordButtonAllowed = true;
}

Pellan2Rx::~Pellan2Rx()
{
    stopDeviceThreads();
}

bool Pellan2Rx::refreshFromDevice (bool synchronous)
{
    // A failed poll skips the backlight read, and either failure makes the refresh fail.
    return WirelessRxDevice::refreshFromDevice (synchronous) && refreshBacklight (synchronous);
}

void Pellan2Rx::readAll()
{
    WirelessRxDevice::readAll();
    refreshButtonMode();
    refreshGainPresets();
    refreshSafetyChannel();
}

bool Pellan2Rx::isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch)
{
    return FirmwareVersion{major, minor, patch} < FirmwareVersion{2, 3, 3};
}
