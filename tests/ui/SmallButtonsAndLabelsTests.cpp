/*
 * Draws small buttons and a text label into images without a window and compares single pixels,
 * counts of coloured pixels and bands of inked rows with expected values. Most tests build a
 * widget, give it a size, set its state and then render it, since layout and gradients depend on
 * the size. Others change a property and look at the label, the repaint requests or the signal's
 * slots instead of the picture. The expected colours are written out as numbers, so a change of
 * shade in a widget shows up here as a failed pixel.
 */
#include "ui/common/AppFonts.h"
#include "ui/common/CornerButtons.h"
#include "ui/common/MultilineLabel.h"
#include "ui/common/OnOffButton.h"
#include "ui/common/PlusMinusButton.h"
#include "ui/common/TextButtonWithGradient.h"

#include "RepaintProbe.h"
#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
const juce::Colour smallWidgetWhite (0xffffffffu), smallWidgetClear (0x00000000u);

// A macro and not a function, so that a failure names the line of the calling test and the caller
// can stream more text after it, as the loops below do with their case names. It ends without a
// semicolon for the same reason. The arguments are evaluated more than once, so pass nothing with
// side effects.
#define EXPECT_SMALL_WIDGET_PIXEL(image, x, y, colour)                               \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour))                       \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) \
        << ", wanted " << argbText (colour)

/** Counts the bands of rows holding ink, separated by rows without any. */
int smallWidgetInkBands (const juce::Image& image)
{
    // A band is counted at its first inked row. Rows that are clear, inked, inked, clear, inked
    // give 2, while two text lines with no clear row between them count as one. An image without
    // rows or columns gives 0.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        bool ink = false;
        // Looks at alpha alone, so it suits widgets drawn on a transparent ground; an opaque
        // background would make one band of the whole image. The limit of 0x40, a quarter of full
        // alpha, keeps faint smoothed edges from joining two lines. The search of a row stops at
        // its first inked pixel.
        for (int x = 0; x < image.getWidth() && !ink; ++x)
            ink = pixelAt (image, x, y).getAlpha() > 0x40;
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    return bands;
}

/** Counts the pixels within `tolerance` of `colour` in an area. */
int smallWidgetCountNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    // Right and bottom edges are exclusive: the area {30, 10, 60, 20} covers columns 30 to 89 and
    // rows 10 to 29.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += coloursClose (pixelAt (image, x, y), colour, tolerance) ? 1 : 0;
    return count;
}
} // namespace

//==============================================================================
// MultilineLabel

TEST (MultilineLabelPainting, NothingWithoutAnArea)
{
    // The first element names its type so that the bare braces after it can follow. JUCE turns a
    // negative width into 0, so the last case also ends up without an area.
    for (auto [width, height] : {std::pair{0, 40}, {200, 0}, {-5, 40}})
    {
        auto label = makeMultilineLabel();
        label->setText ("Some text");
        label->setSize (width, height);
        const auto image = renderComponent (*label);
        EXPECT_EQ (smallWidgetInkBands (image), 0) << width << " x " << height;
    }
}

