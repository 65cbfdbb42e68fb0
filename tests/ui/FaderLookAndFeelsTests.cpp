#include "ui/common/FaderLookAndFeels.h"

#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <limits>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
const juce::Colour faderLnfWhite (0xffffffffu), faderLnfBlack (0xff000000u), faderLnfClear (0x00000000u);
const juce::Colour faderLnfOffsetBlue (0xff00a3ffu), faderLnfMarkGrey (0xff949494u);

// The sixteen colours a headphone picker offers, in slider order.
const juce::uint32 faderLnfPickerTable[16] = {
    0xffd43580u, 0xff59dd20u, 0xff00c0e0u, 0xfffdba0eu, // headphone colours
    0xffdd1919u, 0xffff7a00u, 0xffffb800u, 0xffffe600u, 0xff7ecc00u, 0xff00b800u,
    0xff00daa6u, 0xff00cbf8u, 0xff0047ffu, 0xff7000ffu, 0xffad00ffu, 0xffff00e5u, // indexed colours
};

std::vector<juce::uint32> faderLnfArgbList (const std::vector<juce::Colour>& colours)
{
    std::vector<juce::uint32> argb;
    for (const auto& c : colours)
        argb.push_back (c.getARGB());
    return argb;
}

/** A slider without a text box drawn by the given look-and-feel; lets go of it on the way out. */
struct FaderLnfSlider : juce::Slider
{
    FaderLnfSlider (juce::LookAndFeel& lnf, SliderStyle style, int width, int height, double maximum, double value)
    {
        setSliderStyle (style);
        setTextBoxStyle (NoTextBox, false, 0, 0);
        setLookAndFeel (&lnf);
        setRange (0.0, maximum);
        setValue (value, juce::dontSendNotification);
        setSize (width, height);
    }

    ~FaderLnfSlider() override { setLookAndFeel (nullptr); }
};

/** Counts the pixels within `tolerance` of `colour`. */
int faderLnfCountNear (const juce::Image& image, juce::Colour colour, int tolerance = 24)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += coloursClose (pixelAt (image, x, y), colour, tolerance) ? 1 : 0;
    return count;
}

/** Counts the pixels with any opacity, leaving out the one-pixel border the slider itself
    draws round bar styles. */
int faderLnfInkedInterior (const juce::Image& image)
{
    int count = 0;
    for (int y = 1; y < image.getHeight() - 1; ++y)
        for (int x = 1; x < image.getWidth() - 1; ++x)
            count += pixelAt (image, x, y).getAlpha() != 0 ? 1 : 0;
    return count;
}

#define EXPECT_FADER_PIXEL_NEAR(image, x, y, colour, tolerance)           \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour, tolerance)) \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) << ", wanted " << argbText (colour)

#define EXPECT_FADER_PIXEL(image, x, y, colour) EXPECT_FADER_PIXEL_NEAR (image, x, y, colour, 3)

// For shapes only two pixels thick, whose rows the rasteriser never covers completely.
#define EXPECT_FADER_INK(image, x, y, colour)                                                                                              \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y).withAlpha ((juce::uint8)255), colour, 3) && pixelAt (image, x, y).getAlpha() >= 0xc0) \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) << ", wanted " << argbText (colour)

/** A routing-mix fader at its usual size, with the two values its look-and-feel reads. */
struct MixStripFaderRig
{
    static constexpr int width = 40, height = 200, cx = 20;
    const juce::Colour thumbColour{0xffe0e0e0u};

    Property_Base<float> referenceLevel{0.75f};
    Property_Base<bool> showOffsetBar{false};
    MixStripLookAndFeel lnf{referenceLevel, showOffsetBar};
    FaderLnfSlider slider{lnf, juce::Slider::LinearVertical, width, height, 1.0, 0.1};

    MixStripFaderRig() { slider.setColour (juce::Slider::thumbColourId, thumbColour); }

    /** The mark's row: the groove runs from 6 to 194, inside the thumb radius. */
    float markY() const { return 6.0f + 188.0f - 188.0f * referenceLevel.get(); }
    float thumbY() const { return (float)slider.getPositionOfValue (slider.getValue()); }
};
} // namespace

