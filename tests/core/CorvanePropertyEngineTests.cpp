/*
 * Checks how CorvanePropertyEngine ties its page-side properties to the console that is selected,
 * to that console's selected channel and to the channel's input source. Each test plugs a console
 * whose state tree has been shaped beforehand, selects it, and then drives the engine from one of
 * two ends. A page edit is a set() on an engine property: it shows in the session's record at once
 * and in the console's tree after the message loop has run. A console change starts as a write to
 * the tree and comes back through the message loop, so the tests wait for it before they look at
 * the engine.
 */
#include "ConsoleEngineFixture.h"

#include "core/CorvanePropertyEngine.h"

#include <cmath>

using testing_support::pumpMessages;
using testing_support::runMessageLoopUntil;

namespace
{
/** A session, the shell's selected device and a property engine that lives from the start. */
struct PropertyEngineFixture : ConsoleEngineFixture
{
    // The base set-up runs first because the engine's constructor takes the console tree and the
    // dereferenced session. The engine is built while selectedDevice still holds UID{}, so a
    // test's selection is a change it has to notice.
    void SetUp() override
    {
        ConsoleEngineFixture::SetUp();
        engine = std::make_unique<CorvanePropertyEngine> (consoleTree(), *session, selectedDevice);
        noSourceConnection = engine->noSource.connect ([this]
                                                       { ++noSourceCount; });
    }

    // Undoes SetUp in reverse: first the slot that captures this fixture, then the engine, and
    // last the session and tree it was built on.
    void TearDown() override
    {
        noSourceConnection.disconnect();
        engine.reset();
        ConsoleEngineFixture::TearDown();
    }

    /** Plugs, switches on and selects a console. */
    UID selectConsole (uint16_t productId, uint32_t deviceClass, std::function<void (juce::ValueTree&)> shape)
    {
        // The shape goes in with the plugging, so the tree already names its channel and source
        // when selectedDevice changes. Tests read the links right after this returns, without
        // running the message loop, so linking has to be finished by the end of set().
        const auto key = plugConsole (productId, deviceClass, std::move (shape));
        EXPECT_TRUE (switchOn (key));
        selectedDevice.set (key);
        return key;
    }

    /** The console selects another channel; true once the engine follows. */
    bool consoleSelectsChannel (int channel)
    {
        // SYSTEM is addressed with -1, where CHANNEL and INPUTSOURCE calls pass an index. Choose a
        // channel other than the current one: the current one meets the condition before anything
        // has happened.
        consoleSets ({"SYSTEM"}, -1, "systemChannelSelected", channel);
        return runMessageLoopUntil ([&]
                                    { return engine->selectedChannel.get() == channel; });
    }

    // The engine reacts to later set() calls on this property, so the property has to outlive it;
    // being declared first, it is destroyed after it.
    Property_Base<UID> selectedDevice{UID{}};
    std::unique_ptr<CorvanePropertyEngine> engine;
    sigslot::scoped_connection noSourceConnection;
    // Selecting a console may already raise this, so tests compare it with an earlier reading and
    // not with a fixed number.
    int noSourceCount = 0;
};

// Builds the shape for selectConsole. A source of -2 leaves the channel's source as it is, because
// -1 is a real value meaning that the channel has none. The default hosted device, 85, is one
// without processing of its own.
std::function<void (juce::ValueTree&)> selectingChannel (int channel, int source = -2, int hostedProductId = 85)
{
    return [=] (juce::ValueTree& state)
    {
        auto system = state.getChildWithName ("SYSTEM");
        system.setProperty ("systemChannelSelected", channel, nullptr);
        system.setProperty ("usbHostOnUsb2", hostedProductId, nullptr);

        if (source != -2)
        {
            // Counts CHANNEL children only: the && skips the increment for other node types.
            // Channel 3 is therefore the fourth CHANNEL node, wherever it sits among its siblings.
            int n = 0;
            for (auto child : state)
                if (child.hasType ("CHANNEL") && n++ == channel)
                    child.setProperty ("channelInputSource", source, nullptr);
        }
    };
}
} // namespace

