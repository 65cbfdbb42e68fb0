/*
 * Writes two generated recordings, one per stream type, and reads them at random positions from
 * four threads: two share one reader of the first file, two open their own readers of the second
 * through the same format object. Failed reads go into one atomic count, checked after all threads
 * have joined. The samples are not compared, so the test shows that reads succeed, not what they
 * deliver.
 */
#include "audio/formats/UGGEncoderAudioFormat.h"

#include "TempDirectory.h"
#include "emulators/audio/UggRecordingBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
namespace ugg = emulators::ugg;
}

// The player's thread, the waveform thread and the scanner read recordings at once: one
// reader shared by two threads, and readers of their own advancing the one dither source.
TEST (UggCodedReaderThreads, ReadersOnSeveralThreadsDeliverEveryRead)
{
    testing_support::TempDirectory temp;
    const auto codecFile = temp.dir.getChildFile ("REC0001.UGG");
    const auto sheersndFile = temp.dir.getChildFile ("REC0002.UGG");
    const auto codecBytes = ugg::recording (ugg::Stream::recordingCodec, ugg::paged (ugg::noisePackets (ugg::Stream::recordingCodec, 24, 1), 3));
    const auto sheersndBytes = ugg::recording (ugg::Stream::sheersnd, ugg::paged (ugg::noisePackets (ugg::Stream::sheersnd, 48, 2), 4));
    codecFile.replaceWithData (codecBytes.getData(), codecBytes.getSize());
    sheersndFile.replaceWithData (sheersndBytes.getData(), sheersndBytes.getSize());

    velk::UGGEncoderAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> shared (format.createReaderFor (new juce::FileInputStream (codecFile), true));
    ASSERT_EQ (shared->lengthInSamples, 24 * 480);

    std::atomic<int> failures{0};
    const auto readAll = [&failures] (juce::AudioFormatReader& reader, int seed)
    {
        // The generator and the buffer belong to the call, so two threads in here share no more
        // than the reader and the count.
        juce::Random random (seed);
        std::vector<int> samples (700);
        int* channels[] = {samples.data()};
        for (int i = 0; i < 200; ++i)
        {
            // nextInt leaves out its bound: with 11520 samples the latest start is 10819 and that
            // read ends at 11519. The bound must be positive, so a recording needs more than 700
            // samples.
            const auto start = (juce::int64)random.nextInt ((int)(reader.lengthInSamples - 700));
            if (!reader.readSamples (channels, 1, 0, start, 700))
                ++failures;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back ([&]
                          { readAll (*shared, 1); });
    threads.emplace_back ([&]
                          { readAll (*shared, 2); });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back ([&, t]
                              {
                                  std::unique_ptr<juce::AudioFormatReader> own (format.createReaderFor (new juce::FileInputStream (sheersndFile), true));
                                  readAll (*own, 10 + t); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (failures.load(), 0);
}
