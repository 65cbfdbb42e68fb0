#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterExchange.h"
#include "sync/Signals.h"
#include "transport/hid/HidDeviceLease.h"

#include <atomic>
#include <memory>
#include <vector>

class HidDevices;

/** The Marven Plus microphone (product 53): filter, direct monitoring (its level sent only
    when the model lets it be written), two send-only switches, a device command, and a
    heartbeat every 100 ms when one is given. Nothing is polled. */
class MarvenPlus : public CommsTargeteable,
                   public SteppablePollTimer
{
public:
    static constexpr int pollPeriodMs = 100;

    /** Builds the object detached. */
    MarvenPlus (HidDevices& devices, bool processingActive, int heartbeatValue, bool levelWritable);
    /** Stops the timer first. */
    ~MarvenPlus() override;

    Property_Base<bool> parameter2;
    Property_Base<bool> parameter5;
    Property_Base<HighPassFiltrable> highPassFilter;
    Property_Base<bool> directMonitor;
    Property_Base<uint8_t> directMonitorLevel;
    MicProcessingParams processing;
    /** Sends the device command (parameter 10 with 0). */
    sigslot::signal<> deviceCommandRequested;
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
    const bool levelWritable;
    std::vector<sigslot::scoped_connection> connections;
};