// The fixture's values differ by index, so a link to the wrong record shows up. Channel 3 has
// depth 40 and channel 1 has 20; source 5 has the gains 15, 25 and 45, and source 1 has a
// microphone gain of 11.
TEST_F (PropertyEngineFixture, SelectingAConsoleLinksTheSelectedChannelAndItsSource)
{
    const auto key = selectConsole (48, DeviceClass::halvex, selectingChannel (3, 5));
    auto& record = session->getHalvexState (key);

    EXPECT_EQ (engine->getLinkedDevice(), key);
    EXPECT_EQ (engine->selectedChannel.get(), 3);
    EXPECT_EQ (engine->selectedSource.get(), InputSourceType (5));
    EXPECT_TRUE (engine->sourceBeyondCombo4.get());
    EXPECT_FALSE (engine->sourceIsUsb2Main.get());

    // Channel members from channel record 3, source members from source record 5.
    EXPECT_EQ (engine->tone.depth.get(), 40);
    EXPECT_EQ (engine->sourceMicrophoneType.get(), record.inputs[5].microphoneType.get());
    EXPECT_EQ (engine->sourceMicrophoneType.get(), 5);
    EXPECT_EQ (engine->sourcePower.get(), true);
    EXPECT_EQ (engine->hostedDeviceType.get(), 85);
    EXPECT_EQ (engine->eqModes[2].get(), TdSyncTypes::EqParam::EQParamMode (1));

    // The gain mirrors come from the tree's source 5.
    EXPECT_EQ (engine->sourceMicrophoneGain.get(), 15);
    EXPECT_EQ (engine->sourceInstrumentGain.get(), 25);
    EXPECT_EQ (engine->sourceDigitalGain.get(), 45);

    // A page edit reaches the console through the slot.
    engine->tone.depth.set (66);
    // The record is checked without a wait, the tree with one. The page and the record hold
    // percent while the tree holds a fraction, so 66 is looked for as 0.66, with a tolerance for
    // rounding.
    EXPECT_EQ (record.channels[3].depthSparklePunch.depth.get(), 66);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return std::abs ((double)consoleValue ({"CHANNEL"}, 3, "channelDepth") - 0.66) < 1e-6; }));
}

TEST_F (PropertyEngineFixture, AChannelChangeOnTheConsoleRelinks)
{
    const auto key = selectConsole (48, DeviceClass::halvex, selectingChannel (3, 5));
    auto& record = session->getHalvexState (key);

    ASSERT_TRUE (consoleSelectsChannel (1));
    // Depth 20 belongs to channel 1 and gain 11 to source 1, so the channel links and the source
    // links have both moved.
    EXPECT_EQ (engine->tone.depth.get(), 20);
    EXPECT_EQ (engine->selectedSource.get(), InputSourceType (1));
    EXPECT_EQ (engine->sourceMicrophoneGain.get(), 11);
    EXPECT_FALSE (engine->sourceBeyondCombo4.get());

    engine->tone.depth.set (33);
    engine->hpf.frequency.set (120.0f);
    EXPECT_EQ (record.channels[1].depthSparklePunch.depth.get(), 33);
    EXPECT_EQ (record.channels[1].hpfFrequency.get(), 120.0f);
    EXPECT_EQ (record.channels[3].depthSparklePunch.depth.get(), 40) << "the old channel is no longer linked";

    // Channel 9 of a four-channel console is the hosted device's channel.
    ASSERT_TRUE (consoleSelectsChannel (9));
    EXPECT_TRUE (engine->sourceIsUsb2Main.get());
    EXPECT_EQ (engine->tone.depth.get(), 100);
    // The hosted channel has its record in extraChannel, outside the channels array, so the edit
    // must arrive there.
    engine->deesser.threshold.set (-30.0f);
    EXPECT_EQ (record.extraChannel.deesserThreshold.get(), -30.0f);
}

