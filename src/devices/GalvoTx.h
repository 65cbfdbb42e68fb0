#pragma once

#include "devices/WirelessTxDevice.h"

/** The Galvo transmitter (device class 18): detected and updatable, but none of its
    settings are read or written. */
class GalvoTx : public WirelessTxDevice
{
public:
    explicit GalvoTx (HidDevices& devices);
    ~GalvoTx() override;

    /** True without any traffic. */
    bool refreshFromDevice (bool) override { return true; }
    /** Does nothing. */
    void readAll() override {}
};
