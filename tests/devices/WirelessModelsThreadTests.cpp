/*
 * Runs real timer polls against emulated units while the test thread, acting as message thread,
 * changes settings and delivers posted results. Each test configures the unit first, then creates
 * the receiver, sets its target and enables polling, writes in a loop, waits for a polled status
 * to arrive and finally destroys the receiver in the middle of the traffic.
 */
#include "WirelessModelTestSupport.h"

#include "devices/LumeoRx.h"
#include "devices/VarnelRx.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using wireless_testing::relayedStatus;
using wireless_testing::sharedCameraTable;
using wireless_testing::WirelessBench;

// A receiver's poll carries its relayed transmitters' status reads on the timer thread,
// while the message thread writes their settings and takes the posted statuses.
TEST (WirelessModelThreads, ReceiverAndRelayedTransmittersPollWhileTheMessageThreadWrites)
{
    WirelessBench bench;
    auto unit = bench.plug (88);
    // The unit's parameters are in place before the receiver exists, because the poll starts only
    // after a full read.
    wireless_testing::giveReceiverParameters (*unit, relayedStatus (0, 0));

    // Held by pointer so that the test can destroy it at a chosen moment, while polling is still
    // on.
    auto rx = std::make_unique<VarnelRx> (*bench.devices, sharedCameraTable(), false);
    rx->timeouts = {500, 500, 500};
    // A 2 ms period lets many ticks overlap with the writes below.
    rx->pollPeriodMs = 2;
    rx->commsTarget = unit->deviceId();
    rx->pollingEnabled = true;
    // The poll starts once the full read at attach has been applied.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rx->isTimerRunning(); }));

    auto& tx = dynamic_cast<WirelessTxThruDevice&> (*rx->transmitters[0]);
    // The values alternate or cycle so that successive assignments differ and cause writes. The
    // status of the first transmitter changes as well, with battery levels from 0 to 39.
    for (int i = 0; i < 40; ++i)
    {
        tx.ledsBrightness = i % 2 == 0 ? WirelessDevice::ledsMid : WirelessDevice::ledsBright;
        tx.gainwiseMode = WirelessDevice::GainwiseMode (i % 30);
        rx->routing = (VarnelRx::RoutingType) (i % 3);
        unit->setParameter (11, relayedStatus (86, (uint8_t)(i % 100)));
        testing_support::deliverPostedMessages();
    }
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return tx.connected.get(); },
                                                       2000));

    rx.reset(); // ticks may be running and statuses queued
    // Delivers what was still queued after the receiver has gone; such messages must not reach
    // into the destroyed object.
    testing_support::deliverPostedMessages();
}

TEST (WirelessModelThreads, LumeoStatusPollsWhileTheMessageThreadWrites)
{
    WirelessBench bench;
    auto unit = bench.plug (106);
    unit->setParameter (20, {1});
    // The reply is set before polling begins, so each status command finds an answer.
    unit->setCommandReply (0x55, {0x55, 0x41, 0x10, 0x01, 0, 0, 0, 0, 0, 60, 0, 1});

    auto rx = std::make_unique<LumeoRx> (*bench.devices);
    rx->timeouts = {500, 500, 500};
    rx->pollPeriodMs = 2;
    rx->commsTarget = unit->deviceId();
    rx->pollingEnabled = true;

    auto& tx = dynamic_cast<WirelessTxThruDevice&> (*rx->transmitters[1]);
    for (int i = 0; i < 40; ++i)
    {
        tx.ledsBrightness = i % 2 == 0 ? WirelessDevice::ledsMid : WirelessDevice::ledsBright;
        rx->routing = (VarnelRx::RoutingType) (i % 2);
        testing_support::deliverPostedMessages();
    }
    // The state can change only through a polled reply, so reaching paired shows that polling kept
    // working alongside the writes.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rx->pairingState2.get() == WirelessDevice::paired; },
                                                       2000));

    rx.reset();
    testing_support::deliverPostedMessages();
}
