#pragma once

// A compressor's transfer curve from -60 to +6 dB on both axes, its knee one smooth curve
// round the threshold, with a dot on the curve for the current input level. Rebuilt on
// every input change and resize. Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class CompressorGraph : public juce::Component
{
public:
    explicit CompressorGraph (juce::Colour curveColour);
    ~CompressorGraph() override;

    Property_Base<float> threshold{0.0f};
    Property_Base<float> ratio{0.0f};
    /** Make-up gain in decibels. */
    Property_Base<float> gain{0.0f};
    /** The signal's linear amplitude. */
    Property_Base<float> level{0.0f};

    const juce::Colour curveColour;
    /** Draws the level dot; an owner without a level sets it false once after construction. */
    bool showLevel = true;

    const juce::Path& getCurve() const noexcept { return curve; }
    juce::Point<float> getLevelDot() const noexcept { return levelDot; }

    /** Returns the x of an input level in decibels. */
    float dbToX (float decibels) const noexcept;
    /** Returns the y of an output level in decibels. */
    float dbToY (float decibels) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void rebuildCurve();

    juce::Path curve;
    juce::Point<float> levelDot;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorGraph)
};
