#pragma once

#include "audio/streams/AudioStream.h"

#include <vector>

/** A ring of audio with one writer and one reader; the indices are atomics, so read and
    write need no lock between them. At most capacity - 1 samples are held. */
class CircularAudioBuffer : public AudioStream,
                            public juce::AbstractFifo
{
public:
    /** Allocates numChannels x capacity samples (not cleared). */
    CircularAudioBuffer (int capacity, int numChannels);

    /** Returns capacity - ready - 1. */
    int64_t getFreeSpace() override;
    /** Adds up to the free space of the source into the ring; the rest is dropped. */
    void write (const juce::AudioBuffer<float>& source) override;
    /** Returns the samples in the ring. */
    int64_t getNumReady() override;
    /** Clears the destination, then adds up to its length of ready samples into it. */
    void read (juce::AudioBuffer<float>& destination) override;
    /** Empties the ring. */
    void reset() override;

    /** Returns the ring's channel count. */
    int getNumChannels() const noexcept { return (int)channels.size(); }

private:
    juce::AudioBuffer<float> ring;
    std::vector<float*> channels;
};

/** Calls fn (sourceChannel, destinationChannel) for each pairing of a buffer of `from`
    channels with one of `to` channels: both indices step on together but stay at their
    last channel, so two into one sums both and one into two copies into both. */
template <typename Fn>
void forEachChannelPairing (int from, int to, Fn&& fn)
{
    if (from <= 0 || to <= 0)
        return;
    for (int s = 0, d = 0;; ++s, ++d)
    {
        s = juce::jmin (s, from - 1);
        d = juce::jmin (d, to - 1);
        fn (s, d);
        if (s == from - 1 && d == to - 1)
            break;
    }
}
