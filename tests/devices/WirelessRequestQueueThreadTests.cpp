#include "WirelessTestSupport.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>

using wireless_testing::WirelessBench;

// The message thread's writes to a unit run on the unit's own request queue: a page never
// waits for the reply, the unit receives the requests in the order they were made, and what
// comes back is stored on the message thread.
namespace
{
std::vector<uint8_t> nameBytes (const std::string& name)
{
    std::vector<uint8_t> bytes (WirelessDevice::nameLength, 0);
    std::copy (name.begin(), name.end(), bytes.begin());
    return bytes;
}

/** The name a request wrote (parameter 3), or "" for any other request. */
std::string writtenName (const emulators::WirelessUnitEmulator::ParameterRequest& r)
{
    if (r.id() != WirelessDevice::nameParameter || r.isRead())
        return {};
    return std::string (reinterpret_cast<const char*> (r.bytes.data() + 2));
}

std::vector<std::string> namesWritten (const emulators::WirelessUnitEmulator& unit)
{
    std::vector<std::string> names;
    for (const auto& w : unit.parameterWrites())
        if (auto name = writtenName (w); !name.empty())
            names.push_back (name);
    return names;
}

/** A wireless unit and its object with the framework's own request queue and posting. */
struct QueuedUnit
{
    explicit QueuedUnit (const juce::String& serial = "WL-0001")
        : unit (bench.plug (88, 0x0300, serial))
    {
        unit->setParameter (WirelessDevice::batteryParameter, {80});
        unit->setParameter (WirelessDevice::clockParameter, {1, 2, 3, 4});
        unit->setParameter (WirelessDevice::nameParameter, nameBytes ("Stage"));
        device = std::make_unique<WirelessDevice> (bench.devices.operator*());
        device->setManualPollTimer (true);
        device->commsTarget = unit->deviceId();
        unit->clearLog();
    }

    WirelessBench bench;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    std::unique_ptr<WirelessDevice> device;
};
} // namespace

TEST (WirelessRequestQueue, ThePagesWritesReachTheUnitInTheOrderMade)
{
    QueuedUnit u;
    for (const auto* name : {"One", "Two", "Three", "Four", "Five"})
        u.device->deviceName = name;
    u.device->deviceClock = 0x01020304;
    u.device->powerToggle = true;

    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return u.unit->parameterWrites().size() == 6 && u.unit->commands().size() == 1; }));
    EXPECT_EQ (namesWritten (*u.unit), (std::vector<std::string>{"One", "Two", "Three", "Four", "Five"}));
    const auto writes = u.unit->parameterWrites();
    EXPECT_EQ (writes.back().head (6), (std::vector<int>{WirelessDevice::clockParameter, 0, 4, 3, 2, 1}));
    EXPECT_EQ (u.unit->commands()[0][0], 0x59) << "the power toggle's 'Y' after the writes";
    EXPECT_TRUE (u.unit->powerToggle());
    EXPECT_EQ (u.device->deviceName.get(), "Five");
}

// A unit that has gone quiet: the first write waits for its reply on the unit's queue, the
// later ones wait behind it, the page keeps what the user set, another unit is answered
// meanwhile, and unplugging the quiet unit ends the wait and loses nothing of the other's.
TEST (WirelessRequestQueue, AQuietUnitHoldsUpOnlyItsOwnRequestsUntilItIsUnplugged)
{
    WirelessBench bench;
    auto quiet = bench.plug (88, 0x0300, "WL-Q");
    auto answering = bench.plug (88, 0x0300, "WL-A");
    auto quietDevice = std::make_unique<WirelessDevice> (*bench.devices);
    quietDevice->timeouts.writeMs = 60000; // only the unplug ends this wait
    quietDevice->commsTarget = quiet->deviceId();
    WirelessDevice device (*bench.devices);
    device.commsTarget = answering->deviceId();
    quiet->setSilent (true);
    quiet->clearLog();
    answering->clearLog();

    quietDevice->deviceName = "Q1";
    quietDevice->deviceName = "Q2";
    quietDevice->deviceName = "Q3";
    device.deviceName = "A1";
    device.deviceName = "A2";
    EXPECT_EQ (quietDevice->deviceName.get(), "Q3") << "the page shows the user's value at once";

    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return namesWritten (*answering).size() == 2 && !quiet->parameterWrites().empty(); }));
    EXPECT_EQ (namesWritten (*answering), (std::vector<std::string>{"A1", "A2"}));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (namesWritten (*quiet), (std::vector<std::string>{"Q1"})) << "the rest waits behind the first write";

    quiet.reset();
    bench.devices->scan();
    quietDevice.reset(); // leaves what is left: the unit is gone, so each write fails at once
    EXPECT_EQ (device.deviceName.get(), "A2");
    testing_support::deliverPostedMessages();
}