TEST_F (PropertyEngineFixture, AnotherSourceOnTheSelectedChannelIsFollowed)
{
    const auto key = selectConsole (48, DeviceClass::halvex, selectingChannel (3, 5));
    auto& record = session->getHalvexState (key);
    ASSERT_EQ (engine->sourceMicrophoneType.get(), 5);

    // The selected channel stays 3 and only its source changes, from 5 to 7. The source members
    // must move while the channel members keep their links.
    consoleSets ({"CHANNEL"}, 3, "channelInputSource", 7);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return engine->selectedSource.get() == InputSourceType (7); }));
    EXPECT_TRUE (engine->sourceBeyondCombo4.get());
    EXPECT_EQ (engine->sourceMicrophoneType.get(), 7);
    EXPECT_EQ (engine->sourceMicrophoneGain.get(), 17);

    // Page edits go to the new source, not the old one.
    engine->sourceMicrophoneType.set (2);
    EXPECT_EQ (record.inputs[7].microphoneType.get(), 2);
    EXPECT_EQ (record.inputs[5].microphoneType.get(), 5);
    engine->tone.depth.set (71);
    EXPECT_EQ (record.channels[3].depthSparklePunch.depth.get(), 71) << "the channel stays linked";

    // Moving to another channel writes nothing of the old one's onto the new one.
    expectNoWrites ([&]
                    { ASSERT_TRUE (consoleSelectsChannel (1)); });
    // Channel 3 was left at depth 71. If the engine pushed its current values while relinking,
    // channel 1 would show 71 here and not its own 20.
    EXPECT_EQ (engine->selectedSource.get(), InputSourceType (1));
    EXPECT_EQ (record.channels[1].depthSparklePunch.depth.get(), 20);
}

TEST_F (PropertyEngineFixture, AChannelWithoutSourceEmitsNoSourceAndLinksNothing)
{
    const auto key = selectConsole (48, DeviceClass::halvex, [] (juce::ValueTree& state)
                                    {
        // Both calls also set the selected channel, so the second leaves it at 4. The last line
        // puts it back to 3, which gives the test a linked start.
        selectingChannel (3, 5) (state);
        selectingChannel (4, -1) (state);
        state.getChildWithName ("SYSTEM").setProperty ("systemChannelSelected", 3, nullptr); });
    auto& record = session->getHalvexState (key);
    ASSERT_TRUE (engine->isLinked());
    const int before = noSourceCount;

    ASSERT_TRUE (consoleSelectsChannel (4));
    // Asks for more than before, not exactly one more, so repeated signals during one change are
    // allowed.
    EXPECT_GT (noSourceCount, before);
    EXPECT_EQ (engine->selectedSource.get(), noInputSource);
    EXPECT_FALSE (engine->isLinked());
    engine->tone.depth.set (12);
    // With nothing linked, the 12 stays in the engine and channel 4 keeps the fixture's 50.
    EXPECT_EQ (record.channels[4].depthSparklePunch.depth.get(), 50);

    // The current channel's source going away is announced too.
    ASSERT_TRUE (consoleSelectsChannel (3));
    // Read again after the return to channel 3, so that signals from the move itself are not taken
    // for the one expected below.
    const int linkedCount = noSourceCount;
    consoleSets ({"CHANNEL"}, 3, "channelInputSource", -1);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return noSourceCount > linkedCount; }));
}

namespace
{
/** Selects channel 9 fed by source 9 with a hosted device of this product id and
    processing switched off on the console; checks what the engine forces. */
void expectHostedProcessing (PropertyEngineFixture& f, int productId, bool advancedForced)
{
    const auto key = f.selectConsole (48, DeviceClass::halvex, [&] (juce::ValueTree& state)
                                      {
        selectingChannel (9, 9, productId) (state);
        int n = 0;
        for (auto child : state)
            if (child.hasType ("CHANNEL") && n++ == 9)
            {
                // Both flags are set against what the engine should force, so a true value seen
                // later cannot have come from the fixture.
                child.setProperty ("channelAdvancedProcessing", false, nullptr);
                child.setProperty ("channelBypassProcessing", true, nullptr);
            } });
    auto& record = f.session->getHalvexState (key);
    ASSERT_EQ (f.engine->getLinkedDevice(), key);
    // The engine must report microphone type 0 below. That proves something only if the record of
    // source 9 holds another value.
    ASSERT_FALSE (record.inputs[9].microphoneType.get() == 0) << "the fixture's source 9 has a microphone type";

    EXPECT_TRUE (f.engine->getHostedDeviceHasProcessing());
    EXPECT_EQ (f.engine->hostedDeviceType.get(), productId);
    EXPECT_EQ (f.engine->sourceMicrophoneType.get(), 0);
    EXPECT_EQ (f.engine->tone.advanced.get(), advancedForced);
    EXPECT_TRUE (f.engine->tone.enabled.get());
    EXPECT_TRUE (record.extraChannel.depthSparklePunch.enabled.get()) << "forced through the link";
    EXPECT_EQ (record.extraChannel.depthSparklePunch.advanced.get(), advancedForced);

    // The hosted channel's processing is the engine's now.
    f.engine->eq.midGain.set (3.0f);
    // Shows that the links were live after the forcing, and that the forced values were not just
    // local to the engine.
    EXPECT_EQ (record.extraChannel.eqMidGain.get(), 3.0f);
}
} // namespace

