/*
 * Follows a value tree as it is mirrored between a client and an emulated console, from the first
 * full state through single changes, lost connections and unreadable data. On connecting, the
 * client asks for the whole state and counts as synced once it arrives; after that, a tree change
 * on either side travels as one binary message. Applying a received change makes the tree report
 * it again, and the echo filter drops the identical message that results. Tests call settle for a
 * complete exchange, deliverPending to stop partway, or handleMessage to hand in bytes directly.
 * link->sent holds the client's messages, console->sent the console's.
 */
#include "SyncTestSupport.h"
#include "sync/Sync.h"

#include <gtest/gtest.h>

using namespace sync_test;

namespace
{
// The first byte of a message. The numbers are spelled out here, so a changed value in the library
// makes these tests fail.
constexpr int kindPropertyChanged = 1;
constexpr int kindFullSync = 2;

// Builds a full-state message independently of the client: the kind byte, then the tree in JUCE's
// own stream format.
juce::MemoryBlock fullStateOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    out.writeByte (kindFullSync);
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::ValueTree firstChannel (const SyncTree& tree)
{
    return tree.getRoot().getChildWithName ("CHANNEL");
}

/** Sets another property whenever the watched one changes, as a page reacting to the console would. */
struct FollowUp : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
    {
        // Setting channelFader calls this listener again. The test on the name ends that second
        // call.
        if (property == juce::Identifier ("channelMute"))
            node.setProperty ("channelFader", 0.0, nullptr);
    }
};
} // namespace

TEST (SyncTreeMirror, FillsFromTheConsolesFullState)
{
    MirroredConsole m;
    EXPECT_FALSE (m.client.hasRoot());

    m.connectAndSync();

    ASSERT_TRUE (m.client.hasRoot());
    EXPECT_TRUE (m.client.isSynced());
    // Compares type, properties and children. The two roots are separate nodes, so == would be
    // false.
    EXPECT_TRUE (m.client.getRoot().isEquivalentTo (m.console->getRoot()));
    EXPECT_EQ ((int)firstChannel (m.client).getProperty ("channelInputSource"), 0);
    EXPECT_EQ (m.client.getRoot().getChildWithName ("RADIO").getChildWithName ("RADIOTX").getProperty ("txDeviceType"), juce::var (2));
    ASSERT_EQ (m.link->sent.size(), 1u);
    EXPECT_TRUE (isFullStateRequestBlock (m.link->sent[0])) << "the request is the only thing the client sent";
}

TEST (SyncTreeMirror, ConsoleChangeIsAppliedAndNotEchoed)
{
    MirroredConsole m;
    m.connectAndSync();

    m.console->findNode ({"CHANNEL"}, 1).setProperty ("channelName", "Producer", nullptr);
    ASSERT_EQ (m.console->sent.size(), 2u) << "full state, then the change";
    m.settle();

    // Child 5 of the root is the same channel that findNode reaches with index 1.
    EXPECT_EQ (m.client.getRoot().getChild (5).getProperty ("channelName").toString(), "Producer");
    EXPECT_EQ (m.changesSent(), 0) << "the re-encoded change is byte-identical and suppressed";
}

TEST (SyncTreeMirror, EveryKindOfConsoleChangeIsMirroredWithoutEcho)
{
    MirroredConsole m;
    m.connectAndSync();
    auto root = m.console->getRoot();

    juce::ValueTree pad ("PAD");
    pad.setProperty ("padName", "Applause", nullptr);
    pad.setProperty ("padGain", 0.5, nullptr);
    pad.setProperty ("padData", juce::MemoryBlock ("\x01\x02", 2), nullptr);
    // The pad gets its properties before it is appended, so they travel inside the message for the
    // new child.
    root.appendChild (pad, nullptr);
    // The indices from here on count positions left by the step before, so the mirror matches only
    // if the messages are applied in order.
    root.moveChild (0, 3, nullptr);
    root.getChild (1).removeProperty ("recordingCompressionQuality", nullptr);
    root.removeChild (2, nullptr);
    root.setProperty ("presetName", "Evening show", nullptr);
    m.settle();

    EXPECT_TRUE (m.client.getRoot().isEquivalentTo (root));
    EXPECT_EQ (m.changesSent(), 0);
}

