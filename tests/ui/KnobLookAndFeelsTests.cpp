#include "ui/common/AppFonts.h"
#include "ui/common/KnobLookAndFeels.h"

#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;

namespace
{
const juce::Colour knobTestBlack (0xff000000u), knobTestLime (0xffbdff00u), knobTestMarkYellow (0xffffda1bu),
    knobTestPointerRed (0xffcc0a0au), knobTestBody (0xff202020u), knobTestWhite (0xffffffffu);

// The framework's default rotary range, -144 to +144 degrees.
constexpr float knobTestStart = juce::MathConstants<float>::pi * 1.2f;
constexpr float knobTestEnd = juce::MathConstants<float>::pi * 2.8f;

/** A rotary slider with a 0 to 100 range at `value`, drawn by `lookAndFeel` into an image. */
juce::Image renderKnobSlider (juce::LookAndFeel& lookAndFeel, int width, int height, double value, std::optional<std::pair<float, float>> rotaryRange = {})
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 100.0);
    if (rotaryRange)
        slider.setRotaryParameters (rotaryRange->first, rotaryRange->second, true);
    slider.setValue (value, juce::dontSendNotification);
    slider.setBounds (0, 0, width, height);
    slider.setLookAndFeel (&lookAndFeel);
    auto image = testing_support::renderComponent (slider);
    slider.setLookAndFeel (nullptr);
    return image;
}

/** The pixel at `radius` from `pivot` in the direction of `angle` (radians clockwise from
    twelve o'clock, as rotary sliders measure it). */
juce::Point<int> knobTestPixel (juce::Point<float> pivot, float radius, float angle)
{
    return {(int)std::floor (pivot.x + radius * std::sin (angle)), (int)std::floor (pivot.y - radius * std::cos (angle))};
}

/** The angle at a fraction of the default rotary range. */
float knobTestAngleAt (float fraction)
{
    return knobTestStart + fraction * (knobTestEnd - knobTestStart);
}

bool knobTestIsLight (juce::Colour colour)
{
    return colour.getAlpha() == 255 && colour.getBrightness() > 0.85f;
}
} // namespace

// ---------------------------------------------------------------------------------------
// The master processor knob: a lime ring from the start angle to the value round the face.

TEST (KnobMasterProcessorLookAndFeel, RingRunsFromTheStartAngleToTheValue)
{
    const auto lookAndFeel = makeMasterProcessorLookAndFeel();
    const struct
    {
        double value;
        bool nearStart, middle, nearEnd;
    } cases[] = {
        {0.0, false, false, false}, // at the minimum there is no ring at all
        {30.0, true, false, false},
        {100.0, true, true, true}, // at the maximum it spans the whole range
    };
    // At its usual 61 pixels the ring is the band from 25.6 to 30.5 pixels from the centre.
    const juce::Point<float> centre (30.5f, 30.5f);
    for (const auto& c : cases)
    {
        const auto image = renderKnobSlider (*lookAndFeel, 61, 61, c.value);
        KeepRenderOnFailure keep (image, juce::String (c.value));
        const std::pair<float, bool> samples[] = {{0.05f, c.nearStart}, {0.5f, c.middle}, {0.95f, c.nearEnd}};
        for (const auto& [fraction, lime] : samples)
        {
            const auto p = knobTestPixel (centre, 28.0f, knobTestAngleAt (fraction));
            const auto colour = pixelAt (image, p.x, p.y);
            EXPECT_TRUE (coloursClose (colour, lime ? knobTestLime : knobTestBlack)) << "value " << c.value << " at " << fraction << ": " << argbText (colour);
        }
        // Outside the rotary range the disc stays black even at the maximum.
        const auto below = pixelAt (image, 30, 30 + 28);
        EXPECT_TRUE (coloursClose (below, knobTestBlack)) << "value " << c.value << ": " << argbText (below);
    }
}

