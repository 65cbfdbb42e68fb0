#include "audio/formats/ProgramAudioFormats.h"
#include "audio/streams/FileInputAudioStream.h"

#include "AudioTestPaths.h"

#include "AudioPeers.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
/** A mono 32-bit float WAV whose sample i is value (i): exact values to follow through. */
juce::File writeFloatWav (const juce::File& file, int samples, double rate, const std::function<float (int)>& value)
{
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 32, {}, 0));
    stream.release();
    juce::AudioBuffer<float> buffer (1, samples);
    for (int i = 0; i < samples; ++i)
        buffer.setSample (0, i, value (i));
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}

/** The stream driven by hand: its thread never runs, so each slice is the test's call. */
struct InputStreamTest : ::testing::Test
{
    void SetUp() override
    {
        registerProgramAudioFormats (formats);
        stream = std::make_unique<FileInputAudioStream> (thread, formats, true);
    }

    juce::AudioBuffer<float> take (int samples)
    {
        juce::AudioBuffer<float> out (1, samples);
        stream->read (out);
        return out;
    }

    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread{"not started"};
    std::unique_ptr<FileInputAudioStream> stream;
};

float firstFileValue (int i)
{
    return (float)i / 200000.0f;
}

float secondFileValue (int i)
{
    return -(float)(i + 1) / 200000.0f;
}
} // namespace

TEST_F (InputStreamTest, TwoFilesPlayAsOneInBlocksOfHalfTheRing)
{
    const auto a = writeFloatWav (temp.dir.getChildFile ("a.wav"), 100000, 48000.0, firstFileValue);
    const auto b = writeFloatWav (temp.dir.getChildFile ("b.wav"), 50000, 48000.0, secondFileValue);
    stream->sampleRate.set (48000.0);
    stream->blockSize.set (32768);
    stream->files.set ({a.getFullPathName(), b.getFullPathName()});
    EXPECT_TRUE (stream->isOpening()) << "the files open in the stream's own slice";
    EXPECT_EQ (stream->getTotalLength(), 0u);

    stream->useTimeSlice();
    EXPECT_EQ (stream->getOpenState(), FileInputAudioStream::OpenState::open);
    EXPECT_EQ (stream->getTotalLength(), 150000u);
    EXPECT_EQ (stream->getNumReady(), 65536) << "the first block, from the first file";
    stream->useTimeSlice();
    EXPECT_EQ (stream->getNumReady(), 65536) << "the second block waits: the ring holds at most 131071";

    auto first = take (1);
    EXPECT_EQ (first.getSample (0, 0), firstFileValue (0));
    stream->useTimeSlice();
    EXPECT_EQ (stream->getNumReady(), 65535 + 65536) << "one sample taken makes room for it";

    auto rest = take (65535 + 65536);
    EXPECT_EQ (rest.getSample (0, 65534), firstFileValue (65535));
    EXPECT_EQ (rest.getSample (0, 65535 + 34463), firstFileValue (99999)) << "the second block ends the first file";
    EXPECT_EQ (rest.getSample (0, 65535 + 34464), secondFileValue (0)) << "and goes on into the second";
    EXPECT_FALSE (stream->isEndReached());

    stream->useTimeSlice();
    EXPECT_TRUE (stream->isEndReached()) << "with the third block";
    auto last = take (65536);
    EXPECT_EQ (last.getSample (0, 18927), secondFileValue (49999)) << "the last 18928 samples";
    EXPECT_EQ (last.getSample (0, 18928), 0.0f) << "then silence";
    EXPECT_EQ (last.getSample (0, 65535), 0.0f);
    EXPECT_EQ (stream->getNumReady(), 0);
}

TEST_F (InputStreamTest, SmallBlocksGetARingOfAtLeast1024)
{
    const auto a = writeFloatWav (temp.dir.getChildFile ("a.wav"), 5000, 48000.0, firstFileValue);
    stream->sampleRate.set (48000.0);
    stream->blockSize.set (100);
    stream->files.set ({a.getFullPathName()});

    stream->useTimeSlice();
    EXPECT_EQ (stream->getNumReady(), 550) << "read blocks of half the ring";
    stream->useTimeSlice();
    EXPECT_EQ (stream->getNumReady(), 550);
    take (1);
    stream->useTimeSlice();
    EXPECT_EQ (stream->getNumReady(), 1099) << "a ring of 1100: 1099 held";
}