// A read the message thread makes itself goes after the writes queued before it, but the
// window waits behind a quiet unit's queue no longer than one read may take: the read fails
// then, as a read from a silent unit always did, and the window answers again.
TEST (WirelessRequestQueue, AReadBehindAQuietUnitsWritesFailsAfterOneReadsTimeNotAfterTheWrites)
{
    WirelessBench bench;
    auto quiet = bench.plug (88, 0x0300, "WL-Q");
    quiet->setParameter (WirelessDevice::batteryParameter, {80});
    auto quietDevice = std::make_unique<WirelessDevice> (*bench.devices);
    quietDevice->timeouts.writeMs = 4000; // each queued write waits this long for its reply
    quietDevice->timeouts.readMs = 200;
    quietDevice->commsTarget = quiet->deviceId();
    quiet->setSilent (true);
    quiet->clearLog();

    quietDevice->deviceName = "Q1";
    quietDevice->deviceName = "Q2";
    quietDevice->deviceName = "Q3";
    ASSERT_TRUE (testing_support::waitUntil ([&]
                                             { return !quiet->parameterWrites().empty(); }))
        << "the first write waits for its reply";

    uint8_t battery = 0;
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (quietDevice->readParameter (WirelessDevice::batteryParameter, &battery, 1));
    const auto took = juce::Time::getMillisecondCounter() - start;
    // Behind the writes it would take their 12 s; its own bound is 0.2 s.
    EXPECT_LT (took, 3000u) << "the read waited behind the quiet unit's writes";

    // The unit answers again: once the writes are through, a read gets its value.
    quiet->setSilent (false);
    quietDevice->timeouts.readMs = 20000;
    EXPECT_TRUE (quietDevice->readParameter (WirelessDevice::batteryParameter, &battery, 1));
    EXPECT_EQ (battery, 80);

    quiet.reset();
    bench.devices->scan();
    quietDevice.reset();
    testing_support::deliverPostedMessages();
}

// A name too long to send is never written; the page shows the unit's own name again once it
// has been read, unless the user has typed another name by then.
TEST (WirelessRequestQueue, ATooLongNameShowsTheUnitsNameAgainUnlessAnotherWasTyped)
{
    const juce::String tooLong = "A name far too long to be sent";
    {
        QueuedUnit u;
        u.device->deviceName = tooLong;
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return u.device->deviceName.get() == "Stage"; }));
        EXPECT_TRUE (u.unit->parameterWrites().empty());
    }
    {
        QueuedUnit u;
        // The queue's thread posts: the calls are held here, under a lock, and run by hand.
        std::mutex postedLock;
        std::deque<std::function<void()>> posted;
        u.device->setPoster ([&] (std::function<void()> call)
                             {
                                 const std::lock_guard<std::mutex> hold (postedLock);
                                 posted.push_back (std::move (call)); });
        u.device->deviceName = tooLong;
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           {
                                                               const std::lock_guard<std::mutex> hold (postedLock);
                                                               return !posted.empty(); }));
        u.device->deviceName = "Typed";
        for (;;)
        {
            std::function<void()> call;
            {
                const std::lock_guard<std::mutex> hold (postedLock);
                if (posted.empty())
                    break;
                call = std::move (posted.front());
                posted.pop_front();
            }
            call();
        }
        EXPECT_EQ (u.device->deviceName.get(), "Typed");
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return namesWritten (*u.unit).size() == 1; }));
        EXPECT_EQ (namesWritten (*u.unit), (std::vector<std::string>{"Typed"}));
        u.device->setPoster ({});
    }
}

// The object goes while its queue still has requests and results are on their way: the
// requests still reach the unit (after the object has gone), and the results change nothing.
TEST (WirelessRequestQueue, DestroyingTheObjectMidRequestLosesNoWriteAndCrashesNothing)
{
    QueuedUnit u;
    u.device->pollingEnabled = true;
    for (const auto* name : {"One", "Two", "Three"})
        u.device->deviceName = name;
    u.device.reset();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return namesWritten (*u.unit).size() >= 3; }));
    EXPECT_EQ (namesWritten (*u.unit), (std::vector<std::string>{"One", "Two", "Three"}));
    testing_support::deliverPostedMessages();
}
