/*
 * Exercises the bridge between a model property and a view of one sync-tree property, with an
 * emulated console at the far end of the link. A model change is converted and held as a pending
 * write until the message loop runs or the bridge is destroyed; the write then alters the client's
 * tree and queues a message that settle delivers. A console change travels the other way and sets
 * the model if the converted value differs. Construction copies nothing, so tests that need both
 * sides equal first call setFromOther with the view's value. Special converters must be installed
 * before that call, because it already uses them.
 */
#include "SyncTestSupport.h"
#include "sync/SyncColourTraits.h"
#include "sync/ProcessingParameters.h"
#include "sync/SyncTreeBridgeConverters.h"
#include "sync/TdSyncEnums.h"

#include <gtest/gtest.h>

using namespace sync_test;
using emulators::ConsoleEmulator;
using TdSyncTypes::Mix;

namespace
{
/** Counts the changed emissions of a model property and keeps their values. */
template <typename T>
struct ChangedValues
{
    // The slot captures this, so the object must stay at its address while connected.
    explicit ChangedValues (Property_Base<T>& p)
        : connection (p.changed.connect ([this] (const T& v)
                                         { values.push_back (v); }))
    {
    }

    std::vector<T> values;
    // Declared after values and therefore destroyed first, so no emission can reach a vector that
    // is already gone.
    sigslot::scoped_connection connection;
};

/** The console state with channels, input sources and mixes, mirrored by a client. */
struct BridgeFixture : ::testing::Test
{
    // Each test gets a new fixture object, so its body starts with a synced client and an
    // untouched console state.
    BridgeFixture() { m.connectAndSync(); }

    juce::ValueTree consoleNode (const char* type, int index) { return m.console->findNode ({type}, index); }

    /** Lets the views write the tree, then delivers to the console and back. */
    void flush()
    {
        // The deferred writes must run first, since they queue the messages that settle delivers.
        // In the other order the console would still hold the old value on return.
        testing_support::deliverPostedMessages();
        m.settle();
    }

    /** A change made on the console, delivered to the mirror. */
    void consoleSets (const char* type, int index, const char* id, const juce::var& value)
    {
        consoleNode (type, index).setProperty (id, value, nullptr);
        // settle does not run the message loop, so a model write that is pending at this point
        // stays pending while the console's change arrives.
        m.settle();
    }

    // The starting numbers the tests expect, such as a gain of 12 on the first input source, come
    // from this state.
    MirroredConsole m{ConsoleEmulator::fromFixture ("console-effects-state.xml")};
};
} // namespace

TEST_F (BridgeFixture, ABoolIsWrittenOnceWhenTheDeferredWriteRuns)
{
    Property_Base<bool> advanced;
    auto bridge = makeChannelBoolBridge (advanced, m.client, 0, "channelAdvancedProcessing");
    bridge->setFromOther (bridge->syncProperty.get());
    // A view can write its default into a node that lacks the property, so messages are counted
    // from a baseline taken after the bridge is set up.
    const auto sent = m.changesSent();

    advanced = true;
    EXPECT_FALSE ((bool)getChildOfTypeAt (m.client.getRoot(), "CHANNEL", 0).getProperty ("channelAdvancedProcessing")) << "not before the message loop turns";
    flush();
    EXPECT_TRUE ((bool)consoleNode ("CHANNEL", 0).getProperty ("channelAdvancedProcessing"));
    EXPECT_EQ (m.changesSent(), sent + 1);

    advanced = true;
    bridge->propertyChanged (true); // even an explicit call finds the view holding it
    flush();
    EXPECT_EQ (m.changesSent(), sent + 1);
}

TEST_F (BridgeFixture, ConstructionMovesNothingAndTheFirstSetFromOtherTakesTheTree)
{
    // 77 differs from the console's 12, so a copy in either direction would show.
    Property_Base<int> gain (77);
    ChangedValues<int> changes (gain);
    const auto sent = m.changesSent();

    auto bridge = makeInputSourceBridge (gain, m.client, 0, "inputMicrophoneGain");
    // Gives a deferred write the chance to run. Without it, the checks that nothing moved would
    // pass even with a write still waiting.
    flush();
    EXPECT_EQ (gain.get(), 77);
    EXPECT_EQ ((int)consoleNode ("INPUTSOURCE", 0).getProperty ("inputMicrophoneGain"), 12);

    bridge->setFromOther (bridge->syncProperty.get());
    flush();
    EXPECT_EQ (gain.get(), 12);
    EXPECT_EQ (changes.values, std::vector<int>{12});
    EXPECT_EQ (m.changesSent(), sent) << "the model's own value never reaches the tree";
}

