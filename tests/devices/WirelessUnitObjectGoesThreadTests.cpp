#include "WirelessTestSupport.h"

#include "support/MessageLoop.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using wireless_testing::WirelessBench;
using Heads = std::vector<std::vector<int>>;

// A unit's object goes (the unit ignored in settings, held for an update, its slot made
// again) while the user's writes still wait on its request queue for a unit that has gone
// quiet: the object goes at once, the writes still reach the unit in the order they were
// made and before those of the unit's next object, the reads the object would have stored
// are dropped, and neither an unplug nor the registry's own end waits or crashes.
namespace
{
/** A reply wait that only the test's own step ends: no time-out runs out in a test. */
constexpr uint32_t endlessMs = 600000;

/** The first four bytes of a report: its id, then the request's first three. */
Heads reportHeads (const std::vector<std::vector<uint8_t>>& reports)
{
    Heads heads;
    for (const auto& r : reports)
        heads.push_back (std::vector<int> (r.begin(), r.begin() + (std::ptrdiff_t)std::min<size_t> (4, r.size())));
    return heads;
}

/** A name write as the unit receives it: report 9, [3][0][first letter]. */
std::vector<int> nameWrite (char first)
{
    return {WirelessDevice::parameterReportId, WirelessDevice::nameParameter, 0, first};
}

/** The names the unit received, oldest first (every write in these tests is a name's). */
std::vector<std::string> namesReceived (const emulators::WirelessUnitEmulator& unit)
{
    std::vector<std::string> names;
    for (const auto& w : unit.parameterWrites())
        names.push_back (std::string (reinterpret_cast<const char*> (w.bytes.data() + 2)));
    return names;
}

/** A unit that answered its object's first full read, and has since gone quiet; its
    object posts through the framework and queues the message thread's exchanges. */
struct QuietUnit
{
    QuietUnit()
        : unit (bench.plug (88, 0x0300, "WL-G"))
    {
        unit->setParameter (WirelessDevice::batteryParameter, {80});
        unit->setParameter (WirelessDevice::clockParameter, {1, 2, 3, 4});
        unit->setParameter (WirelessDevice::nameParameter, std::vector<uint8_t> (WirelessDevice::nameLength, 0));
        device = attach();
        device->pollingEnabled = true;
        settled = testing_support::runMessageLoopUntil ([this]
                                                        { return device->isInitialUpdateDone() && !device->hasQueuedRequests(); });
        unit->setSilent (true);
        clearTraffic();
    }

    ~QuietUnit()
    {
        device.reset();
        unit.reset();
        bench.devices.reset();
        // What the objects let go of has ended with the registry.
        EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
        testing_support::deliverPostedMessages();
    }

    std::unique_ptr<WirelessDevice> attach()
    {
        auto d = std::make_unique<WirelessDevice> (*bench.devices);
        d->setManualPollTimer (true);
        d->commsTarget = unit->deviceId();
        return d;
    }

    /** Writes a name whose reply the unit never sends: the queue waits on it until the
        test answers (answerFirstWrite) or ends the wait otherwise. */
    void writeNameLeftUnanswered (WirelessDevice& d, const char* name)
    {
        const auto usual = d.timeouts.writeMs;
        d.timeouts.writeMs = endlessMs;
        d.deviceName = name;
        d.timeouts.writeMs = usual;
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([this, name]
                                                           { return heard (nameWrite (name[0])); }));
    }

    /** The unit comes back: it answers from now on, the unanswered write included. */
    void answerFirstWrite()
    {
        unit->setSilent (false);
        unit->device().sendInputReport (WirelessDevice::parameterReportId, {WirelessDevice::nameParameter, WirelessDevice::accepted});
    }

    bool heard (const std::vector<int>& head) const
    {
        const auto heads = traffic();
        return std::find (heads.begin(), heads.end(), head) != heads.end();
    }

    /** Everything the unit received since the last clearTraffic, oldest first. */
    Heads traffic() const
    {
        auto all = reportHeads (unit->device().outputReports());
        return Heads (all.begin() + (std::ptrdiff_t)std::min (trafficStart, all.size()), all.end());
    }

    void clearTraffic()
    {
        trafficStart = unit->device().outputReports().size();
        unit->clearLog();
    }

    /** Whether the unit's port is open for nobody any more. */
    bool portClosed() const { return unit->device().openConnections() == 0; }

    WirelessBench bench;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    std::unique_ptr<WirelessDevice> device;
    bool settled = false;
    size_t trafficStart = 0;
};
} // namespace

