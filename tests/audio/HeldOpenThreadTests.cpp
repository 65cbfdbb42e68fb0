// A recording whose open is held (a stalled drive, a header slow to read): the player's new
// files and an export's start return at once and the window goes on answering; once the
// file answers, the player plays it from where it was asked and the export's file holds it.
#include "audio/export/AudioExporter.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/players/FilePlayer.h"
#include "sync/RegularFile.h"

#include "MessageLoop.h"
#include "OpenHeldWav.h"
#include "TempDirectory.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using testing_support::OpenHeldWav;

// The ramp stores i / 480000, so multiplying a sample by this gives its index back: sample 48000
// is stored as 0.1. The two seconds peak at 95999 / 480000, just under 0.2, far from clipping.
constexpr int heldRampScale = 480000;

struct HeldOpen : ::testing::Test
{
    void SetUp() override
    {
        ramp = emulators::recordings::stereoWav (temp.dir.getChildFile ("ramp.wav"), 48000.0, 2 * 48000, [] (int i)
                                                 { return (float)i / (float)heldRampScale; });
        held = new OpenHeldWav (ramp);
        // JUCE's manager takes ownership and tries formats in registration order, so the held one
        // goes in first to get WAV files before the program's own formats, and the raw pointer
        // stays valid as long as formats does.
        formats.registerFormat (held, true);
        registerProgramAudioFormats (formats);
        thread.startThread();
    }

    void TearDown() override
    {
        // Frees an open still held when a test ended early on a failed ASSERT; otherwise the
        // background thread would be stuck in it and could not stop.
        held->released.signal();
        thread.stopThread (10000);
    }

    /** Returns true once a message posted now has been delivered: the window answers. */
    static bool windowAnswers()
    {
        // callAsync only queues the lambda; it runs while runMessageLoopUntil pumps messages on
        // this same thread, so a plain bool will do.
        bool delivered = false;
        juce::MessageManager::callAsync ([&delivered]
                                         { delivered = true; });
        return testing_support::runMessageLoopUntil ([&delivered]
                                                     { return delivered; });
    }

    // Members are destroyed in reverse order, so the thread goes first, then the formats, and the
    // folder with the recordings last.
    testing_support::TempDirectory temp;
    juce::File ramp;
    juce::AudioFormatManager formats;
    OpenHeldWav* held = nullptr;
    juce::TimeSliceThread thread{"Corvane Background"};
};

/** The player with its settled opens counted. */
struct CountedPlayer
{
    CountedPlayer (juce::TimeSliceThread& thread, juce::AudioFormatManager& formats)
        : player (thread, formats, 1.0f)
    {
        connection = player.openSettled.connect ([this]
                                                 { ++settled; });
    }

    /** Renders blocks the way the audio callback does until the position moves (bounded);
        returns the last block. */
    juce::AudioBuffer<float> renderUntilMoved()
    {
        juce::AudioBuffer<float> block (2, 440);
        // A changed position is the sign that audio was delivered, so the player must be playing
        // when this is called. Clearing before each render leaves in the returned block just what
        // the last call put there.
        const auto before = player.getPosition();
        EXPECT_TRUE (testing_support::waitUntil ([&]
                                                 {
                                                     block.clear();
                                                     player.renderAudio (block);
                                                     return player.getPosition() != before; }))
            << "the player never delivered a block";
        return block;
    }

    FilePlayer player;
    int settled = 0;
    // Declared last so that it disconnects first: its slot uses settled through this.
    sigslot::scoped_connection connection;
};

/** Returns every sample of a WAV file, channel by channel; empty when it cannot be read. */
juce::AudioBuffer<float> readWhole (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    // An empty buffer has 0 channels, so a caller's check on the channel count fails before
    // samples are compared.
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> samples ((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    return samples;
}

// The rate equals the ramp's, so the export needs no resampling, which the sample-for-sample
// comparison depends on.
AudioExporter::ExportSettings wav24At48k()
{
    AudioExporter::ExportSettings s;
    s.extension = ".wav";
    s.sampleRate = 48000;
    s.bitDepth = 24;
    return s;
}
} // namespace

TEST_F (HeldOpen, ThePlayersNewFilesReturnAtOnceAndPlayFromTheSeekAskedOnceTheFileAnswers)
{
    CountedPlayer counted (thread, formats);
    auto& player = counted.player;
    player.files.set (juce::StringArray (ramp.getFullPathName()));
    // Waiting for entered places the checks below inside the held open; without it they could run
    // before the background thread got there. The length reads 0 until the open settles.
    ASSERT_TRUE (held->entered.wait (10000)) << "the open reached the file";
    EXPECT_FALSE (held->openedOnMessageThread.load());
    EXPECT_TRUE (player.isOpening());
    EXPECT_EQ (player.getLengthInSamples(), 0u);
    EXPECT_TRUE (windowAnswers()) << "the window answers while the open is held";

    // A chapter's start and a play, asked before the length is known, wait for the open.
    player.setPosition (48000);
    player.play();
    EXPECT_TRUE (player.isPlaying.get()) << "a play asked while the file opens is not taken for the end";
    juce::AudioBuffer<float> early (2, 440);
    // A new AudioBuffer's samples are undefined, so testing for silence means something only after
    // a clear.
    early.clear();
    player.renderAudio (early);
    EXPECT_EQ (early.getMagnitude (0, 440), 0.0f) << "nothing is heard before the file has opened";
    // The silent render must not use up the recording: the position stays at the seek asked
    // instead of moving on by 440.
    EXPECT_EQ (player.getPosition(), 48000u);

    held->released.signal();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&counted]
                                                       { return counted.settled == 1; },
                                                       10000));
    EXPECT_EQ (player.getLengthInSamples(), 96000u);
    const auto block = counted.renderUntilMoved();
    EXPECT_NEAR ((double)block.getSample (0, 0) * heldRampScale, 48000.0, 1.0) << "it plays from the seek asked";
    // The last of the 440 samples, in the other channel: 48000 + 439 = 48439. With both ends of
    // the block right to within a sample, it began at the seek and skipped nothing.
    EXPECT_NEAR ((double)block.getSample (1, 439) * heldRampScale, 48439.0, 1.0);
    EXPECT_TRUE (player.isPlaying.get());
}

