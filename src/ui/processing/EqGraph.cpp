/*
 * Keeps three sets of peaking coefficients in step with nine band settings and draws the combined
 * response as one curve. A change of frequency, Q or gain recomputes all three sets and asks for a
 * repaint. A change of an enabled flag only repaints, because the flags are read each time the
 * response is evaluated. Painting turns each pixel column into a frequency, takes the response
 * there and maps its decibels to a height.
 */
#include "ui/processing/EqGraph.h"

#include "ui/processing/ProcessingColours.h"

EqGraph::EqGraph (juce::Colour colour)
    : curveColour (colour)
    , scale (LevelScales::equaliserGraph.begin(), LevelScales::equaliserGraph.end())
{
    for (auto* p : {&lowFrequency, &lowQ, &lowGain, &midFrequency, &midQ, &midGain, &highFrequency, &highQ, &highGain})
        connections.emplace_back (p->changed.connect ([this] (float)
                                                      {
                                                          updateCoefficients();
                                                          repaint(); }));
    for (auto* p : {&lowEnabled, &midEnabled, &highEnabled})
        connections.emplace_back (p->changed.connect ([this] (bool)
                                                      { repaint(); }));
}

EqGraph::~EqGraph() = default;

void EqGraph::updateCoefficients()
{
    coefficients[0] = makePeakingCoefficients (lowFrequency.get(), lowGain.get(), lowQ.get());
    coefficients[1] = makePeakingCoefficients (midFrequency.get(), midGain.get(), midQ.get());
    coefficients[2] = makePeakingCoefficients (highFrequency.get(), highGain.get(), highQ.get());
    ++coefficientUpdates;
}

float EqGraph::responseAt (float frequency) const noexcept
{
    // The magnitudes are linear, so multiplying them adds the bands' decibels: two bands that each
    // double the level give 4.0, about +12 dB.
    float response = 1.0f;
    const bool enabled[] = {lowEnabled.get(), midEnabled.get(), highEnabled.get()};
    for (size_t band = 0; band < 3; ++band)
        if (enabled[band])
            response *= biquadMagnitude (frequency, coefficients[band]);
    return response;
}

float EqGraph::decibelsToY (float decibels) const noexcept
{
    const auto h = (float)getHeight();
    // Component y grows downwards, so the scale's proportion is taken off the height: 0.75 in a
    // graph 200 pixels high gives y = 50.
    return h - h * interpolateScale (scale, decibels);
}

void EqGraph::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    const float dashes[] = {8.0f, 8.0f};
    g.setColour (ProcessingColours::centreLine());
    g.drawDashedLine ({0.0f, h / 2.0f, w, h / 2.0f}, dashes, 2, 4.0f);

    juce::Path curve;
    for (int x = 0; x <= getWidth(); ++x)
    {
        const float y = decibelsToY (levelToDecibels (responseAt (xToFrequency ((float)x, w))));
        if (x == 0)
            curve.startNewSubPath ((float)x, y);
        else
            curve.lineTo ((float)x, y);
    }
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const struct
    {
        bool enabled;
        float frequency;
    } dots[] = {{highEnabled.get(), highFrequency.get()}, {midEnabled.get(), midFrequency.get()}, {lowEnabled.get(), lowFrequency.get()}};
    for (const auto& dot : dots)
        if (dot.enabled)
        {
            // The dot uses the combined response rather than the band's own gain, so it stays on
            // the curve where bands overlap.
            const float y = decibelsToY (levelToDecibels (responseAt (dot.frequency)));
            g.fillEllipse (juce::Rectangle<float> (15.0f, 15.0f).withCentre ({frequencyToX (dot.frequency, w), y}));
        }
}
