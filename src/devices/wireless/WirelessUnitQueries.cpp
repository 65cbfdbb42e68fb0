/*
 * Builds and judges command exchanges with a wireless unit. The queries and the toggle choose a
 * letter and go through sendWirelessReport1, which does the exchange and checks acceptance.
 * Replies land in buffers local to the caller, so no state passes between calls, and a query
 * writes its output argument only after an accepted reply.
 */
#include "devices/wireless/WirelessUnitQueries.h"

#include "devices/HidRequests.h"
#include "transport/hid/HidDeviceLease.h"

#include <array>

namespace
{
using namespace WirelessUnitQueries;

using Reply = std::array<uint8_t, commandLength>;

bool isUnanswered (uint8_t letter)
{
    return letter == 'R' || letter == 'Y' || letter == 'Z';
}
} // namespace

bool sendWirelessReport1 (uint8_t letter, int deviceId, HidDevices& devices, uint8_t* reply, uint32_t timeoutMs, uint8_t byte1, Clock& clock)
{
    // Declared first so that the lease outlasts the whole exchange and ends on return.
    HidDeviceLease lease (devices, deviceId);
    std::array<uint8_t, commandLength> request{};
    request[0] = letter;
    request[1] = byte1;
    const bool awaitReply = !isUnanswered (letter);
    const auto result = hidTransact (commandReportId, letter, request.data(), commandLength, reply, commandLength, deviceId, devices,
                                     awaitReply, timeoutMs, clock);
    // The reply is judged only when one was awaited; otherwise its bytes mean nothing here.
    return result == HidTransactionResult::success && (!awaitReply || reply[1] == accepted);
}

bool queryPowerToggleSetting (int deviceId, bool& on, HidDevices& devices, uint32_t timeoutMs)
{
    Reply reply{};
    if (!sendWirelessReport1 (0x42, deviceId, devices, reply.data(), timeoutMs))
        return false;
    on = reply[2] == 1;
    return true;
}

bool queryFirmwareUpdateFlag (int deviceId, bool& flag, HidDevices& devices, uint32_t timeoutMs)
{
    Reply reply{};
    if (!sendWirelessReport1 (0x38, deviceId, devices, reply.data(), timeoutMs))
        return false;
    // Zero means yes here, the reverse of queryOtaRunning.
    flag = reply[2] == 0;
    return true;
}

bool queryOtaRunning (int deviceId, bool& running, HidDevices& devices, uint32_t timeoutMs)
{
    Reply reply{};
    if (!sendWirelessReport1 (0x36, deviceId, devices, reply.data(), timeoutMs))
        return false;
    running = reply[2] != 0;
    return true;
}

bool checkBatteryProfile (int deviceId, HidDevices& devices, uint32_t timeoutMs)
{
    Reply reply{};
    // A timeout or refusal also falls through to the second command, so with 2000 ms the two reply
    // waits can total 4000 ms.
    if (sendWirelessReport1 (0x77, deviceId, devices, reply.data(), timeoutMs) && reply[2] == 0)
        return true;
    Reply second{};
    return sendWirelessReport1 (0x76, deviceId, devices, second.data(), timeoutMs);
}

bool sendPowerToggleCommand (int deviceId, HidDevices& devices, bool on, uint32_t timeoutMs)
{
    Reply reply{};
    // 0x59 is 'Y', which isUnanswered lists, so switching on awaits no reply; 0x4E is 'N' and
    // does.
    return sendWirelessReport1 (on ? 0x59 : 0x4E, deviceId, devices, reply.data(), timeoutMs, 0x01);
}
