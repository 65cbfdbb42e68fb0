// The streaming console's device object against an emulated console over the virtual HID
// backend: its six mirrored console states, their write-backs, the radio-microphone rule,
// its source index map and its bridges, all live only while the console is synced.

#include "MessageLoop.h"
#include "devices/console/Quelby.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncTreeBridgeConverters.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;
using PresenterSoftware = TdSyncTypes::MiscSystem::PresenterSoftwareType;
using Gainwise = WirelessDevice::GainwiseMode;

namespace
{
// Only the transmit wait is changed, to 5 ms; the other timings keep the defaults of the struct.
HidSyncMultiClientConnection::Timing quickTiming()
{
    HidSyncMultiClientConnection::Timing t;
    t.transmitWaitMs = 5;
    return t;
}

/** The console, its HID face, the registry, the session's client and the device object;
    the object is attached but not switched on. */
struct StreamingConsoleTies : ::testing::Test
{
    // The emulated console is built before this body runs, so the single manual scan can find it.
    // The timer is stopped first, which leaves that scan as the one the fixture relies on.
    StreamingConsoleTies()
    {
        devices.stopTimer();
        devices.scan();
        device.commsTarget = hid.deviceId();
    }

    // A failed ASSERT inside a helper returns from the helper only, so after a time-out here the
    // failure is recorded but the calling test carries on.
    void connect()
    {
        device.active = true;
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return device.synced.get(); }));
    }

    /** Lets everything in flight land, so that a write that should not happen would have
        gone out: the check that nothing passes. What the console sent has reached the
        model, and what that posted in turn has run too. */
    void flush()
    {
        EXPECT_TRUE (settle());
        EXPECT_TRUE (deliverPostedMessages());
    }

    /** Waits until the deferred tree writes have left for the console, the console has
        taken every message, and what it sent back has reached the model. */
    bool settle()
    {
        // The order follows the path of a change: posted tree writes become messages, messages
        // leave the client, the console takes them, its replies go back. A later check made first
        // could pass trivially, because nothing would have been sent yet to wait for.
        if (!deliverPostedMessages())
            return false;

        // The limit applies to each connection separately, and the first one that does not drain
        // ends the wait with false.
        for (const auto& connection : client.getConnections())
            if (!connection->waitUntilSent (10000))
                return false;

        // The console takes whole messages on the message loop.
        if (!runMessageLoopUntil ([this]
                                  { return (int)console.received.size() == hid.messagesFromHost(); },
                                  10000))
            return false;

        // The replies are waited for only after the console has taken everything, since taking a
        // message is what may produce one. The last delivery then runs what their arrival posted.
        return hid.waitUntilSent (10000) && deliverPostedMessages();
    }

    /** Waits until the console's node holds the value. */
    bool consoleHas (const SyncNodePath& path, int index, const juce::Identifier& id, const juce::var& value)
    {
        // The node is looked up again on each poll, so the wait also works when the node is
        // replaced while it runs.
        return runMessageLoopUntil ([&]
                                    { return consoleNode (path, index).getProperty (id) == value; });
    }

    /** Returns the number of changes the console received (full-state requests aside). */
    int changesSent() const
    {
        // The count covers the whole life of the fixture, including what connecting sent. Tests
        // therefore note it once things have settled and compare with that number, never with
        // zero.
        int n = 0;

        for (const auto& message : console.received)
            if (!isFullStateRequestBlock (message))
                ++n;

        return n;
    }

    // A ValueTree is a handle to a shared node, so setting a property on the returned value
    // changes the console's own state and not a copy.
    juce::ValueTree consoleNode (const SyncNodePath& path, int index = -1) { return console.findNode (path, index); }

    // The order of these members matters. Each is built from ones above it, and destruction runs
    // in reverse, so the device goes first while the client and the registry it refers to still
    // exist.
    emulators::VirtualHidBackend backend;
    emulators::ConsoleEmulator console{emulators::consoleShapedState()};
    emulators::HidConsoleEmulator hid{backend, console, {"virtual-quelby", 56, "QLB-EMU-0001", 0x0100, 125, 32}};
    HidDevices devices{backend};
    SyncMultiClient client;
    Quelby device{client, devices, quickTiming()};
};
} // namespace

