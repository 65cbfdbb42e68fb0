// The console's sync-tree bridges against an emulated console over the in-memory link:
// the converters of each identifier, the pull when a bridge is switched on, the processing
// records rebuilt from their parameters and written back, and nothing passing while off.

#include "../sync/SyncTestSupport.h"
#include "devices/console/ChannelSyncTreeBridge.h"
#include "devices/console/GuiSyncTreeBridge.h"
#include "devices/console/SourceSyncTreeBridge.h"
#include "emulators/ConsoleShapedState.h"

#include <gtest/gtest.h>

using namespace sync_test;

namespace
{
struct ConsoleBridges : ::testing::Test
{
    void SetUp() override { m.connectAndSync(); }

    /** Runs the deferred tree writes and delivers everything both ways. */
    void flush()
    {
        testing_support::deliverPostedMessages();
        m.settle();
    }

    juce::ValueTree consoleNode (const SyncNodePath& path, int index = -1) { return m.console->findNode (path, index); }

    juce::var consoleValue (const SyncNodePath& path, int index, const juce::Identifier& id) { return consoleNode (path, index).getProperty (id); }

    void setOnConsole (const SyncNodePath& path, int index, const juce::Identifier& id, const juce::var& value)
    {
        consoleNode (path, index).setProperty (id, value, nullptr);
        m.settle();
    }

    MirroredConsole m{std::make_unique<emulators::ConsoleEmulator> (emulators::consoleShapedState())};
};

struct ChannelBridgeFixture : ConsoleBridges
{
    void SetUp() override
    {
        ConsoleBridges::SetUp();
        bridge.active = true;
    }

    ChannelProcessingRecord record;
    ChannelSyncTreeBridge bridge{m.client, record, 0};
};

struct SourceBridgeFixture : ConsoleBridges
{
    void SetUp() override
    {
        ConsoleBridges::SetUp();
        bridge.active = true;
    }

    InputSourceRecord record;
    SourceSyncTreeBridge bridge{m.client, record, 3};
};
} // namespace

//==============================================================================
TEST_F (ChannelBridgeFixture, ToneAmountsArePercentOnTheDeviceAndFractionsInTheTree)
{
    EXPECT_EQ (record.tone.depth.get(), 10) << "0.105 truncates to 10";

    record.tone.depth = 37;
    flush();
    EXPECT_EQ ((double)consoleValue ({"CHANNEL"}, 0, "channelDepth"), (double)0.37f);

    setOnConsole ({"CHANNEL"}, 0, "channelDepth", 0.379);
    EXPECT_EQ (record.tone.depth.get(), 37);

    setOnConsole ({"CHANNEL"}, 0, "channelSparkle", 0.999);
    EXPECT_EQ (record.tone.sparkle.get(), 99) << "never rounded up";
}

TEST_F (ChannelBridgeFixture, ProcessingEnabledIsTheInverseOfTheBypass)
{
    EXPECT_TRUE (record.tone.enabled.get()) << "channel 0 is not bypassed";

    record.tone.enabled = false;
    flush();
    EXPECT_TRUE ((bool)consoleValue ({"CHANNEL"}, 0, "channelBypassProcessing"));

    setOnConsole ({"CHANNEL"}, 0, "channelBypassProcessing", false);
    EXPECT_TRUE (record.tone.enabled.get());
}

TEST_F (ChannelBridgeFixture, ParameterGroupsHoldRealUnitsAndTheTreeStoredValues)
{
    setOnConsole ({"CHANNEL"}, 0, "hpfSlope", 0.5);
    const float slopeAtHalf = record.highPass.slope.get();
    EXPECT_NE (slopeAtHalf, 12.0f) << "the record took the curve's real value";

    record.equaliser.midGain = 6.0f;
    record.pan.on = true;
    flush();
    TdSyncEffects::ProcessingParameters onConsole (*m.console, 0);
    EXPECT_NEAR (onConsole.equalizer.eqMidGain.getRealValue(), 6.0f, 0.01f);
    EXPECT_TRUE (onConsole.panning.channelPanOn.get());
}

