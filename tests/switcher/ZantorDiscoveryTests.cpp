/*
 * Drives switcher discovery against emulated switchers on loopback addresses and checks how
 * network adapters are chosen and classified. The rig gives discovery a fixed adapter list and a
 * manual clock, then runs the worker's steps on the test's own thread. Each step may broadcast,
 * read replies or check presence, and what it posts is delivered afterwards and lands in the rig's
 * event list, which the tests count. Emulators must be created through the rig so that they share
 * its two ports. The destruction test is the exception: it uses the system clock and the real
 * worker thread.
 */
#include "switcher/ZantorDevices.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/LocalPeer.h"
#include "emulators/switcher/SwitcherEmulator.h"

#include <gtest/gtest.h>

using emulators::SwitcherEmulator;

namespace
{
/** The adapters a test gives discovery instead of the machine's. */
class FixedAdapters final : public NetworkAdapterProvider
{
public:
    explicit FixedAdapters (std::vector<NetworkAdapter> a)
        : adapters (std::move (a))
    {
    }
    std::vector<NetworkAdapter> listAdapters() override { return adapters; }
    std::vector<NetworkAdapter> adapters;
};

NetworkAdapter loopbackAdapter()
{
    return {"lo", "127.0.0.1", "255.0.0.0", 2, true};
}

/** Discovery stepped by hand on a manual clock against emulated switchers. */
struct DiscoveryRig
{
    /** A discovery port of 0 takes a free one. */
    explicit DiscoveryRig (std::vector<NetworkAdapter> adapters = {loopbackAdapter()}, AdapterScope scope = AdapterScope::loopbackOnly, int discoveryPort = 0)
        : devices (clock, std::make_unique<FixedAdapters> (std::move (adapters)))
    {
        // Both ports are settled before configure is called and stay in settings, where switcher()
        // reads them again for each emulator.
        settings.discoveryPort = discoveryPort != 0 ? discoveryPort : emulators::findFreeLoopbackUdpPort();
        settings.presencePort = emulators::findFreeLoopbackPort();
        settings.adapters = scope;
        devices.configure (settings);
        // Every signal is noted as a letter and the switcher's key: a for added, r for removed, n
        // for name, u for update mode and d for other details. The tests look events up by these
        // letters.
        c.emplace_back (devices.deviceAdded.connect ([this] (uint32_t k)
                                                     { events.push_back ({'a', k}); }));
        c.emplace_back (devices.deviceRemoved.connect ([this] (uint32_t k)
                                                       { events.push_back ({'r', k}); }));
        c.emplace_back (devices.nameChanged.connect ([this] (uint32_t k)
                                                     { events.push_back ({'n', k}); }));
        c.emplace_back (devices.updateModeChanged.connect ([this] (uint32_t k)
                                                           { events.push_back ({'u', k}); }));
        c.emplace_back (devices.detailsChanged.connect ([this] (uint32_t k)
                                                        { events.push_back ({'d', k}); }));
    }

    // Starts an emulator on the rig's ports. Several can run side by side as long as their
    // addresses differ.
    std::unique_ptr<SwitcherEmulator> switcher (const char* address, const char* name, const char* serial, bool simulator = false)
    {
        SwitcherEmulator::Options o;
        o.address = address;
        o.name = name;
        o.serialNumber = serial;
        o.simulator = simulator;
        o.discoveryPort = settings.discoveryPort;
        o.presencePort = settings.presencePort;
        auto s = std::make_unique<SwitcherEmulator> (o);
        // An ASSERT would not compile here, because it returns without a value; a failed start is
        // recorded and the test goes on.
        EXPECT_TRUE (s->isReady()) << address;
        return s;
    }

    /** Steps the worker for `manualMs` of clock time, 100 ms a step, delivering its posts. */
    void stepFor (double manualMs)
    {
        for (double t = 0; t < manualMs; t += 100)
        {
            // The step runs on the calling thread, then the clock moves, then the posts are
            // delivered, so the events of one step are in the list before the next begins. The
            // wait the step asks for is ignored here; runAsItsThreadFor follows it.
            devices.useTimeSlice();
            clock.advanceMs (100);
            EXPECT_TRUE (testing_support::deliverPostedMessages());
        }
    }

