#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/HighPassFiltrable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterExchange.h"
#include "devices/wireless/UnitExchangeQueue.h"
#include "sync/Clock.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/HidDeviceLease.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class HidDevices;

/** Program-side object of the two-channel Rimbel interface (product 35). The two level
    parameters are never sent from the message thread: their handlers leave the newest
    value for the 50 ms timer, which also sends the heartbeat (parameter 7) once a second.
    Nothing is polled. The first read when it attaches runs on its own request thread, so a
    unit that does not answer never holds up the window; its values are applied on the
    message thread, but for those the user changed meanwhile. The user's other writes are
    queued on that thread too, in order, their result told by `writeFailed`; the timer gives
    way while they wait. */
class Rimbel : public CommsTargeteable,
               public SteppablePollTimer
{
public:
    /** Channel mode (parameter 0): 0 merged, 1 split, 2 stereo on input 1. */
    enum ChannelModeType : uint32_t
    {
        channelsMerged = 0,
        channelsSplit = 1,
        stereoInput1 = 2
    };

    static constexpr int pollPeriodMs = 50;
    static constexpr int heartbeatEveryMs = 1000;
    /** Reply wait of a write: short, so a silent device does not stall the timer. */
    static constexpr uint32_t defaultWriteTimeoutMs = 250;
    /** "None" in a pending level. */
    static constexpr uint8_t noPendingLevel = 255;

    /** Builds the object detached; heartbeatValue -1 sends no heartbeat. */
    Rimbel (HidDevices& devices, bool processingActive, int heartbeatValue, Clock& clock = Clock::system());
    /** Stops the timer first. */
    ~Rimbel() override;

    Property_Base<ChannelModeType> channelMode;
    Property_Base<HighPassFiltrable> highPassFilter1;
    Property_Base<HighPassFiltrable> highPassFilter2;
    MicProcessingParams processing1;
    MicProcessingParams processing2;
    Property_Base<bool> directMonitor;
    Property_Base<uint8_t> directMonitorLevel;
    Property_Base<bool> parameter5;
    Property_Base<uint8_t> parameter6;
    SonvarFx fx1;
    SonvarFx fx2;

    uint32_t writeTimeoutMs = defaultWriteTimeoutMs;
    uint32_t readTimeoutMs = usbParameterTimeoutMs;

    /** True once a write the user made was refused or not answered; the next one the unit
        accepts clears it. Set on the message thread. */
    Property_Base<bool> writeFailed;

    /** Writes a parameter (report 10, 250 ms wait). From the message thread it is queued on
        the request thread and this returns true at once (the result reaches `writeFailed`);
        elsewhere it returns whether the unit accepted it. */
    bool writeParameter (uint8_t id, uint8_t value);
    /** Reads a parameter (report 10, 2000 ms wait); true when answered. */
    bool readParameter (uint8_t id, uint8_t& value);
    /** Reads the seven settings on the request thread; sets them, on the message thread,
        only when every read succeeded. Message thread. */
    void refreshFromDevice();
    /** Whether the first read or a write of the user's is queued or running, here or in
        either processing block (whose results may still be on their way to the message
        thread). */
    bool hasQueuedReads() const { return !reads.isIdle() || fx1.hasQueuedReads() || fx2.hasQueuedReads(); }

    /** Sends the pending levels and the heartbeat. */
    void hiResTimerCallback() override;

private:
    void attach (int id);
    /** The timer's tick: the pending levels, then the heartbeat when due. */
    void sendPending();
    /** Writes a parameter on the calling thread (the timer's writes); true when accepted. */
    bool sendParameter (uint8_t id, uint8_t value);
    /** Queues a write of the user's on the request thread and tells its result. */
    void queueUserWrite (uint8_t id, std::function<bool()> exchange);

    HidDevices& devices;
    /** The id exchanges go to: commsTarget as last handled, readable from the timer thread. */
    std::atomic<int> exchangeTarget{-1};
    Clock& clock;
    std::unique_ptr<HidDeviceLease> lease;
    bool refreshing = false;
    std::atomic<uint8_t> pendingDirectMonitorLevel{noPendingLevel};
    std::atomic<uint8_t> pendingParameter6{noPendingLevel};
    std::atomic<int64_t> lastHeartbeatMs{0};
    const int heartbeatValue;
    std::vector<sigslot::scoped_connection> connections;
    /** Counted on the message thread: each attach, and the user's changes per parameter. */
    uint32_t attachCount = 0;
    std::array<uint32_t, 8> userChanges{};
    PostedCallGuard guard;
    /** The first reads and the user's writes, in order; finished before the members they use go. */
    UnitExchangeQueue reads;
    /** Set when the object goes: the timer's exchanges give up. */
    std::atomic<bool> going{false};
};

/** The session slot's mirror of a Rimbel's channel mode. */
struct RimbelSlotRecord
{
    static constexpr uint32_t deviceClass = DeviceClass::rimbel;

    Property_Base<Rimbel::ChannelModeType> channelMode{Rimbel::channelsMerged};
};
