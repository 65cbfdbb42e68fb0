#pragma once

// Small look-and-feels, each drawing one kind of linear slider of the console pages. Each
// overrides only its slider drawing (the mix strip also its thumb radius); everything else
// is the framework's dark scheme, untouched. The page that owns the slider owns its
// look-and-feel and keeps it alive at least as long as the slider.
// Message thread only, like every component that paints with them.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <span>
#include <vector>

/** The streaming console's level faders: a narrow black groove, a white bar thumb and two
    white arrowheads at the unity mark. Always drawn vertically. */
class QuelbyLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Draws groove, arrowheads and thumb; style and the minimum and maximum positions are
        ignored. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
};

/** The routing-mix faders: a black groove, a grey reference mark, an optional blue bar from
    the thumb to the mark, and a bar thumb in the slider's thumb colour.

    It keeps references to two values of the owning fader and reads them only while
    painting, so it never holds a stale copy; both must outlive this object. */
class MixStripLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** referenceLevel: the mark's position from 0 (bottom) to 1 (top) of the groove;
        showOffsetBar: whether the bar between thumb and mark is drawn. */
    MixStripLookAndFeel (const Property_Base<float>& referenceLevel, const Property_Base<bool>& showOffsetBar);

    /** Returns 6 for every slider, which keeps the value positions 6 pixels inside both ends. */
    int getSliderThumbRadius (juce::Slider& slider) override;

    /** Draws groove, offset bar, reference mark and thumb; only the bounds and sliderPos
        are used. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

private:
    const Property_Base<float>& referenceLevel;
    const Property_Base<bool>& showOffsetBar;
};

/** Horizontal brightness sliders: a thin dark groove, a white value line and a metallic
    round thumb. Vertical, bar and three-value sliders are not drawn at all. */
class BrightnessConfigLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Draws groove, value line and one thumb per value point. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
};

/** Colour pickers: a strip of colour segments with a round thumb in the colour under it.
    It also keeps the list of colours the picker offers, in slider order; its owner gives
    the slider a range counting list positions from 0 and repaints after changing the list. */
class ColorsSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Offers the twelve indexed colours. */
    ColorsSliderLookAndFeel();

    /** Remembers the index and offers headphone colour (index mod 4) followed by the twelve
        indexed colours for an index from 0 to 6, the twelve indexed colours for any other. */
    void setSelectedColour (int index);

    /** Offers all sixteen colours: the four headphone colours, then the twelve indexed ones.
        The remembered selection is kept. */
    void useHeadphoneColours();

    /** Offers exactly these colours, in slider order (the pads' own twelve). The remembered
        selection is kept. */
    void useColours (std::span<const juce::Colour> list);

    /** Returns the colour at the list position `value`, clamped to the list and truncated
        towards zero (a non-number reads as the first). */
    juce::Colour getColourAt (float value) const;

    /** Returns the first list position holding `colour`, or 0 when none does. */
    int indexOfColour (juce::Colour colour) const;

    /** Returns the number of colours offered. */
    int getNumColours() const noexcept { return numColours; }

    /** Returns the colours offered, in slider order. */
    const std::vector<juce::Colour>& getColours() const noexcept { return colours; }

    /** Returns the index last given to setSelectedColour, -1 for none. */
    int getSelectedColour() const noexcept { return selectedColour; }

    /** Draws the colour strip and the thumb; bar, two-value and three-value sliders are not
        drawn. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

private:
    int numColours = 0;                        // always colours.size()
    const juce::Colour* colourTable = nullptr; // the four headphone colours, then the twelve indexed ones
    int selectedColour = -1;
    std::vector<juce::Colour> colours;
};

/** Returns a new brightness look-and-feel, owned by the caller. */
std::unique_ptr<BrightnessConfigLookAndFeel> makeBrightnessConfigLookAndFeel();

/** Returns a new colour-picker look-and-feel offering the twelve indexed colours, owned by
    the caller. */
std::unique_ptr<ColorsSliderLookAndFeel> makeColorsSliderLookAndFeel();
