/*
 * Writes blocks of constant-valued channels into a ring buffer, reads them back and compares
 * single samples. This shows how differing channel counts are mixed and what happens when the ring
 * runs empty or full.
 */
#include "audio/streams/CircularAudioBuffer.h"

#include <gtest/gtest.h>

namespace
{
// The buffer's memory starts uninitialised, so the list needs one value for every channel and no
// more than that.
juce::AudioBuffer<float> filled (int channels, int samples, std::initializer_list<float> perChannel)
{
    juce::AudioBuffer<float> b (channels, samples);
    int c = 0;
    for (float v : perChannel)
        juce::FloatVectorOperations::fill (b.getWritePointer (c++), v, samples);
    return b;
}
} // namespace

TEST (CircularAudioBuffer, ChannelCountsMeetAtEqualLoudness)
{
    struct Case
    {
        int ringChannels;
        juce::AudioBuffer<float> source;
        int outChannels;
        std::vector<float> expected;
    };
    std::vector<Case> cases;
    cases.push_back ({2, filled (1, 8, {0.8f}), 2, {0.4f, 0.4f}});       // mono into stereo: half in each
    cases.push_back ({2, filled (2, 8, {0.2f, 0.6f}), 1, {0.4f}});       // stereo out as mono: the average
    cases.push_back ({1, filled (2, 8, {0.2f, 0.6f}), 1, {0.4f}});       // stereo into mono: half of each
    cases.push_back ({2, filled (2, 8, {0.2f, 0.6f}), 2, {0.2f, 0.6f}}); // equal counts: unchanged

    for (auto& c : cases)
    {
        CircularAudioBuffer ring (64, c.ringChannels);
        ring.write (c.source);
        juce::AudioBuffer<float> out (c.outChannels, 8);
        ring.read (out);
        // Sample 5 stands for the whole channel, since every channel is constant.
        for (int ch = 0; ch < c.outChannels; ++ch)
            EXPECT_NEAR (out.getSample (ch, 5), c.expected[(size_t)ch], 1e-6f) << c.ringChannels << " ring channels, out " << ch;
    }
}

TEST (CircularAudioBuffer, AShortReadEndsInSilenceAndAFullRingDropsTheRest)
{
    CircularAudioBuffer ring (1024, 1);
    // One slot of the 1024 stays unused.
    EXPECT_EQ (ring.getFreeSpace(), 1023);
    ring.write (filled (1, 600, {0.5f}));

    // Prefilled with 0.9, so the zeros from sample 600 on must come from the read itself.
    auto out = filled (1, 1000, {0.9f});
    ring.read (out);
    EXPECT_FLOAT_EQ (out.getSample (0, 599), 0.5f);
    EXPECT_FLOAT_EQ (out.getSample (0, 600), 0.0f);
    EXPECT_FLOAT_EQ (out.getSample (0, 999), 0.0f);

    // The earlier read emptied the ring, so 1023 of these 2000 samples fit.
    ring.write (filled (1, 2000, {0.1f}));
    EXPECT_EQ (ring.getNumReady(), 1023);
}
