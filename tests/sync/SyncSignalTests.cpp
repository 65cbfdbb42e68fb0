/*
 * Checks signals: tree properties that store a value together with a toggle as binary data, so
 * that sending the same value again still alters the property and reaches the other side. A test
 * binds a signal to a node by path and index, sets it, and looks at the raw bytes, the messages
 * sent or the listener calls. setNow writes within the call, while setAsync leaves the write to
 * the message loop, which deliverPostedMessages runs. settle carries messages between client and
 * console without that loop, so an async set needs both calls, in that order, to reach the
 * console.
 */
#include "SyncTestSupport.h"
#include "sync/SyncSignal.h"

#include <gtest/gtest.h>

using namespace sync_test;

namespace
{
// Takes ints so that a braced list can hold values above 127, such as 0xff, which would be a
// narrowing error for a signed char.
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;

    for (auto v : values)
    {
        const auto c = static_cast<char> (v);
        block.append (&c, 1);
    }

    return block;
}

// A property that is absent or not binary gives an empty block, so a comparison with expected
// bytes fails instead of dereferencing null.
juce::MemoryBlock treeBytes (const juce::ValueTree& node, const juce::Identifier& id)
{
    const auto* block = node.getProperty (id).getBinaryData();
    return block != nullptr ? *block : juce::MemoryBlock();
}

struct ChangeCounter : SyncPropertyBase<int>::Listener
{
    void syncPropertyWillChange (SyncPropertyBase<int>&, const int&) override { ++willChanges; }
    // The value is read inside the callback, so the list shows what the property held at the
    // moment of notification.
    void syncPropertyChanged (SyncPropertyBase<int>& p) override { values.push_back (p.get()); }
    std::vector<int> values;
    int willChanges = 0;
};
} // namespace

TEST (SyncSignalTreeValue, GoldenBytes)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncSignal<bool> link (m.client, 0, {"MIX"}, "mixLinkRequest", false);
    SyncSignal<int> transport (m.client, 0, {"CHANNEL"}, "padTransportReqSignal", 0);
    SyncSignal<double> progress (m.client, 1, {"CHANNEL"}, "padProgressRequestSignal", 0.0);

    link.setNow (true);
    transport.setNow (3);
    // 0.5 is 0x3fe0000000000000 as a double, so in little-endian order six zero bytes come before
    // e0 3f.
    progress.setNow (0.5);

    const auto mixNode = m.client.getRoot().getChildWithName ("MIX");
    const auto channel0 = m.client.getRoot().getChildWithName ("CHANNEL");
    // var(true) is 01 01 02: a one-byte size, the size 1, the bool-true marker; then the toggle, true.
    EXPECT_EQ (treeBytes (mixNode, "mixLinkRequest"), bytes ({0x01, 0x01, 0x02, 0x01, 0x01, 0x02}));
    // var(3): size 5, int marker, 32-bit little-endian; toggle true.
    EXPECT_EQ (treeBytes (channel0, "padTransportReqSignal"), bytes ({0x01, 0x05, 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x02}));
    // var(0.5): size 9, double marker, little-endian IEEE double; toggle true.
    EXPECT_EQ (treeBytes (m.client.getRoot().getChild (5), "padProgressRequestSignal"),
               bytes ({0x01, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe0, 0x3f, 0x01, 0x01, 0x02}));

    // A value tree reports a set only if the new value differs from the old one. The toggle going
    // from true (02) to false (03) is what makes this repeat a change.
    transport.setNow (3);
    EXPECT_EQ (treeBytes (channel0, "padTransportReqSignal"), bytes ({0x01, 0x05, 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x03}))
        << "the same value again: only the toggle flips";
}

TEST (SyncSignalSending, TheSameValueTwiceGivesTwoMessagesAndTwoNotifications)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncSignal<int> signal (m.client, 1, {"CHANNEL"}, "channelSignal", 0);
    ChangeCounter counter;
    signal.addListener (&counter);

    signal.setNow (3);
    signal.setAsync (3);
    testing_support::deliverPostedMessages();

    EXPECT_EQ (m.changesSent(), 2);
    EXPECT_EQ (counter.values, (std::vector<int>{3, 3}));
    EXPECT_EQ (counter.willChanges, 0) << "a signal only reports the change";
    m.settle();
    EXPECT_EQ (treeBytes (m.console->findNode ({"CHANNEL"}, 1), "channelSignal"), treeBytes (signal.getNode(), "channelSignal"));
    // The counter is declared after the signal and so is destroyed before it, hence the removal by
    // hand.
    signal.removeListener (&counter);
}

TEST (SyncSignalSending, TwoAsyncSetsBeforeTheWriteGiveOneMessage)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncSignal<int> signal (m.client, 1, {"CHANNEL"}, "channelSignal", 0);

    signal.setAsync (1);
    signal.setAsync (2);
    testing_support::deliverPostedMessages();

    EXPECT_EQ (m.changesSent(), 1);
    EXPECT_EQ (signal.get(), 2);
}

