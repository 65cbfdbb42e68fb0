#include "audio/effects/AutoGainControl.h"
#include "audio/effects/Compressor.h"
#include "audio/effects/FxBase.h"
#include "audio/effects/FxParameters.h"
#include "audio/effects/Limiter.h"
#include "audio/effects/TruePeakLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace effects_tests
{
/** A bare effect: only the base's "Bypass" parameter. */
struct PlainFx : FxBase
{
    PlainFx()
        : FxBase ("Plain")
    {
    }
};

float dbToGain (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

/** Fills every channel with a constant or a sine of the given peak. */
void fillSine (juce::AudioBuffer<float>& buffer, float peak, double hz, double fs, int64_t offset)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, hz == 0.0 ? peak : peak * (float)std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double)(offset + i) / fs));
}
} // namespace effects_tests

//==============================================================================
TEST (FxParameters, ConvertNormalisedValuesIntoEngineeringValues)
{
    DecibelControl threshold{0.0f, -60.0f, 60.0f, -60.0f, 0.001f};
    DecibelControlParameter thresholdParameter ("Threshold", threshold, 0.0f);
    thresholdParameter.setValue (0.5f);
    EXPECT_NEAR (threshold.dB, -30.0f, 1e-5);
    EXPECT_NEAR (threshold.linear, 0.031623f, 1e-6);
    EXPECT_EQ (thresholdParameter.getName (3), "Thr");
    EXPECT_EQ (thresholdParameter.getName (100), "Threshold");

    RatioControl ratio;
    RatioParameter ratioParameter (ratio);
    const struct
    {
        float x, slope;
    } ratios[] = {{1.0f, 0.9f}, {0.0f, 0.0f}, {0.66667f, 0.8f}};
    for (const auto& r : ratios)
    {
        ratioParameter.setValue (r.x);
        EXPECT_NEAR (ratio.slope, r.slope, 1e-4) << r.x;
    }

    AttackControl attack;
    AttackParameter attackParameter (attack);
    attackParameter.setValue (0.0f); // 0.1 ms is 4.8 samples at 48 kHz: clamped to 1
    EXPECT_FLOAT_EQ (attack.coefficient, 1.0f);
    attackParameter.setValue (1.0f); // 10 ms is 480 samples
    EXPECT_NEAR (attack.coefficient, 8.0f / 480.0f, 1e-6);

    ReleaseControl release;
    ReleaseParameter releaseParameter (release);
    releaseParameter.setValue (0.0f); // 50 ms is 2400 samples
    EXPECT_NEAR (release.coefficient, 0.0019170f, 1e-6);
    EXPECT_FLOAT_EQ (release.stepDb, 0.01f);

    bool soft = true;
    float width = 0.0f;
    CompressorKneeParameter knee (soft, width);
    knee.setValue (0.5f);
    EXPECT_FALSE (soft);
    EXPECT_FLOAT_EQ (width, 1.0f);
    knee.setValue (0.6f);
    EXPECT_TRUE (soft);
    EXPECT_FLOAT_EQ (width, 10.0f);

    const struct
    {
        float magnitude, dB;
    } levels[] = {{0.0f, -100.0f}, {9.9e-6f, -100.0f}, {1.0f, 0.0f}, {0.5f, -6.0206f}};
    for (const auto& l : levels)
        EXPECT_NEAR (gainToDecibels (l.magnitude), l.dB, 1e-4) << l.magnitude;
}

TEST (FxBypass, OnlyValuesAboveHalfBypassAndTheSmootherFollows)
{
    effects_tests::PlainFx fx;
    ASSERT_EQ (fx.getParameters().size(), 1);
    auto* bypassParameter = fx.getBypassParameter();
    ASSERT_NE (bypassParameter, nullptr);
    EXPECT_EQ (bypassParameter->getName (10), "Bypass");
    EXPECT_TRUE (fx.bypass.get());

    bypassParameter->setValue (0.5f);
    EXPECT_FALSE (fx.bypass.get());
    EXPECT_FLOAT_EQ (fx.smoother.target.get(), 0.0f);
    bypassParameter->setValue (0.51f);
    EXPECT_TRUE (fx.bypass.get());
    EXPECT_FLOAT_EQ (fx.smoother.target.get(), 1.0f);
}

