#pragma once

#include <cstdint>

// The adaptive gain controller of the export's Dynamic mode: it measures the voice-band
// level of the audio frame by frame, tracks the noise floor and the speech activity, and
// moves the gain towards a target level. Plain records and free functions, one thread.

/** The controller's settings (times in ms, levels in dB). */
struct AgcConfig
{
    int32_t flags = 3; ///< bit 0 adaptive gain, bit 1 activity gating
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    float levelTimeMs = 40.0f;
    float slowFallTimeMs = 40.0f;
    float slowRiseTimeMs = 200.0f;
    float fastFallTimeMs = 25.0f;
    float fastRiseTimeMs = 32.0f;
    float noiseFallTimeMs = 100.0f;
    float noiseRiseTimeMs = 1000.0f;
    float noiseMarginDb = 10.0f;
    float activityScale = 1.6f;
    float activityExponent = 2.0f;
    float gateLevelDb = -80.0f;
    float activityRiseTimeMs = 100.0f;
    float activityFallTimeMs = 100.0f;
    float activitySmoothTimeMs = 250.0f;
    float targetLevelDb = -20.0f;
    float peakOffsetDb = 15.0f;
    float maxGainDb = 30.0f;
    float attackTimeMs = 40.0f;
    float releaseTimeMs = 105.0f;
    float compressionFactor = 0.17f;
    float gainSmoothTimeMs = 0.0f;
};

/** Values derived once from the config by agcInit. */
struct AgcCore
{
    float sampleRate = 0.0f;
    int32_t frameSize = 0, updateSize = 0, framesPerUpdate = 0;
    uint32_t flags = 0;
    float inputGain = 1.0f, outputGain = 1.0f;
    float lowPass[5] = {};
    float highPass[5] = {};
    float levelCoef = 1.0f;
    int32_t holdUpdates = 0;
    float slowFallCoef = 1.0f, slowRiseCoef = 1.0f, fastFallCoef = 1.0f, fastRiseCoef = 1.0f;
    float noiseFallCoef = 1.0f, noiseRiseCoef = 1.0f, noiseMargin = 1.0f;
    float activityScale = 1.0f, activityExponent = 1.0f, gateLevel = 0.0f;
    float activityRiseCoef = 1.0f, activityFallCoef = 1.0f, activitySmoothCoef = 1.0f;
    int32_t historyLength = 1, minWindow = 1;
    float targetLevelDb = 0.0f, peakOffsetDb = 0.0f, maxGainDb = 0.0f;
    float attackCoef = 1.0f, releaseCoef = 1.0f, compressionFactor = 0.0f, gainSmoothCoef = 1.0f;
};

/** The running state; its arrays are owned (C allocator) and freed by agcFree. */
struct AgcState
{
    float gain = 1.0f;
    float* scaled = nullptr;
    float* filtered = nullptr;
    float updatePeak = 0.0f;
    int32_t frameCounter = 0;
    bool updateDue = false;
    float lowPassState[4] = {};
    float highPassState[4] = {};
    float level = 0.0f;
    int32_t holdCounter = 0;
    float slowEnvelope = 0.0f, fastEnvelope = 0.0f, noiseFloor = 0.0f, activity = 0.0f, gate = 0.0f;
    int32_t historyIndex = 0;
    float* history = nullptr;
    float detector = 0.0f, smoothedGain = 1.0f;
};

/** Derives the core from the config and allocates the state's arrays. Returns 0, or -7 for
    a rate other than 48000 Hz, -3 for an invalid frame or update size, -2 without memory. */
int agcInit (AgcCore& core, AgcState& state, const AgcConfig& config, float sampleRate, int32_t frameSize, int32_t updateSize);
/** Clears the state to its start (in the hold phase). */
void agcReset (const AgcCore& core, AgcState& state);
/** Processes exactly frameSize samples; in and out may be the same array. */
void agcProcessFrame (const AgcCore& core, AgcState& state, const float* in, float* out);
/** Computes the gain for the next frames from the peaks of the last update. */
void agcUpdate (const AgcCore& core, AgcState& state);
/** Direct form I biquad; the state (x1, x2, y1, y2) carries over between calls. */
void biquadProcess (const float* coefficients, float* filterState, const float* in, float* out, int count);
/** Frees the state's arrays and sets them to null. */
void agcFree (AgcState& state);
