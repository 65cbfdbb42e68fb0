#pragma once

// The program's WAV format, whose opens of one file wait until the test lets them go: a
// header read on a stalled drive. The wait is bounded, so an open made on the message
// thread fails the test rather than hanging it.

#include "audio/formats/CheckedWavAudioFormat.h"
#include "sync/RegularFile.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace testing_support
{
/** The program's WAV format, whose opens of one file wait until the test lets them go. */
struct OpenHeldWav final : velk::CheckedWavAudioFormat
{
    explicit OpenHeldWav (juce::File file)
        : held (std::move (file))
    {
    }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStream) override
    {
        holdTheOpen (stream);
        return velk::CheckedWavAudioFormat::createReaderFor (stream, deleteStream);
    }

    std::unique_ptr<juce::AudioFormatReader> createReaderWithMetadata (juce::InputStream* stream, Metadata wanted) override
    {
        holdTheOpen (stream);
        return velk::CheckedWavAudioFormat::createReaderWithMetadata (stream, wanted);
    }

    void holdTheOpen (const juce::InputStream* stream)
    {
        if (fileOfStream (stream) != held)
            return;
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            openedOnMessageThread = true;
        entered.signal();
        released.wait (20000); // the test lets it go; never for good
    }

    const juce::File held;
    std::atomic<bool> openedOnMessageThread{false};
    juce::WaitableEvent entered{true}, released{true};
};
} // namespace testing_support
