/*
 * Checks the media library's card bar: its name, usage text, fill colour and fill width. Card data
 * arrives either as a /diskStatus/1/disk message, which needs a wait, or by setting the model's
 * properties directly, which shows at once. The bar takes up either only after follow() has tied
 * the window to the switcher.
 */
#include "MediaLibraryRig.h"

#include <gtest/gtest.h>

namespace
{
using switcher_testing::MediaLibraryFixture;
using Bar = MediaLibraryPanel::uSDComponent;

struct CardUsageBarTest : MediaLibraryFixture
{
    Bar& bar() { return panel->getCardBar(); }

    void reportCard (const juce::String& name, const juce::String& total, const juce::String& used)
    {
        // The sizes travel as decimal strings, not as numbers, and the total comes before the used
        // size.
        juce::OSCMessage m ("/diskStatus/1/disk");
        m.addString ("uSD");
        m.addString (name);
        m.addString (total);
        m.addString (used);
        rig->push (m);
    }

    bool waitForUsage (const juce::String& text)
    {
        // Waiting for the usage text tells one report from the next, so each report in a test
        // needs a text that differs from the one before.
        return rig->waitFor ([&]
                             { return bar().isCardPresent() && bar().getUsageText() == text; });
    }
};
} // namespace

TEST (CardUsageBarSizes, FormatsInStepsOf1024)
{
    struct Case
    {
        uint64_t bytes;
        const char* text;
    };
    // Bytes and KB are whole numbers rounded down: 1536 is 1.5 KB but shows as 1 KB. From MB on
    // there is one decimal: 32000000000 / 1073741824 is about 29.8. TB is the largest unit, so the
    // highest 64-bit value gives 2^64 / 2^40 = 16777216.0 TB.
    const Case cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 KB"},
        {1536, "1 KB"},
        {1048575, "1023 KB"},
        {1572864, "1.5 MB"},
        {32000000000ull, "29.8 GB"},
        {1ull << 40, "1.0 TB"},
        {~0ull, "16777216.0 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (Bar::formatSize (c.bytes), c.text) << c.bytes;
}

TEST_F (CardUsageBarTest, ShowsTheSwitchersCardFromItsReports)
{
    follow();
    ASSERT_TRUE (rig->connect());

    reportCard ("SHOWS", "32000000000", "1572864");
    ASSERT_TRUE (waitForUsage ("1.5 MB of 29.8 GB used"));
    EXPECT_EQ (bar().getCardName(), "SHOWS");
    EXPECT_EQ (bar().getFillColour(), juce::Colour (0xff1fd6ef));

    struct Case
    {
        const char* label;
        const char* total;
        const char* used;
        const char* usage;
        juce::uint32 colour;
        int fillWidth;
    };
    // The bar is 205 wide: the track is 191.
    const Case cases[] = {
        {"89.9 % stays cyan", "1000", "899", "899 bytes of 1000 bytes used", 0xff1fd6ef, 171},
        {"90 % turns red", "1000", "900", "900 bytes of 1000 bytes used", 0xffff0055, 171},
        {"more used than there is fills the track only", "1000", "2000", "1 KB of 1000 bytes used", 0xffff0055, 191},
        {"a total of 0", "0", "0", "0 bytes of 0 bytes used", 0xff1fd6ef, 0},
    };
    for (const auto& c : cases)
    {
        // The name is empty in these reports, so the bar falls back to "MICRO SD".
        reportCard ("", c.total, c.used);
        ASSERT_TRUE (waitForUsage (c.usage)) << c.label << ": " << bar().getUsageText();
        EXPECT_EQ (bar().getCardName(), "MICRO SD") << c.label;
        EXPECT_EQ (bar().getFillColour(), juce::Colour (c.colour)) << c.label;
        // The width is the used share of the track, rounded down: 191 * 0.899 = 171.7 and 191 *
        // 0.9 = 171.9 both give 171, so only the colour tells them apart. 2000 of 1000 is limited
        // to 191, and a total of 0 gives 0 instead of a division by zero.
        EXPECT_EQ (bar().getFillWidth(), c.fillWidth) << c.label;
    }

    // Cleared: the no-card texts.
    rig->push (juce::OSCMessage ("/diskStatus/clear"));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !bar().isCardPresent(); }));
    // Taking the snapshot runs the bar's painting once without a card.
    const auto picture = bar().createComponentSnapshot (bar().getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (picture.isValid());
}

TEST_F (CardUsageBarTest, ReportsBeforeTheWindowNamesTheSwitcherChangeNothing)
{
    rig->model().diskName.set ("EARLY");
    rig->model().diskTotal.set (1000);
    rig->model().diskUsed.set (10);
    rig->model().diskPresent.set (true);
    EXPECT_FALSE (bar().isCardPresent());

    // No report follows, so the bar must take the model's present values when the key is set.
    follow();
    EXPECT_TRUE (bar().isCardPresent());
    EXPECT_EQ (bar().getCardName(), "EARLY");

    // Back to no switcher: the bar keeps its last picture and follows nothing.
    windowKey.set (emptySessionKey);
    rig->model().diskName.set ("LATER");
    EXPECT_EQ (bar().getCardName(), "EARLY");
}

TEST_F (CardUsageBarTest, PaintsTheFillInItsColour)
{
    follow();
    rig->model().diskTotal.set (100);
    // 95 of 100 is past the 90 % limit, so the fill is red. It covers 181 of the track's 191
    // pixels, which leaves 10 at the right end for the second probe.
    rig->model().diskUsed.set (95);
    rig->model().diskPresent.set (true);
    const auto picture = bar().createComponentSnapshot (bar().getLocalBounds(), true, 1.0f);
    EXPECT_EQ (picture.getPixelAt (10, 17), juce::Colour (0xffff0055));
    EXPECT_EQ (picture.getPixelAt (bar().getWidth() - 8, 17), juce::Colour (0xff375266)) << "the track beyond the fill";
}