TEST (SyncTreeMirror, ListenersFollowUpChangeIsSentButTheEchoIsNot)
{
    MirroredConsole m;
    m.connectAndSync();
    FollowUp followUp;
    // JUCE keeps listeners with the ValueTree object they were added to, not with the shared node.
    // This named handle must therefore live as long as the listening should.
    auto clientChannel = firstChannel (m.client);
    clientChannel.addListener (&followUp);

    m.console->findNode ({"CHANNEL"}).setProperty ("channelMute", true, nullptr);
    m.link->deliverPending(); // to the client only: the client's follow-up is now queued for the console

    // Two properties changed on the client while the message was applied. The mute matches the
    // incoming message and is dropped; the fader differs and is sent.
    ASSERT_EQ (m.changesSent(), 1);
    const auto& sent = m.link->sent.back();
    EXPECT_EQ (kindOf (sent), kindPropertyChanged);
    EXPECT_TRUE (sent.toString().contains ("channelFader"));

    m.link->deliverPending();
    EXPECT_EQ ((double)m.console->findNode ({"CHANNEL"}).getProperty ("channelFader"), 0.0);
    EXPECT_EQ (m.console->sent.size(), 2u) << "the console does not echo the follow-up back";
    clientChannel.removeListener (&followUp);
}

TEST (SyncTreeMirror, OneChangeBroadcastPerFullStateAndNothingSentWhileHandlingIt)
{
    MirroredConsole m;
    BroadcastCounter broadcasts (m.client);
    m.link->connect();
    // settle is avoided because it would dispatch the broadcast itself; here the message loop has
    // to deliver it.
    m.link->deliverPending();
    testing_support::runMessageLoopUntil ([&]
                                          { return broadcasts.count > 0; },
                                          2000);
    // Runs whatever is still posted, so a second broadcast for the same state would be counted.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (broadcasts.count, 1);

    const auto secondState = fullStateOf (m.console->getRoot());
    m.client.handleMessage (secondState.getData(), secondState.getSize());
    testing_support::runMessageLoopUntil ([&]
                                          { return broadcasts.count > 1; },
                                          2000);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (broadcasts.count, 2);
    EXPECT_EQ (m.changesSent(), 0);
}

TEST (SyncTreeMirror, AChangeBeforeTheFirstFullStateFindsNoNode)
{
    MirroredConsole m;
    m.link->connect(); // the request is queued, nothing answered yet

    juce::MemoryOutputStream change;
    change.writeByte (kindPropertyChanged);
    // A path of length 0 means the root itself, so the message is well formed and has no effect
    // merely because there is no tree.
    change.writeCompressedInt (0);
    change.writeString ("x");
    juce::var (1).writeToStream (change);
    m.client.handleMessage (change.getData(), change.getDataSize());

    EXPECT_FALSE (m.client.hasRoot());
    EXPECT_FALSE (m.client.isSynced());
}

TEST (SyncTreeMirror, LocalChangeAfterDeactivationIsDroppedAndReplacedByTheNextFullState)
{
    MirroredConsole m;
    m.connectAndSync();
    m.client.deactivate();
    EXPECT_FALSE (m.client.isSynced());

    // The mirror keeps its tree while inactive, so the edit succeeds locally but sends nothing.
    firstChannel (m.client).setProperty ("channelName", "Lost", nullptr);
    EXPECT_EQ (m.changesSent(), 0);

    m.client.activate (0);
    m.settle();
    EXPECT_TRUE (m.client.isSynced());
    // The channel is looked up again because the full state has replaced the root; the edited node
    // belongs to the old tree.
    EXPECT_EQ (firstChannel (m.client).getProperty ("channelName").toString(), "Host");
}

TEST (SyncTreeFullStateRequest, IsAnsweredOnlyWhenThereIsSomethingToSend)
{
    MirroredConsole m;
    const auto& request = fullStateRequestMessage();

    m.client.handleMessage (request.getData(), request.getSize());
    EXPECT_TRUE (m.link->sent.empty()) << "no tree yet: ignored";

    m.connectAndSync();
    const auto sentBefore = m.link->sent.size();
    m.client.handleMessage (request.getData(), request.getSize());
    ASSERT_EQ (m.link->sent.size(), sentBefore + 1);
    EXPECT_EQ (m.link->sent.back(), fullStateOf (m.client.getRoot())) << "byte 2 and the whole tree";

    m.client.deactivate(); // fails over to the same link, which is asked again and not answered yet
    EXPECT_FALSE (m.client.isSynced());
    // Counted after deactivate, because switching back to the link has already sent a new request.
    const auto sentWhileWaiting = m.link->sent.size();
    m.client.handleMessage (request.getData(), request.getSize());
    EXPECT_EQ (m.link->sent.size(), sentWhileWaiting) << "an unsynced client's answer is dropped";
}

