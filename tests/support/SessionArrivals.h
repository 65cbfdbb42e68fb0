#pragma once

// The session asks each unit that arrives, on a thread of its own, whether it waits for an
// update before it goes on with the arrival, and the device objects then read their devices
// on their own request threads: the rigs wait for those answers.

#include "core/Session.h"
#include "devices/Rimbel.h"
#include "devices/WirelessDevice.h"
#include "devices/usbmic/UsbParameterDevice.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace testing_support
{
/** Whether a wireless unit's object of a connected slot still has requests queued or
    running, or its full read's result not applied yet, or a microphone's object its first
    read or the user's writes. */
inline bool anySessionDeviceBusy (Session& session)
{
    for (const auto& key : session.getConnectedDeviceKeys())
    {
        auto* device = session.getDeviceState (key).device.get();
        if (auto* w = dynamic_cast<WirelessDevice*> (device); w != nullptr && w->hasQueuedRequests())
            return true;
        if (auto* mic = dynamic_cast<UsbParameterDevice*> (device); mic != nullptr && mic->hasQueuedReads())
            return true;
        if (auto* rimbel = dynamic_cast<Rimbel*> (device); rimbel != nullptr && rimbel->hasQueuedReads())
            return true;
    }
    return false;
}

/** Waits, bounded, until the session has asked every unit that arrived and has gone on with
    its arrival, and the arrived devices' objects have read them; nothing when there is no
    session yet. */
inline void settleSessionArrivals (Session* session)
{
    if (session == nullptr)
        return;
    EXPECT_TRUE (runMessageLoopUntil ([session]
                                      { return !session->isAskingArrivedUnits() && !anySessionDeviceBusy (*session); },
                                      10000))
        << "the arrivals settle";
    EXPECT_TRUE (deliverPostedMessages()) << "and what their reads handed over is applied";
}
} // namespace testing_support
