#pragma once

#include "audio/effects/FxBase.h"

/** A downward compressor with make-up gain; its parameters are registered after "Bypass"
    in the order Threshold, Ratio, Attack, Release, Gain, Knee (indices 1 to 6). A new
    compressor is active: its mix glides from dry to processed over its first samples. */
class CompressorDspProcess : public FxBase
{
public:
    CompressorDspProcess();

    /** Sets parameters 1 to 6 from engineering values (dB, ratio, seconds, dB, knee). */
    void setParameters (float thresholdDb, float ratioValue, float attackSeconds, float releaseSeconds, float makeupDb, bool soft);

    /** Stores the rate in the attack and release and recomputes them; nothing for 0. */
    void setSampleRate (double fs) override;

    DecibelControl threshold{0.0f, -60.0f, 60.0f, -60.0f, 0.001f};
    AttackControl attack;
    ReleaseControl release;
    DecibelControl makeupGain{0.0f, 0.0f, 25.0f, 0.0f, 1.0f};
    RatioControl ratio;
    float envelopeDb = 0.0f;
    bool softKnee = false;
    float kneeWidthDb = 1.0f;
    float holdDb = 0.0f;
};

/** The compressor on one channel: detects on channel 0 of a block and applies the same
    gain to every channel of it, in place (so a stereo image stays where it was). */
class CompressorMonoDspProcess : public CompressorDspProcess
{
public:
    /** One in, one out at that rate and block size. */
    void prepareToPlay (double sampleRate, int blockSize) override;
    /** Compresses the block in place, detecting on channel 0. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using CompressorDspProcess::processBlock;
};