TEST_F (StreamingConsoleTies, NothingPassesUntilTheConsoleIsReady)
{
    device.presenterMode = true;
    flush();
    EXPECT_FALSE ((bool)consoleNode ({"SYSTEM"}).getProperty ("presenterMode"));

    connect();
    EXPECT_FALSE (device.presenterMode.get()) << "the console's value replaces the one set while not ready";
    EXPECT_EQ (device.presenterSoftware.get(), PresenterSoftware (1));
    EXPECT_EQ (device.gainwiseMode.get(), Gainwise (1));
    EXPECT_EQ (device.wirelessMicrophoneType.get(), WirelessMicrophoneType (2));
    EXPECT_EQ (device.channels[0].tone.depth.get(), 10);
    EXPECT_TRUE (device.channels[0].tone.enabled.get());
    EXPECT_FALSE ((bool)consoleNode ({"SYSTEM"}).getProperty ("presenterMode"));

    // The flag is checked without running the message loop, so switching off has to clear it at
    // once and not on a later turn.
    device.active = false;
    EXPECT_FALSE (device.synced.get());
    consoleNode ({"SYSTEM"}).setProperty ("presenterMode", true, nullptr);
    // A depth of 0.755 arrives as 75 in the last test, so 0.705 would show as 70 here if it got
    // through; the 10 checked below tells the two apart.
    consoleNode ({"CHANNEL"}, 0).setProperty ("channelDepth", 0.705, nullptr);
    flush();
    EXPECT_FALSE (device.presenterMode.get()) << "a console change does not reach the model while not ready";
    EXPECT_EQ (device.channels[0].tone.depth.get(), 10) << "the model keeps its last value";

    // Now the other direction: the model changes while the console is off, and nothing may reach
    // the console's tree.
    device.emergencyMuteActive = true;
    device.channels[1].tone.depth = 77;
    flush();
    EXPECT_FALSE ((bool)consoleNode ({"EMERGENCYMUTE"}).getProperty ("emergencyMuteActive"));
    // The model's whole percent is written as a float fraction widened to double, so 77 would
    // arrive as (double)0.77f. Comparing with plain 0.77 would pass even if the write had gone
    // out, because the two doubles differ.
    EXPECT_NE ((double)consoleNode ({"CHANNEL"}, 1).getProperty ("channelDepth"), (double)0.77f);
}

TEST_F (StreamingConsoleTies, AConsoleChangeSetsTheModelOnceAndIsNotSentBack)
{
    connect();
    // What connecting itself sends must be over before the count below is taken, or it would be
    // mistaken for an echo.
    ASSERT_TRUE (settle());
    std::vector<bool> values;
    // Declared after the vector it fills, so the connection is cut before the vector is destroyed.
    sigslot::scoped_connection watch = device.presenterMode.changed.connect ([&] (bool v)
                                                                             { values.push_back (v); });
    const auto sent = changesSent();

    consoleNode ({"SYSTEM"}).setProperty ("presenterMode", true, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return device.presenterMode.get(); }));
    flush();
    // The whole list is compared, so a second announcement of the same value would fail as well as
    // a wrong one.
    EXPECT_EQ (values, std::vector<bool>{true});
    EXPECT_EQ (changesSent(), sent);
}

