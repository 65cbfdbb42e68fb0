#pragma once

// The equaliser's response: three peaking bands summed over a logarithmic frequency axis,
// ±12 dB over the height, a dot on the curve at each enabled band's frequency. Its inputs
// are properties its owner links; coefficients are computed when a band's frequency, Q or
// gain changes, never while painting. Message thread only.

#include "sync/Property.h"
#include "ui/common/LevelScales.h"
#include "ui/processing/ResponseCurveMaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class EqGraph : public juce::Component
{
public:
    explicit EqGraph (juce::Colour curveColour);
    ~EqGraph() override;

    Property_Base<bool> lowEnabled{false};
    Property_Base<float> lowFrequency{0.0f};
    Property_Base<float> lowQ{0.0f};
    Property_Base<float> lowGain{0.0f};
    Property_Base<bool> midEnabled{false};
    Property_Base<float> midFrequency{0.0f};
    Property_Base<float> midQ{0.0f};
    Property_Base<float> midGain{0.0f};
    Property_Base<bool> highEnabled{false};
    Property_Base<float> highFrequency{0.0f};
    Property_Base<float> highQ{0.0f};
    Property_Base<float> highGain{0.0f};

    const juce::Colour curveColour;

    /** Returns the product of the enabled bands' magnitudes at `frequency` (1 with none). */
    float responseAt (float frequency) const noexcept;

    /** Returns the y of a response of `decibels` on this graph's scale. */
    float decibelsToY (float decibels) const noexcept;

    /** Returns a band's coefficients (0 low, 1 mid, 2 high). */
    const BiquadCoefficients& getCoefficients (int band) const { return coefficients[(size_t)band]; }

    /** Returns how many times the coefficients have been computed. */
    int getCoefficientUpdateCount() const noexcept { return coefficientUpdates; }

    void paint (juce::Graphics&) override;

private:
    void updateCoefficients();

    std::array<BiquadCoefficients, 3> coefficients{};
    const std::vector<ScalePoint> scale;
    int coefficientUpdates = 0;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqGraph)
};
