/*
 * Calls the look and feel's drawing methods directly on off-screen images and judges the result by
 * its pixels, without opening a menu. The images start fully transparent, so alpha 0 afterwards
 * means that nothing was drawn there. Menu items are drawn through the fixture's item(), which
 * leaves spare room beside and below the item so that drawing outside its area can be seen.
 */
#include "ui/switcher/panels/control/OutlinedPopupMenuLookAndFeel.h"

#include "RenderProbe.h"

#include <gtest/gtest.h>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;

namespace outlined_menu_tests
{
constexpr juce::uint32 outline = 0xffb7b7b7;
constexpr juce::uint32 highlight = 0xff575757;

template <typename Draw>
juce::Image drawInto (int w, int h, Draw draw)
{
    // The last argument clears the image; without it the pixels would start with undefined content
    // and the alpha checks would mean nothing.
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** The most opaque pixel of the image (the first one found). */
juce::Colour mostOpaque (const juce::Image& image)
{
    // Glyph edges are blended and have less alpha than the strokes' core, so the most opaque pixel
    // gives the text's real colour. A wholly transparent image returns transparent black.
    juce::Colour best (0x00000000);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > best.getAlpha())
                best = c;
    return best;
}

bool isEmpty (const juce::Image& image)
{
    return mostOpaque (image).getAlpha() == 0;
}

struct OutlinedPopupMenuTest : ::testing::Test
{
    OutlinedPopupMenuLookAndFeel lookAndFeel;

    juce::Image item (juce::Rectangle<int> area, bool separator, bool active, bool highlighted, bool ticked, const juce::String& text)
    {
        // The image is four pixels larger than the item on the right and at the bottom. The false
        // after `ticked` means that the item has no submenu.
        return drawInto (area.getRight() + 4, area.getBottom() + 4, [&] (juce::Graphics& g)
                         { lookAndFeel.drawPopupMenuItem (g, area, separator, active, highlighted, ticked, false, text, {}, nullptr, nullptr); });
    }
};
} // namespace outlined_menu_tests

using namespace outlined_menu_tests;

TEST_F (OutlinedPopupMenuTest, TheListIsBlackWithSquareTopAndRoundedBottomCorners)
{
    const auto image = drawInto (120, 80, [&] (juce::Graphics& g)
                                 { lookAndFeel.drawPopupMenuBackground (g, 120, 80); });
    KeepRenderOnFailure keep (image);
    struct Case
    {
        const char* where;
        int x, y;
        juce::uint32 expected;
    };
    // The last column is 119 and the last row 79. A rounded corner's outermost pixel lies outside
    // the outline's curve but is still opaque black, not transparent, so the list has no
    // see-through corners.
    const Case cases[] = {
        {"inside", 60, 40, 0xff000000},
        {"left edge", 0, 40, outline},
        {"top edge", 60, 0, outline},
        {"bottom edge", 60, 79, outline},
        {"top left corner: square", 0, 0, outline},
        {"top right corner: square", 119, 0, outline},
        {"bottom left corner: rounded", 0, 79, 0xff000000},
        {"bottom right corner: rounded", 119, 79, 0xff000000},
    };
    for (const auto& c : cases)
        EXPECT_TRUE (coloursClose (pixelAt (image, c.x, c.y), juce::Colour (c.expected), 24)) << c.where << ": " << argbText (pixelAt (image, c.x, c.y));
}

TEST_F (OutlinedPopupMenuTest, HighlightingFillsOnlyActiveItemsInsideTheOutline)
{
    const juce::Rectangle<int> area (0, 0, 100, 30);
    struct Case
    {
        bool active, highlighted;
        bool filled;
    };
    // An item needs both flags to be filled; an inactive one is not filled even when highlighted.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases)
    {
        const auto image = item (area, false, c.active, c.highlighted, false, {});
        KeepRenderOnFailure keep (image);
        // The two probes sit at opposite corners of the fill. In an item 100 wide they show that
        // it runs from column 1 to 98 and over the full height from row 0 to 29.
        const auto inside = pixelAt (image, 1, 0), outlineColumn = pixelAt (image, 0, 15), lastColumn = pixelAt (image, 98, 29);
        EXPECT_EQ (inside == juce::Colour (highlight), c.filled) << c.active << c.highlighted << " " << argbText (inside);
        EXPECT_EQ (lastColumn == juce::Colour (highlight), c.filled) << c.active << c.highlighted;
        // The outline's column on both sides is never filled.
        EXPECT_EQ (outlineColumn.getAlpha(), 0) << argbText (outlineColumn);
        EXPECT_EQ (pixelAt (image, 99, 15).getAlpha(), 0);
    }
}

TEST_F (OutlinedPopupMenuTest, TextIsWhiteOrGreenWhenTickedAtHalfAlphaWhenInactive)
{
    struct Case
    {
        bool active, ticked;
        juce::uint32 colour;
    };
    // Inactive text keeps its colour and has alpha 0x80, which is 128 of 255.
    const Case cases[] = {
        {true, false, 0xffffffff},
        {true, true, 0xff1fef81},
        {false, false, 0x80ffffff},
        {false, true, 0x801fef81},
    };
    for (const auto& c : cases)
    {
        // Inactive items are asked to highlight too: they never do, so the text is the most
        // opaque colour drawn.
        const auto image = item ({0, 0, 140, 30}, false, c.active, !c.active, c.ticked, "HDMI 2");
        KeepRenderOnFailure keep (image);
        // Active items are drawn without highlighting, because an opaque fill would be found here
        // instead of the text.
        const auto textPixel = mostOpaque (image);
        EXPECT_TRUE (coloursClose (textPixel, juce::Colour (c.colour), 3)) << c.active << c.ticked << " " << argbText (textPixel);
    }
}

TEST_F (OutlinedPopupMenuTest, TextStartsSevenPixelsInAndNarrowOrSeparatorItemsDrawNoText)
{
    const auto wide = item ({0, 0, 140, 30}, false, true, false, false, "HDMI 2");
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ (pixelAt (wide, x, y).getAlpha(), 0) << x << "," << y;
    // Shows that text was drawn at all; the loop above would also pass on a blank image.
    EXPECT_FALSE (isEmpty (wide));

    // A width of 6 leaves no room after the 7 pixel inset. The item is ticked as well, so this
    // also shows that no tick mark appears.
    EXPECT_TRUE (isEmpty (item ({0, 0, 6, 30}, false, true, false, true, "HDMI 2"))) << "narrower than 7 pixels";
    EXPECT_TRUE (isEmpty (item ({0, 0, 140, 30}, true, true, false, false, {}))) << "a separator draws no line";
}

TEST_F (OutlinedPopupMenuTest, TooLongTextEndsInsideTheItem)
{
    const auto image = item ({0, 0, 60, 30}, false, true, false, false, "A SOURCE NAME FAR TOO LONG FOR THE LIST");
    KeepRenderOnFailure keep (image);
    // Columns 60 to 63 are the spare room to the right of the item, where text that was not
    // shortened would run on.
    for (int x = 60; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            ASSERT_EQ (pixelAt (image, x, y).getAlpha(), 0) << x << "," << y;
}