TEST_F (BridgeFixture, TreeChangesSetTheModelOnlyWhenTheConvertedValueDiffers)
{
    Property_Base<int> gain;
    auto bridge = makeInputSourceBridge (gain, m.client, 0, "inputMicrophoneGain");
    bridge->setFromOther (bridge->syncProperty.get());
    // Connected after setFromOther, so the initial 12 is not in the list.
    ChangedValues<int> changes (gain);
    const auto sent = m.changesSent();

    consoleSets ("INPUTSOURCE", 0, "inputMicrophoneGain", 30);
    // The console's tree already holds 30, and a value tree does not report an equal set, so the
    // model sees a single change.
    consoleSets ("INPUTSOURCE", 0, "inputMicrophoneGain", 30);
    flush();
    EXPECT_EQ (changes.values, std::vector<int>{30});
    EXPECT_EQ (m.changesSent(), sent) << "a value from the console is not sent back";

    // Written by the model, echoed back by the tree: one write, no second set.
    gain = 40;
    flush();
    EXPECT_EQ ((int)consoleNode ("INPUTSOURCE", 0).getProperty ("inputMicrophoneGain"), 40);
    // The 40 comes from the assignment to the model. An echo that set the model again would add a
    // third entry.
    EXPECT_EQ (changes.values, (std::vector<int>{30, 40}));
    EXPECT_EQ (m.changesSent(), sent + 1);
}

TEST_F (BridgeFixture, DepthSparkleAndPunchScaleByAHundredAndTruncate)
{
    Property_Base<std::uint8_t> depth, sparkle, punch;
    std::vector<std::unique_ptr<SyncTreePropertyBridge<std::uint8_t, float>>> bridges;

    for (auto [property, id] : {std::pair{&depth, "channelDepth"}, {&sparkle, "channelSparkle"}, {&punch, "channelPunch"}})
    {
        bridges.push_back (makeChannelFloatBridge (*property, m.client, 0, id));
        // Must come before setFromOther: the default conversion would truncate a depth of 0.5 to 0
        // instead of giving 50.
        SyncTreeBridgeConverters::usePercentScaling (*bridges.back());
        bridges.back()->setFromOther (bridges.back()->syncProperty.get());
    }

    EXPECT_EQ (depth.get(), 50);
    EXPECT_EQ (sparkle.get(), 25);
    EXPECT_EQ (punch.get(), 99) << "0.999 truncates to 99, never rounds to 100";

    depth = 25;
    flush();
    // The expected number is divided as float and then widened, the same precision the bridge's
    // float view has. For 25 that is exactly 0.25.
    EXPECT_EQ ((double)consoleNode ("CHANNEL", 0).getProperty ("channelDepth"), static_cast<double> (25.0f / 100.0f));
    EXPECT_EQ (depth.get(), 25) << "the echo gives the same percentage";

    consoleSets ("CHANNEL", 0, "channelSparkle", 0.999);
    EXPECT_EQ (sparkle.get(), 99);

    // The product is formed in single precision and then cut to a byte. 0.29f lies just below
    // 0.29, yet times 100 it rounds to 29, where double arithmetic would truncate to 28. 2.56
    // gives 256, which wraps to 0, and -0.01 gives -1, which wraps to 255. NaN has no integer
    // value and is mapped to 0.
    const std::vector<std::pair<float, int>> rows = {{0.0f, 0}, {0.29f, 29}, {1.0f, 100}, {2.56f, 0}, {-0.01f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0}};

    for (const auto& [tree, model] : rows)
        EXPECT_EQ (SyncTreeBridgeConverters::treeToPercent (tree), model) << tree;

    // The default converters take the number as it is.
    Property_Base<std::uint8_t> plain;
    // setFromOther is not called here: the bridge follows tree changes from its construction on.
    auto plainBridge = makeChannelFloatBridge (plain, m.client, 1, "channelDepth");
    consoleSets ("CHANNEL", 1, "channelDepth", 7.9);
    EXPECT_EQ (plain.get(), 7);
}

