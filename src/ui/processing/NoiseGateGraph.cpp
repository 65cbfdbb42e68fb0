/*
 * Turns a level sampled on a timer into a scrolling trace. A change of `running` reaches
 * setRunning, which refills the trace, links the two line inputs and starts the timer; each tick
 * then drops the oldest sample, judges the new one against the line heights and repaints. Heights
 * grow downwards, so a louder sample has a smaller y.
 */
#include "ui/processing/NoiseGateGraph.h"

#include "ui/processing/ProcessingColours.h"

NoiseGateGraph::NoiseGateGraph (juce::Colour colour)
    : curveColour (colour)
    , scale (LevelScales::noiseGateGraph.begin(), LevelScales::noiseGateGraph.end())
{
    runningConnection = running.changed.connect ([this] (bool run)
                                                 { setRunning (run); });
}

NoiseGateGraph::~NoiseGateGraph()
{
    stopTimer();
}

void NoiseGateGraph::setRunning (bool shouldRun)
{
    if (!shouldRun)
    {
        thresholdConnection.disconnect();
        hysteresisConnection.disconnect();
        stopTimer();
        return;
    }

    // One sample covers 3 pixels and the timer spreads them over five seconds: a width of 300
    // gives 100 samples, one every 50 ms.
    const int n = getWidth() / 3;
    const float h = (float)getHeight();
    history.assign ((size_t)juce::jmax (n, 0), Sample{h, false});
    thresholdConnection = threshold.changed.connect ([this] (float)
                                                     { updateLines(); });
    hysteresisConnection = hysteresis.changed.connect ([this] (float)
                                                       { updateLines(); });
    updateLines();

    // Too narrow for one sample: nothing to scroll, so no timer.
    if (n > 0)
        startTimer (5000 / n);
    else
        stopTimer();
}

void NoiseGateGraph::resized()
{
    // The trace is sized from the width; a running graph that gets a new size starts again.
    if (running.get())
        setRunning (true);
}

void NoiseGateGraph::updateLines()
{
    const float h = (float)getHeight();
    thresholdY = h / 70.0f * (6.0f - threshold.get());
    hysteresisY = (6.0f - (threshold.get() - 30.0f * hysteresis.get())) * h / 70.0f;
    repaint();
}

void NoiseGateGraph::timerCallback()
{
    if (history.empty())
        return;
    history.pop_front();
    const float h = (float)getHeight();
    const float y = h - h * interpolateScale (scale, levelToDecibels (level.get()));
    // Between the lines the gate keeps its last state: with lines at 52 and 82, a sample at 70 is
    // open only if the one before it was.
    const bool open = thresholdY > y || (lastOpen && hysteresisY > y);
    history.push_back ({y, open});
    lastOpen = open;
    repaint();
}

void NoiseGateGraph::paint (juce::Graphics& g)
{
    juce::Path openPath, closedPath;
    bool previousOpen = false;
    for (size_t i = 0; i < history.size(); ++i)
    {
        const juce::Point<float> p (3.0f * (float)i, history[i].y);
        const bool open = history[i].open;
        auto& path = open ? openPath : closedPath;
        if (i == 0 || open != previousOpen)
        {
            // The run that ends reaches over to the first sample of the new one.
            if (i != 0)
                (previousOpen ? openPath : closedPath).lineTo (p);
            // Both runs share this point, so the trace shows no gap where its colour changes.
            path.startNewSubPath (p);
        }
        else
        {
            path.lineTo (p);
        }
        previousOpen = open;
    }

    const juce::PathStrokeType stroke (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.setColour (curveColour);
    g.strokePath (openPath, stroke);
    g.setColour (ProcessingColours::white());
    g.strokePath (closedPath, stroke);

    const auto w = (float)getWidth();
    g.setColour (ProcessingColours::gateLines());
    const float longDashes[] = {8.0f, 8.0f};
    g.drawDashedLine ({0.0f, thresholdY, w, thresholdY}, longDashes, 2, 4.0f);
    const float shortDashes[] = {2.0f, 2.0f};
    g.drawDashedLine ({0.0f, hysteresisY, w, hysteresisY}, shortDashes, 2, 4.0f);
}
