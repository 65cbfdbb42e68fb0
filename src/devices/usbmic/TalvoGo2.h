#pragma once

#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterDevice.h"

class HidDevices;

/** The Talvo Go 2 microphone (product 28): pad, filter, HF boost, direct monitoring and a
    heartbeat every 1000 ms when one is given. Nothing is polled. */
class TalvoGo2 : public UsbParameterDevice
{
public:
    static constexpr int pollPeriodMs = 1000;

    /** Builds the object detached. */
    TalvoGo2 (HidDevices& devices, bool processingActive, int heartbeatValue);
    /** Stops the timer first. */
    ~TalvoGo2() override;

    Property_Base<bool> pad;
    Property_Base<bool> hfBoost;
    Property_Base<bool> parameter5;
    Property_Base<HighPassFiltrable> highPassFilter;
    Property_Base<bool> directMonitor;
    Property_Base<uint8_t> directMonitorLevel;
    MicProcessingParams processing;
    SonvarFx fx;

    /** The heartbeat. */
    void hiResTimerCallback() override;

private:
    void attach (int id);
    void refresh();
};