// ---------------------------------------------------------------------------------------
// Every image knob turns its picture by the knob angle: the light pointer each picture has
// at its top follows the value. The echo knob turns about a pivot three pixels low.

TEST (KnobImageLookAndFeels, PointerFollowsTheValue)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        float pointerRadius; // where the pointer lies, as a fraction of the 160 pixel square
        float pivotDrop;
    } knobs[] = {
        {"master", []
         { return makeMasterProcessorLookAndFeel(); },
         0.345f, 0.0f},
        {"echo", []
         { return makeEchoLookAndFeel(); },
         0.19f, 3.0f},
        {"reverb 0", []
         { return std::make_unique<ReverbLookAndFeel> (0); },
         0.45f, 0.0f},
        {"reverb 2", []
         { return std::make_unique<ReverbLookAndFeel> (2); },
         0.39f, 0.0f},
        {"pitch shift", []
         { return std::make_unique<PitchShiftLookAndFeel>(); },
         0.31f, 0.0f},
        {"megaphone", []
         { return std::make_unique<MegaPhoneLookAndFeel>(); },
         0.31f, 0.0f},
    };
    const std::pair<double, float> positions[] = {{0.0, 0.0f}, {50.0, 0.5f}, {100.0, 1.0f}};
    for (const auto& knob : knobs)
    {
        const auto lookAndFeel = knob.make();
        const juce::Point<float> pivot (80.0f, 80.0f + knob.pivotDrop);
        for (const auto& [value, fraction] : positions)
        {
            const auto image = renderKnobSlider (*lookAndFeel, 160, 160, value);
            KeepRenderOnFailure keep (image, juce::String (knob.name) + " " + juce::String (value));
            for (const auto& [otherValue, otherFraction] : positions)
            {
                const auto p = knobTestPixel (pivot, knob.pointerRadius * 160.0f, knobTestAngleAt (otherFraction));
                const auto colour = pixelAt (image, p.x, p.y);
                EXPECT_EQ (knobTestIsLight (colour), otherValue == value)
                    << knob.name << " at " << value << ", looking where " << otherValue << " points: " << argbText (colour);
            }
        }
    }
}

// An image knob in bounds wider than high is drawn in the centred square whose side is the
// height: here the square from x 60 to 140 of a 200 x 80 slider.
TEST (KnobImageLookAndFeels, WideBoundsDrawInTheCentredSquare)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
    } knobs[] = {
        {"master", []
         { return makeMasterProcessorLookAndFeel(); }},
        {"reverb 0", []
         { return std::make_unique<ReverbLookAndFeel> (0); }},
        {"reverb 1", []
         { return std::make_unique<ReverbLookAndFeel> (1); }},
        {"pitch shift", []
         { return std::make_unique<PitchShiftLookAndFeel>(); }},
        {"megaphone", []
         { return std::make_unique<MegaPhoneLookAndFeel>(); }},
    };
    const struct
    {
        int x, y;
        bool drawn;
    } samples[] = {
        {100, 40, true}, {66, 40, true}, {133, 40, true}, {100, 3, true}, {100, 76, true}, // inside the square's disc
        {56, 40, false},
        {144, 40, false},
        {20, 40, false},
        {180, 40, false}, // either side of it
        {62, 3, false},
        {138, 76, false}, // the square's corners, outside the round knob
    };
    for (const auto& knob : knobs)
    {
        const auto lookAndFeel = knob.make();
        const auto image = renderKnobSlider (*lookAndFeel, 200, 80, 50.0);
        KeepRenderOnFailure keep (image, knob.name);
        for (const auto& s : samples)
        {
            const auto colour = pixelAt (image, s.x, s.y);
            EXPECT_EQ (colour.getAlpha() == 255, s.drawn) << knob.name << " at " << s.x << ", " << s.y << ": " << argbText (colour);
            if (!s.drawn)
            {
                EXPECT_EQ (colour.getAlpha(), 0) << knob.name << " at " << s.x << ", " << s.y;
            }
        }
    }
}

