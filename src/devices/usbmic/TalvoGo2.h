#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterExchange.h"
#include "transport/hid/HidDeviceLease.h"

#include <atomic>
#include <memory>
#include <vector>

class HidDevices;

/** The Talvo Go 2 microphone (product 28): pad, filter, HF boost, direct monitoring and a
    heartbeat every 1000 ms when one is given. Nothing is polled. */
class TalvoGo2 : public CommsTargeteable,
                 public SteppablePollTimer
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

    uint32_t exchangeTimeoutMs = usbParameterTimeoutMs;

    /** Writes a parameter; true when accepted. */
    bool writeParameter (uint8_t id, uint8_t value);
    /** Reads a parameter; true when answered. */
    bool readParameter (uint8_t id, uint8_t& value);

    /** The heartbeat. */
    void hiResTimerCallback() override;

private:
    void attach (int id);
    void refresh();

    HidDevices& devices;
    /** The id exchanges go to: commsTarget as last handled, readable from the timer thread. */
    std::atomic<int> exchangeTarget{-1};
    std::unique_ptr<HidDeviceLease> lease;
    bool refreshing = false;
    const int heartbeatValue;
    std::vector<sigslot::scoped_connection> connections;
};
