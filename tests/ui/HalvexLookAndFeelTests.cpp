#include "ui/common/HalvexLookAndFeel.h"

#include "MessageLoop.h"
#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;

namespace
{
const juce::Colour halvexTransparent{};
const juce::Colour halvexThumbColour{0xff00ff00};
const juce::Colour halvexBarColour{0xff3060c0};

/** Paints into a transparent ARGB image of the given size. */
juce::Image halvexPaint (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

/** Draws one menu item over `area` of an image of the given size. */
juce::Image halvexMenuItem (HalvexLookAndFeel& lf, int width, int height, juce::Rectangle<int> area, bool isSeparator,
                            bool isActive, bool isHighlighted, const juce::String& text, bool hasSubMenu = false,
                            bool isTicked = false, const juce::Drawable* icon = nullptr,
                            const juce::Colour* textColour = nullptr)
{
    return halvexPaint (width, height, [&] (juce::Graphics& g)
                        { lf.drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                                text, {}, icon, textColour); });
}

/** Returns the bounds of the pixels whose alpha exceeds `alpha`, or empty bounds. */
juce::Rectangle<int> halvexInkBounds (const juce::Image& image, int alpha = 0)
{
    juce::Rectangle<int> bounds;
    bool found = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > alpha)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = found ? bounds.getUnion (pixel) : pixel;
                found = true;
            }
    return bounds;
}

class HalvexMenuItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xff00ff00));
        lf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffff0000));
    }

    HalvexLookAndFeel lf;
};
} // namespace

// ---- Menu items ---------------------------------------------------------------------------

// The separator fills its area below a one-pixel gap; it is placed by the area, not by the
// image's origin, and draws nothing outside it.
TEST_F (HalvexMenuItemTest, SeparatorIsANinePixelBandBelowAOnePixelGap)
{
    const auto image = halvexMenuItem (lf, 120, 40, {0, 20, 120, 10}, true, true, false, {});
    KeepRenderOnFailure keep (image);

    for (int x : {0, 60, 119})
    {
        EXPECT_EQ (pixelAt (image, x, 19), halvexTransparent) << x;
        EXPECT_EQ (pixelAt (image, x, 20), halvexTransparent) << x;
        for (int y = 21; y <= 29; ++y)
            EXPECT_EQ (pixelAt (image, x, y), juce::Colour (0xff494949)) << x << "," << y;
        EXPECT_EQ (pixelAt (image, x, 30), halvexTransparent) << x;
    }
}

// Highlighting does not depend on the item being active: an inactive item keeps the darkened
// gradient and the highlighted text colour, only drawn at 30 % opacity.
TEST_F (HalvexMenuItemTest, HighlightedInactiveItemKeepsTheGradientWithFadedText)
{
    const juce::Rectangle<int> area (0, 30, 200, 24);
    const auto active = halvexMenuItem (lf, 200, 60, area, false, true, true, "HIH");
    const auto inactive = halvexMenuItem (lf, 200, 60, area, false, false, true, "HIH");
    KeepRenderOnFailure keepActive (active, "active");
    KeepRenderOnFailure keepInactive (inactive, "inactive");

    // The strip at the left holds no text: the gradient runs from 2d2d2d darkened at the
    // item's top to 424242 darkened at its bottom.
    for (const auto* image : {&active, &inactive})
    {
        EXPECT_TRUE (coloursClose (pixelAt (*image, 4, 30), juce::Colour (0xff202020))) << argbText (pixelAt (*image, 4, 30));
        EXPECT_TRUE (coloursClose (pixelAt (*image, 4, 53), juce::Colour (0xff2f2f2f))) << argbText (pixelAt (*image, 4, 53));
        EXPECT_EQ (pixelAt (*image, 4, 29), halvexTransparent);
        EXPECT_EQ (pixelAt (*image, 4, 54), halvexTransparent);
    }

    // Both draw the same glyph coverage, so at the most covered text pixel the inactive
    // item's red over the background is 0.3 of the active one's.
    juce::Point<int> strongest;
    int strongestRed = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = 30; x < area.getRight(); ++x)
            if (const auto red = pixelAt (active, x, y).getRed(); red > strongestRed)
            {
                strongestRed = red;
                strongest = {x, y};
            }

    const auto background = pixelAt (active, 4, strongest.y);
    const auto activeText = pixelAt (active, strongest.x, strongest.y);
    const auto inactiveText = pixelAt (inactive, strongest.x, strongest.y);
    const int activeExcess = activeText.getRed() - background.getRed();
    ASSERT_GT (activeExcess, 150) << "no text in the highlighted text colour: " << argbText (activeText);
    EXPECT_LE (activeText.getGreen(), background.getGreen()) << "text in the plain text colour: " << argbText (activeText);

    // The same holds for every channel: green is pulled towards the text's 0 by 0.3 as much.
    EXPECT_NEAR (inactiveText.getRed() - background.getRed(), 0.3 * activeExcess, 4.0) << argbText (inactiveText);
    EXPECT_NEAR (inactiveText.getGreen() - background.getGreen(), 0.3 * (activeText.getGreen() - background.getGreen()), 3.0)
        << argbText (inactiveText);
}

