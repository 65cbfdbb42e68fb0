// Channel, current-channel, input-source and mix-send records bound by index to a
// console-shaped tree, before and after its full state arrives, and as the console's
// channel selection moves.

#include "SyncTestSupport.h"
#include "emulators/ConsoleShapedState.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncInputSource.h"

#include <gtest/gtest.h>

using namespace sync_test;
using emulators::ConsoleEmulator;

namespace
{
// Each test gets its own mirrored console and client, and decides itself whether its views are
// made before or after the state arrives.
struct ConsoleChannelRecords : ::testing::Test
{
    // Looks at the console's own tree, not the client's copy, so a check on it proves that a write
    // crossed the link.
    juce::ValueTree consoleNode (const SyncNodePath& path, int index = -1) { return m.console->findNode (path, index); }

    MirroredConsole m{std::make_unique<ConsoleEmulator> (emulators::consoleShapedState())};
};

/** Counts the notifications of one view and keeps the value it last saw. */
template <typename T>
struct ViewWatch : SyncPropertyBase<T>::Listener
{
    // Registers for as long as the watch lives. The view is held by reference and must outlive it,
    // so tests declare the watch after the record it observes.
    explicit ViewWatch (SyncProperty<T>& v)
        : view (v)
    {
        view.addListener (this);
    }
    ~ViewWatch() override { view.removeListener (this); }
    void syncPropertyChanged (SyncPropertyBase<T>&) override
    {
        ++calls;
        // Reads through the view during the callback, which shows that the new value is already in
        // place when listeners are told.
        last = view.get();
    }

    SyncProperty<T>& view;
    int calls = 0;
    T last{};
};
} // namespace

TEST_F (ConsoleChannelRecords, AChannelReadsDefaultsUntilTheStateArrivesThenTheConsolesValues)
{
    // Made before the connection, so the same object has to pick up the console's values later
    // without being rebuilt.
    TdSyncTypes::Channel channel (m.client, 3);
    EXPECT_EQ (channel.channelDepth.get(), 0.0f);
    EXPECT_EQ (channel.channelInputSource.get(), InputSourceType (0));
    EXPECT_FALSE (channel.channelBypassProcessing.get());

    m.connectAndSync();

    EXPECT_FLOAT_EQ (channel.channelDepth.get(), 0.405f);
    EXPECT_EQ (channel.channelInputSource.get(), InputSourceType (3));
    EXPECT_TRUE (channel.channelBypassProcessing.get());
    EXPECT_FLOAT_EQ (channel.effects.compressor.compressorThreshold.get(), 0.2f);
}

TEST_F (ConsoleChannelRecords, AChannelWritesToItsOwnNodeOnly)
{
    m.connectAndSync();
    TdSyncTypes::Channel channel (m.client, 4);

    // The write is asynchronous: posted messages are delivered first, then the mirror settles, and
    // only then is the console's tree read.
    channel.channelOutputMute.setAsync (true);
    testing_support::deliverPostedMessages();
    m.settle();

    // Goes through ten channels, so a write landing on a neighbour as well as on channel 4 would
    // be noticed.
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ ((bool)consoleNode ({"CHANNEL"}, c).getProperty ("channelOutputMute"), c == 4) << "channel " << c;
}

