/*
 * Checks the look-and-feel by drawing into images and reading single pixels, and by asking it
 * directly for fonts and sizes. The button tests render real buttons made by makeButton(), while
 * menu items, combo boxes and call-outs are painted through the drawing methods themselves. Most
 * pixel checks look at alpha to tell whether anything was drawn, and at the colour to tell what.
 * Edges are blended, so these checks use tolerances or thresholds.
 */
#include "ui/switcher/ZantorLookAndFeel.h"

#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
// The outline and the face get clearly different colours, so one pixel tells which of the two was
// drawn.
constexpr juce::uint32 red = 0xFFFF0055;
constexpr juce::uint32 face = 0xFF2040A0;

class ZantorLookAndFeelTest : public ::testing::Test
{
protected:
    ZantorLookAndFeel lookAndFeel;

    /** A text button without text, so only its background is drawn. */
    juce::TextButton* makeButton (const juce::String& name, juce::Colour background, int w = 60, int h = 30)
    {
        // The fixture owns the buttons. Each one lives on the heap, so a returned pointer stays
        // valid when the vector grows for the next button.
        auto& button = buttons.emplace_back (std::make_unique<juce::TextButton>());
        button->setName (name);
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, background);
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (red));
        button->setSize (w, h);
        return button.get();
    }

    // JUCE expects no component to be using a look-and-feel when it is destroyed, so the buttons
    // let go of it first.
    void TearDown() override
    {
        for (auto& button : buttons)
            button->setLookAndFeel (nullptr);
    }

    static juce::Image render (juce::TextButton& button) { return renderComponent (button); }

    std::vector<std::unique_ptr<juce::TextButton>> buttons;
};

/** Paints into a transparent image of the given size. */
template <typename Draw>
juce::Image drawInto (int w, int h, Draw draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** The most opaque pixel's alpha inside an area. */
int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    // A result of 0 means that nothing at all was drawn in the area. The right and bottom ends are
    // exclusive, and an empty area also gives 0.
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::max (best, static_cast<int> (image.getPixelAt (x, y).getAlpha()));
    return best;
}
} // namespace

TEST (ZantorTypeface, IsTheEmbeddedBaiJamjureeAndOneObject)
{
    const auto typeface = getZantorTypeface();
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().startsWith ("Bai Jamjuree")) << typeface->getName();
    // A second call must return the same object, not an equal copy, so the pointers are compared.
    // The font made further down must share it too.
    EXPECT_EQ (getZantorTypeface().get(), typeface.get());

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    // One letter must give exactly one glyph, and its outline must hold a real shape.
    typeface->getGlyphPositions ("Z", glyphs, offsets);
    ASSERT_EQ (glyphs.size(), 1);
    juce::Path outline;
    typeface->getOutlineForGlyph (glyphs[0], outline);
    EXPECT_FALSE (outline.isEmpty()) << "the glyphs are outlines held in the program";
    EXPECT_EQ (getZantorFont (20.0f).getTypefacePtr().get(), typeface.get());
}

TEST (ZantorTypeface, FontsArePixelOrPointHigh)
{
    EXPECT_FLOAT_EQ (getZantorFont (23.8f).getHeight(), 23.8f);
    const auto points = getZantorFontWithPointHeight (14.0f);
    // The tolerance allows for the conversion from points to JUCE's own height and back.
    EXPECT_NEAR (points.getHeightInPoints(), 14.0f, 0.01f);
    EXPECT_NE (points.getHeight(), 14.0f) << "a point height is not a pixel height";
}

