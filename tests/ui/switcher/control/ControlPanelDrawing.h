#pragma once

// What the control panel's parts drew where, read from a render of the part.

#include "RenderProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control_parts_testing
{
/** True when some nearly opaque pixel of the area (clipped to the image) is close to `colour`. */
inline bool drawnIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 12)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 200 && testing_support::coloursClose (c, colour, tolerance))
                return true;
    return false;
}
} // namespace control_parts_testing
