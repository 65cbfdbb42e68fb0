#pragma once

// The twelve pad colours and the rules the pad tiles and the colour selector apply to them.
// The list is part of the application's palette (its four headphone colours followed by
// the first eight indexed colours); the pad code reads it by index and never changes it.
// Any thread: everything here is a table look-up or a computation.

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace PadColours
{
/** The number of pad colours. */
inline constexpr int count = 12;

/** Returns pad colour `index`, or the palette's fallback colour for any index outside 0 to 11
    (a console may hold one). */
juce::Colour get (int index) noexcept;

/** Returns the twelve pad colours in index order. */
const std::array<juce::Colour, count>& all() noexcept;

/** Returns the colour index a pad starts with when its type is set: its index modulo 12. */
int defaultIndexFor (int padIndex) noexcept;

/** Returns sqrt (0.241 R^2 + 0.691 G^2 + 0.068 B^2) with the channels from 0 to 1. */
float brightness (juce::Colour colour) noexcept;

/** Returns the palette id of an active tile's name: 65 on a colour brighter than 0.85, else 64. */
int nameColourIdOn (juce::Colour colour) noexcept;

/** Returns the top of an active tile's gradient: each channel times 0.625, truncated. */
juce::Colour tileGradientTop (juce::Colour colour) noexcept;
} // namespace PadColours