TEST_F (ZantorLookAndFeelTest, OutlinedButtonWithATransparentFaceDrawsOnlyItsOutline)
{
    auto button = makeButton (zantorOutlinedStyle, juce::Colours::transparentBlack);
    const auto image = render (*button);
    KeepRenderOnFailure keep (image);

    EXPECT_EQ (pixelAt (image, 30, 15).getAlpha(), 0) << "nothing inside the outline";
    // The button is 60 x 30, so (0, 15) is halfway down its left edge. The outline may be blended
    // there, so the test asks only for some alpha, then sets it to full to compare the colour
    // alone.
    const auto edge = pixelAt (image, 0, 15);
    EXPECT_GT (edge.getAlpha(), 60) << argbText (edge);
    EXPECT_TRUE (coloursClose (edge.withAlpha (1.0f), juce::Colour (red), 3)) << "the outline is the text colour: " << argbText (edge);
    EXPECT_EQ (pixelAt (image, 3, 15).getAlpha(), 0) << "one pixel wide";
}

TEST_F (ZantorLookAndFeelTest, OutlinedButtonWithAFaceFillsInsideAOnePixelOutline)
{
    auto button = makeButton (zantorOutlinedStyle, juce::Colour (face));
    const auto image = render (*button);
    KeepRenderOnFailure keep (image);

    EXPECT_TRUE (coloursClose (pixelAt (image, 30, 15), juce::Colour (face))) << argbText (pixelAt (image, 30, 15));
    // Three pixels in, the face already shows, which limits how wide the outline can be. In the
    // test with the transparent face, the same pixel is empty.
    EXPECT_TRUE (coloursClose (pixelAt (image, 3, 15), juce::Colour (face))) << argbText (pixelAt (image, 3, 15));
    EXPECT_TRUE (coloursClose (pixelAt (image, 0, 15).withAlpha (1.0f), juce::Colour (red), 3)) << argbText (pixelAt (image, 0, 15));
    EXPECT_TRUE (coloursClose (pixelAt (image, 30, 0).withAlpha (1.0f), juce::Colour (red), 3)) << "square corners, outline on every edge";
}

TEST_F (ZantorLookAndFeelTest, DisabledOutlinedButtonDrawsItsOutlineAtHalfAlpha)
{
    auto enabled = makeButton (zantorOutlinedStyle, juce::Colours::transparentBlack);
    auto disabled = makeButton (zantorOutlinedStyle, juce::Colours::transparentBlack);
    disabled->setEnabled (false);
    const auto on = pixelAt (render (*enabled), 0, 15).getAlpha();
    const auto off = pixelAt (render (*disabled), 0, 15).getAlpha();
    // Compares against the enabled button's own alpha instead of a fixed number, because the edge
    // pixel need not be fully opaque.
    EXPECT_NEAR (off, on / 2.0, 3.0);
}

TEST_F (ZantorLookAndFeelTest, OtherButtonsDrawTheSameHoveredPressedOrNot)
{
    auto button = makeButton ("plain", juce::Colour (face));
    const auto still = render (*button);
    button->setState (juce::Button::buttonDown);
    const auto down = renderComponent (*button);
    // Samples the middle, the left edge and the corner, and compares them exactly. Both images
    // come from the same button, so no tolerance is needed.
    for (const auto p : {juce::Point<int> (30, 15), juce::Point<int> (1, 15), juce::Point<int> (0, 0)})
        EXPECT_EQ (pixelAt (still, p.x, p.y), pixelAt (down, p.x, p.y)) << p.toString();
}

TEST_F (ZantorLookAndFeelTest, ConnectedLeftEdgeSquaresOnlyTheLeftCorners)
{
    auto button = makeButton ("plain", juce::Colour (face), 40, 30);
    button->setConnectedEdges (juce::Button::ConnectedOnLeft);
    const auto image = render (*button);
    KeepRenderOnFailure keep (image);

    // Samples one pixel in from each corner of the 40 x 30 button. A square corner fills that
    // pixel almost fully (above 200), while a rounded one leaves it mostly empty (below 100).
    EXPECT_GT (pixelAt (image, 1, 1).getAlpha(), 200) << "square top-left";
    EXPECT_GT (pixelAt (image, 1, 28).getAlpha(), 200) << "square bottom-left";
    EXPECT_LT (pixelAt (image, 38, 1).getAlpha(), 100) << "rounded top-right (corner 4)";
    EXPECT_LT (pixelAt (image, 38, 28).getAlpha(), 100) << "rounded bottom-right";

    auto unconnected = makeButton ("plain", juce::Colour (face), 40, 30);
    // At the outermost pixel, an alpha of 40 separates the two shapes: above it with the left edge
    // connected, below it with no connected edge.
    EXPECT_GT (pixelAt (image, 0, 0).getAlpha(), 40) << "the square corner reaches the edge pixel";
    EXPECT_LT (pixelAt (render (*unconnected), 0, 0).getAlpha(), 40) << "without connected edges every corner is round";
}

