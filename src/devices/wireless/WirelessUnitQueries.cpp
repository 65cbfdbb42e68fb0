#include "devices/wireless/WirelessUnitQueries.h"

#include "devices/HidRequests.h"
#include "transport/hid/HidDeviceLease.h"

#include <array>

namespace
{
using namespace WirelessUnitQueries;

using Reply = std::array<uint8_t, commandLength>;

/** Sends {command, second, zeros} and waits for the reply keyed by the command byte. */
bool exchange (int deviceId, HidDevices& devices, uint8_t command, uint8_t second, bool expectReply, Reply& reply, uint32_t timeoutMs)
{
    std::array<uint8_t, commandLength> request{};
    request[0] = command;
    request[1] = second;
    reply.fill (0);

    return hidTransact (commandReportId, command, request.data(), commandLength, reply.data(), reply.size(),
                        deviceId, devices, expectReply, timeoutMs) == HidTransactionResult::success;
}
} // namespace

bool queryFirmwareUpdateFlag (int deviceId, bool& flag, HidDevices& devices, uint32_t timeoutMs)
{
    HidDeviceLease lease (devices, deviceId);
    Reply reply{};

    if (!exchange (deviceId, devices, 0x38, 0, true, reply, timeoutMs) || reply[1] != accepted)
        return false;

    flag = reply[2] == 0;
    return true;
}

bool queryOtaRunning (int deviceId, bool& running, HidDevices& devices, uint32_t timeoutMs)
{
    HidDeviceLease lease (devices, deviceId);
    Reply reply{};

    if (!exchange (deviceId, devices, 0x36, 0, true, reply, timeoutMs) || reply[1] != accepted)
        return false;

    running = reply[2] != 0;
    return true;
}

bool checkBatteryProfile (int deviceId, HidDevices& devices, uint32_t timeoutMs)
{
    HidDeviceLease lease (devices, deviceId);
    Reply reply{};

    if (exchange (deviceId, devices, 0x77, 0, true, reply, timeoutMs) && reply[1] == accepted && reply[2] == 0)
        return true;

    Reply second{};
    return exchange (deviceId, devices, 0x76, 0, true, second, timeoutMs) && second[1] == accepted;
}

bool sendPowerToggleCommand (int deviceId, HidDevices& devices, bool on, uint32_t timeoutMs)
{
    HidDeviceLease lease (devices, deviceId);
    Reply reply{};

    if (on)
        return exchange (deviceId, devices, 0x59, 0x01, false, reply, timeoutMs);

    return exchange (deviceId, devices, 0x4E, 0x01, true, reply, timeoutMs) && reply[1] == accepted;
}
