#include "devices/GalvoRx.h"

#include "devices/WirelessTxThruDevice.h"

GalvoRx::GalvoRx (HidDevices& devices)
    : WirelessRxDevice (devices, WirelessTxThruDevice::factory())
{
    mapCoarseAndFine = false;
}

GalvoRx::~GalvoRx()
{
    stopDeviceThreads();
}

void GalvoRx::readAll()
{
}
