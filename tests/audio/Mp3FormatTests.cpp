/*
 * Encodes sine waves to MP3 through the format's own writer, reads them back through its reader,
 * and compares levels, lengths, samples and frame tables. A reader can find frames through the
 * table in the .rsk side file or by scanning the MP3, and the tests steer between the two by
 * suppressing, corrupting or deleting that file. A scan's result is kept in mp3SeekTables, which
 * outlives the readers, so tests that depend on it clear it first. Expected tables come from
 * buildFrameIndex, run directly on the same file.
 */
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/Mp3FrameScan.h"
#include "audio/formats/Mp3SeekTables.h"

#include "AudioTestPaths.h"

#include "AudioPeers.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;

/** Writes `seconds` of a 1 kHz sine of amplitude 0.5 in both channels. */
bool writeSineMp3 (const juce::File& file, double seconds, int quality, const juce::StringPairArray& metadata = {})
{
    velk::LAMEEncoderAudioFormat format;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    // The writer owns the stream only if it was created. Until then the unique_ptr keeps it, so
    // the early return below frees it, and release() must come after the null check or the stream
    // would be deleted twice.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 2, 16, metadata, quality));
    if (writer == nullptr)
        return false;
    stream.release();

    const int total = (int)(seconds * rate);
    juce::AudioBuffer<float> block (2, 4800);
    for (int done = 0; done < total; done += block.getNumSamples())
    {
        // One second is 48000 samples, or ten full blocks; n falls below 4800 only when the total
        // is not a multiple of the block length.
        const int n = std::min (block.getNumSamples(), total - done);
        for (int i = 0; i < n; ++i)
        {
            // The phase comes from the position in the whole file, done + i, so the sine runs on
            // without a click where blocks meet.
            const auto v = 0.5f * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (done + i) / rate);
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
        if (!writer->writeFromAudioSampleBuffer (block, 0, n))
            return false;
    }
    return true;
}

std::unique_ptr<juce::AudioFormatReader> openMp3 (const juce::File& file)
{
    velk::LAMEEncoderAudioFormat format;
    // The reader owns the stream once made, and the true argument has the stream deleted if
    // opening fails. The format itself ends with this function, so a reader must not refer back to
    // it.
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (new juce::FileInputStream (file), true));
}

// Measures channel 0 alone, which is enough because the sine is the same in both channels.
float rms (const juce::AudioBuffer<float>& b, int start, int n)
{
    return b.getRMSLevel (0, start, n);
}
} // namespace

TEST (Mp3SeekTable, OnlyALowerCaseMp3ExtensionHasASideFile)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {{"/rec/show.mp3", "/rec/show.rsk"}, {"/rec/show.MP3", ""}, {"/rec/show.wav", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ (velk::getSeekTableFile (c.path), c.expected) << c.path;
}

TEST (Mp3Format, WritersAreRefusedForUnsupportedLayouts)
{
    velk::LAMEEncoderAudioFormat format;
    // Lives on the stack, so a refused request must leave the stream with its caller: a writer
    // that took it over would try to delete it.
    juce::MemoryOutputStream sink;
    EXPECT_EQ (format.createWriterFor (&sink, rate, 2, 16, {}, 8), nullptr);
    EXPECT_EQ (format.createWriterFor (&sink, rate, 3, 16, {}, 0), nullptr);
    EXPECT_EQ (format.createWriterFor (nullptr, rate, 2, 16, {}, 0), nullptr);
}

TEST (Mp3Format, AStreamWithoutFramesGivesNoReader)
{
    velk::LAMEEncoderAudioFormat format;
    juce::MemoryBlock noise (5000);
    // Bytes step by 7 modulo 256, so 0xFF is always followed by 0x06. An MPEG frame header starts
    // with eleven set bits, which this pattern therefore never contains.
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char)(i * 7);
    auto* stream = new juce::MemoryInputStream (noise, true);
    EXPECT_EQ (format.createReaderFor (stream, true), nullptr);
}

TEST (Mp3Format, AnEncodedSineReadsBackWithItsRateLengthAndLevel)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("take.mp3");
    ASSERT_TRUE (writeSineMp3 (file, 2.0, 1));
    EXPECT_TRUE (temp.dir.getChildFile ("take.rsk").existsAsFile());

    auto reader = openMp3 (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, rate);
    EXPECT_EQ (reader->numChannels, 2u);
    // The encoder works in whole frames and adds padding, so the length may exceed the 96000
    // samples written, but by less than three frames: 3 * 1152 = 3456.
    EXPECT_GE (reader->lengthInSamples, 96000);
    EXPECT_LT (reader->lengthInSamples, 96000 + 3 * 1152);

    juce::AudioBuffer<float> all (2, 96000);
    ASSERT_TRUE (reader->read (&all, 0, 96000, 0, true, true));
    // The window of 48000 samples holds 1000 whole periods and stays clear of both ends. A sine of
    // amplitude 0.5 has an RMS of about 0.354.
    EXPECT_NEAR (rms (all, 20000, 48000), 0.5f / std::sqrt (2.0f), 0.02f);
}

