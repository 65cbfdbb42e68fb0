#include "ui/common/KnobLookAndFeels.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/KnobPictureData.h"

#include <array>

namespace
{
// The vector knob faces. Every knob points straight up when not turned (a light notch or
// needle at the top), so turning the picture by the knob angle shows the value.

/** Returns `count` copies of a rectangle spaced evenly round (cx, cy), starting `first`
    steps after the top; the rectangle is given at its top position. */
juce::String knobArtRingOfRects (int count, int first, float cx, float cy, float x, float y, float width, float height, const char* fill)
{
    juce::String out;
    for (int i = first; i < count; ++i)
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height << "\" fill=\"" << fill
            << "\" transform=\"rotate(" << 360.0f * (float)i / (float)count << " " << cx << " " << cy << ")\"/>";
    return out;
}

/** Wraps the shapes in an SVG of the given view box. A transparent backdrop spans the whole
    view box: the knob is fitted by its drawable bounds, which are those of its shapes, and the
    backdrop makes them the view box, so the knob sits where the artwork puts it. */
juce::String knobArtSvg (int width, int height, const juce::String& shapes)
{
    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">"
        << "<rect x=\"0\" y=\"0\" width=\"" << width << "\" height=\"" << height << "\" fill=\"none\"/>"
        << shapes
        << "</svg>";
    return svg;
}

/** 61 x 61: a dark face with eight notches round its rim (the top one light), a grey rim and
    a dark centre. */
juce::String masterKnobSvg()
{
    juce::String shapes;
    shapes << "<circle cx=\"30.5\" cy=\"30.5\" r=\"30.5\" fill=\"#6b6b6b\"/>"
           << "<circle cx=\"30.5\" cy=\"30.5\" r=\"27.5\" fill=\"#272727\"/>"
           << knobArtRingOfRects (8, 1, 30.5f, 30.5f, 29.25f, 1.5f, 2.5f, 7.0f, "#121212")
           << "<rect x=\"29.25\" y=\"1.5\" width=\"2.5\" height=\"9\" rx=\"1\" fill=\"#ececec\"/>"
           << "<circle cx=\"30.5\" cy=\"30.5\" r=\"13\" fill=\"#3a3a3a\"/>"
           << "<circle cx=\"30.5\" cy=\"30.5\" r=\"12\" fill=\"#161616\"/>";
    return knobArtSvg (61, 61, shapes);
}

/** 136 x 180: a dark knob whose circle sits 5 units below the middle, with a light needle
    pointing up. */
juce::String echoKnobSvg()
{
    juce::String shapes;
    shapes << "<circle cx=\"68\" cy=\"95\" r=\"58\" fill=\"#3c3c3c\"/>"
           << "<circle cx=\"68\" cy=\"95\" r=\"52\" fill=\"#1c1c1c\"/>"
           << "<rect x=\"64\" y=\"10\" width=\"8\" height=\"82\" rx=\"4\" fill=\"#ececec\"/>"
           << "<circle cx=\"68\" cy=\"95\" r=\"10\" fill=\"#2c2c2c\"/>";
    return knobArtSvg (136, 180, shapes);
}

/** 80 x 81: a dark face with a ridged grey grip edge and a light notch. */
juce::String pitchShiftKnobSvg()
{
    juce::String shapes;
    shapes << "<circle cx=\"40\" cy=\"40.5\" r=\"40\" fill=\"#777777\"/>"
           << knobArtRingOfRects (30, 0, 40.0f, 40.5f, 39.0f, 0.5f, 2.0f, 6.0f, "#3c3c3c")
           << "<circle cx=\"40\" cy=\"40.5\" r=\"33.5\" fill=\"#232323\"/>"
           << "<circle cx=\"40\" cy=\"40.5\" r=\"31\" fill=\"#2b2b2b\"/>"
           << "<rect x=\"38.5\" y=\"9.5\" width=\"3\" height=\"12\" rx=\"1.5\" fill=\"#f0f0f0\"/>";
    return knobArtSvg (80, 81, shapes);
}

/** 131 x 131: a dark face with a ridged grey grip edge and a short white pointer line near
    its top. */
juce::String megaPhoneKnobSvg()
{
    juce::String shapes;
    shapes << "<circle cx=\"65.5\" cy=\"65.5\" r=\"65.5\" fill=\"#7d7d7d\"/>"
           << knobArtRingOfRects (36, 0, 65.5f, 65.5f, 64.25f, 0.0f, 2.5f, 9.0f, "#404040")
           << "<circle cx=\"65.5\" cy=\"65.5\" r=\"55.5\" fill=\"#1f1f1f\"/>"
           << "<circle cx=\"65.5\" cy=\"65.5\" r=\"52\" fill=\"#262626\"/>"
           << "<rect x=\"63.5\" y=\"16\" width=\"4\" height=\"18\" rx=\"2\" fill=\"#ffffff\"/>";
    return knobArtSvg (131, 131, shapes);
}

std::unique_ptr<juce::Drawable> drawableFromSvg (const juce::String& svg)
{
    const auto text = svg.toStdString();
    return juce::Drawable::createFromImageData (text.data(), text.size());
}

std::unique_ptr<juce::Drawable> drawableFromPng (const unsigned char* data, size_t size)
{
    return juce::Drawable::createFromImageData (data, size);
}

/** The master knob's value ring; a fixed colour of this knob, not a palette entry. */
const juce::Colour masterRingColour (0xffbdff00u);

/** The reverb knob's indicator line for each knob size: its length and thickness. */
struct ReverbIndicatorLine
{
    float length;
    float thickness;
};
constexpr std::array<ReverbIndicatorLine, 3> reverbIndicatorLines{{{13.1f, 2.1f}, {17.56f, 2.81f}, {23.79f, 3.81f}}};
} // namespace