// Device 28 has both flags forced on, while 74 in the next test leaves advanced at the console's
// false.
TEST_F (PropertyEngineFixture, AHostedDeviceWithProcessingGetsAdvancedAndEnabledProcessing)
{
    expectHostedProcessing (*this, 28, true);
}

TEST_F (PropertyEngineFixture, TheHostedDevice74GetsOnlyEnabledProcessing)
{
    expectHostedProcessing (*this, 74, false);
}

TEST_F (PropertyEngineFixture, AHostedDeviceWithoutProcessingLeavesChannelNineToTheConsole)
{
    // Same channel and source as in the forced cases, but device 85 has no processing, so the
    // source members show record 9 and depth shows the channel's own 100.
    const auto key = selectConsole (48, DeviceClass::halvex, selectingChannel (9, 9, 85));
    auto& record = session->getHalvexState (key);
    EXPECT_FALSE (engine->getHostedDeviceHasProcessing());
    EXPECT_EQ (engine->sourceMicrophoneType.get(), record.inputs[9].microphoneType.get());
    EXPECT_EQ (engine->tone.depth.get(), 100);
}

namespace
{
/** True once the console's own CHANNEL node holds this depth (a page's percent). */
bool consoleChannelDepthBecomes (PropertyEngineFixture& f, int channel, int percent)
{
    // Waits because the tree lags behind the record. The percent is turned into the tree's
    // fraction, 7 becoming 0.07, and compared with a tolerance.
    return runMessageLoopUntil ([&]
                                { return std::abs ((double)f.consoleValue ({"CHANNEL"}, channel, "channelDepth") - percent / 100.0) < 1e-6; });
}

/** The console reports another device on its USB port; true once the engine has it. */
bool consolePlugsHostedDevice (PropertyEngineFixture& f, int productId)
{
    // Callers test the links straight after this returns, so relinking may not trail noticeably
    // behind the new hostedDeviceType.
    f.consoleSets ({"SYSTEM"}, -1, "usbHostOnUsb2", productId);
    return runMessageLoopUntil ([&]
                                { return f.engine->hostedDeviceType.get() == productId; });
}
} // namespace

TEST_F (PropertyEngineFixture, AHostedDeviceChangeRelinksAtOnce)
{
    const auto key = selectConsole (48, DeviceClass::halvex, selectingChannel (3, 5));
    auto& record = session->getHalvexState (key);
    ASSERT_TRUE (engine->isLinked());

    // Device 62 has processing, but channel 3 is selected and not the hosted channel, so its
    // controls must stay with the console.
    ASSERT_TRUE (consolePlugsHostedDevice (*this, 62));
    EXPECT_TRUE (engine->getHostedDeviceHasProcessing());
    EXPECT_TRUE (engine->isLinked());

    // The channel's controls still edit the console's channel 3 and source 5.
    engine->tone.depth.set (1);
    EXPECT_EQ (record.channels[3].depthSparklePunch.depth.get(), 1);
    EXPECT_TRUE (consoleChannelDepthBecomes (*this, 3, 1));
    engine->sourcePower.set (false);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)consoleValue ({"INPUTSOURCE"}, 5, "inputPower") == 0; }));

    // The remade links follow the next change too: the device's removal, then another edit.
    ASSERT_TRUE (consolePlugsHostedDevice (*this, 65535));
    EXPECT_FALSE (engine->getHostedDeviceHasProcessing());
    engine->tone.depth.set (2);
    EXPECT_TRUE (consoleChannelDepthBecomes (*this, 3, 2));
}

