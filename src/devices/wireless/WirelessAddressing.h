#pragma once

#include "devices/WirelessDevice.h"

#include <atomic>
#include <cstdint>
#include <functional>

/** Where a component's parameter lives on the unit. Writes send [parameter][index] (plain)
    or [index][parameter] (swapped: transmitters reached through their receiver, where index
    is the receiver's forwarding parameter); reads send [parameter][1][index], or
    [index][1][parameter] when swapped (the forwarded read). Units address their own
    parameters with index 0, plain. */
struct WirelessAddress
{
    uint8_t parameter = 0;
    uint8_t index = 0;
    bool swapped = false;
};

/** Writes one byte under the addressing rule; true when the unit accepted. */
bool writeAddressedParameter (WirelessDevice& unit, uint8_t parameter, uint8_t index, uint8_t value, bool swapped);

/** Writes one byte at address; true when the unit accepted. */
bool writeAddressedParameter (WirelessDevice& unit, const WirelessAddress& address, uint8_t value);

/** Reads one byte at address ([parameter][1][index], swapped [index][1][parameter]); true
    when the unit accepted. */
bool readAddressedParameter (WirelessDevice& unit, const WirelessAddress& address, uint8_t& value);

/** The pattern every setting component shares. */
namespace WirelessSetting
{
/** Connects the writer of a setting: nothing while the unit's values are being applied
    (unless *forceWrite), else the pending flag (when given) is set and write runs. */
template <typename T>
sigslot::connection connectWriter (Property_Base<T>& value, const bool* applying, std::atomic<bool>* pending,
                                   std::function<void (T)> write, const bool* forceWrite = nullptr)
{
    return value.changed.connect ([applying, pending, forceWrite, write = std::move (write)] (T v)
                                  {
                                      if (*applying && (forceWrite == nullptr || !*forceWrite))
                                          return;
                                      if (pending != nullptr)
                                          *pending = true;
                                      write (v); });
}

/** Synchronous refresh: reads and stores the value as the unit's (ignores the pending
    flag); during a full read the store waits for the message thread. */
template <typename T>
bool refreshNow (WirelessDevice& unit, Property_Base<T>& value, const std::function<bool (T&)>& read)
{
    T v{};
    if (!read (v))
        return false;
    unit.applyUnitValue ([&unit, &value, v]
                         {
                             const WirelessDevice::ScopedFlag applying (&unit.applyingDeviceValues);
                             value.set (v); });
    return true;
}

/** Stores a value read from the unit unless a write happened since it was read. */
template <typename T>
void deliverUnlessPending (WirelessDevice& unit, Property_Base<T>& value, std::atomic<bool>& pending, T v)
{
    if (pending.exchange (false))
        return;
    const WirelessDevice::ScopedFlag applying (&unit.applyingDeviceValues);
    value.set (v);
}

/** Reads on the calling thread and delivers through the pending check, at once when
    synchronous, else on the message thread (dropped when the unit is gone). */
template <typename T>
bool refreshThroughPending (WirelessDevice& unit, Property_Base<T>& value, std::atomic<bool>& pending,
                            bool synchronous, const std::function<bool (T&)>& read)
{
    T v{};
    if (!read (v))
        return false;
    if (synchronous)
        unit.applyUnitValue ([&unit, &value, &pending, v]
                             { deliverUnlessPending (unit, value, pending, v); });
    else
        unit.postToMessageThread ([&unit, &value, &pending, v]
                                  { deliverUnlessPending (unit, value, pending, v); });
    return true;
}
} // namespace WirelessSetting