TEST_F (BridgeFixture, BypassIsInverted)
{
    // Starts as true, so the false expected below must have come through the inverting converter.
    Property_Base<bool> processing (true);
    auto bridge = makeChannelBoolBridge (processing, m.client, 0, "channelBypassProcessing");
    SyncTreeBridgeConverters::useInvertedBool (*bridge);
    bridge->setFromOther (bridge->syncProperty.get());
    EXPECT_FALSE (processing.get()) << "bypass true on the console";

    processing = true;
    flush();
    EXPECT_FALSE ((bool)consoleNode ("CHANNEL", 0).getProperty ("channelBypassProcessing"));
}

TEST_F (BridgeFixture, MicrophoneTypesOutsideTheRangeAreWrittenAsNone)
{
    Property_Base<int> type;
    auto bridge = std::make_unique<SyncTreePropertyBridge<int, InputComboType>> (type, m.client, 0, SyncNodePath{"INPUTSOURCE"}, "inputMicrophoneType", InputComboType (0));
    SyncTreeBridgeConverters::useMicrophoneTypeClamp (*bridge);
    bridge->setFromOther (bridge->syncProperty.get());
    EXPECT_EQ (type.get(), 3);

    // 12 is the highest type that passes and 13 the first that becomes -1. The 5 puts another
    // value in the tree, so writing -1 for -2 is a real change again and its echo can reset the
    // model.
    for (const auto& [model, written] : std::vector<std::pair<int, int>>{{12, 12}, {13, -1}, {5, 5}, {-2, -1}, {-1, -1}})
    {
        type = model;
        flush();
        EXPECT_EQ ((int)consoleNode ("INPUTSOURCE", 0).getProperty ("inputMicrophoneType"), written) << model;
        EXPECT_EQ (type.get(), written) << "the echo brings the written value back";
    }
}

TEST_F (BridgeFixture, PowerTravelsAsAnInteger)
{
    Property_Base<bool> power;
    // No special converter is installed: the default ones turn 5 into true and false into 0.
    auto bridge = std::make_unique<SyncTreePropertyBridge<bool, int>> (power, m.client, 1, SyncNodePath{"INPUTSOURCE"}, "inputPower", 0);
    bridge->setFromOther (bridge->syncProperty.get());
    EXPECT_FALSE (power.get());

    consoleSets ("INPUTSOURCE", 1, "inputPower", 5);
    EXPECT_TRUE (power.get()) << "non-zero is on";
    power = false;
    flush();
    EXPECT_EQ (consoleNode ("INPUTSOURCE", 1).getProperty ("inputPower"), juce::var (0));
}

TEST_F (BridgeFixture, AMixLevelKeepsItsAnchor)
{
    // Declared before the bridge and the converter that refer to it, so it outlives them.
    SyncProperty<Mix::LevelWithAnchorT> ownerView (m.client, 0, {"MIX"}, "mixLevelWithAnchor", {});
    Property_Base<float> level;
    auto bridge = std::make_unique<SyncTreePropertyBridge<float, Mix::LevelWithAnchorT>> (level, ownerView);
    // The model is a plain float and cannot hold an anchor, so the converter is also given the
    // view. Writing level 0.8 then keeps the console's anchor of 0.5.
    SyncTreeBridgeConverters::useLevelKeepingAnchor (*bridge, ownerView);
    bridge->setFromOther (bridge->syncProperty.get());
    EXPECT_FLOAT_EQ (level.get(), 0.75f);

    level = 0.8f;
    flush();
    const auto onConsole = Mix::LevelWithAnchorT::fromVar (consoleNode ("MIX", 0).getProperty ("mixLevelWithAnchor"));
    EXPECT_FLOAT_EQ (onConsole.level, 0.8f);
    EXPECT_FLOAT_EQ (onConsole.anchor, 0.5f);

    // With the default converters every level goes out with anchor -1.
    SyncProperty<Mix::LevelWithAnchorT> secondView (m.client, 1, {"MIX"}, "mixLevelWithAnchor", {});
    // Neither number in this text is -1, so an anchor of -1 afterwards must come from the bridge's
    // write.
    consoleSets ("MIX", 1, "mixLevelWithAnchor", "0.1|0.3");
    Property_Base<float> secondLevel;
    auto plain = std::make_unique<SyncTreePropertyBridge<float, Mix::LevelWithAnchorT>> (secondLevel, secondView);
    secondLevel = 0.6f;
    flush();
    const auto second = Mix::LevelWithAnchorT::fromVar (consoleNode ("MIX", 1).getProperty ("mixLevelWithAnchor"));
    EXPECT_FLOAT_EQ (second.level, 0.6f);
    EXPECT_FLOAT_EQ (second.anchor, -1.0f);
}

