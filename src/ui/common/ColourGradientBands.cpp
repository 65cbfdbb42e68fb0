#include "ui/common/ColourGradientBands.h"

#include <cmath>

void fillVerticalGradientInBands (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom)
{
    const auto drawn = g.getClipBounds().getIntersection (area);
    if (drawn.isEmpty())
        return;

    // Each row takes the shade at its top edge, as the renderer's gradient does.
    const auto height = (float)area.getHeight();
    const auto shadeOfRow = [&] (int y)
    { return top.interpolatedWith (bottom, (float)(y - area.getY()) / height); };
    // Under a fractional scale a band edge can fall inside a device pixel, which two blends
    // would leave showing some of what lay below: opaque bands then reach one row into the
    // next, which paints over it.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int overlap = scale != std::floor (scale) && top.isOpaque() && bottom.isOpaque() ? 1 : 0;

    int bandTop = drawn.getY();
    auto shade = shadeOfRow (bandTop);
    for (int y = bandTop + 1; y <= drawn.getBottom(); ++y)
    {
        const bool last = y == drawn.getBottom();
        const auto next = last ? shade : shadeOfRow (y);
        if (!last && next == shade)
            continue;
        g.setColour (shade);
        g.fillRect (drawn.getX(), bandTop, drawn.getWidth(), juce::jmin (y + overlap, drawn.getBottom()) - bandTop);
        bandTop = y;
        shade = next;
    }
}
