/*
 * Assembles the Pellan2 transmitter from its setting parts and reads them in turn after the base's
 * values.
 */
#include "devices/Pellan2Tx.h"

#include "sync/FirmwareVersion.h"

// WirelessRecMode precedes WirelessButtonMode in the base list, which fixes construction order, so
// recordingMode exists before the button part receives its address.
Pellan2Tx::Pellan2Tx (HidDevices& devices)
    : WirelessTxDevice (devices, 0)
    , WirelessRecMode (this, &applyingDeviceValues, 5, 13, 15, 0, false)
    , WirelessButtonMode (this, &applyingDeviceValues, 1, &recordingMode, 10, 4, 0, false)
    , WirelessLavGain (this, &applyingDeviceValues, 14, 0, false)
    , WirelessLEDsBrightness (this, &applyingDeviceValues, 12, 0, false)
{
    readsButtonRecordParameter = true;
    writesRecordOnParameter = true;
    recordButtonAllowed = true;
}

Pellan2Tx::~Pellan2Tx()
{
    stopDeviceThreads();
}

void Pellan2Tx::readAll()
{
    WirelessTxDevice::readAll();
    refreshRecordingMode();
    refreshButtonMode();
    refreshLavGain();
    refreshLedsBrightness();
}

bool Pellan2Tx::isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch)
{
    // 2.3.2 is below, 2.3.3 is not.
    return FirmwareVersion{major, minor, patch} < FirmwareVersion{2, 3, 3};
}
