#pragma once

#include "devices/WirelessTxDevice.h"

/** The Lumeo transmitter on USB (device class 16): it exchanges no parameters (the base
    refresh skips its product id); it is known so that it can be detected and updated. */
class LumeoTx : public WirelessTxDevice
{
public:
    explicit LumeoTx (HidDevices& devices);
    ~LumeoTx() override;

    /** Does nothing. */
    void readAll() override {}
};