TEST_F (ZantorLookAndFeelTest, FontSizeKeyGivesPointsElseSevenTenthsOfTheHeight)
{
    juce::TextButton sized;
    // The property holds a size in points and overrides the button height, so heights of 34 and 80
    // give the same font. Without it, the font is 0.7 of the height in pixels: 34 gives 23.8.
    sized.getProperties().set (zantorFontSizeKey, 14.0);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (sized, 34).getHeight(), getZantorFontWithPointHeight (14.0f).getHeight());
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (sized, 80).getHeight(), getZantorFontWithPointHeight (14.0f).getHeight()) << "whatever its height";

    juce::TextButton plain;
    EXPECT_NEAR (lookAndFeel.getTextButtonFont (plain, 34).getHeight(), 0.7f * 34.0f, 1.0e-4f);
    EXPECT_EQ (lookAndFeel.getTextButtonFont (plain, 34).getTypefacePtr().get(), getZantorTypeface().get());

    juce::ComboBox box;
    // A combo box without the property falls back to 14 points and not to a share of its height.
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), getZantorFontWithPointHeight (14.0f).getHeight());
    box.getProperties().set (zantorFontSizeKey, 20.0);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), getZantorFontWithPointHeight (20.0f).getHeight());
}

TEST_F (ZantorLookAndFeelTest, MenuItemsAreThirtySixHighAndTextPlusSeventyTwoWide)
{
    const juce::String text ("ABOUT");
    const auto textWidth = static_cast<int> (std::ceil (lookAndFeel.getPopupMenuFont().getStringWidthFloat (text)));
    int w = 0, h = 0;
    lookAndFeel.getIdealPopupMenuItemSize (text, false, 0, w, h);
    EXPECT_EQ (h, 36);
    EXPECT_EQ (w, textWidth + 72);

    // A standard height of 20 narrows the font for the width only.
    auto narrowed = lookAndFeel.getPopupMenuFont();
    // A standard height of 20 gives a font about 15.4 high for measuring the text. The item height
    // stays at 36 regardless.
    narrowed.setHeight (20.0f / 1.3f);
    lookAndFeel.getIdealPopupMenuItemSize (text, false, 20, w, h);
    EXPECT_EQ (h, 36);
    EXPECT_EQ (w, static_cast<int> (std::ceil (narrowed.getStringWidthFloat (text))) + 72);

    // A separator has a fixed size and needs no text.
    lookAndFeel.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 2);
}

TEST_F (ZantorLookAndFeelTest, InactiveMenuItemHasHalfAlphaTextNoHighlightAndNoTick)
{
    const juce::Rectangle<int> area (0, 0, 200, 36);
    // The item is passed as highlighted, ticked and with a sub-menu and a shortcut, but not
    // active. Being inactive has to suppress all of these, leaving only the text.
    const auto inactive = drawInto (200, 36, [&] (juce::Graphics& g)
                                    { lookAndFeel.drawPopupMenuItem (g, area, false, false, true, true, true, "ABOUT", "Ctrl+A", nullptr, nullptr); });
    KeepRenderOnFailure keep (inactive, "inactive");
    EXPECT_EQ (maxAlpha (inactive, {0, 0, 21, 36}), 0) << "no highlight fill and no tick left of the text";
    EXPECT_EQ (maxAlpha (inactive, {150, 0, 50, 36}), 0) << "no shortcut text or sub-menu arrow at the right";
    // The strongest pixel is used because glyph edges are blended, and only the solid part of a
    // letter shows the real text alpha. Half of 255 is about 128.
    EXPECT_NEAR (maxAlpha (inactive, {43, 0, 100, 36}), 128, 3) << "the text at half alpha";

    const auto highlighted = drawInto (200, 36, [&] (juce::Graphics& g)
                                       { lookAndFeel.drawPopupMenuItem (g, area, false, true, true, false, false, "ABOUT", {}, nullptr, nullptr); });
    // The same item, now active, does get its highlight. This shows that the empty left side above
    // comes from the inactive state.
    EXPECT_TRUE (coloursClose (pixelAt (highlighted, 5, 5), juce::Colour (0xFF383838))) << argbText (pixelAt (highlighted, 5, 5));
}

