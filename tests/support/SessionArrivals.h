#pragma once

// The session asks each unit that arrives, on a thread of its own, whether it waits for an
// update before it goes on with the arrival, and the device objects then read their devices
// on their own request threads: the rigs wait for those answers.

#include "core/Session.h"
#include "devices/WirelessDevice.h"
#include "devices/usbmic/UsbParameterDevice.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace testing_support
{
/** Whether a device object of a connected slot still has requests queued or running, or
    results not applied yet. */
inline bool anySessionDeviceBusy (Session& session)
{
    for (const auto& key : session.getConnectedDeviceKeys())
    {
        auto* device = session.getDeviceState (key).device.get();
        if (auto* w = dynamic_cast<WirelessDevice*> (device); w != nullptr && w->hasQueuedRequests())
            return true;
        if (auto* mic = dynamic_cast<UsbParameterDevice*> (device); mic != nullptr && mic->hasQueuedReads())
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
    auto settled = [session]
    { return !session->isAskingArrivedUnits() && !anySessionDeviceBusy (*session); };
    // An answer's arrival step is a posted call that starts the objects' reads: settled only
    // when nothing is left once what was posted has run.
    bool done = false;
    for (int round = 0; round < 10 && !done; ++round)
    {
        EXPECT_TRUE (runMessageLoopUntil (settled, 10000)) << "the arrivals settle";
        deliverPostedMessages();
        done = settled();
    }
    EXPECT_TRUE (done) << "the arrivals settle";
}
} // namespace testing_support