TEST_F (PropertyEngineFixture, AHostedDeviceChangeOnTheHostedChannelMovesItsControlsToTheNewDevice)
{
    // Channel 9 fed by source 9, at first with a device without processing of its own.
    const auto key = selectConsole (48, DeviceClass::halvex, [] (juce::ValueTree& state)
                                    {
        selectingChannel (9, 9, 85) (state);
        int n = 0;
        for (auto child : state)
            if (child.hasType ("CHANNEL") && n++ == 9)
            {
                child.setProperty ("channelAdvancedProcessing", false, nullptr);
                child.setProperty ("channelBypassProcessing", true, nullptr);
            } });
    auto& record = session->getHalvexState (key);
    ASSERT_EQ (engine->sourceMicrophoneType.get(), record.inputs[9].microphoneType.get());

    // A device with processing of its own: the hosted channel's processing is switched on
    // through the new links and reaches the console.
    ASSERT_TRUE (consolePlugsHostedDevice (*this, 28));
    // Source 9 still has its own type in the record; the 0 comes from the engine, now that the
    // device does the processing.
    EXPECT_EQ (engine->sourceMicrophoneType.get(), 0);
    // The tree started with bypass on and advanced off, so both must flip. Bypass is the inverse
    // of the engine's enabled.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !(bool)consoleValue ({"CHANNEL"}, 9, "channelBypassProcessing")
                                               && (bool)consoleValue ({"CHANNEL"}, 9, "channelAdvancedProcessing"); }));
    engine->tone.depth.set (7);
    EXPECT_EQ (record.extraChannel.depthSparklePunch.depth.get(), 7);
    EXPECT_TRUE (consoleChannelDepthBecomes (*this, 9, 7));

    // Back to a device without processing: the source members edit source 9 again.
    ASSERT_TRUE (consolePlugsHostedDevice (*this, 85));
    EXPECT_EQ (engine->sourceMicrophoneType.get(), record.inputs[9].microphoneType.get());
    // The fixture gives source 9 type 9, so a 4 in the tree can only come from this edit through
    // the restored link.
    engine->sourceMicrophoneType.set (4);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)consoleValue ({"INPUTSOURCE"}, 9, "inputMicrophoneType") == 4; }));
    engine->tone.depth.set (8);
    EXPECT_TRUE (consoleChannelDepthBecomes (*this, 9, 8));
}

// Two states are told apart here: isLinked() says whether properties are tied to records,
// getLinkedDevice() which selected console they belong to. A device that is no console clears the
// second and leaves the first.
TEST_F (PropertyEngineFixture, ANonConsoleSelectionKeepsTheLinksAnotherConsoleReplacesThem)
{
    const auto key = selectConsole (48, DeviceClass::halvex, selectingChannel (3, 5));
    auto& record = session->getHalvexState (key);

    selectedDevice.set (UID{7, DeviceClass::pellan2Rx});
    EXPECT_TRUE (engine->isLinked());
    EXPECT_EQ (engine->getLinkedDevice(), UID{}) << "no console is the linked one any more";
    // The 9 still lands in the first console's record, although getLinkedDevice() is empty.
    engine->tone.punch.set (9);
    EXPECT_EQ (record.channels[3].depthSparklePunch.punch.get(), 9);

    // Another console (not present: the session hands out its default record).
    selectedDevice.set (UID{999, DeviceClass::brisko});
    EXPECT_EQ (engine->getLinkedDevice(), (UID{999, DeviceClass::brisko}));
    // Links now lead to the default record, so 17 must not appear in the first console's channel
    // 3, which keeps 9.
    engine->tone.punch.set (17);
    EXPECT_EQ (record.channels[3].depthSparklePunch.punch.get(), 9);
}

