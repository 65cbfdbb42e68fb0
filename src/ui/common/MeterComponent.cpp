/*
 * Turns linear levels and peaks into proportions of a dB range and paints them as lit bars with
 * markers. A feed converts both channels and hands them to updatePositions, which stores them and
 * repaints only for a visible move; paint then turns the stored proportions into clip rectangles
 * over cached images. Bars, gradient and images are rebuilt in that order because the images are
 * drawn from the other two. Stereo and gap changes go through the whole sequence, while a colour
 * change keeps the bars.
 */
#include "ui/common/MeterComponent.h"

#include "sync/ThreadChecks.h"
#include "ui/common/LevelScales.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Returns where a level in dB sits between the range's ends: 0 at the lowest. */
float meterRangeProportion (float decibels, std::pair<float, float> range) noexcept
{
    const auto [lowest, highest] = range;
    // A range without extent has no inside: its top or nothing.
    if (!(highest > lowest))
        return decibels >= highest ? 1.0f : 0.0f;
    // Not clamped here: on -60 to 0 dB, -15 gives 0.75 and -72 gives -0.2, so a caller that needs
    // 0 to 1 must limit the level first.
    return (decibels - lowest) / (highest - lowest);
}
} // namespace

float meterLevelToPosition (float linearLevel, std::pair<float, float> range, bool reversed) noexcept
{
    auto decibels = levelToDecibels (linearLevel);
    // The shift comes before the clamp, so the result still stays in range: on -20 to 20 dB, a
    // level of -10 becomes 10 and lands at 0.75. With a top of 0 dB it changes nothing.
    if (reversed)
        decibels += range.second;
    decibels = std::min (decibels, range.second);
    decibels = std::max (decibels, range.first);
    return meterRangeProportion (decibels, range);
}

float meterPeakToPosition (float linearPeak, std::pair<float, float> range) noexcept
{
    // The missing lower limit is deliberate in effect: paint draws a marker only above 0, so a
    // peak under the range disappears instead of sticking to the low end.
    return meterRangeProportion (std::min (levelToDecibels (linearPeak), range.second), range);
}

juce::Rectangle<int> meterLitBounds (juce::Rectangle<int> bar, float position, int orientation, bool reversed) noexcept
{
    if (orientation == MeterComponent::horizontalBars)
    {
        // The cast drops a partial pixel: 200 wide at 0.75 lights 150, and at 0.004 lights none,
        // which paint skips as an empty clip.
        const auto length = std::min ((int)((float)bar.getWidth() * position), bar.getWidth());
        return reversed ? juce::Rectangle<int> (bar.getRight() - length, bar.getY(), length, bar.getHeight())
                        : juce::Rectangle<int> (bar.getX(), bar.getY(), length, bar.getHeight());
    }
    // y grows downwards, so a bar growing from the bottom starts at its bottom edge less the lit
    // length, and a reversed one at its top.
    const auto length = std::min ((int)((float)bar.getHeight() * position), bar.getHeight());
    return reversed ? juce::Rectangle<int> (bar.getX(), bar.getY(), bar.getWidth(), length)
                    : juce::Rectangle<int> (bar.getX(), bar.getBottom() - length, bar.getWidth(), length);
}

juce::Rectangle<int> meterPeakMarkerBounds (juce::Rectangle<int> bar, float peak, int orientation, int size) noexcept
{
    if (orientation == MeterComponent::horizontalBars)
        return {bar.getX() + (int)((float)bar.getWidth() * peak), bar.getY(), size, bar.getHeight()};
    // Vertical bars always start at the top of the meter.
    return {bar.getX(), bar.getHeight() - (int)((float)bar.getHeight() * peak), bar.getWidth(), size};
}

MeterComponent::MeterComponent (int orientationToUse)
    : orientation (orientationToUse)
{
    // The scoped connections end with the meter. Only these three properties have handlers; the
    // others are read at the next feed or paint, so changing one does not itself repaint.
    propertyConnections.emplace_back (stereo.changed.connect (&MeterComponent::stereoChanged, this));
    propertyConnections.emplace_back (channelGap.changed.connect (&MeterComponent::channelGapChanged, this));
    propertyConnections.emplace_back (colours.changed.connect (&MeterComponent::coloursChanged, this));
    resized();
    // The handler runs only on later changes, so the initial colours are applied by hand, which
    // also sets the opaque flag.
    coloursChanged (colours.get());
}

void MeterComponent::stereoChanged (bool isStereo)
{
    // Must be set before resized, which lays out the bars and paints their tracks from this count.
    channelCount = isStereo ? 2 : 1;
    resized();
    repaint();
}

void MeterComponent::channelGapChanged (int)
{
    resized();
    repaint();
}

juce::Rectangle<int> MeterComponent::getBarBounds (int channel) const noexcept
{
    return channel == 0 || channel == 1 ? bars[(size_t)channel] : juce::Rectangle<int>();
}

void MeterComponent::levelsToPositionsWithOffset (std::pair<float, float> levels)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto currentRange = range.get();
    const auto isReversed = reversed.get();
    updatePositions (levelPositions, meterLevelToPosition (levels.first, currentRange, isReversed),
                     meterLevelToPosition (levels.second, currentRange, isReversed));
}

void MeterComponent::levelsToPositions (std::pair<float, float> peaks)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto currentRange = range.get();
    updatePositions (peakPositions, meterPeakToPosition (peaks.first, currentRange),
                     meterPeakToPosition (peaks.second, currentRange));
}

