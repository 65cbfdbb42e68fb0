/*
 * Holds the coefficients of one high-pass section and draws its response, steepened by the slope.
 * A change of frequency recomputes the coefficients; a change of slope only repaints, because the
 * slope is applied each time the response is evaluated.
 */
#include "ui/processing/HighPassGraph.h"

#include "ui/processing/ProcessingColours.h"

#include <cmath>

HighPassGraph::HighPassGraph (juce::Colour colour)
    : curveColour (colour)
    , scale (LevelScales::highPassGraph.begin(), LevelScales::highPassGraph.end())
{
    frequencyConnection = frequency.changed.connect ([this] (float f)
                                                     {
                                                         // A Q of 1/√2 keeps the pass band flat, with no peak
                                                         // near the corner frequency.
                                                         coefficients = makeHighPassCoefficients (f, 0.7071f);
                                                         ++coefficientUpdates;
                                                         repaint(); });
    slopeConnection = slope.changed.connect ([this] (float)
                                             { repaint(); });
}

HighPassGraph::~HighPassGraph() = default;

float HighPassGraph::responseDecibelsAt (float f) const noexcept
{
    // Raising a magnitude to a power multiplies its decibels by that power: at 24 dB per octave
    // the exponent is 4, so the section's -3 dB at the corner becomes -12 dB.
    return levelToDecibels (std::pow (biquadMagnitude (f, coefficients), slope.get() / 6.0f));
}

void HighPassGraph::paint (juce::Graphics& g)
{
    const int wi = getWidth();
    const auto w = (float)wi;
    const auto h = (float)getHeight();

    g.setColour (ProcessingColours::centreLine());
    g.fillRect (1, (getHeight() - 4) / 2, wi - 2, 4);

    juce::Path curve;
    for (int x = 0; x <= wi; x += 3)
    {
        const float y = h - h * interpolateScale (scale, responseDecibelsAt (xToFrequency ((float)x, w)));
        if (x == 0)
            curve.startNewSubPath ((float)x, y);
        else
            curve.lineTo ((float)x, y);
    }
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