TEST (SyncTreeFullStateRequest, RecognisesExactlyTheFourBytes)
{
    const unsigned char request[] = {0xad, 0x10, 0xa7, 0xb0, 0x00};
    const unsigned char other[] = {0xad, 0x10, 0xa7, 0xb1};
    EXPECT_TRUE (isFullStateRequest (request, 4));
    // The same array with its fifth byte included: the length must be exactly four, not at least
    // four.
    EXPECT_FALSE (isFullStateRequest (request, 5));
    EXPECT_FALSE (isFullStateRequest (request, 3));
    EXPECT_FALSE (isFullStateRequest (other, 4));
    EXPECT_EQ (fullStateRequestMessage().getSize(), 4u);
    EXPECT_TRUE (isFullSyncMessage ("\x02", 1));
    EXPECT_FALSE (isFullSyncMessage ("\x01", 1));
    EXPECT_FALSE (isFullSyncMessage (nullptr, 0));
}

TEST (SyncTreeFullStateRequest, FiveBytesStartingWithTheRequestAreAnIgnoredChange)
{
    MirroredConsole m;
    m.connectAndSync();
    // A deep copy is needed, as getRoot returns a handle that would show any change made to the
    // mirror.
    const auto before = m.client.getRoot().createCopy();
    const unsigned char fiveBytes[] = {0xad, 0x10, 0xa7, 0xb0, 0x00};

    m.client.handleMessage (fiveBytes, sizeof (fiveBytes));

    EXPECT_TRUE (m.client.getRoot().isEquivalentTo (before));
    // The one message is the request from connecting, so the client neither answered these bytes
    // nor asked again.
    EXPECT_EQ (m.link->sent.size(), 1u);
}

TEST (SyncTreeUnreadableFullState, KeepsTheMirrorAndAsksAgainOnce)
{
    MirroredConsole m;
    m.connectAndSync();
    BroadcastCounter broadcasts (m.client);
    // Comparing value trees with == asks whether they are the same node, so the checks below show
    // whether the root was replaced, even by equal content.
    const auto rootBefore = m.client.getRoot();
    const unsigned char unreadable[] = {0x02, 0x00}; // a tree with no type
    // The type name breaks off before the zero byte that ends a JUCE string.
    const unsigned char truncated[] = {0x02, 'C', 'O', 'N'};

    m.client.handleMessage (unreadable, sizeof (unreadable));
    EXPECT_EQ (m.client.getRoot(), rootBefore);
    EXPECT_TRUE (m.client.isSynced());
    ASSERT_EQ (m.link->sent.size(), 2u);
    EXPECT_TRUE (isFullStateRequestBlock (m.link->sent[1]));

    m.client.handleMessage (truncated, sizeof (truncated));
    EXPECT_EQ (m.link->sent.size(), 2u) << "only one more request";
    // A broadcast still waiting would be delivered here, so the zero below is not just a matter of
    // timing.
    m.client.dispatchPendingMessages();
    EXPECT_EQ (broadcasts.count, 0);

    m.settle(); // the console answers the repeated request with a good full state
    EXPECT_NE (m.client.getRoot(), rootBefore);
    m.client.handleMessage (unreadable, sizeof (unreadable));
    EXPECT_EQ (m.link->sent.size(), 3u) << "a good full state allows a new request";
}

TEST (SyncTreeUnreadableFullState, LeavesAnEmptyMirrorEmpty)
{
    MirroredConsole m;
    m.link->connect();
    // Removes the request made on connecting, so the one counted below is the repeat caused by the
    // unreadable state.
    m.link->sent.clear();
    const unsigned char unreadable[] = {0x02, 0x00};

    m.client.handleMessage (unreadable, sizeof (unreadable));

    EXPECT_FALSE (m.client.hasRoot());
    EXPECT_FALSE (m.client.isSynced());
    ASSERT_EQ (m.link->sent.size(), 1u);
    EXPECT_TRUE (isFullStateRequestBlock (m.link->sent[0]));
}

TEST (SyncEchoFilter, DropsOnlyTheMessageBeingApplied)
{
    struct Recorder : SyncTreeServer
    {
        void send (const void* data, std::size_t size) override { sent.emplace_back (data, size); }
        // Opens the protected replaceRoot to the test; loading a root this way sends nothing, as
        // the count of 1 below shows.
        void load (const juce::ValueTree& t) { replaceRoot (t); }
        std::vector<juce::MemoryBlock> sent;
    } server;

    server.load (juce::ValueTree ("ROOT").setProperty ("a", 1, nullptr));
    server.getRoot().setProperty ("a", 2, nullptr);
    ASSERT_EQ (server.sent.size(), 1u) << "a server sends regardless of the synced flag";

    // Copies the message, because the list it comes from is cleared below.
    auto echo = server.sent[0];
    // Puts the old value back so that applying the message really changes a from 1 to 2. If a were
    // still 2, the tree would report nothing and the filter would not be exercised.
    server.getRoot().setProperty ("a", 1, nullptr);
    server.sent.clear();
    server.handleMessage (echo.getData(), echo.getSize());
    EXPECT_EQ ((int)server.getRoot().getProperty ("a"), 2);
    EXPECT_TRUE (server.sent.empty());
}
