#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/DepthSparklePunch.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterExchange.h"
#include "transport/hid/HidDeviceLease.h"

#include <atomic>
#include <memory>
#include <vector>

class HidDevices;

/** The Belvix USB microphone (product 74): high-pass filter, direct monitoring, input
    mute polled every 500 ms, an optional heartbeat, its processing block and tone worker. */
class BelvixUsb : public CommsTargeteable,
                  public SteppablePollTimer
{
public:
    /** Poll period. */
    static constexpr int pollPeriodMs = 500;

    /** Builds the object detached; processingActive starts the processing block's exchange,
        heartbeatValue -1 sends no heartbeat. */
    BelvixUsb (HidDevices& devices, bool processingActive, int heartbeatValue);
    /** Stops the timer first, then drops everything else. */
    ~BelvixUsb() override;

    Property_Base<HighPassFiltrable> highPassFilter;
    Property_Base<bool> parameter5;
    Property_Base<bool> inputMute;
    Property_Base<bool> directMonitor;
    Property_Base<uint8_t> directMonitorLevel;
    MicProcessingParams processing;
    DepthSparklePunch tone;
    SonvarFx fx;

    /** Reply wait of each parameter exchange; tests shorten it. */
    uint32_t exchangeTimeoutMs = usbParameterTimeoutMs;

    /** Writes a parameter; true when the device accepted it. */
    bool writeParameter (uint8_t id, uint8_t value);
    /** Reads a parameter; true (and value set) when the device answered. */
    bool readParameter (uint8_t id, uint8_t& value);

    /** The poll: heartbeat, then input mute read and posted to the message thread. */
    void hiResTimerCallback() override;

private:
    void attach (int id);
    void refresh();
    void applyPolledInputMute (uint8_t value);
    void connectHandlers();

    HidDevices& devices;
    /** The id exchanges go to: commsTarget as last handled, readable from the timer thread. */
    std::atomic<int> exchangeTarget{-1};
    std::unique_ptr<HidDeviceLease> lease;
    PostedCallGuard guard;
    bool refreshing = false;
    bool applyingPolled = false;
    std::atomic<bool> pendingLocalChange{false};
    const int heartbeatValue;
    std::vector<sigslot::scoped_connection> connections;
};