// Whole parameter structs are read, changed in one or two fields and set back. A failure would
// show as a set() that does not return rather than as a failed expectation.
TEST_F (PropertyEngineFixture, APageNaNOrUnknownCompressorKindSettlesInTheChannelRecord)
{
    const auto key = selectConsole (48, DeviceClass::halvex, selectingChannel (3, 5));
    auto& record = session->getHalvexState (key).channels[3].processing;
    ASSERT_TRUE (engine->isLinked());

    // Each set would bounce between the engine and the console record without end if the
    // record did not equal itself.
    NoiseGateParams gate = engine->processing.noiseGate.get();
    // NaN is not equal to itself in floating point, so a plain field comparison would see a change
    // on each pass between engine and record.
    gate.threshold = std::nanf ("");
    engine->processing.noiseGate.set (gate);
    EXPECT_TRUE (std::isnan (record.noiseGate.get().threshold));

    CompressorParams compressor = engine->processing.compressor.get();
    // Kind 3 is the unknown one. The threshold set with it must survive, so the record has to keep
    // the struct as given and not fall back to defaults.
    compressor.kind = 3;
    compressor.threshold = -30.0f;
    engine->processing.compressor.set (compressor);
    EXPECT_EQ (record.compressor.get().kind, 3);
    EXPECT_EQ (record.compressor.get().threshold, -30.0f);

    ShimraExciterParams exciter = engine->processing.exciter.get();
    exciter.harmonics = std::nanf ("");
    engine->processing.exciter.set (exciter);
    EXPECT_TRUE (std::isnan (record.exciter.get().harmonics));

    GrundelParams bass = engine->processing.bassEnhancer.get();
    bass.tune = std::nanf ("");
    engine->processing.bassEnhancer.set (bass);
    EXPECT_TRUE (std::isnan (record.bassEnhancer.get().tune));
}

TEST_F (PropertyEngineFixture, APageColourIsWrittenOnceAndTheEchoChangesNothing)
{
    selectConsole (48, DeviceClass::halvex, selectingChannel (3, 5));

    // Counts changes of any source's colour, as it filters by property name alone. JUCE reports a
    // property only when its value changes, so rewriting an equal colour does not count.
    struct Counter : juce::ValueTree::Listener
    {
        int writes = 0;
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override
        {
            if (id == juce::Identifier ("inputColour"))
                ++writes;
        }
    } counter;

    // A ValueTree's listeners belong to that one object, not to the shared node. The local copy
    // must therefore stay alive while counting and be the one the listener is removed from.
    // Listening at the root also covers changes in child nodes.
    auto root = consoleTree().getRoot();
    root.addListener (&counter);
    int colourChanges = 0;
    // Declared after colourChanges, so the connection ends before the counter its slot refers to.
    sigslot::scoped_connection page = engine->sourceColour.changed.connect ([&] (juce::Colour)
                                                                            { ++colourChanges; });

    engine->sourceColour.set (juce::Colour (0xff112233));
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return consoleValue ({"INPUTSOURCE"}, 5, "inputColour").toString() == "ff112233"; }));
    // Gives a late echo from the console the chance to arrive; without this the counts could be
    // read too early and miss a second write.
    testing_support::deliverPostedMessages();
    root.removeListener (&counter);

    EXPECT_EQ (counter.writes, 1);
    EXPECT_EQ (colourChanges, 1);
    EXPECT_EQ (engine->sourceColour.get(), juce::Colour (0xff112233));
}

TEST_F (PropertyEngineFixture, AConsoleGainChangeReachesTheMirrorAndAPageGainTheTree)
{
    selectConsole (48, DeviceClass::halvex, selectingChannel (3, 5));

    // Microphone gain goes from the fixture's 15 to 31 by way of the tree, and digital gain from
    // 45 to 7 by way of the page, so both directions are covered.
    consoleSets ({"INPUTSOURCE"}, 5, "inputMicrophoneGain", 31);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return engine->sourceMicrophoneGain.get() == 31; }));

    engine->sourceDigitalGain.set (7);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)consoleValue ({"INPUTSOURCE"}, 5, "inputDigitalGain") == 7; }));
}

