/*
 * Samples the gain law in 1 dB steps and stores it as a path plus a dot position. A change of any
 * of the four inputs, or a new size, rebuilds both, because the points are kept in pixels.
 * Painting only draws what the last rebuild stored.
 */
#include "ui/processing/CompressorGraph.h"

#include "ui/common/LevelScales.h"

#include <cmath>

CompressorGraph::CompressorGraph (juce::Colour colour)
    : curveColour (colour)
{
    for (auto* p : {&threshold, &ratio, &gain, &level})
        connections.emplace_back (p->changed.connect ([this] (float)
                                                      { rebuildCurve(); }));
}

CompressorGraph::~CompressorGraph() = default;

// The 66 dB span sits inside 10-pixel margins: at a width of 680, -60 dB lands at 10, 0 dB at 610
// and +6 dB at 670.
float CompressorGraph::dbToX (float d) const noexcept
{
    return ((float)getWidth() - 20.0f) / 66.0f * (d + 60.0f) + 10.0f;
}

float CompressorGraph::dbToY (float d) const noexcept
{
    const auto h = (float)getHeight();
    return h - 10.0f - (h - 20.0f) / 66.0f * (d + 60.0f);
}

void CompressorGraph::resized()
{
    rebuildCurve();
}

void CompressorGraph::rebuildCurve()
{
    curve.clear();
    // A ratio of 0, the initial value, would divide by zero below.
    if (ratio.get() == 0.0f)
        return;

    const float t = threshold.get();
    const float xT = dbToX (t);
    const float levelDb = levelToDecibels (level.get());
    float kneeY = 0.0f;
    bool kneeDrawn = false;
    bool dotFound = false;
    float firstOut = 0.0f;
    juce::Point<float> firstPoint, lastPoint;

    for (int in = -60; in <= 6; ++in)
    {
        const float input = (float)in;
        // Above the threshold the excess is divided by the ratio: with -20 dB and a ratio of 4, an
        // input of 0 dB gives -15 dB before gain.
        float out = input < t ? input : t + (input - t) / ratio.get();
        out += gain.get();
        const float x = dbToX (input);
        const float y = dbToY (out);

        if (std::abs (x - xT) <= 2.0f)
            kneeY = y;

        if (in == -60)
        {
            curve.startNewSubPath (x, y);
            firstOut = out;
            firstPoint = {x, y};
        }
        else if (std::abs (x - xT) >= 40.0f)
        {
            // Points within 40 pixels of the threshold are skipped, and the first one beyond them
            // ends the curve that rounds the corner.
            if (x > xT && !kneeDrawn)
            {
                curve.quadraticTo (xT, kneeY, x, y);
                kneeDrawn = true;
            }
            curve.lineTo (x, y);
        }
        lastPoint = {x, y};

        if (showLevel && std::abs (out - levelDb) <= 2.0f)
        {
            levelDot = {x, y};
            dotFound = true;
        }
    }

    // A threshold near the right edge has no point 40 pixels beyond it, so the knee ends at +6 dB.
    if (!kneeDrawn)
        curve.quadraticTo (xT, kneeY, lastPoint.x, lastPoint.y);

    if (showLevel)
    {
        if (!dotFound)
            levelDot = levelDb <= firstOut ? firstPoint : lastPoint;
        juce::Point<float> onCurve;
        // The rounded knee departs from the computed points, so the dot is pulled onto the path as
        // drawn.
        curve.getNearestPoint (levelDot, onCurve, {}, 0.6f);
        levelDot = onCurve;
    }
    repaint();
}

void CompressorGraph::paint (juce::Graphics& g)
{
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    if (showLevel)
        g.fillEllipse (juce::Rectangle<float> (20.0f, 20.0f).withCentre (levelDot));
}
