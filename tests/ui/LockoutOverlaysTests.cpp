/*
 * Tests a veil that covers a whole page, with an icon and a text chosen by a kind number.
 * BusyLockoutRig puts a hidden lockout over a page and hands it a flag; the tests then read the
 * overlay's text and bounds, or render the lockout and sample pixels. The drawing tests reuse
 * positions that the layout test pins down for a 900 x 649 page, so a layout change has to be
 * carried into both.
 */
#include "ui/common/LockoutOverlays.h"

#include "support/RenderProbe.h"

#include <gtest/gtest.h>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
// Black at alpha 0xcc, that is 204 / 255 or 80 %. The lockout is rendered without the page behind
// it, so a bare veil pixel keeps this translucent value.
const juce::Colour busyLockoutVeil (0xcc000000u);

/** A busy lockout over a page of the given size, as the console settings container keeps it. */
struct BusyLockoutRig
{
    // Handed to the lockout by address, so it is declared first and outlives it.
    Property_Base<bool> flag{true};
    juce::Component page;
    LockoutOverlays lockout;

    BusyLockoutRig (int kind, int width = 900, int height = 649)
        : lockout (kind, &flag)
    {
        page.setSize (width, height);
        // addChildComponent() leaves the child hidden, which is the state the visibility test
        // starts from.
        page.addChildComponent (lockout);
        lockout.setBounds (page.getLocalBounds());
    }

    LockoutOverlayComponent& overlay() { return lockout.getOverlay(); }
};

/** Counts the pixels of `area` that are not the veil. */
int busyLockoutPixelsOffVeil (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += coloursClose (pixelAt (image, x, y), busyLockoutVeil, 2) ? 0 : 1;
    return count;
}
} // namespace

//==============================================================================
// What each kind shows.

TEST (BusyLockoutKinds, EachKindHasItsIconAndText)
{
    // The last two rows are numbers outside the four named kinds; they must give a plain veil with
    // an empty text.
    const struct
    {
        int kind;
        bool icon;
        const char* text;
    } cases[] = {
        {LockoutOverlays::recordingKind, true, "RECORDING IN PROGRESS"},
        {LockoutOverlays::showImportKind, true, "SHOW IMPORT IN PROGRESS"},
        {LockoutOverlays::showExportKind, true, "SHOW EXPORT IN PROGRESS"},
        {LockoutOverlays::showCreationKind, true, "SHOW CREATION IN PROGRESS"},
        {5, false, ""},
        {-1, false, ""},
    };

    for (const auto& c : cases)
    {
        BusyLockoutRig rig (c.kind);
        EXPECT_EQ (rig.overlay().hasIcon(), c.icon) << "kind " << c.kind;
        EXPECT_EQ (rig.overlay().getText(), c.text) << "kind " << c.kind;
        EXPECT_EQ (rig.lockout.getDescription(), c.text) << "kind " << c.kind;
        EXPECT_FALSE (rig.overlay().getLabel().isAccessible()) << "the window carries the text";
        EXPECT_EQ (rig.overlay().getLabel().fontSize, 36.0f);
        EXPECT_EQ (rig.overlay().getLabel().maxLines, 2);
        EXPECT_EQ (rig.lockout.getName(), "lockout");
    }
}

TEST (BusyLockoutKinds, VisibilityShowsAndHidesAndHoldsTheFlag)
{
    BusyLockoutRig rig (LockoutOverlays::showImportKind);
    EXPECT_FALSE (rig.lockout.isVisible());

    rig.lockout.visibility (true);
    EXPECT_TRUE (rig.lockout.isVisible());
    // The flag runs opposite to the lockout: false while it is shown, true again once it is
    // hidden.
    EXPECT_FALSE (rig.flag.get());

    rig.lockout.closeButtonPressed();
    EXPECT_TRUE (rig.lockout.isVisible()) << "only the owner takes it down";

    rig.lockout.visibility (false);
    EXPECT_FALSE (rig.lockout.isVisible());
    EXPECT_TRUE (rig.flag.get());
}

//==============================================================================
// Layout: the top 221 px stay empty, then the icon, a gap and the text.

TEST (BusyLockoutLayout, IconAndTextSitCentredBelowTheEmptyTop)
{
    using Box = juce::Rectangle<int>;
    // The side margins are whole pixels: (900 - 80) / 2 = 410 and (900 - 288) / 2 = 306. At width
    // 901 they stay the same and the box takes the odd pixel, giving 81 and 289. Boxes are cut off
    // at the bottom edge: with 400 px the text gets 400 - 330 = 70, with 260 px the icon gets 260
    // - 221 = 39. With 100 px the empty top uses everything, so both start at 100 with no height.
    const struct
    {
        int width, height;
        Box icon, text;
    } cases[] = {
        {900, 649, {410, 221, 80, 80}, {306, 330, 288, 150}},
        {901, 649, {410, 221, 81, 80}, {306, 330, 289, 150}},
        {900, 400, {410, 221, 80, 80}, {306, 330, 288, 70}},
        {900, 260, {410, 221, 80, 39}, {306, 260, 288, 0}},
        {900, 100, {410, 100, 80, 0}, {306, 100, 288, 0}},
    };

    for (const auto& c : cases)
    {
        BusyLockoutRig rig (LockoutOverlays::recordingKind, c.width, c.height);
        EXPECT_EQ (rig.overlay().getBounds(), rig.lockout.getLocalBounds()) << c.width << " x " << c.height;
        EXPECT_EQ (rig.overlay().getIconBounds(), c.icon) << c.width << " x " << c.height;
        EXPECT_EQ (rig.overlay().getLabel().getBounds(), c.text) << c.width << " x " << c.height;
    }
}

