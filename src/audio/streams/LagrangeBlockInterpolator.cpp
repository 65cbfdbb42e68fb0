#include "audio/streams/LagrangeBlockInterpolator.h"

#include <algorithm>

namespace
{
/** The factors of the five Lagrange coefficients at one phase. Each coefficient is its input
    sample multiplied by four factors one after the other, in the framework's order and with
    its constants, so that the rounding is the same as there. */
struct LagrangeFactors
{
    explicit LagrangeFactors (float offset) noexcept
    {
        const float b0 = -2.0f - offset, b1 = -1.0f - offset, b2 = 0.0f - offset, b3 = 1.0f - offset, b4 = 2.0f - offset;
        f[0] = {b1 * (1.0f / 1.0f), b2 * (1.0f / 2.0f), b3 * (1.0f / 3.0f), b4 * (1.0f / 4.0f)};
        f[1] = {b0 * (1.0f / -1.0f), b2 * (1.0f / 1.0f), b3 * (1.0f / 2.0f), b4 * (1.0f / 3.0f)};
        f[2] = {b0 * (1.0f / -2.0f), b1 * (1.0f / -1.0f), b3 * (1.0f / 1.0f), b4 * (1.0f / 2.0f)};
        f[3] = {b0 * (1.0f / -3.0f), b1 * (1.0f / -2.0f), b2 * (1.0f / -1.0f), b4 * (1.0f / 1.0f)};
        f[4] = {b0 * (1.0f / -4.0f), b1 * (1.0f / -3.0f), b2 * (1.0f / -2.0f), b3 * (1.0f / -1.0f)};
    }

    /** Returns the interpolated value of five samples, oldest first. */
    float valueOf (const float* w) const noexcept
    {
        float result = 0.0f;
        for (int k = 0; k < 5; ++k)
        {
            float a = w[k];
            a *= f[k][0];
            a *= f[k][1];
            a *= f[k][2];
            a *= f[k][3];
            result += a;
        }
        return result;
    }

    std::array<std::array<float, 4>, 5> f;
};
} // namespace

void LagrangeBlockInterpolator::prepare (int numChannels)
{
    history.assign ((size_t)std::max (0, numChannels), {});
    reset();
}

void LagrangeBlockInterpolator::reset() noexcept
{
    for (auto& h : history)
        h.fill (0.0f);
    subSamplePos = 1.0;
}

int LagrangeBlockInterpolator::process (double speed, const float* const* input, float* const* output, int numOutput, int numInputAvailable) noexcept
{
    // The stream the framework's interpolator walks along is the five samples it holds,
    // then the input, then zeros: after p steps its window is that stream's samples p to
    // p + 4. The framework takes one input sample even when none is said to be there.
    const int available = std::max (numInputAvailable, 1);
    const auto channels = history.size();
    const auto windowAt = [&] (size_t c, int p, float* window) noexcept
    {
        for (int i = 0; i < numPoints; ++i)
        {
            const int s = p + i;
            window[i] = s < numPoints ? history[c][(size_t)s] : s - numPoints < available ? input[c][s - numPoints]
                                                                                          : 0.0f;
        }
    };

    double pos = subSamplePos;
    int p = 0;
    for (int i = 0; i < numOutput; ++i)
    {
        while (pos >= 1.0)
        {
            ++p;
            pos -= 1.0;
        }
        const LagrangeFactors factors ((float)pos);
        if (p >= numPoints && p <= available)
        {
            for (size_t c = 0; c < channels; ++c)
                output[c][i] = factors.valueOf (input[c] + (p - numPoints));
        }
        else
        {
            float window[numPoints];
            for (size_t c = 0; c < channels; ++c)
            {
                windowAt (c, p, window);
                output[c][i] = factors.valueOf (window);
            }
        }
        pos += speed;
    }
    subSamplePos = pos;

    for (size_t c = 0; c < channels; ++c)
    {
        float window[numPoints];
        windowAt (c, p, window);
        std::copy (window, window + numPoints, history[c].begin());
    }
    return std::min (p, available);
}