TEST_F (StreamingConsoleTies, ModelChangesAreWrittenBack)
{
    connect();
    ASSERT_TRUE (settle());
    const auto sent = changesSent();

    device.presenterMode = true;
    // This reads the client's mirror straight after the assignment, before the loop has had a
    // turn, so the old value must still be there.
    EXPECT_FALSE ((bool)client.getRoot().getChildWithName ("SYSTEM").getProperty ("presenterMode")) << "written on a later turn of the loop";
    EXPECT_TRUE (consoleHas ({"SYSTEM"}, -1, "presenterMode", true));
    flush();
    EXPECT_EQ (changesSent(), sent + 1) << "one change, one message to the console";

    // Gainwise and presenter software both start at 1, as the first test shows, so 0 and 3 are
    // real changes. All four are set without a turn of the loop between them, and each must reach
    // its own node.
    device.gainwiseMode = Gainwise (0);
    device.txPad = true;
    device.presenterSoftware = PresenterSoftware (3);
    device.emergencyMuteActive = true;
    EXPECT_TRUE (consoleHas ({"RADIO", "RADIOTX"}, 0, "txGainwise", 0));
    EXPECT_TRUE (consoleHas ({"RADIO", "RADIOTX"}, 0, "txPad", true));
    EXPECT_TRUE (consoleHas ({"SYSTEM"}, -1, "presenterSoftware", 3));
    EXPECT_TRUE (consoleHas ({"EMERGENCYMUTE"}, -1, "emergencyMuteActive", true));
}

TEST_F (StreamingConsoleTies, ConsoleStatesReachTheModel)
{
    connect();
    auto tx = consoleNode ({"RADIO", "RADIOTX"}, 0);

    consoleNode ({"EMERGENCYMUTE"}).setProperty ("emergencyMuteActive", true, nullptr);
    consoleNode ({"SYSTEM"}).setProperty ("presenterSoftware", 2, nullptr);
    tx.setProperty ("txGainwise", 7, nullptr);
    tx.setProperty ("txPad", true, nullptr);
    // The four states may arrive on different turns of the loop, so one wait covers them together
    // and no order among them is required.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return device.emergencyMuteActive.get() && device.presenterSoftware.get() == PresenterSoftware (2) && device.gainwiseMode.get() == Gainwise (7) && device.txPad.get(); }));
}

TEST_F (StreamingConsoleTies, TheRadioMicrophoneIsOnlyKnownWhileTheTransmitterIsConnected)
{
    connect();
    auto tx = consoleNode ({"RADIO", "RADIOTX"}, 0);

    tx.setProperty ("txConnected", false, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return device.wirelessMicrophoneType.get() == noWirelessMicrophone; }));

    tx.setProperty ("txDeviceType", 5, nullptr);
    // Waiting for the raw type first proves that the change has arrived. Without this, the next
    // check could pass merely because the 5 was still on its way.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return device.transmitter.txDeviceType.get() == WirelessMicrophoneType (5); }));
    EXPECT_EQ (device.wirelessMicrophoneType.get(), noWirelessMicrophone);

    // Only the connected flag changes here, so the type 5 received while disconnected has to be
    // picked up from what is already stored.
    tx.setProperty ("txConnected", true, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return device.wirelessMicrophoneType.get() == WirelessMicrophoneType (5); }));

    device.wirelessMicrophoneType = WirelessMicrophoneType (9);
    flush();
    EXPECT_EQ ((int)tx.getProperty ("txDeviceType"), 5) << "never written to the tree";

    // The tree still holds 5, and a ValueTree announces nothing when a property is set to the
    // value it has, so a different type is needed to trigger the update.
    tx.setProperty ("txDeviceType", 6, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return device.wirelessMicrophoneType.get() == WirelessMicrophoneType (6); }))
        << "the next change replaces the local value";
}

