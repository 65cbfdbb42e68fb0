/*
 * Scales red, green and blue towards black or white through one clamping helper, leaving alpha as
 * it is.
 */
#include "ui/common/ColourShading.h"

namespace ColourShading
{
namespace
{
juce::uint8 shadingByte (float v) noexcept
{
    // Clamped first, because converting an out-of-range float is undefined; the cast then
    // truncates, so 75 * 0.625 = 46.875 gives 46.
    return static_cast<juce::uint8> (juce::jlimit (0.0f, 255.0f, v));
}
} // namespace

juce::Colour scaled (juce::Colour colour, float factor) noexcept
{
    return juce::Colour (shadingByte (static_cast<float> (colour.getRed()) * factor),
                         shadingByte (static_cast<float> (colour.getGreen()) * factor),
                         shadingByte (static_cast<float> (colour.getBlue()) * factor),
                         colour.getAlpha());
}

juce::Colour towardsWhite (juce::Colour colour, float factor) noexcept
{
    // A factor of 1 changes nothing; 0 gives white.
    const auto shade = [factor] (juce::uint8 c)
    { return shadingByte (255.0f - static_cast<float> (255 - c) * factor); };

    return juce::Colour (shade (colour.getRed()), shade (colour.getGreen()), shade (colour.getBlue()), colour.getAlpha());
}
} // namespace ColourShading
