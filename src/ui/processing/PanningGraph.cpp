/*
 * Keeps a whole percentage for each input and draws it as a bar growing from a centre mark. All
 * three percentages follow their inputs in mono and stereo alike, so a change of `stereo` only
 * needs a repaint to show current values.
 */
#include "ui/processing/PanningGraph.h"

#include "ui/processing/ProcessingColours.h"

#include <cmath>

namespace
{
/** -100 at 0, 0 at 0.5, 100 at 1, in steps of 2. */
int panGraphPercentage (float value) noexcept
{
    // Rounding comes before doubling, so results are even: 0.25 gives -50, and 0.504 still counts
    // as the centre.
    return (int)std::round (100.0f * value) * 2 - 100;
}
} // namespace

PanningGraph::PanningGraph (juce::Colour colour)
    : curveColour (colour)
{
    connections.emplace_back (stereo.changed.connect ([this] (bool)
                                                      { repaint(); }));
    const std::pair<Property_Base<float>*, int*> inputs[] = {{&pan, &panPercentage}, {&left, &leftPercentage}, {&right, &rightPercentage}};
    // Captured by a copy of its own: clang 14 cannot capture a structured binding.
    for (auto [input, percentage] : inputs)
        connections.emplace_back (input->changed.connect ([this, percentage = percentage] (float v)
                                                          {
                                                              *percentage = panGraphPercentage (v);
                                                              repaint(); }));
}

PanningGraph::~PanningGraph() = default;

void PanningGraph::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int innerW = juce::jmax (w - 30, 0);
    const int innerH = juce::jmax (h - 30, 0);

    if (!stereo.get())
    {
        drawBar (g, 15, (innerH - barHeight) / 2 + 15, innerW, barHeight, panPercentage);
    }
    else
    {
        // At a height of 100 the inner height is 70, so two bars of 35 start at 15 and 50.
        const int y1 = (innerH - 2 * barHeight) / 2 + 15;
        drawBar (g, 15, y1, innerW, barHeight, leftPercentage);
        drawBar (g, 15, y1 + barHeight, innerW, barHeight, rightPercentage);
    }

    g.setColour (ProcessingColours::knob());
    g.fillRect (15 + (innerW - 2) / 2, 15, 2, innerH);
}

void PanningGraph::drawBar (juce::Graphics& g, int x, int y, int bw, int bh, int percentage) const
{
    const int half = bw / 2;
    // Each side gives up one pixel to the centre mark: a width of 200 leaves 99 on either side,
    // with pixels 99 and 100 free between them.
    const int leftLength = juce::jmax (half - 1, 0);
    const int rightLength = juce::jmax (bw - half - 1, 0);
    g.setColour (curveColour);
    if (percentage < 0)
    {
        // The left bar is anchored at its right end and grows outwards. The cap keeps a percentage
        // beyond -100 within the side.
        const int len = juce::jmin (leftLength, (int)((float)-percentage / 100.0f * (float)leftLength));
        g.fillRect (x + leftLength - len, y, len, bh);
    }
    else if (percentage > 0)
    {
        const int len = juce::jmin (rightLength, (int)((float)percentage / 100.0f * (float)rightLength));
        g.fillRect (x + half + 1, y, len, bh);
    }
}