// The user renames the unit and sets its clock and power toggle; the first write waits for
// a reply that does not come. The object goes there and then, with the rest still queued and
// the port still open for them; once the unit answers, every write arrives in order.
TEST (WirelessUnitObjectGoes, ItGoesAtOnceAndItsQueuedWritesStillReachTheUnitInOrder)
{
    QuietUnit q;
    ASSERT_TRUE (q.settled);
    q.writeNameLeftUnanswered (*q.device, "One");
    q.device->deviceName = "Two";
    q.device->deviceClock = 0x01020304;
    q.device->powerToggle = true;

    q.device.reset();
    EXPECT_EQ (q.traffic(), (Heads{nameWrite ('O')})) << "gone while its first write still waits";
    EXPECT_FALSE (q.portClosed()) << "the port stays open for the writes left";

    q.answerFirstWrite();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return q.portClosed(); }));
    EXPECT_EQ (q.traffic(), (Heads{nameWrite ('O'), nameWrite ('T'), {9, WirelessDevice::clockParameter, 0, 4}, {1, 0x59, 1, 0}}));
    EXPECT_TRUE (q.unit->powerToggle());
}

// The slot is made again: the new object's writes wait for the old one's, which the unit
// receives first, and the old object's end leaves the new one's port open.
TEST (WirelessUnitObjectGoes, TheUnitsNextObjectWritesOnlyAfterTheWritesOfTheOneThatWent)
{
    QuietUnit q;
    ASSERT_TRUE (q.settled);
    q.writeNameLeftUnanswered (*q.device, "A1");
    q.device->deviceName = "A2";
    q.device.reset();

    auto next = q.attach();
    next->deviceName = "B1";
    next->deviceName = "B2";
    EXPECT_TRUE (next->hasQueuedRequests());
    testing_support::deliverPostedMessages();
    EXPECT_EQ (q.traffic(), (Heads{nameWrite ('A')})) << "nothing of the new object's before the old one's";

    q.answerFirstWrite();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !next->hasQueuedRequests() && RetiredThreads::shared().heldCount() == 0; }));
    EXPECT_EQ (namesReceived (*q.unit), (std::vector<std::string>{"A1", "A2", "B1", "B2"}));
    EXPECT_EQ (q.traffic().size(), 4u) << "writes only";
    EXPECT_TRUE (q.bench.devices->isOpen (q.unit->deviceId())) << "the new object's port";
    EXPECT_EQ (next->deviceName.get(), "B2");
}

// A receiver and the transmitters it relays share one unit, each with a queue of its own:
// the unit's next object waits for the writes of every object of the unit that went.
TEST (WirelessUnitObjectGoes, TheNextObjectWaitsForEveryObjectOfTheUnitThatWent)
{
    QuietUnit q;
    ASSERT_TRUE (q.settled);
    auto sibling = q.attach();
    q.writeNameLeftUnanswered (*q.device, "P1");
    q.device->deviceName = "P2";
    sibling->deviceName = "Q1"; // waits for the unit behind P1
    q.device.reset();
    sibling.reset();

    auto next = q.attach();
    next->deviceName = "N1";
    q.answerFirstWrite();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !next->hasQueuedRequests() && RetiredThreads::shared().heldCount() == 0; }));
    const auto written = namesReceived (*q.unit);
    ASSERT_EQ (written.size(), 4u);
    EXPECT_EQ (written.front(), "P1");
    EXPECT_LT (std::find (written.begin(), written.end(), "P1"), std::find (written.begin(), written.end(), "P2"));
    EXPECT_NE (std::find (written.begin(), written.end(), "Q1"), written.end());
    EXPECT_EQ (written.back(), "N1") << "after the writes of both objects that went";
}

// What the object would have stored goes with it: a read whose result it would store and
// the read-back of a name too long to send are never asked, and the full read that waits
// for the unit when the object goes gives up at once.
TEST (WirelessUnitObjectGoes, TheReadsQueuedForTheObjectAreDropped)
{
    {
        QuietUnit q;
        ASSERT_TRUE (q.settled);
        q.writeNameLeftUnanswered (*q.device, "One");
        auto* const device = q.device.get();
        bool stored = false;
        device->readOnUnitQueue ([device, &stored]() -> WirelessDevice::UnitReadResult
                                 {
                                     uint8_t battery = 0;
                                     device->readParameter (WirelessDevice::batteryParameter, &battery, 1);
                                     return [&stored]
                                     { stored = true; }; });
        q.device->deviceName = "A name far too long to be sent"; // read back to show the unit's
        q.device->deviceName = "Two";

        q.device.reset();
        q.answerFirstWrite();
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return q.portClosed(); }));
        testing_support::deliverPostedMessages();
        EXPECT_EQ (q.traffic(), (Heads{nameWrite ('O'), nameWrite ('T')})) << "the writes, and no read";
        EXPECT_FALSE (stored);
    }
    {
        QuietUnit q;
        ASSERT_TRUE (q.settled);
        q.device.reset();
        auto reading = q.attach();
        reading->timeouts.readMs = endlessMs;
        reading->pollingEnabled = true; // the first full read, which waits for the battery
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !q.unit->parameterReads().empty(); }));

        reading.reset();
        EXPECT_TRUE (q.portClosed()) << "nothing was left to do for the unit";
        EXPECT_EQ (q.traffic(), (Heads{{9, WirelessDevice::batteryParameter, 1, 0}})) << "nothing asked after it";
    }
}