KnobSquare getKnobSquare (int x, int y, int width, int height) noexcept
{
    const auto side = (float)juce::jmin (width, height);
    const auto left = (float)x + ((float)width - side) / 2.0f;
    const auto top = (float)y + ((float)height - side) / 2.0f;
    return {{left, top, side, side}, {left + side / 2.0f, top + side / 2.0f}};
}

float getKnobAngle (float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle) noexcept
{
    return rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
}

void rotateKnobGraphics (juce::Graphics& g, float angle, juce::Point<float> pivot)
{
    g.addTransform (juce::AffineTransform::rotation (angle, pivot.x, pivot.y));
}

void drawRotatedKnobImage (juce::Graphics& g, const juce::Drawable* image, float angle, juce::Point<float> pivot, juce::Rectangle<float> target)
{
    rotateKnobGraphics (g, angle, pivot);
    if (image != nullptr)
        image->drawWithin (g, target, juce::RectanglePlacement::centred, 1.0f);
}

void drawImageOnlyKnob (juce::Graphics& g, const juce::Drawable* image, int x, int y, int width, int height, float angle)
{
    const juce::Graphics::ScopedSaveState keepState (g);
    const auto square = getKnobSquare (x, y, width, height);
    drawRotatedKnobImage (g, image, angle, square.centre, square.area);
}

float snapRobotAngle (float angle, float rotaryStartAngle, float rotaryEndAngle) noexcept
{
    const auto mid = (rotaryStartAngle + rotaryEndAngle) / 2.0f;
    const auto q1 = (rotaryStartAngle + mid) / 2.0f;
    const auto q3 = (mid + rotaryEndAngle) / 2.0f;
    if (angle >= rotaryStartAngle && angle < q1)
        return rotaryStartAngle;
    if (angle >= q1 && angle < q3)
        return mid;
    if (angle >= q3 && angle <= rotaryEndAngle)
        return rotaryEndAngle;
    return angle;
}

//==============================================================================
MasterProcessorLookAndFeel::MasterProcessorLookAndFeel()
    : knobImage (drawableFromSvg (masterKnobSvg()))
{
}

void MasterProcessorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const juce::Graphics::ScopedSaveState keepState (g);
    const auto square = getKnobSquare (x, y, width, height);
    const auto s = square.area.getWidth();
    const auto angle = getKnobAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle);

    g.setColour (AppColours::get (0));
    g.fillEllipse (square.area.reduced (0.2f));

    juce::Path ring;
    ring.addPieSegment (square.area, rotaryStartAngle, angle, 0.84f);
    g.setColour (masterRingColour);
    g.fillPath (ring);

    // The face exactly covers the ring's hole.
    drawRotatedKnobImage (g, knobImage.get(), angle, square.centre, square.area.reduced (0.08f * s));
}

std::unique_ptr<MasterProcessorLookAndFeel> makeMasterProcessorLookAndFeel()
{
    return std::make_unique<MasterProcessorLookAndFeel>();
}

