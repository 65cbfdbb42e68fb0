#pragma once

// The filter model the response graphs draw: second-order sections at 48 kHz with the Audio
// EQ Cookbook's peaking and high-pass designs, and the graphs' logarithmic frequency axis
// from 20 Hz to 22 kHz. Pure functions: callable from any thread.

/** A second-order section's coefficients, already divided by a0:
    H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). */
struct BiquadCoefficients
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

/** The sample rate the graphs model their filters at. */
inline constexpr float responseSampleRate = 48000.0f;

/** Returns the frequency at x of a graph `width` pixels wide: 20 Hz at 0, 22 kHz at width. */
float xToFrequency (float x, float width) noexcept;

/** Returns the x of `frequency` on a graph `width` pixels wide. */
float frequencyToX (float frequency, float width) noexcept;

/** Returns the peaking section at `frequency` with `gainDb` at its centre and quality `q`. */
BiquadCoefficients makePeakingCoefficients (float frequency, float gainDb, float q) noexcept;

/** Returns the high-pass section with cut-off `frequency` and quality `q`. */
BiquadCoefficients makeHighPassCoefficients (float frequency, float q) noexcept;

/** Returns the section's magnitude at `frequency` (single-precision complex arithmetic). */
float biquadMagnitude (float frequency, const BiquadCoefficients& c) noexcept;