TEST_F (BridgeFixture, ParametersTravelThroughTheirCurves)
{
    // The bridges and their curve converters refer to parameters inside this object, so it is
    // declared first and destroyed last.
    TdSyncEffects::ProcessingParameters channel (m.client, 0);
    Property_Base<float> threshold, slope, pan;
    using FloatBridge = SyncTreePropertyBridge<float, float>;
    auto thresholdBridge = std::make_unique<FloatBridge> (threshold, channel.compressor.compressorThreshold);
    auto slopeBridge = std::make_unique<FloatBridge> (slope, channel.highPassFilter.hpfSlope);
    auto panBridge = std::make_unique<FloatBridge> (pan, channel.panning.channelPan);
    // The tree holds positions from 0 to 1 while the models hold real units. The curve must be in
    // place before setFromOther, or the raw position would land in the model.
    SyncTreeBridgeConverters::useParameterCurve (*thresholdBridge, channel.compressor.compressorThreshold);
    SyncTreeBridgeConverters::useParameterCurve (*slopeBridge, channel.highPassFilter.hpfSlope);
    SyncTreeBridgeConverters::useParameterCurve (*panBridge, channel.panning.channelPan);

    for (auto* b : {thresholdBridge.get(), slopeBridge.get(), panBridge.get()})
        b->setFromOther (b->syncProperty.get());

    EXPECT_FLOAT_EQ (threshold.get(), -30.0f);
    EXPECT_FLOAT_EQ (slope.get(), 15.0f);
    EXPECT_FLOAT_EQ (pan.get(), -2.0f);

    // The threshold runs in a straight line from -60 at 0 to 0 at 1, so -19.8 is stored as (-19.8
    // + 60) / 60 = 0.67. The way back passes through float, hence the tolerance.
    threshold = -19.8f;
    flush();
    EXPECT_NEAR ((double)consoleNode ("CHANNEL", 0).getProperty ("compressorThreshold"), 0.67, 1.0e-6);
    EXPECT_NEAR (threshold.get(), -19.8f, 1.0e-4f);

    consoleSets ("CHANNEL", 0, "hpfSlope", 1.0);
    EXPECT_FLOAT_EQ (slope.get(), 24.0f);
    EXPECT_EQ (channel.highPassFilter.hpfSlope.getText (false), "24dB/Oct");

    pan = 100.0f;
    flush();
    EXPECT_NEAR ((double)consoleNode ("CHANNEL", 0).getProperty ("channelPan"), 1.0, 1.0e-6);
}

TEST_F (BridgeFixture, AParameterBridgeFollowsANewRoot)
{
    TdSyncEffects::ProcessingParameters channel (m.client, 0);
    Property_Base<float> threshold;
    auto bridge = std::make_unique<SyncTreePropertyBridge<float, float>> (threshold, channel.compressor.compressorThreshold);
    SyncTreeBridgeConverters::useParameterCurve (*bridge, channel.compressor.compressorThreshold);
    bridge->setFromOther (bridge->syncProperty.get());
    ASSERT_FLOAT_EQ (threshold.get(), -30.0f);

    // The console changes while the link is down; on reconnection its whole state replaces
    // the mirror and both views rebind, the bridge's view (made later) first.
    m.settle(); // the console has the filled-in defaults
    m.link->disconnect();
    consoleNode ("CHANNEL", 0).setProperty ("compressorThreshold", 0.25, nullptr);
    // Reconnecting sends a full-state request, which changesSent leaves out, so the count can be
    // compared across the reconnection.
    const auto sent = m.changesSent();
    m.link->connect();
    m.settle();
    // A further round delivers whatever the rebinding queued, and flush then runs any deferred
    // write. An old threshold sent back to the console would therefore show up in the count.
    m.settle();
    flush();

    EXPECT_FLOAT_EQ (channel.compressor.compressorThreshold.get(), 0.25f);
    EXPECT_FLOAT_EQ (threshold.get(), -45.0f) << "the new tree's value, not the old one";
    EXPECT_EQ (m.changesSent(), sent);
}

