#pragma once

// Whether the session's devices still have requests of their own under way: the arrival
// questions, each wireless unit's queued requests and full read (a receiver's relayed
// transmitters too), each microphone's reads. What a page or a list shows of a device it
// has just met is settled only once they are done and their results are delivered.

#include "core/Session.h"
#include "devices/Rimbel.h"
#include "devices/WirelessDevice.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxDevice.h"
#include "devices/usbmic/UsbParameterDevice.h"

namespace testing_support
{
/** True while a connected device of the session has a request or read of its own pending. */
inline bool deviceRequestsLeft (Session& session)
{
    auto busy = [] (WirelessDevice& w)
    {
        if (w.hasQueuedRequests())
            return true;
        if (auto* rx = dynamic_cast<WirelessRxDevice*> (&w))
            for (auto& t : rx->transmitters)
                if (t != nullptr && t->transmitter().hasQueuedRequests())
                    return true;
        return false;
    };
    for (const auto& key : session.getConnectedDeviceKeys())
    {
        auto* device = session.getDeviceState (key).device.get();
        if (auto* w = dynamic_cast<WirelessDevice*> (device); w != nullptr && busy (*w))
            return true;
        if (auto* mic = dynamic_cast<UsbParameterDevice*> (device); mic != nullptr && mic->hasQueuedReads())
            return true;
        if (auto* rimbel = dynamic_cast<Rimbel*> (device); rimbel != nullptr && rimbel->hasQueuedReads())
            return true;
    }
    return false;
}

/** True once no arrival question and no device request of the session is under way. */
inline bool deviceRequestsSettled (Session& session)
{
    return !session.isAskingArrivedUnits() && !deviceRequestsLeft (session);
}
} // namespace testing_support