    /** Runs the worker as its thread would for `manualMs` of clock time: after each step the
        clock moves by the wait the step asked for. Returns the number of steps. */
    int runAsItsThreadFor (double manualMs)
    {
        int steps = 0;
        for (double elapsed = 0; elapsed < manualMs; ++steps)
        {
            const auto wait = devices.useTimeSlice();
            // A wait of 0 would never move the clock and the loop would not end, so a value
            // outside the range fails the test and stops the run.
            if (wait < 1 || wait > 500)
            {
                ADD_FAILURE() << "a step asked for " << wait << " ms, not 1 to 500";
                break;
            }
            clock.advanceMs (wait);
            // The last wait may carry the run a little past the requested time, by less than 500
            // ms.
            elapsed += wait;
            testing_support::deliverPostedMessages();
        }
        return steps;
    }

    /** Steps until the event list holds the event, at most `manualMs` of clock time. */
    bool stepUntil (char what, uint32_t key, double manualMs = 20000)
    {
        for (double t = 0; t < manualMs; t += 100)
        {
            // Looks before stepping, so an event already in the list returns at once without
            // moving the clock. To wait for a second event of the same kind, compare counts
            // instead.
            if (count (what, key) > 0)
                return true;
            stepFor (100);
        }
        // Catches an event that the very last step delivered.
        return count (what, key) > 0;
    }

    int count (char what, uint32_t key) const
    {
        return (int)std::count (events.begin(), events.end(), std::make_pair (what, key));
    }

    // Members are built in this order, and devices takes the clock in its constructor, so the
    // clock has to stand before it.
    ManualClock clock{100000};
    ZantorDevices devices;
    ZantorDevices::Settings settings;
    std::vector<std::pair<char, uint32_t>> events;
    // Stands last so that it is destroyed first: no signal can reach the event list once that is
    // gone.
    std::vector<sigslot::scoped_connection> c;
};

// A switcher's key is its IPv4 address as a number, so a test can name the key before the switcher
// has been found.
const uint32_t keyA = ZantorDevices::parseIpv4Address ("127.0.0.1");
const uint32_t keyB = ZantorDevices::parseIpv4Address ("127.0.0.2");
const uint32_t keyC = ZantorDevices::parseIpv4Address ("127.0.0.3");
} // namespace

TEST (ZantorDiscovery, BetweenCyclesTheWorkerSleepsUntilItsNextDueStepAndKeepsItsCadence)
{
    DiscoveryRig rig;
    auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
    ASSERT_TRUE (rig.stepUntil ('a', keyA));
    // Finding the switcher already took broadcasts and perhaps pings, so the checks below use the
    // difference from here.
    const auto broadcastsBefore = a->getBroadcastsReceived();
    const auto pingsBefore = a->getPingsReceived();

    // The clock moves only by the waits the worker asks for, as its thread would sleep.
    const int steps = rig.runAsItsThreadFor (12000);

    EXPECT_LT (steps, 400) << "a step a millisecond would be twelve thousand";
    // 12000 ms at one check per 500 ms makes 24; the margin allows for where in the interval the
    // run starts and ends.
    EXPECT_NEAR (a->getPingsReceived() - pingsBefore, 24, 2) << "a presence check every 500 ms";
    // 12000 / 5000 is 2.4, so two cycles are expected, give or take one.
    EXPECT_NEAR (a->getBroadcastsReceived() - broadcastsBefore, 2, 1) << "a cycle every 5 s while a switcher is known";
    EXPECT_EQ (rig.count ('r', keyA), 0);
}

TEST (ZantorDiscovery, WithNobodyAnsweringACycleTakesAFewStepsAndTheBroadcastKeepsItsPace)
{
    // Nobody answers: each cycle waits for replies in one wait on its sockets, not in
    // eleven, so an idle program's discovery wakes about three times a cycle.
    DiscoveryRig rig;
    auto listener = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
    // The emulator still counts the broadcasts it receives but sends no reply, so to discovery
    // nobody is there.
    listener->setDiscoveryFault (SwitcherEmulator::DiscoveryFault::silent);

    const int steps = rig.runAsItsThreadFor (4500);

    // 4500 / 1100 is about 4.1. With no switcher known the next cycle follows at once instead of
    // after 5 s.
    EXPECT_NEAR (listener->getBroadcastsReceived(), 4, 1) << "a broadcast about every 1.1 s";
    // Three steps for each of about four cycles is some twelve, well under the limit.
    EXPECT_LT (steps, 30) << "eleven polls a cycle would take over fifty steps";
    EXPECT_TRUE (rig.events.empty());
    // Presence connections are made to switchers that have replied, so a silent one must see none.
    EXPECT_EQ (listener->getPresenceConnections(), 0);
}