TEST (MultilineLabelPainting, LinesFollowMaxLinesOrTheHeight)
{
    const juce::String longText ("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
                                 "sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three");
    auto label = makeMultilineLabel();
    label->setText (longText);
    EXPECT_EQ (label->getDescription(), longText);
    EXPECT_EQ (label->colour, smallWidgetWhite);
    EXPECT_EQ (label->justification, juce::Justification::centred);

    label->setSize (120, 300);
    // Rounded up to whole pixels, because the expected count comes from an integer division: a
    // line height of 20 would give 300 / 20 = 15 lines, and a remainder adds no further line.
    const auto lineHeight = (int)std::ceil (AppFonts::getFontWithPointHeight (label->fontSize, 0).getHeight());
    // Stops the test here, since the next line divides by this value.
    ASSERT_GT (lineHeight, 0);
    EXPECT_EQ (label->getLineCount(), 300 / lineHeight);

    // Room for many lines: the text wraps over more than two.
    auto image = renderComponent (*label);
    KeepRenderOnFailure keepWrapped (image, "wrapped");
    EXPECT_GT (smallWidgetInkBands (image), 2);

    // Two at most, squeezed or shortened.
    label->maxLines = 2;
    // The limit counts at once, without a new size or text in between; the height alone would
    // still allow more lines.
    EXPECT_EQ (label->getLineCount(), 2);
    image = renderComponent (*label);
    KeepRenderOnFailure keepTwo (image, "two-lines");
    EXPECT_GE (smallWidgetInkBands (image), 1);
    EXPECT_LE (smallWidgetInkBands (image), 2);

    // The height decides again, now with a bold, larger font.
    label->maxLines = 0;
    label->bold = true;
    label->fontSize = 18.5f;
    label->setSize (120, 50);
    // The style value 1 is bold in JUCE, against the 0 for plain used above. Both the weight and
    // the size go into the font, since either can change the line height and with it the count.
    const auto boldHeight = (int)std::ceil (AppFonts::getFontWithPointHeight (18.5f, 1).getHeight());
    EXPECT_EQ (label->getLineCount(), 50 / boldHeight);
    image = renderComponent (*label);
    KeepRenderOnFailure keepBold (image, "bold");
    // An upper bound, because lines whose ink touches merge into one band.
    EXPECT_LE (smallWidgetInkBands (image), label->getLineCount());
}

//==============================================================================
// PlusMinusButton

TEST (PlusMinusButtonPainting, TypesShowAWhiteSignOrNothing)
{
    const struct
    {
        int type;
        bool hasIcon;
        // The upper point tells the two signs apart: it lies on the plus's vertical bar but above
        // the minus's only bar. Both signs cover the centre.
        juce::Colour centre, aboveCentre; // (15, 15) and (15, 4)
    } cases[] = {
        {PlusMinusButton::plusIcon, true, smallWidgetWhite, smallWidgetWhite}, // the vertical bar
        {PlusMinusButton::minusIcon, true, smallWidgetWhite, smallWidgetClear},
        {2, false, smallWidgetClear, smallWidgetClear},
        {-1, false, smallWidgetClear, smallWidgetClear},
    };

    for (const auto& c : cases)
    {
        PlusMinusButton button (c.type);
        button.setSize (30, 30);
        EXPECT_EQ (button.icon != nullptr, c.hasIcon) << "type " << c.type;
        // The corner checked below stays transparent, so whatever lies behind the button has to be
        // painted too.
        EXPECT_FALSE (button.isOpaque());
        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, juce::String (c.type));
        EXPECT_SMALL_WIDGET_PIXEL (image, 15, 15, c.centre) << "type " << c.type;
        EXPECT_SMALL_WIDGET_PIXEL (image, 15, 4, c.aboveCentre) << "type " << c.type;
        EXPECT_SMALL_WIDGET_PIXEL (image, 2, 2, smallWidgetClear) << "type " << c.type;
    }
}

TEST (PlusMinusButtonPainting, PressedDarkensTheBackgroundAndFadesTheIcon)
{
    PlusMinusButton button (PlusMinusButton::plusIcon);
    button.backgroundColour = juce::Colour (0xff808080u);
    button.setSize (30, 30);
    // Sets the pressed look directly, without a mouse event or a click.
    button.setState (juce::Button::buttonDown);

    const auto image = renderComponent (button);
    KeepRenderOnFailure keep (image);
    // 0x80 is 128, and 128 / 1.4 gives 91, which is 0x5b, the same as juce::Colour::darker (0.4f).
    // The icon's pixel then comes to 91 + 0.4 * (255 - 91), about 157 in each channel.
    const juce::Colour darker (0xff5b5b5bu);
    EXPECT_SMALL_WIDGET_PIXEL (image, 2, 2, darker);
    // White at 0.4 over the darkened background.
    EXPECT_SMALL_WIDGET_PIXEL (image, 15, 15, darker.interpolatedWith (smallWidgetWhite, 0.4f));
}