TEST_F (ChannelBridgeFixture, PanPositionsArePercentOfTheStoredValueBothWays)
{
    // The record holds percent with the centre at 50; the tree 0..1 with the centre at 0.5.
    const std::pair<const char*, Property_Base<float>*> positions[] = {
        {"channelPan", &record.pan.pan}, {"channelPanL", &record.pan.left}, {"channelPanR", &record.pan.right}};
    for (const auto& [id, member] : positions)
    {
        SCOPED_TRACE (id);
        setOnConsole ({"CHANNEL"}, 0, id, 0.25);
        EXPECT_FLOAT_EQ (member->get(), 25.0f);
        setOnConsole ({"CHANNEL"}, 0, id, 0.5);
        EXPECT_FLOAT_EQ (member->get(), 50.0f) << "the centre is 50, not full left";

        member->set (75.0f);
        flush();
        EXPECT_FLOAT_EQ ((float)(double)consoleValue ({"CHANNEL"}, 0, id), 0.75f);

        // A value read from the tree and written back is the value that was read.
        setOnConsole ({"CHANNEL"}, 0, id, 0.5);
        member->set (member->get());
        flush();
        EXPECT_FLOAT_EQ ((float)(double)consoleValue ({"CHANNEL"}, 0, id), 0.5f);
    }

    setOnConsole ({"CHANNEL"}, 0, "channelPan", 1.5);
    EXPECT_FLOAT_EQ (record.pan.pan.get(), 100.0f) << "a stored value beyond 1 is read clamped";
}

TEST_F (ChannelBridgeFixture, TheCompressorRecordFollowsItsParameters)
{
    const auto c = record.processing.compressor.get();
    EXPECT_EQ (c.kind, 2);
    EXPECT_FLOAT_EQ (c.threshold, -57.0f) << "stored 0.05 of -60..0";
    EXPECT_EQ (c.levorantThreshold, 0.0f);

    setOnConsole ({"CHANNEL"}, 0, "compressorThreshold", 0.25);
    EXPECT_FLOAT_EQ (record.processing.compressor.get().threshold, -45.0f);

    setOnConsole ({"CHANNEL"}, 0, "compressorOn", false);
    EXPECT_FALSE (record.processing.compressor.get().enabled);
}

TEST_F (ChannelBridgeFixture, ACompressorRecordEqualToTheTreeWritesNothing)
{
    const auto sent = m.changesSent();
    auto same = record.processing.compressor.get();
    same.kind = 1; // the kind is not written and counts in the record's equality
    record.processing.compressor = same;
    flush();
    EXPECT_EQ (m.changesSent(), sent);

    auto changed = record.processing.compressor.get();
    changed.kind = 2;
    changed.ratio = 3.0f;
    record.processing.compressor = changed;
    flush();
    EXPECT_EQ (m.changesSent(), sent + 1) << "only the ratio";
}

TEST_F (ChannelBridgeFixture, NoiseGateTimesAreSecondsOnTheDeviceAndMillisecondsInTheTree)
{
    TdSyncEffects::ProcessingParameters view (m.client, 0);
    EXPECT_FLOAT_EQ (record.processing.noiseGate.get().hold, view.noiseGate.noiseGateHold.getRealValue() / 1000.0f);

    auto gate = record.processing.noiseGate.get();
    gate.hold = 0.5f;
    record.processing.noiseGate = gate;
    flush();
    EXPECT_NEAR (view.noiseGate.noiseGateHold.getRealValue(), 500.0f, 0.5f);
    EXPECT_NEAR (record.processing.noiseGate.get().hold, 0.5f, 0.001f);
}

