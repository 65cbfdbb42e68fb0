// The input source assignment rules through the session's real console objects on an
// emulated console: what the console receives, in order.

#include "ConsoleAudioSetupRig.h"

#include <gtest/gtest.h>

namespace console_audio_setup_tests
{
namespace
{
using Changes = std::vector<juce::String>;

// Checks the functions that find, clear and swap input sources by comparing the exact texts an
// emulated console receives. The helper here builds the expected text, where source -1 stands for
// a cleared channel. Each test shapes a console, empties the log where setup may have filled it,
// calls one rule on the console tree, then compares the log or the values the console holds.
// Queries and refused calls must leave the log empty, and for changes the order counts as well as
// the content.
juce::String sourceChange (int channel, int source)
{
    return "CHANNEL[" + juce::String (channel) + "].channelInputSource=" + juce::String (source);
}

// Adds nothing to the rig; it gives these tests a suite name of their own.
struct AssignmentRules : ConsoleAudioSetupRig
{
};
} // namespace

TEST (InputSourceOverlap, FollowsThePhysicalInputsOfEachSource)
{
    // Row: the source; the sources that overlap it.
    const std::map<int, std::vector<int>> table{
        {COMBO1, {0, 4}},
        {COMBO2, {1, 4, 5}},
        {COMBO3, {2, 5, 6}},
        {COMBO4, {3, 6}},
        {COMBO5, {0, 1, 4, 5}},
        {COMBO6, {1, 2, 4, 5, 6}},
        {COMBO7, {2, 3, 5, 6}},
        {USB1Main, {7}},
        {Bluetooth, {10}},
        {VirtualB, {15}},
    };

    for (const auto& [source, expected] : table)
    {
        std::vector<int> found;
        // Sweeping past both ends of the known sources makes the comparison catch unwanted
        // overlaps too. The upward loop gives the ascending order used in the table.
        for (int other = -7; other < 100; ++other)
            if (sourcesOverlap (source, other))
                found.push_back (other);
        EXPECT_EQ (found, expected) << "source " << source;
    }

    // Values that are not sources do not even overlap themselves, so two channels without a source
    // never conflict.
    EXPECT_FALSE (sourcesOverlap (16, 16));
    EXPECT_FALSE (sourcesOverlap (-1, -1));
}

TEST_F (AssignmentRules, OverlappingSourcesInUseListsOneEntryPerChannelCarryingAnOverlap)
{
    startConsole (48, shapeWith ({{2, COMBO6}, {5, USB1Main}}));

    // The result names the source the channel carries, not the one asked about: COMBO2 is one of
    // the two inputs inside COMBO6.
    EXPECT_EQ (overlappingSourcesInUse (consoleTree(), COMBO2), std::vector<int> ({COMBO6}));
    EXPECT_EQ (overlappingSourcesInUse (consoleTree(), COMBO7), std::vector<int> ({COMBO6}));
    // COMBO4 is the fourth input, which lies outside COMBO6's second and third, so nothing is
    // found.
    EXPECT_TRUE (overlappingSourcesInUse (consoleTree(), COMBO4).empty());
    EXPECT_EQ (overlappingSourcesInUse (consoleTree(), USB1Main), std::vector<int> ({USB1Main}));
    EXPECT_TRUE (overlappingSourcesInUse (consoleTree(), noInputSource).empty());
    EXPECT_TRUE (receivedChanges().empty());
}

TEST_F (AssignmentRules, ClearConflictingChannelSourcesClearsInChannelOrder)
{
    struct Case
    {
        const char* name;
        ChannelSources sources;
        // The sources to free, which are not channel numbers.
        std::vector<int> toClear;
        Changes expected;
    };

    // In the first row COMBO5 is cleared from channel 3 along with its single inputs on channels 1
    // and 4, while COMBO6 on channel 0 stays although it overlaps COMBO5. Clearing is therefore
    // narrower than sourcesOverlap.
    const std::vector<Case> cases{
        {"a pair clears itself and its inputs, not the neighbouring pair",
         {{0, COMBO6}, {1, COMBO2}, {3, COMBO5}, {4, COMBO1}, {6, USB2Main}},
         {COMBO5},
         {sourceChange (1, -1), sourceChange (3, -1), sourceChange (4, -1)}},
        {"a single input leaves the pairs that contain it",
         {{0, COMBO5}, {2, COMBO2}},
         {COMBO2},
         {sourceChange (2, -1)}},
        {"every channel holding a named source",
         {{1, USB1Main}, {7, USB1Main}, {8, Bluetooth}},
         {USB1Main},
         {sourceChange (1, -1), sourceChange (7, -1)}},
        {"an empty list changes nothing", {{0, COMBO1}}, {}, {}},
        {"sources nobody carries change nothing", {{0, COMBO1}}, {Music, 99, -7}, {}},
    };

    startConsole (48, shapeWith ({}));

    for (const auto& c : cases)
    {
        // Every channel is written, with -1 where the case names none, so no source is left over
        // from the case before.
        for (int ch = 0; ch < audioSetupChannels; ++ch)
        {
            const auto it = c.sources.find (ch);
            consoleSets ({"CHANNEL"}, ch, "channelInputSource", it == c.sources.end() ? -1 : it->second);
        }
        // The session follows the console through messages, so the rule must not run on the old
        // sources. If channels 0 and 8 already match, this wait ends at once, and the delivery
        // below handles what is still queued.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return sessionSource (8) == (int)consoleValue ({"CHANNEL"}, 8, "channelInputSource") && sessionSource (0) == (int)consoleValue ({"CHANNEL"}, 0, "channelInputSource"); }));
        testing_support::deliverPostedMessages();
        forgetReceivedChanges();

        clearConflictingChannelSources (consoleTree(), c.toClear);

        EXPECT_EQ (receivedChanges(), c.expected) << c.name;
    }
}

TEST_F (AssignmentRules, IsInputColourInUseComparesAllThirtyTwoBits)
{
    // Both colours share their red, green and blue and differ in alpha alone, so the lookup of
    // alpha 0x7f fails only if alpha is compared as well.
    startConsole (48, shapeWith ({}, {{3, 0xff00cbf8u}, {9, 0x8000cbf8u}}));

    EXPECT_TRUE (isInputColourInUse (consoleTree(), juce::Colour (0xff00cbf8u)));
    EXPECT_TRUE (isInputColourInUse (consoleTree(), juce::Colour (0x8000cbf8u)));
    EXPECT_FALSE (isInputColourInUse (consoleTree(), juce::Colour (0x7f00cbf8u)));
    EXPECT_TRUE (receivedChanges().empty());
}

TEST_F (AssignmentRules, SwapChannelsMovesEverythingButKeepsEffectsIndexAndTheLowerFaders)
{
    // Channels 1 and 7 start with faders at 15 and 75. Channel 7 takes 15 from channel 1, but
    // channel 1 is below 6 and keeps its own 15, so both end at 15.
    struct Case
    {
        int a, b;
        int faderA, faderB; // expected afterwards (shaped: channel c has 10 c + 5)
    };

    // Sources: channel c carries source 7 + c for c < 9 where that is a known source.
    const std::vector<Case> cases{
        {1, 7, 15, 15}, // only the channel at 6 or above takes the other's fader
        {6, 8, 85, 65}, // both at 6 or above: exchanged
        {0, 3, 5, 35},  // both below 6: unchanged
        {4, 4, 45, 45}, // itself: nothing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("swap " + std::to_string (c.a) + " with " + std::to_string (c.b));
        startConsole (48, shapeWith ({{0, USB1Main}, {1, USB1Main + 1}, {3, Bluetooth}, {4, Sounds}, {6, Game}, {7, Bluetooth + 5}, {8, VirtualB}},
                                     {}, [] (juce::ValueTree& state)
                                     {
                                         for (int ch = 0; ch < audioSetupChannels; ++ch)
                                         {
                                             // The tree handle shares its data with state, so
                                             // setting a property here edits the shaped state
                                             // itself. Thresholds and echo mixes differ for every
                                             // channel, which lets an exchange be told from no
                                             // change.
                                             auto channel = getChildOfTypeAt (state, "CHANNEL", ch);
                                             channel.setProperty ("channelCueEnable", ch % 2 == 0, nullptr);
                                             channel.setProperty ("compressorThreshold", ch / 10.0, nullptr);
                                             getChildOfTypeAt (state, "EFFECTS_PARAMETERS", ch).setProperty ("echoMix", ch / 20.0, nullptr);
                                         } }));
        // The old values are read before the swap, since it overwrites them on the console.
        const auto before = consoleSources();
        const auto cueA = consoleValue ({"CHANNEL"}, c.a, "channelCueEnable");
        const auto cueB = consoleValue ({"CHANNEL"}, c.b, "channelCueEnable");
        const auto thresholdA = consoleValue ({"CHANNEL"}, c.a, "compressorThreshold");
        const auto thresholdB = consoleValue ({"CHANNEL"}, c.b, "compressorThreshold");
        const auto echoA = consoleValue ({"EFFECTS_PARAMETERS"}, c.a, "echoMix");
        const auto echoB = consoleValue ({"EFFECTS_PARAMETERS"}, c.b, "echoMix");
        forgetReceivedChanges();

        swapChannels (consoleTree(), c.a, c.b);
        const auto changes = receivedChanges();

        // Swapping a channel with itself must send nothing at all. The continue passes over the
        // rig restart at the loop's end, which this last row does not need.
        if (c.a == c.b)
        {
            EXPECT_TRUE (changes.empty());
            continue;
        }

        ASSERT_GE (changes.size(), 2u);
        // The sources go first, and b is written before a. For channels 0 and 3 the console
        // receives source 7 on channel 3, then source 10 on channel 0.
        EXPECT_EQ (changes[0], sourceChange (c.b, before[(size_t)c.a]));
        EXPECT_EQ (changes[1], sourceChange (c.a, before[(size_t)c.b]));
        EXPECT_EQ ((int)consoleValue ({"CHANNEL"}, c.a, "channelInputSource"), before[(size_t)c.b]);
        EXPECT_EQ ((int)consoleValue ({"CHANNEL"}, c.b, "channelInputSource"), before[(size_t)c.a]);
        EXPECT_EQ (consoleValue ({"CHANNEL"}, c.a, "channelCueEnable"), cueB);
        EXPECT_EQ (consoleValue ({"CHANNEL"}, c.b, "channelCueEnable"), cueA);
        // The console holds decimals in single precision, so they are compared with a small
        // tolerance.
        EXPECT_NEAR ((double)consoleValue ({"CHANNEL"}, c.a, "compressorThreshold"), (double)thresholdB, 1e-6);
        EXPECT_NEAR ((double)consoleValue ({"CHANNEL"}, c.b, "compressorThreshold"), (double)thresholdA, 1e-6);
        EXPECT_NEAR ((double)consoleValue ({"EFFECTS_PARAMETERS"}, c.a, "echoMix"), (double)echoB, 1e-6);
        EXPECT_NEAR ((double)consoleValue ({"EFFECTS_PARAMETERS"}, c.b, "echoMix"), (double)echoA, 1e-6);
        // effectsIdx ties an effects entry to its channel, so it stays put while the settings
        // around it move.
        EXPECT_EQ ((int)consoleValue ({"EFFECTS_PARAMETERS"}, c.a, "effectsIdx"), c.a);
        EXPECT_EQ ((int)consoleValue ({"EFFECTS_PARAMETERS"}, c.b, "effectsIdx"), c.b);
        EXPECT_EQ ((int)consoleValue ({"PHYSICALINTERFACE", "FADER"}, c.a, "faderLevel"), c.faderA);
        EXPECT_EQ ((int)consoleValue ({"PHYSICALINTERFACE", "FADER"}, c.b, "faderLevel"), c.faderB);

        // The effects of b come before those of a, and both before the channels' own settings.
        const auto firstIndexOf = [&changes] (const juce::String& prefix)
        {
            for (size_t i = 0; i < changes.size(); ++i)
                if (changes[i].startsWith (prefix))
                    return (int)i;
            return -1;
        };
        const auto effectsB = firstIndexOf ("EFFECTS_PARAMETERS[" + juce::String (c.b) + "]");
        const auto effectsA = firstIndexOf ("EFFECTS_PARAMETERS[" + juce::String (c.a) + "]");
        // The full property name is needed: the prefix up to the bracket would already match the
        // source change at the start of the log.
        const auto channelB = firstIndexOf ("CHANNEL[" + juce::String (c.b) + "].compressorThreshold");
        EXPECT_LT (effectsB, effectsA);
        EXPECT_LT (effectsA, channelB);
        // Stricter than the value check above, as it also rules out an index that is written and
        // then put back.
        for (const auto& change : changes)
            EXPECT_FALSE (change.contains ("effectsIdx")) << change;

        // Swapping them back restores the console.
        swapChannels (consoleTree(), c.b, c.a);
        forgetReceivedChanges();
        EXPECT_EQ (consoleSources(), before);
        // The test framework sets the rig up once per test, so each further console needs a
        // restart by hand. Ending on SetUp leaves a live rig for the framework's own final
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F (AssignmentRules, SwapsRefuseChannelsOutsideTheConsole)
{
    startConsole (48, shapeWith ({{0, USB1Main}, {8, Bluetooth}}));

    // Each pair joins one valid channel with one outside 0 to 8, on either side, so a swap that
    // checked only one argument or wrote one half would show in the log.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{-1, 3}, {9, 2}, {0, 9}, {8, -7}, {99, 0}})
    {
        swapChannels (consoleTree(), a, b);
        swapChannelInputSources (consoleTree(), a, b);
    }

    EXPECT_TRUE (receivedChanges().empty());
}

TEST_F (AssignmentRules, SwappingEqualChannelsSendsNothing)
{
    startConsole (48, shapeWith ({{2, USB1Main}, {3, USB1Main}}, {}, [] (juce::ValueTree& state)
                                 {
                                     // Both parts of a channel are made equal, because a swap
                                     // moves its effects as well as its own settings.
                                     for (const juce::Identifier type : {"CHANNEL", "EFFECTS_PARAMETERS"})
                                     {
                                         // Values as a console holds them: decimals exact in single precision.
                                         auto from = getChildOfTypeAt (state, type, 2);
                                         auto to = getChildOfTypeAt (state, type, 3);
                                         for (int i = 0; i < from.getNumProperties(); ++i)
                                         {
                                             const auto name = from.getPropertyName (i);
                                             auto value = from.getProperty (name);
                                             // Channel 2 is rounded first and the copy below reads
                                             // it back, so both channels hold the same rounded
                                             // number. Replacing an existing property does not
                                             // disturb the loop over the indexes.
                                             if (value.isDouble())
                                                 from.setProperty (name, (double) (float) (double) value, nullptr);
                                             // The index must keep differing between the two
                                             // entries, so it is the one property not copied.
                                             if (name != juce::Identifier ("effectsIdx"))
                                                 to.setProperty (name, from.getProperty (name), nullptr);
                                         }
                                     } }));

    swapChannels (consoleTree(), 2, 3);

    const auto changes = receivedChanges();
    // On failure the message lists the changes that were sent.
    EXPECT_TRUE (changes.empty()) << juce::StringArray (changes.data(), (int)changes.size()).joinIntoString (", ");
}
} // namespace console_audio_setup_tests
