/*
 * Levels a signal by measuring a band-limited copy of it and multiplying the unfiltered samples by
 * a slowly moving gain. agcInit must return 0 before frames are processed, because it allocates
 * the arrays and resets the state. The caller passes frames to agcProcessFrame, which applies the
 * stored gain and collects a peak, and calls agcUpdate once updateDue is set. agcUpdate turns that
 * peak into level, noise floor and activity, and from these derives the gain for the frames that
 * follow.
 */
#include "audio/effects/AgcCore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Second-order Butterworth filters for 48000 Hz: a 4 kHz low-pass and a 400 Hz high-pass.
constexpr float agcLowPass48k[5] = {0.049489956f, 0.09897991f, 0.049489956f, -1.2796324f, 0.47759226f};
constexpr float agcHighPass48k[5] = {0.9636528f, -1.9273056f, 0.9636528f, -1.925984f, 0.92862707f};

// With a 10 ms period, a time of 40 ms gives a step of 0.25. A time of 0 means an immediate jump
// and skips the division; the cap at 1 stops a period longer than the time from overshooting.
float agcCoefficient (float periodMs, float timeMs)
{
    return timeMs == 0.0f ? 1.0f : std::min (periodMs / timeMs, 1.0f);
}

void agcFollow (float& value, float towards, float k)
{
    value = (1.0f - k) * value + k * towards;
}
} // namespace

void agcFree (AgcState& state)
{
    std::free (state.scaled);
    std::free (state.filtered);
    std::free (state.history);
    state.scaled = state.filtered = state.history = nullptr;
}

int agcInit (AgcCore& core, AgcState& state, const AgcConfig& config, float fs, int32_t frameSize, int32_t updateSize)
{
    if (fs != 48000.0f)
        return -7;
    if (frameSize < 1)
    {
        std::fprintf (stderr, "Invalid framesize (%d)\n", frameSize);
        return -3;
    }
    if (updateSize < frameSize)
    {
        std::fprintf (stderr, "Invalid updatesize (%d)\n", updateSize);
        return -3;
    }

    core.sampleRate = fs;
    core.frameSize = frameSize;
    core.framesPerUpdate = updateSize / frameSize;
    // Rounds the update up to whole frames: frames of 480 and an update of 1000 give 2, then 3
    // frames and 1440 samples.
    if (core.framesPerUpdate * frameSize < updateSize)
    {
        core.framesPerUpdate += 1;
        updateSize = core.framesPerUpdate * frameSize;
    }
    core.updateSize = updateSize;

    const float period = (float)updateSize * 1000.0f / fs;
    core.historyLength = std::max (1L, std::lroundf (1500.0f / period));

    // Arrays of an earlier call are released here, so the pointers must be null or come from this
    // allocation.
    agcFree (state);
    state.scaled = (float*)std::malloc (sizeof (float) * (size_t)frameSize);
    state.filtered = (float*)std::malloc (sizeof (float) * (size_t)frameSize);
    state.history = (float*)std::malloc (sizeof (float) * (size_t)(core.historyLength + 1));
    if (state.scaled == nullptr || state.filtered == nullptr || state.history == nullptr)
    {
        agcFree (state);
        return -2;
    }

    // A 10 ms period gives a hold of 250 updates and a window of 50. The hold outlasts the ring of
    // 151 entries, so the zeros from agcReset are overwritten before the window's minimum is used.
    core.holdUpdates = (int32_t)std::lroundf (2500.0f / period);
    core.minWindow = (int32_t)std::lroundf (500.0f / period);
    std::memcpy (core.lowPass, agcLowPass48k, sizeof (core.lowPass));
    std::memcpy (core.highPass, agcHighPass48k, sizeof (core.highPass));

    core.flags = (uint32_t)config.flags;
    core.inputGain = std::pow (10.0f, config.inputGainDb * 0.05f);
    core.outputGain = std::pow (10.0f, config.outputGainDb * 0.05f);
    core.noiseMargin = std::pow (10.0f, config.noiseMarginDb * 0.05f);
    core.gateLevel = std::pow (10.0f, config.gateLevelDb * 0.05f);
    core.activityScale = config.activityScale;
    core.targetLevelDb = config.targetLevelDb;
    core.peakOffsetDb = config.peakOffsetDb;
    core.maxGainDb = config.maxGainDb;
    core.compressionFactor = config.compressionFactor;
    core.activityExponent = std::round (config.activityExponent);
    core.levelCoef = agcCoefficient (period, config.levelTimeMs);
    core.slowFallCoef = agcCoefficient (period, config.slowFallTimeMs);
    core.slowRiseCoef = agcCoefficient (period, config.slowRiseTimeMs);
    core.fastFallCoef = agcCoefficient (period, config.fastFallTimeMs);
    core.fastRiseCoef = agcCoefficient (period, config.fastRiseTimeMs);
    core.noiseFallCoef = agcCoefficient (period, config.noiseFallTimeMs);
    core.noiseRiseCoef = agcCoefficient (period, config.noiseRiseTimeMs);
    core.activityRiseCoef = agcCoefficient (period, config.activityRiseTimeMs);
    core.activityFallCoef = agcCoefficient (period, config.activityFallTimeMs);
    core.activitySmoothCoef = agcCoefficient (period, config.activitySmoothTimeMs);
    core.attackCoef = agcCoefficient (period, config.attackTimeMs);
    core.releaseCoef = agcCoefficient (period, config.releaseTimeMs);
    core.gainSmoothCoef = agcCoefficient (period, config.gainSmoothTimeMs);

    agcReset (core, state);
    return 0;
}

