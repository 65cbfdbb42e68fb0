#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/Mp3FrameScan.h"
#include "audio/formats/Mp3SeekTables.h"

#include "Mp3SineFiles.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>


// The frames of an MP3 without side file are scanned by the thread that first reads it: a
// thread told to stop is not held by that scan, and readers on several threads share one.
// (Decoding is left to one thread here: LAME's decoder set-up writes tables shared by all
// decoders.)
namespace
{

std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
{
    velk::LAMEEncoderAudioFormat format;
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (new juce::FileInputStream (file), true));
}

/** Reads 2000 samples from 60000 on a thread of its own; with stopFirst that thread has
    been told to stop before it reads. Returns the level read. */
float levelReadOnThread (juce::AudioFormatReader& reader, bool stopFirst)
{
    struct Reading : juce::Thread
    {
        Reading (juce::AudioFormatReader& r, bool s)
            : juce::Thread ("Mp3 reading")
            , reader (r)
            , stopFirst (s)
        {
        }
        void run() override
        {
            if (stopFirst)
                signalThreadShouldExit();
            juce::AudioBuffer<float> buffer (2, 2000);
            buffer.clear();
            reader.read (&buffer, 0, 2000, 60000, true, true);
            level = buffer.getRMSLevel (0, 0, 2000);
        }
        juce::AudioFormatReader& reader;
        bool stopFirst;
        float level = -1.0f;
    } reading (reader, stopFirst);
    reading.startThread();
    EXPECT_TRUE (reading.waitForThreadToExit (20000));
    return reading.level;
}
} // namespace

TEST (Mp3ScanThreads, AThreadToldToStopIsNotHeldByTheScanAndTheNextReadScans)
{
    velk::mp3SeekTables::clear();
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("take.mp3");
    ASSERT_TRUE (testing_support::writeMp3SineWithoutSideFile (file, 2.0, 0.5f));
    auto reader = open (file);
    ASSERT_NE (reader, nullptr);

    EXPECT_EQ (levelReadOnThread (*reader, true), 0.0f) << "no table yet: silence, not a wait";
    EXPECT_EQ (velk::mp3SeekTables::find (file), nullptr) << "a cut scan is kept for nobody";

    EXPECT_GT (levelReadOnThread (*reader, false), 0.3f);
    ASSERT_NE (velk::mp3SeekTables::find (file), nullptr);
    EXPECT_EQ (*velk::mp3SeekTables::find (file), velk::buildFrameIndex (file.getFullPathName()));
}

TEST (Mp3ScanThreads, ReadersOfOneFileOnSeveralThreadsEachGetItsWholeTable)
{
    velk::mp3SeekTables::clear();
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("take.mp3");
    ASSERT_TRUE (testing_support::writeMp3SineWithoutSideFile (file, 2.0, 0.5f));
    const auto expected = velk::buildFrameIndex (file.getFullPathName());
    ASSERT_GT (expected.size(), 80u);

    // Each scans, or takes the table another has kept meanwhile; none may see a part of one.
    std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
    for (int i = 0; i < 4; ++i)
    {
        readers.push_back (open (file));
        ASSERT_NE (readers.back(), nullptr);
    }
    std::vector<std::vector<uint32_t>> tables (readers.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < readers.size(); ++i)
        threads.emplace_back ([&, i]
                              { tables[i] = dynamic_cast<velk::LAMEEncoderAudioFormat::Reader&> (*readers[i]).getSeekTable(); });
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ (tables[i], expected) << i;
    ASSERT_NE (velk::mp3SeekTables::find (file), nullptr);
    EXPECT_EQ (*velk::mp3SeekTables::find (file), expected);
}
