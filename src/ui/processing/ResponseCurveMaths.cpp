/*
 * Maps graph pixels to frequencies and back, designs filter sections and evaluates their gain. A
 * coefficient set from either design function goes into biquadMagnitude, which returns a linear
 * factor, not decibels.
 */
#include "ui/processing/ResponseCurveMaths.h"

#include <cmath>
#include <complex>

namespace
{
constexpr float curveMathsPi = 3.14159265358979323846f;
const float curveMathsLogSpan = std::log (1100.0f);
} // namespace

float xToFrequency (float x, float width) noexcept
{
    // 1100 is 22000 / 20, so the middle of the graph lies at 20 * sqrt (1100), about 663 Hz.
    return 20.0f * std::pow (1100.0f, x / width);
}

float frequencyToX (float frequency, float width) noexcept
{
    return width * std::log (frequency / 20.0f) / curveMathsLogSpan;
}

BiquadCoefficients makePeakingCoefficients (float frequency, float gainDb, float q) noexcept
{
    const float w0 = 2.0f * curveMathsPi * frequency / responseSampleRate;
    // Dividing by 40 gives the square root of the linear gain; the centre reaches a squared. For
    // 12 dB, a is about 1.995 and the peak about 3.98.
    const float a = std::pow (10.0f, gainDb / 40.0f);
    const float alpha = std::sin (w0) / (2.0f * q);
    const float a0 = 1.0f + alpha / a;
    const float cosW0 = std::cos (w0);
    return {(1.0f + alpha * a) / a0, -2.0f * cosW0 / a0, (1.0f - alpha * a) / a0, -2.0f * cosW0 / a0, (1.0f - alpha / a) / a0};
}

BiquadCoefficients makeHighPassCoefficients (float frequency, float q) noexcept
{
    const float w0 = 2.0f * curveMathsPi * frequency / responseSampleRate;
    const float alpha = std::sin (w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    const float cosW0 = std::cos (w0);
    const float b0 = (1.0f + cosW0) / 2.0f / a0;
    return {b0, -(1.0f + cosW0) / a0, b0, -2.0f * cosW0 / a0, (1.0f - alpha) / a0};
}

float biquadMagnitude (float frequency, const BiquadCoefficients& c) noexcept
{
    const std::complex<float> z = std::polar (1.0f, 2.0f * curveMathsPi * frequency / responseSampleRate);
    const auto z2 = z * z;
    // Both polynomials are multiplied by z squared, which cancels in the ratio.
    const auto numerator = c.b0 * z2 + c.b1 * z + c.b2;
    const auto denominator = z2 + c.a1 * z + c.a2;
    return std::abs (numerator) / std::abs (denominator);
}