// The reverb knob's white indicator runs down from the square's top edge; its length and
// thickness in pixels grow with the knob size, whatever the square's size.
TEST (KnobReverbLookAndFeel, IndicatorLineLengthAndThicknessFollowTheKnobSize)
{
    const struct
    {
        int knobSize;
        float length, thickness;
    } sizes[] = {{0, 13.1f, 2.1f}, {1, 17.56f, 2.81f}, {2, 23.79f, 3.81f}};
    for (const auto& size : sizes)
    {
        ReverbLookAndFeel lookAndFeel (size.knobSize);
        // At 50 the knob is not turned: the line runs from (80, 0) down to (80, length).
        const auto image = renderKnobSlider (lookAndFeel, 160, 160, 50.0);
        KeepRenderOnFailure keep (image, juce::String (size.knobSize));
        const auto middle = (int)(size.length / 2.0f);
        const auto sideways = (int)std::ceil (size.thickness / 2.0f) + 1;
        const struct
        {
            int x, y;
            bool white;
        } samples[] = {
            {80, 1, true},
            {80, middle, true},
            {80, (int)size.length - 2, true},
            {80, (int)size.length + 2, false},
            {80 - sideways, middle, false},
            {80 + sideways, middle, false},
        };
        for (const auto& s : samples)
        {
            const auto colour = pixelAt (image, s.x, s.y);
            EXPECT_EQ (coloursClose (colour, knobTestWhite), s.white) << "size " << size.knobSize << " at " << s.x << ", " << s.y << ": " << argbText (colour);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The echo knob's scale is printed on the panel: nineteen marks 15 degrees apart from -135
// to +135 degrees, whatever the slider's own range and value.

TEST (KnobEchoLookAndFeel, NineteenMarksFromMinus135To135WhateverTheRange)
{
    const auto lookAndFeel = makeEchoLookAndFeel();
    const auto narrowRange = std::make_pair (juce::MathConstants<float>::twoPi - 0.5f, juce::MathConstants<float>::twoPi + 0.5f);
    const juce::Point<float> centre (80.0f, 80.0f);
    constexpr float markRadius = 80.0f - 8.0f; // the marks run from 4 to 12 pixels below the square's top

    for (const double value : {0.0, 100.0})
    {
        const auto image = renderKnobSlider (*lookAndFeel, 160, 160, value, narrowRange);
        KeepRenderOnFailure keep (image, juce::String (value));
        for (int i = 0; i <= 18; ++i)
        {
            const auto degrees = -135.0f + 15.0f * (float)i;
            const auto p = knobTestPixel (centre, markRadius, juce::degreesToRadians (degrees));
            const auto colour = pixelAt (image, p.x, p.y);
            EXPECT_TRUE (coloursClose (colour, knobTestMarkYellow)) << "mark at " << degrees << " degrees, value " << value << ": " << argbText (colour);
        }
        // Nothing between the marks, nor beyond the last ones.
        for (int i = -1; i <= 18; ++i)
        {
            const auto degrees = -127.5f + 15.0f * (float)i;
            const auto p = knobTestPixel (centre, markRadius, juce::degreesToRadians (degrees));
            EXPECT_EQ (pixelAt (image, p.x, p.y).getAlpha(), 0) << "between marks at " << degrees << " degrees, value " << value;
        }
        const auto beyond = knobTestPixel (centre, markRadius, juce::degreesToRadians (150.0f));
        EXPECT_EQ (pixelAt (image, beyond.x, beyond.y).getAlpha(), 0) << "value " << value;
    }
}

// The echo knob's circle lies below the middle of its picture; turning it about a pivot three
// pixels below the square's centre keeps the circle in place at every value.
TEST (KnobEchoLookAndFeel, KnobCircleStaysInPlaceWhileTurning)
{
    const auto lookAndFeel = makeEchoLookAndFeel();
    // In a 160 pixel square the circle has a radius of 34 pixels round (80, 83).
    const juce::Point<float> pivot (80.0f, 83.0f);
    for (const double value : {0.0, 25.0, 50.0, 75.0, 100.0})
    {
        const auto image = renderKnobSlider (*lookAndFeel, 160, 160, value);
        KeepRenderOnFailure keep (image, juce::String (value));
        for (const float degrees : {90.0f, 180.0f, 270.0f})
        {
            const auto inside = knobTestPixel (pivot, 31.0f, juce::degreesToRadians (degrees));
            const auto outside = knobTestPixel (pivot, 37.0f, juce::degreesToRadians (degrees));
            EXPECT_EQ (pixelAt (image, inside.x, inside.y).getAlpha(), 255) << "value " << value << " at " << degrees << " degrees";
            EXPECT_EQ (pixelAt (image, outside.x, outside.y).getAlpha(), 0) << "value " << value << " at " << degrees << " degrees";
        }
    }
}

// ---------------------------------------------------------------------------------------
// The robot knob has three positions: the start, the middle and the end of its range.

TEST (KnobRobotSnap, AnglesSnapToStartMiddleOrEnd)
{
    const auto expectSnap = [] (float start, float end, float angle, float expected, const char* what)
    {
        EXPECT_EQ (snapRobotAngle (angle, start, end), expected) << what << " in " << start << " to " << end;
    };
    const auto below = [] (float v)
    { return std::nextafter (v, -std::numeric_limits<float>::infinity()); };

    for (const auto& [start, end] : {std::make_pair (knobTestStart, knobTestEnd), std::make_pair (0.0f, juce::MathConstants<float>::pi)})
    {
        const auto mid = (start + end) / 2.0f;
        const auto q1 = (start + mid) / 2.0f;
        const auto q3 = (mid + end) / 2.0f;
        expectSnap (start, end, start, start, "start");
        expectSnap (start, end, below (q1), start, "just before the first quarter");
        expectSnap (start, end, q1, mid, "first quarter");
        expectSnap (start, end, mid, mid, "middle");
        expectSnap (start, end, below (q3), mid, "just before the third quarter");
        expectSnap (start, end, q3, end, "third quarter");
        expectSnap (start, end, end, end, "end");
        expectSnap (start, end, start - 0.1f, start - 0.1f, "before the range");
        expectSnap (start, end, end + 0.1f, end + 0.1f, "after the range");
    }
}

TEST (KnobRobotLookAndFeel, PointerRestsAtStartMiddleOrEnd)
{
    RobotLookAndFeel lookAndFeel;
    const float positions[] = {knobTestAngleAt (0.0f), knobTestAngleAt (0.5f), knobTestAngleAt (1.0f)};
    const struct
    {
        double value;
        int position; // index into positions
    } cases[] = {{0.0, 0}, {20.0, 0}, {50.0, 1}, {80.0, 2}, {100.0, 2}};
    // The pointer shows between the cap (radius 21.5) and its tip (radius 32).
    const juce::Point<float> centre (50.0f, 50.0f);
    for (const auto& c : cases)
    {
        const auto image = renderKnobSlider (lookAndFeel, 100, 100, c.value);
        KeepRenderOnFailure keep (image, juce::String (c.value));
        for (int i = 0; i < 3; ++i)
        {
            const auto p = knobTestPixel (centre, 25.0f, positions[i]);
            const auto colour = pixelAt (image, p.x, p.y);
            EXPECT_EQ (coloursClose (colour, knobTestPointerRed), i == c.position) << "value " << c.value << ", position " << i << ": " << argbText (colour);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The Depth, Sparkle and Punch knob: a ring 0.05 of the knob's size wide shows the value
// round the cap; with the arc hidden only body, shadow and cap remain.

TEST (KnobASLookAndFeel, RingShowsTheValueOnlyWhileTheArcIsVisible)
{
    ASLookAndFeel lookAndFeel;
    // 160 x 160 bounds: a knob of 120 pixels, the ring from 54 to 60 pixels from the centre.
    const juce::Point<float> centre (80.0f, 80.0f);
    const struct
    {
        bool arcVisible;
        double value;
        bool nearStart, middle, nearEnd;
    } cases[] = {
        {false, 0.0, false, false, false},
        {false, 50.0, false, false, false},
        {false, 100.0, false, false, false},
        {true, 0.0, false, false, false},
        {true, 30.0, true, false, false},
        {true, 100.0, true, true, true},
    };
    for (const auto& c : cases)
    {
        lookAndFeel.setArcVisible (c.arcVisible);
        const auto image = renderKnobSlider (lookAndFeel, 160, 160, c.value);
        KeepRenderOnFailure keep (image, juce::String (c.arcVisible ? "shown " : "hidden ") + juce::String (c.value));
        const std::pair<float, bool> samples[] = {{0.05f, c.nearStart}, {0.5f, c.middle}, {0.95f, c.nearEnd}};
        for (const auto& [fraction, ring] : samples)
        {
            const auto p = knobTestPixel (centre, 57.0f, knobTestAngleAt (fraction));
            const auto colour = pixelAt (image, p.x, p.y);
            // Beside the ring the arc's glow may tint the body a little.
            EXPECT_TRUE (ring ? coloursClose (colour, knobTestWhite) : coloursClose (colour, knobTestBody, c.arcVisible ? 12 : 2))
                << (c.arcVisible ? "shown" : "hidden") << ", value " << c.value << " at " << fraction << ": " << argbText (colour);
        }
        // The cap covers the middle: no pointer, only its dark shading.
        const auto cap = pixelAt (image, 80, 80);
        EXPECT_LT (cap.getBrightness(), 0.3f) << argbText (cap);
    }
}

// The shadows are kept between paints; a knob drawn again, after others at other values and
// places, must look exactly as a fresh look-and-feel draws it.
TEST (KnobASLookAndFeel, KeptShadowsDrawAsFreshOnes)
{
    ASLookAndFeel shared;
    for (const double value : {30.0, 70.0, 0.0, 100.0})
        for (const int side : {90, 120})
            renderKnobSlider (shared, side, side, value);

    for (const double value : {30.0, 70.0, 100.0})
    {
        ASLookAndFeel fresh;
        const auto expected = renderKnobSlider (fresh, 120, 120, value);
        const auto kept = renderKnobSlider (shared, 120, 120, value);
        KeepRenderOnFailure keepKept (kept, "kept " + juce::String (value));
        int worst = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
            {
                const auto a = pixelAt (kept, x, y), b = pixelAt (expected, x, y);
                worst = std::max ({worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                   std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha())});
            }
        EXPECT_LE (worst, 1) << "value " << value;
    }
}

TEST (KnobASLookAndFeel, TextButtonsUseTheRegularFontAt22Points)
{
    ASLookAndFeel lookAndFeel;
    juce::TextButton button ("Depth");
    const auto expected = AppFonts::getFontWithPointHeight (22.0f, 0);
    for (const int buttonHeight : {10, 26, 200}) // the button's height plays no part
    {
        const auto font = lookAndFeel.getTextButtonFont (button, buttonHeight);
        EXPECT_EQ (font.getTypefaceName(), AppFonts::getTypefaceName (0, AppFonts::getLanguage())) << buttonHeight;
        EXPECT_EQ (font.getTypefaceName(), expected.getTypefaceName()) << buttonHeight;
        EXPECT_NEAR (font.getHeightInPoints(), 22.0f, 0.01f) << buttonHeight;
        EXPECT_FLOAT_EQ (font.getHeight(), expected.getHeight()) << buttonHeight;
    }
}
