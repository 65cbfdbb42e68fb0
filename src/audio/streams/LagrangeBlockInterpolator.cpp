#include "audio/streams/LagrangeBlockInterpolator.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{
/** Four output samples side by side. Each lane takes the very operations a lone sample
    would, so the results stay those of the framework's scalar code. */
typedef float Float4 __attribute__ ((vector_size (16)));

template <typename T>
T splat (float x) noexcept
{
    if constexpr (std::is_same_v<T, float>)
        return x;
    else
        return T{x, x, x, x};
}

/** The factors of the five Lagrange coefficients at one phase (per lane). Each coefficient
    is its input sample multiplied by four factors one after the other, in the framework's
    order and with its constants, so that the rounding is the same as there. */
template <typename T>
struct LagrangeFactors
{
    explicit LagrangeFactors (T offset) noexcept
    {
        const T b0 = splat<T> (-2.0f) - offset, b1 = splat<T> (-1.0f) - offset, b2 = splat<T> (0.0f) - offset,
                b3 = splat<T> (1.0f) - offset, b4 = splat<T> (2.0f) - offset;
        const auto by = [] (float k)
        { return splat<T> (1.0f / k); };
        f[0][0] = b1 * by (1.0f), f[0][1] = b2 * by (2.0f), f[0][2] = b3 * by (3.0f), f[0][3] = b4 * by (4.0f);
        f[1][0] = b0 * by (-1.0f), f[1][1] = b2 * by (1.0f), f[1][2] = b3 * by (2.0f), f[1][3] = b4 * by (3.0f);
        f[2][0] = b0 * by (-2.0f), f[2][1] = b1 * by (-1.0f), f[2][2] = b3 * by (1.0f), f[2][3] = b4 * by (2.0f);
        f[3][0] = b0 * by (-3.0f), f[3][1] = b1 * by (-2.0f), f[3][2] = b2 * by (-1.0f), f[3][3] = b4 * by (1.0f);
        f[4][0] = b0 * by (-4.0f), f[4][1] = b1 * by (-3.0f), f[4][2] = b2 * by (-2.0f), f[4][3] = b3 * by (-1.0f);
    }

    /** Returns the interpolated value of five samples, oldest first. */
    T valueOf (const T* w) const noexcept
    {
        T result = splat<T> (0.0f);
        for (int k = 0; k < 5; ++k)
        {
            T a = w[k];
            a *= f[k][0];
            a *= f[k][1];
            a *= f[k][2];
            a *= f[k][3];
            result += a;
        }
        return result;
    }

    T f[5][4];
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

void LagrangeBlockInterpolator::resetInStep (double fraction) noexcept
{
    reset();
    // The window's middle point is the value at offset 0: taking `latency` more samples
    // before the first output puts the first input sample there.
    subSamplePos = 1.0 + latency + std::clamp (fraction, 0.0, 1.0);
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

    constexpr int lanes = 4;
    double pos = subSamplePos;
    int p = 0;
    for (int i = 0; i < numOutput; i += lanes)
    {
        // The phases and steps of up to four outputs, as the framework's loop makes them.
        const int count = std::min (lanes, numOutput - i);
        int steps[lanes] = {};
        float offsets[lanes] = {};
        for (int j = 0; j < count; ++j)
        {
            while (pos >= 1.0)
            {
                ++p;
                pos -= 1.0;
            }
            steps[j] = p;
            offsets[j] = (float)pos;
            pos += speed;
        }

        if (count == lanes && steps[0] >= numPoints && steps[lanes - 1] <= available)
        {
            const LagrangeFactors<Float4> factors (Float4{offsets[0], offsets[1], offsets[2], offsets[3]});
            for (size_t c = 0; c < channels; ++c)
            {
                const float* in = input[c] - numPoints;
                Float4 w[numPoints];
                for (int k = 0; k < numPoints; ++k)
                    w[k] = Float4{in[steps[0] + k], in[steps[1] + k], in[steps[2] + k], in[steps[3] + k]};
                const Float4 value = factors.valueOf (w);
                std::memcpy (output[c] + i, &value, sizeof (value));
            }
            continue;
        }
        for (int j = 0; j < count; ++j)
        {
            const LagrangeFactors<float> factors (offsets[j]);
            for (size_t c = 0; c < channels; ++c)
            {
                float window[numPoints];
                windowAt (c, steps[j], window);
                output[c][i + j] = factors.valueOf (window);
            }
        }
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
