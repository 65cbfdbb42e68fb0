/*
 * Turns 4-bit codes into Q31 samples by rebuilding, sample by sample, the step size and predictor
 * that the codes themselves drive. sheersndSetUp prepares a state; recordingCodecAdpcmLoop then
 * walks a body block by block and packs each code with its block's hints into a word for
 * recordingCodecDecodeCodebook, which updates the state and returns one sample. Bodies of one
 * stream go through the same state in order, because step, lattice and block counter carry over
 * between calls. The dither generator is shared by the whole process, so the output also depends
 * on how decoders interleave.
 */
#include "audio/formats/SheersndCodec.h"

#include "audio/formats/RecordingCodecArithmetic.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace velk
{
namespace
{
using codec::add;
using codec::normShift;
using codec::q31Max;
using codec::q31Min;
using codec::saturate;
using codec::shiftLeft;
using codec::sub;

std::atomic<uint32_t> noise{1};

// Each slope is the rise to the next value, for linear interpolation between 32 points per octave;
// the last slope leads to about 2^24, one whole octave in Q24.
const int32_t logValues[32] = {0, 744809, 1467382, 2169008, 2850868, 3514044, 4159533, 4788254, 5401057, 5998727, 6581993,
                               7151536, 7707983, 8251925, 8783912, 9304457, 9814042, 10313119, 10802114, 11281424, 11751428,
                               12212479, 12664910, 13109040, 13545167, 13973575, 14394532, 14808292, 15215099, 15615180,
                               16008757, 16396035};
const int32_t logSlopes[32] = {744809, 722573, 701626, 681859, 663175, 645489, 628721, 612802, 597670, 583266, 569541,
                               556447, 543942, 531986, 520544, 509585, 499077, 488994, 479310, 470003, 461050, 452431,
                               444130, 436127, 428407, 420956, 413760, 406806, 400081, 393576, 387278, 381179};
const int32_t powValues[32] = {8388608, 8572295, 8760003, 8951822, 9147842, 9348154, 9552851, 9762031,
                               9975793, 10194234, 10417458, 10645571, 10878679, 11116890, 11360319, 11609076,
                               11863283, 12123055, 12388516, 12659788, 12937001, 13220285, 13509772, 13805596,
                               14107900, 14416822, 14732511, 15055110, 15384774, 15721657, 16065917, 16417715};
const int32_t powSlopes[32] = {183686, 187708, 191819, 196019, 200311, 204697, 209180, 213760, 218441, 223224, 228112,
                               233107, 238212, 243428, 248758, 254205, 259772, 265460, 271273, 277213, 283283, 289486,
                               295825, 302303, 308922, 315687, 322599, 329664, 336882, 344259, 351797, 359501};
// Magnitudes in Q31, picked by the low three bits of a code; bit 3 is the sign.
const int32_t levels[8] = {58258547, 161277632, 279810140, 422950662, 536892386, 704916876, 932899108, 1446867107};

// Each keep constant and its partner (energyKeep with adaptation, quietKeep with quietTrack,
// loudKeep with loudTrack) add up to 2^31 - 1, so the mixes are weighted averages. Change them in
// pairs.
constexpr int32_t decay = 2143188681;      // 0.998
constexpr int32_t energyKeep = 2144584974; // 0.99865
constexpr int32_t adaptation = 2898673;    // 0.00135
constexpr int32_t quietKeep = 1996818986;  // 0.92984
constexpr int32_t quietTrack = 150664661;  // 0.07016
constexpr int32_t loudKeep = 190771065;    // 0.08883
constexpr int32_t loudTrack = 1956712582;  // 0.91117
constexpr int32_t outputGain = 306783378;  // 1/7
constexpr int32_t stepFloor = 2515;

// Flags of a code word. Around them, bits 0 to 3 hold the code, bits 16 to 23 the step hint and
// bits 24 to 31 the signed block value.
constexpr uint32_t zeroSample = 1u << 8;
constexpr uint32_t checkHint = 1u << 9;
constexpr uint32_t blockValue = 1u << 10;
constexpr uint32_t advanceCounter = 1u << 11;

/** The rounded Q31 product: the truncated one plus bit 30 of the 64-bit product. */
int32_t mulr (int32_t a, int32_t b)
{
    const int64_t p = (int64_t)a * b;
    // Saturation matters for q31Min times itself: 2^62 >> 31 is 2^31, one more than fits.
    return saturate ((p >> 31) + ((p >> 30) & 1));
}

/** Base-2 logarithm of a / 2^31 in Q24. */
int32_t logTwo (int32_t a)
{
    const int n = normShift (a);
    const int32_t normalised = shiftLeft (a, n);
    // An input of 2^30 has offset 0 and gives 0; powTwo turns 0 back into 2^30, so the two
    // functions must keep the same reference.
    const auto offset = (uint32_t)normalised - (1u << 30);
    const auto k = (size_t)((offset >> 25) & 31);
    const auto f = (int32_t)(offset & 0x1ffffff);
    return saturate ((int64_t)logValues[k] + mulr (f * 64, logSlopes[k]) - ((int64_t)n << 24));
}

/** 2 raised to a (Q24), saturating. */
int32_t powTwo (int32_t a)
{
    const auto k = (size_t)((a >> 19) & 31);
    const int32_t v = powValues[k] + mulr ((a & 0x7ffff) * 4096, powSlopes[k]);
    // Table values are Q23, so a whole part of 0 needs 7 more bits to reach 2^30.
    int d = (a >> 24) + 7;
    if (d > 31)
        d = 32;
    if (d < -31)
        d = -32;
    // Widened to 64 bits because a 32-bit shift by 32 would be undefined.
    return d >= 0 ? shiftLeft (v, d) : (int32_t)((int64_t)v >> -d);
}

/** a / b in Q31 for positive b, by two Newton steps from a linear estimate. */
int32_t divideQ31 (int32_t a, int32_t b)
{
    if (b <= 0)
        return 0;
    const int32_t magnitude = a == q31Min ? q31Max : (a < 0 ? -a : a);
    if (magnitude >= b)
        return a >= 0 ? q31Max : q31Min;
    // Doubling both keeps the ratio, and a cannot overflow because its magnitude is below b, which
    // is below 2^30 here.
    while (b < (1 << 30))
    {
        a *= 2;
        b *= 2;
    }
    const auto wrap = [] (int32_t x, int32_t y)
    { return (int32_t)((uint32_t)x - (uint32_t)y); };
    // x estimates 1 / (2b) as 1.5 - b. The second Newton step leaves out the doubling, so x ends
    // near 1 / (4b) and the result is shifted up two bits. For 0.25 / 0.5, x goes from 1.0 to 0.5,
    // the product is 0.125 and the result 0.5.
    int32_t x = (int32_t)(0xbfffffffu - (uint32_t)b);
    x = shiftLeft (wrap (x, mulr (mulr (x, x), b)), 1);
    x = wrap (x, mulr (mulr (x, x), b));
    return shiftLeft (shiftLeft (mulr (a, x), 1), 1);
}

uint32_t advanceNoise()
{
    auto value = noise.load (std::memory_order_relaxed);
    uint32_t next;
    do
    {
        // A failed exchange reloads value, so next is worked out again and no two callers take the
        // same step.
        next = (value >> 1) ^ ((value & 1) != 0 ? 0xedb88320u : 0u);
    } while (!noise.compare_exchange_weak (value, next, std::memory_order_relaxed));
    return next;
}
} // namespace

uint32_t sheersndNoiseValue()
{
    return noise.load();
}

// A value of 0 stays 0 at every advance, which holds the dither at zero until another value is
// set.
void setSheersndNoiseValue (uint32_t value)
{
    noise.store (value);
}

void sheersndSetUp (SheersndState& state, int32_t sampleRate)
{
    state = SheersndState{};
    state.ready = 1;
    state.sampleRate = sampleRate;
    state.codebookLength = 8;
    // With exponent 16 this is 164858486 / 65536, about 2515: a stream starts at stepFloor.
    state.stepRecord.step = 0x09d38a76;
    state.stepRecord.stepExponent = 16;
    state.coefficients.leakA = 0x7ccccccc;
    state.coefficients.leakB = 0x770a3d70;
    state.coefficients.constants[0] = 0x42e9d51b;
    state.coefficients.constants[1] = 0x11d3bafd;
    state.coefficients.constants[2] = 0x0a2dc60b;
    state.coefficients.constants[3] = (int32_t)0xffcbda8a;
}

int32_t recordingCodecDecodeCodebook (uint32_t word, int codebookLength, uint8_t blockFlags, SheersndStepRecord& r,
                                      SheersndCoefficients& co)
{
    // Only the eight-level codebook's levels are known; the five-level one has none here.
    if (codebookLength != 8)
    {
        std::printf ("Codebook length not supported %d\n", codebookLength);
        std::fflush (stdout);
        return 0;
    }
    if ((blockFlags & 1) != 0)
        r.blockCounter = 0;
    co.codebookConstant = 0.284474;
    // Set-up leaves these leaks at zero, so the first sample fills them in: 0.975 falling by 0.005
    // per stage to 0.915, and 0.93 throughout for lambdaB.
    if (co.lambdaA[0] == 0)
        for (int i = 0; i < sheersndStages; ++i)
            co.lambdaA[i] = 2093796556 - i * 10737418;
    if (co.lambdaB[0] == 0)
        std::fill (std::begin (co.lambdaB), std::end (co.lambdaB), 0x770a3d70);

    // Step size in the log domain, re-aligned to the block's hint when it has drifted.
    int32_t d = saturate ((int64_t)logTwo (r.step) - ((int64_t)r.stepExponent << 24));
    if ((word & checkHint) != 0)
    {
        // The hint counts eighths of an octave, offset by 256: 248 means -8 / 8, or d = -1.0. A
        // difference of one unit is tolerated, so continuous decoding keeps its finer step.
        const int hint = (int)((word >> 16) & 0xff);
        const int coarse = d < -0xfe00000 ? 129 : (d >> 21) & 0xff;
        if (std::abs (hint - coarse) > 1)
            d = (hint - 256) * (1 << 21);
    }
    d = mulr (d, decay);
    // Small steps are stored scaled up to keep precision. For d = -10.0 the exponent is 7 and the
    // step is powTwo of -3.0, which is 2^27.
    r.stepExponent = std::max (0, -(d >> 24) - 3);
    r.step = powTwo (saturate ((int64_t)d + ((int64_t)r.stepExponent << 24)));

    // The cast comes before the shift, so the dither is signed, from -512 to 511.
    r.dither = (int32_t)advanceNoise() >> 22;

    if ((word & blockValue) != 0)
    {
        // Re-seeds one reflection coefficient per block, taking v as its top byte. A counter of 0
        // selects no stage and -128 restarts the cycle, so 14 blocks pass over all 13 stages. With
        // v = 64 a coefficient of 0.51 (top byte 65) stays, while 0.52 (66) becomes 0.5.
        const auto v = (int8_t)(word >> 24);
        if (v != -128 && r.blockCounter != 0)
        {
            if ((word & zeroSample) == 0)
            {
                auto& k = r.reflection[r.blockCounter - 1];
                const int64_t seed = (int64_t)v * (1 << 24);
                const int64_t top = (int64_t)(int32_t)((uint32_t)k & 0xff000000u);
                if (std::abs (top - seed) > (1 << 24))
                    k = (int32_t)seed;
            }
        }
        else
        {
            r.blockCounter = 0;
        }
    }
    // Advanced after the re-seed, so this block's value went to the stage chosen by the block
    // before.
    if ((word & advanceCounter) != 0)
        r.blockCounter = (r.blockCounter + 1) % 14;

    // Dequantise with the step before its tracking.
    int32_t scaled = 0;
    int32_t value = 0;
    if ((word & zeroSample) == 0)
    {
        const int32_t level = levels[word & 7];
        scaled = mulr ((word & 8) != 0 ? -level : level, r.step);
        value = shiftLeft (scaled, 2 - r.stepExponent);
    }
    // Back by the exponent only: the level then counts four times, so 0.25 is where the
    // step neither grows nor shrinks.
    const int32_t back = shiftLeft (value, r.stepExponent);
    const int32_t w = back == q31Min ? q31Max : std::abs (back);
    // Growth is fast and decay slow: code 7 multiplies the step by about 2.54, code 0 by about
    // 0.94.
    r.step = w < r.step ? add (mulr (quietKeep, r.step), mulr (quietTrack, w)) : add (mulr (loudKeep, r.step), mulr (loudTrack, w));
    // A step of zero would make w zero too and could not grow again. The floor is scaled by the
    // exponent to match the stored step.
    r.step = std::max (r.step, shiftLeft (stepFloor, r.stepExponent));

    // Lattice: errors forward through the stages, the prediction for the next sample back.
    const int32_t j = add (r.prediction, value);
    int32_t fPrev = j;
    int32_t bPrev = j;
    r.prediction = 0;
    for (int i = 0; i < sheersndStages; ++i)
    {
        const int m = r.energyExponent[i];
        // Uses the contribution stored at the previous sample, the same one that went into j.
        const int32_t f = sub (fPrev, r.contribution[i]);
        const int32_t leaked = mulr (co.lambdaA[i], r.delayedBackward[i]);
        const int32_t b = sub (leaked, mulr (r.reflection[i], fPrev));
        const int32_t fs = shiftLeft (fPrev, m);
        const int32_t ds = shiftLeft (r.delayedBackward[i], m);
        // Energy and g both carry the scale 2^(2m), so their quotient does not depend on the
        // exponent.
        r.energy[i] = add (mulr (r.energy[i], energyKeep), mulr (adaptation, add (mulr (fs, fs), mulr (ds, ds))));
        const int32_t g = add (mulr (fs, shiftLeft (b, m)), mulr (co.lambdaB[i], mulr (shiftLeft (f, m), shiftLeft (leaked, m))));
        const int32_t gMagnitude = g == q31Min ? q31Max : std::abs (g);
        // The quotient would saturate once g reaches the energy, so then g is scaled down before
        // dividing. Zero energy also comes this way, and divideQ31 returns 0, leaving the
        // coefficient alone.
        r.reflection[i] = add (r.reflection[i], gMagnitude < r.energy[i] ? mulr (adaptation, divideQ31 (g, r.energy[i]))
                                                                         : divideQ31 (mulr (adaptation, g), r.energy[i]));
        const int e = normShift (r.energy[i]);
        // Keeps about ten bits of headroom: with m = 3 and e = 14 the exponent becomes 5 and the
        // energy moves up 4 bits, twice the change because it is a squared quantity.
        const int mNew = std::clamp (e / 2 + m - 5, 0, 17);
        r.energy[i] = shiftLeft (r.energy[i], 2 * (mNew - m));
        r.energyExponent[i] = mNew;
        r.contribution[i] = mulr (co.lambdaA[i], mulr (r.reflection[i], bPrev));
        r.prediction = add (r.prediction, r.contribution[i]);
        // Overwritten last, since the errors, energy and g above need the previous sample's value.
        r.delayedBackward[i] = bPrev;
        fPrev = f;
        bPrev = b;
    }
    r.forwardError = fPrev;
    r.backwardError = bPrev;

    // Dither is taken off the output only; j has already fed the lattice, so noise does not
    // disturb prediction. The gain then makes it 8/7, so 7000 becomes 8000.
    const int32_t out = sub (j, r.dither);
    return add (out, mulr (out, outputGain));
}

// The body must begin at a block header, as position restarts at 0 in every call. The header's 4
// bytes hold two codes and the other 101 bytes 202, low nibble first, so out needs room for 204
// samples per started block.
int32_t recordingCodecAdpcmLoop (int32_t* out, const uint8_t* body, int32_t length, SheersndState* state)
{
    if (state == nullptr || state->ready == 0 || state->sampleRate == 0 || state->codebookLength == 0)
        return -1;
    if (state->codebookLength != 8)
        return 0;
    if (body == nullptr || out == nullptr || length <= 0)
        return 0;

    int32_t written = 0;
    int position = 0;
    uint8_t flags = 0;
    uint32_t hint = 0;
    for (int32_t i = 0; i < length;)
    {
        if (position == 0)
        {
            if (length - i < 4)
                break; // a block header cut short carries no codes
            flags = body[i];
            const uint32_t value = body[i + 1];
            hint = (uint32_t)body[i + 2] << 16;
            const uint8_t codes = body[i + 3];
            // Flag 2 marks an odd sample count: the high nibble of the body's final byte is then
            // padding and is not decoded.
            const bool lastOnly = (flags & 2) != 0 && length - i <= 4;
            out[written++] = recordingCodecDecodeCodebook ((codes & 0xfu) | checkHint | blockValue | advanceCounter | hint | (value << 24),
                                                           8, flags, state->stepRecord, state->coefficients);
            if (!lastOnly)
                out[written++] = recordingCodecDecodeCodebook ((codes >> 4) | hint, 8, 0, state->stepRecord, state->coefficients);
            i += 4;
        }
        else
        {
            const uint8_t codes = body[i];
            const bool lastOnly = (flags & 2) != 0 && i == length - 1;
            out[written++] = recordingCodecDecodeCodebook ((codes & 0xfu) | hint, 8, 0, state->stepRecord, state->coefficients);
            if (!lastOnly)
                out[written++] = recordingCodecDecodeCodebook ((codes >> 4) | hint, 8, 0, state->stepRecord, state->coefficients);
            i += 1;
        }
        position = (position + 2) % sheersndBlockSamples;
    }
    return written;
}
} // namespace velk
