#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessRxDevice.h"

/** The Galvo receiver (device class 17): detected and updatable, but none of its settings
    are read or written. It declares the Varnel receiver's kinds of settings so that the
    pages can treat both alike; they stay 0. */
class GalvoRx : public WirelessRxDevice
{
public:
    using RoutingType = VarnelRx::RoutingType;
    using FrameRate = VarnelRx::FrameRate;

    explicit GalvoRx (HidDevices& devices);
    ~GalvoRx() override;

    Property_Base<WirelessDevice::ButtonModeType> buttonMode{WirelessDevice::buttonNone};
    Property_Base<RoutingType> routing{VarnelRx::routingSplit};
    Property_Base<bool> timecodeEnabled{false};
    Property_Base<FrameRate> frameRate{VarnelRx::fps23976};
    Property_Base<bool> timecodeRealTime{false};
    Property_Base<uint32_t> timecodeTicks{0};
    Property_Base<uint8_t> timecodeOutputs{0};
    Property_Base<bool> muteButton{false};
    Property_Base<HighPassFiltrable> highPassFilter{highPassOff};
    sigslot::signal<> timecodeReset;

    /** True without any traffic. */
    bool refreshFromDevice (bool) override { return true; }
    /** Reads nothing. */
    void readAll() override;

private:
};
