#pragma once

// Level axes that are not linear in decibels: each scale is a constant table of points
// (level in dB, position from 0 to 1) read by a piecewise-linear look-up. The processing
// graphs, the recordings waveform and the switcher's audio strips draw their level axes
// with them. Constants: readable from any thread.

#include <array>
#include <span>

/** One point of a level scale: a level in decibels and its position from 0 to 1. */
struct ScalePoint
{
    float level;
    float position;
};

/** A level scale: at least one point, sorted by level. */
using LevelScale = std::span<const ScalePoint>;

namespace LevelScales
{
inline constexpr std::array<ScalePoint, 2> deEsserGraph{{{-12.0f, 0.0f}, {12.0f, 1.0f}}};
inline constexpr std::array<ScalePoint, 2> equaliserGraph{{{-12.0f, 0.0f}, {12.0f, 1.0f}}};
inline constexpr std::array<ScalePoint, 2> highPassGraph{{{-60.0f, 0.0f}, {60.0f, 1.0f}}};
inline constexpr std::array<ScalePoint, 2> noiseGateGraph{{{-60.0f, 0.0f}, {6.0f, 1.0f}}};
/** The recordings page's waveform and its overview. */
inline constexpr std::array<ScalePoint, 7> waveform{{{-60.0f, 0.0f}, {-40.0f, 0.04f}, {-24.0f, 0.232f}, {-12.0f, 0.424f}, {-6.0f, 0.616f}, {-3.0f, 0.808f}, {0.0f, 1.0f}}};
/** The switcher's audio strips; the scale jumps at 0 dB, which itself reads 0.74. */
inline constexpr std::array<ScalePoint, 12> stripMeter{{{-60.0f, 0.0f}, {-48.0f, 0.1f}, {-24.0f, 0.2f}, {-18.0f, 0.3f}, {-12.0f, 0.4f}, {-6.0f, 0.5f}, {-3.0f, 0.6f}, {0.0f, 0.66f}, {0.0f, 0.74f}, {1.5f, 0.8f}, {3.0f, 0.9f}, {6.0f, 1.0f}}};
} // namespace LevelScales

/** Linear levels below this (-100 dB) count as silence. */
inline constexpr float silenceFloor = 0.00001f;

/** The level in decibels given to silence. */
inline constexpr float silenceDecibels = -100.0f;

/** Returns the position of a level on a scale: 0 below the first point, 1 at or above the
    last, else linear between the neighbouring points around it (at a repeated level the
    upper point counts). */
float interpolateScale (LevelScale scale, float levelDb) noexcept;

/** Returns a linear level in decibels: -100 dB below the silence floor, else 20 log10. */
float levelToDecibels (float linear) noexcept;