TEST (FxBypass, SmootherCoefficientAndRamp)
{
    effects_tests::PlainFx fx;
    EXPECT_NEAR (fx.smoother.getCoefficients().first, 0.0010411f, 1e-7);
    EXPECT_NEAR (fx.smoother.getCoefficients().second, 1.0f - 0.0010411f, 1e-7);

    // A rate of 0 leaves the coefficients as they were.
    fx.setSampleRate (0.0);
    EXPECT_NEAR (fx.smoother.getCoefficients().first, 0.0010411f, 1e-7);
    fx.setSampleRate (96000.0);
    EXPECT_LT (fx.smoother.getCoefficients().first, 0.0006f);
    fx.setSampleRate (48000.0);

    // From 1 to 0: 99 % of the step is covered in about 4400 samples.
    fx.bypass.set (false);
    std::vector<float> ones (8000, 1.0f), out (8000);
    fx.smoother.processMono (ones.data(), out.data(), 8000);
    int reached = -1;
    for (int i = 0; i < 8000 && reached < 0; ++i)
        if (out[(size_t)i] <= 0.01f)
            reached = i;
    EXPECT_NEAR (reached, 4420, 60);

    // At rest the constant paths: 1 copies, 0 clears, others scale.
    fx.smoother.current = 1.0f;
    fx.smoother.target.set (1.0f);
    std::vector<float> in{0.25f, -0.5f, 0.75f};
    std::vector<float> result (3, 9.0f);
    fx.smoother.processMono (in.data(), result.data(), 3);
    EXPECT_EQ (result, in);
    fx.smoother.current = 0.0f;
    fx.smoother.target.set (0.0f);
    fx.smoother.processMono (in.data(), result.data(), 3);
    EXPECT_EQ (result, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

//==============================================================================
TEST (Limiter, DerivedValuesFollowParametersAndRate)
{
    Limiter limiter;
    EXPECT_FLOAT_EQ (limiter.getInputGainDb(), 0.0f);
    EXPECT_FLOAT_EQ (limiter.getCeilingDb(), 0.0f);
    EXPECT_FLOAT_EQ (limiter.getAttackCoefficient(), 1.0f);
    EXPECT_NEAR (limiter.getFallPerSample(), 7.0f / 2400.0f, 1e-7);

    limiter.params.set ({0.25f, 0.5f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ (limiter.getInputGainDb(), -6.0f);
    EXPECT_FLOAT_EQ (limiter.getCeilingDb(), -10.0f);
    EXPECT_NEAR (limiter.getAttackCoefficient(), 8.0f / 48.0f, 1e-5);
    EXPECT_NEAR (limiter.getFallPerSample(), 7.0f / 96000.0f, 1e-8);

    limiter.sampleRate.set (44100.0);
    EXPECT_NEAR (limiter.getAttackCoefficient(), 8.0f / 44.1f, 1e-5);
    EXPECT_NEAR (limiter.getFallPerSample(), 7.0f / 88200.0f, 1e-8);
}

TEST (Limiter, QuietSignalPassesUnchangedAfterTheLookAhead)
{
    Limiter limiter;
    limiter.sampleRate.set (48000.0);
    limiter.numChannels.set (2);
    juce::AudioBuffer<float> buffer (2, 4800);
    effects_tests::fillSine (buffer, effects_tests::dbToGain (-1.5f), 997.0, 48000.0, 0);
    juce::AudioBuffer<float> input (buffer);
    limiter.process (buffer);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < Limiter::lookAhead; ++i)
            EXPECT_EQ (buffer.getSample (c, i), 0.0f);
        for (int i = Limiter::lookAhead; i < 4800; i += 7)
            EXPECT_NEAR (buffer.getSample (c, i), input.getSample (c, i - Limiter::lookAhead), 1e-6) << i;
    }
}

TEST (Limiter, SinglePeakIsHeldNearMinusOneAndTheGainRecovers)
{
    Limiter limiter;
    limiter.sampleRate.set (48000.0);
    limiter.numChannels.set (1);
    juce::AudioBuffer<float> buffer (1, 48000);
    buffer.clear();
    buffer.setSample (0, 1000, 1.0f);
    limiter.process (buffer);

    const float peak = buffer.getSample (0, 1000 + Limiter::lookAhead);
    EXPECT_NEAR (20.0f * std::log10 (peak), -0.9f, 0.1f);
    EXPECT_LT (20.0f * std::log10 (peak), -0.5f);
    // Well within the release time the gain is back at 1 (envelope near 0 dB).
    EXPECT_LT (limiter.getEnvelopeDb(), 0.01f);
}

TEST (Limiter, LongOvershootHoldsTheGainAtTheAverageBetweenPeaks)
{
    Limiter limiter;
    limiter.sampleRate.set (48000.0);
    limiter.numChannels.set (1);
    juce::AudioBuffer<float> buffer (1, 48000);
    const float peak = effects_tests::dbToGain (2.0f); // 3 dB above -1 dBFS
    for (int second = 0; second < 6; ++second)
    {
        effects_tests::fillSine (buffer, peak, 100.0, 48000.0, (int64_t)second * 48000);
        limiter.process (buffer);
    }
    float outPeak = 0.0f;
    for (int i = 0; i < 48000; ++i)
        outPeak = std::max (outPeak, std::abs (buffer.getSample (0, i)));
    EXPECT_NEAR (20.0f * std::log10 (outPeak), -1.0f, 0.3f);

    // Over further cycles the reduction never falls below the overshoot's slow average:
    // the gain stays down between the peaks instead of following every cycle.
    EXPECT_GT (limiter.getAverageDb(), 1.0f);
    float lowestMargin = 100.0f;
    for (int i = 0; i < 4800; ++i)
    {
        limiter.computeGain (std::abs (peak * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * i / 48000.0)));
        lowestMargin = std::min (lowestMargin, limiter.getEnvelopeDb() - limiter.getAverageDb());
    }
    EXPECT_GT (lowestMargin, -0.01f);
}

//==============================================================================
TEST (TruePeakLimiter, QuietSignalPassesBitForBitAfterItsLatency)
{
    TruePeakLimiter limiter;
    limiter.prepare (2, 48000.0, -1.0);
    juce::AudioBuffer<float> buffer (2, 9600);
    effects_tests::fillSine (buffer, effects_tests::dbToGain (-1.5f), 997.0, 48000.0, 0);
    const juce::AudioBuffer<float> input (buffer);
    limiter.process (buffer, 1.0f);
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < TruePeakLimiter::latency; ++i)
            EXPECT_EQ (buffer.getSample (c, i), 0.0f);
        for (int i = TruePeakLimiter::latency; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i - TruePeakLimiter::latency)) << i;
    }
}