//==============================================================================
EchoLookAndFeel::EchoLookAndFeel()
    : knobImage (drawableFromSvg (echoKnobSvg()))
{
}

void EchoLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const juce::Graphics::ScopedSaveState keepState (g);
    const auto square = getKnobSquare (x, y, width, height);
    const auto [cx, cy] = square.centre;
    const auto k = 0.66f * square.area.getWidth();

    // The scale is printed on the panel: always -135 to +135 degrees, whatever the slider's range.
    juce::Path mark;
    mark.addRoundedRectangle (cx - 2.0f, square.area.getY() + 4.0f, 4.0f, 8.0f, 2.0f);
    g.setColour (AppColours::get (247));
    for (int i = 0; i <= 18; ++i)
        g.fillPath (mark, juce::AffineTransform::rotation (juce::degreesToRadians (-135.0f + 15.0f * (float)i), cx, cy));

    // The pivot sits three pixels low, where the knob's circle lies in its picture.
    drawRotatedKnobImage (g, knobImage.get(), getKnobAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle), {cx, cy + 3.0f}, {cx - k / 2.0f, cy - k / 2.0f, k, k});
}

std::unique_ptr<EchoLookAndFeel> makeEchoLookAndFeel()
{
    return std::make_unique<EchoLookAndFeel>();
}

//==============================================================================
ReverbLookAndFeel::ReverbLookAndFeel (int size)
    : knobSize (juce::jlimit (0, 2, size))
    , knobImage (knobSize == 0 ? drawableFromPng (KnobPictureData::reverbSmallPng, KnobPictureData::reverbSmallPngSize)
                               : drawableFromPng (KnobPictureData::reverbLargePng, KnobPictureData::reverbLargePngSize))
{
    jassert (size == knobSize); // only sizes 0, 1 and 2 exist
}

void ReverbLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const juce::Graphics::ScopedSaveState keepState (g);
    const auto square = getKnobSquare (x, y, width, height);
    drawRotatedKnobImage (g, knobImage.get(), getKnobAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle), square.centre, square.area);

    // The indicator turns with the knob: the graphics are still rotated.
    const auto indicator = reverbIndicatorLines[(size_t)knobSize];
    const auto cx = square.centre.x;
    const auto top = square.area.getY();
    juce::Path line;
    line.addLineSegment ({cx, top, cx, top + indicator.length}, indicator.thickness);
    g.setColour (AppColours::get (1));
    g.fillPath (line);
}

//==============================================================================
PitchShiftLookAndFeel::PitchShiftLookAndFeel()
    : knobImage (drawableFromSvg (pitchShiftKnobSvg()))
{
}

void PitchShiftLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    drawImageOnlyKnob (g, knobImage.get(), x, y, width, height, getKnobAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle));
}

//==============================================================================
MegaPhoneLookAndFeel::MegaPhoneLookAndFeel()
    : knobImage (drawableFromSvg (megaPhoneKnobSvg()))
{
}

void MegaPhoneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    drawImageOnlyKnob (g, knobImage.get(), x, y, width, height, getKnobAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle));
}

//==============================================================================
RobotLookAndFeel::RobotLookAndFeel()
    : plateImage (drawableFromPng (KnobPictureData::robotPlatePng, KnobPictureData::robotPlatePngSize))
    , capImage (drawableFromPng (KnobPictureData::robotCapPng, KnobPictureData::robotCapPngSize))
{
}

void RobotLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const juce::Graphics::ScopedSaveState keepState (g);
    const auto square = getKnobSquare (x, y, width, height);
    const auto [cx, cy] = square.centre;
    const auto top = square.area.getY();
    const auto ownSizeCentred = juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize;

    // The plate and its back do not turn; they are drawn at their own size.
    g.setGradientFill (juce::ColourGradient (AppColours::get (0), 0.0f, top, AppColours::get (219), 0.0f, top + square.area.getWidth(), false));
    g.fillEllipse (cx - 34.0f, cy - 34.0f, 68.0f, 68.0f);
    if (plateImage != nullptr)
        plateImage->drawWithin (g, square.area, ownSizeCentred, 1.0f);
    g.setColour (AppColours::get (220));
    g.fillEllipse (cx - 22.0f, cy - 22.0f, 44.0f, 44.0f);

    const auto angle = snapRobotAngle (getKnobAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle), rotaryStartAngle, rotaryEndAngle);
    rotateKnobGraphics (g, angle, square.centre);

    juce::Path pointer;
    pointer.addTriangle (cx, cy - 32.0f, cx - 8.37f, cy - 17.25f, cx + 8.37f, cy - 17.25f);
    g.setColour (AppColours::get (223));
    g.fillPath (pointer);
    juce::Path pointerInner;
    pointerInner.addTriangle (cx, cy - 29.0f, cx - 5.37f, cy - 17.25f, cx + 5.37f, cy - 17.25f);
    g.setColour (AppColours::get (222));
    g.fillPath (pointerInner);

    if (capImage != nullptr)
        capImage->drawWithin (g, square.area, ownSizeCentred, 1.0f);
}