// Ticks and icons are not shown, but the text still starts after their strip of
// height * 5 / 4 pixels; a given text colour wins over the menu's.
TEST_F (HalvexMenuItemTest, TickAndIconStripStaysEmptyAndTextFollowsIt)
{
    juce::DrawablePath icon;
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 16.0f, 16.0f);
    icon.setPath (square);
    icon.setFill (juce::Colours::white);

    const juce::Colour blue (0xff0000ff);
    const auto image = halvexMenuItem (lf, 200, 24, {0, 0, 200, 24}, false, true, false, "HIH", false, true, &icon, &blue);
    KeepRenderOnFailure keep (image);

    const auto ink = halvexInkBounds (image);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_GE (ink.getX(), 30);
    EXPECT_LE (ink.getX(), 33);

    bool sawBlueText = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 30; x < 200; ++x)
            if (const auto p = pixelAt (image, x, y); p.getAlpha() > 200)
                sawBlueText = sawBlueText || (p.getBlue() > 200 && p.getRed() == 0 && p.getGreen() == 0);
    EXPECT_TRUE (sawBlueText);
}

// The sub-menu mark is a filled triangle at the right end, not an open chevron.
TEST_F (HalvexMenuItemTest, SubMenuArrowIsAFilledTriangle)
{
    const auto image = halvexMenuItem (lf, 200, 24, {0, 0, 200, 24}, false, true, false, {}, true);
    KeepRenderOnFailure keep (image);

    const auto ink = halvexInkBounds (image);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_GT (ink.getX(), 185);
    EXPECT_LE (ink.getRight(), 200);

    // An outline, open or closed, leaves the middle of the triangle empty.
    const juce::Point<int> middle (ink.getX() + ink.getWidth() / 3, ink.getCentreY());
    for (int y : {middle.y - 1, middle.y})
        EXPECT_EQ (pixelAt (image, middle.x, y).getAlpha(), 255) << middle.x << "," << y;
}

// ---- Drop-down list box -------------------------------------------------------------------

namespace
{
const juce::Colour halvexIconColour{0xff747474};

/** True when the pixel is the triangle's grey; the box's own gradient is much darker. */
bool halvexIsIcon (juce::Colour pixel)
{
    return coloursClose (pixel, halvexIconColour, 6);
}

bool halvexIsBoxBackground (juce::Colour pixel)
{
    return pixel.getAlpha() == 255 && pixel.getRed() >= 0x2d && pixel.getRed() <= 0x42;
}

/** Opens its menus inside `menuParent` instead of a desktop window of their own. A plain
    test process has no X error handler, and a bare Xvfb lacks the window-manager atoms that
    JUCE sets on every new window, so a desktop window would end the process. */
class HalvexLookAndFeelWithInlineMenus final : public HalvexLookAndFeel
{
public:
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override { return menuParent; }

    juce::Component* menuParent = nullptr;
};

class HalvexComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lf.menuParent = &host;
        host.setSize (400, 300);
        host.addAndMakeVisible (box);
        box.addItem ("One", 1);
        box.addItem ("Two", 2);
        box.setLookAndFeel (&lf);
        box.setBounds (20, 20, 180, 28);
    }

    void TearDown() override
    {
        // A menu left open by a failed check must close before the look-and-feel goes.
        juce::PopupMenu::dismissAllActiveMenus();
        testing_support::runMessageLoopUntil ([]
                                              { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
        box.setLookAndFeel (nullptr);
    }

    // The arrow sits centred in (width - 20, 0, 11, height): for a 180 x 28 box around
    // (165.5, 14). Near its top left only the downward triangle is filled, near its bottom
    // left only the upward one.
    static constexpr juce::Point<int> downOnly{162, 11};
    static constexpr juce::Point<int> upOnly{163, 16};

    void expectDownArrow (const juce::Image& image)
    {
        EXPECT_TRUE (halvexIsIcon (pixelAt (image, downOnly.x, downOnly.y))) << argbText (pixelAt (image, downOnly.x, downOnly.y));
        EXPECT_TRUE (halvexIsBoxBackground (pixelAt (image, upOnly.x, upOnly.y))) << argbText (pixelAt (image, upOnly.x, upOnly.y));
    }

    void expectUpArrow (const juce::Image& image)
    {
        EXPECT_TRUE (halvexIsIcon (pixelAt (image, upOnly.x, upOnly.y))) << argbText (pixelAt (image, upOnly.x, upOnly.y));
        EXPECT_TRUE (halvexIsBoxBackground (pixelAt (image, downOnly.x, downOnly.y))) << argbText (pixelAt (image, downOnly.x, downOnly.y));
    }

    HalvexLookAndFeelWithInlineMenus lf;
    juce::Component host;
    juce::ComboBox box;
};
} // namespace