TEST (TruePeakLimiter, PeaksBetweenSamplesAreHeldUnderTheCeiling)
{
    // A tone at a quarter of the rate, its samples 45 degrees off its crests: every sample
    // sits at 0.707 of the tone's peak, so a limiter that looks at samples sees 3 dB less
    // than there is.
    const struct
    {
        const char* name;
        double hz, phase;
        float peak;
    } cases[] = {
        {"quarter rate, between the samples", 12000.0, juce::MathConstants<double>::pi / 4.0, 1.2f},
        {"a 5 kHz tone over full scale", 5000.0, 0.3, 1.6f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TruePeakLimiter limiter;
        const double ceilingDb = -1.0;
        limiter.prepare (1, 48000.0, ceilingDb);
        juce::AudioBuffer<float> buffer (1, 48000);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, c.peak * (float)std::sin (2.0 * juce::MathConstants<double>::pi * c.hz * i / 48000.0 + c.phase));
        limiter.process (buffer, 1.0f);

        // The tone's own peak after the limiter, from its in-phase and quadrature parts over
        // the settled second half (whole cycles): its true peak, between samples or not (the
        // look-ahead spans several cycles, so the gain holds still). Four points between
        // samples find a crest to within a few hundredths of a dB.
        double inPhase = 0.0, quadrature = 0.0;
        const int from = 24000, count = 24000;
        for (int i = from; i < from + count; ++i)
        {
            const double w = 2.0 * juce::MathConstants<double>::pi * c.hz * (i - TruePeakLimiter::latency) / 48000.0 + c.phase;
            inPhase += buffer.getSample (0, i) * std::sin (w);
            quadrature += buffer.getSample (0, i) * std::cos (w);
        }
        const double amplitude = 2.0 * std::hypot (inPhase, quadrature) / count;
        EXPECT_LE (20.0 * std::log10 (amplitude), ceilingDb + 0.05);
        EXPECT_GT (20.0 * std::log10 (amplitude), ceilingDb - 0.5) << "held at the ceiling, not far below";
    }
}

