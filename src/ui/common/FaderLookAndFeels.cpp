#include "ui/common/FaderLookAndFeels.h"

#include "ui/common/AppColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// The mix strip's own fixed look: its bar and mark have no palette entry.
const juce::Colour mixStripOffsetBarColour (0xff00a3ffu);
const juce::Colour mixStripReferenceMarkColour (0xff949494u);

constexpr size_t pickerHeadphoneCount = decltype (AppColours::getHeadphoneColours())::extent;
constexpr size_t pickerIndexedCount = decltype (AppColours::getIndexedColours())::extent;
constexpr size_t pickerTableSize = pickerHeadphoneCount + pickerIndexedCount;
static_assert (pickerTableSize == 16);

/** The colour pickers' table: the palette's headphone colours, then its indexed colours. */
const std::array<juce::Colour, pickerTableSize>& colourPickerTable()
{
    static const auto table = []
    {
        std::array<juce::Colour, pickerTableSize> built;
        const auto headphones = AppColours::getHeadphoneColours();
        const auto indexed = AppColours::getIndexedColours();
        std::copy (headphones.begin(), headphones.end(), built.begin());
        std::copy (indexed.begin(), indexed.end(), built.begin() + (std::ptrdiff_t)pickerHeadphoneCount);
        return built;
    }();
    return table;
}

/** Clamps a list position to 0 … count - 1 and truncates it; a non-number gives 0. */
int clampedPickerIndex (float position, int count) noexcept
{
    if (count <= 0 || std::isnan (position))
        return 0;
    return (int)juce::jlimit (0.0f, (float)(count - 1), position);
}

/** Strokes a straight line with the given width and ends. */
void strokeFaderLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness,
                      juce::PathStrokeType::EndCapStyle ends)
{
    juce::Path line;
    line.startNewSubPath (from);
    line.lineTo (to);
    g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, ends));
}

/** The brightness slider's thumb: a dark ring round a metallic disc. */
void drawBrightnessThumb (juce::Graphics& g, juce::Point<float> centre)
{
    g.setColour (AppColours::get (169));
    g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (centre));

    const auto disc = juce::Rectangle<float> (20.0f, 20.0f).withCentre (centre);
    juce::ColourGradient metal (AppColours::get (1), disc.getX(), centre.y, AppColours::get (1), disc.getRight(), centre.y, false);
    metal.addColour (0.5, AppColours::get (168));
    g.setGradientFill (metal);
    g.fillEllipse (disc);
}
} // namespace

//==============================================================================
void QuelbyLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                          juce::Slider::SliderStyle, juce::Slider&)
{
    const auto left = (float)x, right = (float)(x + width);
    const auto cx = (float)x + (float)width / 2.0f;
    const auto mark = (float)y + 0.291f * (float)height;

    juce::Path arrows;
    arrows.addTriangle (left + 7.0f, mark, left, mark + 3.5f, left, mark - 3.5f);
    arrows.addTriangle (right - 7.0f, mark, right, mark - 3.5f, right, mark + 3.5f);
    g.setColour (AppColours::get (1));
    g.fillPath (arrows);

    g.setColour (AppColours::get (0));
    g.fillRoundedRectangle (cx - 3.0f, (float)y, 6.0f, (float)height, 3.0f);

    g.setColour (AppColours::get (1));
    g.fillRoundedRectangle (cx - 9.5f, sliderPos - 2.5f, 19.0f, 5.0f, 2.5f);
}

//==============================================================================
MixStripLookAndFeel::MixStripLookAndFeel (const Property_Base<float>& referenceLevelToRead, const Property_Base<bool>& showOffsetBarToRead)
    : referenceLevel (referenceLevelToRead)
    , showOffsetBar (showOffsetBarToRead)
{
}

int MixStripLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return 6;
}

void MixStripLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                            juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto cx = (float)x + (float)width / 2.0f;
    const auto top = (float)y, h = (float)height;

    g.setColour (AppColours::get (128));
    g.fillRoundedRectangle (cx - 7.0f, top, 14.0f, h, 6.0f);

    const auto ref = top + h - h * referenceLevel.get();

    if (showOffsetBar.get())
    {
        g.setColour (mixStripOffsetBarColour);
        g.fillRect (cx - 7.0f, std::min (sliderPos, ref), 14.0f, std::abs (sliderPos - ref));
    }

    g.setColour (mixStripReferenceMarkColour);
    g.fillRoundedRectangle (cx - 10.0f, ref - 1.0f, 20.0f, 2.0f, 3.0f);

    const auto thumb = (float)getSliderThumbRadius (slider);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillRoundedRectangle (cx - 13.5f, sliderPos - thumb / 2.0f, 27.0f, thumb, 3.0f);
}

