#pragma once

// Layout arithmetic of the processing panels, where every place is cut to what is left.

#include <juce_graphics/juce_graphics.h>

/** Returns `r` cut to what lies inside `area` (sizes never below 0). */
inline juce::Rectangle<int> clipToArea (juce::Rectangle<int> r, juce::Rectangle<int> area) noexcept
{
    const int x = juce::jlimit (area.getX(), area.getRight(), r.getX());
    const int y = juce::jlimit (area.getY(), area.getBottom(), r.getY());
    const int right = juce::jlimit (x, area.getRight(), r.getRight());
    const int bottom = juce::jlimit (y, area.getBottom(), r.getBottom());
    return {x, y, right - x, bottom - y};
}