TEST (PlusMinusButtonLayout, MarginShrinksTheIconArea)
{
    PlusMinusButton button (PlusMinusButton::plusIcon);
    // Set before the size, because the icon area is worked out when the button is laid out. The
    // 0.5 takes 10 pixels off each side of the 40 x 60 button, leaving 20 x 40: one length for
    // both directions, not a share of each.
    button.iconMargin = 0.5f;
    button.setSize (40, 60);
    EXPECT_EQ (button.iconArea, juce::Rectangle<float> (10.0f, 10.0f, 20.0f, 40.0f));

    const auto image = renderComponent (button);
    KeepRenderOnFailure keep (image);
    EXPECT_SMALL_WIDGET_PIXEL (image, 7, 30, smallWidgetClear); // inside the margin
    EXPECT_SMALL_WIDGET_PIXEL (image, 12, 30, smallWidgetWhite);

    button.iconMargin = 3.0f; // more than the button: an empty area
    // The height differs from the 60 before on purpose: JUCE calls resized() only for a new size,
    // so repeating 40 x 60 would leave the old icon area in place.
    button.setSize (40, 62);
    EXPECT_EQ (button.iconArea.getWidth(), 0.0f);
    EXPECT_EQ (button.iconArea.getHeight(), 0.0f);
}

//==============================================================================
// TextButtonWithGradient

TEST (TextButtonWithGradientPainting, EqualColoursAreFlatOthersRunTopToBottom)
{
    TextButtonWithGradient button ("Apply");
    EXPECT_EQ (button.getButtonText(), "Apply");
    button.setSize (120, 40);

    const juce::Colour blue (0xff0000ffu), red (0xffff0000u);
    button.topColour.set (blue);
    button.bottomColour.set (blue);
    auto image = renderComponent (button);
    KeepRenderOnFailure keepFlat (image, "flat");
    // Column 15 keeps clear of the rounded corners and of the area searched for text below.
    EXPECT_SMALL_WIDGET_PIXEL (image, 15, 2, blue);
    EXPECT_SMALL_WIDGET_PIXEL (image, 15, 37, blue);
    EXPECT_SMALL_WIDGET_PIXEL (image, 0, 0, smallWidgetClear); // rounded corner

    button.bottomColour.set (red);
    image = renderComponent (button);
    KeepRenderOnFailure keepGradient (image, "gradient");
    // Row 1 of 40 lies about 4 % down the gradient, where blue should still be near 245 of 255.
    // The limit of 0xe0, or 224, leaves room for rounding; row 38 mirrors this for red.
    EXPECT_GT (pixelAt (image, 15, 1).getBlue(), 0xe0);
    EXPECT_GT (pixelAt (image, 15, 38).getRed(), 0xe0);
    // Blue and red hold no green, so no mixture of them comes near white and any hit must be the
    // text.
    EXPECT_GT (smallWidgetCountNear (image, {30, 10, 60, 20}, smallWidgetWhite, 40), 0); // the text
}

TEST (TextButtonWithGradientRepaints, OnlyAChangedColourRepaints)
{
    TextButtonWithGradient button ("Apply");
    button.setSize (120, 40);
    auto* probe = testing_support::attachRepaintProbe (button);
    // Drops the requests made so far, so the counts below start from zero.
    probe->requests.clear();

    button.topColour.set (juce::Colour (0xff0000ffu));
    EXPECT_EQ (probe->requests.size(), 1u);
    // The same colour again: the property reports no change, and the count stays at 1.
    button.topColour.set (juce::Colour (0xff0000ffu));
    EXPECT_EQ (probe->requests.size(), 1u);
    button.bottomColour.set (juce::Colour (0xff00ff00u));
    EXPECT_EQ (probe->requests.size(), 2u);
}

//==============================================================================
// OnOffButton

namespace
{
struct OnOffRig
{
    // Declared before the button, which receives its address. Members are destroyed in reverse
    // order, so the button goes first, while the property still exists.
    Property_Base<bool> on{true};
    std::unique_ptr<OnOffButton> button = std::make_unique<OnOffButton> (&on);

    OnOffRig()
    {
        button->setSize (80, 30);
        button->setVisible (true);
        button->setGradient (6); // over the real size
    }

    // Reads the colour set on the label, so the tests can check it without rendering.
    juce::Colour textColour() const { return button->label.findColour (juce::Label::textColourId); }
};
} // namespace

