/*
 * Drives the metering client against an emulated switcher and checks the request it sends, how it
 * turns a reply into its table of meter values, and when it connects, polls, waits and stops. The
 * client polls on its own, so most tests pump the message loop until an effect shows instead of
 * expecting it at once. Waits between connection attempts run on a ManualClock and end only when a
 * test advances it, while the pumping itself takes real time. The decoding test needs no server:
 * it hands crafted blobs straight to the client.
 */
#include "ZantorRemoteControlRig.h"
#include "switcher/ZantorOscMetersClient.h"

#include <gtest/gtest.h>

#include <memory>

using emulators::SwitcherOscServer;

namespace
{
/** Little-endian float32 values counting up from 1, with 64-bit masks put in at the given
    byte offsets. */
juce::MemoryBlock meterBlob (int entryCount, std::vector<std::pair<size_t, uint64_t>> masksAt = {}, size_t cutTo = 0)
{
    // Value v of entry e is e * 4 + v + 1, so entry 1 holds 5 to 8. No value is 0, which lets a
    // test tell a written entry from an untouched one.
    juce::MemoryOutputStream out;
    for (int i = 0; i < entryCount * 4; ++i)
        out.writeFloat (1.0f + (float)i);
    juce::MemoryBlock block = out.getMemoryBlock();
    // Each mask is inserted, not written over, and lengthens the block by 8 bytes. Offsets
    // therefore count the masks put in earlier: with two strip entries the first mask goes in at
    // 16 and the second at 16 + 8 + 32 = 56.
    for (const auto& [offset, mask] : masksAt)
    {
        juce::MemoryOutputStream m;
        m.writeInt64 ((juce::int64)mask);
        block.insert (m.getData(), m.getDataSize(), offset);
    }
    if (cutTo > 0)
        block.setSize (cutTo);
    return block;
}

juce::OSCMessage reply (const juce::MemoryBlock& blob, const char* address = "/meters/reply")
{
    // The outer braces matter: with parentheses this line would declare a function.
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    m.addBlob (blob);
    return m;
}

int metersRequestsSince (const SwitcherOscServer& server, size_t from)
{
    int n = 0;
    const auto all = server.getReceived();
    for (size_t i = from; i < all.size(); ++i)
        n += all[i].getAddressPattern().toString() == "/meters/request" ? 1 : 0;
    return n;
}

/** A meters client against the emulator on 127.0.0.1 (its second connection), on a clock
    the test moves. */
struct MetersRig
{
    explicit MetersRig (int port = 0)
        : server ("127.0.0.1", port)
    {
        make();
    }

    // Reads the server's port, so the server must exist first. Tests that step the clock by 1000
    // ms rely on the first reconnect number here.
    void make()
    {
        auto settings = switcher_testing::emulatorSettings (server.getPort());
        meters = std::make_unique<ZantorOscMetersClient> (settings, clock, ZantorMetersReconnectSettings{1000, 4000});
    }

    // The client is declared last so that it is destroyed first, while the clock and server it
    // uses still exist.
    ManualClock clock;
    SwitcherOscServer server;
    std::unique_ptr<ZantorOscMetersClient> meters;
};
} // namespace

