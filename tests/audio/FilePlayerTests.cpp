#include "audio/formats/ProgramAudioFormats.h"
#include "audio/players/FilePlayer.h"
#include "audio/streams/FileInputAudioStream.h"

#include "MessageLoop.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Writes a WAV file holding `value` in every sample. */
juce::String writeConstantWav (const juce::File& file, int numSamples, float value, double rate = 48000.0, int channels = 2)
{
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    EXPECT_TRUE (stream->openedOk());
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, (unsigned int)channels, 24, {}, 0));
    EXPECT_NE (writer, nullptr);
    stream.release();
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);
    writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    return file.getFullPathName();
}

struct FilePlayerTest : ::testing::Test
{
    void SetUp() override
    {
        registerProgramAudioFormats (formats);
        thread.startThread();
        usePlayer (std::make_unique<FilePlayer> (thread, formats, 1.0f));
    }

    void usePlayer (std::unique_ptr<FilePlayer> p)
    {
        player = std::move (p);
        settledConnection = player->openSettled.connect ([this]
                                                         { ++opens; });
    }

    /** Runs the message loop until the player has told of a settled open after `before`. */
    bool settledSince (int before)
    {
        return testing_support::runMessageLoopUntil ([this, before]
                                                     { return opens > before; },
                                                     10000);
    }

    /** Gives the player its files and waits until their open has settled: the files open
        on the background thread. */
    void load (const juce::StringArray& list)
    {
        const int before = opens;
        player->files.set (list);
        if (!list.isEmpty())
        {
            EXPECT_TRUE (settledSince (before)) << list.joinIntoString (",");
        }
    }

    void TearDown() override
    {
        settledConnection.disconnect();
        player.reset();
        thread.stopThread (2000);
    }

    juce::String wav (const char* name, int numSamples, float value, double rate = 48000.0)
    {
        return writeConstantWav (temp.dir.getChildFile (name), numSamples, value, rate);
    }

    /** Renders one block the way the audio callback does: into a cleared buffer. */
    juce::AudioBuffer<float> render (int numSamples = 440)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        player->renderAudio (buffer);
        return buffer;
    }

    /** Renders until the position moves (the background thread has filled the ring). */
    juce::AudioBuffer<float> renderFirstBlock()
    {
        const auto before = player->getPosition();
        for (int i = 0; i < 400; ++i)
        {
            auto block = render();
            if (player->getPosition() != before)
                return block;
            juce::Thread::sleep (5);
        }
        ADD_FAILURE() << "the player never delivered a block";
        return juce::AudioBuffer<float> (2, 440);
    }

    juce::TimeSliceThread thread{"Corvane Background"};
    juce::AudioFormatManager formats;
    testing_support::TempDirectory temp;
    std::unique_ptr<FilePlayer> player;
    int opens = 0;
    sigslot::scoped_connection settledConnection;
};
} // namespace

TEST_F (FilePlayerTest, AStoppedPlayerLeavesTheBufferSilent)
{
    // Its stream in sight: audio is ready to be rendered, and still nothing is.
    auto owned = std::make_unique<FileInputAudioStream> (thread, formats, false);
    auto& stream = *owned;
    usePlayer (std::make_unique<FilePlayer> (std::move (owned), 1.0f));
    load (juce::StringArray (wav ("a.wav", 48000, 0.5f)));
    ASSERT_TRUE (testing_support::waitUntil ([&stream]
                                             { return stream.getNumReady() >= 440; }))
        << "the background thread has filled the ring";
    const auto block = render();
    EXPECT_EQ (block.getMagnitude (0, block.getNumSamples()), 0.0f);
    EXPECT_EQ (player->getPosition(), 0u);
}

TEST_F (FilePlayerTest, PlayingAddsTheFileFadedInAtTheStart)
{
    load (juce::StringArray (wav ("a.wav", 48000, 0.5f)));
    player->play();
    EXPECT_TRUE (player->isPlaying.get());

    const auto first = renderFirstBlock();
    EXPECT_FLOAT_EQ (first.getSample (0, 0), 0.0f);                        // the 10 ms fade starts at 0
    EXPECT_NEAR (first.getSample (1, 240), 0.5f * 240.0f / 480.0f, 1e-3f); // halfway up
    const auto second = renderFirstBlock();
    EXPECT_NEAR (second.getSample (0, 439), 0.5f, 1e-4f); // past the fade: full level
    EXPECT_EQ (player->getPosition(), 880u);
}

TEST_F (FilePlayerTest, TheInitialGainScalesTheOutput)
{
    FilePlayer quiet (thread, formats);
    EXPECT_FLOAT_EQ (quiet.gain.get(), 0.251189f);

    player->gain.set (0.25f);
    load (juce::StringArray (wav ("a.wav", 48000, 0.5f)));
    player->play();
    renderFirstBlock();
    const auto block = renderFirstBlock();
    EXPECT_NEAR (block.getSample (0, 100), 0.125f, 1e-4f);
}