//==============================================================================
TEST (ColorsSliderLookAndFeelLists, StartsWithTheTwelveIndexedColoursAndNoSelection)
{
    const auto lnf = makeColorsSliderLookAndFeel();
    ASSERT_NE (lnf, nullptr);
    EXPECT_EQ (lnf->getSelectedColour(), -1);
    EXPECT_EQ (lnf->getNumColours(), 12);
    EXPECT_EQ (faderLnfArgbList (lnf->getColours()), std::vector<juce::uint32> (faderLnfPickerTable + 4, faderLnfPickerTable + 16));
}

// A channel's own headphone colour leads the list for selections 0 to 6 (index mod 4);
// anything else offers only the twelve indexed colours.
TEST (ColorsSliderLookAndFeelLists, SelectionPutsItsHeadphoneColourFirst)
{
    const std::vector<juce::uint32> indexed (faderLnfPickerTable + 4, faderLnfPickerTable + 16);
    const struct
    {
        int selection;
        juce::uint32 leading; // 0: none
    } cases[] = {
        {0, 0xffd43580u},
        {1, 0xff59dd20u},
        {3, 0xfffdba0eu},
        {4, 0xffd43580u},
        {6, 0xff00c0e0u},
        {7, 0},
        {-1, 0},
        {-2, 0},
        {1000, 0},
    };

    ColorsSliderLookAndFeel lnf;
    for (const auto& c : cases)
    {
        lnf.setSelectedColour (c.selection);
        auto expected = indexed;
        if (c.leading != 0)
            expected.insert (expected.begin(), c.leading);
        EXPECT_EQ (faderLnfArgbList (lnf.getColours()), expected) << "selection " << c.selection;
        EXPECT_EQ (lnf.getNumColours(), (int)expected.size()) << "selection " << c.selection;
        EXPECT_EQ (lnf.getSelectedColour(), c.selection);
    }
}

TEST (ColorsSliderLookAndFeelLists, HeadphoneColoursOfferAllSixteenWhateverTheSelection)
{
    const std::vector<juce::uint32> all (faderLnfPickerTable, faderLnfPickerTable + 16);
    for (int selection : {-1, 2, 6, 9})
    {
        ColorsSliderLookAndFeel lnf;
        lnf.setSelectedColour (selection);
        lnf.useHeadphoneColours();
        EXPECT_EQ (faderLnfArgbList (lnf.getColours()), all) << "selection " << selection;
        EXPECT_EQ (lnf.getNumColours(), 16);
        EXPECT_EQ (lnf.getSelectedColour(), selection);
    }

    // A later selection rebuilds the short list again.
    ColorsSliderLookAndFeel lnf;
    lnf.useHeadphoneColours();
    lnf.setSelectedColour (5);
    EXPECT_EQ (lnf.getNumColours(), 13);
    EXPECT_EQ (lnf.getColours().front().getARGB(), 0xff59dd20u);
}

TEST (ColorsSliderLookAndFeelLists, ColourAtClampsToTheListAndTruncates)
{
    ColorsSliderLookAndFeel lnf;
    lnf.setSelectedColour (0); // 13 colours, ffd43580 first, ffff00e5 last
    const struct
    {
        float value;
        juce::uint32 argb;
    } cases[] = {
        {-3.5f, 0xffd43580u},
        {-0.5f, 0xffd43580u},
        {0.0f, 0xffd43580u},
        {0.9f, 0xffd43580u},
        {1.0f, 0xffdd1919u},
        {2.7f, 0xffff7a00u},
        {12.0f, 0xffff00e5u},
        {12.9f, 0xffff00e5u},
        {99.0f, 0xffff00e5u},
        {std::numeric_limits<float>::infinity(), 0xffff00e5u},
        {-std::numeric_limits<float>::infinity(), 0xffd43580u},
        {std::numeric_limits<float>::quiet_NaN(), 0xffd43580u},
    };
    for (const auto& c : cases)
        EXPECT_EQ (lnf.getColourAt (c.value).getARGB(), c.argb) << "value " << c.value;
}