TEST_F (ChannelBridgeFixture, OneExciterSwitchTurnsBothExciterAndBassEnhancerOff)
{
    setOnConsole ({"CHANNEL"}, 0, "sonvarOn", true);
    EXPECT_TRUE (record.processing.exciter.get().enabled);
    EXPECT_TRUE (record.processing.bassEnhancer.get().enabled);

    setOnConsole ({"CHANNEL"}, 0, "sonvarOn", false);
    EXPECT_FALSE (record.processing.exciter.get().enabled);
    EXPECT_FALSE (record.processing.bassEnhancer.get().enabled);
}

TEST_F (ChannelBridgeFixture, SwitchedOffNothingPassesAndSwitchedOnTheTreeWins)
{
    bridge.active = false;
    const auto sent = m.changesSent();

    record.tone.depth = 80;
    auto c = record.processing.compressor.get();
    c.threshold = -10.0f;
    record.processing.compressor = c;
    flush();
    EXPECT_EQ (m.changesSent(), sent);

    setOnConsole ({"CHANNEL"}, 0, "channelDepth", 0.205);
    EXPECT_EQ (record.tone.depth.get(), 80) << "the record keeps its own value while off";

    bridge.active = true;
    EXPECT_EQ (record.tone.depth.get(), 20);
    EXPECT_FLOAT_EQ (record.processing.compressor.get().threshold, -57.0f);
    flush();
    EXPECT_EQ (m.changesSent(), sent) << "switching on pulls without writing";
}

//==============================================================================
TEST (SquareGateRange, ConvertsBothWays)
{
    struct Case
    {
        float minimum, maximum, stored, range;
    };

    for (const auto& c : {Case{0.0f, 80.0f, 0.5f, -20.0f}, Case{0.0f, 80.0f, 0.0f, -80.0f}, Case{0.0f, 80.0f, 1.0f, 0.0f},
                          Case{0.0f, 100.0f, 0.5f, -25.0f}, Case{10.0f, 90.0f, 0.5f, -30.0f}})
    {
        EXPECT_EQ (squareGateRangeFromStored (c.minimum, c.maximum, c.stored), c.range) << c.stored << " of " << c.minimum << ".." << c.maximum;
        EXPECT_NEAR (squareGateRangeToStored (c.minimum, c.maximum, c.range), c.stored, 1.0e-6f);
    }

    EXPECT_EQ (squareGateRangeFromStored (0.0f, 80.0f, std::nanf ("")), -80.0f) << "NaN counts as 0";
    EXPECT_EQ (squareGateRangeFromStored (0.0f, 80.0f, 3.0f), 0.0f);
    EXPECT_EQ (squareGateRangeFromStored (0.0f, 80.0f, 0.4375f + 0.0001f), -25.0f) << "rounded to a whole dB";
    EXPECT_EQ (squareGateRangeToStored (0.0f, 80.0f, 20.0f), 1.0f) << "a positive range is clamped";
    EXPECT_EQ (squareGateRangeToStored (0.0f, 80.0f, -500.0f), 0.0f);
    EXPECT_EQ (squareGateRangeToStored (5.0f, 5.0f, -5.0f), 0.0f) << "an empty range divides by nothing";
}

TEST_F (ConsoleBridges, TheStreamingConsolesChannelsUseTheSquareGateRange)
{
    ChannelProcessingRecord linear, square;
    ChannelSyncTreeBridge linearBridge (m.client, linear, 0);
    ChannelSyncTreeBridge squareBridge (m.client, square, 1);
    squareBridge.squareGateRange = true;
    setOnConsole ({"CHANNEL"}, 0, "noiseGateRange", 0.5);
    setOnConsole ({"CHANNEL"}, 1, "noiseGateRange", 0.5);
    linearBridge.active = true;
    squareBridge.active = true;

    EXPECT_EQ (square.processing.noiseGate.get().range, -25.0f) << "0..100 dB range at 0.5";
    EXPECT_EQ (linear.processing.noiseGate.get().range, -71.0f) << "minus the parameter's own real value";

    auto gate = square.processing.noiseGate.get();
    gate.range = -36.0f;
    square.processing.noiseGate = gate;
    flush();
    EXPECT_NEAR ((double)consoleValue ({"CHANNEL"}, 1, "noiseGateRange"), 0.4, 1.0e-6);
    EXPECT_EQ (square.processing.noiseGate.get().range, -36.0f);
}