void agcReset (const AgcCore& core, AgcState& state)
{
    if (state.scaled != nullptr)
        std::memset (state.scaled, 0, sizeof (float) * (size_t)core.frameSize);
    if (state.filtered != nullptr)
        std::memset (state.filtered, 0, sizeof (float) * (size_t)core.frameSize);
    std::memset (state.lowPassState, 0, sizeof (state.lowPassState));
    std::memset (state.highPassState, 0, sizeof (state.highPassState));
    state.gain = state.smoothedGain = core.outputGain;
    state.updatePeak = state.level = state.slowEnvelope = state.fastEnvelope = state.noiseFloor = state.detector = 1.0e-20f;
    state.frameCounter = 0;
    state.updateDue = false;
    state.activity = state.gate = 0.0f;
    state.holdCounter = core.holdUpdates;
    state.historyIndex = core.historyLength;
    if (state.history != nullptr)
        std::memset (state.history, 0, sizeof (float) * (size_t)(core.historyLength + 1));
}

void biquadProcess (const float* k, float* s, const float* in, float* out, int count)
{
    // The feedback terms a1 and a2 are subtracted, with a0 taken as 1. Reading each input before
    // writing its output lets the high-pass run in place.
    const float b0 = k[0], b1 = k[1], b2 = k[2], a1 = k[3], a2 = k[4];
    float x1 = s[0], x2 = s[1], y1 = s[2], y2 = s[3];
    for (int i = 0; i < count; ++i)
    {
        const float x = in[i];
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[i] = y;
    }
    s[0] = x1;
    s[1] = x2;
    s[2] = y1;
    s[3] = y2;
}

void agcProcessFrame (const AgcCore& core, AgcState& state, const float* in, float* out)
{
    const int n = core.frameSize;
    for (int i = 0; i < n; ++i)
        state.scaled[i] = in[i] * core.inputGain;

    // The filtered band serves only the peak measurement; the output is made from the scaled
    // samples.
    biquadProcess (core.lowPass, state.lowPassState, state.scaled, state.filtered, n);
    biquadProcess (core.highPass, state.highPassState, state.filtered, state.filtered, n);

    float peak = 1.0e-20f;
    for (int i = 0; i < n; ++i)
        peak = std::max (peak, std::abs (state.filtered[i]));
    state.updatePeak = std::max (state.updatePeak, peak);

    if (++state.frameCounter == core.framesPerUpdate)
        state.updateDue = true;

    const float g = state.gain;
    for (int i = 0; i < n; ++i)
        out[i] = state.scaled[i] * g;
}