TEST (OnOffButtonFace, FollowsThePropertyWithoutAnyCallOnTheButton)
{
    OnOffRig rig;
    EXPECT_EQ (rig.button->label.getText(), juce::translate ("ON"));
    // The on state lives in the property; the JUCE toggle state stays false even while the face
    // shows ON.
    EXPECT_FALSE (rig.button->getToggleState());

    auto image = renderComponent (*rig.button);
    KeepRenderOnFailure keepOn (image, "on");
    EXPECT_SMALL_WIDGET_PIXEL (image, 40, 0, juce::Colour (0xff86dd51u));  // the green list, top
    EXPECT_SMALL_WIDGET_PIXEL (image, 40, 29, juce::Colour (0xff42bd2bu)); // and bottom

    rig.on.set (false);
    EXPECT_EQ (rig.button->label.getText(), juce::translate ("OFF"));
    EXPECT_EQ (rig.textColour(), smallWidgetWhite);
    image = renderComponent (*rig.button);
    KeepRenderOnFailure keepOff (image, "off");
    EXPECT_SMALL_WIDGET_PIXEL (image, 4, 15, juce::Colour (0xff414141u));
    EXPECT_SMALL_WIDGET_PIXEL (image, 0, 0, smallWidgetClear); // rounded corner

    // Pressed: a black veil of 20 %.
    rig.button->setState (juce::Button::buttonDown);
    image = renderComponent (*rig.button);
    // 0x41 is 65, and 80 % of it is 52, or 0x34.
    EXPECT_SMALL_WIDGET_PIXEL (image, 4, 15, juce::Colour (0xff343434u));
}

TEST (OnOffButtonFace, YellowOnColourTakesDarkText)
{
    OnOffRig rig;
    const struct
    {
        const char* name;
        // Holds a call, since a case may set a plain colour or a gradient.
        std::function<void (OnOffButton&)> colourIt;
        juce::uint32 textWhenOn;
    } cases[] = {
        {"yellow colour", [] (OnOffButton& b)
         { b.setColour (juce::Colour (0xffffe600u)); },
         0xff131313u},
        {"green colour", [] (OnOffButton& b)
         { b.setColour (juce::Colour (0xff24ff00u)); },
         0xffffffffu},
        {"yellow gradient", [] (OnOffButton& b)
         { b.setGradient (15); },
         0xff131313u},
        {"green gradient", [] (OnOffButton& b)
         { b.setGradient (6); },
         0xffffffffu},
    };

    for (const auto& c : cases)
    {
        rig.on.set (true);
        // Called while the property is on, so the colour call itself has to choose the text colour
        // again. Switching off afterwards must bring white back whatever the face colour.
        c.colourIt (*rig.button);
        EXPECT_EQ (rig.textColour(), juce::Colour (c.textWhenOn)) << c.name;
        rig.on.set (false);
        EXPECT_EQ (rig.textColour(), smallWidgetWhite) << c.name << ", off";
    }

    // Drawn: dark text on the yellow face, whose bottom is the yellow made darker.
    rig.on.set (true);
    rig.button->setColour (juce::Colour (0xffffe600u));
    const auto image = renderComponent (*rig.button);
    KeepRenderOnFailure keep (image);
    EXPECT_SMALL_WIDGET_PIXEL (image, 40, 0, juce::Colour (0xffffe600u));
    // Each channel is divided by 1.4: 255 becomes 182, 230 becomes 164 and blue stays 0.
    EXPECT_SMALL_WIDGET_PIXEL (image, 40, 29, juce::Colour (0xffffe600u).darker (0.4f));
    EXPECT_GT (smallWidgetCountNear (image, {20, 5, 40, 20}, juce::Colour (0xff131313u), 40), 0);
    // The yellow face has no blue at all, so it can't be mistaken for white and a count of zero
    // means that no white text was drawn.
    EXPECT_EQ (smallWidgetCountNear (image, {20, 5, 40, 20}, smallWidgetWhite, 40), 0);
}

TEST (OnOffButtonClicks, ReachTheButtonAndLeaveThePropertyToTheOwner)
{
    OnOffRig rig;
    int clicks = 0;
    rig.button->onClick = [&]
    { ++clicks; };

    // The label covers the face but takes no clicks.
    EXPECT_EQ (rig.button->getComponentAt (40, 15), rig.button.get());

    // JUCE delivers this click through the message queue, so the counter is still 0 on return and
    // the loop has to run.
    rig.button->triggerClick();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return clicks == 1; }));
    // A click reports to onClick and changes neither the property nor the toggle state; switching
    // is left to whoever handles the click.
    EXPECT_TRUE (rig.on.get());
    EXPECT_FALSE (rig.button->getToggleState());
}