TEST (ColorsSliderLookAndFeelLists, IndexOfColourFindsTheFirstOrGivesZero)
{
    ColorsSliderLookAndFeel lnf;
    lnf.setSelectedColour (2);
    EXPECT_EQ (lnf.indexOfColour (juce::Colour (0xff00c0e0u)), 0);
    EXPECT_EQ (lnf.indexOfColour (juce::Colour (0xffdd1919u)), 1);
    EXPECT_EQ (lnf.indexOfColour (juce::Colour (0xffff00e5u)), 12);
    EXPECT_EQ (lnf.indexOfColour (juce::Colour (0xff123456u)), 0);
    EXPECT_EQ (lnf.indexOfColour (juce::Colour (0xffd43580u)), 0); // a headphone colour not offered now

    lnf.useHeadphoneColours();
    EXPECT_EQ (lnf.indexOfColour (juce::Colour (0xffd43580u)), 0);
    EXPECT_EQ (lnf.indexOfColour (juce::Colour (0xffff00e5u)), 15);
    EXPECT_EQ (lnf.indexOfColour (juce::Colour (0x00ff00e5u)), 0); // same colour, transparent
}

//==============================================================================
// A 70 x 10 slider: the strip runs from 5 to 65 in twelve segments of 5 pixels, so the
// thumb's colour index (sliderPos - 10) / 5 goes from -1 at the left to 11 at the right.
TEST (ColorsSliderLookAndFeelDrawing, ThumbTakesTheColourAtItsPositionWithinTheList)
{
    ColorsSliderLookAndFeel lnf;
    const struct
    {
        double value;
        int thumbX;
        juce::uint32 argb;
        const char* label;
    } cases[] = {
        {0.0, 17, 0xffdd1919u, "before the strip start"}, // sliderPos 5; the strip there is ffffb800
        {5.5, 35, 0xff00b800u, "middle"},                 // sliderPos 35: index 5
        {11.0, 58, 0xffff00e5u, "far right"},             // sliderPos 65, thumb held 7 inside the end
    };
    for (const auto& c : cases)
    {
        FaderLnfSlider slider (lnf, juce::Slider::LinearHorizontal, 70, 10, 11.0, c.value);
        const auto image = renderComponent (slider);
        KeepRenderOnFailure keep (image, c.label);
        EXPECT_FADER_PIXEL (image, c.thumbX, 5, juce::Colour (c.argb)) << c.label;
    }
}

TEST (ColorsSliderLookAndFeelDrawing, StripShowsEachColourInOrder)
{
    ColorsSliderLookAndFeel lnf;
    lnf.setSelectedColour (3);
    // 200 x 20: the strip runs from 10 to 190, thirteen segments of about 13.8 pixels; the
    // thumb sits at the right end, over the last segment.
    FaderLnfSlider slider (lnf, juce::Slider::LinearHorizontal, 200, 20, 12.0, 12.0);
    const auto image = renderComponent (slider);
    KeepRenderOnFailure keep (image);

    const float u = 180.0f / 13.0f;
    for (int i = 0; i < 11; ++i)
        EXPECT_FADER_PIXEL (image, (int)(10.0f + ((float)i + 0.5f) * u), 10, lnf.getColours()[(size_t)i]) << "segment " << i;
    // The strip is 5 pixels thick: rows 8 to 11 are inked, rows 6 and 13 are not.
    EXPECT_FADER_PIXEL (image, 30, 8, lnf.getColours()[1]);
    EXPECT_FADER_PIXEL (image, 30, 11, lnf.getColours()[1]);
    EXPECT_FADER_PIXEL (image, 30, 6, faderLnfClear);
    EXPECT_FADER_PIXEL (image, 30, 13, faderLnfClear);
}

TEST (ColorsSliderLookAndFeelDrawing, BarAndMultiValueStylesDrawNothing)
{
    ColorsSliderLookAndFeel lnf;
    for (auto style : {juce::Slider::LinearBar, juce::Slider::LinearBarVertical, juce::Slider::TwoValueHorizontal,
                       juce::Slider::ThreeValueHorizontal, juce::Slider::TwoValueVertical})
    {
        FaderLnfSlider slider (lnf, style, 120, 120, 11.0, 4.0);
        const auto image = renderComponent (slider);
        KeepRenderOnFailure keep (image, juce::String ((int)style));
        EXPECT_EQ (faderLnfInkedInterior (image), 0) << "style " << (int)style;
    }
}

