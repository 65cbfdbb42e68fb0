#pragma once

#include "WirelessTestSupport.h"

#include "devices/CameraGainTable.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxThruDevice.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace wireless_testing
{
/** The session's camera gain table, loaded once. */
inline const CameraGainTable& sharedCameraTable()
{
    static const auto table = loadCameraGainTable();
    return table;
}

/** A model object on an emulated unit; a receiver's two relayed transmitters are made
    steppable as well (their results queue on the same bench). */
template <typename D>
struct ModelUnit : AttachedUnitOf<D>
{
    template <typename... Args>
    explicit ModelUnit (uint16_t productId, uint16_t release = 0x0300, Args&&... args)
        : AttachedUnitOf<D> (productId, release, std::forward<Args> (args)...)
    {
        if constexpr (std::is_base_of_v<WirelessRxDevice, D>)
            for (auto& t : this->device->transmitters)
                if (t != nullptr)
                {
                    this->bench.prepare (t->transmitter());
                    if (auto* thru = dynamic_cast<WirelessTxThruDevice*> (t.get()))
                        thru->lumeoReplyTimeoutMs = 30;
                }
    }

    /** The relayed transmitter at position i of a receiver. */
    WirelessTxThruDevice& relayed (size_t i)
    {
        return dynamic_cast<WirelessTxThruDevice&> (*this->device->transmitters[i]);
    }

    /** Stores value under every (id, sub-index 0) given, so reads of them succeed. */
    void store (std::initializer_list<uint8_t> ids, std::vector<uint8_t> value = {0})
    {
        for (auto id : ids)
            this->unit->setParameter (id, value);
    }

    /** The ids of every read the unit received, in order. */
    std::vector<int> readIds() const
    {
        std::vector<int> ids;
        for (const auto& r : this->unit->parameterReads())
            ids.push_back (r.id());
        return ids;
    }
};
/** A relayed transmitter's status parameter: serial 7, firmware 2.1.3, its battery and type. */
inline std::vector<uint8_t> relayedStatus (uint16_t type, uint8_t battery)
{
    std::vector<uint8_t> s (34, 0);
    s[0] = 7;                 // serial
    s[8] = 0x13, s[9] = 0x02; // firmware 2.1.3
    s[22] = battery;
    s[23] = (uint8_t)type;
    return s;
}
/** Gives an emulated receiver the settings it reports and two relayed transmitters: the
    first a Varnel transmitter at half its battery, the second as given. */
template <typename Unit>
void giveReceiverParameters (Unit& unit, const std::vector<uint8_t>& secondTransmitterStatus)
{
    for (uint8_t id : {0, 1, 3, 4, 5, 6, 7, 10, 19, 21, 24, 25, 32, 36, 37, 39})
        unit.setParameter (id, {0});
    unit.setParameter (40, {0, 0, 0, 0, 0});
    unit.setParameter (11, relayedStatus (86, 50));
    unit.setParameter (12, secondTransmitterStatus);
    unit.setParameter (15, {'A', 0});
}
} // namespace wireless_testing