TEST_F (ZantorLookAndFeelTest, ComboBoxTwentyWideCentresItsArrowInTheWholeBox)
{
    juce::ComboBox box;
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (face));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (red));
    // The button area passed in is the whole 20 x 20 box, so the arrow is centred in all of it.
    const auto image = drawInto (20, 20, [&] (juce::Graphics& g)
                                 { lookAndFeel.drawComboBox (g, 20, 20, false, 0, 0, 20, 20, box); });
    KeepRenderOnFailure keep (image);

    // m = 20: the 11 x 8 arrow starts at x 4 and y 6.
    EXPECT_TRUE (coloursClose (pixelAt (image, 9, 7), juce::Colour (red), 40)) << argbText (pixelAt (image, 9, 7));
    // The arrow covers x 4 to 14, so 2 and 17 lie just outside it on either side. Its top is y 6,
    // so y 3 is still plain background.
    EXPECT_TRUE (coloursClose (pixelAt (image, 2, 7), juce::Colour (face))) << "left of the arrow: " << argbText (pixelAt (image, 2, 7));
    EXPECT_TRUE (coloursClose (pixelAt (image, 17, 7), juce::Colour (face))) << "right of the arrow: " << argbText (pixelAt (image, 17, 7));
    EXPECT_TRUE (coloursClose (pixelAt (image, 9, 3), juce::Colour (face))) << "above the arrow";
}

TEST_F (ZantorLookAndFeelTest, CallOutBackgroundIsADarkBubbleUnlessNamedNoBackground)
{
    juce::Component content;
    content.setSize (60, 40);
    juce::Path bubble;
    // The bubble covers x 40 to 100 and y 40 to 80. Point (70, 60) is its middle, and (30, 60)
    // lies 10 pixels to its left, where only the shadow can reach.
    bubble.addRectangle (40.0f, 40.0f, 60.0f, 40.0f);

    juce::Component parent;
    parent.setSize (400, 400);
    juce::CallOutBox plain (content, {200, 200, 1, 1}, &parent);
    plain.setSize (140, 120);
    juce::Image cache;
    const auto drawn = drawInto (140, 120, [&] (juce::Graphics& g)
                                 { lookAndFeel.drawCallOutBoxBackground (plain, g, bubble, cache); });
    KeepRenderOnFailure keep (drawn);
    EXPECT_TRUE (coloursClose (pixelAt (drawn, 70, 60), juce::Colour (0xFF383838))) << argbText (pixelAt (drawn, 70, 60));
    EXPECT_GT (pixelAt (drawn, 30, 60).getAlpha(), 0) << "a soft shadow outside the bubble";
    // The cache image is passed by reference and starts out null, so a filled one means the
    // drawing stored its shadow there.
    EXPECT_FALSE (cache.isNull()) << "the shadow is kept for later paints";

    // The same box is reused and only its name changes, so the name alone has to switch the
    // background off. A fresh cache keeps the first shadow out of this drawing.
    plain.setName (zantorNoBackgroundStyle);
    juce::Image noCache;
    const auto bare = drawInto (140, 120, [&] (juce::Graphics& g)
                                { lookAndFeel.drawCallOutBoxBackground (plain, g, bubble, noCache); });
    EXPECT_EQ (maxAlpha (bare, bare.getBounds()), 0);
}