void MeterComponent::updatePositions (std::array<float, 2>& stored, float first, float second)
{
    // A merged mono meter given 0.4 and 0.7 shows 0.7. The second value is still stored, but
    // neither compared nor painted in mono.
    if (channelCount == 1 && mergeChannels.get())
        first = std::max (first, second);

    // Both stereo bars have the same size, so the first one's length serves for both channels.
    const auto extent = (float)(orientation == horizontalBars ? bars[0].getWidth() : bars[0].getHeight());

    // A meter without extent draws nothing, so it only remembers the values for when it
    // gets a size; otherwise a steady level fed before the first layout would never show.
    if (extent <= 0.0f)
    {
        stored = {first, second};
        return;
    }

    // Positions are proportions, so the move is scaled to pixels: on a 200 pixel bar, 0.500 to
    // 0.504 is 0.8 pixels and is ignored, while 0.506 is 1.2 and counts.
    const auto movedAPixel = [extent] (float before, float after)
    { return std::abs (before - after) * extent >= 1.0f; };
    const auto firstChanged = movedAPixel (stored[0], first);
    const auto secondChanged = channelCount == 2 && movedAPixel (stored[1], second);
    // Returning without storing matters: small moves are measured from the last stored position
    // and add up, so three steps of 0.4 pixels repaint on the third. Storing each one would leave
    // a slow drift unseen.
    if (!firstChanged && !secondChanged)
        return;

    stored = {first, second};
    if (firstChanged && secondChanged)
        repaint (bars[0].getUnion (bars[1]));
    else
        repaint (firstChanged ? bars[0] : bars[1]);
}

void MeterComponent::resized()
{
    const auto width = getWidth(), height = getHeight();
    bars[0] = {0, 0, width, height};
    bars[1] = {};

    if (channelCount == 2)
    {
        const auto gap = channelGap.get();
        if (orientation == horizontalBars)
        {
            // A height of 45 with a gap of 5 gives two bars of 20, the second at 25. An odd
            // leftover pixel widens the gap, a gap larger than the height gives empty bars, and a
            // negative gap cannot make a bar thicker than the meter.
            const auto thickness = std::max (0, std::min (height, (height - gap) / 2));
            bars[0] = {0, 0, width, thickness};
            bars[1] = {0, height - thickness, width, thickness};
        }
        else
        {
            const auto thickness = std::max (0, std::min (width, (width - gap) / 2));
            bars[0] = {0, 0, thickness, height};
            bars[1] = {width - thickness, 0, thickness, height};
        }
    }

    // The gradient must come first, because the bar image is filled with it.
    rebuildGradient();
    rebuildImages();
}

void MeterComponent::coloursChanged (const ColoursInfo& newColours)
{
    // An opaque component must cover its whole area. Any non-zero alpha meets this, since
    // rebuildImages then uses an image without an alpha channel.
    setOpaque (newColours.background.getAlpha() != 0);
    rebuildGradient();
    rebuildImages();
    repaint();
}

void MeterComponent::rebuildGradient()
{
    const auto& look = colours.get();
    const auto width = (float)getWidth(), height = (float)getHeight();

    if (orientation == horizontalBars)
        barGradient = juce::ColourGradient (look.low, 0.0f, 0.0f, look.high, width, 0.0f, false);
    else
        barGradient = juce::ColourGradient (look.high, 0.0f, 0.0f, look.low, 0.0f, height, false);

    for (const auto& [position, colour] : look.stops)
    {
        const auto along = (double)juce::jlimit (0.0f, 1.0f, position);
        // Stops count from the low end, but a vertical gradient runs from the top, which is the
        // high end: a stop at 0.9 goes in at 0.1.
        barGradient.addColour (orientation == horizontalBars ? along : 1.0 - along, colour);
    }
}

void MeterComponent::rebuildImages()
{
    // Dropping both first leaves them invalid when there is no area, which paint checks before
    // drawing.
    backgroundImage = {};
    barImage = {};
    const auto& look = colours.get();

    if (getWidth() > 0 && getHeight() > 0)
    {
        const auto seeThrough = look.background.getAlpha() == 0;
        backgroundImage = juce::Image (seeThrough ? juce::Image::ARGB : juce::Image::RGB, getWidth(), getHeight(), true,
                                       juce::NativeImageType());
        juce::Graphics g (backgroundImage);
        if (!seeThrough)
            g.fillAll (look.background);
        g.setColour (look.track);
        for (int channel = 0; channel < channelCount; ++channel)
            g.fillRect (bars[(size_t)channel]);
    }

    if (!bars[0].isEmpty())
    {
        // One image serves both bars. Its origin matches the gradient's, as bars start at 0 along
        // their length.
        barImage = juce::Image (juce::Image::RGB, bars[0].getWidth(), bars[0].getHeight(), true, juce::NativeImageType());
        juce::Graphics g (barImage);
        g.setGradientFill (barGradient);
        g.fillAll();
    }
}

void MeterComponent::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);
    if (!barImage.isValid())
        return;

    const auto drawBarWithin = [this, &g] (juce::Rectangle<int> bar, juce::Rectangle<int> clip)
    {
        if (clip.isEmpty())
            return;
        // Restores the clip afterwards; otherwise the marker and the second bar would be confined
        // to the first lit part.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (clip);
        // The full-length image is drawn at the bar's origin and only clipped, so each pixel keeps
        // the colour of its place on the scale however much is lit.
        g.drawImageAt (barImage, bar.getX(), bar.getY());
    };

    const auto isReversed = reversed.get();
    const auto markerSize = peakSize.get();
    for (int channel = 0; channel < channelCount; ++channel)
    {
        const auto& bar = bars[(size_t)channel];
        drawBarWithin (bar, meterLitBounds (bar, levelPositions[(size_t)channel], orientation, isReversed));
        if (peakPositions[(size_t)channel] > 0.0f)
            drawBarWithin (bar, meterPeakMarkerBounds (bar, peakPositions[(size_t)channel], orientation, markerSize));
    }
}
