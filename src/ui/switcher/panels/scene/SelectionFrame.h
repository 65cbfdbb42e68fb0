#pragma once

// The yellow frame drawn over the preview canvas while a picture is being placed: the inner
// 90 % of the area, with a tick across the middle of each edge.

#include <juce_graphics/juce_graphics.h>

/** Draws the frame for `area` and leaves `area` shrunk to the frame's rectangle (5 % of
    its size off every side). */
void drawSelectionFrame (juce::Graphics&, juce::Rectangle<int>& area);
