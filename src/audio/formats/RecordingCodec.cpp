/*
 * Decodes a recording's adaptive differential codes to 32-bit samples, with all state between
 * calls held in the caller's RecordingCodecState. recordingCodecConfigure must run first: it loads
 * the parameters and marks the state unsynchronised. recordingCodecDecode then skips groups until
 * a marker leads it to a block start, and from there turns each 4-bit code into a sample: a
 * prediction from past output, corrected by a scaled level. Completed blocks of decoded samples
 * yield the next predictor coefficients, so a change in rounding or saturation anywhere carries on
 * into later samples.
 */
#include "audio/formats/RecordingCodec.h"

#include "audio/formats/RecordingCodecArithmetic.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace velk
{
namespace
{
using namespace codec;

constexpr int32_t silentCoefficient = 0x1fffffff; // 1.0 in the coefficients' scale
// ln 2 in Q31 (1488522234 / 2^31 = 0.6931). It turns base-2 logarithms into natural ones, so that
// the phase derived from them is in radians.
constexpr int32_t lnTwo = 1488522234;
constexpr int32_t ninetyNinePercent = 2126008812;

// The device's parameter block; the same serves 48000 Hz and 44100 Hz.
constexpr RecordingCodecParameters deviceParameters = {
    48000,
    128,
    65,
    48,
    6,
    720,
    961263669,
    40,
    14861440,
    1357468544,
    2147483647,
    1073741824,
    214748,
    31,
    2147483647,
    2040109440,
    4,
    21475,
    2147483647,
    2147483647,
    4469248,
    1395864320,
    2147,
    288,
    15,
    {105372032, 315101280, 521795968, 723465408, 918167552, 1104027136, 1279254528, 1442161920, 1591180416,
     1724875008, 1841958144, 1941302272, 2021950464, 2083126272, 2124240384},
    15,
    {2124240384, 2083126272, 2021950464, 1941302272, 1841958144, 1724875008, 1591180416, 1442161920,
     1279254528, 1104027136, 918167552, 723465408, 521795968, 315101280, 105372032},
    5,
    1114654080,
    129291400,
    {21475, 23513, 25744, 28186, 30861, 33789, 36996, 40506, 44350, 48558, 53166, 58210, 63734, 69782,
     76403, 83653, 91591, 100282, 109797, 120216, 131623, 144113, 157787, 172759, 189152, 207101, 226753,
     248269, 271827, 297620, 325861, 356781, 390636, 427703, 468288, 512723, 561375, 614643, 672966,
     736823, 806739, 883290, 967104, 1058872, 1159347, 1269356, 1389804, 1521682, 1666072, 1824163,
     1997257, 2186775, 2394276, 2621466, 2870213, 3142566, 3440761, 3767250, 4124719, 4516110, 4944641,
     5413834, 5927546, 6490002, 7105834, 7780096, 8518343, 9326637, 10211635, 11180602, 12241521,
     13403101, 14674922, 16067404, 17592028, 19261310, 21089002, 23090108, 25281112, 27680000, 30306534,
     33182278, 36330920, 39778308, 43552844, 47685512, 52210356, 57164520, 62588864, 68527832, 75030384,
     82149912, 89945056, 98479816, 107824496, 118055800, 129258032, 141523136, 154952176, 169655360,
     185753840, 203379744, 222678304, 243807936, 266942864, 292272704, 320006240, 350371168, 383617632,
     420018560, 459873824, 503510592, 551288320, 603599296, 660874432, 723583808, 792244160, 867419072,
     949727872, 1039846144, 1138517120, 1246549376, 1364833536, 1494340736, 1636137600, 1791389568,
     1961370624, 2147483647},
    0,
    173824096,
    46576028,
    -60139200,
    {1, 3, 7, 15},
};

void printLine (const char* message)
{
    std::fputs (message, stdout);
    std::fputc ('\n', stdout);
    std::fflush (stdout);
}

void printError (const char* message)
{
    std::fputs (message, stderr);
    std::fputc ('\n', stderr);
}

// Makes the predictor repeat the previous sample: the first coefficient is 1.0 and the rest are
// zero.
void setSilentPredictor (int32_t* coefficients)
{
    std::fill (coefficients, coefficients + recordingCodecOrder, 0);
    coefficients[0] = silentCoefficient;
}

// Returns the signal state to silence but leaves parameters, stepIndex and synchronised alone, so
// an index already read from a control byte survives a restart. The parameters must be loaded
// first, since the step starts from their table.
void resetCore (RecordingCodecState& s)
{
    s.previousSample = 0;
    std::fill (std::begin (s.history), std::end (s.history), 0);
    s.historyIndex = 0;
    for (auto& block : s.blocks)
        std::fill (std::begin (block), std::end (block), 0);
    s.currentBlock = 0;
    s.blockFill = 0;
    s.waitingBlocks = 0;
    s.sinceRefresh = 0;
    s.step = s.parameters.stepSizes[0];
    s.invalidCodes = 0;
    setSilentPredictor (s.workingCoefficients);
    setSilentPredictor (s.nextCoefficients);
    s.postFilterX1 = 0;
    s.postFilterY1 = 0;
    std::fill (std::begin (s.spectrumAverage), std::end (s.spectrumAverage), 0);
    s.spectrumExponent = 0;
}

/** Shifts by n: left with saturation, or right with rounding. */
int32_t alignExponent (int32_t v, int n)
{
    if (n >= 0)
        return shiftLeft (v, n);
    // Here n is negative, so s is 1 to 31 and the half added before the shift is well defined. For
    // v = 5 and n = -1 the result is (5 + 1) >> 1 = 3.
    const int s = std::min (-n, 31);
    return (int32_t)(((int64_t)v + (int64_t{1} << (s - 1))) >> s);
}

int32_t largest (const int32_t* values, int count)
{
    return *std::max_element (values, values + count);
}

/** Q31 sample count of the parameters' order that the per-sample step uses (at most 40). */
int orderOf (const RecordingCodecParameters& p)
{
    return std::clamp<int> (p.order, 1, recordingCodecOrder);
}

/** Re-derives the next coefficient set from the completed block: the minimum-phase inverse
    of the block's smoothed, floored spectrum. False when the filter cannot be formed. */
bool updatePredictor (RecordingCodecState& s)
{
    const auto& p = s.parameters;
    std::array<int32_t, recordingCodecBlock> x;
    // decodeSample has already switched currentBlock, so the completed block is the other one.
    std::copy (std::begin (s.blocks[s.currentBlock ^ 1]), std::end (s.blocks[s.currentBlock ^ 1]), x.begin());

    int32_t peak = 0;
    // -2^31 has no positive counterpart in 32 bits, so its magnitude is taken as the largest
    // value.
    for (const auto v : x)
        peak = std::max (peak, v == q31Min ? q31Max : (v < 0 ? -v : v));
    // A quiet block selects the silent predictor and leaves the running spectrum average
    // untouched.
    if (peak < p.silenceThreshold)
    {
        setSilentPredictor (s.nextCoefficients);
        return true;
    }
    // Scaling by 2^n uses the word's full range before squaring. The power then carries a factor
    // of 2^(2n), which the exponents below account for.
    const int n = normShift (peak);
    for (auto& v : x)
        v = shiftLeft (v, n);

    // Power spectrum summed over the tapered sub-blocks.
    std::array<int32_t, recordingCodecBins> sum{};
    // The clamps keep each sub-block inside x and the taper within 15 entries, and stop its two
    // ends from overlapping. With a sub-block of 128 and a taper of 15, sample 127 uses taper[0]
    // and sample 113 uses taper[14].
    const int subLength = std::clamp<int> (p.subBlockLength, 1, 128);
    const int subCount = std::clamp<int> (p.subBlocks, 0, recordingCodecBlock / subLength);
    const int taper = std::clamp<int> (p.taperLength, 0, std::min (15, subLength / 2));
    for (int b = 0; b < subCount; ++b)
    {
        // Zero-filled, so that a sub-block shorter than 128 is padded to the transform's length.
        std::array<int32_t, 128> frame{};
        const int32_t* seg = x.data() + b * subLength;
        for (int k = 0; k < subLength; ++k)
        {
            if (k < taper)
                frame[(size_t)k] = mul (seg[k], p.taper[k]);
            else if (k >= subLength - taper)
                frame[(size_t)k] = mul (seg[k], p.taper[subLength - 1 - k]);
            else
                frame[(size_t)k] = seg[k];
        }
        std::array<int32_t, 128> spectrum;
        forwardTransform (frame.data(), spectrum.data());
        // The transform packs its two purely real bins, 0 and 64, into the first two places; the
        // others follow as real and imaginary pairs.
        sum[0] = add (sum[0], mul (spectrum[0], spectrum[0]));
        sum[64] = add (sum[64], mul (spectrum[1], spectrum[1]));
        for (size_t k = 1; k < 64; ++k)
            sum[k] = add (sum[k], add (mul (spectrum[2 * k], spectrum[2 * k]), mul (spectrum[2 * k + 1], spectrum[2 * k + 1])));
    }

    // Bring the new sum and the running average to one exponent, then average.
    const int sumExponent = 2 * n + normShift (largest (sum.data(), recordingCodecBins));
    const int averageExponent = s.spectrumExponent + normShift (largest (s.spectrumAverage, recordingCodecBins));
    const int smaller = std::min (sumExponent, averageExponent);
    const int e = smaller < 2 ? 0 : smaller - 1;
    for (int b = 0; b < recordingCodecBins; ++b)
    {
        sum[(size_t)b] = alignExponent (sum[(size_t)b], e - 2 * n);
        s.spectrumAverage[b] = alignExponent (s.spectrumAverage[b], e - s.spectrumExponent);
    }
    s.spectrumExponent = e;
    // h is the new block's weight, saturated near 1.0, and keep is the rest of 1.0, so the average
    // cannot grow beyond its inputs.
    const int32_t h = shiftLeft (saturate (6 * (int64_t)(p.spectrumAveraging >> 4)), 4);
    const int32_t keep = h < 0 ? q31Max : q31Max - h;
    for (int b = 0; b < recordingCodecBins; ++b)
        s.spectrumAverage[b] = add (mul (h, sum[(size_t)b]), mul (keep, s.spectrumAverage[b]));

    // Smooth over frequency.
    const int32_t* avg = s.spectrumAverage;
    std::array<int32_t, recordingCodecBins> smooth;
    // True when the band from i * A to 2 * i * B has its low end clearly below its high end. The
    // band widens with frequency: for A = 0.5 and B = 0.75, bin 20 averages bins 10 to 30, a total
    // of 21 bins. Both ends stop at bin 64.
    if ((int32_t)(((int64_t)p.smoothingA + 1) / 2) < mul (p.smoothingB, ninetyNinePercent))
    {
        for (int i = 0; i < recordingCodecBins; ++i)
        {
            const auto low = (int)std::clamp<int64_t> (((int64_t)i * p.smoothingA + (1ll << 30)) >> 31, 0, 64);
            const auto high = (int)std::clamp<int64_t> (((int64_t)2 * i * p.smoothingB + (1ll << 30)) >> 31, 0, 64);
            int32_t total = 0;
            for (int b = low; b <= high; ++b)
                total = add (total, avg[b]);
            smooth[(size_t)i] = mul (total, divide (1, std::max (1, high - low + 1)));
        }
    }
    else
    {
        // Otherwise a three-point average with weights 1/4, 1/2 and 1/4. At either end the missing
        // neighbour is replaced by the bin itself.
        const auto halve = [] (int32_t a, int32_t b)
        { return (int32_t)(((int64_t)add (a, b) + 1) >> 1); };
        for (int i = 0; i < recordingCodecBins; ++i)
        {
            const int32_t left = avg[std::max (i - 1, 0)];
            const int32_t right = avg[std::min (i + 1, 64)];
            smooth[(size_t)i] = halve (halve (left, right), avg[i]);
        }
    }

    // Magnitude of the inverse filter: one over the square root of the floored power.
    const int ns = normShift (largest (smooth.data(), recordingCodecBins));
    // The floor is a fraction of the strongest bin, but a bin is raised by at most 2^floorShift
    // times its own power. The 1 added to each bin keeps an empty one from reaching the inverse
    // root as zero. One shift ns serves all bins, so their ratios hold.
    const int32_t floorValue = mul (p.floorFactor, shiftLeft (largest (smooth.data(), recordingCodecBins), ns));
    const int l = floorValue == 0 ? 0 : normShift (floorValue);
    std::array<int32_t, recordingCodecBins> magnitude;
    for (int i = 0; i < recordingCodecBins; ++i)
    {
        const int32_t v = shiftLeft (add (smooth[(size_t)i], 1), ns);
        const int32_t lower = std::min (floorValue, shiftLeft (v, p.floorShift));
        const int32_t above = std::max (v, lower);
        const int32_t power = p.floorBlend == q31Max ? above : add (lower, mul (p.floorBlend, sub (above, lower)));
        magnitude[(size_t)i] = invSqrt (power, (l >> 1) + 7);
    }

    // Minimum phase from the Hilbert transform of the log magnitude.
    std::array<int32_t, 128> work;
    for (int k = 0; k < recordingCodecBins; ++k)
        work[(size_t)k] = mul (log2 (magnitude[(size_t)k], 6), lnTwo);
    // The log spectrum is mirrored (entry 127 equals entry 1) to make it a full, even period of
    // 128 for the transform.
    for (int k = 1; k < 64; ++k)
        work[(size_t)(128 - k)] = work[(size_t)k];
    forwardTransform (work.data(), work.data());
    work[0] = 200;
    // Each pair (re, im) becomes (im, -re), a turn by -90 degrees, which is the Hilbert
    // transform's effect on positive frequencies. The real part is saved first because its place
    // is overwritten.
    for (size_t k = 1; k < 64; ++k)
    {
        const int32_t re = work[2 * k];
        work[2 * k] = work[2 * k + 1];
        work[2 * k + 1] = (int32_t)(0u - (uint32_t)re); // a plain negation: -2^31 stays
    }
    std::array<int32_t, 128> phase;
    inverseTransform (work.data(), phase.data());

    // At most 720 steps make a turn, so index + 180 stays at or below 899. In a table of 720 steps
    // per turn, 180 entries ahead is a quarter turn, which makes the sine table serve as a cosine.
    const int turn = std::max<int> (1, std::min<int> (p.sineTableTurn, 720));
    work[0] = magnitude[0];
    work[1] = magnitude[64];
    for (size_t k = 1; k < 64; ++k)
    {
        const int32_t g = mul (phase[k], p.phaseToIndex);
        // Rounding a g of 0x7fff0000 or more would give 0x4000, so it is held at 0x3fff. The
        // remainder keeps the sign of a negative index, hence the added turn: -5 becomes 715 of
        // 720.
        int32_t index = g >= 0x7fff0000 ? 0x3fff : (int32_t)(((int64_t)g + (1 << 16)) >> 17);
        index %= turn;
        if (index < 0)
            index += turn;
        work[2 * k] = mul (magnitude[k], sinTable[index + 180]);
        work[2 * k + 1] = negate (mul (magnitude[k], sinTable[index]));
    }
    // All bins lose the same eight bits, so this scale cancels in the division by impulse[0].
    for (auto& v : work)
        v >>= 8;
    std::array<int32_t, 128> impulse;
    inverseTransform (work.data(), impulse.data());
    if (impulse[0] == 0)
        return false;

    // Scales the impulse response so that its first value counts as 1.0. The quotient is made 2^(t
    // + 3) smaller to stay below one, and the later shift by t + 1 leaves a ratio of 1 at 2^29,
    // the coefficients' scale.
    const int t = normShift (impulse[0]);
    const int32_t r = divide (q31Max >> std::min (t + 3, 31), impulse[0]);
    const int64_t limit = (int64_t{1} << 31) >> std::min (t + 1, 40);
    const int order = orderOf (p);
    std::array<int32_t, recordingCodecOrder> coefficients{};
    for (int k = 0; k < order; ++k)
    {
        // The prediction is the negated tail of the inverse filter. Values whose shift would leave
        // 32 bits saturate first: for t = 3 the limit is 2^27, since 2^27 << 4 is 2^31.
        const int32_t v = mul (r, impulse[(size_t)(k + 1)]);
        if (v >= limit)
            coefficients[(size_t)k] = (int32_t)0x80000001;
        else if (v < -limit)
            coefficients[(size_t)k] = q31Max;
        else
        {
            const auto shifted = (int64_t)v << std::min (t + 1, 32);
            coefficients[(size_t)k] = shifted <= q31Min ? q31Max : (int32_t)-shifted;
        }
    }
    // Fades out the last coefficients; with order 40 and a length of 15 these are 25 to 39.
    const int lag = std::clamp<int> (p.lagWindowLength, 0, std::min (15, order));
    for (int k = 0; k < lag; ++k)
        coefficients[(size_t)(order - lag + k)] = mul (coefficients[(size_t)(order - lag + k)], p.lagWindow[k]);
    std::copy (coefficients.begin(), coefficients.end(), s.nextCoefficients);
    return true;
}

// Moves the step toward the scaled size of the level just decoded, at one rate when the step lies
// below that target and another otherwise, and holds it between the parameters' bounds.
void adaptStep (RecordingCodecState& s, int32_t q)
{
    const auto& p = s.parameters;
    const int64_t doubled = 2 * (int64_t)mul (p.trackingGain, q);
    const int64_t magnitude = doubled < 0 ? -doubled : doubled;
    const int32_t a = magnitude > q31Max ? q31Max : (int32_t)magnitude;
    const int32_t k = s.step < a ? p.trackingAbove : p.trackingBelow;
    const int32_t keep = k < 0 ? q31Max : q31Max - k;
    const int64_t sum = (int64_t)mul (s.step, keep) + mul (k, a);
    if (sum > q31Max)
        s.step = p.stepUpperBound;
    else
        s.step = (int32_t)std::min<int64_t> (std::max<int64_t> (sum, p.stepLowerBound), p.stepUpperBound);
}

int32_t decodeSample (RecordingCodecState& s, int code)
{
    const auto& p = s.parameters;
    const int order = orderOf (p);

    // Coefficients glide toward the newest set.
    const int32_t* coefficients = s.nextCoefficients;
    // At a weight of practically 1.0 the glide is skipped and the newest set is used directly.
    if (p.interpolation < 0x7fffff9b)
    {
        const int32_t keep = p.interpolation < 0 ? q31Max : q31Max - p.interpolation;
        for (int k = 0; k < order; ++k)
            s.workingCoefficients[k] = add (mul (s.workingCoefficients[k], keep), mul (p.interpolation, s.nextCoefficients[k]));
        coefficients = s.workingCoefficients;
    }

    // Prediction from the reconstructed history.
    const int ring = order - 1;
    int32_t sum = mul (coefficients[0], s.previousSample >> 4);
    for (int k = 1; k < order; ++k)
    {
        const int at = ((s.historyIndex - (k - 1)) % ring + ring) % ring;
        sum = add (sum, mul (coefficients[k], s.history[at]));
    }
    if (ring > 0)
    {
        s.historyIndex = (s.historyIndex + 1) % ring;
        s.history[s.historyIndex] = s.previousSample >> 4;
    }
    // The history is divided by 16 and a coefficient of 1.0 is 2^29, a quarter of Q31, so the sum
    // is 1/64 of full scale. The bounds are the last values that can be multiplied by 64 without
    // overflow.
    const int32_t prediction = sum > 0x1ffffff ? q31Max : (sum < -0x2000000 ? q31Min : sum * 64);

    // Dequantise with the step before this sample's adaptation.
    const int bits = std::clamp<int> (p.bitsPerCode, 2, 4);
    const int table = bits - 2;
    const int32_t* levels = bits == 2 ? levels2Bit : (bits == 3 ? levels3Bit : levels4Bit);
    // Codes up to mid are negative and the rest positive, with the smallest levels in the middle.
    // For 4 bits and mid 7, code 7 gives -levels[0], code 8 levels[0] and code 15 levels[7].
    const int mid = std::clamp<int> (p.levelMid[table], 0, (1 << (bits - 1)) - 1);
    int32_t q = 0;
    if (code < (1 << bits))
    {
        q = code > mid ? mul (levels[std::min (code - mid - 1, mid)], s.step) : negate (mul (levels[mid - code], s.step));
        s.invalidCodes = 0;
        adaptStep (s, q);
    }
    else if (++s.invalidCodes == 0)
    {
        adaptStep (s, 0);
    }

    const int32_t sample = sub (mul (p.predictorGain, prediction), q);
    // Prediction and block analysis use the sample before the post filter; the filter shapes only
    // the returned value.
    s.previousSample = sample;
    s.blocks[s.currentBlock][s.blockFill++] = sample;
    if (s.blockFill == recordingCodecBlock)
    {
        s.currentBlock ^= 1;
        s.blockFill = 0;
        ++s.waitingBlocks;
    }
    ++s.sinceRefresh;

    if (p.postFilterShift == 0)
        return sample;
    // A first-order recursive filter whose feedback is the shifted, saturated output. With a shift
    // of 2 the bound is 2^29, beyond which the shift would overflow.
    const int32_t y = sub (add (mul (sample, p.postFilterB0), mul (s.postFilterX1, p.postFilterB1)), mul (s.postFilterY1, p.postFilterA1));
    const int shift = std::clamp<int> (p.postFilterShift, 0, 31);
    const int64_t bound = (int64_t{1} << 31) >> shift;
    const int32_t shifted = y >= bound ? q31Max : (y < -bound ? q31Min : (int32_t)((int64_t)y << shift));
    s.postFilterX1 = sample;
    s.postFilterY1 = shifted;
    return shifted;
}

// Sets the step from the table at each refresh. An index from 0 to 127 is used as it stands; 128
// means none is known, so the current step is snapped to the table entry its logarithm maps to,
// and that index is remembered.
void refreshStep (RecordingCodecState& s)
{
    const auto& p = s.parameters;
    if (s.stepIndex >= 0 && s.stepIndex < 128)
    {
        s.step = p.stepSizes[s.stepIndex];
        return;
    }
    if (s.stepIndex != 128)
        return;
    const int q = std::clamp<int> (p.logQ, 0, 30);
    const int32_t l = log2 (s.step, q);
    const int32_t v = shiftLeft (mul (add (p.stepIndexOffset, l), p.stepIndexScale), q);
    // Rounds to the nearest index. From 0x7f800000 on, rounding would give 128, one past the
    // table.
    const int index = v <= 0 ? 0 : (v >= 0x7f800000 ? 127 : (int)(((int64_t)v + (1 << 23)) >> 24));
    s.step = p.stepSizes[index];
    s.stepIndex = (int16_t)index;
}
} // namespace

// Prepares a state for a new recording, overwriting its parameters and signal state. Returns 0, or
// -1 with the state unchanged when an argument is refused.
int32_t recordingCodecConfigure (const CodecConfig* config, RecordingCodecState* state)
{
    if (config == nullptr)
    {
        printLine ("error - no config!");
        return -1;
    }
    if (config->version != 1 && config->subVersion != 0)
    {
        printLine ("error - unsupported codec version!");
        return -1;
    }
    if ((config->sampleRate != 48000 && config->sampleRate != 44100) || (config->mode != 4 && config->mode != 3) || deviceParameters.transformSize != 128)
    {
        printLine ("error - wrong config!");
        return -1;
    }
    if (state == nullptr)
    {
        printLine ("error - no context pointer!");
        return -1;
    }
    state->parameters = deviceParameters;
    // Only the quantiser changes: the decoder still reads a whole 4-bit field for each 3-bit code.
    if (config->mode == 3)
        state->parameters.bitsPerCode = 3;
    resetCore (*state);
    state->stepIndex = 128;
    state->synchronised = 0;
    return 0;
}

// Decodes whole units, each a control byte and six groups of 8 bytes. Returns the number of
// samples written, or -1 on a bad argument. The output needs room for 96 samples per unit; fewer,
// even none, are written while the decoder waits for a block start.
int32_t recordingCodecDecode (int32_t* out, const uint8_t* body, int32_t length, RecordingCodecState* state)
{
    if (state == nullptr)
    {
        printLine ("error - no context pointer!");
        return -1;
    }
    if (length <= 0 || length % recordingCodecUnitBytes != 0 || body == nullptr || out == nullptr)
    {
        printLine ("error - unexpected nbytes!");
        return -1;
    }

    auto& s = *state;
    int resume = -1; // no group decodes before a resume marker in this call
    int32_t written = 0;
    for (int32_t unit = 0; unit < length; unit += recordingCodecUnitBytes)
    {
        // With the top bit clear the byte carries a step index. With it set, it gives the position
        // within a block in groups of 16 samples, used only until synchronised: 0x83 means 48
        // samples in.
        const uint8_t control = body[unit];
        if ((control & 0x80) == 0)
            s.stepIndex = (int16_t)(control & 0x7f);
        else if (s.synchronised == 0)
            resume = (control & 0x7f) * 16;

        for (int group = 0; group < 6; ++group)
        {
            const uint8_t* bytes = body + unit + 1 + group * 8;
            if (s.synchronised == 0)
            {
                if (resume < 0)
                    continue;
                // Decoding can start only at a block boundary, because the predictor is derived
                // from whole blocks. Skipped groups still advance the position and write no
                // output.
                if (resume % recordingCodecBlock != 0)
                {
                    resume = (resume + 16) % recordingCodecBlock;
                    continue;
                }
                resetCore (s);
                s.synchronised = 1;
            }
            // A block finished by the preceding group is analysed before the next sample is
            // decoded. If no filter can be formed, the previous coefficients stay in use.
            if (s.waitingBlocks > 0)
            {
                if (s.waitingBlocks != 1)
                    printError ("Error in decoder adpcm_update_predictor().");
                else
                {
                    if (!updatePredictor (s))
                        printError ("Error in decoder adpcm_update_predictor().");
                    --s.waitingBlocks;
                }
            }
            if (s.sinceRefresh >= s.parameters.refreshPeriod)
            {
                s.sinceRefresh = 0;
                refreshStep (s);
            }
            // The bytes are assembled lowest first and the codes taken from the low end, so a
            // first byte of 0x21 yields code 1, then code 2.
            uint64_t word = 0;
            for (int b = 7; b >= 0; --b)
                word = (word << 8) | bytes[b];
            for (int c = 0; c < 16; ++c)
                out[written++] = decodeSample (s, (int)((word >> (4 * c)) & 0xf));
            resume = (resume + 16) % recordingCodecBlock;
        }
    }
    return written;
}
} // namespace velk
