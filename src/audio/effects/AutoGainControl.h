#pragma once

#include "audio/effects/AgcCore.h"
#include "audio/effects/Compressor.h"

#include <memory>

/** The export's gain stage ("AGC"): Auto (a fixed compressor with make-up gain), Dynamic
    (the adaptive controller, 48000 Hz only) or Fixed (a constant gain). Auto and Dynamic
    detect on channel 0 and apply the same gain to every channel. One export job, one
    thread; processing allocates nothing. */
class AutoGainControl : public FxBase
{
public:
    /** The export settings' gainMode values. */
    enum Mode : int32_t
    {
        Off = 1,
        Auto = 2,
        Dynamic = 3,
        Fixed = 4
    };

    /** Builds the stage for one job: blocks are at most blockSize samples. */
    AutoGainControl (int32_t mode, int32_t gainDb, double sampleRate, int32_t blockSize);
    ~AutoGainControl() override;

    /** Processes the block in place by mode; the MIDI buffer is ignored. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using FxBase::processBlock;

    /** Returns agcInit's result for Dynamic (0 in other modes). */
    int getInitResult() const noexcept { return initResult; }

    const int32_t mode;
    const float fixedGain;

    /** The adaptive controller's records (Dynamic only), for checks. */
    const AgcCore* getCore() const noexcept { return core.get(); }
    const AgcState* getState() const noexcept { return state.get(); }

private:
    void processDynamic (juce::AudioBuffer<float>& buffer, int start, int count);

    std::unique_ptr<CompressorMonoDspProcess> compressor;
    std::unique_ptr<AgcConfig> config;
    std::unique_ptr<AgcCore> core;
    std::unique_ptr<AgcState> state;
    juce::AudioBuffer<float> frameBuffer;
    int32_t frameSize = 0;
    int initResult = 0;
};
