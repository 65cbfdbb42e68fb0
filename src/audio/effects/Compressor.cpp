/*
 * Reduces loud passages sample by sample in decibels, then adds make-up gain and blends the result
 * with the dry signal. Settings arrive as normalised parameters, and setSampleRate recomputes the
 * attack and release, so it has to run before audio at a new rate. processBlock keeps its
 * envelope, hold value and mix between blocks, so the gain runs on smoothly across block borders.
 */
#include "audio/effects/Compressor.h"

#include <algorithm>
#include <cmath>

CompressorDspProcess::CompressorDspProcess()
    : FxBase ("Compressor")
{
    updateAttackControl (attack);
    updateReleaseControl (release);
    addParameter (new DecibelControlParameter ("Threshold", threshold, 0.0f));
    addParameter (new RatioParameter (ratio));
    addParameter (new AttackParameter (attack));
    addParameter (new ReleaseParameter (release));
    addParameter (new DecibelControlParameter ("Gain", makeupGain, 0.0f));
    addParameter (new CompressorKneeParameter (softKnee, kneeWidthDb));
    if (auto* bypassParameter = getBypassParameter())
        bypassParameter->setValueNotifyingHost (0.0f);
    bypass.set (false);
}

void CompressorDspProcess::setParameters (float thresholdDb, float ratioValue, float attackSeconds, float releaseSeconds, float makeupDb, bool soft)
{
    const auto& p = getParameters();
    // Index 0 is the bypass parameter. The inverse curves map to 0..1: a ratio of 5 gives sqrt (4
    // / 9), about 0.67, 0.010 s of attack gives 1 and 0.05 s of release gives 0. A ratio below 1
    // or a time of 0 has no valid position.
    p[1]->setValue ((thresholdDb - threshold.minDb) / threshold.rangeDb);
    p[2]->setValue (std::sqrt ((ratioValue - 1.0f) / 9.0f));
    p[3]->setValue (std::log10 (attackSeconds / 0.0001f) / std::log10 (100.0f));
    p[4]->setValue (std::log10 (releaseSeconds / 0.05f) / std::log10 (40.0f));
    p[5]->setValue ((makeupDb - makeupGain.minDb) / makeupGain.rangeDb);
    p[6]->setValue (soft ? 1.0f : 0.0f);
}

void CompressorDspProcess::setSampleRate (double fs)
{
    if (fs == 0.0)
        return;
    FxBase::setSampleRate (fs);
    attack.sampleRate = release.sampleRate = (float)fs;
    updateAttackControl (attack);
    updateReleaseControl (release);
}

void CompressorMonoDspProcess::prepareToPlay (double fs, int blockSize)
{
    setRateAndBufferSizeDetails (fs, blockSize);
    setSampleRate (fs);
    setBlockSize (blockSize);
}

void CompressorMonoDspProcess::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (buffer.getNumChannels() < 1)
        return;
    const auto [c, oneMinusC] = smoother.getCoefficients();
    const float goal = smoother.target.get();
    float mix = smoother.current;
    auto* const* channels = buffer.getArrayOfWritePointers();
    const int numChannels = buffer.getNumChannels();
    const float* x = channels[0];
    const int n = buffer.getNumSamples();

    for (int i = 0; i < n; ++i)
    {
        mix = c * goal + oneMinusC * mix;
        const float s = x[i];
        const float levelDb = gainToDecibels (std::abs (s));
        float over = std::clamp (levelDb - threshold.dB, 0.0f, 100.0f);
        // Below the knee width the excess bends quadratically: for a width of 1 dB, an excess of
        // 0.5 becomes 0.25. Both curves meet at the width, and a width of 0 never reaches the
        // division.
        if (kneeWidthDb > over)
            over = over * over / kneeWidthDb;
        const float reduction = over * ratio.slope;
        if (reduction > envelopeDb)
        {
            envelopeDb = std::min ((1.0f - attack.coefficient) * envelopeDb + attack.coefficient * reduction, reduction);
            holdDb = envelopeDb;
        }
        else
        {
            // The envelope follows the sinking hold value, not the reduction, so recovery starts
            // gently; stepDb lowers that target by a fixed amount per sample.
            envelopeDb = (1.0f - release.coefficient) * envelopeDb + release.coefficient * holdDb;
            holdDb = std::max (holdDb - release.stepDb, 0.0f);
        }
        const float wet = std::pow (10.0f, (makeupGain.dB - envelopeDb) / 20.0f);
        channels[0][i] = wet * s * (1.0f - mix) + s * mix;
        // Same blend as channel 0, written as one factor.
        const float gain = wet * (1.0f - mix) + mix;
        for (int ch = 1; ch < numChannels; ++ch)
            channels[ch][i] *= gain;
    }
    smoother.current = mix;
    buffer.setNotClear();
}
