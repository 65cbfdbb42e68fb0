#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterExchange.h"
#include "devices/wireless/UnitExchangeQueue.h"
#include "sync/Signals.h"
#include "transport/hid/HidDeviceLease.h"

#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class HidDevices;

/** What the USB microphones that speak the single-byte parameter exchange share: the
    exchange itself aimed at the attached id, the lease, the poll timer, the optional
    heartbeat (parameter 6) and the teardown order. Each model keeps its own product ids,
    parameters and refresh.

    Threads: the user's writes are made on the message thread and exchanged on the device's
    own request thread, in order, so the window never waits for the microphone; their result
    comes back to the message thread as `writeFailed`. The poll runs on the timer's thread
    and gives way while requests are queued; at the object's end its waits give up. */
class UsbParameterDevice : public CommsTargeteable,
                           public SteppablePollTimer
{
public:
    /** Reply wait of each parameter exchange; tests shorten it. */
    uint32_t exchangeTimeoutMs = usbParameterTimeoutMs;

    /** True once a write the user made was refused or not answered; the next one the device
        accepts clears it. Set on the message thread. */
    Property_Base<bool> writeFailed;

    /** Writes a parameter. From the message thread the write is queued on the device's
        request thread and this returns true at once (the result reaches `writeFailed`);
        elsewhere it is exchanged here and returns whether the device accepted it. */
    bool writeParameter (uint8_t id, uint8_t value);
    /** Writes a parameter on the calling thread (the poll's writes); true when the device
        accepted it. */
    bool writeParameterHere (uint8_t id, uint8_t value);
    /** Reads a parameter; true (and value set) when the device answered. */
    bool readParameter (uint8_t id, uint8_t& value);
    /** Whether reads or writes started off the message thread (the processing block's
        included) are still queued or running, or their results not applied yet. */
    bool hasQueuedReads() const { return resultsToCome > 0 || !reads.isIdle() || (processingBlock != nullptr && processingBlock->hasQueuedReads()); }

    /** The timer's tick: skipped while requests are queued (they go first), its waits
        given up once the object is going; runs poll otherwise. Tests call it by hand. */
    void hiResTimerCallback() final;

protected:
    /** heartbeatValue -1 sends no heartbeat. */
    UsbParameterDevice (HidDevices& devices, int heartbeatValue);

    /** Stops the timer, ends posted calls, disconnects and drops the lease, in that order;
        each model's destructor calls it first, before its own members go. */
    void shutDown();

    /** Aims exchanges and the processing block at id and drops the lease; when the device
        is in normal operation and its model is of one of the device classes, takes a new
        lease and returns true. */
    bool attachTo (int id, SonvarFx& fx, std::initializer_list<uint32_t> deviceClasses);

    /** attachTo for models whose timer only sends the heartbeat: on a match, starts the
        timer with the period and queues the heartbeat when one was given; otherwise stops
        the timer. True on a match. */
    bool attachWithHeartbeat (int id, SonvarFx& fx, std::initializer_list<uint32_t> deviceClasses, int periodMs);

    /** True when a heartbeat value was given. */
    bool hasHeartbeat() const { return heartbeatValue != -1; }
    /** Writes parameter 6 with the heartbeat value, when one was given, on the calling thread. */
    void writeHeartbeat();

    /** What a read off the message thread hands back: the values in the order asked, and
        for each whether the user wrote that parameter after the read was asked for (the
        user's value then stands). */
    using ReadResult = std::function<void (const std::vector<uint8_t>& values, const std::vector<bool>& userWrote)>;
    /** What a read off the message thread hands over when one of its reads fails. */
    enum class OnFailedRead
    {
        handOverNothing,  ///< all the values or none
        handOverThoseRead ///< the values read before the failed one (fewer than asked), if any
    };
    /** Reads the parameters in order on the device's own request thread, so that a device
        that does not answer never holds up the window, and hands the values to apply on
        the message thread. The reads stop at the first that fails, which hands over what
        `onFailure` says. Nothing is handed over when the object was attached elsewhere
        meanwhile, or when it is gone. Message thread only. */
    void readOffMessageThread (std::vector<uint8_t> ids, ReadResult apply, OnFailedRead onFailure = OnFailedRead::handOverNothing);
    /** Queues an exchange of the user's on the device's own request thread, after those
        asked before it; whether it returned true reaches `writeFailed` on the message thread
        (unless the object was attached elsewhere meanwhile), and then, when it was accepted,
        onAccepted runs there. Message thread only. */
    void queueUserExchange (std::function<bool()> exchange, std::function<void()> onAccepted = {});
    /** Sends the heartbeat, when one was given, on the device's own request thread after
        the reads asked before it. Message thread only. */
    void queueHeartbeat();
    /** The device's own request thread, for the exchanges of its parts (the tone control's
        first read); its jobs end before the object's members go. */
    UnitExchangeQueue& requestQueue() noexcept { return reads; }

    /** Connects a bool property that is written to a parameter (not while refreshing). */
    void sendOnChange (Property_Base<bool>& property, uint8_t id);
    /** Connects direct monitoring: switching on first sends the level (when the model
        lets it be written), then parameter 3; level changes go to parameter 4. */
    void sendDirectMonitorOnChange (Property_Base<bool>& monitor, Property_Base<uint8_t>& level, bool levelWritable = true);
    /** Marks the object as going and stops the timer: a running poll gives up its waits. */
    void endPolling();
    /** What the model does at each tick (the timer's thread). */
    virtual void poll() {}
    /** Whether requests wait on the device's request thread or the processing block's: the
        poll then gives way. Any thread. */
    bool requestsWaiting() const;

    /** Binds the processing records to the processing block and sets its activity. */
    void bindProcessing (MicProcessingParams& processing, SonvarFx& fx, bool processingActive);

    HidDevices& devices;
    /** The id exchanges go to: commsTarget as last handled, readable from the timer thread. */
    std::atomic<int> exchangeTarget{-1};
    std::unique_ptr<HidDeviceLease> lease;
    PostedCallGuard guard;
    bool refreshing = false;
    const int heartbeatValue;
    std::vector<sigslot::scoped_connection> connections;

private:
    /** Counted on the message thread: each attach, and the user's writes per parameter. */
    uint32_t attachCount = 0;
    std::array<uint32_t, 256> userWriteCounts{};
    /** The processing block bound to the records, if any. */
    const SonvarFx* processingBlock = nullptr;
    /** The reads and writes started off the message thread, in order; finished before the
        lease goes. */
    UnitExchangeQueue reads;
    /** Set when the object goes: the poll's exchanges give up. */
    std::atomic<bool> going{false};
    /** The user's exchanges whose result has not reached the message thread yet. */
    int resultsToCome = 0;
};
