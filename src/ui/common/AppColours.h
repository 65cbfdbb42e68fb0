#pragma once

// The one palette of the whole GUI. Widgets, pages and look-and-feels ask for a colour by
// id instead of writing colour values of their own. The tables are constant: the
// appearance setting changes no colour, and nothing can be changed while the program runs.
// Every function may be called from any thread.

#include <juce_graphics/juce_graphics.h>

#include <span>
#include <utility>
#include <vector>

namespace AppColours
{
/** A gradient stop: a colour and its position from 0 to 1. */
using GradientStop = std::pair<juce::Colour, float>;

/** An ordered list of gradient stops. */
using GradientStops = std::vector<GradientStop>;

/** Returns the palette colour of an id (0 to 258); transparent black for an id without a
    colour or outside the palette. A table look-up: no allocation, no lock. */
juce::Colour get (int id) noexcept;

/** Returns indexed colour `index` (0 to 11) of channels and pads; transparent black for any
    other index, such as one read from a device or a file. */
juce::Colour getIndexedColour (int index) noexcept;

/** Returns the twelve indexed colours, in index order. */
std::span<const juce::Colour, 12> getIndexedColours() noexcept;

/** Returns the four colours the headphone colour picker offers before the indexed ones. */
std::span<const juce::Colour, 4> getHeadphoneColours() noexcept;

/** Returns the stop list of a gradient id (0 to 25), or an empty list for any other id. The
    list is built on first use and lives until the program ends. */
const GradientStops& getGradientColours (int id);

/** Returns a linear gradient over `area` from a stop list: one stop gives a flat fill from
    the top-left to the bottom-right corner; more run down the vertical centre line, the
    first stop on top (the last when `reversed`), inner stops at their positions (mirrored
    when reversed). An empty list gives a transparent fill. */
juce::ColourGradient makeGradient (GradientStops stops, juce::Rectangle<float> area, bool reversed);
} // namespace AppColours
