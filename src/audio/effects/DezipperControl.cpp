/*
 * Turns a sample rate and a time constant into a one-pole coefficient and uses it to glide a gain
 * without clicks. A new rate is stored first, then the coefficients are published as a packed
 * pair, which a ramp reads once per call. While current differs from target, each sample moves it;
 * once they are equal, cheaper constant-gain paths take over.
 */
#include "audio/effects/DezipperControl.h"

#include <cmath>
#include <cstring>

namespace
{
uint64_t packDezipperPair (float c) noexcept
{
    const float pair[2] = {c, 1.0f - c};
    uint64_t bits = 0;
    std::memcpy (&bits, pair, sizeof (bits));
    return bits;
}
} // namespace

float dezipperCoefficient (double fs, int32_t interval, double timeConstant) noexcept
{
    // A coefficient of 0 freezes the gain, and 1 makes it jump to the target in one step.
    if (fs == 0.0)
        return 0.0f;
    if (timeConstant == 0.0)
        return 1.0f;
    // For 48000 Hz, an interval of 1 and 0.02 s, w is 1/960 and the result about 0.00104, so 960
    // samples cover about 63 % of the way.
    const double w = 1.0 / ((fs / (interval > 0 ? interval : 1)) * timeConstant);
    const double d = std::cos (w);
    return (float)(d - 1.0 + std::sqrt (d * d - 4.0 * d + 3.0));
}

DezipperControlBase::DezipperControlBase (RateProperty& rateToFollow)
    : sampleRate (rateToFollow)
{
}

void DezipperControlBase::updateCoefficients()
{
    coefficients.exchange (packDezipperPair (dezipperCoefficient (sampleRate.get(), updateInterval.get(), timeConstant)));
}

void DezipperControlBase::setSampleRate (double fs)
{
    sampleRate.set (fs);
    updateCoefficients();
}

std::pair<float, float> DezipperControlBase::getCoefficients() const noexcept
{
    const uint64_t bits = coefficients.load();
    float pair[2];
    std::memcpy (pair, &bits, sizeof (pair));
    return {pair[0], pair[1]};
}

void DezipperControlBase::processMono (const float* in, float* out, int count)
{
    const float goal = target.get();
    if (current != goal)
    {
        const auto [c, oneMinusC] = getCoefficients();
        float g = current;
        for (int i = 0; i < count; ++i)
        {
            g = oneMinusC * g + c * goal;
            out[i] = g * in[i];
        }
        current = g;
        return;
    }
    if (current == 1.0f)
    {
        if (out != in)
            std::memmove (out, in, sizeof (float) * (size_t)count);
    }
    else if (current == 0.0f)
        std::memset (out, 0, sizeof (float) * (size_t)count);
    else
        juce::FloatVectorOperations::multiply (out, in, current, count);
}

void DezipperControlBase::processStereo (const float* leftIn, const float* rightIn, float* leftOut, float* rightOut, int count)
{
    const float goal = target.get();
    if (current != goal)
    {
        const auto [c, oneMinusC] = getCoefficients();
        float g = current;
        for (int i = 0; i < count; ++i)
        {
            g = oneMinusC * g + c * goal;
            leftOut[i] = g * leftIn[i];
            rightOut[i] = g * rightIn[i];
        }
        current = g;
        return;
    }
    // Two mono calls suit only a settled gain: during a ramp the first would advance current and
    // the second channel would start from a different gain.
    processMono (leftIn, leftOut, count);
    processMono (rightIn, rightOut, count);
}

FxDezipperControl::FxDezipperControl()
    : DezipperControlBase (ownSampleRate)
{
    // The pair starts as two zeros, which would pull the gain to 0 on the first ramp step.
    updateCoefficients();
}
