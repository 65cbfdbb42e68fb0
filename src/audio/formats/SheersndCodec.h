#pragma once

#include <cstdint>

// The consoles' second recording codec ("Sheersnd" streams of ".UGG" recordings): 4-bit
// ADPCM in blocks of 204 samples with a backward-adaptive step, a 13-stage adaptive
// lattice predictor and a little dither. Each block's header hints the step size, so
// decoding may start at any block.
namespace velk
{
constexpr int sheersndStages = 13;
constexpr int sheersndBlockBytes = 105;
constexpr int sheersndBlockSamples = 204;
/** The size of the state block that callers own. */
constexpr int sheersndStateBytes = 830;

/** The per-sample state: step size and lattice. */
struct SheersndStepRecord
{
    int32_t step;
    int32_t stepExponent;
    int32_t prediction;
    int32_t contribution[sheersndStages];
    int32_t reflection[sheersndStages];
    int32_t delayedBackward[sheersndStages];
    int32_t energy[sheersndStages];
    int32_t energyExponent[sheersndStages];
    int32_t forwardError;
    int32_t backwardError;
    int32_t dither;
    int32_t blockCounter; ///< 0 to 13: the lattice stage a block value may re-seed
};

/** The constants of the per-sample step. */
struct SheersndCoefficients
{
    int32_t leakA;
    int32_t leakB;
    int32_t lambdaA[sheersndStages];
    int32_t lambdaB[sheersndStages];
    double codebookConstant;
    int32_t constants[4];
};

struct SheersndState
{
    uint8_t ready;
    int32_t sampleRate;
    uint8_t codebookLength;
    SheersndStepRecord stepRecord;
    SheersndCoefficients coefficients;
};
static_assert (sizeof (SheersndState) <= sheersndStateBytes);

/** Sets a zero-filled state up for a stream of the given rate. */
void sheersndSetUp (SheersndState& state, int32_t sampleRate);

/** Decodes a page body of 105-byte blocks into Q31 samples; returns the count written, -1
    when the state is not ready, or 0 when its codebook length is not 8. */
int32_t recordingCodecAdpcmLoop (int32_t* out, const uint8_t* body, int32_t length, SheersndState* state);

/** The per-sample step for one code word; prints "Codebook length not supported " and
    returns 0 for a codebook length other than 8 or 5. */
int32_t recordingCodecDecodeCodebook (uint32_t codeWord, int codebookLength, uint8_t blockFlags, SheersndStepRecord& step,
                                      SheersndCoefficients& coefficients);

/** The process-wide dither generator that every decoder advances; its value, for tests,
    since decoded samples depend on the order of reads. */
uint32_t sheersndNoiseValue();
void setSheersndNoiseValue (uint32_t value);
} // namespace velk