TEST (TruePeakLimiter, TheGainIsDownBeforeABurstArrivesAndTheGainArgumentScales)
{
    TruePeakLimiter limiter;
    limiter.prepare (2, 44100.0, -1.0);
    const float ceiling = effects_tests::dbToGain (-1.0f);
    juce::AudioBuffer<float> buffer (2, 44100);
    buffer.clear();
    // Quiet noise, then a burst 20 dB over the ceiling once the gain of 4 is applied.
    juce::Random random (11);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, (random.nextFloat() - 0.5f) * (i >= 2000 && i < 2400 ? 2.0f : 0.02f));
    const juce::AudioBuffer<float> input (buffer);
    limiter.process (buffer, 4.0f);

    float highest = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            highest = std::max (highest, std::abs (buffer.getSample (c, i)));
    EXPECT_LE (highest, ceiling * 1.0001f) << "no sample over the ceiling, the burst's first included";
    // Before the burst and once the gain is home again, the gain of 4 alone.
    for (const int i : {1000, 1900, 40000, 44099})
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), 4.0f * input.getSample (1, i - TruePeakLimiter::latency)) << i;
}

//==============================================================================
TEST (Compressor, RegistersItsParametersAfterBypassAndStartsActive)
{
    CompressorMonoDspProcess compressor;
    const juce::StringArray expected{"Bypass", "Threshold", "Ratio", "Attack", "Release", "Gain", "Knee"};
    ASSERT_EQ (compressor.getParameters().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (compressor.getParameters()[i]->getName (32), expected[i]);
    EXPECT_FALSE (compressor.bypass.get());
    EXPECT_FLOAT_EQ (compressor.smoother.current, 1.0f);
    EXPECT_FLOAT_EQ (compressor.smoother.target.get(), 0.0f);
    EXPECT_EQ (compressor.getName(), "Compressor");
}

TEST (AutoGain, AutoSettlesAtMinusFourteenAndLiftsSilenceByTheMakeUp)
{
    const struct
    {
        float inputDb, outputDb;
    } cases[] = {
        {-15.0f, -14.0f},  // 20 dB over the -35 dB threshold, 5:1, +17 dB make-up
        {-110.0f, -93.0f}, // below 10^-5: no reduction, only the make-up
    };
    for (const auto& c : cases)
    {
        AutoGainControl agc (AutoGainControl::Auto, 0, 48000.0, 32768);
        juce::AudioBuffer<float> buffer (2, 32768);
        juce::MidiBuffer midi;
        for (int block = 0; block < 3; ++block)
        {
            effects_tests::fillSine (buffer, effects_tests::dbToGain (c.inputDb), 0.0, 48000.0, 0);
            agc.processBlock (buffer, midi);
        }
        EXPECT_NEAR (20.0f * std::log10 (std::abs (buffer.getSample (0, 32000))), c.outputDb, 0.05f) << c.inputDb;
        EXPECT_EQ (buffer.getSample (1, 32000), buffer.getSample (0, 32000)) << "same gain on every channel";
    }
}

TEST (AutoGain, FixedGainIsExactAndZeroDecibelsIsBitIdentical)
{
    juce::Random random (7);
    juce::AudioBuffer<float> input (2, 5000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 5000; ++i)
            input.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

    juce::MidiBuffer midi;
    AutoGainControl unity (AutoGainControl::Fixed, 0, 44100.0, 32768);
    juce::AudioBuffer<float> same (input);
    unity.processBlock (same, midi);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (same.getReadPointer (c), input.getReadPointer (c), sizeof (float) * 5000), 0);

    AutoGainControl minusSix (AutoGainControl::Fixed, -6, 44100.0, 32768);
    juce::AudioBuffer<float> lower (input);
    minusSix.processBlock (lower, midi);
    EXPECT_NEAR (minusSix.fixedGain, 0.50119f, 1e-5);
    for (int c = 0; c < 2; ++c)
        EXPECT_FLOAT_EQ (lower.getSample (c, 123), input.getSample (c, 123) * minusSix.fixedGain);
}

