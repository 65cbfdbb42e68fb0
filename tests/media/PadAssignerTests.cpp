#include "media/PadAssigner.h"

#include "audio/formats/LAMEEncoderAudioFormat.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"

#include <gtest/gtest.h>

namespace
{
/** The session as the pad assigner sees it: one console sync client and a drive path. */
struct ConsoleOnlySession : PadAssignerSession
{
    SyncMultiClient& getSyncClient() override { return client; }
    Property_Base<juce::String>& getConsoleDrivePath (uint64_t) override { return drive; }

    SyncMultiClient client;
    Property_Base<juce::String> drive;
};

juce::ValueTree consoleWithTwoPads()
{
    juce::ValueTree root ("HALVEX");
    juce::ValueTree system ("SYSTEM");
    system.setProperty ("remountPadStorage", false, nullptr);
    root.appendChild (system, nullptr);
    juce::ValueTree soundPads ("SOUNDPADS");
    for (int i = 0; i < 2; ++i)
    {
        juce::ValueTree pad ("PAD");
        pad.setProperty ("padIdx", i, nullptr);
        pad.setProperty ("padType", 1, nullptr);
        pad.setProperty ("padFilePath", "/Application/emmc-data/pads/" + juce::String (i + 1) + "/sound.wav", nullptr);
        soundPads.appendChild (pad, nullptr);
    }
    root.appendChild (soundPads, nullptr);
    return root;
}

struct PadAssignerTest : ::testing::Test
{
    void SetUp() override
    {
        session.client.addConnection (link);
        assigner = std::make_unique<PadAssigner> (session, formats);
        link->connect();
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return assigner->getPads().contains (1); },
                                                           5000));
    }

    emulators::ConsoleEmulator console{consoleWithTwoPads()};
    std::shared_ptr<emulators::EmulatedSyncLink> link = console.openLink();
    ConsoleOnlySession session;
    juce::AudioFormatManager formats;
    std::unique_ptr<PadAssigner> assigner;
};
} // namespace

TEST_F (PadAssignerTest, ConstructionStartsItsThreadAndAPlainWavExporter)
{
    EXPECT_EQ (assigner->getThread().getThreadName(), "PadAssigner");
    EXPECT_TRUE (assigner->getThread().isThreadRunning());
    EXPECT_EQ (assigner->getState(), PadAssigner::Idle);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::None);

    const auto settings = assigner->getExporter().settings.get();
    EXPECT_EQ (settings.extension, ".wav");
    EXPECT_EQ (settings.sampleRate, 48000.0);
    EXPECT_EQ (settings.bitDepth, 24);
    EXPECT_EQ (settings.loudnessTarget, 0);
    EXPECT_EQ (settings.gainMode, 1);

    assigner.reset(); // stops its thread and leaves the sync client
    link->disconnect();
}

TEST_F (PadAssignerTest, AConvertedSoundWaitsForTheConsoleToRemount)
{
    assigner->getExporter().finished (AudioExporter::Done);
    EXPECT_EQ (assigner->getState(), PadAssigner::Remounting);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return (bool)console.findNode ({"SYSTEM"}).getProperty ("remountPadStorage"); },
                                                       5000));

    console.findNode ({"SYSTEM"}).setProperty ("remountPadStorage", false, nullptr);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return assigner->getState() == PadAssigner::Finished; },
                                                       5000));
}

TEST_F (PadAssignerTest, AFailedConversionIsATransferFailure)
{
    assigner->getExporter().finished (AudioExporter::Failed);
    EXPECT_EQ (assigner->getState(), PadAssigner::Failed);
    EXPECT_EQ (assigner->errorType.get(), PadAssigner::TransferFailed);
}

TEST_F (PadAssignerTest, LosingTheConsoleEmptiesThePadList)
{
    link->disconnect();
    EXPECT_TRUE (assigner->getPads().getElements().empty());
}

TEST (PadAssignerPaths, ThePadFilePathOnTheConsoleCountsPadsFromOne)
{
    EXPECT_EQ (PadAssigner::getDevicePadFilePath (0, "sound.wav"), "/Application/emmc-data/pads/1/sound.wav");
    EXPECT_EQ (PadAssigner::getDevicePadFilePath (15, "sound.mp3"), "/Application/emmc-data/pads/16/sound.mp3");
}

TEST (PadAssignerSoundFiles, TheConsolePlaysWavAndFullRateMp3AsTheyAre)
{
    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
    formats.registerFormat (new velk::LAMEEncoderAudioFormat(), false);
    formats.registerBasicFormats();

    auto write = [&] (const char* name, juce::AudioFormat& format, double rate, int samples)
    {
        const auto file = temp.dir.getChildFile (name);
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 1, 16, {}, 0));
        stream.release();
        juce::AudioBuffer<float> silence (1, juce::jmax (1, samples));
        silence.clear();
        if (samples > 0)
            writer->writeFromAudioSampleBuffer (silence, 0, samples);
        return file.getFullPathName();
    };
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    velk::LAMEEncoderAudioFormat mp3;

    struct Case
    {
        juce::String path;
        bool plain;
        bool valid;
    };
    const Case cases[] = {
        {write ("low.wav", wav, 8000.0, 4000), true, true},    // any WAV as it is
        {write ("full.mp3", mp3, 44100.0, 44100), true, true}, // MP3 of 44.1 kHz or more as it is
        {write ("low.mp3", mp3, 32000.0, 32000), false, true}, // lower MP3 rates are converted
        {write ("other.aiff", aiff, 48000.0, 4800), false, true},
        {write ("empty.wav", wav, 48000.0, 0), true, false}, // no samples: unsupported
        {temp.dir.getChildFile ("missing.wav").getFullPathName(), false, false},
        {"", false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (PadAssigner::canReadSoundFile (formats, c.path), c.plain) << c.path;
        EXPECT_EQ (PadAssigner::isValidAudioFile (formats, c.path), c.valid) << c.path;
    }
}