//==============================================================================
void BrightnessConfigLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                                    juce::Slider& slider)
{
    using S = juce::Slider;
    switch (slider.getSliderStyle())
    {
    case S::LinearVertical:
    case S::LinearBar:
    case S::LinearBarVertical:
    case S::TwoValueVertical:
    case S::ThreeValueHorizontal:
    case S::ThreeValueVertical:
        return;
    default:
        break;
    }

    const bool twoValue = style == S::TwoValueHorizontal || style == S::TwoValueVertical;
    const auto cy = (float)y + (float)height / 2.0f;
    const auto rounded = juce::PathStrokeType::rounded;

    g.setColour (AppColours::get (165));
    strokeFaderLine (g, {(float)x, cy}, {(float)(x + width), cy}, 4.0f, rounded);

    // Both value points sit on the groove's centre line, also when a text box above the
    // slider moves the groove down.
    const juce::Point<float> first = twoValue ? juce::Point<float> (minSliderPos, cy) : juce::Point<float> ((float)x, cy);
    const juce::Point<float> last = twoValue ? juce::Point<float> (maxSliderPos, cy) : juce::Point<float> (sliderPos, cy);
    g.setColour (AppColours::get (1));
    strokeFaderLine (g, first, last, 4.0f, rounded);

    if (twoValue)
        drawBrightnessThumb (g, first);
    drawBrightnessThumb (g, last);
}

//==============================================================================
ColorsSliderLookAndFeel::ColorsSliderLookAndFeel()
    : numColours (12)
    , colourTable (colourPickerTable().data())
{
    setSelectedColour (-1);
}

void ColorsSliderLookAndFeel::setSelectedColour (int index)
{
    selectedColour = index;
    colours.clear();
    if (index >= 0 && index <= 6)
        colours.push_back (colourTable[index % (int)pickerHeadphoneCount]);
    colours.insert (colours.end(), colourTable + pickerHeadphoneCount, colourTable + pickerTableSize);
    numColours = (int)colours.size();
}

void ColorsSliderLookAndFeel::useHeadphoneColours()
{
    colours.assign (colourTable, colourTable + pickerTableSize);
    numColours = (int)colours.size();
}

void ColorsSliderLookAndFeel::useColours (std::span<const juce::Colour> list)
{
    colours.assign (list.begin(), list.end());
    numColours = (int)colours.size();
}

juce::Colour ColorsSliderLookAndFeel::getColourAt (float value) const
{
    return colours[(size_t)clampedPickerIndex (value, numColours)];
}

int ColorsSliderLookAndFeel::indexOfColour (juce::Colour colour) const
{
    const auto found = std::find (colours.begin(), colours.end(), colour);
    return found == colours.end() ? 0 : (int)(found - colours.begin());
}

void ColorsSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                                float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    using S = juce::Slider;
    if (slider.getSliderStyle() == S::LinearBar || slider.getSliderStyle() == S::LinearBarVertical)
        return;
    if (style == S::TwoValueHorizontal || style == S::TwoValueVertical || style == S::ThreeValueHorizontal || style == S::ThreeValueVertical)
        return;
    // A slider squeezed to nothing has no segments to pick a colour from.
    if (width <= 0 || numColours <= 0)
        return;

    const auto left = (float)x, right = (float)(x + width);
    const auto cy = (float)y + (float)height / 2.0f;
    const auto u = (float)width / (float)numColours;

    for (int i = 0; i < numColours; ++i)
    {
        const auto colour = colours[(size_t)i];
        g.setColour (colour);
        strokeFaderLine (g, {left + (float)i * u, cy}, {left + (float)(i + 1) * u, cy}, 5.0f, juce::PathStrokeType::butt);

        // A short round-capped stroke at each end rounds the strip off.
        if (i == 0)
            strokeFaderLine (g, {left, cy}, {left + 1.0f, cy}, 4.0f, juce::PathStrokeType::rounded);
        if (i == numColours - 1 && numColours > 1)
            strokeFaderLine (g, {right, cy}, {right - 1.0f, cy}, 4.0f, juce::PathStrokeType::rounded);
    }

    const bool horizontal = style == S::LinearHorizontal || style == S::LinearBar || style == S::TwoValueHorizontal || style == S::ThreeValueHorizontal;
    const auto centre = horizontal ? juce::Point<float> (sliderPos < 17.0f ? 17.0f : std::min (right - 7.0f, sliderPos), cy)
                                   : juce::Point<float> (left + (float)width / 2.0f, sliderPos);

    g.setColour (colours[(size_t)clampedPickerIndex ((sliderPos - 10.0f) / u, numColours)]);
    g.fillEllipse (juce::Rectangle<float> (19.0f, 19.0f).withCentre (centre));
}

//==============================================================================
std::unique_ptr<BrightnessConfigLookAndFeel> makeBrightnessConfigLookAndFeel()
{
    return std::make_unique<BrightnessConfigLookAndFeel>();
}

std::unique_ptr<ColorsSliderLookAndFeel> makeColorsSliderLookAndFeel()
{
    return std::make_unique<ColorsSliderLookAndFeel>();
}
