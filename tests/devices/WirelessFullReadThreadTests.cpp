#include "WirelessTestSupport.h"

#include "devices/VarnelTx.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>

using wireless_testing::WirelessBench;
using Fault = emulators::WirelessUnitEmulator::Fault;

// The full read at attach runs on the unit's own request queue: switching polling on returns
// before the unit has answered, what the unit holds reaches the properties once every read is
// done, a value the user set meanwhile stands (and reaches the unit after the reads), and a
// unit that is silent, unplugged or whose object goes mid-read crashes nothing.
namespace
{
std::vector<uint8_t> nameBytes (const std::string& name)
{
    std::vector<uint8_t> bytes (WirelessDevice::nameLength, 0);
    std::copy (name.begin(), name.end(), bytes.begin());
    return bytes;
}

/** The name bytes the unit holds (its stored value is as long as a report). */
std::vector<uint8_t> heldName (const emulators::WirelessUnitEmulator& unit)
{
    auto bytes = unit.parameter (WirelessDevice::nameParameter);
    bytes.resize (WirelessDevice::nameLength);
    return bytes;
}

/** A Varnel transmitter (the model with the most values of its own) on an emulated unit,
    with the framework's request queue and posting; its poll is stepped by hand. */
struct QueuedTransmitter
{
    QueuedTransmitter()
        : unit (bench.plug (86, 0x0300, "WL-T"))
    {
        for (uint8_t id : {4, 5, 6, 12, 13, 19, 21, 32, 33, 35})
            unit->setParameter (id, {0});
        unit->setParameter (WirelessDevice::batteryParameter, {77});
        unit->setParameter (WirelessDevice::clockParameter, {1, 2, 3, 4});
        unit->setParameter (WirelessDevice::nameParameter, nameBytes ("Stage"));
        unit->setParameter (10, {1}); // the button sets a marker
        unit->setParameter (37, {2}); // high-pass filter 2
        unit->setPowerToggle (true);
        device = std::make_unique<VarnelTx> (*bench.devices);
        device->setManualPollTimer (true);
        device->commsTarget = unit->deviceId();
        unit->clearLog();
    }

    /** Waits, bounded, until the full read's result has been applied. */
    bool settle()
    {
        return testing_support::runMessageLoopUntil ([this]
                                                     { return device->isInitialUpdateDone() && !device->hasQueuedRequests(); });
    }

    WirelessBench bench;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    std::unique_ptr<VarnelTx> device;
};
} // namespace

TEST (WirelessFullRead, WhatTheUnitHoldsReachesTheObjectOnceEveryReadIsDone)
{
    QueuedTransmitter t;
    t.device->pollingEnabled = true;
    EXPECT_FALSE (t.device->isInitialUpdateDone()) << "switching polling on does not wait for the unit";

    ASSERT_TRUE (t.settle());
    EXPECT_EQ (t.device->batteryLevel.get(), 77);
    EXPECT_EQ (t.device->deviceClock.get(), 0x04030201u);
    EXPECT_EQ (t.device->deviceName.get(), "Stage");
    EXPECT_TRUE (t.device->powerToggle.get());
    EXPECT_EQ (t.device->buttonMode.get(), WirelessDevice::buttonMarker);
    EXPECT_EQ (t.device->highPassFilter.get(), highPass2);
    EXPECT_TRUE (t.unit->parameterWrites().empty()) << "nothing read is echoed to the unit";
    EXPECT_EQ (t.unit->commands().size(), 1u) << "only the power toggle's query";
}

// The user's changes made while the read is on its way: the page keeps them, the unit gets
// them after the reads, and the values the user did not touch still arrive.
TEST (WirelessFullRead, ValuesTheUserSetMeanwhileStandAndReachTheUnitAfterTheReads)
{
    QueuedTransmitter t;
    t.unit->setPowerToggle (false);
    t.device->pollingEnabled = true;
    t.device->deviceName = "Mine";
    t.device->powerToggle = true;
    t.device->highPassFilter = highPass1;

    ASSERT_TRUE (t.settle());
    EXPECT_EQ (t.device->deviceName.get(), "Mine");
    EXPECT_TRUE (t.device->powerToggle.get());
    EXPECT_EQ (t.device->highPassFilter.get(), highPass1);
    EXPECT_EQ (t.device->batteryLevel.get(), 77) << "the values the user left alone arrive";

    const auto requests = t.unit->parameterRequests();
    ASSERT_FALSE (requests.empty());
    size_t lastRead = 0, firstWrite = requests.size();
    for (size_t i = 0; i < requests.size(); ++i)
    {
        if (requests[i].isRead())
            lastRead = i;
        else
            firstWrite = std::min (firstWrite, i);
    }
    EXPECT_LT (lastRead, firstWrite) << "the user's writes go after the full read";
    EXPECT_EQ (heldName (*t.unit), nameBytes ("Mine"));
    EXPECT_EQ (t.unit->parameter (37).at (0), (uint8_t)highPass1);
    EXPECT_TRUE (t.unit->powerToggle());
}

