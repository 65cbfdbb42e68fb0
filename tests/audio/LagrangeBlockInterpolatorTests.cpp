#include "audio/streams/LagrangeBlockInterpolator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** One call: output samples asked for, input samples said to be there (input is always
    given in full behind them), and whether both sides reset first. */
struct Call
{
    int numOutput;
    int numInputAvailable;
    bool resetFirst = false;
};

struct Case
{
    const char* what;
    double speed;
    int channels;
    std::vector<Call> calls;
};

/** Runs the calls through the framework's interpolators, one per channel, and through the
    block interpolator, on the same noise; expects the same bits and the same input use. */
void expectSameAsFramework (const Case& k)
{
    SCOPED_TRACE (k.what);
    juce::Random random (90);
    std::vector<juce::LagrangeInterpolator> reference ((size_t)k.channels);
    LagrangeBlockInterpolator ours;
    ours.prepare (k.channels);

    int callIndex = 0;
    for (const auto& call : k.calls)
    {
        SCOPED_TRACE ("call " + std::to_string (callIndex++));
        if (call.resetFirst)
        {
            for (auto& r : reference)
                r.reset();
            ours.reset();
        }
        // The framework may read one sample more than it is said to have.
        const int inputLength = juce::jmax (call.numInputAvailable, 1) + 8;
        juce::AudioBuffer<float> input (k.channels, inputLength);
        for (int c = 0; c < k.channels; ++c)
            for (int i = 0; i < inputLength; ++i)
                input.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * (i % 97 == 0 ? 40.0f : 1.0f));
        input.setSample (0, 0, -0.0f);

        juce::AudioBuffer<float> expected (k.channels, call.numOutput), actual (k.channels, call.numOutput);
        int expectedUsed = 0;
        for (int c = 0; c < k.channels; ++c)
            expectedUsed = reference[(size_t)c].process (k.speed, input.getReadPointer (c), expected.getWritePointer (c), call.numOutput, call.numInputAvailable, 0);
        std::vector<float*> outputs;
        for (int c = 0; c < k.channels; ++c)
            outputs.push_back (actual.getWritePointer (c));
        const int used = ours.process (k.speed, input.getArrayOfReadPointers(), outputs.data(), call.numOutput, call.numInputAvailable);

        EXPECT_EQ (used, expectedUsed);
        for (int c = 0; c < k.channels; ++c)
            EXPECT_EQ (std::memcmp (expected.getReadPointer (c), actual.getReadPointer (c), sizeof (float) * (size_t)call.numOutput), 0) << "channel " << c;
    }
}
} // namespace

TEST (LagrangeBlockInterpolator, SameSamplesAsTheFrameworksInterpolatorBitForBit)
{
    const std::vector<Case> cases = {
        // The stream's own use: whole blocks at the file's rate, a 48 kHz file exported at 44.1 kHz.
        {"48 to 44.1 kHz in stream blocks", 48000.0 / 44100.0, 2, {{65536, 71332}, {65536, 71332}, {65536, 71331}, {65536, 71332, true}, {65536, 71332}}},
        {"44.1 to 48 kHz", 44100.0 / 48000.0, 2, {{4096, 3763}, {4096, 3763}, {4096, 3764}}},
        {"96 to 44.1 kHz, one channel", 96000.0 / 44100.0, 1, {{1000, 2177}, {1000, 2177}}},
        {"four channels", 48000.0 / 22050.0, 4, {{500, 1089}, {500, 1089}}},
        // Calls shorter than the five samples the interpolator holds, so that its window
        // spans the held samples, the input and what lies past it.
        {"tiny calls", 48000.0 / 44100.0, 2, {{1, 1}, {2, 2}, {3, 3}, {1, 2}, {4, 5}, {7, 7}, {2, 3}}},
        {"input runs short: zeros past it", 48000.0 / 44100.0, 2, {{100, 40}, {100, 3}, {100, 109}}},
        {"no input said to be there", 48000.0 / 44100.0, 2, {{3, 0}, {10, 11}}},
        {"nothing asked", 1.5, 2, {{0, 10}, {10, 15}}},
        {"slow speeds hold samples over several outputs", 0.25, 2, {{64, 16}, {64, 16}, {64, 16}}},
        {"whole-number speed", 2.0, 2, {{64, 128}, {64, 128, true}, {64, 128}}},
        {"reset between calls", 48000.0 / 44100.0, 3, {{300, 327}, {300, 327, true}, {300, 326}}},
    };
    for (const auto& k : cases)
        expectSameAsFramework (k);
}
