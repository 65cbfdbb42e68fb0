#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

/** Blocks of multichannel float audio pulled from a source or pushed into a sink, so that
    the exporter and the players move audio without knowing what lies behind a stream. */
class AudioStream
{
public:
    virtual ~AudioStream() = default;

    /** Returns the samples that write can take now. */
    virtual int64_t getFreeSpace() = 0;
    /** Takes the buffer's samples, all channels. */
    virtual void write (const juce::AudioBuffer<float>& source) = 0;
    /** Returns the samples that read can deliver now; -1 for an endless source. */
    virtual int64_t getNumReady() = 0;
    /** Fills the buffer with up to its length of samples; the rest stays silent. */
    virtual void read (juce::AudioBuffer<float>& destination) = 0;
    /** Goes back to the start (sources) or finishes (sinks). */
    virtual void reset() = 0;
};
