#pragma once

#include <cstdint>

// The consoles' low-delay, backward-adaptive ADPCM codec ("VELKC   " streams of ".UGG"
// recordings). No predictor data travel in the stream: the decoder re-estimates its
// predictor from the spectrum of every block of 288 samples it has reconstructed.
namespace velk
{
/** What recordingCodecConfigure is asked to set up. */
struct CodecConfig
{
    uint16_t version = 1;
    uint16_t subVersion = 0;
    int32_t sampleRate = 48000; ///< 48000 or 44100
    uint8_t mode = 4;           ///< bits per code: 4 or 3
};

/** The codec's parameters, copied into the state at configuration. */
struct RecordingCodecParameters
{
    int32_t sampleRate;
    int16_t transformSize;
    int16_t bins;
    int16_t subBlockLength;
    int16_t subBlocks;
    int16_t sineTableTurn;
    int32_t phaseToIndex;
    int16_t order;
    int32_t interpolation; ///< coefficient interpolation factor per sample
    int32_t spectrumAveraging;
    int32_t smoothingA;
    int32_t smoothingB;
    int32_t floorFactor;
    int16_t floorShift;
    int32_t predictorGain;
    int32_t floorBlend;
    int16_t bitsPerCode;
    int32_t stepLowerBound;
    int32_t stepUpperBound;
    int32_t trackingAbove;
    int32_t trackingBelow;
    int32_t trackingGain;
    int32_t silenceThreshold;
    int16_t refreshPeriod;
    int16_t taperLength;
    int32_t taper[15];
    int16_t lagWindowLength;
    int32_t lagWindow[15];
    int16_t logQ;
    int32_t stepIndexOffset;
    int32_t stepIndexScale;
    int32_t stepSizes[128];
    int16_t postFilterShift;
    int32_t postFilterB0;
    int32_t postFilterB1;
    int32_t postFilterA1;
    int16_t levelMid[4]; ///< for 2-bit, 3-bit, 4-bit and other codes
};

constexpr int recordingCodecOrder = 40;
constexpr int recordingCodecBlock = 288;
constexpr int recordingCodecBins = 65;
constexpr int recordingCodecUnitBytes = 49;
constexpr int recordingCodecUnitSamples = 96;
/** The size of the state block that callers own. */
constexpr int recordingCodecStateBytes = 4272;

/** One decoder's state; callers hand over a zero-filled block of recordingCodecStateBytes. */
struct RecordingCodecState
{
    RecordingCodecParameters parameters;
    int16_t stepIndex;    ///< 0 to 127 a fixed step; 128 adaptive
    int16_t synchronised; ///< the decoder has found its starting point

    int32_t previousSample;
    int32_t history[recordingCodecOrder - 1]; ///< older samples >> 4, a ring
    int32_t historyIndex;
    int32_t blocks[2][recordingCodecBlock];
    int32_t currentBlock;
    int32_t blockFill;
    int32_t waitingBlocks;
    int32_t sinceRefresh;
    int32_t step;
    uint16_t invalidCodes;
    int32_t workingCoefficients[recordingCodecOrder];
    int32_t nextCoefficients[recordingCodecOrder];
    int32_t postFilterX1;
    int32_t postFilterY1;
    int32_t spectrumAverage[recordingCodecBins];
    int32_t spectrumExponent;
};
static_assert (sizeof (RecordingCodecState) <= recordingCodecStateBytes);

/** Sets the decoder up; returns 0, or -1 with its message on the standard output. */
int32_t recordingCodecConfigure (const CodecConfig* config, RecordingCodecState* state);

/** Decodes one packet of 49-byte units into Q31 samples; returns the count written (96 per
    unit once synchronised, none before), or -1 with its message on the standard output. */
int32_t recordingCodecDecode (int32_t* out, const uint8_t* body, int32_t length, RecordingCodecState* state);
} // namespace velk
