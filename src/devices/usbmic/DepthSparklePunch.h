#pragma once

// The simplified tone control of two microphones: depth, sparkle and punch amounts (0 to
// 100) stored in the device and, unless the advanced switch is on, turned into the owner's
// processing records (depth the bass enhancer, sparkle the exciter, punch the compressor
// and the noise gate). Property handlers only record the newest amount and wake the
// worker; the records themselves are always set on the message thread, because they take
// no lock and their links and observers expect that thread. The first read when the device
// is connected and the user's writes run on the owner's request thread, so a device that
// does not answer never holds up the window; the read's values are applied on the message
// thread, and the writes' results reach the owner.

#include "devices/DepthSparklePunchInfo.h"
#include "devices/MicProcessingParams.h"
#include "devices/usbmic/UsbParameterExchange.h"
#include "devices/wireless/UnitExchangeQueue.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class HidDevices;

class DepthSparklePunch : public DepthSparklePunchInfo
{
public:
    /** "None" in a pending amount. */
    static constexpr uint8_t noPendingAmount = 255;
    /** Tone-amount slots. */
    enum Slot : uint8_t
    {
        depthSlot = 0,
        sparkleSlot = 1,
        punchSlot = 2
    };
    /** Parameters carrying the two switches. */
    static constexpr uint8_t advancedParameter = 11;
    static constexpr uint8_t enabledParameter = 13;
    /** Key of the tone-amount exchange. */
    static constexpr uint8_t toneAmountKey = 0x0C;

    /** Queues one of the user's writes on the owner's request thread and reports its result. */
    using WriteQueue = std::function<void (std::function<bool()> exchange)>;

    /** Starts the worker; keepGateOff not 0 leaves the noise gate off when punch is applied.
        The first reads run on `requests`, the owner's request thread, and come back through
        `posts`; the writes go to `queueWrite`; the owner ends them before this object goes. */
    DepthSparklePunch (HidDevices& devices, Property_Base<int>& commsTarget, MicProcessingParams& processing, int keepGateOff,
                       UnitExchangeQueue& requests, const PostedCallGuard& posts, WriteQueue queueWrite);
    /** Asks the worker to exit and drops the handlers; a worker that does not end within a
        bounded wait is let go (it only takes amounts and posts). */
    ~DepthSparklePunch();

    /** Set by the owner: true while a matching device is attached. */
    Property_Base<bool> connected;

    /** Reply wait of each exchange; tests shorten it. */
    uint32_t exchangeTimeoutMs = usbParameterTimeoutMs;

    /** Returns the records the amounts give (pure, for tests and benchmarks). */
    static GrundelParams depthToBassEnhancer (GrundelParams current, uint8_t amount);
    /** Returns the exciter record of a sparkle amount. */
    static ShimraExciterParams sparkleToExciter (ShimraExciterParams current, uint8_t amount);
    /** Returns the compressor record of a punch amount. */
    static CompressorParams punchToCompressor (CompressorParams current, uint8_t amount);
    /** Returns the noise-gate record of a punch amount. */
    static NoiseGateParams punchToNoiseGate (NoiseGateParams current, uint8_t amount, bool keepGateOff);

    /** Applies the pending amounts now, on the calling (message) thread; the worker posts this. */
    void applyPending();

private:
    /** The values of the first read: the three amounts, then the two switches. */
    using ReadValues = std::array<uint8_t, 5>;
    /** The user's changes of those five, counted on the message thread. */
    using UserChanges = std::array<uint32_t, 5>;

    void onConnectedChanged (bool isConnected);
    void refresh();
    void applyRead (uint32_t connection, const UserChanges& changesBefore, const ReadValues& values);
    void connectHandlers();
    void disconnectHandlers();
    void onAmountChanged (Slot slot, uint8_t value, std::atomic<uint8_t>& pending);
    void onAdvancedChanged (bool advanced);
    void writeToneAmount (uint8_t slot, uint8_t amount);
    void writeSwitch (uint8_t parameter, bool on);

    HidDevices& devices;
    Property_Base<int>& commsTarget;
    MicProcessingParams& processing;
    UnitExchangeQueue& requests;
    const PostedCallGuard& posts;
    const WriteQueue queueWrite;
    /** Message thread: each connection, the user's changes, and whether a read is applied. */
    uint32_t connectionCount = 0;
    UserChanges userChanges{};
    bool applyingRead = false;
    /** The amounts handed between the handlers, the worker and the posted call: shared with
        the worker, which may outlive this object. */
    struct Amounts
    {
        std::atomic<uint8_t> pendingDepth{noPendingAmount};
        std::atomic<uint8_t> pendingSparkle{noPendingAmount};
        std::atomic<uint8_t> pendingPunch{noPendingAmount};
        // Taken by the worker, applied by the posted call.
        std::atomic<uint8_t> takenDepth{noPendingAmount};
        std::atomic<uint8_t> takenSparkle{noPendingAmount};
        std::atomic<uint8_t> takenPunch{noPendingAmount};
        /** Cleared (on the message thread) when the object goes: a posted call finds nobody. */
        std::atomic<DepthSparklePunch*> owner{nullptr};
    };
    class Worker;

    const std::shared_ptr<Amounts> amounts = std::make_shared<Amounts>();
    std::unique_ptr<Worker> worker;
    const int keepGateOff;
    sigslot::scoped_connection connectedWatch;
    sigslot::scoped_connection depthWatch, sparkleWatch, punchWatch, advancedWatch, enabledWatch;

    JUCE_DECLARE_NON_COPYABLE (DepthSparklePunch)
};
