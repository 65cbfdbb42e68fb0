#pragma once

#include "sync/Clock.h"

#include <cstdint>

class HidDevices;

/** Direct questions to a wireless unit on command report 1: each request is 16 data bytes
    (a command byte, then zeros unless noted), and the unit accepts by answering with the
    same command byte and 0x41 ('A') at reply byte 1. Each call holds a lease on the unit
    and runs its exchanges under the registry's transaction lock. */
namespace WirelessUnitQueries
{
/** Wait for each reply. */
constexpr uint32_t defaultReplyTimeoutMs = 2000;
/** Report id of the commands. */
constexpr uint8_t commandReportId = 1;
/** Data bytes of each command. */
constexpr uint16_t commandLength = 16;
/** Reply byte 1 of an accepted command. */
constexpr uint8_t accepted = 0x41;
} // namespace WirelessUnitQueries

/** Sends any command on report 1 ({letter, byte1, zeros}) and, unless the letter is one the
    unit never answers ('R', 'Y', 'Z': it restarts or applies at once), waits up to
    timeoutMs for the reply keyed by the letter, copied into reply (16 bytes, zeroed first).
    Holds a lease on the unit and the transaction lock. Returns true when written (no reply
    awaited) or when the reply came with 'A' at byte 1. */
bool sendWirelessReport1 (uint8_t letter, int deviceId, HidDevices& devices, uint8_t* reply, uint32_t timeoutMs,
                          uint8_t byte1 = 0, Clock& clock = Clock::system());

/** Reads the unit's power-toggle setting (command 0x42). Returns true when the unit answered
    and accepted; on is then true when reply byte 2 is 1. */
bool queryPowerToggleSetting (int deviceId, bool& on, HidDevices& devices,
                              uint32_t timeoutMs = WirelessUnitQueries::defaultReplyTimeoutMs);

/** Asks whether the unit waits for a firmware update (command 0x38). Returns true when the
    unit answered and accepted; flag is then true when reply byte 2 is 0. On failure the
    flag is left untouched. */
bool queryFirmwareUpdateFlag (int deviceId, bool& flag, HidDevices& devices,
                              uint32_t timeoutMs = WirelessUnitQueries::defaultReplyTimeoutMs);

/** Asks whether an over-the-air update runs on the unit (command 0x36). Returns true when
    the unit answered and accepted; running is then true when reply byte 2 is not 0. */
bool queryOtaRunning (int deviceId, bool& running, HidDevices& devices,
                      uint32_t timeoutMs = WirelessUnitQueries::defaultReplyTimeoutMs);

/** Checks the unit's battery profile: command 0x77 answered with acceptance and byte 2 = 0
    gives true; otherwise command 0x76, true when accepted. */
bool checkBatteryProfile (int deviceId, HidDevices& devices,
                          uint32_t timeoutMs = WirelessUnitQueries::defaultReplyTimeoutMs);

/** Switches the unit on (command 0x59, 0x01; true when written, no reply awaited) or off
    (command 0x4E, 0x01; true only when written, answered with 0x4E and accepted). */
bool sendPowerToggleCommand (int deviceId, HidDevices& devices, bool on,
                             uint32_t timeoutMs = WirelessUnitQueries::defaultReplyTimeoutMs);
