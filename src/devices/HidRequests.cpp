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
// The innermost ExchangesGiveWay of this thread, if any.
thread_local const ExchangesGiveWay* innermostGivingWay = nullptr;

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

ExchangesGiveWay::ExchangesGiveWay (std::function<bool()> waiting)
    : othersWaiting (std::move (waiting))
    , outer (innermostGivingWay)
{
    innermostGivingWay = this;
}

ExchangesGiveWay::~ExchangesGiveWay()
{
    innermostGivingWay = outer;
}

bool ExchangesGiveWay::othersWait()
{
    for (auto* scope = innermostGivingWay; scope != nullptr; scope = scope->outer)
        if (scope->othersWaiting && scope->othersWaiting())
            return true;
    return false;
}

void runPollTick (const std::atomic<bool>& going, const std::function<bool()>& requestsWaiting,
                  const std::function<void()>& tick)
{
    if (requestsWaiting())
        return;
    const AbandonableExchanges givesUpWhenGoing (going);
    const ExchangesGiveWay queuedRequestsFirst (requestsWaiting);
    tick();
}

namespace
{
/** Takes a device's transaction lock, waiting at most hidTransactionLockWaitMs for another
    thread's exchange (false then). Where exchanges may be abandoned it gives up sooner, once
    they are. Where exchanges give way (ExchangesGiveWay) it first waits, within the same limit,
    until the others no longer wait. A thread that waits behind a unit that has gone quiet thus
    never waits for good, however often the holder takes the lock again. */
bool takeTransactionLock (std::unique_lock<std::mutex>& transaction)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto givesUp = [start]
    { return AbandonableExchanges::areAbandoned() || juce::Time::getMillisecondCounterHiRes() - start >= (double)hidTransactionLockWaitMs; };
    while (ExchangesGiveWay::othersWait())
    {
        if (givesUp())
            return false;
        juce::Thread::sleep (pollSleepMs);
    }
    if (transaction.try_lock())
        return !AbandonableExchanges::areAbandoned();
    while (!transaction.try_lock())
    {
        if (givesUp())
            return false;
        juce::Thread::sleep (pollSleepMs);
    }
    return !AbandonableExchanges::areAbandoned();
}
} // namespace

bool takeHidTransactionLock (std::unique_lock<std::mutex>& transaction)
{
    if (takeTransactionLock (transaction))
        return true;
    // Taken just as the exchanges were abandoned: not ours to use.
    if (transaction.owns_lock())
        transaction.unlock();
    return false;
}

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

namespace
{
// Waits like waitForReport for an input report of reportId whose first data byte is wanted.
bool waitForReportOn (uint8_t reportId, uint8_t wanted, uint8_t* buffer, size_t bufferLength, int deviceId, HidDevices& devices,
                      uint32_t timeoutMs, Clock& clock)
{
    std::array<uint8_t, maxHidReplyLength> report{};
    const auto length = std::min (bufferLength, maxHidReplyLength);
    const auto start = clock.monotonicMs();

    while (clock.monotonicMs() - start < (double)timeoutMs)
    {
        if (AbandonableExchanges::areAbandoned())
            return false;
        report.fill (0);
        if (devices.readReport (deviceId, report.data(), pollReadTimeoutMs) == reportId && report[0] == wanted)
        {
            if (buffer != nullptr && length > 0)
                std::memcpy (buffer, report.data(), length);
            return true;
        }

        if (!devices.getDeviceInfo (deviceId).has_value() || devices.hasLostDevice (deviceId))
            return false;

        juce::Thread::sleep (pollSleepMs);
    }

    return false;
}

// Takes what is queued for the device now, at most a pool's worth, without waiting.
void dropQueuedReports (int deviceId, HidDevices& devices)
{
    std::array<uint8_t, maxHidReplyLength> report{};
    for (int dropped = 0; dropped < 256; ++dropped)
    {
        const auto id = devices.readReport (deviceId, report.data(), 0);
        if (id == 0 || id == 255)
            return;
    }
}

template <typename Wait>
int transact (uint8_t reportId, const uint8_t* request, uint16_t requestLength, uint8_t* reply, size_t replyLength, int deviceId,
              HidDevices& devices, bool expectReply, bool dropQueued, Wait wait)
{
    std::unique_lock<std::mutex> transaction (devices.transactionLock (deviceId), std::defer_lock);
    if (!takeTransactionLock (transaction))
        return HidTransactionResult::writeFailed;
    if (dropQueued)
        dropQueuedReports (deviceId, devices);
    if (!devices.write (deviceId, reportId, request, requestLength))
        return HidTransactionResult::writeFailed;

    if (!expectReply)
        return HidTransactionResult::success;

    if (reply != nullptr && replyLength > 0)
        std::memset (reply, 0, replyLength);

    return wait() ? HidTransactionResult::success : HidTransactionResult::noReply;
}
} // namespace

int hidTransact (uint8_t reportId, uint8_t replyKey, const uint8_t* request, uint16_t requestLength,
                 uint8_t* reply, size_t replyLength, int deviceId, HidDevices& devices,
                 bool expectReply, uint32_t timeoutMs, Clock& clock)
{
    return transact (reportId, request, requestLength, reply, replyLength, deviceId, devices, expectReply, false, [&]
                     { return hidWaitForReport (replyKey, reply, replyLength, deviceId, devices, timeoutMs, clock); });
}

int hidTransactOnReport (uint8_t reportId, uint8_t replyKey, const uint8_t* request, uint16_t requestLength,
                         uint8_t* reply, size_t replyLength, int deviceId, HidDevices& devices,
                         bool expectReply, uint32_t timeoutMs, Clock& clock)
{
    return transact (reportId, request, requestLength, reply, replyLength, deviceId, devices, expectReply, true, [&]
                     { return waitForReportOn (reportId, replyKey, reply, replyLength, deviceId, devices, timeoutMs, clock); });
}

bool sendRestartCommand (HidDevices& devices, int deviceId, bool flag)
{
    HidDeviceLease lease (devices, deviceId);
    const uint8_t command[8] = {81, (uint8_t)(flag ? 0 : 1), 0, 0, 0, 0, 0, 0};

    std::unique_lock<std::mutex> transaction (devices.transactionLock (deviceId), std::defer_lock);
    return takeTransactionLock (transaction) && devices.write (deviceId, 1, command, sizeof (command));
}