TEST (AgcCore, DerivedValuesAndInitialisationResults)
{
    AgcConfig config;
    AgcCore core;
    AgcState state;
    ASSERT_EQ (agcInit (core, state, config, 48000.0f, 32768, 32768), 0);
    EXPECT_EQ (core.historyLength, 2);
    EXPECT_EQ (core.holdUpdates, 4);
    EXPECT_EQ (core.minWindow, 1);
    EXPECT_NEAR (core.noiseRiseCoef, 0.68267f, 1e-5);
    for (float k : {core.levelCoef, core.slowFallCoef, core.slowRiseCoef, core.fastFallCoef, core.fastRiseCoef, core.noiseFallCoef,
                    core.activityRiseCoef, core.activityFallCoef, core.activitySmoothCoef, core.attackCoef, core.releaseCoef, core.gainSmoothCoef})
        EXPECT_FLOAT_EQ (k, 1.0f);
    EXPECT_EQ (state.historyIndex, 2);
    EXPECT_FLOAT_EQ (state.gain, 1.0f);

    const struct
    {
        float fs;
        int frame, update, result, framesPerUpdate, updateSize;
    } cases[] = {
        {48000.0f, 480, 1000, 0, 3, 1440},
        {44100.0f, 32768, 32768, -7, 0, 0},
        {48000.0f, 0, 480, -3, 0, 0},
        {48000.0f, 480, 479, -3, 0, 0},
    };
    for (const auto& c : cases)
    {
        AgcCore k;
        AgcState s;
        EXPECT_EQ (agcInit (k, s, config, c.fs, c.frame, c.update), c.result) << c.frame << " " << c.update;
        if (c.result == 0)
        {
            EXPECT_EQ (k.framesPerUpdate, c.framesPerUpdate);
            EXPECT_EQ (k.updateSize, c.updateSize);
        }
        agcFree (s);
    }
    agcFree (state);
}

TEST (AgcCore, GainStaysWithinThirtyDecibelsAndRemovesSeventeenPercentAboveTarget)
{
    AgcConfig config;
    AgcCore core;
    AgcState state;
    ASSERT_EQ (agcInit (core, state, config, 48000.0f, 480, 480), 0);
    std::vector<float> frame (480);
    float highest = 0.0f;
    for (int update = 0; update < 3000; ++update)
    {
        for (int i = 0; i < 480; ++i)
            frame[(size_t)i] = 1.0e-3f * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (update * 480 + i) / 48000.0);
        agcProcessFrame (core, state, frame.data(), frame.data());
        ASSERT_TRUE (state.updateDue);
        agcUpdate (core, state);
        highest = std::max (highest, state.gain);
    }
    EXPECT_LE (highest, effects_tests::dbToGain (30.0f) * 1.0001f);
    EXPECT_GT (highest, effects_tests::dbToGain (29.0f));

    // Above the target only 17 % of the excess goes: with the gate fully open and a settled
    // detector, the gain is -0.17 × excess.
    agcReset (core, state);
    state.gate = 1.0f;
    state.activity = 1.0f;
    state.detector = 1.0f;
    state.updatePeak = 1.0f;
    state.holdCounter = 0;
    state.level = state.slowEnvelope = state.fastEnvelope = state.noiseFloor = 1.0f;
    agcUpdate (core, state);
    EXPECT_NEAR (20.0f * std::log10 (state.gain), -0.17f * (0.0f - 15.0f + 20.0f), 0.01f);
    agcFree (state);
}

TEST (AutoGain, DynamicFirstBlockIsTheInputAndShortBlocksKeepTheirLength)
{
    AutoGainControl agc (AutoGainControl::Dynamic, 0, 48000.0, 32768);
    ASSERT_EQ (agc.getInitResult(), 0);
    juce::AudioBuffer<float> buffer (2, 1000);
    effects_tests::fillSine (buffer, 0.3f, 440.0, 48000.0, 0);
    juce::AudioBuffer<float> input (buffer);
    juce::MidiBuffer midi;
    agc.processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; i += 13)
            EXPECT_FLOAT_EQ (buffer.getSample (c, i), input.getSample (c, i));
    EXPECT_EQ (buffer.getNumSamples(), 1000);
    EXPECT_NE (agc.getState()->gain, 1.0f) << "the update after the first frame moved the gain";

    // The next block takes the new gain, on both channels alike.
    const float gain = agc.getState()->gain;
    agc.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 500), buffer.getSample (0, 500));
    EXPECT_NEAR (buffer.getSample (0, 500), input.getSample (0, 500) * gain, 1e-5);
}