TEST (SyncSignalSending, AConsoleSignalReachesTheListenersEachTime)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncSignal<int> signal (m.client, 1, {"CHANNEL"}, "channelSignal", 0);
    ChangeCounter counter;
    signal.addListener (&counter);

    // This signal is bound to the console's own tree, so its two writes queue two messages with
    // the same 7 and opposite toggles.
    SyncSignal<int> consoleSide (*m.console, 1, {"CHANNEL"}, "channelSignal", 0);
    consoleSide.setNow (7);
    consoleSide.setNow (7);
    m.settle();

    EXPECT_EQ (counter.values, (std::vector<int>{7, 7}));
    EXPECT_EQ (m.changesSent(), 0) << "the received signal is not echoed";
    signal.removeListener (&counter);
}

TEST (SyncSignalReading, MissingPlainAndUnreadableValues)
{
    MirroredConsole m;
    m.connectAndSync();
    // Child 5 is the second CHANNEL, the node that index 1 reaches. Writing to it directly
    // bypasses the signal's encoding.
    auto node = m.client.getRoot().getChild (5);
    SyncSignal<int> signal (m.client, 1, {"CHANNEL"}, "channelSignal", 4);
    EXPECT_EQ (signal.get(), 4) << "missing: the default";
    EXPECT_FALSE (node.hasProperty ("channelSignal")) << "a read never writes";

    // 6 differs from the default 4, so the checks below can tell a kept value from a return to the
    // default.
    signal.setNow (6);
    node.setProperty ("channelSignal", 5, nullptr);
    EXPECT_EQ (signal.get(), 6) << "a plain integer is not a signal value: the last pair stays";

    // A value whose array count far exceeds its bytes: refused before decoding.
    node.setProperty ("channelSignal", bytes ({0x01, 0x02, 0x07, 0x04, 0xff, 0xff, 0xff, 0x7f}), nullptr);
    EXPECT_EQ (signal.get(), 6);

    node.setProperty ("channelSignal", bytes ({0x01, 0x05, 0x01, 0x09, 0x00, 0x00, 0x00}), nullptr);
    EXPECT_EQ (signal.get(), 9) << "a value without toggle reads with the toggle false";

    // Converting 1.0e300 straight to int is undefined in C++, so the value has to be limited
    // first.
    node.setProperty ("channelSignal", SyncSignal<double>::encode ({1.0e300, true}), nullptr);
    EXPECT_EQ (signal.get(), std::numeric_limits<int>::max()) << "a double out of range is clamped";

    // Removal is not treated like an unreadable value: the last pair is dropped and the default
    // returns.
    node.removeProperty ("channelSignal", nullptr);
    EXPECT_EQ (signal.get(), 4);
}

TEST (SyncSignalReading, ABoolSignalAfterConstructionWritesTrueTwice)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncSignal<bool> signal (m.client, {"SYSTEM"}, "restartRequest");

    signal.setNow (true);
    EXPECT_EQ (treeBytes (m.client.getRoot().getChildWithName ("SYSTEM"), "restartRequest"), bytes ({1, 1, 2, 1, 1, 2}));
}

TEST (SyncSignalBinding, UnboundIgnoresWritesAndRebindsOnAFullState)
{
    MirroredConsole m;
    SyncSignal<int> signal (m.client, {"SYSTEM"}, "restartRequest", 1);
    signal.setNow (5);
    EXPECT_EQ (signal.get(), 5);

    // The full state brings a new root. The signal binds to it and reads afresh, which discards
    // the 5 set while unbound.
    m.connectAndSync();
    EXPECT_EQ (signal.get(), 1) << "the console's tree lacks it: the default";
    signal.setAsync (2);
    signal.setAsync (3);
    testing_support::deliverPostedMessages();
    m.settle();
    // The closing 2 is a toggle of true, flipped once from false. Two separate writes would have
    // turned it back to false (3).
    EXPECT_EQ (treeBytes (m.console->findNode ({"SYSTEM"}), "restartRequest"), bytes ({1, 5, 1, 3, 0, 0, 0, 1, 1, 2}));
}

TEST (SyncSignalLifetime, DestroyingASignalSendsItsPendingValue)
{
    MirroredConsole m;
    m.connectAndSync();
    {
        SyncSignal<int> signal (m.client, {"SYSTEM"}, "restartRequest", 0);
        // No message loop runs after this, so the one message can come only from the destructor at
        // the closing brace.
        signal.setAsync (8);
    }
    EXPECT_EQ (m.changesSent(), 1);
}

TEST (SyncSignalReading, ABlockHoldingOnlyTheValueDecodesWithTheToggleFalse)
{
    const auto decoded = SyncSignal<int>::decode (bytes ({0x01, 0x05, 0x01, 0x09, 0x00, 0x00, 0x00}));
    EXPECT_EQ (static_cast<int> (decoded.value), 9);
    // An empty var would also convert to false, so the type is checked separately.
    EXPECT_TRUE (decoded.toggle.isBool());
    EXPECT_FALSE (static_cast<bool> (decoded.toggle));
}
