#pragma once

// A vertical gradient drawn as bands of one shade each. The renderer blends a gradient fill
// pixel by pixel, which over a whole page area is a large part of a frame; between two
// colours only a few shades exist (34 from the page grey to black), so the same picture
// comes from one solid fill per shade, and solid fills are plain stores.

#include <juce_graphics/juce_graphics.h>

/** Fills `area` from `top` at its top edge to `bottom` at its bottom edge, as a vertical
    gradient between the two would, within the graphics' clip only. */
void fillVerticalGradientInBands (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom);