TEST (ZantorDiscovery, TwoSwitchersAreAddedThenFollowedInNameAndUpdateMode)
{
    DiscoveryRig rig;
    auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
    auto b = rig.switcher ("127.0.0.2", "Stage", "ZT-B");

    ASSERT_TRUE (rig.stepUntil ('a', keyA));
    ASSERT_TRUE (rig.stepUntil ('a', keyB));
    const auto record = rig.devices.getDevice (keyB);
    ASSERT_TRUE (record.has_value());
    EXPECT_EQ (record->name, "Stage");
    EXPECT_EQ (record->address, "127.0.0.2");
    EXPECT_EQ (record->serialNumber, "ZT-B");
    EXPECT_EQ (record->updateMode, "master-version");
    // The rig's adapter has link type 2, which is neither wired nor wireless.
    EXPECT_EQ (record->connectionKind, ZantorDevices::otherConnection);

    a->setName ("Desk 2");
    b->setUpdateMode ("beta-version");
    ASSERT_TRUE (rig.stepUntil ('n', keyA));
    ASSERT_TRUE (rig.stepUntil ('u', keyB));
    EXPECT_EQ (rig.devices.getDevice (keyA)->name, "Desk 2");
    EXPECT_EQ (rig.devices.getDevice (keyB)->updateMode, "beta-version");

    // Unchanged replies change nothing more; both stay while they answer pings.
    rig.stepFor (11000);
    // The 11 s just stepped span two full 5 s cycles, so each switcher has answered again with the
    // same name and mode. A count of 1 shows that an equal reply is not reported as a change.
    EXPECT_EQ (rig.count ('n', keyA), 1);
    EXPECT_EQ (rig.count ('u', keyB), 1);
    EXPECT_EQ (rig.count ('a', keyA), 1);
    EXPECT_EQ (rig.count ('r', keyA) + rig.count ('r', keyB), 0);
}

TEST (ZantorDiscoveryOnItsPort, AKnownSwitchersNewFirmwareVersionIsTakenFromTheNextReply)
{
    // Over the switchers' own discovery port: the broadcast goes to it and only replies from
    // it count. Other switchers on this machine may answer on it too (another run's
    // emulators, the emulated switcher program): this one has an address and a serial
    // number of its own, and only its key is looked at.
    DiscoveryRig rig ({loopbackAdapter()}, AdapterScope::loopbackOnly, ZantorDevices::Settings{}.discoveryPort);
    // Makes sure that the rig took the default port as passed and did not replace it with a free
    // one.
    ASSERT_EQ (rig.settings.discoveryPort, 9999);
    juce::Random random;
    // nextInt (254) gives 0 to 253, so both parts lie between 1 and 254. The whole 127 block is
    // loopback on Linux, so the address needs no setting up.
    const auto address = "127.99." + juce::String (1 + random.nextInt (254)) + "." + juce::String (1 + random.nextInt (254));
    const auto serial = "ZT-PORT-" + juce::String::toHexString (random.nextInt64());
    const auto key = ZantorDevices::parseIpv4Address (address);
    auto a = rig.switcher (address.toRawUTF8(), "Desk", serial.toRawUTF8());
    ASSERT_TRUE (rig.stepUntil ('a', key));
    EXPECT_EQ (rig.devices.getDevice (key)->softwareVersion, "1.2.03.400");

    a->setSoftwareVersion ("1.3.00.100");
    // A new version is reported as a change of details, not of name or update mode, so the test
    // waits for d.
    ASSERT_TRUE (rig.stepUntil ('d', key));
    EXPECT_EQ (rig.devices.getDevice (key)->softwareVersion, "1.3.00.100");
    EXPECT_EQ (rig.devices.getDevice (key)->name, "Desk");

    // Told once; the switcher stays known under its key, neither lost nor found again.
    rig.stepFor (3000);
    EXPECT_EQ (rig.count ('d', key), 1);
    EXPECT_EQ (rig.count ('n', key), 0);
    EXPECT_EQ (rig.count ('a', key), 1);
    EXPECT_EQ (rig.count ('r', key), 0);
}

