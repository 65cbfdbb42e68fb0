/*
 * Checks that FileOutputAudioStream puts the full number of samples in its files whichever thread
 * produces them: a separate one that changes the path between files, or a client on the very
 * background thread the sink was given. Both producers ask getFreeSpace before they write and hold
 * back when there is too little room. Silent blocks are enough, because only sample counts are
 * compared, by reopening the WAV files after close.
 */
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/streams/FileOutputAudioStream.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{
juce::int64 sinkTestFileLength (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    return reader != nullptr ? reader->lengthInSamples : -1;
}

/** A producer on the writer's own thread, as the exporter is: one block per slice, and
    the file closed from inside its slice when all is written. */
struct SliceProducer : juce::TimeSliceClient
{
    SliceProducer (FileOutputAudioStream& s, juce::int64 total)
        : sink (s)
        , remaining (total)
        , block (2, 2048)
    {
        block.clear();
    }

    // Returning 0 asks JUCE to call again as soon as possible; -1 takes the client off the thread.
    // When the sink is short of room the slice ends without waiting, because a wait here would
    // hold up the thread's other clients.
    int useTimeSlice() override
    {
        if (remaining > 0 && sink.getFreeSpace() >= block.getNumSamples())
        {
            sink.write (block);
            // Counts in whole blocks, so a total that is not a multiple of 2048 is rounded up:
            // 3000 would write 4096. The test's 2048 * 200 takes exactly 200 blocks.
            remaining -= block.getNumSamples();
        }
        if (remaining <= 0)
        {
            sink.close();
            // Signalled after close, so a ready future means close has returned. A promise can be
            // set only once; the -1 below prevents a second pass.
            done.set_value();
            return -1;
        }
        return 0;
    }

    FileOutputAudioStream& sink;
    juce::int64 remaining;
    juce::AudioBuffer<float> block;
    std::promise<void> done;
};
} // namespace

TEST (FileSinkThreads, ANewPathWhileTheWriterWritesNeitherBlocksNorLosesAudio)
{
    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::TimeSliceThread thread ("Corvane Background");
    thread.startThread();
    FileOutputAudioStream sink (thread, formats);
    sink.sampleRate.set (48000.0);
    sink.numChannels.set (2);
    sink.blockSize.set (1024);

    // The producer switches files while the writer's thread is busy with the previous one.
    auto producer = std::async (std::launch::async, [&]
                                {
                                    juce::AudioBuffer<float> block (2, 1024);
                                    block.clear();
                                    std::vector<juce::int64> written;
                                    for (int f = 0; f < 6; ++f)
                                    {
                                        // The previous file gets no explicit close, so setting the
                                        // next path has to finish it. Only the sixth is ended by
                                        // close.
                                        sink.path.set (temp.dir.getChildFile ("part" + juce::String (f) + ".wav").getFullPathName());
                                        juce::int64 n = 0;
                                        while (n < 300 * 1024)
                                        {
                                            if (sink.getFreeSpace() < 1024)
                                            {
                                                std::this_thread::yield();
                                                continue;
                                            }
                                            sink.write (block);
                                            n += 1024;
                                        }
                                        written.push_back (n);
                                    }
                                    sink.close();
                                    return written; });
    ASSERT_EQ (producer.wait_for (std::chrono::seconds (60)), std::future_status::ready) << "no deadlock between the producer and the writer";
    const auto written = producer.get();
    // Read while the background thread still runs, so the files must be complete once close has
    // returned, not just after stopThread.
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ (sinkTestFileLength (temp.dir.getChildFile ("part" + juce::String (f) + ".wav")), written[(size_t)f]) << f;
    thread.stopThread (2000);
}

TEST (FileSinkThreads, AProducerOnTheWritersThreadCanCloseTheFile)
{
    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::TimeSliceThread thread ("Corvane Background");
    thread.startThread();
    FileOutputAudioStream sink (thread, formats);
    sink.sampleRate.set (48000.0);
    sink.numChannels.set (2);
    sink.blockSize.set (2048);
    const auto file = temp.dir.getChildFile ("export.wav");
    sink.path.set (file.getFullPathName());

    SliceProducer producer (sink, 2048 * 200);
    auto done = producer.done.get_future();
    thread.addTimeSliceClient (&producer);
    ASSERT_EQ (done.wait_for (std::chrono::seconds (60)), std::future_status::ready);
    // The future can become ready before useTimeSlice has returned; this call waits for a callback
    // in progress, so the producer is not destroyed under it.
    thread.removeTimeSliceClient (&producer);
    thread.stopThread (2000);
    EXPECT_EQ (sinkTestFileLength (file), 2048 * 200);
}
