#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/streams/FileOutputAudioStream.h"

#include "FileSizeLimit.h"

#include "AudioTestPaths.h"

#include "AudioPeers.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace
{
struct FileSinkTest : ::testing::Test
{
    void SetUp() override
    {
        // As the engine registers them: MP3 first, then the framework's own.
        registerProgramAudioFormats (formats);
        thread.startThread();
        sink = std::make_unique<FileOutputAudioStream> (thread, formats);
    }

    void TearDown() override
    {
        sink.reset();
        thread.stopThread (2000);
    }

    void configure (double rate, uint64_t channels, int32_t bits, int32_t quality = 0, uint64_t block = 4096)
    {
        sink->sampleRate.set (rate);
        sink->numChannels.set (channels);
        sink->bitDepth.set (bits);
        sink->quality.set (quality);
        sink->blockSize.set (block);
    }

    /** Pushes `total` samples of a 1 kHz sine the way a producer does: a block whenever the
        sink has room for it. Returns the samples handed over before the sink stopped taking. */
    juce::int64 produce (juce::int64 total, int channels, double rate, int block = 4096)
    {
        juce::AudioBuffer<float> buffer (channels, block);
        juce::int64 done = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        while (done < total && juce::Time::getMillisecondCounter() < deadline)
        {
            const int n = (int)juce::jmin<juce::int64> (block, total - done);
            if (sink->getFreeSpace() < n)
            {
                if (!sink->hasWriter())
                    break;
                juce::Thread::sleep (1);
                continue;
            }
            buffer.setSize (channels, n, false, false, true);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer.setSample (c, i, 0.5f * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double)(done + i) / rate));
            sink->write (buffer);
            done += n;
        }
        return done;
    }

    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread{"Corvane Background"};
    std::unique_ptr<FileOutputAudioStream> sink;
};
} // namespace

TEST_F (FileSinkTest, PeersReadBackWhatItWrites)
{
    if (!testing_support::peerInstalled ("sox") || !testing_support::peerInstalled ("ffprobe"))
        GTEST_SKIP() << "sox and ffprobe are needed";

    struct Case
    {
        const char* name;
        double rate;
        int channels;
        int bits;
        int quality;
        const char* codec;
        bool exactLength;
    };
    const Case cases[] = {
        {"int24.wav", 48000.0, 2, 24, 0, "pcm_s24le", true},
        {"float32.wav", 44100.0, 1, 32, 0, "pcm_f32le", true},
        {"stereo.mp3", 48000.0, 2, 16, 1, "mp3", false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = temp.dir.getChildFile (c.name);
        const juce::int64 total = (juce::int64) (c.rate * 3.5) + 17;
        configure (c.rate, (uint64_t)c.channels, c.bits, c.quality);
        sink->path.set (file.getFullPathName());
        ASSERT_TRUE (sink->hasWriter());
        ASSERT_EQ (produce (total, c.channels, c.rate), total);
        sink->close();
        EXPECT_TRUE (sink->path.get().isEmpty()) << "closing lets go of the path";

        const auto probe = testing_support::probeAudioStream (file);
        EXPECT_EQ (probe["codec_name"], c.codec);
        EXPECT_EQ (probe["sample_rate"].getIntValue(), (int)c.rate);
        EXPECT_EQ (probe["channels"].getIntValue(), c.channels);

        if (c.exactLength)
        {
            const auto sox = testing_support::soxInfo (file);
            EXPECT_EQ (sox.rate, c.rate);
            EXPECT_EQ (sox.channels, c.channels);
            EXPECT_EQ (sox.samples, total);
            EXPECT_EQ (probe["duration_ts"].getLargeIntValue(), total);
        }
        else
        {
            // sox here reads no MP3: ffmpeg decodes it to a WAV that sox then measures.
            const auto decoded = temp.dir.getChildFile (juce::String (c.name) + ".decoded.wav");
            ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName(), decoded.getFullPathName()}).ok());
            const auto pcm = testing_support::soxInfo (decoded);
            EXPECT_EQ (pcm.rate, c.rate);
            EXPECT_EQ (pcm.channels, c.channels);
            // The encoder's delay and padding are trimmed by the decoder: within a frame.
            EXPECT_NEAR ((double)pcm.samples, (double)total, 1152.0);
        }
    }
}

