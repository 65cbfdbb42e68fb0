// A recording made at 48 kHz, played through an output device that runs at 44.1 kHz: the
// chapters and markers count at the recording's rate, the play position and the trim range
// at the device's. Every position the page seeks to, selects or exports must be the
// recording's own time.

#include "core/CorvaneAudioCallback.h"
#include "core/OutputDeviceInfo.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/recordings/Recordings.h"
#include "ui/recordings/WaveformPanel.h"

#include "AudioPeers.h"
#include "RecordingsPageRig.h"
#include "emulators/audio/TestAudioDeviceType.h"

using namespace recordings_rig;

namespace
{
constexpr double recordingRate = 48000.0;
constexpr double deviceRate = 44100.0;

struct OutputRateTest : RecordingsRig
{
    OutputRateTest()
    {
        // The only rate the speakers open at; the engine hands the device's rate to the player.
        audio->outputs = {{"Speakers", {deviceRate}, {deviceRate}}};
        devices.addAudioDeviceType (std::make_unique<emulators::TestAudioDeviceType> (audio));
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = "Speakers";
        setup.sampleRate = deviceRate;
        setup.bufferSize = 512;
        setup.useDefaultOutputChannels = true;
        EXPECT_EQ (devices.initialise (0, 2, nullptr, false, {}, &setup), juce::String());
        rateFollow = deviceInfo.sampleRate.changed.connect ([this] (double rate)
                                                            { player->sampleRate.set (rate); });
        devices.addAudioCallback (&callback);

        waveform.setSize (1000, 255);
        exportPanel.setSize (600, 400);
        finishedConnection = exporter->finished.connect ([this] (AudioExporter::State s)
                                                         { results.push_back (s); });
        chooser.answer = temp.dir.getChildFile ("Out");
        chooser.answer.createDirectory();
    }

    ~OutputRateTest() override
    {
        devices.removeAudioCallback (&callback);
        devices.closeAudioDevice();
    }

    /** Lists a 60 s recording at 48 kHz with cue markers at the given seconds (true: a
        dropout) and selects it as the list does: the player holds it and the page shows it. */
    void selectRecording (const std::vector<std::pair<int, bool>>& cueSeconds)
    {
        std::vector<std::pair<int, bool>> cues;
        for (const auto& [seconds, dropout] : cueSeconds)
            cues.push_back ({seconds * (int)recordingRate, dropout});
        const auto dir = temp.dir.getChildFile ("Local");
        cueWav (dir.getChildFile ("take.wav"), recordingRate, 60 * (int)recordingRate, cues);
        scan (dir);
        ASSERT_EQ (contents.getEntries().size(), 1u);
        list.rebuild();
        load (contents.getEntry (0).files);
        contents.selectedIndex.set (0);
        contents.selectionStart.set (0);
        contents.selectionEnd.set (player->getLengthInSamples());
        list.getRow (0).current.set (true);
        waveform.active.set (true);
    }

    /** The play position in seconds of the recording. */
    double playedSeconds() const { return (double)player->getPosition() / player->sampleRate.get(); }
    /** A device-rate sample position as seconds. */
    static double seconds (uint64_t samples) { return (double)samples / deviceRate; }

    /** Clicks Export into the chooser's folder; returns the written file's length in samples
        as sox reads it, -1 without a file. */
    juce::int64 exportAndMeasure()
    {
        const auto before = results.size();
        exportPanel.buttonClicked (&exportPanel.getExportButton());
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return results.size() > before; },
                                                           20000));
        if (results.size() == before)
            return -1;
        EXPECT_EQ (results.back(), AudioExporter::Done);
        const auto out = chooser.answer.getChildFile ("take.wav");
        return out.existsAsFile() ? testing_support::soxInfo (out).samples : -1;
    }

    std::shared_ptr<emulators::TestAudioSystem> audio = std::make_shared<emulators::TestAudioSystem>();
    juce::AudioDeviceManager devices;
    OutputDeviceInfo deviceInfo;
    CorvaneAudioCallback<FilePlayer> callback{deviceInfo, *player};
    sigslot::scoped_connection rateFollow;

    Property_Base<BaseSessionInfo::UID> deviceKey{BaseSessionInfo::UID{-1, 0}};
    Property_Base<uint64_t> nextTarget{noMarkerTarget};
    Property_Base<uint64_t> previousTarget{noMarkerTarget};
    Property_Base<MarkerSearch> markerSearch{searchMarkers};
    Property_Base<int32_t> filter{-1};
    sigslot::signal<> expandAll;
    Recordings list{contents, *player, filter, expandAll};
    WaveformPanel waveform{*player, sharedFormats, deviceKey, nextTarget, previousTarget, markerSearch, contents};
    sigslot::signal<> deleteRequest, deleteConfirmed;
    ExportPanel exportPanel{*exporter, *player, contents, deleteRequest, deleteConfirmed, chooser};
    std::vector<AudioExporter::State> results;
    sigslot::scoped_connection finishedConnection;
};
} // namespace

