/*
 * A transmitter without settings, whose destructor stops the device threads first.
 */
#include "devices/LumeoTx.h"

LumeoTx::LumeoTx (HidDevices& devices)
    : WirelessTxDevice (devices, 0)
{
}

LumeoTx::~LumeoTx()
{
    stopDeviceThreads();
}