TEST (AutoGain, DynamicAtAnotherRatePassesBlocksUnchanged)
{
    AutoGainControl agc (AutoGainControl::Dynamic, 0, 44100.0, 32768);
    EXPECT_EQ (agc.getInitResult(), -7);
    juce::AudioBuffer<float> buffer (2, 2000);
    effects_tests::fillSine (buffer, 0.3f, 440.0, 44100.0, 0);
    juce::AudioBuffer<float> input (buffer);
    juce::MidiBuffer midi;
    agc.processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (c), input.getReadPointer (c), sizeof (float) * 2000), 0);
}

TEST (AutoGain, DynamicNoiseFloorSeesTheQuietUpdateAcrossTheTopOfTheHistoryRing)
{
    // 480-sample frames: one update per 10 ms, a history ring of 151 levels written
    // downwards, and a window of the last 50 levels that runs up past the top of the ring
    // and on from its bottom for the updates that follow each pass over index 0.
    AutoGainControl agc (AutoGainControl::Dynamic, 0, 48000.0, 480);
    ASSERT_EQ (agc.getInitResult(), 0);
    const auto& core = *agc.getCore();
    const auto& state = *agc.getState();
    ASSERT_EQ (core.framesPerUpdate, 1);
    ASSERT_EQ (core.historyLength, 150);
    ASSERT_EQ (core.minWindow, 50);
    ASSERT_EQ (core.holdUpdates, 250);

    // A steady 1 kHz tone with 100 ms of silence from update 285: its quiet levels go into
    // the ring at indices 16 down to 7. From update 302 on, the newest entries sit at the
    // top of the ring and the quiet ones only in the part of the window that wraps.
    constexpr int quietFrom = 285, quietTo = 295, wrapFrom = 302, last = 334;
    juce::AudioBuffer<float> block (2, 480);
    juce::MidiBuffer midi;
    std::vector<float> level, noiseFloor;
    int historyIndexAtWrap = -1;
    for (int update = 0; update <= last; ++update)
    {
        const bool quiet = update >= quietFrom && update < quietTo;
        effects_tests::fillSine (block, quiet ? 0.0f : 0.1f, 1000.0, 48000.0, (int64_t)update * 480);
        if (update == wrapFrom)
            historyIndexAtWrap = state.historyIndex;
        agc.processBlock (block, midi);
        level.push_back (state.level);
        noiseFloor.push_back (state.noiseFloor);
    }
    ASSERT_EQ (historyIndexAtWrap, core.historyLength) << "the window starts at the top of the ring";

    float quietest = level[(size_t)quietFrom];
    for (int u = quietFrom; u <= quietTo; ++u)
        quietest = std::min (quietest, level[(size_t)u]);
    ASSERT_LT (quietest, 0.1f * level[(size_t)quietFrom - 1]) << "the silence is in the history";
    ASSERT_GT (level[(size_t)wrapFrom], 0.9f * level[(size_t)quietFrom - 1]) << "the tone is back before the wrap";

    // While the quiet levels are in the window the noise floor keeps falling towards them,
    // 10 % of the way per update, wrapped part or not; a window cut at the top of the ring
    // would have it climb back towards the tone's level from update 302.
    int firstRise = -1;
    for (int u = wrapFrom; u <= last && firstRise < 0; ++u)
        if (noiseFloor[(size_t)u] >= noiseFloor[(size_t)u - 1])
            firstRise = u;
    EXPECT_EQ (firstRise, -1) << "the noise floor rose at this update";
    EXPECT_LT (noiseFloor[(size_t)last] - quietest, 0.05f * (noiseFloor[(size_t)wrapFrom - 1] - quietest));

    // Once the quiet levels have left the window, the floor rises again.
    std::vector<float> later;
    for (int update = last + 1; update < quietTo + 60; ++update)
    {
        effects_tests::fillSine (block, 0.1f, 1000.0, 48000.0, (int64_t)update * 480);
        agc.processBlock (block, midi);
        later.push_back (state.noiseFloor);
    }
    EXPECT_GT (later.back(), later.front());
}