TEST (ZantorDiscovery, ASwitcherThatStopsAnsweringPingsLeavesAfterSixMisses)
{
    // No answer, too short an answer and a connection closed on the ping each count as a miss, and
    // all must lead to the same removal.
    for (auto fault : {SwitcherEmulator::PresenceFault::silent, SwitcherEmulator::PresenceFault::shortAnswer,
                       SwitcherEmulator::PresenceFault::closeOnPing})
    {
        DiscoveryRig rig;
        auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
        ASSERT_TRUE (rig.stepUntil ('a', keyA));
        // Two check intervals with good answers, so that the misses are counted from an
        // established connection.
        rig.stepFor (1000);
        // Discovery is silenced too, so that presence alone decides and a later reply cannot add
        // the switcher again after its removal.
        a->setDiscoveryFault (SwitcherEmulator::DiscoveryFault::silent);
        a->setPresenceFault (fault);

        // Five checks (500 ms apart) are not enough...
        rig.stepFor (2500);
        EXPECT_EQ (rig.count ('r', keyA), 0) << (int)fault;
        // ...the sixth miss removes it.
        EXPECT_TRUE (rig.stepUntil ('r', keyA, 2000)) << (int)fault;
        EXPECT_FALSE (rig.devices.getDevice (keyA).has_value());
    }
}

TEST (ZantorDiscovery, OneGoodAnswerResetsTheMissCount)
{
    DiscoveryRig rig;
    auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
    ASSERT_TRUE (rig.stepUntil ('a', keyA));
    a->setPresenceFault (SwitcherEmulator::PresenceFault::silent);
    // 2500 ms is five checks, one short of removal. Two good checks follow and then five more
    // misses: ten in all, but never six in a row.
    rig.stepFor (2500);
    a->setPresenceFault (SwitcherEmulator::PresenceFault::none);
    rig.stepFor (1000);
    a->setPresenceFault (SwitcherEmulator::PresenceFault::silent);
    rig.stepFor (2500);
    EXPECT_EQ (rig.count ('r', keyA), 0);
}

TEST (ZantorDiscovery, ASwitcherThatRestartsItsPresenceServerStaysKnown)
{
    // A restart (or a RETRY after a short loss) drops the presence connection; the switcher
    // answers again on a new one and is not removed.
    DiscoveryRig rig;
    auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
    ASSERT_TRUE (rig.stepUntil ('a', keyA));
    rig.stepFor (1000);
    a->setDiscoveryFault (SwitcherEmulator::DiscoveryFault::silent); // only presence counts
    // The count taken before the drop lets the last check tell a new connection from the first
    // one.
    const auto before = a->getPresenceConnections();
    a->dropPresenceConnections();
    // Twelve checks fit into 6000 ms, twice the number of misses that removes a switcher. It can
    // therefore stay known only if the pings are being answered again.
    rig.stepFor (6000);
    EXPECT_EQ (rig.count ('r', keyA), 0);
    EXPECT_TRUE (rig.devices.getDevice (keyA).has_value());
    EXPECT_GT (a->getPresenceConnections(), before) << "it connected again";
}

TEST (ZantorDiscovery, ASimulatorLeavesWithTheFirstCycleItMisses)
{
    DiscoveryRig rig;
    auto sim = rig.switcher ("127.0.0.1", "Sim", "SIM-1", true);
    ASSERT_TRUE (rig.stepUntil ('a', keyA));
    EXPECT_TRUE (rig.devices.getDevice (keyA)->simulator);

    // Its presence connection stays up; one silent cycle is enough.
    sim->setDiscoveryFault (SwitcherEmulator::DiscoveryFault::silent);
    // The limit covers the rest of a 5 s cycle and the roughly 1.1 s in which replies are awaited.
    EXPECT_TRUE (rig.stepUntil ('r', keyA, 8000));
    // Presence did connect to the simulator, yet its removal followed the missed cycle and not six
    // missed pings.
    EXPECT_GT (sim->getPresenceConnections(), 0);
}

TEST (ZantorDiscovery, RepeatedRepliesAndKnownSerialNumbersAddNothing)
{
    DiscoveryRig rig;
    auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
    a->setDiscoveryFault (SwitcherEmulator::DiscoveryFault::repeated);
    ASSERT_TRUE (rig.stepUntil ('a', keyA));

    // The same switcher seen under a second address.
    auto twin = rig.switcher ("127.0.0.3", "Desk", "ZT-A");
    // Long enough for two more cycles, so the twin has the chance to answer under its own address.
    rig.stepFor (11000);
    // Without this the test would also pass if the twin had never been asked.
    EXPECT_GE (twin->getBroadcastsReceived(), 1);
    EXPECT_EQ (rig.count ('a', keyA), 1);
    // The serial number identifies a switcher, so the second address gets no record although its
    // key is new.
    EXPECT_EQ (rig.count ('a', keyC), 0);
    EXPECT_EQ (rig.devices.getDeviceAddresses().size(), 1u);
}