TEST_F (StreamingConsoleTies, SourcesMapToTheirOwnInputSourceNodes)
{
    connect();

    for (size_t k = 0; k < Quelby::numSources; ++k)
    {
        // The expected values follow the node and not the record: record 3 maps to node 11, so its
        // gain must be 11 + 10 = 21 and its level 110 / 2 = 55.
        const int node = Quelby::sourceIndexes[k];
        EXPECT_EQ (device.sources[k].microphoneGain.get(), node + 10) << "record " << k;
        EXPECT_EQ (device.sources[k].level.get(), node * 10 / 2.0f) << "record " << k << " reads MIX " << node * 10;
    }

    EXPECT_EQ (std::vector<int> (Quelby::sourceIndexes.begin(), Quelby::sourceIndexes.end()), (std::vector<int>{0, 1, 2, 11, 8, 9}));

    device.sources[3].instrumentGain = 5;
    EXPECT_TRUE (consoleHas ({"INPUTSOURCE"}, 11, "inputInstrumentGain", 5));
    // Node 3 shares its number with the record that was changed, so a write that used the record
    // number as the node index would show here.
    EXPECT_EQ ((int)consoleNode ({"INPUTSOURCE"}, 3).getProperty ("inputInstrumentGain"), 23);
}

TEST_F (StreamingConsoleTies, ItsChannelsUseTheSquareGateRange)
{
    // Set before connecting, so the value comes in with the state taken at synchronisation and not
    // as a later change.
    consoleNode ({"CHANNEL"}, 2).setProperty ("noiseGateRange", 0.5, nullptr);
    connect();
    EXPECT_EQ (device.channels[2].processing.noiseGate.get().range, -25.0f);
}

TEST_F (StreamingConsoleTies, ReadinessCyclesKeepOneWriteBackAndRemakeTheBridges)
{
    connect();
    // The flag is flipped directly while the connection stays up. With the connect above that
    // makes three times ready, so a write-back added each time without removing the last would
    // leave three slots.
    device.synced = false;
    device.synced = true;
    device.synced = false;
    device.synced = true;

    EXPECT_EQ (device.presenterMode.changed.num_slots(), 1u) << "a property never has more than one write-back";

    ASSERT_TRUE (settle());
    const auto sent = changesSent();
    device.presenterMode = true;
    device.channels[0].tone.depth = 30;
    // The compressor is one value: a copy is changed and stored back whole, which makes it a
    // single change in the count below.
    auto c = device.channels[0].processing.compressor.get();
    c.threshold = -45.0f;
    device.channels[0].processing.compressor = c;
    EXPECT_TRUE (consoleHas ({"SYSTEM"}, -1, "presenterMode", true));
    EXPECT_TRUE (consoleHas ({"CHANNEL"}, 0, "channelDepth", (double)0.3f));
    // The threshold of -45 is expected as 0.25, compared with a tolerance because it is the result
    // of a floating-point conversion.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return std::abs ((double)consoleNode ({"CHANNEL"}, 0).getProperty ("compressorThreshold") - 0.25) < 1.0e-6; }));
    flush();
    EXPECT_EQ (changesSent(), sent + 3) << "each change is written once, not once per readiness cycle";
}

TEST_F (StreamingConsoleTies, ANewStateFromTheConsoleIsTakenWhole)
{
    connect();
    device.presenterMode = true;
    // The console must hold this value before it sends its whole state, or that state would bring
    // the old one back and the last check would fail.
    ASSERT_TRUE (consoleHas ({"SYSTEM"}, -1, "presenterMode", true));

    // The console changes, then sends its whole state, which replaces the mirror's root.
    console.getRoot().getChildWithName ("SYSTEM").setProperty ("presenterSoftware", 4, nullptr);
    // getChildWithName returns the first CHANNEL child, which is the one channels[0] mirrors. The
    // model shows whole percents and drops the fraction, so 0.755 becomes 75.
    console.getRoot().getChildWithName ("CHANNEL").setProperty ("channelDepth", 0.755, nullptr);
    // The request is handed straight to the console, so the full state comes without the client
    // asking and without a new connection.
    console.receive (fullStateRequestMessage());
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return device.presenterSoftware.get() == PresenterSoftware (4) && device.channels[0].tone.depth.get() == 75; }));

    EXPECT_TRUE (device.synced.get());
    EXPECT_TRUE (device.presenterMode.get());
}