//==============================================================================
TEST_F (SourceBridgeFixture, PullsTheSourcesValuesAndItsLevelInMixZero)
{
    EXPECT_EQ (record.microphoneGain.get(), 13);
    EXPECT_EQ (record.instrumentGain.get(), 23);
    EXPECT_EQ (record.digitalGain.get(), 43);
    EXPECT_TRUE (record.power.get());
    EXPECT_TRUE (record.phaseFlip.get());
    EXPECT_EQ (record.microphoneType.get(), 3);
    EXPECT_EQ (record.level.get(), 15.0f) << "MIX 30";
}

TEST_F (SourceBridgeFixture, MicrophoneTypesOutsideTheRangeReachTheTreeAsMinusOne)
{
    for (const auto& [written, expected] : std::vector<std::pair<int, int>>{{12, 12}, {13, -1}, {-1, -1}, {-2, -1}, {0, 0}, {1000, -1}})
    {
        record.microphoneType = written;
        flush();
        EXPECT_EQ ((int)consoleValue ({"INPUTSOURCE"}, 3, "inputMicrophoneType"), expected) << "written " << written;
    }
}

TEST_F (SourceBridgeFixture, PowerIsAnIntegerInTheTree)
{
    record.power = false;
    flush();
    EXPECT_EQ ((int)consoleValue ({"INPUTSOURCE"}, 3, "inputPower"), 0);

    setOnConsole ({"INPUTSOURCE"}, 3, "inputPower", 2);
    EXPECT_TRUE (record.power.get()) << "any non-zero value is on";
}

TEST_F (SourceBridgeFixture, ALevelWriteKeepsTheAnchorAndAnUnreadableLevelGivesTheDefault)
{
    record.level = 0.75f;
    flush();
    EXPECT_EQ (consoleValue ({"MIX"}, 30, "mixLevelWithAnchor").toString(), "0.75|0.25");

    setOnConsole ({"MIX"}, 30, "mixLevelWithAnchor", "0.5");
    EXPECT_EQ (record.level.get(), -1.0f) << "a text without a separator reads as the default";
}

TEST_F (ConsoleBridges, TheHostedDeviceBridgeReadsTheSecondUsbPort)
{
    InputSourceRecord hosted;
    Usb2HostedSyncTreeBridge bridge (m.client, hosted, 9);
    EXPECT_EQ (hosted.usbHost.get(), 65535) << "nothing before the bridge is on";

    bridge.active = true;
    EXPECT_EQ (hosted.usbHost.get(), 85);
    EXPECT_EQ (hosted.digitalGain.get(), 49);
    EXPECT_EQ (hosted.microphoneGain.get(), 0) << "only the digital gain and the hosted device";

    setOnConsole ({"SYSTEM"}, -1, "usbHostOnUsb2", 56);
    EXPECT_EQ (hosted.usbHost.get(), 56);
}

TEST_F (ConsoleBridges, TheGuiBridgeTiesTheEqualiserDisplayModes)
{
    using Mode = TdSyncTypes::EqParam::EQParamMode;
    EqParamModes modes;
    GuiSyncTreeBridge bridge (m.client, modes);
    bridge.active = true;
    EXPECT_EQ (modes.high.get(), Mode (1));
    EXPECT_EQ (modes.mid.get(), Mode (0));
    EXPECT_EQ (modes.low.get(), Mode (1));

    modes.mid = Mode (1);
    flush();
    EXPECT_EQ ((int)consoleValue ({"GUI"}, -1, "eqParamModeMid"), 1);

    bridge.active = false;
    setOnConsole ({"GUI"}, -1, "eqParamModeHigh", 0);
    EXPECT_EQ (modes.high.get(), Mode (1));
}
