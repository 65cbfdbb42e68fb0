// The file stream's read held inside the file (a stalled drive): the message thread's calls
// (a seek after a click, the channel count, the next recording) return while the read still
// waits, and once the file answers the stream plays from where the message thread asked,
// not the block the held read was fetching.
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/streams/FileInputAudioStream.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace
{
constexpr int rampScale = 480000;

/** The gate the held file's reads wait at, shared by its readers. */
struct ReadGate
{
    juce::WaitableEvent entered{true};
    juce::WaitableEvent released{true};
    std::atomic<bool> inside{false};
    std::atomic<int> reads{0};
};

/** A WAV reader whose reads wait at the gate until the test opens it. */
class HeldReader final : public juce::AudioFormatReader
{
public:
    HeldReader (std::unique_ptr<juce::AudioFormatReader> wrapped, std::shared_ptr<ReadGate> g)
        : juce::AudioFormatReader (nullptr, "held WAV")
        , inner (std::move (wrapped))
        , gate (std::move (g))
    {
        sampleRate = inner->sampleRate;
        bitsPerSample = inner->bitsPerSample;
        lengthInSamples = inner->lengthInSamples;
        numChannels = inner->numChannels;
        usesFloatingPointData = inner->usesFloatingPointData;
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                      int numSamples) override
    {
        ++gate->reads;
        gate->inside = true;
        gate->entered.signal();
        gate->released.wait (20000); // the test opens it; never for good
        gate->inside = false;
        return inner->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples);
    }

private:
    std::unique_ptr<juce::AudioFormatReader> inner;
    std::shared_ptr<ReadGate> gate;
};

struct HeldWavFormat final : velk::CheckedWavAudioFormat
{
    explicit HeldWavFormat (std::shared_ptr<ReadGate> g)
        : gate (std::move (g))
    {
    }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStream) override
    {
        std::unique_ptr<juce::AudioFormatReader> inner (velk::CheckedWavAudioFormat::createReaderFor (stream, deleteStream));
        return inner != nullptr ? new HeldReader (std::move (inner), gate) : nullptr;
    }

    std::unique_ptr<juce::AudioFormatReader> createReaderWithMetadata (juce::InputStream* stream, Metadata wanted) override
    {
        auto inner = velk::CheckedWavAudioFormat::createReaderWithMetadata (stream, wanted);
        return inner != nullptr ? std::make_unique<HeldReader> (std::move (inner), gate) : nullptr;
    }

    std::shared_ptr<ReadGate> gate;
};
} // namespace

TEST (FileInputHeldRead, TheMessageThreadsCallsReturnWhileAReadIsHeldAndTheSeekAskedMeanwhilePlays)
{
    testing_support::TempDirectory temp;
    const auto ramp = emulators::recordings::stereoWav (temp.dir.getChildFile ("ramp.wav"), 48000.0, 4 * 48000, [] (int i)
                                                        { return (float)i / (float)rampScale; });
    auto gate = std::make_shared<ReadGate>();
    juce::AudioFormatManager formats;
    formats.registerFormat (new HeldWavFormat (gate), true);

    juce::TimeSliceThread thread ("held read");
    thread.startThread();
    auto stream = std::make_unique<FileInputAudioStream> (thread, formats, true);
    stream->sampleRate.set (48000.0);
    stream->blockSize.set (1024);
    stream->files.set ({ramp.getFullPathName()});
    ASSERT_TRUE (gate->entered.wait (10000)) << "the slice reached the file";
    ASSERT_TRUE (gate->inside.load());

    // The message thread goes on while the file does not answer.
    constexpr uint64_t asked = 96000;
    stream->setPosition (asked, true);
    EXPECT_EQ (stream->getNumChannels(), 2);
    EXPECT_FALSE (stream->usesFloatingPointData());
    stream->reset();
    stream->setPosition (asked, true);
    EXPECT_TRUE (gate->inside.load()) << "every call above returned while the read was held";

    // The file answers: the block the held read fetched (from 0) is dropped, and the ring
    // fills from the position asked.
    gate->released.signal();
    ASSERT_TRUE (testing_support::waitUntil ([&]
                                             { return stream->getNumReady() >= 1024; },
                                             10000));
    juce::AudioBuffer<float> block (2, 1024);
    stream->read (block);
    EXPECT_NEAR ((double)block.getSample (0, 0) * rampScale, (double)asked, 1.0);
    EXPECT_NEAR ((double)block.getSample (1, 1023) * rampScale, (double)(asked + 1023), 1.0);
    EXPECT_FALSE (stream->hasError());

    stream.reset();
    thread.stopThread (10000);
}