TEST_F (ConsoleChannelRecords, TheCurrentChannelFollowsTheSelectionWithEveryMember)
{
    m.connectAndSync();
    auto current = TdSyncTypes::makeCurrentChannel (m.client);
    // The emulated console starts with channel 2 selected. The input source equals the channel
    // number in this state, so it tells which channel is being read.
    EXPECT_EQ (current->channel.getIndex(), 2);
    EXPECT_EQ (current->channel.channelInputSource.get(), InputSourceType (2));

    ViewWatch<InputSourceType> sourceWatch (current->channel.channelInputSource);
    ViewWatch<float> thresholdWatch (current->channel.effects.compressor.compressorThreshold);

    // Changes the selection on the console's side, as if made at the device; the record is not
    // told directly.
    consoleNode ({"SYSTEM"}).setProperty ("systemChannelSelected", 5, nullptr);
    m.settle();

    EXPECT_EQ (current->channel.getIndex(), 5);
    EXPECT_EQ (current->channel.channelInputSource.get(), InputSourceType (5));
    EXPECT_FLOAT_EQ (current->channel.channelDepth.get(), 0.605f);
    EXPECT_FLOAT_EQ (current->channel.effects.compressor.compressorThreshold.get(), 0.3f) << "the processing blocks move too";
    // One move must give one notification, although the whole record is bound to another node.
    EXPECT_EQ (sourceWatch.calls, 1) << "listeners stay registered across the move";
    EXPECT_EQ (sourceWatch.last, InputSourceType (5));
    EXPECT_EQ (thresholdWatch.calls, 1);

    // A source change on the new channel reaches the same listener.
    consoleNode ({"CHANNEL"}, 5).setProperty ("channelInputSource", -1, nullptr);
    m.settle();
    // The -1 stored in the tree reads as the named "no source" value.
    EXPECT_EQ (sourceWatch.last, noInputSource);

    // Writes go to the selected channel, not to the one the record started on.
    current->channel.channelCueEnable.setAsync (true);
    testing_support::deliverPostedMessages();
    m.settle();
    EXPECT_TRUE ((bool)consoleNode ({"CHANNEL"}, 5).getProperty ("channelCueEnable"));
    // Channel 2, where the record started, must stay untouched after the move.
    EXPECT_FALSE ((bool)consoleNode ({"CHANNEL"}, 2).getProperty ("channelCueEnable"));
}

TEST_F (ConsoleChannelRecords, ACurrentChannelMadeBeforeTheStateMovesWhenItArrives)
{
    auto current = TdSyncTypes::makeCurrentChannel (m.client);
    // Without a selection to read, the record stands on channel 0 until the state brings the real
    // one.
    EXPECT_EQ (current->channel.getIndex(), 0);

    m.connectAndSync();
    EXPECT_EQ (current->channel.getIndex(), 2);
    EXPECT_EQ (current->channel.channelInputSource.get(), InputSourceType (2));
}

TEST_F (ConsoleChannelRecords, AnInputSourceAndItsSendsBindByIndex)
{
    m.connectAndSync();
    TdSyncTypes::InputSource source (m.client, 3);

    // The test state builds values from the index: microphone gain is 10 + index and instrument
    // gain 20 + index, so source 3 reads 13 and 23.
    EXPECT_EQ (source.inputMicrophoneGain.get(), 13);
    EXPECT_EQ (source.inputInstrumentGain.get(), 23);
    EXPECT_EQ (source.inputPower.get(), 1);
    EXPECT_TRUE (source.inputPhaseFlip.get());
    EXPECT_EQ (source.inputMicrophoneType.get(), InputComboType (3));

    // The sends of all sources lie in one run of MIX nodes, ten per source: send mix of source 3
    // is node 3 * 10 + mix, and its level is half the node number.
    for (int mix = 0; mix < TdSyncTypes::InputSource::numMixSends; ++mix)
    {
        EXPECT_FLOAT_EQ (source.mixSends[(size_t)mix]->mixLevelWithAnchor.get().level, (30 + mix) / 2.0f);
        EXPECT_FLOAT_EQ (source.mixSends[(size_t)mix]->mixLevelWithAnchor.get().anchor, 0.25f);
    }

    source.mixSends[9]->mixMute.setAsync (true);
    testing_support::deliverPostedMessages();
    m.settle();
    EXPECT_TRUE ((bool)consoleNode ({"MIX"}, 39).getProperty ("mixMute"));
    // Node 40 is the first send of source 4, directly after the last send of source 3, so a
    // position off by one is caught.
    EXPECT_FALSE ((bool)consoleNode ({"MIX"}, 40).getProperty ("mixMute"));
}

