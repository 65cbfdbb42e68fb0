// Golden text forms of the values the console keeps as text. A different form of an equal
// value would look like a change and be sent again, so these are pinned byte for byte.
#include "SyncTestSupport.h"
#include "sync/SyncColourTraits.h"
#include "sync/LevelWithAnchorT.h"
#include "sync/SyncProperty.h"

#include <gtest/gtest.h>

using LevelWithAnchorT = TdSyncTypes::Mix::LevelWithAnchorT;

// The text is what gets compared and sent, so each expected string is exact. A float is widened to
// double and printed with six significant digits: 0.1f widens to about 0.10000000149, which still
// prints as 0.1.
TEST (LevelWithAnchorTextForm, IsTheFrameworksDefaultDecimalFormJoinedByABar)
{
    auto expectText = [] (float level, float anchor, const char* expected)
    {
        const LevelWithAnchorT v{level, anchor};
        EXPECT_EQ (v.toString(), juce::String (expected)) << level << " " << anchor;
    };

    expectText (-1.0f, -1.0f, "-1|-1");
    expectText (0.5f, -1.0f, "0.5|-1");
    expectText (0.75f, 0.25f, "0.75|0.25");
    expectText (0.0f, 1.0f, "0|1");
    // Negative zero keeps its sign in the text, so -0|0 and 0|0 differ as text although the floats
    // compare equal.
    expectText (-0.0f, 0.0f, "-0|0");
    expectText (0.1f, 0.3f, "0.1|0.3"); // widened floats, six significant digits
    expectText (0.123456789f, 2.0f / 3.0f, "0.123457|0.666667");
    // 123456.7 rounds to six whole digits and stays plain, while 1234567 would need seven and
    // moves to exponent form, rounded up to 1.23457e+06.
    expectText (123456.7f, 1234567.0f, "123457|1.23457e+06");
    expectText (1.0e-7f, 1.0e20f, "1e-07|1e+20");
    expectText (-96.5f, 12.0f, "-96.5|12");
}

TEST (LevelWithAnchorTextForm, MatchesTheFrameworksDoubleConstructor)
{
    // The expected text is built from the library's own double conversion, so toString has to
    // agree with it for plain, repeating and very small values.
    for (float f : {-1.0f, 0.1f, 0.333333f, 1.0e-5f, 65504.0f, -0.7071f})
        EXPECT_EQ (LevelWithAnchorT ({f, f}).toString(), juce::String ((double)f) + "|" + juce::String ((double)f));
}

// Without a bar both numbers fall back to -1. Once there is a bar, each side is read by itself,
// and a side with no leading number gives 0, not -1.
TEST (LevelWithAnchorReading, SplitsAtBarsAndReadsLeadingNumbers)
{
    auto expectRead = [] (const juce::var& treeValue, float level, float anchor)
    {
        const auto v = LevelWithAnchorT::fromVar (treeValue);
        EXPECT_EQ (v.level, level) << treeValue.toString();
        EXPECT_EQ (v.anchor, anchor) << treeValue.toString();
    };

    expectRead ("0.5", -1.0f, -1.0f); // no bar: the default
    expectRead ("", -1.0f, -1.0f);
    // An integer var has the text 5, which holds no bar, so the number is dropped in favour of the
    // default.
    expectRead (juce::var (5), -1.0f, -1.0f);
    expectRead ("0.5|", 0.5f, 0.0f);
    expectRead ("|", 0.0f, 0.0f);
    expectRead ("|0.25", 0.0f, 0.25f);
    expectRead ("-1|-1", -1.0f, -1.0f);
    expectRead ("  0.25|abc", 0.25f, 0.0f);
    // Pieces after the second are ignored: 1|2|3 gives level 1 and anchor 2.
    expectRead ("1|2|3", 1.0f, 2.0f);
    expectRead ("7dB|3x", 7.0f, 3.0f);
    expectRead ("1e-3|-2.5e1", 0.001f, -25.0f);
    // The comparison is exact, so the text 0.1 must read back as the very float that 0.1f names.
    expectRead ("0.1|0.3", 0.1f, 0.3f);
}