TEST_F (HeldOpen, ANewerListGivenWhileAnOpenIsHeldWins)
{
    // 0.25 is above anything in the ramp, and 48000 samples is half its length, so neither audio
    // nor length can be taken for the replaced list's.
    const auto constant = emulators::recordings::stereoWav (temp.dir.getChildFile ("constant.wav"), 48000.0, 48000, [] (int)
                                                            { return 0.25f; });
    CountedPlayer counted (thread, formats);
    auto& player = counted.player;
    player.files.set (juce::StringArray (ramp.getFullPathName()));
    ASSERT_TRUE (held->entered.wait (10000));
    player.files.set (juce::StringArray (constant.getFullPathName()));
    EXPECT_TRUE (windowAnswers());

    held->released.signal();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&counted]
                                                       { return counted.settled == 1; },
                                                       10000));
    // Runs messages still queued, so that a late notice from the first list would be counted
    // before the check that settled is still 1.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (counted.settled, 1) << "the list replaced while it opened tells of nothing";
    EXPECT_EQ (player.getLengthInSamples(), 48000u) << "the newer list's length";

    player.setPosition (24000);
    player.play();
    const auto block = counted.renderUntilMoved();
    EXPECT_NEAR (block.getSample (0, 100), 0.25f, 1e-4f) << "the newer list's audio";
}

TEST_F (HeldOpen, AnExportStartsAtOnceAndItsFileHoldsTheRecordingOnceTheFileAnswers)
{
    const auto out = temp.dir.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    AudioExporter exporter (thread, formats);
    std::vector<AudioExporter::State> results;
    // Declared after results, so it disconnects before the vector it fills is destroyed.
    const sigslot::scoped_connection finished = exporter.finished.connect ([&results] (AudioExporter::State s)
                                                                           { results.push_back (s); });
    exporter.settings.set (wav24At48k());
    AudioExporter::ExportItem item;
    item.files = {ramp.getFullPathName()};
    // Given without an extension; the one in settings is added, and the result is read back from
    // take.wav.
    item.outputPath = out.getChildFile ("take").getFullPathName();
    exporter.startExport ({item});

    ASSERT_TRUE (held->entered.wait (10000)) << "the export reached the file";
    EXPECT_FALSE (held->openedOnMessageThread.load()) << "the source opens on the exporter's thread";
    EXPECT_EQ (exporter.getStep(), AudioExporter::Preparing);
    EXPECT_TRUE (windowAnswers()) << "the window answers while the open is held";

    held->released.signal();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&results]
                                                       { return !results.empty(); },
                                                       30000));
    EXPECT_EQ (results.front(), AudioExporter::Done) << exporter.getLastError();
    const auto written = readWhole (out.getChildFile ("take.wav"));
    const auto recorded = readWhole (ramp);
    ASSERT_EQ (written.getNumChannels(), 2);
    ASSERT_EQ (written.getNumSamples(), 96000) << "the whole recording";
    // Holds just the first differing sample index; both loops stop there, and -1 means the two
    // channels match throughout. The size checks above keep the indices in range of written.
    int firstDifference = -1;
    for (int c = 0; c < 2 && firstDifference < 0; ++c)
        for (int i = 0; i < written.getNumSamples() && firstDifference < 0; ++i)
            if (written.getSample (c, i) != recorded.getSample (c, i))
                firstDifference = i;
    EXPECT_EQ (firstDifference, -1) << "the file holds the recording's samples";
}

TEST_F (HeldOpen, ACancelWhileTheSourceOpensEndsCancelledWithNoFileLeft)
{
    const auto out = temp.dir.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    AudioExporter exporter (thread, formats);
    std::vector<AudioExporter::State> results;
    const sigslot::scoped_connection finished = exporter.finished.connect ([&results] (AudioExporter::State s)
                                                                           { results.push_back (s); });
    exporter.settings.set (wav24At48k());
    AudioExporter::ExportItem item;
    item.files = {ramp.getFullPathName()};
    item.outputPath = out.getChildFile ("take").getFullPathName();
    exporter.startExport ({item});
    ASSERT_TRUE (held->entered.wait (10000));

    // Cancelled before the release, so the request is already in place when the held open returns,
    // and the export has to end as Cancelled although its source can now be read.
    exporter.cancel();
    held->released.signal();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&results]
                                                       { return !results.empty(); },
                                                       30000));
    EXPECT_EQ (results.front(), AudioExporter::Cancelled);
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 0);
    // The count above leaves hidden files out and this one includes them, so a failure here alone
    // points to a hidden leftover.
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0) << "not even a hidden part file";
}
