#pragma once

// The high-pass filter's response: a second-order section raised to slope / 6, so a slope
// of 12 dB per octave squares it and 24 raises it to the fourth power; ±60 dB over the
// height. Message thread only.

#include "sync/Property.h"
#include "ui/common/LevelScales.h"
#include "ui/processing/ResponseCurveMaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class HighPassGraph : public juce::Component
{
public:
    explicit HighPassGraph (juce::Colour curveColour);
    ~HighPassGraph() override;

    Property_Base<float> frequency{0.0f};
    /** Decibels per octave, as the owner sets it. */
    Property_Base<float> slope{0.0f};

    const juce::Colour curveColour;

    /** Returns the response in decibels at `f` for the current slope. */
    float responseDecibelsAt (float f) const noexcept;

    /** Returns how many times the coefficients have been computed. */
    int getCoefficientUpdateCount() const noexcept { return coefficientUpdates; }

    void paint (juce::Graphics&) override;

private:
    BiquadCoefficients coefficients;
    const std::vector<ScalePoint> scale;
    int coefficientUpdates = 0;
    sigslot::scoped_connection frequencyConnection, slopeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HighPassGraph)
};
