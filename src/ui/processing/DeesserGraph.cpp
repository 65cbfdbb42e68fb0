/*
 * Evaluates a peaking filter's magnitude across the width and stores the result as a path and a
 * dot. Input changes and resizes lead to the same rebuild, which refreshes the filter coefficients
 * before sampling because the curve and the dot both read them.
 */
#include "ui/processing/DeesserGraph.h"

DeesserGraph::DeesserGraph (juce::Colour colour)
    : curveColour (colour)
    , scale (LevelScales::deEsserGraph.begin(), LevelScales::deEsserGraph.end())
{
    connections.emplace_back (enabled.changed.connect ([this] (bool)
                                                       { rebuildCurve(); }));
    for (auto* p : {&threshold, &ratio, &frequency})
        connections.emplace_back (p->changed.connect ([this] (float)
                                                      { rebuildCurve(); }));
}

DeesserGraph::~DeesserGraph() = default;

void DeesserGraph::resized()
{
    // The panel feeds the inputs before it lays the graph out; a new size draws them anew.
    rebuildCurve();
}

void DeesserGraph::rebuildCurve()
{
    const int wi = getWidth();
    if (!enabled.get() || wi == 0)
        return;

    const int hi = getHeight();
    const float h = (float)hi;
    const float w = (float)wi;
    // The threshold shifts the whole line: at a height of 300, yT runs from 90 at -60 dB to 170 at
    // 0 dB, so e runs from 60 to -20.
    const float yT = (float)(hi / 3 - 20) / 60.0f * (threshold.get() + 60.0f) + (float)((hi - hi / 3) / 2 - 10);
    const float e = (float)(hi / 2) - yT;

    coefficients = makePeakingCoefficients (frequency.get(), -ratio.get(), 1.7f);

    curve.clear();
    for (int x = 0; x <= wi; x += 3)
    {
        const float s = interpolateScale (scale, levelToDecibels (biquadMagnitude (xToFrequency ((float)x, w), coefficients)));
        const float y = h - h * s - e;
        if (x == 0)
            curve.startNewSubPath ((float)x, y);
        else
            curve.lineTo ((float)x, y);
    }

    // The curve is sampled every 3 pixels and can step over the centre frequency, so the dot is
    // computed at that frequency itself.
    const float s = interpolateScale (scale, levelToDecibels (biquadMagnitude (frequency.get(), coefficients)));
    levelDot = {frequencyToX (frequency.get(), w), h - h * s - e};
    repaint();
}

void DeesserGraph::paint (juce::Graphics& g)
{
    // Until a first rebuild succeeds the dot has no position either, so neither is drawn.
    if (curve.isEmpty())
        return;
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.fillEllipse (levelDot.x - 10.0f, levelDot.y - 10.0f, 20.0f, 20.0f);
}