TEST (ZantorDiscovery, DatagramsThatAreNotAReplyAreDropped)
{
    using F = SwitcherEmulator::DiscoveryFault;
    for (auto fault : {F::notXml, F::oversized, F::wrongPort, F::empty, F::deepNesting, F::badUtf8})
    {
        DiscoveryRig rig;
        auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
        a->setDiscoveryFault (fault);
        rig.stepFor (4000);
        // A second broadcast after the first bad datagram shows that the worker carried on and did
        // not stop at it.
        EXPECT_GE (a->getBroadcastsReceived(), 2) << (int)fault;
        EXPECT_TRUE (rig.events.empty()) << (int)fault;
        // A dropped datagram must not lead to a connection either, not just to no event.
        EXPECT_EQ (a->getPresenceConnections(), 0) << (int)fault;
    }
}

TEST (ZantorDiscovery, AReplyWithAnInstructionBeforeTextIsReadAndDiscoveryGoesOn)
{
    DiscoveryRig rig;
    auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
    a->setDiscoveryFault (SwitcherEmulator::DiscoveryFault::instruction);
    ASSERT_TRUE (rig.stepUntil ('a', keyA));
    const auto device = rig.devices.getDevice (keyA);
    ASSERT_TRUE (device.has_value());
    EXPECT_EQ (device->name, "Desk");
    EXPECT_EQ (device->serialNumber, "ZT-A");
}

TEST (ZantorDiscovery, NothingIsSentWithoutAdaptersOrWhenSwitchedOff)
{
    // Three ways to have nothing to send on: an empty adapter list, discovery switched off, and an
    // adapter outside the loopback scope.
    for (auto [adapters, scope] : {std::pair{std::vector<NetworkAdapter>{}, AdapterScope::loopbackOnly},
                                   std::pair{std::vector<NetworkAdapter>{loopbackAdapter()}, AdapterScope::off},
                                   std::pair{std::vector<NetworkAdapter>{{"eth0", "192.0.2.10", "255.255.255.0", 0, false}},
                                             AdapterScope::loopbackOnly}})
    {
        DiscoveryRig rig (adapters, scope);
        auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
        rig.stepFor (4000);
        // The emulator was checked to be ready when it was created, so zero means that nothing was
        // sent, not that nobody listened.
        EXPECT_EQ (a->getBroadcastsReceived(), 0);
        EXPECT_TRUE (rig.events.empty());
    }
}

TEST (ZantorDiscovery, DestructionEndsWithinASecondWhileAPresenceConnectHangs)
{
    const auto discoveryPort = emulators::findFreeLoopbackUdpPort();
    const auto presencePort = emulators::findFreeLoopbackPort();
    SwitcherEmulator::Options o;
    o.discoveryPort = discoveryPort;
    o.presencePort = presencePort;
    SwitcherEmulator a (o);
    ASSERT_TRUE (a.isReady());
    // Set before discovery starts, so that the very first presence connect already hangs.
    a.setPresenceFault (SwitcherEmulator::PresenceFault::hangConnect);

    // Runs on the system clock and, through start, on the worker's own thread, because the time a
    // real shutdown takes is what counts here.
    auto devices = std::make_unique<ZantorDevices> (Clock::system(), std::make_unique<FixedAdapters> (std::vector{loopbackAdapter()}));
    devices->start ({discoveryPort, presencePort, AdapterScope::loopbackOnly});
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return a.getBroadcastsReceived() > 0; },
                                                       10000));
    // The cycle's eleven polls end about 1.1 s after the broadcast; then the connect hangs.
    testing_support::pumpMessages (1600);

    // The 1600 ms pumped above end about 500 ms into the hanging connect, so the destruction
    // begins while the worker is still waiting in it.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    devices.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
}