TEST (LevelWithAnchorValue, SlotsAndEquality)
{
    const LevelWithAnchorT v{0.5f, 0.25f};
    EXPECT_EQ (v.getLevel (0), 0.5f);
    EXPECT_EQ (v.getLevel (1), 0.25f);
    // A slot outside 0 and 1 reads as 0, which differs from the default level of -1.
    EXPECT_EQ (v.getLevel (2), 0.0f);
    EXPECT_EQ (v.getLevel (-1), 0.0f);
    // The braced value sits in its own parentheses because the macro would otherwise split it at
    // the comma.
    EXPECT_EQ (LevelWithAnchorT{}, (LevelWithAnchorT{-1.0f, -1.0f}));
    EXPECT_NE (v, (LevelWithAnchorT{0.5f, 0.3f}));

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE ((LevelWithAnchorT{nan, 0.0f}), (LevelWithAnchorT{nan, 0.0f})) << "a NaN equals nothing";
}

TEST (ColourTextForm, IsLowerCaseHexARGBWithoutLeadingZeros)
{
    auto expectText = [] (juce::uint32 argb, const char* expected)
    {
        EXPECT_EQ (SyncValueTraits<juce::Colour>::toVar (juce::Colour (argb)), juce::var (expected));
    };

    expectText (0x0000ff00, "ff00");
    expectText (0xffffffff, "ffffffff");
    expectText (0x00000000, "0");
    expectText (0x80abcdef, "80abcdef");
    expectText (0x0f000001, "f000001");
}

TEST (ColourTextForm, ReadsTheLastEightHexDigitsSkippingOtherCharacters)
{
    auto expectRead = [] (const juce::var& text, juce::uint32 argb)
    {
        EXPECT_EQ (SyncValueTraits<juce::Colour>::fromVar (text).getARGB(), argb) << text.toString();
    };

    expectRead ("#FF00FF00", 0xff00ff00);
    expectRead ("ff00", 0x0000ff00);
    // The 0 before the x is itself a hex digit, so nine digits are read and the first falls out,
    // as the leading 1 does in the next case.
    expectRead ("0x12345678", 0x12345678);
    expectRead ("1ff00ff00", 0xff00ff00);
    expectRead ("ff-00 ff:00", 0xff00ff00);
    expectRead ("", 0);
    expectRead ("zz", 0);
}

TEST (TextValuedProperties, RoundTripThroughTheConsole)
{
    sync_test::MirroredConsole m;
    m.connectAndSync();

    SyncProperty<juce::Colour> colour (m.client, 0, {"INPUTSOURCE"}, "inputColour", juce::Colours::black);
    SyncProperty<LevelWithAnchorT> mix (m.client, 0, {"MIX"}, "mixLevelWithAnchor", {});
    // This node has no such property beforehand, so the constructor writes the default into the
    // client's tree.
    SyncProperty<LevelWithAnchorT> missing (m.client, 1, {"MIX"}, "mixLevelNew", {});
    EXPECT_EQ (colour.get().getARGB(), 0xff2f80edu);
    EXPECT_EQ (mix.get(), (LevelWithAnchorT{0.75f, -1.0f}));
    EXPECT_EQ (m.client.getRoot().getChild (10).getProperty ("mixLevelNew"), juce::var ("-1|-1")) << "the default is written in text form";

    colour.setNow (juce::Colour (0x0000ff00));
    mix.setNow ({0.1f, 0.5f});
    // The console's tree is read only after the pending changes have been carried across.
    m.settle();

    EXPECT_EQ (m.console->findNode ({"INPUTSOURCE"}, 0).getProperty ("inputColour"), juce::var ("ff00"));
    EXPECT_EQ (m.console->findNode ({"MIX"}, 0).getProperty ("mixLevelWithAnchor"), juce::var ("0.1|0.5"));

    const auto sentBefore = m.changesSent();
    mix.setNow ({0.1f, 0.5f});
    EXPECT_EQ (m.changesSent(), sentBefore) << "an equal value has an equal text: nothing re-sent";
}
