#pragma once

// Canvas arithmetic shared by the transform editor's gestures and fields: the switcher's
// program picture is 1920 x 1080 integer pixels, and a layer's shown crop is scaled onto its
// output rectangle.

#include <juce_graphics/juce_graphics.h>

namespace transform_geometry
{
inline constexpr int canvasWidth = 1920;
inline constexpr int canvasHeight = 1080;

inline juce::Rectangle<int> canvas()
{
    return {0, 0, canvasWidth, canvasHeight};
}

/** How far from the canvas a rectangle from the switcher is placed on screen: beyond any
    picture the switcher can show, near enough that no component edge overflows. */
inline constexpr int screenLimit = 1 << 16;

/** The rectangle as a component may take it: position within +-screenLimit, size within
    0..screenLimit. A switcher's values are any integers; the stored ones stay as sent. */
inline juce::Rectangle<int> limitedForScreen (juce::Rectangle<int> r)
{
    return {juce::jlimit (-screenLimit, screenLimit, r.getX()), juce::jlimit (-screenLimit, screenLimit, r.getY()),
            juce::jlimit (0, screenLimit, r.getWidth()), juce::jlimit (0, screenLimit, r.getHeight())};
}

/** The proportional fit of `from` into `to`, aligned top-left (the smaller of the two
    scales, `from`'s top-left onto `to`'s); identity when `from` has no area. */
inline juce::AffineTransform fitTopLeft (juce::Rectangle<float> from, juce::Rectangle<float> to)
{
    if (from.getWidth() <= 0.0f || from.getHeight() <= 0.0f)
        return {};
    const auto scale = juce::jmin (to.getWidth() / from.getWidth(), to.getHeight() / from.getHeight());
    return juce::AffineTransform::translation (-from.getX(), -from.getY()).scaled (scale).translated (to.getX(), to.getY());
}

/** Clips `r` to `bounds` along x, then along y. Position is taken from the clip only when
    both clipped sizes are positive; otherwise `r` keeps its position and gets the clipped
    (empty) size, never a negative one. */
inline juce::Rectangle<int> clipKeepingEmpty (juce::Rectangle<int> r, juce::Rectangle<int> bounds)
{
    const auto x1 = juce::jmax (r.getX(), bounds.getX());
    const auto w1 = juce::jmin (r.getRight(), bounds.getRight()) - x1;
    if (w1 <= 0)
        return {r.getX(), r.getY(), 0, juce::jmax (0, r.getHeight())};
    const auto y1 = juce::jmax (r.getY(), bounds.getY());
    const auto h1 = juce::jmin (r.getBottom(), bounds.getBottom()) - y1;
    if (h1 <= 0)
        return {r.getX(), r.getY(), w1, 0};
    return {x1, y1, w1, h1};
}

/** Each coordinate of `r` rounded to the nearest integer. */
inline juce::Rectangle<int> roundEach (juce::Rectangle<float> r)
{
    return {juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight())};
}
} // namespace transform_geometry