TEST_F (HalvexComboBoxTest, OpenListShowsTheUpArrowAndAClosedOneTheDownArrow)
{
    // Placing the menu asks for the screens, which JUCE only knows with a display.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the pop-up menu needs a display (run under Xvfb)";

    auto* modal = juce::ModalComponentManager::getInstance();

    const auto closed = testing_support::renderComponent (box);
    KeepRenderOnFailure keepClosed (closed, "closed");
    expectDownArrow (closed);

    box.showPopup();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return modal->getNumModalComponents() > 0; }));
    ASSERT_TRUE (box.isPopupActive());
    ASSERT_EQ (host.getNumChildComponents(), 2) << "the menu opens inside the host";
    const auto open = testing_support::renderComponent (box);
    KeepRenderOnFailure keepOpen (open, "open");
    expectUpArrow (open);

    box.hidePopup();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return modal->getNumModalComponents() == 0; }));
    const auto closedAgain = testing_support::renderComponent (box);
    KeepRenderOnFailure keepClosedAgain (closedAgain, "closed-again");
    expectDownArrow (closedAgain);
}

// The box is rounded with a large corner and carries no outline.
TEST_F (HalvexComboBoxTest, BoxIsARoundedGradientWithoutOutline)
{
    const auto image = testing_support::renderComponent (box);
    KeepRenderOnFailure keep (image);

    EXPECT_EQ (pixelAt (image, 0, 0).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 179, 27).getAlpha(), 0);
    EXPECT_TRUE (coloursClose (pixelAt (image, 90, 0), juce::Colour (0xff424242), 3)) << argbText (pixelAt (image, 90, 0));
    EXPECT_TRUE (coloursClose (pixelAt (image, 90, 27), juce::Colour (0xff2d2d2d), 3)) << argbText (pixelAt (image, 90, 27));
}

// The text label starts 17 pixels in and follows the box's size.
TEST_F (HalvexComboBoxTest, TextLabelSitsSeventeenPixelsIn)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> label;
    };
    for (const auto& c : {Case{180, 28, {17, 1, 150, 26}}, Case{240, 34, {17, 1, 210, 32}}, Case{60, 20, {17, 1, 30, 18}}})
    {
        box.setSize (c.width, c.height);
        juce::Label* label = nullptr;
        for (auto* child : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), c.label) << c.width << "x" << c.height;
    }
}

// ---- Linear sliders -----------------------------------------------------------------------

namespace
{
enum class HalvexExpect
{
    thumb,
    empty
};

struct HalvexSample
{
    int x, y;
    HalvexExpect expect;
};

struct HalvexSliderCase
{
    const char* name;
    juce::Slider::SliderStyle style;
    int width, height;
    float pos, minPos, maxPos;
    std::vector<HalvexSample> samples;
};

juce::Image halvexSlider (HalvexLookAndFeel& lf, juce::Slider::SliderStyle style, int width, int height, float pos,
                          float minPos, float maxPos)
{
    juce::Slider slider (style, juce::Slider::NoTextBox);
    slider.setColour (juce::Slider::thumbColourId, halvexThumbColour);
    slider.setColour (juce::Slider::trackColourId, halvexBarColour);
    return halvexPaint (width, height, [&] (juce::Graphics& g)
                        { lf.drawLinearSlider (g, 0, 0, width, height, pos, minPos, maxPos, style, slider); });
}
} // namespace

