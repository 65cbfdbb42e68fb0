#include "emulators/ConsoleEmulator.h"
#include "sync/TdSyncMasterChannel.h"
#include "sync/TdSyncStorageVolume.h"

#include <gtest/gtest.h>

using State = TdSyncTypes::StorageVolume::State_t;

namespace
{
State makeState (juce::int64 capacity, juce::int64 freeSpace, bool inserted, bool mounted, bool formatted)
{
    State s;
    s.fields = {State::Field (capacity), State::Field (freeSpace), State::Field (inserted), State::Field (mounted), State::Field (formatted)};
    return s;
}
} // namespace

TEST (StorageVolumeState, ReadsTheTreeText)
{
    struct Case
    {
        const char* text;
        State expected;
    };

    const Case cases[] = {
        {"512000000000|128000000000|1|1|0", makeState (512000000000, 128000000000, true, true, false)},
        {"-5|7|0|1|1", makeState (-5, 7, false, true, true)},
        {"10|20|2|-1|0", makeState (10, 20, true, true, false)}, // any non-zero integer is true
        {"10|20", makeState (10, 20, false, false, false)},      // missing parts read 0 or false
        {"10|", makeState (10, 0, false, false, false)},
        {"|||1|", makeState (0, 0, false, true, false)},
        {"1|2|1|1|1|99|x", makeState (1, 2, true, true, true)}, // extra parts are ignored
        {"abc|def|ghi|1|0", makeState (0, 0, false, true, false)},
        {"", State{}}, // no "|": the default
        {"123456", State{}},
        {"garbage", State{}},
    };

    for (const auto& c : cases)
        EXPECT_EQ (State::fromText (c.text), c.expected) << "text \"" << c.text << "\"";
}

TEST (StorageVolumeState, WritesTheTreeTextAndReadsItBack)
{
    EXPECT_EQ (State{}.toText(), "0|0|0|0|0");

    const auto s = makeState (-42, 9000000000, true, false, true);
    EXPECT_EQ (s.toText(), "-42|9000000000|1|0|1");
    EXPECT_EQ (State::fromText (s.toText()), s);
    EXPECT_EQ (s.capacity(), -42);
    EXPECT_EQ (s.freeSpace(), 9000000000);
    EXPECT_TRUE (s.inserted());
    EXPECT_FALSE (s.mounted());
    EXPECT_TRUE (s.formatted());
}

TEST (StorageVolumeState, ViewFollowsTheNodeAndReadsMalformedTextAsDefault)
{
    emulators::ConsoleEmulator console (juce::ValueTree ("CONSOLE"));
    TdSyncTypes::StorageVolume first (console, 0), second (console, 1), third (console, 2);

    auto node = console.findNode ({"SYSTEM", "STORAGEVOLUME"}, 1);
    ASSERT_TRUE (node.isValid()) << "each volume has its own node";
    EXPECT_EQ (console.findNode ({"SYSTEM"}).getNumChildren(), 3);

    node.setProperty ("storageVolumeState", "64|32|1|1|1", nullptr);
    EXPECT_EQ (second.storageVolumeState.get(), makeState (64, 32, true, true, true));
    EXPECT_EQ (first.storageVolumeState.get(), State{});

    node.setProperty ("storageVolumeState", 17, nullptr);
    EXPECT_EQ (second.storageVolumeState.get(), State{}) << "a number without \"|\" is no state";

    third.storageVolumeState.setNow (makeState (1, 0, false, true, false));
    EXPECT_EQ (console.findNode ({"SYSTEM", "STORAGEVOLUME"}, 2).getProperty ("storageVolumeState").toString(), "1|0|0|1|0");
}

TEST (MasterChannel, ReadsItsDefaultsInRealUnitsAndTexts)
{
    emulators::ConsoleEmulator console (juce::ValueTree ("CONSOLE"));
    TdSyncTypes::MasterChannel master (console);

    EXPECT_FALSE (master.masterLevorantOn.get());
    EXPECT_FALSE (master.masterDelayOn.get());

    // The gain class counts stored values to the nearest hundredth: 2/3 reads 0.67.
    EXPECT_NEAR (master.masterLevorantThreshold.get(), 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR (master.masterLevorantThreshold.getRealValue(), -19.8f, 1e-4f);
    EXPECT_EQ (master.masterLevorantThreshold.getText (false), "-19.8dB");
    EXPECT_NEAR (master.masterLevorantAttack.getRealValue(), 1.0f, 1e-4f);
    EXPECT_EQ (master.masterLevorantAttack.getText (false), "1.00ms");
    EXPECT_NEAR (master.masterLevorantAttack.decades, 2.0f, 1e-6f);
    EXPECT_NEAR (master.masterLevorantRelease.getRealValue(), 20.0f, 1e-3f);
    EXPECT_EQ (master.masterLevorantRelease.getText (false), "20.0ms");
    EXPECT_NEAR (master.masterLevorantRelease.decades, std::log10 (40.0f), 1e-6f);
    EXPECT_NEAR (master.masterLevorantGain.getRealValue(), 1.98f, 1e-4f);
    EXPECT_EQ (master.masterLevorantGain.getText (false), "2.0dB");
    EXPECT_FLOAT_EQ (master.masterDelaySeconds.getRealValue(), 0.0f);
    EXPECT_FLOAT_EQ (master.masterDelaySeconds.step, 0.0005f);

    // The defaults reached the console's node.
    EXPECT_NEAR ((double)console.findNode ({"MASTERCHANNEL"}).getProperty ("masterLevorantThreshold"), 2.0 / 3.0, 1e-6);

    console.findNode ({"MASTERCHANNEL"}).setProperty ("masterLevorantThreshold", 0.5, nullptr);
    EXPECT_FLOAT_EQ (master.masterLevorantThreshold.getRealValue(), -30.0f);
    EXPECT_FLOAT_EQ (master.masterLevorantThreshold.toNormalised (-15.0f), 0.75f);
}

TEST (QuelbyStreamMix, HasSixteenLevelsEachOnItsOwnNode)
{
    emulators::ConsoleEmulator console (juce::ValueTree ("CONSOLE"));
    TdSyncTypes::QuelbyStreamMix mix (console);

    mix[15].setNow (0.75f);
    mix[0].setNow (0.25f);
    EXPECT_DOUBLE_EQ ((double)console.findNode ({"QUELBYSTREAMMIX"}, 15).getProperty ("streammixmixLevel"), 0.75);
    EXPECT_DOUBLE_EQ ((double)console.findNode ({"QUELBYSTREAMMIX"}, 0).getProperty ("streammixmixLevel"), 0.25);
    EXPECT_FALSE (console.findNode ({"QUELBYSTREAMMIX"}, 16).isValid()) << "there is no index 16";
    EXPECT_THROW (mix[16], std::out_of_range);

    console.findNode ({"QUELBYSTREAMMIX"}, 7).setProperty ("streammixmixLevel", 0.5, nullptr);
    EXPECT_FLOAT_EQ (mix[7].get(), 0.5f);
    EXPECT_FLOAT_EQ (mix[8].get(), 0.0f);
}