TEST (OnOffButtonLifetime, APropertyOutlivingTheButtonNoLongerReachesIt)
{
    Property_Base<bool> on{false};
    {
        OnOffButton button (&on);
        EXPECT_EQ (on.changed.num_slots(), 1u);
    }
    // The button has gone at the end of the block and must have taken its slot with it. A slot
    // left behind would make the next line call into a destroyed object.
    EXPECT_TRUE (on.changed.empty());
    on.set (true); // nothing left to call
}

//==============================================================================
// BackArrowButton and CloseWindowButton

TEST (CornerButtonsPainting, BackArrowBrightensItsFaceAndDarkensItsChevronWhilePressed)
{
    const struct
    {
        const char* name;
        int width;
        bool down;
        // The pressed values match JUCE's brighter and darker at 0.4: 255 - (255 - 29) / 1.4 gives
        // 93, or 0x5d, for the face, and 255 / 1.4 gives 182, or 0xb6, for the chevron.
        juce::uint32 face, chevron;
    } cases[] = {
        {"normal", 40, false, 0xff1d1d1du, 0xffffffffu},
        {"pressed", 40, true, 0xff5d5d5du, 0xffb6b6b6u},
        {"wide, pressed", 90, true, 0xff5d5d5du, 0xffb6b6b6u},
    };

    for (const auto& c : cases)
    {
        BackArrowButton button;
        button.setSize (c.width, 40);
        button.setVisible (true);
        button.setState (c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, c.name);

        EXPECT_SMALL_WIDGET_PIXEL (image, c.width - 10, 20, juce::Colour (c.face)) << c.name;
        // Both arms from the tip at (10, 20), whatever the width.
        EXPECT_SMALL_WIDGET_PIXEL (image, 14, 15, juce::Colour (c.chevron)) << c.name;
        // Pixel centres lie at half steps, so rows 15 and 24 are both 4.5 away from the tip's
        // height of 20.
        EXPECT_SMALL_WIDGET_PIXEL (image, 14, 24, juce::Colour (c.chevron)) << c.name;
        EXPECT_SMALL_WIDGET_PIXEL (image, 5, 20, juce::Colour (c.face)) << c.name;
        EXPECT_SMALL_WIDGET_PIXEL (image, 0, 0, smallWidgetClear) << c.name;
    }
}

TEST (CornerButtonsPainting, CloseWindowFadesWhenPressedOrDisabled)
{
    const struct
    {
        const char* name;
        bool down, disabled, parentDisabled;
        juce::uint8 faceAlpha;
    } cases[] = {
        {"normal", false, false, false, 0xff},
        {"pressed", true, false, false, 0xb2},
        {"disabled", false, true, false, 0xb2},
        {"in a disabled parent", false, false, true, 0xb2},
    };

    for (const auto& c : cases)
    {
        // Declared before the button so that the button is destroyed first and detaches itself.
        // JUCE parents do not own their children.
        juce::Component parent;
        parent.setSize (40, 40);
        CloseWindowButton button;
        parent.addAndMakeVisible (button);
        button.setBounds (parent.getLocalBounds());
        button.setEnabled (!c.disabled);
        // In the last case the button itself stays enabled, but isEnabled() in JUCE also asks the
        // parents, so it has to fade all the same.
        parent.setEnabled (!c.parentDisabled);
        if (c.down)
            button.setState (juce::Button::buttonDown);

        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, c.name);
        EXPECT_SMALL_WIDGET_PIXEL (image, 20, 6, juce::Colour (0xff1d1d1du).withAlpha (c.faceAlpha)) << c.name;
        // Expected fully white in each case: the fade to 0xb2, about 70 %, applies to the face and
        // not to the cross.
        EXPECT_SMALL_WIDGET_PIXEL (image, 19, 19, smallWidgetWhite) << c.name;                                   // the cross's centre
        EXPECT_SMALL_WIDGET_PIXEL (image, 20, 14, juce::Colour (0xff1d1d1du).withAlpha (c.faceAlpha)) << c.name; // between its arms
    }
}