// Single-value sliders draw a round thumb of diameter 19 and no pointers; two-value
// sliders draw only the two pointers; three-value sliders the thumb and the pointers.
// Pointers are sampled at the centre of their square, the thumb 7.5 px from its centre
// (inside) and 10.5 px (outside).
TEST (HalvexLookAndFeel, SliderThumbAndPointersFollowTheStyle)
{
    using enum HalvexExpect;
    const std::vector<HalvexSliderCase> cases{
        {"single horizontal", juce::Slider::LinearHorizontal, 200, 40, 100.0f, 0.0f, 200.0f, {{100, 12, thumb}, {100, 9, empty}, {49, 15, empty}, {149, 23, empty}}},
        {"two-value horizontal", juce::Slider::TwoValueHorizontal, 200, 40, 100.0f, 50.0f, 150.0f, {{100, 12, empty}, {49, 15, thumb}, {149, 23, thumb}}},
        {"three-value horizontal", juce::Slider::ThreeValueHorizontal, 200, 40, 100.0f, 50.0f, 150.0f, {{100, 12, thumb}, {100, 9, empty}, {49, 15, thumb}, {149, 23, thumb}}},
        {"single vertical", juce::Slider::LinearVertical, 40, 200, 100.0f, 200.0f, 0.0f, {{12, 99, thumb}, {9, 99, empty}, {15, 149, empty}, {23, 49, empty}}},
        {"two-value vertical", juce::Slider::TwoValueVertical, 40, 200, 100.0f, 150.0f, 50.0f, {{12, 99, empty}, {15, 149, thumb}, {23, 49, thumb}}},
        {"three-value vertical", juce::Slider::ThreeValueVertical, 40, 200, 100.0f, 150.0f, 50.0f, {{12, 99, thumb}, {15, 149, thumb}, {23, 49, thumb}}},
    };

    const auto lf = makeHalvexLookAndFeel();
    for (const auto& c : cases)
    {
        const auto image = halvexSlider (*lf, c.style, c.width, c.height, c.pos, c.minPos, c.maxPos);
        KeepRenderOnFailure keep (image, c.name);
        for (const auto& s : c.samples)
        {
            const auto pixel = pixelAt (image, s.x, s.y);
            if (s.expect == thumb)
                EXPECT_EQ (pixel, halvexThumbColour) << c.name << " at " << s.x << "," << s.y << ": " << argbText (pixel);
            else
                EXPECT_EQ (pixel.getAlpha(), 0) << c.name << " at " << s.x << "," << s.y << ": " << argbText (pixel);
        }
    }
}

// The groove is 3.6 px of grey, lighter above than below, and looks the same on both sides
// of the value (no coloured part below it).
TEST (HalvexLookAndFeel, SliderTrackIsAThinShadedGroove)
{
    const auto lf = makeHalvexLookAndFeel();
    const auto image = halvexSlider (*lf, juce::Slider::LinearHorizontal, 200, 40, 100.0f, 0.0f, 200.0f);
    KeepRenderOnFailure keep (image);

    for (int y : {19, 20})
    {
        const auto below = pixelAt (image, 25, y);
        const auto above = pixelAt (image, 175, y);
        EXPECT_EQ (below, above) << y;
        EXPECT_EQ (below.getAlpha(), 255) << y;
        EXPECT_TRUE (below.getRed() == below.getGreen() && below.getGreen() == below.getBlue()) << argbText (below);
    }
    EXPECT_GT (pixelAt (image, 25, 19).getRed(), pixelAt (image, 25, 20).getRed());
    EXPECT_GE (pixelAt (image, 25, 19).getRed(), 0xc0);
    EXPECT_EQ (pixelAt (image, 25, 17).getAlpha(), 0);
    EXPECT_EQ (pixelAt (image, 25, 22).getAlpha(), 0);
}

// A bar slider fills up to its position with the track colour and draws no outline, so at
// its minimum it draws nothing at all.
TEST (HalvexLookAndFeel, BarSliderFillsUpToThePositionOnly)
{
    const auto lf = makeHalvexLookAndFeel();

    const auto empty = halvexSlider (*lf, juce::Slider::LinearBar, 200, 30, 0.0f, 0.0f, 200.0f);
    KeepRenderOnFailure keepEmpty (empty, "minimum");
    EXPECT_TRUE (halvexInkBounds (empty).isEmpty()) << halvexInkBounds (empty).toString();

    const auto horizontal = halvexSlider (*lf, juce::Slider::LinearBar, 200, 30, 120.0f, 0.0f, 200.0f);
    KeepRenderOnFailure keepHorizontal (horizontal, "horizontal");
    EXPECT_EQ (pixelAt (horizontal, 0, 15), halvexBarColour);
    EXPECT_EQ (pixelAt (horizontal, 119, 15), halvexBarColour);
    EXPECT_EQ (pixelAt (horizontal, 120, 15).getAlpha(), 0);
    EXPECT_EQ (pixelAt (horizontal, 199, 15).getAlpha(), 0);

    const auto vertical = halvexSlider (*lf, juce::Slider::LinearBarVertical, 30, 200, 80.0f, 200.0f, 0.0f);
    KeepRenderOnFailure keepVertical (vertical, "vertical");
    EXPECT_EQ (pixelAt (vertical, 15, 80), halvexBarColour);
    EXPECT_EQ (pixelAt (vertical, 15, 199), halvexBarColour);
    EXPECT_EQ (pixelAt (vertical, 15, 79).getAlpha(), 0);
}