void agcUpdate (const AgcCore& core, AgcState& state)
{
    const float p = state.updatePeak;
    state.updatePeak = 0.0f;
    state.frameCounter = 0;
    state.updateDue = false;

    agcFollow (state.level, p, core.levelCoef);
    const float level = state.level;
    // With the defaults the slow envelope rises over 200 ms and the fast one over 32 ms, so an
    // onset lifts the fast one first.
    agcFollow (state.slowEnvelope, level, state.slowEnvelope > level ? core.slowFallCoef : core.slowRiseCoef);
    agcFollow (state.fastEnvelope, level, state.fastEnvelope > level ? core.fastFallCoef : core.fastRiseCoef);

    // The window of the last minWindow levels runs upward from the newest entry and wraps
    // past the top of the ring (historyLength + 1 entries, written downwards).
    state.history[state.historyIndex] = level;
    float m = level;
    const int ringSize = core.historyLength + 1;
    for (int j = 0; j < core.minWindow; ++j)
        m = std::min (m, state.history[(state.historyIndex + j) % ringSize]);

    float k;
    // During the hold the floor jumps up to the level at once; afterwards it creeps up towards the
    // window's minimum, so short bursts hardly lift it. Falling uses the fall step in both phases.
    if (state.holdCounter > 0)
    {
        m = level;
        state.holdCounter -= 1;
        k = 1.0f;
    }
    else
        k = core.noiseRiseCoef;
    if (state.noiseFloor > m)
        k = core.noiseFallCoef;
    agcFollow (state.noiseFloor, m, k);

    // Quiet steady noise makes envelopes and floor equal, so the default margin of 10 dB (about
    // 3.16) gives a q near 0.32. A sudden louder sound drives the fast envelope past the
    // reference, and q reaches 1.
    const float ref = std::max (state.slowEnvelope + 1.0e-20f, std::min (state.noiseFloor * core.noiseMargin, 1.0f));
    float q = std::clamp (state.fastEnvelope / ref, 0.0f, 1.0f);
    if (core.gateLevel > level)
        q = 0.0f;

    agcFollow (state.activity, q, q > state.activity ? core.activityRiseCoef : core.activityFallCoef);

    // By default an activity of 0.32 gives about 0.16, and from about 0.79 upwards the result is
    // capped at 1.
    const float g = std::min (std::pow (state.activity, core.activityExponent) * core.activityScale, 1.0f);
    if ((core.flags & 2u) != 0)
        agcFollow (state.gate, g, core.activitySmoothCoef);
    else
        state.gate = 1.0f;

    if (--state.historyIndex < 0)
        state.historyIndex = core.historyLength;

    // A gate of 0 stops the detector, which keeps the gain steady through pauses.
    const float kd = state.gate * (p > state.detector ? core.attackCoef : core.releaseCoef);
    state.detector = std::max ((1.0f - kd) * state.detector + kd * p, 1.0e-20f);

    // By default a detector at -25 dB gives an excess of -20 and so 20 dB of gain, while 0 dB
    // gives 5, reduced to 0.85 dB of cut. The detector's lower limit keeps the logarithm finite.
    float excess = 20.0f * std::log10 (state.detector) - core.peakOffsetDb - core.targetLevelDb;
    if (excess > 0.0f)
        excess *= core.compressionFactor;
    const float gainDb = std::clamp (-excess, -core.maxGainDb, core.maxGainDb);
    const float G = std::pow (10.0f, gainDb * 0.05f);

    if ((core.flags & 1u) != 0)
    {
        const float ks = state.gate * core.gainSmoothCoef;
        agcFollow (state.smoothedGain, G, ks);
        state.gain = state.smoothedGain * core.outputGain;
    }
    else
        state.gain = core.outputGain;
}