TEST (Mp3Format, RandomAccessMatchesReadingFromTheStart)
{
    // Average bit rates make small frames, whose bit reservoir reaches furthest back.
    for (int quality : {0, 5})
    {
        SCOPED_TRACE (quality);
        testing_support::TempDirectory temp;
        const auto file = temp.dir.getChildFile ("take.mp3");
        ASSERT_TRUE (writeSineMp3 (file, 2.0, quality));

        auto sequential = openMp3 (file);
        ASSERT_NE (sequential, nullptr);
        juce::AudioBuffer<float> all (2, 60000);
        // Reading in order from 0 never seeks, which makes this the reference. It runs to 60000 to
        // cover the furthest jump, which ends at 56555.
        for (int start = 0; start < 60000; start += 1000)
            ASSERT_TRUE (sequential->read (&all, start, 1000, start, true, true));

        for (int at : {30000, 10000, 55555})
        {
            // A new reader for each position, so its very first read is the jump and no decoder
            // state from earlier reads can help it.
            auto jumping = openMp3 (file);
            juce::AudioBuffer<float> part (2, 1000);
            ASSERT_TRUE (jumping->read (&part, 0, 1000, at, true, true));
            float worst = 0.0f;
            for (int i = 0; i < 1000; ++i)
                worst = std::max (worst, std::abs (part.getSample (0, i) - all.getSample (0, at + i)));
            EXPECT_LT (worst, 1e-3f) << "at " << at;
        }
    }
}

TEST (Mp3Format, ABrokenSideFileFallsBackToScanningAndExportsCanSkipIt)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("take.mp3");
    juce::StringPairArray noSideFile;
    noSideFile.set (velk::ignoreSeekTableKey, "");
    ASSERT_TRUE (writeSineMp3 (file, 1.0, 0, noSideFile));
    EXPECT_FALSE (temp.dir.getChildFile ("take.rsk").exists());

    // In turn: an entry of the wrong type, a number beyond the range of a double, nesting deep
    // enough to exhaust a recursive parser's stack, and text cut off in the middle of the array.
    const juce::String brokenSideFiles[] = {
        R"({"version": 0, "table": ["x"]})",
        R"({"version": 0, "table": [1e400]})",
        "{\"table\": " + juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000) + "}",
        "{\"table\": [1, 2",
    };
    for (const auto& text : brokenSideFiles)
    {
        ASSERT_TRUE (temp.dir.getChildFile ("take.rsk").replaceWithText (text));
        // Starts with an entry in it, so the check for emptiness shows that a failed read clears
        // the caller's table.
        std::vector<uint32_t> table{7};
        EXPECT_FALSE (velk::readSeekTable (table, temp.dir.getChildFile ("take.rsk").getFullPathName())) << text.substring (0, 40);
        EXPECT_TRUE (table.empty());
    }

    // The truncated side file from the last pass is still in place, so this reader has to reject
    // it and scan the frames instead.
    auto reader = openMp3 (file);
    ASSERT_NE (reader, nullptr);
    auto* mp3 = dynamic_cast<velk::LAMEEncoderAudioFormat::Reader*> (reader.get());
    ASSERT_NE (mp3, nullptr);
    EXPECT_EQ (mp3->getSeekTable(), velk::buildFrameIndex (file.getFullPathName()));
    EXPECT_GE (mp3->getSeekTable().size(), 41u); // 48000 samples in 1152-sample frames
}

//==============================================================================
// Without a side file the frames are scanned at the first read, not when the reader is
// made, and a file's scan serves its later readers only while the file stays as it was.
namespace
{
juce::AudioBuffer<float> readAt (juce::AudioFormatReader& reader, juce::int64 start, int n)
{
    juce::AudioBuffer<float> buffer ((int)reader.numChannels, n);
    reader.read (&buffer, 0, n, start, true, true);
    return buffer;
}
} // namespace