TEST_F (OutputRateTest, AChapterClickSeeksAndSelectsTheChapterAndExportsItsOwnLength)
{
    if (!testing_support::peerInstalled ("sox"))
        GTEST_SKIP() << "sox missing";
    ASSERT_EQ (player->sampleRate.get(), deviceRate) << "the player runs at the device's rate";
    selectRecording ({{20, false}, {40, false}});

    // The chapter that the marker at 20 s starts, up to the one at 40 s.
    auto& row = list.getRow (0);
    int line = -1;
    for (int i = 0; i < row.getChapterCount(); ++i)
        if (row.getChapter (i).getRange().start == (uint64_t)(20 * recordingRate))
            line = i;
    ASSERT_GE (line, 0) << "a chapter starts at the marker";
    auto& chapter = row.getChapter (line);
    EXPECT_EQ (chapter.getTimeLabel().getText(), "00:20") << "the line reads the recording's time";

    juce::ModifierKeys::currentModifiers = {};
    chapter.triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return contents.selectionEnd.get() != player->getLengthInSamples(); }));
    EXPECT_DOUBLE_EQ (playedSeconds(), 20.0);
    EXPECT_DOUBLE_EQ (seconds (contents.selectionStart.get()), 20.0);
    EXPECT_DOUBLE_EQ (seconds (contents.selectionEnd.get()), 40.0);
    EXPECT_TRUE (chapter.isHighlighted()) << "the line sees its own range selected";

    ASSERT_EQ (exportPanel.getExportButton().getButtonText(), "Export Selection");
    EXPECT_EQ (exportAndMeasure(), 20 * (juce::int64)exportPanel.getSampleRateBox().getSelectedId()) << "20 s, at the export's rate";
}

TEST_F (OutputRateTest, MarkerJumpsLandOnTheMarkersAndADropoutSelectionExportsItsOwnStretch)
{
    if (!testing_support::peerInstalled ("sox"))
        GTEST_SKIP() << "sox missing";
    // A dropout stretch from 12 s to 13 s and a user marker at 50 s.
    selectRecording ({{12, true}, {13, true}, {50, false}});
    auto& transport = waveform.getTransport();

    // From the start the next marker is the one at 50 s, drawn where its time is.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return nextTarget.get() != noMarkerTarget && nextTarget.get() != player->getLengthInSamples(); }));
    EXPECT_DOUBLE_EQ (seconds (nextTarget.get()), 50.0);
    transport.buttonClicked (&transport.getNextMarkerButton());
    EXPECT_DOUBLE_EQ (playedSeconds(), 50.0);

    // Back to the start, the dropouts: a jump selects 10 s around the whole stretch.
    player->setPosition (0);
    markerSearch.set (searchDropouts);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return nextTarget.get() < (uint64_t)(20 * deviceRate); }));
    transport.buttonClicked (&transport.getNextMarkerButton());
    EXPECT_DOUBLE_EQ (playedSeconds(), 12.0);
    EXPECT_DOUBLE_EQ (seconds (contents.selectionStart.get()), 2.0);
    EXPECT_DOUBLE_EQ (seconds (contents.selectionEnd.get()), 23.0);

    ASSERT_EQ (exportPanel.getExportButton().getButtonText(), "Export Selection");
    EXPECT_EQ (exportAndMeasure(), 21 * (juce::int64)exportPanel.getSampleRateBox().getSelectedId());
}

TEST_F (OutputRateTest, AnotherDeviceRateMovesTheMarkersWithIt)
{
    selectRecording ({{30, false}});
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return nextTarget.get() == (uint64_t)(30 * deviceRate); }));

    // The user picks a 48 kHz device: the targets follow the player's new rate.
    player->sampleRate.set (recordingRate);
    EXPECT_EQ (nextTarget.get(), (uint64_t)(30 * recordingRate));
    EXPECT_EQ (waveform.getMarkers().getSearchTargets(), (std::vector<double>{0.0, 30 * recordingRate})) << "the start and the marker";
}
