#pragma once

// A one- or two-channel level meter bar with peak markers. The owner feeds it linear levels
// and peaks; the meter maps them onto a decibel range and repaints only a bar whose
// position moved by a whole pixel. Painting draws two cached images (the background with
// the bar tracks, and the gradient bar) clipped to rectangles, so a meter fed at the
// owner's meter rate costs little; the images are rebuilt only on a resize or a colour
// change. The meter keeps no history: no decay and no hold of its own.
// Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <tuple>
#include <utility>
#include <vector>

class MeterComponent : public juce::Component
{
public:
    /** How the bars grow. */
    enum Orientation
    {
        verticalBars = 0,   // along the height, from the bottom
        horizontalBars = 1, // along the width, from the left
    };

    /** The meter's look, passed by value. */
    struct ColoursInfo
    {
        /** Fills the whole component; a colour with alpha makes the meter opaque. */
        juce::Colour background{};
        /** The unlit part of each bar. */
        juce::Colour track{0xff282828u};
        /** The bar's colour at its low end (bottom or left). */
        juce::Colour low{0xff24ff00u};
        /** The bar's colour at its high end (top or right). */
        juce::Colour high{0xffff0000u};
        /** Inner gradient stops (position from the low end, colour). */
        std::vector<std::pair<float, juce::Colour>> stops{{0.69f, juce::Colour (0xff24ff00u)},
                                                          {0.76f, juce::Colour (0xffffe600u)},
                                                          {0.9f, juce::Colour (0xffffe600u)}};

        /** The members a property compares. */
        auto tie() const { return std::tie (background, track, low, high, stops); }
    };

    /** Two bars (true) or one. */
    Property_Base<bool> stereo{false};
    /** Pixels between the two bars in stereo. */
    Property_Base<int> channelGap{5};
    /** Thickness of a peak marker in pixels. */
    Property_Base<int> peakSize{2};
    /** Bars grow from the right or the top, and levels are shifted by the range's top. */
    Property_Base<bool> reversed{false};
    /** The lowest and highest level shown, in dB. */
    Property_Base<std::pair<float, float>> range{{-60.0f, 0.0f}};
    /** Background, track and bar colours. */
    Property_Base<ColoursInfo> colours;
    /** In mono, the bar shows the louder of the two channels given. */
    Property_Base<bool> mergeChannels{false};

    /** Builds a mono meter with an Orientation. */
    explicit MeterComponent (int orientation);

    /** Sets the bar levels from two linear levels (first and second channel). */
    void levelsToPositionsWithOffset (std::pair<float, float> levels);

    /** Sets the peak markers from two linear peak values. */
    void levelsToPositions (std::pair<float, float> peaks);

    /** Returns the stored bar positions (0 to 1), first and second channel. */
    std::pair<float, float> getLevelPositions() const noexcept { return {levelPositions[0], levelPositions[1]}; }

    /** Returns the stored peak positions (below 0 for a peak under the range). */
    std::pair<float, float> getPeakPositions() const noexcept { return {peakPositions[0], peakPositions[1]}; }

    /** Returns the rectangle of bar 0 or 1 (empty for the second bar in mono). */
    juce::Rectangle<int> getBarBounds (int channel) const noexcept;

    /** Returns 1 or 2. */
    int getChannelCount() const noexcept { return channelCount; }

    /** Returns whether the cached background and bar images exist. */
    bool hasCachedImages() const noexcept { return backgroundImage.isValid() || barImage.isValid(); }

    /** Draws the background image, then the bar image clipped to each lit part and marker. */
    void paint (juce::Graphics& g) override;
    /** Lays out the bars and rebuilds the gradient and the cached images. */
    void resized() override;

private:
    void updatePositions (std::array<float, 2>& stored, float first, float second);
    void stereoChanged (bool isStereo);
    void channelGapChanged (int gap);
    void coloursChanged (const ColoursInfo& newColours);
    void rebuildGradient();
    void rebuildImages();

    juce::Image backgroundImage, barImage;
    std::array<juce::Rectangle<int>, 2> bars;
    std::array<float, 2> levelPositions{}, peakPositions{};
    int channelCount = 1;
    juce::ColourGradient barGradient;
    const int orientation;
    std::vector<sigslot::scoped_connection> propertyConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterComponent)
};

/** Returns a level's position on a meter range (lowest, highest dB), clamped to 0 to 1;
    `reversed` adds the range's highest level to the level first. */
float meterLevelToPosition (float linearLevel, std::pair<float, float> range, bool reversed) noexcept;

/** Returns a peak's position on a meter range, limited only from above: a peak under the
    range gives a negative position. */
float meterPeakToPosition (float linearPeak, std::pair<float, float> range) noexcept;

/** Returns the lit part of a bar at a position for a MeterComponent::Orientation. */
juce::Rectangle<int> meterLitBounds (juce::Rectangle<int> bar, float position, int orientation, bool reversed) noexcept;

/** Returns the marker rectangle of a peak position on a bar, `size` pixels thick. */
juce::Rectangle<int> meterPeakMarkerBounds (juce::Rectangle<int> bar, float peak, int orientation, int size) noexcept;