//==============================================================================
// Drawing.

TEST (BusyLockoutDrawing, WarningTriangleIsYellowWithItsMarkCutOut)
{
    BusyLockoutRig rig (LockoutOverlays::showExportKind);
    const auto image = renderComponent (rig.lockout);
    KeepRenderOnFailure keep (image);

    // The 58 x 51 drawing fitted into the 80 x 80 icon place: scale 80 / 58, 4.8 px down.
    const auto at = [] (float svgX, float svgY)
    { return juce::Point<int> (410 + juce::roundToInt (svgX * 80.0f / 58.0f), 221 + juce::roundToInt (4.8f + svgY * 80.0f / 58.0f)); };

    // For example, at (29, 25) gives x = 410 + 40 = 450 and y = 221 + round (4.8 + 34.5) = 260.
    // Finding the veil there shows that the mark is a hole and not a painted shape.
    const struct
    {
        juce::Point<int> point;
        juce::Colour colour;
        const char* what;
    } samples[] = {
        {{5, 5}, busyLockoutVeil, "veil at the top"},
        {{890, 640}, busyLockoutVeil, "veil at the bottom"},
        {at (15.0f, 45.0f), juce::Colour (0xfff4c10du), "triangle, lower left"},
        {at (40.0f, 45.0f), juce::Colour (0xfff4c10du), "triangle, lower right"},
        {at (29.0f, 12.0f), juce::Colour (0xfff4c10du), "triangle, near the top"},
        {at (29.0f, 25.0f), busyLockoutVeil, "the mark's bar cut out"},
        {at (29.0f, 42.5f), busyLockoutVeil, "the mark's dot cut out"},
        {at (29.0f, 38.0f), juce::Colour (0xfff4c10du), "between bar and dot"},
    };
    for (const auto& s : samples)
        EXPECT_TRUE (coloursClose (pixelAt (image, s.point.x, s.point.y), s.colour, 3))
            << s.what << " at " << s.point.toString() << ": " << argbText (pixelAt (image, s.point.x, s.point.y));

    // How many pixels the letters cover depends on font rendering, so this is a lower bound and
    // not an exact count.
    EXPECT_GT (busyLockoutPixelsOffVeil (image, {306, 330, 288, 150}), 500) << "the text";
    EXPECT_EQ (busyLockoutPixelsOffVeil (image, {0, 0, 900, 221}), 0) << "nothing above the icon";
}

TEST (BusyLockoutDrawing, RecordingBadgeIsARedDiscWithAWhiteLetteredCentre)
{
    BusyLockoutRig rig (LockoutOverlays::recordingKind);
    const auto image = renderComponent (rig.lockout);
    KeepRenderOnFailure keep (image);

    // The 81 x 80 drawing fitted into 80 x 80: scale 80 / 81.
    const auto at = [] (float svgX, float svgY)
    { return juce::Point<int> (410 + juce::roundToInt (svgX * 80.0f / 81.0f), 221 + juce::roundToInt (0.5f + svgY * 80.0f / 81.0f)); };

    // The ring is shaded from top to bottom, so it is tested by ranges and not by one colour. This
    // sample lands on pixel (450, 227).
    const auto ring = pixelAt (image, at (40.5f, 6.0f).x, at (40.5f, 6.0f).y);
    EXPECT_TRUE (ring.getRed() > 200 && ring.getGreen() < 140 && ring.getAlpha() == 255) << "ring " << argbText (ring);
    const auto lowerRing = pixelAt (image, at (40.5f, 74.0f).x, at (40.5f, 74.0f).y);
    EXPECT_TRUE (lowerRing.getRed() > 150 && lowerRing.getRed() < ring.getRed()) << "the ring darkens downwards: " << argbText (lowerRing);
    EXPECT_TRUE (coloursClose (pixelAt (image, at (40.5f, 20.0f).x, at (40.5f, 20.0f).y), juce::Colours::white, 3)) << "inner disc";
    // The wide tolerance of 40 accepts a pixel that antialiasing has mixed with some of the white
    // around the letter.
    EXPECT_TRUE (coloursClose (pixelAt (image, at (22.0f, 40.0f).x, at (22.0f, 40.0f).y), juce::Colours::black, 40)) << "the R's stem";
    // This is pixel (411, 223), inside the square icon place but in the corner that the round
    // badge leaves free.
    EXPECT_TRUE (coloursClose (pixelAt (image, at (0.5f, 0.5f).x + 1, at (0.5f, 0.5f).y + 1), busyLockoutVeil, 3)) << "outside the disc";
}

TEST (BusyLockoutDrawing, KindFiveAndShortLockoutsShowOnlyTheVeil)
{
    // Kind 5 has room but nothing to draw. The other two have an icon and a text, but at 100 px
    // the empty 221 px top leaves them no height.
    const struct
    {
        int kind, height;
    } cases[] = {
        {5, 649},
        {LockoutOverlays::recordingKind, 100},
        {LockoutOverlays::showImportKind, 100},
    };

    for (const auto& c : cases)
    {
        BusyLockoutRig rig (c.kind, 900, c.height);
        const auto image = renderComponent (rig.lockout);
        KeepRenderOnFailure keep (image, "kind" + juce::String (c.kind));
        EXPECT_EQ (busyLockoutPixelsOffVeil (image, image.getBounds()), 0) << "kind " << c.kind << ", " << c.height << " high";
    }
}