// A unit that has gone quiet: every read fails after its wait, on the unit's queue; the object
// keeps its values and counts as read, so the slot is not held back.
TEST (WirelessFullRead, ASilentUnitsReadFailsOnItsQueueAndChangesNothing)
{
    QueuedTransmitter t;
    t.device->timeouts = {100, 100, 100};
    t.unit->setSilent (true);
    t.device->pollingEnabled = true;
    EXPECT_FALSE (t.device->isInitialUpdateDone());

    ASSERT_TRUE (t.settle());
    EXPECT_EQ (t.device->batteryLevel.get(), 0);
    EXPECT_EQ (t.device->deviceName.get(), "");
    EXPECT_EQ (t.device->buttonMode.get(), WirelessDevice::buttonNone);
    EXPECT_FALSE (t.unit->parameterReads().empty()) << "the unit was asked";
    EXPECT_TRUE (t.unit->parameterWrites().empty());
}

// Unplugged while the read waits for a reply that will not come: the wait ends, nothing is
// applied to the object, and the object can attach to the unit again.
TEST (WirelessFullRead, AUnitUnpluggedMidReadEndsTheReadAndCrashesNothing)
{
    QueuedTransmitter t;
    t.device->timeouts.readMs = 60000; // only the unplug ends this wait
    t.unit->setFault (WirelessDevice::nameParameter, Fault::silent, 1);
    t.device->pollingEnabled = true;
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       {
                                                           for (const auto& r : t.unit->parameterReads())
                                                               if (r.id() == WirelessDevice::nameParameter)
                                                                   return true;
                                                           return false; }));

    t.unit.reset();
    t.bench.devices->scan();
    t.device->commsTarget = -1;
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !t.device->hasQueuedRequests(); }));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (t.device->deviceName.get(), "") << "a read of the unit as it was is dropped";
    EXPECT_EQ (t.device->batteryLevel.get(), 0);
}

// The page (and its object) goes before the result arrives: the result is dropped, and
// destroying the object mid-read waits only for the exchange in progress.
TEST (WirelessFullRead, AnObjectGoneBeforeTheResultArrivesLosesNothingAndCrashesNothing)
{
    {
        QueuedTransmitter t;
        // The queue's thread posts: the calls are held here, under a lock, and run by hand.
        std::mutex postedLock;
        std::deque<std::function<void()>> posted;
        t.device->setPoster ([&] (std::function<void()> call)
                             {
                                 const std::lock_guard<std::mutex> hold (postedLock);
                                 posted.push_back (std::move (call)); });
        t.device->pollingEnabled = true;
        t.device->deviceName = "Mine";
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           {
                                                               const std::lock_guard<std::mutex> hold (postedLock);
                                                               return !posted.empty() && t.unit->parameterWrites().size() == 1; }));
        t.device.reset();
        const std::lock_guard<std::mutex> hold (postedLock);
        for (auto& call : posted)
            call(); // each finds its object gone
        EXPECT_EQ (heldName (*t.unit), nameBytes ("Mine")) << "the user's write was made";
    }
    {
        QueuedTransmitter t;
        t.device->timeouts = {300, 300, 300};
        t.unit->setSilent (true);
        t.device->pollingEnabled = true;
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !t.unit->parameterReads().empty(); }));
        t.device.reset(); // the read gives up after its present exchange
        testing_support::deliverPostedMessages();
        EXPECT_LE (t.unit->parameterReads().size(), 2u) << "no read is made for an object that is gone";
    }
}

// Attached anew while the read of the first attachment is on its way: only the new unit's
// values arrive.
TEST (WirelessFullRead, AReadOfAnEarlierAttachmentIsDropped)
{
    QueuedTransmitter t;
    auto other = t.bench.plug (86, 0x0300, "WL-U");
    for (uint8_t id : {5, 6, 10, 12, 13, 19, 21, 32, 33, 35, 37})
        other->setParameter (id, {0});
    other->setParameter (4, {1}); // the button does nothing
    other->setParameter (WirelessDevice::batteryParameter, {12});
    other->setParameter (WirelessDevice::clockParameter, {0, 0, 0, 0});
    other->setParameter (WirelessDevice::nameParameter, nameBytes ("Other"));

    t.device->pollingEnabled = true;
    t.device->commsTarget = other->deviceId();
    ASSERT_TRUE (t.settle());
    EXPECT_EQ (t.device->deviceName.get(), "Other");
    EXPECT_EQ (t.device->batteryLevel.get(), 12);
    EXPECT_EQ (t.device->buttonMode.get(), WirelessDevice::buttonNone);
}
