#include "devices/GalvoTx.h"

GalvoTx::GalvoTx (HidDevices& devices)
    : WirelessTxDevice (devices, 0)
{
}

GalvoTx::~GalvoTx()
{
    stopDeviceThreads();
}