TEST_F (FilePlayerTest, ADifferentFileListStopsAndLoadsTheNewFiles)
{
    const auto first = wav ("a.wav", 48000, 0.5f);
    load (juce::StringArray (first));
    player->play();
    renderFirstBlock();
    renderFirstBlock();

    player->files.set (juce::StringArray (first)); // the same list changes nothing
    EXPECT_EQ (player->getPosition(), 880u);

    const int before = opens;
    player->filePath.set (wav ("b.wav", 24000, 0.25f));
    ASSERT_TRUE (settledSince (before));
    EXPECT_EQ (player->files.get(), juce::StringArray (player->filePath.get()));
    EXPECT_EQ (player->getPosition(), 0u);
    EXPECT_EQ (render().getMagnitude (0, 440), 0.0f); // no longer rendering
    player->timerCallback();
    EXPECT_FALSE (player->isPlaying.get());
    EXPECT_EQ (player->getLengthInSamples(), 24000u);

    player->play();
    renderFirstBlock();
    EXPECT_NEAR (renderFirstBlock().getSample (0, 100), 0.25f, 1e-4f); // past the 480-sample fade-in
}

TEST_F (FilePlayerTest, ReachingTheEndStopsOrLoopsToTheRangeStart)
{
    load (juce::StringArray (wav ("short.wav", 4800, 0.5f)));
    player->play();
    for (int i = 0; i < 400 && player->getPosition() < 4800; ++i)
        renderFirstBlock();
    EXPECT_GE (player->getPosition(), 4800u); // the last block ends in silence past the material
    player->timerCallback();
    EXPECT_FALSE (player->isPlaying.get());
    EXPECT_EQ (player->getPosition(), 0u);

    player->loop.set (true);
    player->rangeStart = 0.5;
    player->play();
    for (int i = 0; i < 400 && player->getPosition() < 4800; ++i)
        renderFirstBlock();
    player->timerCallback();
    EXPECT_TRUE (player->isPlaying.get());
    EXPECT_EQ (player->getPosition(), 2400u);
}

TEST_F (FilePlayerTest, SeeksBeyondTheLengthAreIgnoredAndSeeksWhileStoppedWaitForPlay)
{
    load (juce::StringArray (wav ("a.wav", 48000, 0.5f)));
    player->setPosition (48001);
    EXPECT_EQ (player->getPosition(), 0u);

    player->setPosition (24000);
    EXPECT_EQ (player->getPosition(), 24000u);
    EXPECT_FLOAT_EQ (player->positionProportion.get(), 0.5f);

    player->play();
    renderFirstBlock();
    EXPECT_EQ (player->getPosition(), 24440u);

    player->setPositionProportion (1.0f);
    EXPECT_EQ (player->getPosition(), 48000u);
}

TEST_F (FilePlayerTest, ANewOutputRateStopsPlaybackAndConvertsTheLength)
{
    load (juce::StringArray (wav ("a.wav", 48000, 0.5f)));
    player->play();
    renderFirstBlock();

    player->sampleRate.set (44100.0);
    EXPECT_EQ (player->getPosition(), 0u);
    EXPECT_EQ (render().getMagnitude (0, 440), 0.0f);
    EXPECT_EQ (player->getLengthInSamples(), 44100u);

    player->blockSize.set (1024);
    player->play();
    auto block = juce::AudioBuffer<float> (2, 1024);
    for (int i = 0; i < 400 && player->getPosition() == 0; ++i)
    {
        block.clear();
        player->renderAudio (block);
        juce::Thread::sleep (5);
    }
    EXPECT_EQ (player->getPosition(), 1024u);
    EXPECT_NEAR (block.getSample (0, 1000), 0.5f, 1e-3f);
}

TEST_F (FilePlayerTest, AListThatCannotBeOpenedLeavesNothingToPlay)
{
    const auto good = wav ("a.wav", 48000, 0.5f);
    const auto notAudio = temp.dir.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("not audio"));

    const juce::StringArray lists[] = {{good, temp.dir.getChildFile ("missing.wav").getFullPathName()}, {notAudio.getFullPathName()}, {}};
    for (const auto& list : lists)
    {
        load (juce::StringArray (good));
        EXPECT_EQ (player->getLengthInSamples(), 48000u);
        load (list);
        EXPECT_EQ (player->getLengthInSamples(), 0u) << list.joinIntoString (",");
        player->play();
        EXPECT_FALSE (player->isPlaying.get()) << list.joinIntoString (",");
    }
}