TEST_F (PropertyEngineFixture, TheStreamingConsoleLinksOnlyItsSixRecords)
{
    const auto key = selectConsole (56, DeviceClass::quelby, selectingChannel (2));
    auto& record = session->getQuelbyState (key);

    EXPECT_EQ (engine->tone.depth.get(), 30);
    // The shape did write device 85 into this console's tree, so 65535 shows that the engine
    // leaves that property unread here.
    EXPECT_EQ (engine->hostedDeviceType.get(), 65535) << "the streaming console has no hosted-device link";
    engine->tone.depth.set (44);
    engine->sourcePower.set (true);
    EXPECT_EQ (record.channels[2].depthSparklePunch.depth.get(), 44);
    EXPECT_TRUE (record.inputs[2].power.get());

    // Channel and source 7 are past the six records: nothing is linked to them, nothing breaks.
    ASSERT_TRUE (consoleSelectsChannel (7));
    // The engine follows the selection to channel 7 but has no record for it. The loop makes sure
    // that the 77 did not end up in one of the existing records.
    engine->tone.depth.set (77);
    for (auto& channel : record.channels)
        EXPECT_NE (channel.depthSparklePunch.depth.get(), 77);
}

// Tree source numbers and record numbers differ on this console: tree source 11 is served by
// record 3, 8 by 4 and 9 by 5, while 0 keeps its number. Channels are not translated.
TEST_F (PropertyEngineFixture, TheStreamingConsoleLinksATreeSourceToTheRecordServingIt)
{
    const auto key = selectConsole (56, DeviceClass::quelby, selectingChannel (2));
    auto& record = session->getQuelbyState (key);

    struct Case
    {
        // Each channel differs from the one selected before it (2 at the start, then 1, 4, 5, 0,
        // 3), so the wait for the selection cannot pass on an old value.
        int channel;
        int treeSource;
        int sourceRecord;   // -1: no record serves it
        int microphoneType; // a page edit no record holds yet
    };

    const Case cases[] = {
        {1, 11, 3, 3},
        {4, 8, 4, 4},
        {5, 9, 5, 5},
        {0, 3, -1, 6}, // a source of the four-channel consoles that the streaming console lacks
        {3, 0, 0, 7},
    };

    // Raised before each use, giving 21 to 25, which match none of the fixture's depths in tens.
    int depth = 20;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "channel " << c.channel << ", tree source " << c.treeSource);

        // The source is changed before its channel is selected, so the selection finds it in place
        // and selectedSource can be checked without another wait.
        consoleSets ({"CHANNEL"}, c.channel, "channelInputSource", c.treeSource);
        ASSERT_TRUE (consoleSelectsChannel (c.channel));
        EXPECT_EQ (engine->selectedSource.get(), InputSourceType (c.treeSource));

        engine->tone.depth.set (++depth);
        EXPECT_EQ (record.channels[(size_t)c.channel].depthSparklePunch.depth.get(), depth) << "channels link by their own index";

        if (c.sourceRecord >= 0)
        {
            // Checked before the edit below overwrites it. For tree source 11 the record must show
            // 11, though it is record 3.
            EXPECT_EQ (engine->sourceMicrophoneType.get(), c.treeSource % 13) << "the linked record's value arrives";
        }

        engine->sourceMicrophoneType.set (c.microphoneType);

        if (c.sourceRecord < 0)
        {
            // Tree source 3 has no record, so the 6 must not turn up in any of them, least of all
            // in record 3, which serves tree source 11.
            for (auto& input : record.inputs)
                EXPECT_NE (input.microphoneType.get(), c.microphoneType);
            continue;
        }

        EXPECT_EQ (record.inputs[(size_t)c.sourceRecord].microphoneType.get(), c.microphoneType);
        // The way back must undo the translation: the edit in record 3 has to reach INPUTSOURCE
        // 11, not INPUTSOURCE 3.
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return (int)consoleValue ({"INPUTSOURCE"}, c.treeSource, "inputMicrophoneType") == c.microphoneType; }))
            << "the edit reaches the tree source itself";
    }
}
