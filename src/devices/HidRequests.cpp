#include "devices/HidRequests.h"

#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace
{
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
        buffer[0] = 0;
        if (devices.read (deviceId, buffer, length, pollReadTimeoutMs) && accept (buffer[0]))
            return true;

        if (!devices.getDeviceInfo (deviceId).has_value())
            return false;

        juce::Thread::sleep (pollSleepMs);
    }

    return false;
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
    const std::lock_guard<std::mutex> transaction (devices.transactionLock (deviceId));

    if (!devices.write (deviceId, reportId, request, requestLength))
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

    const std::lock_guard<std::mutex> transaction (devices.transactionLock (deviceId));
    return devices.write (deviceId, 1, command, sizeof (command));
}