//==============================================================================
TEST (MixStripLookAndFeelDrawing, ValuePositionsStaySixPixelsInsideBothEnds)
{
    MixStripFaderRig rig;
    EXPECT_EQ (rig.lnf.getSliderThumbRadius (rig.slider), 6);
    EXPECT_FLOAT_EQ ((float)rig.slider.getPositionOfValue (1.0), 6.0f);
    EXPECT_FLOAT_EQ ((float)rig.slider.getPositionOfValue (0.0), 194.0f);
}

TEST (MixStripLookAndFeelDrawing, NoOffsetBarWhileItIsSwitchedOff)
{
    MixStripFaderRig rig;
    rig.referenceLevel.set (0.9f);
    rig.slider.setValue (0.05);
    const auto image = renderComponent (rig.slider);
    KeepRenderOnFailure keep (image);

    EXPECT_EQ (faderLnfCountNear (image, faderLnfOffsetBlue), 0);
    EXPECT_FADER_PIXEL (image, rig.cx - 5, 100, faderLnfBlack); // the groove between thumb and mark
}

TEST (MixStripLookAndFeelDrawing, OffsetBarSpansFromTheThumbToTheMark)
{
    const struct
    {
        float reference;
        double value;
    } cases[] = {
        {0.75f, 0.1}, // thumb below the mark
        {0.25f, 0.9}, // thumb above it
    };
    for (const auto& c : cases)
    {
        MixStripFaderRig rig;
        rig.showOffsetBar.set (true);
        rig.referenceLevel.set (c.reference);
        rig.slider.setValue (c.value);
        const auto image = renderComponent (rig.slider);
        KeepRenderOnFailure keep (image, juce::String (c.value));

        const auto top = (int)std::min (rig.markY(), rig.thumbY());
        const auto bottom = (int)std::max (rig.markY(), rig.thumbY());
        SCOPED_TRACE ("bar from " + std::to_string (top) + " to " + std::to_string (bottom));
        // Just inside both ends, clear of the mark (2 high) and the thumb (6 high)...
        EXPECT_FADER_PIXEL (image, rig.cx - 5, top + 5, faderLnfOffsetBlue);
        EXPECT_FADER_PIXEL (image, rig.cx - 5, bottom - 5, faderLnfOffsetBlue);
        EXPECT_FADER_PIXEL (image, rig.cx + 6, (top + bottom) / 2, faderLnfOffsetBlue);
        // ...and groove beyond them; the bar is no wider than the groove.
        EXPECT_FADER_PIXEL (image, rig.cx - 5, top - 5, faderLnfBlack);
        EXPECT_FADER_PIXEL (image, rig.cx - 5, bottom + 5, faderLnfBlack);
        EXPECT_FADER_PIXEL (image, rig.cx - 9, (top + bottom) / 2, faderLnfClear);
    }
}

TEST (MixStripLookAndFeelDrawing, ThumbOnTheMarkLeavesNoBar)
{
    MixStripFaderRig rig;
    rig.showOffsetBar.set (true);
    rig.referenceLevel.set (0.5f);
    rig.slider.setValue (0.5);
    ASSERT_FLOAT_EQ (rig.thumbY(), rig.markY());
    const auto image = renderComponent (rig.slider);
    KeepRenderOnFailure keep (image);
    EXPECT_EQ (faderLnfCountNear (image, faderLnfOffsetBlue), 0);
}