TEST (NetworkAdapters, BroadcastInterfacesFromTheAdapterTable)
{
    const std::vector<NetworkAdapter> table{
        {"lo", "127.0.0.1", "255.0.0.0", 2, true},
        {"lo:1", "127.0.0.1", "255.255.255.255", 2, true}, // broadcast 127.0.0.1: skipped
        {"eth0", "192.168.1.20", "255.255.255.0", 0, false},
        {"wlan0", "10.0.0.5", "255.255.0.0", 1, false},
        {"usb0", "169.254.3.4", "255.255.0.0", 0, false},
        {"none", "", "255.0.0.0", 0, false},
        {"zero", "0.0.0.0", "0.0.0.0", 0, false},
        {"tun0", "10.169.254.7", "255.255.255.0", 2, false},
    };
    const auto all = getBroadcastInterfaces (table, AdapterScope::all);
    ASSERT_EQ (all.size(), 5u);
    EXPECT_EQ (ipv4ToText (all[0].broadcastAddress), "127.255.255.255");
    EXPECT_EQ (ipv4ToText (all[1].broadcastAddress), "192.168.1.255");
    EXPECT_EQ (all[1].linkType, 0);
    EXPECT_EQ (ipv4ToText (all[2].broadcastAddress), "10.0.255.255");
    EXPECT_EQ (all[2].linkType, 1);
    // Self-assigned 169.254 addresses are kept, as a switcher on a direct cable may have one. The
    // next entry has the same digits in the middle of an ordinary address and is kept too.
    EXPECT_EQ (ipv4ToText (all[3].address), "169.254.3.4");
    EXPECT_EQ (ipv4ToText (all[4].address), "10.169.254.7");

    const auto loopback = getBroadcastInterfaces (table, AdapterScope::loopbackOnly);
    // Two entries of the table are loopback, but lo:1 has no usable broadcast address under this
    // scope either.
    ASSERT_EQ (loopback.size(), 1u);
    EXPECT_EQ (ipv4ToText (loopback[0].address), "127.0.0.1");
    EXPECT_TRUE (getBroadcastInterfaces (table, AdapterScope::off).empty());
}

TEST (NetworkAdapters, LinkTypesFromASysfsTree)
{
    testing_support::TempDirectory sys ("corvane-sysnet");
    // Builds a folder like the one Linux keeps for each adapter: a type file ending in a line
    // break and, where asked for, a subfolder that marks the adapter as wireless.
    auto adapter = [&] (const char* name, const char* type, const char* extra = nullptr)
    {
        auto folder = sys.dir.getChildFile (name);
        folder.createDirectory();
        folder.getChildFile ("type").replaceWithText (juce::String (type) + "\n");
        if (extra != nullptr)
            folder.getChildFile (extra).createDirectory();
        return folder;
    };
    // Wired and wireless adapters both have type 1, so the wireless or phy80211 folder decides
    // between 0 and 1. Another type, or a folder that does not exist, gives 2.
    EXPECT_EQ (LinuxNetworkAdapters::linkTypeOf (adapter ("eth0", "1")), 0);
    EXPECT_EQ (LinuxNetworkAdapters::linkTypeOf (adapter ("wlan0", "1", "wireless")), 1);
    EXPECT_EQ (LinuxNetworkAdapters::linkTypeOf (adapter ("wlp2s0", "1", "phy80211")), 1);
    EXPECT_EQ (LinuxNetworkAdapters::linkTypeOf (adapter ("lo", "772")), 2);
    EXPECT_EQ (LinuxNetworkAdapters::linkTypeOf (sys.dir.getChildFile ("missing")), 2);

    // The machine's own list always holds the loopback adapter.
    LinuxNetworkAdapters system;
    const auto list = system.listAdapters();
    EXPECT_TRUE (std::any_of (list.begin(), list.end(), [] (const NetworkAdapter& a)
                              { return a.loopback && a.address == "127.0.0.1"; }));
    EXPECT_EQ (adapterScopeFromText ("off"), AdapterScope::off);
    EXPECT_EQ (adapterScopeFromText ("all"), AdapterScope::all);
    // An unknown text falls back to loopback, so a mistyped setting does not send broadcasts to
    // the network.
    EXPECT_EQ (adapterScopeFromText ("anything"), AdapterScope::loopbackOnly);
}

TEST (ZantorDiscovery, ConnectionKindOfEachAdapter)
{
    // The reply's connection kind is that of the adapter the reply came in on.
    DiscoveryRig rig ({{"eth-fixture", "127.0.0.1", "255.0.0.0", 0, false}});
    auto a = rig.switcher ("127.0.0.1", "Desk", "ZT-A");
    ASSERT_TRUE (rig.stepUntil ('a', keyA));
    EXPECT_EQ (rig.devices.getDevice (keyA)->connectionKind, ZantorDevices::wired);
}