TEST_F (FileSinkTest, APathOpensTheFileWithTheValuesSetBeforeIt)
{
    const auto first = temp.dir.getChildFile ("first.wav");
    const auto second = temp.dir.getChildFile ("second.wav");

    configure (48000.0, 2, 24, 0, 100000);
    sink->path.set ("");
    EXPECT_FALSE (sink->hasWriter()) << "an empty path opens nothing";
    EXPECT_EQ (sink->getFreeSpace(), 0);

    sink->path.set (first.getFullPathName());
    ASSERT_TRUE (sink->hasWriter());
    EXPECT_EQ (sink->getFreeSpace(), 400000) << "four producer blocks when that passes the minimum";
    ASSERT_EQ (produce (1000, 2, 48000.0), 1000);

    // Changing a value later does not touch the open file; the next path takes it.
    configure (22050.0, 1, 16, 0, 16);
    EXPECT_EQ (sink->getFreeSpace() + 1000 >= 400000, true);
    sink->path.set ("");
    EXPECT_FALSE (sink->hasWriter());
    sink->path.set (second.getFullPathName());
    ASSERT_TRUE (sink->hasWriter());
    EXPECT_EQ (sink->getFreeSpace(), 131072) << "never less than the minimum buffer";
    ASSERT_EQ (produce (500, 1, 22050.0), 500);
    sink->close();

    juce::WavAudioFormat wav;
    for (const auto& [file, rate, channels, bits, length] : {std::tuple{first, 48000.0, 2u, 24u, 1000}, std::tuple{second, 22050.0, 1u, 16u, 500}})
    {
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
        ASSERT_NE (reader, nullptr) << file.getFileName();
        EXPECT_EQ (reader->sampleRate, rate);
        EXPECT_EQ (reader->numChannels, channels);
        EXPECT_EQ (reader->bitsPerSample, bits);
        EXPECT_EQ (reader->lengthInSamples, length) << file.getFileName();
    }
}

TEST_F (FileSinkTest, PathsItCannotWriteGiveNoWriter)
{
    configure (48000.0, 2, 24);
    struct Case
    {
        const char* what;
        juce::File file;
    };
    const Case cases[] = {
        {"missing folder", temp.dir.getChildFile ("no such folder/out.wav")},
        {"no format for the extension", temp.dir.getChildFile ("out.xyz")},
        {"no extension", temp.dir.getChildFile ("out")},
        {"a folder", temp.dir},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        sink->path.set (c.file.getFullPathName());
        EXPECT_FALSE (sink->hasWriter());
        EXPECT_EQ (sink->getFreeSpace(), 0);
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        sink->write (block); // does nothing, and does not crash
        sink->path.set ("");
    }
    EXPECT_FALSE (temp.dir.getChildFile ("out.xyz").exists()) << "no empty file left for a format that does not exist";
    EXPECT_FALSE (temp.dir.getChildFile ("out").exists());

    sink->sampleRate.set (0.0);
    sink->path.set (temp.dir.getChildFile ("norate.wav").getFullPathName());
    EXPECT_FALSE (sink->hasWriter()) << "a rate of 0 gives no writer";
}

TEST_F (FileSinkTest, AFullDiskLosesTheWriter)
{
    const auto file = temp.dir.getChildFile ("full.wav");
    configure (48000.0, 2, 24);
    {
        // The drive fills at 1 MB.
        testing_support::FileSizeLimit full (1000000);
        ASSERT_TRUE (full.isSet());
        sink->path.set (file.getFullPathName());
        ASSERT_TRUE (sink->hasWriter());

        const auto handed = produce (48000 * 20, 2, 48000.0);
        EXPECT_LT (handed, 48000 * 20) << "the producer stops when the writer goes";
        EXPECT_FALSE (sink->hasWriter());
        EXPECT_EQ (sink->getFreeSpace(), 0);
        EXPECT_FALSE (sink->close()) << "the file is not whole";
        EXPECT_EQ (sink->getLastError(), EFBIG);
    }
}

TEST_F (FileSinkTest, CloseSaysWhetherTheFileIsWholeAndAnExistingFileIsLeftAlone)
{
    configure (48000.0, 2, 24);
    const auto file = temp.dir.getChildFile ("whole.wav");
    sink->path.set (file.getFullPathName());
    ASSERT_TRUE (sink->hasWriter());
    EXPECT_EQ (produce (48000, 2, 48000.0), 48000);
    EXPECT_TRUE (sink->close());
    EXPECT_EQ (sink->getSamplesWritten(), 48000u);

    // The last bytes go out only as the file closes: a drive that fills just then is seen.
    const auto size = file.getSize();
    const auto cut = temp.dir.getChildFile ("cut.wav");
    {
        testing_support::FileSizeLimit full ((rlim_t)size - 100);
        ASSERT_TRUE (full.isSet());
        sink->path.set (cut.getFullPathName());
        produce (48000, 2, 48000.0);
        EXPECT_FALSE (sink->close());
    }

    ASSERT_TRUE (file.replaceWithText ("someone's file"));
    sink->path.set (file.getFullPathName());
    EXPECT_FALSE (sink->hasWriter());
    EXPECT_EQ (file.loadFileAsString(), "someone's file");
    EXPECT_FALSE (sink->close());
}