// The look-and-feel reads the level while painting: a new value shows at the next repaint.
TEST (MixStripLookAndFeelDrawing, ReferenceMarkFollowsTheLevel)
{
    MixStripFaderRig rig;
    rig.slider.setValue (0.5);

    const auto before = renderComponent (rig.slider);
    KeepRenderOnFailure keepBefore (before, "before");
    EXPECT_FADER_INK (before, rig.cx + 8, 52, faderLnfMarkGrey); // level 0.75: mark rows 52 and 53
    EXPECT_FADER_INK (before, rig.cx + 8, 53, faderLnfMarkGrey);
    EXPECT_FADER_PIXEL (before, rig.cx + 8, 146, faderLnfClear); // beside the groove

    rig.referenceLevel.set (0.25f);
    const auto after = renderComponent (rig.slider);
    KeepRenderOnFailure keepAfter (after, "after");
    EXPECT_FADER_INK (after, rig.cx + 8, 146, faderLnfMarkGrey); // level 0.25: rows 146 and 147
    EXPECT_FADER_PIXEL (after, rig.cx + 8, 52, faderLnfClear);
    // The mark reaches 3 pixels beyond the groove on each side.
    EXPECT_FADER_INK (after, rig.cx - 9, 146, faderLnfMarkGrey);
    EXPECT_FADER_PIXEL (after, rig.cx + 11, 146, faderLnfClear);
}

TEST (MixStripLookAndFeelDrawing, ThumbIsABarInTheSliderThumbColour)
{
    MixStripFaderRig rig;
    rig.slider.setValue (0.2);
    const auto image = renderComponent (rig.slider);
    KeepRenderOnFailure keep (image);

    const auto y = (int)rig.thumbY(); // 156.4: the thumb covers 153.4 to 159.4
    EXPECT_FADER_PIXEL (image, rig.cx + 12, y, rig.thumbColour);
    EXPECT_FADER_PIXEL (image, rig.cx - 12, y, rig.thumbColour);
    EXPECT_FADER_PIXEL (image, rig.cx, y, rig.thumbColour);
    EXPECT_FADER_PIXEL (image, rig.cx + 12, y + 5, faderLnfClear);
    EXPECT_FADER_PIXEL (image, rig.cx + 12, y - 5, faderLnfClear);
}

//==============================================================================
TEST (BrightnessConfigLookAndFeelDrawing, VerticalBarAndThreeValueSlidersDrawNothing)
{
    const auto lnf = makeBrightnessConfigLookAndFeel();
    ASSERT_NE (lnf, nullptr);
    for (auto style : {juce::Slider::LinearVertical, juce::Slider::LinearBar, juce::Slider::LinearBarVertical,
                       juce::Slider::TwoValueVertical, juce::Slider::ThreeValueHorizontal, juce::Slider::ThreeValueVertical})
    {
        FaderLnfSlider slider (*lnf, style, 120, 120, 100.0, 60.0);
        const auto image = renderComponent (slider);
        KeepRenderOnFailure keep (image, juce::String ((int)style));
        EXPECT_EQ (faderLnfInkedInterior (image), 0) << "style " << (int)style;
    }
}

// 200 x 40: the framework keeps the values 12 pixels inside, so the groove runs from 12 to
// 188 along row 20 and value 105.5 of 176 puts the thumb's centre at 117.5.
TEST (BrightnessConfigLookAndFeelDrawing, HorizontalSliderDrawsGrooveValueLineAndThumb)
{
    const auto lnf = makeBrightnessConfigLookAndFeel();
    FaderLnfSlider slider (*lnf, juce::Slider::LinearHorizontal, 200, 40, 176.0, 105.5);
    ASSERT_FLOAT_EQ ((float)slider.getPositionOfValue (105.5), 117.5f);
    const auto image = renderComponent (slider);
    KeepRenderOnFailure keep (image);

    const juce::Colour groove (0xff202020u), ring (0xff414141u), metal (0xffc1c1c1u);
    EXPECT_FADER_PIXEL (image, 160, 20, groove);
    EXPECT_FADER_PIXEL (image, 160, 18, groove); // 4 wide: rows 18 to 21
    EXPECT_FADER_PIXEL (image, 160, 16, faderLnfClear);
    EXPECT_FADER_PIXEL (image, 40, 20, faderLnfWhite);
    EXPECT_FADER_PIXEL (image, 40, 21, faderLnfWhite);
    EXPECT_FADER_PIXEL (image, 40, 23, faderLnfClear);

    EXPECT_FADER_PIXEL (image, 117, 20, metal);          // the gradient's middle
    EXPECT_GT (pixelAt (image, 108, 20).getRed(), 0xf0); // near its white left edge
    EXPECT_FADER_PIXEL_NEAR (image, 117, 9, ring, 6);    // between radius 10 and 11
    EXPECT_FADER_PIXEL (image, 117, 7, faderLnfClear);
}