//==============================================================================
ASLookAndFeel::ASLookAndFeel()
    : arcColour (AppColours::get (1))
{
}

void ASLookAndFeel::drawCachedShadow (juce::Graphics& g, std::vector<CachedShadow>& cache, size_t capacity, juce::Colour colour, int radius, juce::Point<int> offset, const juce::Path& shape)
{
    // The framework's shadows need a blur radius of at least 1; below that (knobs under ten
    // pixels) a shadow would lie hidden under the body or the segment anyway.
    if (radius <= 0 || shape.isEmpty())
        return;

    // Whole-pixel moves reuse the image; the fraction stays in the shape, so the pixels match
    // a shadow drawn in place.
    const auto bounds = shape.getBounds();
    const juce::Point<int> whole ((int)std::floor (bounds.getX()), (int)std::floor (bounds.getY()));
    juce::Path placed (shape);
    placed.applyTransform (juce::AffineTransform::translation ((float)-whole.x, (float)-whole.y));
    const auto key = placed.toString() + "|" + juce::String (colour.getARGB()) + "|" + juce::String (radius) + "|" + offset.toString();

    auto found = std::find_if (cache.begin(), cache.end(), [&key] (const CachedShadow& entry)
                               { return entry.key == key; });
    if (found == cache.end())
    {
        if (cache.size() >= capacity)
            cache.erase (cache.begin());

        const auto margin = radius + 2 + juce::jmax (std::abs (offset.x), std::abs (offset.y));
        const auto area = placed.getBounds().getSmallestIntegerContainer().expanded (margin);
        CachedShadow entry;
        entry.key = key;
        entry.origin = area.getPosition();
        entry.image = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics imageGraphics (entry.image);
            imageGraphics.setOrigin (-area.getPosition());
            juce::DropShadow (colour, radius, offset).drawForPath (imageGraphics, placed);
        }
        cache.push_back (std::move (entry));
        found = std::prev (cache.end());
    }
    g.drawImageAt (found->image, whole.x + found->origin.x, whole.y + found->origin.y);
}

juce::Font ASLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return AppFonts::getFontWithPointHeight (buttonFontPoints, 0);
}

void ASLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const juce::Graphics::ScopedSaveState keepState (g);
    const auto s = juce::jmin (0.75f * (float)width, 0.75f * (float)height);
    const auto r = s / 2.0f;
    const auto left = (float)x + (float)width / 2.0f - r;
    const auto top = (float)y + (float)height / 2.0f - r;
    const juce::Rectangle<float> body (left, top, s, s);

    juce::Path shadowShape;
    const auto shadowSide = juce::jmax (0.0f, s - 24.0f);
    shadowShape.addEllipse (left + 12.0f, top + 12.0f, shadowSide, shadowSide);
    drawCachedShadow (g, bodyShadows, 4, AppColours::get (165), (int)r, {0, 10}, shadowShape);

    g.setColour (AppColours::get (165));
    g.fillEllipse (body);

    if (arcVisible)
    {
        juce::Path segment;
        segment.addPieSegment (body, rotaryStartAngle, getKnobAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle), 0.0f);
        // A page's knobs share this look-and-feel: keep a glow per knob on show.
        drawCachedShadow (g, ringGlows, 16, arcColour.withAlpha ((juce::uint8)83), (int)r - 4, {0, 0}, segment);
        g.setColour (arcColour);
        g.fillPath (segment);
    }

    // The cap covers the middle of the segment, so the value shows as a thin ring round it.
    g.setGradientFill (juce::ColourGradient (AppColours::get (166), 0.0f, top + 0.05f * s, AppColours::get (167), 0.0f, top + 0.95f * s, false));
    g.fillEllipse (body.reduced (0.05f * s));
}
