#include "devices/HidRequests.h"

#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace
{
// The innermost AbandonableExchanges of this thread, if any.
thread_local const AbandonableExchanges* innermostAbandonable = nullptr;

// Each poll waits at most this long for a queued report, then sleeps pollSleepMs.
constexpr int pollReadTimeoutMs = 2;
constexpr int pollSleepMs = 1;

template <typename Accept>
bool waitForReport (uint8_t* buffer, size_t bufferLength, int deviceId, HidDevices& devices, uint32_t timeoutMs, Clock& clock, Accept accept)
{
    // A caller without a buffer still gets its reply matched: the bytes land here.
    std::array<uint8_t, maxHidReplyLength> scratch{};
    if (buffer == nullptr || bufferLength == 0)
    {
        buffer = scratch.data();
        bufferLength = 1;
    }
    const auto length = (uint8_t)std::min (bufferLength, maxHidReplyLength);

    const auto start = clock.monotonicMs();

    while (clock.monotonicMs() - start < (double)timeoutMs)
    {
        if (AbandonableExchanges::areAbandoned())
            return false;
        buffer[0] = 0;
        if (devices.read (deviceId, buffer, length, pollReadTimeoutMs) && accept (buffer[0]))
            return true;

        // Unplugged: no reply is coming, whether or not the registry has scanned since.
        if (!devices.getDeviceInfo (deviceId).has_value() || devices.hasLostDevice (deviceId))
            return false;

        juce::Thread::sleep (pollSleepMs);
    }

    return false;
}
} // namespace

AbandonableExchanges::AbandonableExchanges (const std::atomic<bool>& abandon)
    : flag (abandon)
    , outer (innermostAbandonable)
{
    innermostAbandonable = this;
}

AbandonableExchanges::~AbandonableExchanges()
{
    innermostAbandonable = outer;
}

bool AbandonableExchanges::areAbandoned()
{
    // An outer scope's flag counts too: the work it covers is going as a whole.
    for (auto* scope = innermostAbandonable; scope != nullptr; scope = scope->outer)
        if (scope->flag.load())
            return true;
    return false;
}

namespace
{
/** Takes a device's transaction lock, waiting at most hidTransactionLockWaitMs for another
    thread's exchange (false then). Where exchanges may be abandoned it gives up sooner, once
    they are. A thread that waits behind a unit that has gone quiet thus never waits for good,
    however often the holder takes the lock again. */
bool takeTransactionLock (std::unique_lock<std::mutex>& transaction)
{
    if (transaction.try_lock())
        return !AbandonableExchanges::areAbandoned();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (!transaction.try_lock())
    {
        if (AbandonableExchanges::areAbandoned() || juce::Time::getMillisecondCounterHiRes() - start >= (double)hidTransactionLockWaitMs)
            return false;
        juce::Thread::sleep (pollSleepMs);
    }
    return !AbandonableExchanges::areAbandoned();
}
} // namespace

bool hidWaitForReport (uint8_t wanted, uint8_t* buffer, size_t bufferLength, int deviceId, HidDevices& devices, uint32_t timeoutMs, Clock& clock)
{
    return waitForReport (buffer, bufferLength, deviceId, devices, timeoutMs, clock, [wanted] (uint8_t first)
                          { return first == wanted; });
}

bool hidWaitForAnyReport (uint8_t* buffer, size_t bufferLength, int deviceId, HidDevices& devices, uint32_t timeoutMs, Clock& clock)
{
    return waitForReport (buffer, bufferLength, deviceId, devices, timeoutMs, clock, [] (uint8_t)
                          { return true; });
}

int hidTransact (uint8_t reportId, uint8_t replyKey, const uint8_t* request, uint16_t requestLength,
                 uint8_t* reply, size_t replyLength, int deviceId, HidDevices& devices,
                 bool expectReply, uint32_t timeoutMs, Clock& clock)
{
    std::unique_lock<std::mutex> transaction (devices.transactionLock (deviceId), std::defer_lock);
    if (!takeTransactionLock (transaction) || !devices.write (deviceId, reportId, request, requestLength))
        return HidTransactionResult::writeFailed;

    if (!expectReply)
        return HidTransactionResult::success;

    if (reply != nullptr && replyLength > 0)
        std::memset (reply, 0, replyLength);

    return hidWaitForReport (replyKey, reply, replyLength, deviceId, devices, timeoutMs, clock)
               ? HidTransactionResult::success
               : HidTransactionResult::noReply;
}

bool sendRestartCommand (HidDevices& devices, int deviceId, bool flag)
{
    HidDeviceLease lease (devices, deviceId);
    const uint8_t command[8] = {81, (uint8_t)(flag ? 0 : 1), 0, 0, 0, 0, 0, 0};

    std::unique_lock<std::mutex> transaction (devices.transactionLock (deviceId), std::defer_lock);
    return takeTransactionLock (transaction) && devices.write (deviceId, 1, command, sizeof (command));
}