TEST (Mp3ScanOnRead, AReaderWithoutSideFileHasItsLengthAtOnceAndSeeksLikeOneWithIt)
{
    velk::mp3SeekTables::clear();
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("take.mp3");
    ASSERT_TRUE (writeSineMp3 (file, 3.0, 0));
    const auto sideFile = temp.dir.getChildFile ("take.rsk");
    ASSERT_TRUE (sideFile.existsAsFile());

    auto withSideFile = openMp3 (file);
    ASSERT_NE (withSideFile, nullptr);
    const auto expected = readAt (*withSideFile, 100000, 2000);
    // Makes sure the reference is audible; otherwise two silent reads would compare equal below.
    ASSERT_GT (rms (expected, 0, 2000), 0.3f);

    ASSERT_TRUE (sideFile.deleteFile());
    auto scanned = openMp3 (file);
    ASSERT_NE (scanned, nullptr);
    EXPECT_EQ (scanned->lengthInSamples, withSideFile->lengthInSamples) << "the information frame gives the length; no scan needed";
    const auto got = readAt (*scanned, 100000, 2000);
    // Steps of 100 samples against a period of 48 move the phase by 4 samples each time, so the
    // comparison meets the sine at twelve different phases.
    for (int i = 0; i < 2000; i += 100)
        EXPECT_EQ (got.getSample (0, i), expected.getSample (0, i)) << i;
}

TEST (Mp3ScanOnRead, AScanServesLaterReadersUntilTheFileChanges)
{
    velk::mp3SeekTables::clear();
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("take.mp3");
    juce::StringPairArray noSideFile;
    noSideFile.set (velk::ignoreSeekTableKey, "");
    ASSERT_TRUE (writeSineMp3 (file, 2.0, 0, noSideFile));

    auto first = openMp3 (file);
    ASSERT_NE (first, nullptr);
    readAt (*first, 0, 100); // scans
    ASSERT_NE (velk::mp3SeekTables::find (file), nullptr);
    EXPECT_EQ (*velk::mp3SeekTables::find (file), velk::buildFrameIndex (file.getFullPathName()));

    // Another take under the same name, longer and at another rate: the earlier scan must
    // not serve it, or every seek would land in the middle of a frame.
    first.reset();
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (writeSineMp3 (file, 4.0, 3, noSideFile));
    // Asked before any reader opens the new take, so the lookup itself has to notice that the file
    // has changed.
    EXPECT_EQ (velk::mp3SeekTables::find (file), nullptr);
    auto second = openMp3 (file);
    ASSERT_NE (second, nullptr);
    auto* mp3 = dynamic_cast<velk::LAMEEncoderAudioFormat::Reader*> (second.get());
    ASSERT_NE (mp3, nullptr);
    // Nothing has been read through this reader yet, so asking for the table must itself bring
    // about the scan.
    EXPECT_EQ (mp3->getSeekTable(), velk::buildFrameIndex (file.getFullPathName()));
    // Sample 150000 lies past the 96000 samples of the first take, so only the new file's own
    // table can lead there.
    EXPECT_GT (rms (readAt (*second, 150000, 2000), 0, 2000), 0.3f);
}

TEST (Mp3ScanOnRead, WithoutAnInformationFrameTheLengthIsReckonedFromTheBitRate)
{
    if (!testing_support::peerInstalled ("ffmpeg"))
        GTEST_SKIP() << "ffmpeg missing";
    velk::mp3SeekTables::clear();
    testing_support::TempDirectory temp;
    const struct
    {
        const char* name;
        int sampleRate;
        const char* bitRate;
    } cases[] = {{"cbr44.mp3", 44100, "128k"}, {"cbr48.mp3", 48000, "320k"}, {"cbr22.mp3", 22050, "64k"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = temp.dir.getChildFile (c.name);
        ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=1000:duration=7:sample_rate=" + juce::String (c.sampleRate), "-c:a",
                                                "libmp3lame", "-b:a", c.bitRate, "-write_xing", "0", file.getFullPathName()})
                         .ok());
        auto reader = openMp3 (file);
        ASSERT_NE (reader, nullptr);
        auto* mp3 = dynamic_cast<velk::LAMEEncoderAudioFormat::Reader*> (reader.get());
        // Taken before getSeekTable() is called, so it holds the length as first estimated,
        // without the scan's frame count.
        const auto reckoned = reader->lengthInSamples;
        const auto frames = (juce::int64)mp3->getSeekTable().size();
        // MPEG-1 Layer III, used from 32 kHz up, has 1152 samples a frame; the lower rates of
        // MPEG-2 have 576, as in the 22050 Hz case.
        const int perFrame = c.sampleRate >= 32000 ? 1152 : 576;
        EXPECT_NEAR ((double)reckoned, (double)(frames * perFrame), perFrame) << "within a frame of the scanned count";
    }
}