TEST (ZantorOscMetersClient, TheFirstRequestLeavesAtOnceWithBothMasksAndTheReplyFillsTheTable)
{
    MetersRig rig;
    auto& m = *rig.meters;
    m.stripMeterMask = 0x8000000000000005ull;      // bits 0, 2 and one the switcher ignores
    m.processingMeterMask = 0x0000000004000000ull; // bit 26
    rig.server.setMeterValue (0, 0, -3.5f);
    rig.server.setMeterValue (3, 2, -7.25f);
    rig.server.setMeterValue (54, 3, -60.0f);
    m.host.set ("127.0.0.1");
    m.meteringEnabled.set (true);

    // No clock step is needed for the first request.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return metersRequestsSince (rig.server, 0) > 0; }));
    const auto first = rig.server.getReceived().front();
    ASSERT_EQ (first.size(), 1);
    ASSERT_TRUE (first[0].isBlob());
    // Two little-endian 64-bit masks. Bit 63 of the strip mask is the 0x80 in the eighth byte,
    // sent although no meter answers to it; processing bit 26 is the 4 in the fourth byte of the
    // second mask.
    const juce::uint8 expected[16] = {5, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 4, 0, 0, 0, 0};
    EXPECT_EQ (first[0].getBlob(), juce::MemoryBlock (expected, sizeof (expected)));

    // Entry 54 is the last one in this reply, so once it shows, the entries before it have been
    // decoded too.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return m.processingMeter (26).value (3) == -60.0f; }));
    EXPECT_EQ (m.masterMeter().value (0), -3.5f);
    EXPECT_EQ (m.stripMeter (2).value (2), -7.25f);
    EXPECT_EQ (m.stripMeter (0).value (1), SwitcherOscServer::meterValue (1, 1));
    EXPECT_EQ (m.stripMeter (1).value (0), 0.0f); // not asked for

    m.meteringEnabled.set (false);
    EXPECT_FALSE (m.connection.isConnected());
}

TEST (ZantorOscMetersClient, RepliesAreDecodedAsFarAsTheyReach)
{
    struct Case
    {
        const char* what;
        juce::OSCMessage received;
        // What handleReply returns: true once the second mask could be read. A cut to 28 bytes
        // leaves 4 of its 8 bytes and still counts; a cut to 26 leaves 2 and does not.
        bool whole;
        // Strip bit b fills entry 1 + b and processing bit b fills entry 28 + b, so strip bits 0
        // and 2 change entries 1 and 3, and processing bit 1 changes entry 29.
        std::vector<int> changedEntries; // besides the master entry
        bool masterChanged;
    };
    // Master (16 bytes), then mask 1 and its entries, then mask 2 and its entries.
    const std::vector<Case> cases{
        {"master only: no mask follows", reply (meterBlob (1)), false, {}, true},
        {"bits 0 and 2, then an empty mask", reply (meterBlob (3, {{16, 0b101}, {56, 0}})), true, {1, 3}, true},
        {"bit 30 is no meter", reply (meterBlob (1, {{16, 1ull << 30}, {24, 0}})), true, {}, true},
        {"processing bit 1", reply (meterBlob (2, {{16, 0}, {24, 0b10}})), true, {29}, true},
        {"a second mask cut to 4 bytes reads 0", reply (meterBlob (1, {{16, 0}, {24, 0}}, 28)), true, {}, true},
        {"no room for the second mask", reply (meterBlob (1, {{16, 0}}, 26)), false, {}, true},
        {"another address", reply (meterBlob (3, {{16, 0b101}, {56, 0}}), "/meters/other"), false, {}, false},
        {"an empty blob", reply (juce::MemoryBlock()), false, {}, false},
        {"no blob", juce::OSCMessage ("/meters/reply", juce::String ("x")), false, {}, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new client for each case starts with a table of zeros, so a value other than 0 can
        // only come from this reply.
        ZantorOscMetersClient meters;
        EXPECT_EQ (meters.handleReply (c.received), c.whole);
        EXPECT_EQ (meters.masterMeter().value (0) != 0.0f, c.masterChanged);
        for (int e = 1; e < ZantorMeters::numEntries; ++e)
        {
            const bool expectChanged = std::find (c.changedEntries.begin(), c.changedEntries.end(), e) != c.changedEntries.end();
            EXPECT_EQ (meters.entries[(size_t)e].value (0) != 0.0f, expectChanged) << "entry " << e;
        }
    }

    // A reply cut inside the second entry keeps the values read before the cut.
    ZantorOscMetersClient meters;
    // The cut at 46 bytes leaves the second strip entry 6 bytes: one whole float, the 9, and half
    // of the next.
    EXPECT_FALSE (meters.handleReply (reply (meterBlob (3, {{16, 0b11}, {56, 0}}, 16 + 8 + 16 + 6))));
    EXPECT_EQ (meters.stripMeter (0).value (3), 8.0f);
    EXPECT_EQ (meters.stripMeter (1).value (0), 9.0f);
    EXPECT_EQ (meters.stripMeter (1).value (2), 0.0f);
}

TEST (ZantorOscMetersClient, WithoutAUsableHostEnablingConnectsNothing)
{
    MetersRig rig;
    auto& m = *rig.meters;
    for (const auto* host : {"", "0.0.0.0"})
    {
        m.host.set (host);
        m.meteringEnabled.set (true);
        testing_support::pumpMessages (100);
        EXPECT_FALSE (m.connection.isConnected()) << host;
        EXPECT_EQ (rig.server.getAcceptedCount(), 0) << host;
        m.meteringEnabled.set (false);
    }
}

TEST (ZantorOscMetersClient, DisablingEndsPollingForGood)
{
    // Each disable waits for a poll or connect in flight; one that ran on would leave the
    // connection open or send after the disable returned.
    MetersRig rig;
    auto& m = *rig.meters;
    m.host.set ("127.0.0.1");
    // Every fourth round waits for the connection; the others disable at once, so the client may
    // be caught before or during its connect.
    for (int round = 0; round < 20; ++round)
    {
        m.meteringEnabled.set (true);
        if (round % 4 == 0)
        {
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return m.connection.isConnected(); }));
        }
        m.meteringEnabled.set (false);
        EXPECT_FALSE (m.connection.isConnected()) << round;
    }
    // The first pump lets requests already on their way reach the server before the mark is taken;
    // the second watches for new ones.
    testing_support::pumpMessages (100);
    const auto mark = rig.server.getReceived().size();
    testing_support::pumpMessages (200);
    EXPECT_EQ (metersRequestsSince (rig.server, mark), 0);
    EXPECT_FALSE (m.connection.isConnected());
}