TEST_F (BridgeFixture, EqualiserModesPassAsTheyAre)
{
    SyncProperty<TdSyncTypes::EqParam::EQParamMode> modeView (m.client, {"GUI"}, "eqParamModeMid");
    Property_Base<TdSyncTypes::EqParam::EQParamMode> mode;
    // Both sides use the same enum type, so the bridge needs no special converter.
    SyncTreePropertyBridge<TdSyncTypes::EqParam::EQParamMode, TdSyncTypes::EqParam::EQParamMode> bridge (mode, modeView);
    bridge.setFromOther (bridge.syncProperty.get());
    EXPECT_EQ (mode.get(), TdSyncTypes::EqParam::q);

    mode = TdSyncTypes::EqParam::gain;
    flush();
    EXPECT_EQ ((int)m.console->findNode ({"GUI"}).getProperty ("eqParamModeMid"), 0);
    EXPECT_EQ (modeView.get(), TdSyncTypes::EqParam::gain) << "another view of the same property follows";
}

TEST_F (BridgeFixture, APendingWriteLosesToAConsoleChange)
{
    Property_Base<int> gain;
    auto bridge = makeInputSourceBridge (gain, m.client, 0, "inputMicrophoneGain");
    bridge->setFromOther (bridge->syncProperty.get());
    const auto sent = m.changesSent();

    gain = 20; // pending
    consoleSets ("INPUTSOURCE", 0, "inputMicrophoneGain", 33);
    // Runs the message loop for the first time since gain was set to 20. A write still pending
    // would go out here, so the arrival of 33 must have cancelled it.
    flush();

    EXPECT_EQ (gain.get(), 33);
    EXPECT_EQ (bridge->syncProperty.get(), 33);
    EXPECT_EQ ((int)consoleNode ("INPUTSOURCE", 0).getProperty ("inputMicrophoneGain"), 33);
    EXPECT_EQ (m.changesSent(), sent) << "20 never went out";
}

TEST_F (BridgeFixture, DestroyingABridgeFlushesItsWrite)
{
    Property_Base<int> gain;
    auto bridge = makeInputSourceBridge (gain, m.client, 1, "inputMicrophoneGain");
    bridge->setFromOther (bridge->syncProperty.get());

    gain = 9;
    // The message loop does not run before the check, so the 9 reaches the tree through the
    // bridge's destruction alone.
    bridge.reset();
    m.settle();
    EXPECT_EQ ((int)consoleNode ("INPUTSOURCE", 1).getProperty ("inputMicrophoneGain"), 9);
    EXPECT_EQ (gain.get(), 9) << "the model keeps its value";

    gain = 10;
    flush();
    EXPECT_EQ ((int)consoleNode ("INPUTSOURCE", 1).getProperty ("inputMicrophoneGain"), 9) << "no bridge, nothing written";
}

TEST_F (BridgeFixture, ViewsOfColoursAndMixLevelsWriteText)
{
    // A ValueTree is a handle to a shared node, so after the append this variable keeps showing
    // the console's own state.
    juce::ValueTree headphone ("HEADPHONE");
    m.console->getRoot().appendChild (headphone, nullptr);
    // The node has to be in the client's tree before the views below are made, so that they can
    // bind to it.
    m.settle();

    SyncProperty<juce::Colour> colour (m.client, 0, {"HEADPHONE"}, "headphoneColour", juce::Colour());
    SyncProperty<HeadphonesType> type (m.client, 0, {"HEADPHONE"}, "headphoneType", HeadphonesType (0));
    // Binding wrote the two defaults into the client's tree, and this carries them to the console.
    // A default colour is 0x00000000, which as hex text without leading zeros is "0".
    m.settle();
    EXPECT_EQ (headphone.getProperty ("headphoneColour"), juce::var ("0")) << "the default is written as text";
    EXPECT_EQ (headphone.getProperty ("headphoneType"), juce::var (0));

    colour.setNow (juce::Colour (0xff00ff00));
    m.settle();
    EXPECT_EQ (headphone.getProperty ("headphoneColour"), juce::var ("ff00ff00"));

    // The # counts for nothing, and of the nine hex digits the leading 1 does not fit into 32
    // bits, which leaves 0x23456789.
    headphone.setProperty ("headphoneColour", "#123456789", nullptr);
    m.settle();
    EXPECT_EQ (colour.get().getARGB(), 0x23456789u) << "the last eight digits count";
}