// The poll tick of a quiet unit waits for its reply (here without end) when the object goes:
// the tick gives up, nothing more is asked, and the port closes with the object.
TEST (WirelessUnitObjectGoes, APollTickWaitingForTheUnitGivesUp)
{
    QuietUnit q;
    ASSERT_TRUE (q.settled);
    q.device.reset();
    q.unit->setSilent (false);
    auto polled = std::make_unique<WirelessDevice> (*q.bench.devices);
    polled->timeouts.readMs = endlessMs;
    polled->pollPeriodMs = 10;
    polled->setManualPollTimer (true); // until the first full read is in
    polled->commsTarget = q.unit->deviceId();
    polled->pollingEnabled = true;
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return polled->isInitialUpdateDone() && !polled->hasQueuedRequests(); }));
    q.unit->setSilent (true);
    q.clearTraffic();
    polled->setManualPollTimer (false);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !q.unit->parameterReads().empty(); }));
    ASSERT_EQ (q.traffic(), (Heads{{9, WirelessDevice::batteryParameter, 1, 0}})) << "the tick waits for this reply";

    polled.reset();
    EXPECT_TRUE (q.portClosed());
    EXPECT_EQ (q.traffic(), (Heads{{9, WirelessDevice::batteryParameter, 1, 0}})) << "nothing asked after it";
}

// The unit is unplugged while the writes of its gone object wait: the wait ends, the rest
// fail at once, and the unit plugged in again gets a new object that works.
TEST (WirelessUnitObjectGoes, AUnitUnpluggedWhileTheWritesWaitLosesNothingOfItsNextObject)
{
    QuietUnit q;
    ASSERT_TRUE (q.settled);
    q.writeNameLeftUnanswered (*q.device, "One");
    q.device->deviceName = "Two";
    q.device.reset();

    q.unit.reset();
    q.bench.devices->scan();
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));

    q.unit = q.bench.plug (88, 0x0300, "WL-G");
    q.unit->setParameter (WirelessDevice::nameParameter, std::vector<uint8_t> (WirelessDevice::nameLength, 0));
    q.trafficStart = 0;
    q.device = q.attach();
    q.device->deviceName = "Three";
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !q.device->hasQueuedRequests(); }));
    EXPECT_EQ (q.traffic(), (Heads{nameWrite ('T')}));
    EXPECT_EQ (q.unit->parameter (WirelessDevice::nameParameter).front(), 'T');
    EXPECT_TRUE (q.bench.devices->isOpen (q.unit->deviceId()));
}

// The registry goes (the application closes) while a gone object's write waits without
// end: its end does not wait for the unit, and nothing is written after it.
TEST (WirelessUnitObjectGoes, TheRegistryGoingWhileALetGoQueueWritesEndsAtOnce)
{
    QuietUnit q;
    ASSERT_TRUE (q.settled);
    q.writeNameLeftUnanswered (*q.device, "One");
    q.device->deviceName = "Two";
    q.device.reset();

    q.bench.devices.reset();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    EXPECT_EQ (q.traffic(), (Heads{nameWrite ('O')}));
    EXPECT_TRUE (q.portClosed());
}

// An object with no unit attached (never found, or its unit unplugged) may still have a
// write queued, and that write still calls the registry: the object's going holds the
// registry for it as for any other, so the registry's end waits until it is over.
TEST (WirelessUnitObjectGoes, AWriteQueuedWithNoUnitAttachedHoldsTheRegistryUntilItEnds)
{
    WirelessBench bench;
    auto device = std::make_unique<WirelessDevice> (*bench.devices);
    device->setManualPollTimer (true);
    // The write waits for the test: it holds the lock the write's exchange takes first.
    std::unique_lock<std::mutex> held (bench.devices->transactionLock (HidDevices::noDevice));
    device->deviceName = "Lost";
    ASSERT_TRUE (device->hasQueuedRequests());
    device.reset();

    EXPECT_NE (bench.devices->markQueuedWork (HidDevices::noDevice), 0u) << "the let-go write holds the registry";
    held.unlock();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    EXPECT_EQ (bench.devices->markQueuedWork (HidDevices::noDevice), 0u);
    bench.devices.reset();
}
