#pragma once

// The de-esser's response: a notch as deep in decibels as the ratio at its frequency, drawn
// on a flat line whose height follows the threshold, with a dot at the notch's bottom. The
// curve is rebuilt when an input changes or the graph is resized, and only while enabled:
// a disabled graph keeps its last curve. Message thread only.

#include "sync/Property.h"
#include "ui/common/LevelScales.h"
#include "ui/processing/ResponseCurveMaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class DeesserGraph : public juce::Component
{
public:
    explicit DeesserGraph (juce::Colour curveColour);
    ~DeesserGraph() override;

    Property_Base<bool> enabled{false};
    Property_Base<float> threshold{0.0f};
    Property_Base<float> ratio{0.0f};
    Property_Base<float> frequency{0.0f};

    const juce::Colour curveColour;

    const juce::Path& getCurve() const noexcept { return curve; }
    juce::Point<float> getLevelDot() const noexcept { return levelDot; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void rebuildCurve();

    juce::Path curve;
    juce::Point<float> levelDot;
    BiquadCoefficients coefficients;
    const std::vector<ScalePoint> scale;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeesserGraph)
};