// A text box above the slider moves the groove down; both thumbs of a two-value slider stay
// on it.
TEST (BrightnessConfigLookAndFeelDrawing, TwoValueThumbsSitOnTheGroove)
{
    const auto lnf = makeBrightnessConfigLookAndFeel();
    FaderLnfSlider slider (*lnf, juce::Slider::TwoValueHorizontal, 200, 60, 100.0, 50.0);
    slider.setTextBoxStyle (juce::Slider::TextBoxAbove, true, 80, 20);
    slider.setMinAndMaxValues (20.0, 80.0, juce::dontSendNotification);
    const auto image = renderComponent (slider);
    KeepRenderOnFailure keep (image);

    // The groove is row 40 of the area below the text box (rows 20 to 59).
    const auto minX = (int)slider.getPositionOfValue (20.0), maxX = (int)slider.getPositionOfValue (80.0);
    EXPECT_FADER_PIXEL_NEAR (image, minX, 40, juce::Colour (0xffc1c1c1u), 6);
    EXPECT_FADER_PIXEL_NEAR (image, maxX, 40, juce::Colour (0xffc1c1c1u), 6);
    EXPECT_FADER_PIXEL (image, (minX + maxX) / 2, 40, faderLnfWhite);
    EXPECT_FADER_PIXEL (image, 20, 40, juce::Colour (0xff202020u)); // outside the value range
}

//==============================================================================
TEST (QuelbyLookAndFeelDrawing, ArrowheadsMarkUnityAtAThirdOfTheGroove)
{
    QuelbyLookAndFeel lnf;
    for (int height : {200, 300})
    {
        FaderLnfSlider slider (lnf, juce::Slider::LinearVertical, 60, height, 1.0, 0.0);
        const auto image = renderComponent (slider);
        KeepRenderOnFailure keep (image, juce::String (height));

        // The framework keeps the values 12 pixels inside: the groove runs from 12.
        const auto mark = (int)(12.0f + 0.291f * (float)(height - 24));
        SCOPED_TRACE ("height " + std::to_string (height) + ", mark row " + std::to_string (mark));
        EXPECT_FADER_PIXEL (image, 1, mark, faderLnfWhite);
        EXPECT_FADER_PIXEL (image, 58, mark, faderLnfWhite);
        EXPECT_FADER_PIXEL (image, 12, mark, faderLnfClear); // beyond the 7-pixel arrowheads
        EXPECT_FADER_PIXEL (image, 47, mark, faderLnfClear);
        EXPECT_FADER_PIXEL (image, 1, mark - 5, faderLnfClear);
        EXPECT_FADER_PIXEL (image, 58, mark + 5, faderLnfClear);
        EXPECT_FADER_PIXEL (image, 29, mark, faderLnfBlack); // the groove passes between them
    }
}

TEST (QuelbyLookAndFeelDrawing, ThumbIsAWhiteBarAcrossTheGrooveAtTheValue)
{
    QuelbyLookAndFeel lnf;
    for (double value : {0.0, 0.2, 0.9, 1.0})
    {
        FaderLnfSlider slider (lnf, juce::Slider::LinearVertical, 60, 200, 1.0, value);
        const auto image = renderComponent (slider);
        KeepRenderOnFailure keep (image, juce::String (value));

        const auto y = (int)slider.getPositionOfValue (value);
        SCOPED_TRACE ("value " + std::to_string (value) + ", thumb row " + std::to_string (y));
        EXPECT_FADER_PIXEL (image, 22, y, faderLnfWhite); // 19 wide: 20.5 to 39.5
        EXPECT_FADER_PIXEL (image, 37, y, faderLnfWhite);
        EXPECT_FADER_PIXEL (image, 30, y, faderLnfWhite); // over the groove
        EXPECT_FADER_PIXEL (image, 19, y, faderLnfClear);
        EXPECT_FADER_PIXEL (image, 22, y + 4, faderLnfClear); // 5 high
        EXPECT_FADER_PIXEL (image, 22, y - 4, faderLnfClear);
    }
}
