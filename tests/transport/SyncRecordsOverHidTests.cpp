// Console records, effect parameters and bridges against the emulated console reached
// through the HID sync connection: values are checked on the console's side of the link.

#include "HidSyncTestSupport.h"
#include "sync/ProcessingParameters.h"
#include "sync/SyncTreeBridgeConverters.h"
#include "sync/TdSyncPads.h"

using hid_sync_testing::ConsoleOverHid;
using testing_support::runMessageLoopUntil;

namespace
{
// A fixture that is missing or does not parse gives an invalid tree rather than a null
// dereference.
juce::ValueTree effectsFixtureState()
{
    const auto xml = juce::parseXML (emulators::ConsoleEmulator::fixturesFolder().getChildFile ("console-effects-state.xml"));
    return xml != nullptr ? emulators::ConsoleEmulator::stateFromXml (*xml) : juce::ValueTree();
}

struct SyncRecordsOverHid : ::testing::Test
{
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
    // synchronised link.
    void SetUp() override { ASSERT_TRUE (link.startAndSync()); }

    // index is the position among nodes of that type, not a value stored in them.
    juce::ValueTree consoleNode (const SyncNodePath& path, int index = -1) { return link.console->findNode (path, index); }

    ConsoleOverHid link{hid_sync_testing::quickTiming(), {}, effectsFixtureState()};
};
} // namespace

TEST_F (SyncRecordsOverHid, BridgedChannelValuesReachTheConsoleAndComeBack)
{
    auto& tree = *link.client;
    TdSyncEffects::ProcessingParameters channel (tree, 0);
    Property_Base<std::uint8_t> depth;
    Property_Base<float> threshold;
    auto depthBridge = makeChannelFloatBridge (depth, tree, 0, "channelDepth");
    SyncTreeBridgeConverters::usePercentScaling (*depthBridge);
    // Brings the synced value into the local property before the test changes anything.
    depthBridge->setFromOther (depthBridge->syncProperty.get());
    SyncTreePropertyBridge<float, float> thresholdBridge (threshold, channel.compressor.compressorThreshold);
    SyncTreeBridgeConverters::useParameterCurve (thresholdBridge, channel.compressor.compressorThreshold);
    thresholdBridge.setFromOther (thresholdBridge.syncProperty.get());
    // Percent scaling turns 0..1 into 0..100, so 50 stands for a stored 0.5.
    EXPECT_EQ (depth.get(), 50);

    // The defaults the views filled in reach the console.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return consoleNode ({"CHANNEL"}, 0).hasProperty ("eqHighQ"); }));

    depth = 25;
    // 25 goes back as 0.25. That fraction is exact in float and double, so == is reliable here.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (double)consoleNode ({"CHANNEL"}, 0).getProperty ("channelDepth") == static_cast<double> (0.25f); }));

    // Now the other way: the console changes and the client's property must follow. The
    // parameter's curve turns 0.25 into -45, where percent scaling would give 25.
    consoleNode ({"CHANNEL"}, 0).setProperty ("compressorThreshold", 0.25, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return threshold.get() == -45.0f; }));
    EXPECT_EQ (channel.compressor.compressorThreshold.getText (false), "-45.0dB");
}

TEST_F (SyncRecordsOverHid, PadsComeAndGoOnBothSides)
{
    TdSyncTypes::SoundPads pads (*link.client);
    // The fixture's three pads have the numbers 0, 1 and 4, which are not their positions.
    EXPECT_TRUE (pads.contains (0) && pads.contains (1) && pads.contains (4));

    const auto pad = pads.getOrCreate (9);
    pad->padName.setAsync ("Drum roll");
    // Pad 9 is the fourth node, hence position 3 after the three from the fixture.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return consoleNode ({"SOUNDPADS", "PAD"}, 3).getProperty ("padName").toString() == "Drum roll"; }));
    EXPECT_EQ ((int)consoleNode ({"SOUNDPADS", "PAD"}, 3).getProperty ("padIdx"), 9);

    // The console's new pad carries nothing but its number. padGain can appear on it just because
    // the client creates a record for pad 12 and sends the defaults back. added refers to the node
    // in the tree, so it shows that change.
    juce::ValueTree added ("PAD");
    added.setProperty ("padIdx", 12, nullptr);
    link.console->getRoot().getChildWithName ("SOUNDPADS").appendChild (added, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return pads.contains (12) && added.hasProperty ("padGain"); }))
        << "the record's defaults go back to the console";
    // A marker written last proves that everything sent before it has reached the console.
    link.client->getRoot().setProperty ("testDeliveryMarker", 1, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return link.console->getRoot().hasProperty ("testDeliveryMarker"); }));
    // Three pads from the fixture plus 9 and 12 make 5. A sixth would mean that the client had
    // answered the console's pad with a new node instead of filling in the existing one.
    EXPECT_EQ (link.console->getRoot().getChildWithName ("SOUNDPADS").getNumChildren(), 5) << "and no second pad";

    pads.remove (4);
    // Pads 0, 1, 9 and 12 remain.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return link.console->getRoot().getChildWithName ("SOUNDPADS").getNumChildren() == 4; }));
}
