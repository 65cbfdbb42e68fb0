/*
 * Chooses one of three gain methods when built and runs blocks through it in place. The
 * constructor creates only the objects its mode needs, so processBlock picks them by the same
 * mode; a mode outside the three leaves the audio unchanged. Dynamic cuts a block into frames and
 * sends each through processDynamic, where channel 0 drives the controller and the other channels
 * follow its gain.
 */
#include "audio/effects/AutoGainControl.h"

#include <cmath>

AutoGainControl::AutoGainControl (int32_t gainMode, int32_t gainDb, double fs, int32_t blockSize)
    : FxBase ("AGC")
    , mode (gainMode)
    , fixedGain (std::pow (10.0f, (float)gainDb / 20.0f))
    , frameSize (blockSize)
{
    setRateAndBufferSizeDetails (fs, blockSize);
    setSampleRate (fs);
    setBlockSize (blockSize);

    if (mode == Auto)
    {
        compressor = std::make_unique<CompressorMonoDspProcess>();
        compressor->setParameters (-35.0f, 5.0f, 0.010f, 0.050f, 17.0f, true);
        compressor->prepareToPlay (fs, blockSize);
    }
    else if (mode == Dynamic)
    {
        config = std::make_unique<AgcConfig>();
        core = std::make_unique<AgcCore>();
        state = std::make_unique<AgcState>();
        // Frame and update are the same size, so an update falls due after each frame.
        initResult = agcInit (*core, *state, *config, (float)fs, blockSize, blockSize);
        if (initResult == 0)
            frameBuffer.setSize (1, blockSize);
    }
}

AutoGainControl::~AutoGainControl()
{
    // AgcState has no destructor that frees its arrays, so they must go before the record does.
    if (state != nullptr)
        agcFree (*state);
}

void AutoGainControl::processDynamic (juce::AudioBuffer<float>& buffer, int start, int count)
{
    float* frame = frameBuffer.getWritePointer (0);
    // Clearing first pads a short last piece with zeros, as agcProcessFrame reads frameSize
    // samples whatever count is.
    frameBuffer.clear();
    juce::FloatVectorOperations::copy (frame, buffer.getReadPointer (0, start), count);
    // The frame's gain is the one the previous update computed: the other channels take
    // the same product of input gain and gain as channel 0.
    const float gain = state->gain * core->inputGain;
    agcProcessFrame (*core, *state, frame, frame);
    if (state->updateDue)
        agcUpdate (*core, *state);
    juce::FloatVectorOperations::copy (buffer.getWritePointer (0, start), frame, count);
    for (int ch = 1; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch, start), gain, count);
}

void AutoGainControl::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    if (n == 0 || buffer.getNumChannels() == 0)
        return;

    switch (mode)
    {
    case Auto:
        compressor->processBlock (buffer, midi);
        break;
    case Dynamic:
        // Without its arrays (a rate other than 48000 Hz) the controller cannot run:
        // the audio passes unchanged.
        if (initResult != 0 || state == nullptr || state->scaled == nullptr)
            return;
        // With frames of 480, a block of 1000 becomes pieces of 480, 480 and 40.
        for (int start = 0; start < n; start += frameSize)
            processDynamic (buffer, start, std::min (frameSize, n - start));
        break;
    case Fixed:
        // A setting of 0 dB gives exactly 1, so the block is left alone.
        if (fixedGain == 1.0f)
            return;
        if (fixedGain == 0.0f)
            buffer.clear();
        else
            buffer.applyGain (fixedGain);
        break;
    default:
        break;
    }
}
