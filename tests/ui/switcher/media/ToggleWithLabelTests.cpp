// The playback tile: its background by state, its caption at half alpha while disabled, and
// where its icon and caption go.

#include "ui/switcher/panels/media/ToggleWithLabel.h"

#include <gtest/gtest.h>

namespace toggle_with_label_tests
{
// Calls paintButton directly, so the pressed look comes from the argument and needs no mouse. The
// highlighted argument stays false throughout.
juce::Image paintTile (ToggleWithLabel& tile, bool down)
{
    juce::Image image (juce::Image::ARGB, tile.getWidth(), tile.getHeight(), true);
    juce::Graphics g (image);
    tile.paintButton (g, false, down);
    return image;
}

/** The brightest red channel in an area: how strongly the white caption was drawn. */
int brightestRed (const juce::Image& image, juce::Rectangle<int> area)
{
    // An empty area yields 0, so a missing caption box cannot pass the check for a bright caption.
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int)image.getPixelAt (x, y).getRed());
    return best;
}

TEST (ToggleWithLabel, BackgroundFollowsTheToggleStateAndDarkensWhilePressed)
{
    struct Case
    {
        bool on, down;
        juce::uint32 expected;
    };
    // Pressing scales each colour channel by 5/7 and drops the fraction: 0x37 is 55, 55 * 5 / 7 =
    // 39, which is 0x27. White goes from 255 to 182, which is 0xb6.
    const Case cases[] = {{true, false, 0xffffffff}, {false, false, 0xff375266}, {false, true, 0xff273a48}, {true, true, 0xffb6b6b6}};
    for (const auto& c : cases)
    {
        ToggleWithLabel tile (3);
        tile.setSize (68, 70);
        tile.setToggleState (c.on, juce::dontSendNotification);
        const auto image = paintTile (tile, c.down);
        // Sampled halfway across and above the caption strip, on a tile that was given neither
        // icon nor text, so only the background is there.
        EXPECT_EQ (image.getPixelAt (34, 20).getARGB(), c.expected) << "on " << c.on << ", down " << c.down;
    }
}

TEST (ToggleWithLabel, ADisabledTileKeepsItsBackgroundAndHalvesItsCaption)
{
    juce::Component parent;
    ToggleWithLabel tile (3);
    parent.addAndMakeVisible (tile);
    tile.setBounds (0, 0, 68, 70);
    tile.setButtonText ("Loop Off");
    // White text over a background whose red is only 0x37 lets the red channel tell how strongly
    // the caption was drawn.
    tile.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    const auto captionArea = tile.captionBox (68, 70);

    const auto enabled = paintTile (tile, false);
    parent.setEnabled (false); // a disabled parent disables the tile
    const auto disabled = paintTile (tile, false);

    EXPECT_EQ (disabled.getPixelAt (34, 20), enabled.getPixelAt (34, 20));
    // Below 255, to leave room for the soft edges of the glyphs.
    EXPECT_GT (brightestRed (enabled, captionArea), 240);
    const int half = brightestRed (disabled, captionArea);
    EXPECT_GT (half, 130);
    EXPECT_LT (half, 170) << "white at half alpha over 0x37 is about 155";
}

TEST (ToggleWithLabel, IconSitsAboveTheCaptionStrip)
{
    struct Case
    {
        int w, h, indent, offset;
        juce::Rectangle<float> icon;
        juce::Rectangle<int> caption;
    };
    // In the first row the icon starts at 20 / 2 = 10, is 68 - 20 = 48 wide and 70 - 20 - 20 = 30
    // high. The offset moves only the caption, from 45 to 48. An odd indent of 3 is halved to 1,
    // and sizes that would be negative become 0.
    const Case cases[] = {
        {68, 70, 20, 3, {10, 10, 48, 30}, {0, 48, 68, 15}},   // the audio editor's tiles
        {103, 70, 26, 0, {13, 13, 77, 24}, {0, 45, 103, 15}}, // the video editor's once tile
        {30, 9, 3, 0, {1, 1, 27, 0}, {0, 0, 30, 0}},          // lower than 10: no caption box
        {2, 2, 3, 0, {1, 1, 0, 0}, {0, 0, 2, 0}},
    };
    for (const auto& c : cases)
    {
        ToggleWithLabel tile (c.offset);
        tile.setEdgeIndent (c.indent);
        tile.setSize (c.w, c.h);
        EXPECT_EQ (tile.getImageBounds(), c.icon) << c.w << " x " << c.h;
        EXPECT_EQ (tile.captionBox (c.w, c.h), c.caption) << c.w << " x " << c.h;
    }
}
} // namespace toggle_with_label_tests