TEST_F (ConsoleChannelRecords, AnInputSourceMovesToAnotherSourceWithItsSendsAndListeners)
{
    m.connectAndSync();
    TdSyncTypes::InputSource source (m.client, 3);
    ViewWatch<int> gainWatch (source.inputMicrophoneGain);
    ViewWatch<TdSyncTypes::Mix::LevelWithAnchorT> sendWatch (source.mixSends[4]->mixLevelWithAnchor);

    // Rebinding takes effect within the call; the checks that follow read the new values without
    // settling the mirror.
    source.setIndex (7);

    EXPECT_EQ (source.getIndex(), 7);
    EXPECT_EQ (source.inputMicrophoneGain.get(), 17);
    EXPECT_EQ (source.inputDigitalGain.get(), 47);
    EXPECT_FALSE (source.inputPhaseFlip.get());
    for (int mix = 0; mix < TdSyncTypes::InputSource::numMixSends; ++mix)
        EXPECT_FLOAT_EQ (source.mixSends[(size_t)mix]->mixLevelWithAnchor.get().level, (70 + mix) / 2.0f) << "send " << mix;
    EXPECT_EQ (gainWatch.calls, 1) << "listeners stay registered and hear the new value once";
    EXPECT_EQ (sendWatch.calls, 1);
    // Send 4 of source 7 is node 74, whose level is 74 / 2 = 37.
    EXPECT_FLOAT_EQ (sendWatch.last.level, 37.0f);

    // The old source's changes are no longer heard; the new one's are.
    consoleNode ({"MIX"}, 34).setProperty ("mixLevelWithAnchor", "0.1|0.2", nullptr);
    // Node 34 is send 4 of the old source 3 and node 74 the same send of source 7. Both change
    // before the mirror settles, so the single extra call below must come from 74.
    consoleNode ({"MIX"}, 74).setProperty ("mixLevelWithAnchor", "0.3|0.4", nullptr);
    m.settle();
    EXPECT_EQ (sendWatch.calls, 2);
    // The text holds the level before the "|" and the anchor after it.
    EXPECT_FLOAT_EQ (sendWatch.last.level, 0.3f);
    EXPECT_FLOAT_EQ (sendWatch.last.anchor, 0.4f);

    // Writes and requests go to the new source's nodes only.
    source.mixSends[2]->mixDisabled.setAsync (true);
    source.mixSends[2]->mixLinkRequest.setAsync (true);
    source.inputPower.setAsync (5);
    testing_support::deliverPostedMessages();
    m.settle();
    EXPECT_TRUE ((bool)consoleNode ({"MIX"}, 72).getProperty ("mixDisabled"));
    EXPECT_FALSE ((bool)consoleNode ({"MIX"}, 32).getProperty ("mixDisabled"));
    // Tests for the property's presence rather than its value, since a node that got no request
    // does not have the property at all.
    EXPECT_TRUE (consoleNode ({"MIX"}, 72).hasProperty ("mixLinkRequest"));
    EXPECT_FALSE (consoleNode ({"MIX"}, 32).hasProperty ("mixLinkRequest"));
    EXPECT_EQ ((int)consoleNode ({"INPUTSOURCE"}, 7).getProperty ("inputPower"), 5);
    EXPECT_EQ ((int)consoleNode ({"INPUTSOURCE"}, 3).getProperty ("inputPower"), 1);
}

TEST_F (ConsoleChannelRecords, AnInputSourceMovedBeforeTheStateArrivesBindsToItsNewSourceThen)
{
    TdSyncTypes::InputSource source (m.client, 0);
    // There are no console values yet, so the move only changes which nodes the record will bind
    // to.
    source.setIndex (12);
    m.connectAndSync();

    EXPECT_EQ (source.inputMicrophoneGain.get(), 22);
    // Send 9 of source 12 is node 129, so its level is 64.5.
    EXPECT_FLOAT_EQ (source.mixSends[9]->mixLevelWithAnchor.get().level, 129 / 2.0f);
}