TEST_F (InputStreamTest, ConvertingTo44100KeepsTheLengthAndMatchesSox)
{
    const double pi = juce::MathConstants<double>::pi;
    const auto source = writeFloatWav (temp.dir.getChildFile ("sine48k.wav"), 96000, 48000.0, [pi] (int i)
                                       { return 0.5f * (float)std::sin (2.0 * pi * 1000.0 * i / 48000.0); });
    stream->sampleRate.set (44100.0);
    stream->blockSize.set (4410);
    stream->files.set ({source.getFullPathName()});
    stream->useTimeSlice(); // opens the file and reads the first block
    EXPECT_NEAR (stream->getRatio(), 48000.0 / 44100.0, 1e-12);
    EXPECT_EQ (stream->getLengthInOutputSamples(), 88200u);

    std::vector<float> output;
    for (int guard = 0; guard < 1000 && !(stream->isEndReached() && stream->getNumReady() == 0); ++guard)
    {
        stream->useTimeSlice();
        const auto ready = (int)stream->getNumReady();
        auto block = take (ready);
        output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + ready);
    }
    // Blocks end in silence: the length says where the audio ends, and all of it is there.
    ASSERT_GE (output.size(), 88200u);
    EXPECT_GT (std::abs (output[88190]) + std::abs (output[88195]), 0.01f) << "the sine runs to the end of the length";

    if (!testing_support::peerInstalled ("sox"))
        GTEST_SKIP() << "sox is needed for the reference";
    const auto reference = temp.dir.getChildFile ("sox44k.wav");
    ASSERT_TRUE (testing_support::runPeer ({"sox", source.getFullPathName(), "-b", "32", "-e", "floating-point", reference.getFullPathName(), "rate", "-v", "44100"}).ok());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (reference), true));
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, 88200);
    juce::AudioBuffer<float> soxOut (1, 88200);
    reader->read (&soxOut, 0, 88200, 0, true, false);

    // The interpolator runs a fraction of a few samples late: align at the best lag (in
    // hundredths of a sample, reading sox's output between its samples), then compare the
    // middle, away from where both converters ramp in.
    const auto soxAt = [&] (double t)
    {
        const int i = (int)std::floor (t);
        const double f = t - i;
        return (1.0 - f) * soxOut.getSample (0, i) + f * soxOut.getSample (0, i + 1);
    };
    const auto difference = [&] (double lag)
    {
        double sum = 0;
        int n = 0;
        for (int i = 2000; i < 86000; ++i, ++n)
        {
            const double d = output[(size_t)i] - soxAt (i - lag);
            sum += d * d;
        }
        return std::sqrt (sum / n);
    };
    double bestLag = 0;
    for (int step = -400; step <= 400; step += 5)
        if (difference (step / 100.0) < difference (bestLag))
            bestLag = step / 100.0;
    for (double lag = bestLag - 0.05; lag <= bestLag + 0.05; lag += 0.01)
        if (difference (lag) < difference (bestLag))
            bestLag = lag;
    EXPECT_LE (std::abs (bestLag), 4.0);
    EXPECT_LT (difference (bestLag), 0.002) << "RMS difference to sox at lag " << bestLag << " (signal RMS 0.35)";
}

TEST_F (InputStreamTest, ConvertedBlocksJoinIntoTheFrameworksLagrangeConversionOfTheWholeFile)
{
    // Stereo noise, different in each channel, over several blocks of the stream.
    const int length = 50000;
    juce::AudioBuffer<float> noise (2, length);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            noise.setSample (c, i, random.nextFloat() - 0.5f);
    const auto file = temp.dir.getChildFile ("noise48k.wav");
    {
        juce::WavAudioFormat wav;
        auto out = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 48000.0, 2, 32, {}, 0));
        out.release();
        writer->writeFromAudioSampleBuffer (noise, 0, length);
    }

    stream->sampleRate.set (44100.0);
    stream->blockSize.set (4410);
    stream->files.set ({file.getFullPathName()});
    stream->useTimeSlice(); // opens the file and reads the first block
    const int expectedLength = (int)stream->getLengthInOutputSamples();

    juce::AudioBuffer<float> output (2, expectedLength);
    int done = 0;
    for (int guard = 0; guard < 1000 && done < expectedLength; ++guard)
    {
        stream->useTimeSlice();
        const int ready = juce::jmin ((int)stream->getNumReady(), expectedLength - done);
        juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), 2, done, ready);
        stream->read (view);
        done += ready;
    }
    ASSERT_EQ (done, expectedLength);

    // The framework's interpolator over the whole file in one call, at the exact ratio of
    // the rates, set two samples ahead first (one output at speed 2, dropped) so that its
    // output keeps the input's time as the stream's does.
    for (int c = 0; c < 2; ++c)
    {
        juce::LagrangeInterpolator whole;
        std::vector<float> expected ((size_t)expectedLength);
        float dropped = 0.0f;
        const int primed = whole.process (2.0, noise.getReadPointer (c), &dropped, 1, length, 0);
        whole.process (48000.0 / 44100.0, noise.getReadPointer (c) + primed, expected.data(), expectedLength, length - primed, 0);
        int firstDifference = -1;
        for (int i = 0; i < expectedLength && firstDifference < 0; ++i)
            if (std::memcmp (&expected[(size_t)i], output.getReadPointer (c) + i, sizeof (float)) != 0)
                firstDifference = i;
        EXPECT_EQ (firstDifference, -1) << "channel " << c << ": the blocks' seams or the conversion differ from the framework's";
    }
}
