#pragma once

// Bit-exact shades of a colour for pressed and hovered looks. Each of red, green and blue is
// computed in single precision and truncated; alpha is kept. The factors are the ones the
// widgets use, written out so that every widget shades the same way.

#include <juce_graphics/juce_graphics.h>

namespace ColourShading
{
/** A pressed button: each channel times 5/7 (the framework's darker (0.4)). */
inline constexpr float pressed = 0.71428573f;
/** A deeper shade used by some pressed faces. */
inline constexpr float deep = 0.625f;
/** A light shade used by some hovered faces. */
inline constexpr float slight = 10.0f / 11.0f;

/** Returns the colour with each of red, green and blue times `factor`, truncated. */
juce::Colour scaled (juce::Colour colour, float factor) noexcept;

/** Returns the colour moved towards white: each channel 255 - (255 - c) * factor, truncated. */
juce::Colour towardsWhite (juce::Colour colour, float factor) noexcept;
} // namespace ColourShading