TEST (ZantorOscMetersClient, ALateSwitcherIsConnectedAfterTheBackOff)
{
    // A port with nobody behind it yet: the first connect is refused.
    int port = 0;
    {
        // The probe only finds a free port and gives it up at the end of the block.
        SwitcherOscServer probe;
        port = probe.getPort();
    }
    ManualClock clock;
    ZantorOscMetersClient meters (switcher_testing::emulatorSettings (port), clock, ZantorMetersReconnectSettings{1000, 4000});
    meters.host.set ("127.0.0.1");
    meters.meteringEnabled.set (true);
    testing_support::pumpMessages (100);
    EXPECT_FALSE (meters.connection.isConnected());

    SwitcherOscServer server ("127.0.0.1", port);
    ASSERT_TRUE (server.isReady());
    // Before the back-off has passed on the client's clock nothing tries again.
    testing_support::pumpMessages (200);
    EXPECT_EQ (server.getAcceptedCount(), 0);

    clock.advanceMs (1000);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return meters.masterMeter().value (0) == SwitcherOscServer::meterValue (0, 0); }));
    EXPECT_EQ (server.getAcceptedCount(), 1);
    meters.meteringEnabled.set (false);
}

TEST (ZantorOscMetersClient, ADroppedConnectionIsMadeAgainAndPolled)
{
    MetersRig rig;
    auto& m = *rig.meters;
    m.host.set ("127.0.0.1");
    m.meteringEnabled.set (true);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return m.masterMeter().value (0) != 0.0f; }));

    rig.server.dropClients();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !m.connection.isConnected(); }));
    // The clock moves only after the client has noticed the loss; an earlier step could be over
    // before the wait it is meant to end has begun.
    rig.clock.advanceMs (1000);
    const auto mark = rig.server.getReceived().size();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return metersRequestsSince (rig.server, mark) > 0; }));
    EXPECT_EQ (rig.server.getAcceptedCount(), 2);
    EXPECT_TRUE (m.connection.isConnected());
    m.meteringEnabled.set (false);
}
