#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// The consoles' recording codec was written for a 32-bit fixed-point signal processor. Its
// decoder re-derives the predictor from the samples it has already produced, so every
// truncation, saturation and table entry here must be the processor's own: a value v
// stands for v / 2^31 (Q31), products truncate toward minus infinity and sums saturate.
namespace velk::codec
{
constexpr int32_t q31Max = std::numeric_limits<int32_t>::max();
constexpr int32_t q31Min = std::numeric_limits<int32_t>::min();

// Constant tables (RecordingCodecTables.cpp, written by scripts/make-codec-tables.py).
extern const int32_t logTable[513];        ///< 2^31 log2 (0.5 + k/1024)
extern const int32_t invSqrtTable[385];    ///< 2^30 / sqrt (0.25 + k/512)
extern const int32_t reciprocalTable[513]; ///< 2^30 / (0.5 + k/1024)
extern const int32_t cosTable[160];        ///< cos (2 pi k / 128) in single precision
extern const int32_t sinTable[900];        ///< sin (2 pi k / 720), 720 a turn and a quarter more
extern const int32_t levels2Bit[2];        ///< dequantiser levels by code width
extern const int32_t levels3Bit[4];
extern const int32_t levels4Bit[8];
extern const int32_t levelsOther[16];

/** Returns v held to the 32-bit range. */
constexpr int32_t saturate (int64_t v) noexcept
{
    return v > q31Max ? q31Max : (v < q31Min ? q31Min : (int32_t)v);
}

/** Returns the truncated Q31 product; (-1) x (-1), which Q31 cannot hold, gives the largest value. */
constexpr int32_t mul (int32_t a, int32_t b) noexcept
{
    return saturate (((int64_t)a * b) >> 31);
}

/** Returns the saturated sum. */
constexpr int32_t add (int32_t a, int32_t b) noexcept
{
    return saturate ((int64_t)a + b);
}
/** Returns the saturated difference. */
constexpr int32_t sub (int32_t a, int32_t b) noexcept
{
    return saturate ((int64_t)a - b);
}
/** Returns the saturated sum shifted right by 1, so an overflow gives 0x3FFFFFFF or -0x40000000. */
constexpr int32_t halving (int64_t sum) noexcept
{
    return saturate (sum) >> 1;
}
/** Returns the negation, with -2^31 giving the largest value. */
constexpr int32_t negate (int32_t v) noexcept
{
    return v == q31Min ? q31Max : -v;
}

/** Returns v shifted left by n with saturation (right, arithmetically, for negative n). */
constexpr int32_t shiftLeft (int32_t v, int n) noexcept
{
    if (n < 0)
        return v >> (n < -31 ? 31 : -n);
    if (v == 0)
        return 0;
    if (n > 32)
        n = 32;
    return saturate ((int64_t)v << n);
}

/** Returns the count of redundant sign bits: the left shifts that bring v into
    [2^30, 2^31) (or [-2^31, -2^30)); 31 for 0 and -1. */
constexpr int normShift (int32_t v) noexcept
{
    if (v == 0 || v == -1)
        return 31;
    const auto u = (uint32_t)(v < 0 ? ~v : v);
    return __builtin_clz (u) - 1;
}

/** Returns the base-2 logarithm of a / 2^31 in Q(31 - q); 0x80000001 for a <= 0. */
int32_t log2 (int32_t a, int q) noexcept;
/** Returns 1 / sqrt (a / 2^31) in Q(31 - q); the largest value for a <= 0 or too small a q. */
int32_t invSqrt (int32_t a, int q) noexcept;
/** Returns the quotient a / b in Q31. */
int32_t divide (int32_t a, int32_t b) noexcept;

/** The 128-point forward transform, X(k) = (1/128) sum x(n) e^(-j 2 pi k n / 128): 128 real
    values in, 64 complex elements (re, im pairs) out, with X(0) and X(64) packed in element 0.
    `in` and `out` may be the same buffer. */
void forwardTransform (const int32_t* in, int32_t* out) noexcept;
/** The unscaled inverse of forwardTransform: 64 packed elements in, 128 real values out.
    `in` and `out` may be the same buffer. */
void inverseTransform (const int32_t* in, int32_t* out) noexcept;
} // namespace velk::codec
