/*
 * Supplies the fixed-point logarithm, reciprocal square root, quotient and 128-point real
 * transforms. The three scalar functions share one scheme: shift the argument into a fixed range,
 * round it to the nearest table entry, then undo the shift in the result. Both transforms treat
 * 128 real values as 64 complex ones and share the same butterfly stages; the forward one
 * separates the real spectrum afterwards, the inverse one merges it beforehand. Nothing is kept
 * between calls.
 */
#include "audio/formats/RecordingCodecArithmetic.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velk::codec
{
namespace
{
constexpr int transformElements = 64;

// Reverses the six index bits, so 6 (000110) becomes 24 (011000); applying it twice gives j back.
int bitReverse6 (int j) noexcept
{
    int r = 0;
    for (int b = 0; b < 6; ++b)
        r |= ((j >> b) & 1) << (5 - b);
    return r;
}

/** cos (2 pi i / 128). */
int32_t cs (int i) noexcept
{
    return cosTable[i];
}
/** -sin (2 pi i / 128). */
int32_t sn (int i) noexcept
{
    return cosTable[i + 32];
}

/** The radix-2 stages of both transforms over 64 complex elements in bit-reversed order;
    the forward one halves every sum, the inverse one turns the twiddles the other way. */
template <bool forward>
void butterflies (std::array<int32_t, 128>& z) noexcept
{
    const auto combine = [] (int64_t sum)
    { return forward ? halving (sum) : saturate (sum); };
    // The first stage pairs neighbours with a twiddle of 1, so it needs no multiplication.
    for (int i = 0; i < transformElements; i += 2)
    {
        const int32_t ar = z[(size_t)(2 * i)], ai = z[(size_t)(2 * i + 1)];
        const int32_t br = z[(size_t)(2 * i + 2)], bi = z[(size_t)(2 * i + 3)];
        z[(size_t)(2 * i)] = combine ((int64_t)ar + br);
        z[(size_t)(2 * i + 1)] = combine ((int64_t)ai + bi);
        z[(size_t)(2 * i + 2)] = combine ((int64_t)ar - br);
        z[(size_t)(2 * i + 3)] = combine ((int64_t)ai - bi);
    }
    for (int f = 2; f <= 32; f *= 2)
    {
        // f is half the butterfly's span and d the twiddle step in 128ths of a turn: f = 2 gives d
        // = 32, a quarter turn for i = 1.
        const int d = transformElements / f;
        for (int e = 0; e < transformElements; e += 2 * f)
        {
            for (int i = 0; i < f; ++i)
            {
                const auto ia = (size_t)(2 * (e + i)), ib = (size_t)(2 * (e + f + i));
                int32_t tr = z[ib], ti = z[ib + 1];
                // Q31 cannot hold 1.0, so multiplying by the first twiddle would disturb the low
                // bits; the element is used as it stands.
                if (i != 0)
                {
                    const int32_t c = cs (i * d);
                    const int32_t s = forward ? sn (i * d) : negate (sn (i * d));
                    tr = sub (mul (z[ib], c), mul (z[ib + 1], s));
                    ti = add (mul (z[ib], s), mul (z[ib + 1], c));
                }
                const int32_t ar = z[ia], ai = z[ia + 1];
                z[ia] = combine ((int64_t)ar + tr);
                z[ia + 1] = combine ((int64_t)ai + ti);
                z[ib] = combine ((int64_t)ar - tr);
                z[ib + 1] = combine ((int64_t)ai - ti);
            }
        }
    }
}
} // namespace

int32_t log2 (int32_t a, int q) noexcept
{
    if (a <= 0)
        return (int32_t)0x80000001;
    const int n = normShift (a);
    const int64_t normalised = (int64_t)a << n;
    // Rounding up can reach index 512, hence the table's 513 entries. For a = 2^29 (0.25) and q =
    // 5, n is 1 and i is 0; r becomes -2^21 - 2^21 = -2^22, and the result -2^27 is -2 in Q26.
    const auto i = (size_t)((normalised - (1ll << 30) + (1ll << 20)) >> 21);
    if (q > 5)
        return saturate ((int64_t)(logTable[i] >> q) - ((int64_t)n << (31 - q)));
    // The sum is formed with five fewer bits and scaled back by 32, so the result's low five bits
    // are zero and the range limits lie at 2^26.
    const int64_t r = (int64_t)(logTable[i] >> (q + 5)) - ((int64_t)n << (26 - q));
    if (r >= (1ll << 26))
        return q31Max;
    if (r < -(1ll << 26))
        return q31Min;
    return (int32_t)(r * 32);
}

int32_t invSqrt (int32_t a, int q) noexcept
{
    if (a <= 0)
        return q31Max;
    // The shift is kept even so that its square root is the whole shift e / 2; the normalised
    // value therefore starts at 2^29, not 2^30.
    const int e = normShift (a) & ~1;
    const int64_t normalised = (int64_t)a << e;
    const auto i = (size_t)((normalised - (1ll << 29) + (1ll << 21)) >> 22);
    const int s = q - 1 - e / 2;
    // A negative shift means the result would have to grow beyond the table's value, so it is held
    // at the largest value instead.
    if (s < 0)
        return q31Max;
    return invSqrtTable[i] >> (s > 31 ? 31 : s);
}

int32_t divide (int32_t a, int32_t b) noexcept
{
    // The magnitude of -2^31 does not fit, so the largest value stands in; a zero divisor counts
    // as 1.
    int32_t c = b == q31Min ? q31Max : (b < 0 ? -b : b);
    if (c == 0)
        c = 1;
    const int n = normShift (c);
    const int64_t normalisedDivisor = (int64_t)c << n;
    const int32_t normalisedDividend = shiftLeft (a, n);
    const auto i = (size_t)((normalisedDivisor - (1ll << 30) + (1ll << 20)) >> 21);
    // The table holds half the reciprocal, so f is half the quotient until the last shift, which
    // saturates. For 2^28 / 2^29, n is 1, f is about 2^29 and the result about 2^30, or 0.5.
    int32_t f = mul (normalisedDividend, reciprocalTable[i]);
    if (b < 0)
        f = negate (f);
    return shiftLeft (f, 1);
}

void forwardTransform (const int32_t* in, int32_t* out) noexcept
{
    std::array<int32_t, 128> z;
    for (int j = 0; j < transformElements; ++j)
    {
        const int from = bitReverse6 (j);
        // Even samples become real parts and odd ones imaginary parts. This halving and the six
        // halving stages together give the factor 1/128.
        z[(size_t)(2 * j)] = in[2 * from] >> 1;
        z[(size_t)(2 * j + 1)] = in[2 * from + 1] >> 1;
    }
    butterflies<true> (z);

    const int32_t z0r = z[0], z0i = z[1];
    z[0] = add (z0r, z0i);
    z[1] = sub (z0r, z0i);
    // Element 32 is its own mirror (64 - 32), so it only needs conjugating and the loop below
    // stops at 31.
    z[65] = negate (z[65]);
    for (int k = 1; k < 32; ++k)
    {
        const auto ia = (size_t)(2 * k), ib = (size_t)(2 * (64 - k));
        const int32_t u = add (z[ia], z[ib]);
        const int32_t v = sub (z[ib], z[ia]);
        const int32_t c = sub (z[ia + 1], z[ib + 1]);
        const int32_t s = add (z[ia + 1], z[ib + 1]);
        const int32_t h = sub (mul (cs (k), s), mul (sn (k), v));
        const int32_t j = add (mul (sn (k), s), mul (cs (k), v));
        z[ia] = halving ((int64_t)u + h);
        z[ia + 1] = halving ((int64_t)c + j);
        z[ib] = halving ((int64_t)u - h);
        z[ib + 1] = halving ((int64_t)j - c);
    }
    std::copy (z.begin(), z.end(), out);
}

void inverseTransform (const int32_t* in, int32_t* out) noexcept
{
    std::array<int32_t, 128> z;
    const int32_t x0 = in[0], x64 = in[1];
    z[0] = add (x0, x64);
    z[1] = sub (x0, x64);
    {
        const auto at = (size_t)(2 * bitReverse6 (32));
        const int32_t im = in[65];
        z[at] = shiftLeft (in[64], 1);
        // Doubles and negates with symmetric limits: the lower one is -(2^31 - 1), not -2^31.
        z[at + 1] = im >= (1 << 30) ? (int32_t)0x80000001 : (im <= -(1 << 30) ? q31Max : -2 * im);
    }
    for (int k = 1; k < 32; ++k)
    {
        const int32_t ar = in[2 * k], ai = in[2 * k + 1];
        const int32_t br = in[2 * (64 - k)], bi = in[2 * (64 - k) + 1];
        const int32_t sine = negate (sn (k));
        const int32_t g = add (ar, br);
        const int32_t o = sub (ai, bi);
        const int32_t c = sub (ar, br);
        const int32_t w = add (ai, bi);
        const int32_t p = add (mul (sine, c), mul (cs (k), w));
        const int32_t q = sub (mul (cs (k), c), mul (w, sine));
        // The merged pairs go straight to their bit-reversed places, the order the butterflies
        // expect. They are not halved, which leaves the inverse unscaled.
        const auto ia = (size_t)(2 * bitReverse6 (k)), ib = (size_t)(2 * bitReverse6 (64 - k));
        z[ia] = sub (g, p);
        z[ia + 1] = add (o, q);
        z[ib] = add (p, g);
        z[ib + 1] = sub (q, o);
    }
    butterflies<false> (z);
    std::copy (z.begin(), z.end(), out);
}
} // namespace velk::codec
