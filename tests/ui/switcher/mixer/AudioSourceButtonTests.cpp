/*
 * Checks the mixer's source buttons without a window or a real mouse: how many channels a source
 * type has, how far its icon is inset, and what the tile looks like. Hover is simulated by passing
 * hand-made events to the mouse handlers, and the look is read from single pixels of a snapshot.
 * The buttons are 60 x 60, and the sampled points are chosen for that size. Colour, type and
 * enablement are set beforehand, since a snapshot shows the state at the moment it is taken.
 */
#include "ui/switcher/panels/AudioSourceButtons.h"

#include <gtest/gtest.h>

namespace
{
// The point is the centre of a 60 x 60 button. No button is held and the click count is 0, as for
// a pointer that merely moves in.
juce::MouseEvent hoverEvent (juce::Component& c)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (30.0f, 30.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, now, at, now, 0, false);
}

juce::Image render (juce::Component& c)
{
    // The snapshot of a component that is not opaque starts out transparent, so a tile that was
    // not painted can be recognised.
    return c.createComponentSnapshot (c.getLocalBounds(), false);
}

std::unique_ptr<juce::Drawable> whiteSquare()
{
    auto square = std::make_unique<juce::DrawableRectangle>();
    square->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
    // Full white, so that the icon's pixel can be compared with a brightness of exactly 1.
    square->setFill (juce::Colours::white);
    return square;
}

// Half-transparent pixels are stored multiplied by their alpha, and turning them back loses a
// little: 31 at alpha 128 is stored as about 15 and comes back as about 30. Hence the 3 steps of
// room per channel.
void expectColourNear (juce::Colour actual, juce::Colour expected)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 3) << actual.toDisplayString (true).toStdString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3) << actual.toDisplayString (true).toStdString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3) << actual.toDisplayString (true).toStdString();
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 3) << actual.toDisplayString (true).toStdString();
}
} // namespace

TEST (AudioSourceButton, ChannelCountsOfTheSourceTypes)
{
    // The pairs sit on the edges: 17 is mono between stereo types, 25 is the last one here with
    // channels, and 26, -1 and other numbers outside give 0.
    const std::vector<std::pair<int, int>> cases{{0, 1}, {2, 2}, {5, 2}, {17, 1}, {18, 2}, {25, 2}, {26, 0}, {27, 0}, {100, 0}, {-1, 0}};
    for (const auto& [type, channels] : cases)
        EXPECT_EQ (audioSourceChannelCount (type), channels) << type;
}

TEST (AudioSourceButton, TheIconInsetFollowsTheType)
{
    ZantorAudioSourceButton button;
    button.setSize (60, 60);
    EXPECT_FALSE (button.hasIcon()); // never changed from 27: no icon at all

    struct Case
    {
        int type;
        juce::Rectangle<int> area;
    };
    // An inset is taken off on both sides: 10.5 becomes 11 and leaves 60 - 22 = 38. Type 27 must
    // stay last, because the button starts with it and setting it first would be no change.
    const std::vector<Case> cases{{0, {11, 11, 38, 38}}, // 10.5 rounds away from zero
                                  {7, {8, 8, 44, 44}},   // 7.5 likewise
                                  {1, {9, 9, 42, 42}},
                                  {5, {12, 12, 36, 36}},
                                  {27, {8, 8, 44, 44}}};
    for (const auto& c : cases)
    {
        button.type.set (ZantorInfo::AudioSourceType (c.type));
        EXPECT_TRUE (button.hasIcon()) << c.type; // 27 after another type: the fallback icon
        EXPECT_EQ (button.getIconArea(), c.area) << c.type;
    }
}

TEST (AudioSourceButton, TileColourAlphaAndHover)
{
    ZantorAudioSourceButton plain;
    plain.setSize (60, 60);
    plain.type.set (ZantorInfo::AudioSourceType (6));

    // Transparent colour: no tile, the icon at full opacity.
    auto image = render (plain);
    // The point lies at the left edge, outside the icon, so it shows the tile alone.
    EXPECT_TRUE (image.getPixelAt (4, 30).isTransparent());

    plain.colour.set (juce::Colour (0xff1fef81));
    expectColourNear (render (plain).getPixelAt (4, 30), juce::Colour (0xff1fef81));

    // Disabled through the parent: tile at half alpha.
    juce::Component parent;
    parent.addAndMakeVisible (plain);
    parent.setEnabled (false);
    expectColourNear (render (plain).getPixelAt (4, 30), juce::Colour (0xff1fef81).withAlpha ((juce::uint8)128));
    // Enabled again, or the hover checks below would meet the half-alpha tile.
    parent.setEnabled (true);

    // Hovering a button without an overlay icon changes nothing.
    plain.mouseEnter (hoverEvent (plain));
    EXPECT_FALSE (plain.isOverlayShown());
    expectColourNear (render (plain).getPixelAt (4, 30), juce::Colour (0xff1fef81));

    // With an overlay icon: the tile darkens to 5/7 at half alpha, outline and icon show.
    ZantorAudioSourceButton withOverlay (whiteSquare());
    withOverlay.setSize (60, 60);
    withOverlay.colour.set (juce::Colour (0xff1fef81));
    withOverlay.mouseEnter (hoverEvent (withOverlay));
    EXPECT_TRUE (withOverlay.isOverlayShown());
    image = render (withOverlay);
    // Whole-number arithmetic: 31, 239 and 129 become 22, 170 and 92.
    const auto dim = juce::Colour ((juce::uint8) (0x1f * 5 / 7), (juce::uint8) (0xef * 5 / 7), (juce::uint8) (0x81 * 5 / 7), (juce::uint8)128);
    expectColourNear (image.getPixelAt (4, 30), dim);
    EXPECT_EQ (image.getPixelAt (30, 30).getBrightness(), 1.0f); // the overlay icon
    EXPECT_GT (image.getPixelAt (16, 40).getBrightness(), 0.8f); // the white outline
    // Leaving must bring back the full colour at full alpha, with nothing of the overlay
    // remaining.
    withOverlay.mouseExit (hoverEvent (withOverlay));
    expectColourNear (render (withOverlay).getPixelAt (4, 30), juce::Colour (0xff1fef81));
}
