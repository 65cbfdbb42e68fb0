/*
 * Tests the waveform page as a whole: a fixture builds the panel around a real player and contents
 * list, writes small recordings to a temporary folder and loads them as a row click would. From
 * the loaded length come the zoom limits and the pixel scale, and from the player position come
 * the timeline, the marker targets and the drawn strips. After moving the player, tests call
 * refreshPosition() so that the panel takes over the new position before they check it. Input
 * handlers are called directly with built events, while file look-up and thumbnail reading finish
 * in the background and are waited for.
 */
#include "ui/recordings/WaveformPanel.h"

#include "ui/common/AppColours.h"

#include "RecordingsPageRig.h"

using namespace recordings_rig;

namespace
{
// The panel is declared after the properties it is constructed with, so they exist before it and
// outlive it.
struct WaveformTest : RecordingsRig
{
    WaveformTest()
    {
        panel.setSize (900, 255);
        panel.active.set (true);
    }

    /** Lists a folder, selects the recording named and loads it as a row click does. */
    void select (const juce::File& folder, const juce::String& name)
    {
        scan (folder);
        const int i = indexNamed (name);
        // A failed assertion returns from this helper only. The calling test carries on, with
        // nothing newly loaded or selected.
        ASSERT_GE (i, 0) << name;
        load (contents.getEntry (i).files);
        contents.selectedIndex.set (i);
        contents.selectionStart.set (0);
        // The selection starts out as the whole recording. The length is read from the player, so
        // this must come after load().
        contents.selectionEnd.set (player->getLengthInSamples());
    }

    /** Loads the files as a row click does and waits (bounded) for the panel's look-up of
        them, which runs off the message thread. */
    void loadAndLookUp (const juce::StringArray& files)
    {
        load (files);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !panel.isCheckingFiles(); }));
    }

    /** A drag on the thumbnail by dx pixels from x 400. */
    void drag (int dx)
    {
        auto& strip = panel.getThumbnail();
        const juce::Point<float> from (400.0f, 20.0f);
        // The panel's handlers are called directly, with the thumbnail as the event's component.
        // The last argument stays the press point in all three events, so the drag distance is dx.
        panel.mouseDown (mouseEvent (strip, from, from));
        panel.mouseDrag (mouseEvent (strip, from + juce::Point<float> ((float)dx, 0.0f), from));
        panel.mouseUp (mouseEvent (strip, from + juce::Point<float> ((float)dx, 0.0f), from));
    }

    Property_Base<BaseSessionInfo::UID> deviceKey{BaseSessionInfo::UID{-1, 0}};
    Property_Base<uint64_t> nextTarget{noMarkerTarget};
    Property_Base<uint64_t> previousTarget{noMarkerTarget};
    Property_Base<MarkerSearch> markerSearch{searchMarkers};
    WaveformPanel panel{*player, sharedFormats, deviceKey, nextTarget, previousTarget, markerSearch, contents};
};
} // namespace

TEST (WaveformZoom, TheBaseSpanGrowsWithTheRecordingLength)
{
    // The cases sit on both sides of each step. A limit belongs to the longer class: 29.9 s still
    // gives a base of 10 s, while 30 s gives 50 s.
    const std::pair<float, double> cases[] = {{0.0f, 10.0}, {29.9f, 10.0}, {30.0f, 50.0}, {79.0f, 50.0}, {80.0f, 100.0}, {1079.0f, 100.0}, {1080.0f, 300.0}};
    for (const auto& [len, base] : cases)
        EXPECT_EQ (zoomBaseSeconds (len), base) << len;
}

TEST_F (WaveformTest, TheLayoutAtTheFullHeightOfThePage)
{
    // The strips share the 255 px of height: the markers end at 25 + 125 = 150, where the timeline
    // begins, the timeline ends at 190, and the transport fills the last 65. The thumbnail lies
    // inside the marker strip and ends at the same 150.
    EXPECT_EQ (panel.getOverview().getBounds(), juce::Rectangle<int> (5, 5, 890, 15));
    EXPECT_EQ (panel.getMarkers().getBounds(), juce::Rectangle<int> (0, 25, 900, 125));
    EXPECT_EQ (panel.getThumbnail().getBounds(), juce::Rectangle<int> (0, 42, 900, 108));
    EXPECT_EQ (panel.getTimeline().getBounds(), juce::Rectangle<int> (0, 150, 900, 40));
    EXPECT_EQ (panel.getTransport().getBounds(), juce::Rectangle<int> (0, 190, 900, 65));
    // The play head is 17 px wide, so from x 442 its middle column is 442 + 8 = 450, the
    // timeline's centre.
    EXPECT_EQ (panel.getPlayHead().getBounds(), juce::Rectangle<int> (442, 25, 17, 125));
    EXPECT_EQ (panel.getTimeline().centreX.get(), 450);
    EXPECT_EQ (panel.getZoomInButton().getBounds(), juce::Rectangle<int> (852, 214, 27, 22));
}

TEST_F (WaveformTest, AFiveSecondRecordingShowsWhollyAndZoomsInDownToOneSecond)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("short.wav"), 48000.0, 5 * 48000);
    select (dir, "short");
    // Zoom is a factor on the base span, which is 10 s for this length. The minimum 0.1 shows 1 s
    // and the maximum 0.5 shows 5 s, the whole recording, so zooming out is disabled from the
    // start.
    EXPECT_DOUBLE_EQ (panel.getMinZoom(), 0.1);
    EXPECT_DOUBLE_EQ (panel.getMaxZoom(), 0.5);
    EXPECT_DOUBLE_EQ (panel.zoom.get(), 0.5);
    EXPECT_FALSE (panel.getZoomOutButton().isEnabled());
    EXPECT_TRUE (panel.getZoomInButton().isEnabled());
    // The full width of 900 px covers 5000 ms, which is 0.18 px per millisecond.
    EXPECT_NEAR (panel.getThumbnail().pixelsPerMillisecond.get(), 900.0 / 5000.0, 1e-9);

    // More clicks than the range from 0.5 to 0.1 needs, so the last ones push against the limit.
    for (int i = 0; i < 5; ++i)
        panel.buttonClicked (&panel.getZoomInButton());
    EXPECT_DOUBLE_EQ (panel.zoom.get(), 0.1) << "clamped at one second";
    EXPECT_FALSE (panel.getZoomInButton().isEnabled());
    EXPECT_EQ (panel.getOverview().visibleSeconds.get(), 1.0f);
}

TEST_F (WaveformTest, ALongRecordingShowsAtMostTwoHours)
{
    // The pages of this file give it 9600 s without holding them.
    const auto file = rec::put (temp.dir.getChildFile ("REC00001.UGG"), rec::pcmUgg ((int64_t)9600 * 48000));
    load ({file.getFullPathName()});
    ASSERT_NEAR (player->getLengthInSeconds(), 9600.0f, 1.0f);
    // The base span is 300 s here, so 24 times that is 7200 s, the two hours, although the
    // recording has 9600 s. The minimum of 1/300 again shows one second, and the zoom of 1 that it
    // opens with shows 300 s.
    EXPECT_DOUBLE_EQ (panel.getMaxZoom(), 24.0);
    EXPECT_DOUBLE_EQ (panel.getMinZoom(), 1.0 / 300.0);
    EXPECT_DOUBLE_EQ (panel.zoom.get(), 1.0);
    EXPECT_FLOAT_EQ (panel.getOverview().visibleSeconds.get(), 300.0f);
}

TEST_F (WaveformTest, TheLevelCompanionIsDrawnWhenItExistsAndAMissingFileSaysSo)
{
    const auto wavFile = rec::wav (temp.dir.getChildFile ("REC00002.WAV"), 48000.0, 48000);
    juce::String path = wavFile.getFullPathName();
    // The path is passed by reference and replaced in place when a companion is found. Without one
    // it must come back unchanged.
    findWaveformSource (path);
    EXPECT_EQ (path, wavFile.getFullPathName()) << "no companion: the audio itself";

    // The companion lies in the same folder and carries the same number, 00002, as the recording.
    const auto egg = rec::put (temp.dir.getChildFile ("PEA00002.EGG"), rec::egg (0, 48000, 1));
    findWaveformSource (path);
    EXPECT_EQ (path, egg.getFullPathName());

    loadAndLookUp ({wavFile.getFullPathName()});
    EXPECT_EQ (panel.getThumbnail().files.get(), juce::StringArray (egg.getFullPathName()));
    EXPECT_TRUE (panel.getThumbnail().isVisible());
    EXPECT_FALSE (panel.getUnavailableLabel().isVisible());

    // A file that cannot be found hides the thumbnail and shows the label, but the timeline stays.
    // An empty list, further down, is a different state: no file at all, so neither label nor
    // timeline shows.
    loadAndLookUp ({temp.dir.getChildFile ("gone.wav").getFullPathName()});
    EXPECT_TRUE (panel.getUnavailableLabel().isVisible());
    EXPECT_EQ (panel.getUnavailableLabel().getText(), "Waveform not available");
    EXPECT_FALSE (panel.getThumbnail().isVisible());
    EXPECT_TRUE (panel.getTimeline().isVisible());

    loadAndLookUp ({});
    EXPECT_FALSE (panel.getUnavailableLabel().isVisible());
    EXPECT_FALSE (panel.getTimeline().isVisible());
}

TEST_F (WaveformTest, AScrubOfFourPixelsDoesNothingAndFiveMovesBackInTime)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("minute.wav"), 48000.0, 60 * 48000);
    select (dir, "minute");
    player->setPosition (20 * 48000);
    const auto scale = panel.getThumbnail().pixelsPerMillisecond.get();
    ASSERT_GT (scale, 0.0);

    // Four pixels count as an unsteady click and must leave the position exactly as it was. Five
    // is the first distance that scrubs.
    drag (4);
    EXPECT_EQ (player->getPosition(), (uint64_t)20 * 48000);
    drag (5);
    // The scale is in pixels per millisecond, so times 1000 it is pixels per second. At 0.018, for
    // example, five pixels are about 0.28 s. Dragging right pulls earlier audio to the centre,
    // hence the minus.
    const double expected = 20.0 - 5.0 / (scale * 1000.0);
    EXPECT_NEAR ((double)player->getPosition() / 48000.0, expected, 0.01);

    // At the start a drag to the right stays at 0.
    player->setPosition (0);
    // Positions are unsigned, so a step below zero that was not clamped would wrap round to a huge
    // value instead of stopping at the start.
    drag (300);
    EXPECT_EQ (player->getPosition(), 0u);

    // One wheel unit moves by the time of 30 pixels, away from the user back in time.
    player->setPosition (20 * 48000);
    juce::MouseWheelDetails wheel{};
    // A negative delta moves forward in time. At a scale of 0.018 the 30 pixels would be about
    // 1.67 s.
    wheel.deltaY = -1.0f;
    panel.mouseWheelMove (mouseEvent (panel, {10.0f, 10.0f}, {10.0f, 10.0f}), wheel);
    EXPECT_NEAR ((double)player->getPosition() / 48000.0, 20.0 + 30.0 / (scale * 1000.0), 0.01);
}

TEST_F (WaveformTest, WithoutARateOrAFileNothingMovesAndNothingIsDrawn)
{
    // An empty player: drags, the wheel and seeks do nothing.
    drag (50);
    panel.seekToSeconds (3.0f);
    EXPECT_EQ (player->getPosition(), 0u);

    const auto file = cueWav (temp.dir.getChildFile ("marked.wav"), 48000.0, 48000 * 10, {{48000, false}});
    scan (temp.dir);
    load ({file.getFullPathName()});
    contents.selectedIndex.set (0);
    // The rate is taken away after loading, so there is a file and a marker but no way to turn
    // samples into time. Each call below must cope with that without dividing by zero.
    player->sampleRate.set (0.0);
    panel.refreshPosition();
    panel.getMarkers().updateSearchTargets();
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds()); // paints every strip
    EXPECT_EQ (image.getWidth(), 900);
    EXPECT_EQ (panel.getTimeline().positionMs.get(), 0u);
    panel.getSelection().autoScrollMode.set (AutoScrollMode::EndRight);
    panel.autoScrollSelection();
    // This test loads without select(), which would have set the end to the recording's length.
    // The end is therefore still 0 unless the auto-scroll moved it.
    EXPECT_EQ (contents.selectionEnd.get(), 0u) << "no step without a rate";
}

// On a machine with no sound device open the player has no rate: both thumbnails draw the
// recording at its own rate, over its whole length, instead of nothing.
TEST_F (WaveformTest, WithNoDeviceOpenBothThumbnailsDrawTheRecordingAtItsOwnRate)
{
    const auto dir = temp.dir.getChildFile ("Local");
    ASSERT_TRUE (dir.createDirectory());
    // The block closes the writer before the file is loaded, so the samples and the finished
    // header are on disk by then.
    const auto file = dir.getChildFile ("tone.wav");
    {
        juce::AudioBuffer<float> tone (1, 44100 * 5);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * (float)std::sin (0.05 * i));
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        // The writer owns the stream once it has been created. Releasing before the check above
        // would leak the stream if creation failed, and not releasing would delete it twice.
        stream.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples()));
    }
    // The rate is cleared before the recording is selected, so the thumbnails are set up without
    // one from the beginning.
    player->sampleRate.set (0.0);
    select (dir, "tone");

    for (auto* thumbnail : {&panel.getThumbnail(), &panel.getOverview().getThumbnail()})
    {
        // The thumbnails read the audio in the background. Peaks checked before they are complete
        // could be missing.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([thumbnail]
                                                           { return thumbnail->isComplete(); },
                                                           10000));
        // That is 220500 samples. Counted at 48000 Hz the same five seconds would be 240000.
        EXPECT_EQ (thumbnail->getTotalLength(), 44100u * 5u) << "in the file's own samples";
        EXPECT_GT (thumbnail->getUnitsPerColumn(), 0.0);
        float highest = 0.0f;
        for (int page = 0; page < 3; ++page)
            for (const auto& column : thumbnail->getPage (page).columns)
                highest = std::max (highest, column.maximum);
        EXPECT_GT (highest, 0.3f) << "the tone's peaks are drawn";
    }
}

TEST_F (WaveformTest, MarkerTargetsFollowThePositionInBothSearchModes)
{
    const auto dir = temp.dir.getChildFile ("Tx");
    // Markers lie at 5 s and 30 s, with one dropout stretch from 12 s to 13 s between them, so
    // each search mode has something to skip.
    cueWav (dir.getChildFile ("take.wav"), 48000.0, 60 * 48000, {{5 * 48000, false}, {12 * 48000, true}, {13 * 48000, true}, {30 * 48000, false}});
    select (dir, "take");
    const auto L = player->getLengthInSamples();

    player->setPosition (0);
    panel.refreshPosition();
    EXPECT_EQ (previousTarget.get(), noMarkerTarget) << "nothing before the start";
    EXPECT_EQ (nextTarget.get(), (uint64_t)5 * 48000);

    player->setPosition (10 * 48000);
    panel.refreshPosition();
    EXPECT_EQ (previousTarget.get(), (uint64_t)5 * 48000);
    // From 10 s the next cues are the dropout's start and end at 12 s and 13 s. Both are passed
    // over for the marker at 30 s.
    EXPECT_EQ (nextTarget.get(), (uint64_t)30 * 48000) << "dropouts are no markers";

    player->setPosition (30 * 48000);
    panel.refreshPosition();
    EXPECT_EQ (previousTarget.get(), (uint64_t)5 * 48000) << "on a marker: the one before";
    EXPECT_EQ (nextTarget.get(), L) << "after the last marker: the end";

    // Changing the mode is enough to recompute both targets. No refreshPosition() is needed, and
    // the position stays at 30 s.
    markerSearch.set (searchDropouts);
    // The cue at 13 s is nearer, but it is the end of the stretch and so no jump target.
    EXPECT_EQ (previousTarget.get(), (uint64_t)12 * 48000) << "only dropout starts, around the same position";
    EXPECT_EQ (nextTarget.get(), L);

    // At the very end even the fallback to the recording's end is gone, because it would lead
    // nowhere.
    player->setPosition (L);
    panel.refreshPosition();
    EXPECT_EQ (nextTarget.get(), noMarkerTarget) << "nothing after the end";
}

TEST_F (WaveformTest, ARightDragInTheOverviewMarksARangeAndThePlayerFollowsItsStart)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("minute.wav"), 48000.0, 60 * 48000);
    select (dir, "minute");
    auto& overview = panel.getOverview();
    const auto w = (float)overview.getWidth();
    const auto right = juce::ModifierKeys::rightButtonModifier;
    const juce::Point<float> at40 (w * 0.4f, 5.0f);
    overview.mouseDown (mouseEvent (overview, at40, at40, right));
    overview.mouseDrag (mouseEvent (overview, {w * 0.6f, 5.0f}, at40, right));
    const auto L = (double)player->getLengthInSamples();
    // The overview is 890 px wide, so the tolerance of 0.002 allows for not quite two pixels of
    // rounding.
    EXPECT_NEAR ((double)contents.selectionStart.get() / L, 0.4, 0.002);
    EXPECT_NEAR ((double)contents.selectionEnd.get() / L, 0.6, 0.002);
    EXPECT_NEAR ((double)player->getPosition() / L, 0.4, 0.002) << "the player stays at the anchor";
    EXPECT_TRUE (overview.hasSelection.get());
    EXPECT_TRUE (panel.getSelection().hasSelection.get());

    // The drag crosses to the left of its anchor. The anchor at 0.4 turns into the end of the
    // range, the pointer at 0.3 becomes the start, and the player moves with the start.
    overview.mouseDrag (mouseEvent (overview, {w * 0.3f, 5.0f}, at40, right));
    EXPECT_NEAR ((double)contents.selectionStart.get() / L, 0.3, 0.002);
    EXPECT_NEAR ((double)contents.selectionEnd.get() / L, 0.4, 0.002);
    EXPECT_NEAR ((double)player->getPosition() / L, 0.3, 0.002);

    // A left drag past the right edge keeps the player at the end.
    overview.mouseDrag (mouseEvent (overview, {w * 1.5f, 5.0f}, at40));
    EXPECT_NEAR ((double)player->getPosition() / L, 1.0, 0.002);
}

TEST_F (WaveformTest, HandlesAreClampedAndTheAutoScrollStepsByFifteenPixelsTimesTheSpeed)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("minute.wav"), 48000.0, 60 * 48000);
    select (dir, "minute");
    auto& sel = panel.getSelection();
    player->setPosition (10 * 48000);
    panel.refreshPosition();
    contents.selectionStart.set (8 * 48000);
    contents.selectionEnd.set (12 * 48000);

    // The start handle dragged past the end handle stops at the end.
    auto& start = sel.getStartHandle();
    const juce::Point<float> onHandle (2.0f, 10.0f);
    // The last argument names the handle as the component the press came from, which is how the
    // selection strip is told which end is being dragged.
    sel.mouseDown (mouseEvent (start, onHandle, onHandle, juce::ModifierKeys::leftButtonModifier, &start));
    EXPECT_TRUE (start.getToggleState());
    const auto endX = sel.getEndHandleX();
    sel.mouseDrag (mouseEvent (sel, {endX + 100.0f, 10.0f}, onHandle));
    // The two ends may meet but not cross, so the start stays at or before the end.
    EXPECT_EQ (contents.selectionStart.get(), contents.selectionEnd.get());
    sel.mouseUp (mouseEvent (start, onHandle, onHandle, juce::ModifierKeys::leftButtonModifier, &start));
    EXPECT_FALSE (start.getToggleState());
    EXPECT_EQ (sel.autoScrollMode.get(), AutoScrollMode::None);

    // The end handle held 3/14 of the width beyond the right edge moves by 45 px a step.
    contents.selectionStart.set (8 * 48000);
    contents.selectionEnd.set (12 * 48000);
    auto& end = sel.getEndHandle();
    sel.mouseDown (mouseEvent (end, onHandle, onHandle, juce::ModifierKeys::leftButtonModifier, &end));
    // One speed level is a fourteenth of the width, in whole pixels. With a width of 900 that is
    // 64 px, and three levels put the pointer 192 px past the edge.
    const float beyond = (float)sel.getWidth() + (float)(sel.getWidth() / 14) * 3.0f;
    sel.mouseDrag (mouseEvent (sel, {beyond, 10.0f}, {sel.getEndHandleX(), 10.0f}));
    EXPECT_EQ (sel.autoScrollMode.get(), AutoScrollMode::EndRight);
    EXPECT_EQ (sel.scrollSpeed.get(), 3);
    const auto scale = sel.pixelsPerMs.get();
    // Three times 15 px is turned into whole milliseconds first and then into samples at 48 per
    // millisecond. At a scale of 0.018 that is 2500 ms or 120000 samples. The truncation has to
    // come before the multiplication to match the exact comparison below.
    const auto step = (uint64_t)(std::trunc (3.0 * 15.0 / scale) * 48.0);
    const auto before = contents.selectionEnd.get();
    const auto position = player->getPosition();
    // Each call makes one step, so the result can be compared exactly without waiting for repeated
    // scrolling.
    panel.autoScrollSelection();
    EXPECT_EQ (contents.selectionEnd.get(), before + step);
    // The player may differ by 48 samples, one millisecond, while the trim end has to match to the
    // sample.
    EXPECT_NEAR ((double)player->getPosition(), (double)(position + step), 48.0) << "the view travels with the trim end";
    sel.mouseUp (mouseEvent (sel, {beyond, 10.0f}, {sel.getEndHandleX(), 10.0f}));
    EXPECT_EQ (sel.autoScrollMode.get(), AutoScrollMode::None);
    EXPECT_FALSE (end.getToggleState());
}

TEST_F (WaveformTest, TicksStartAtTheRecordingStartAndAZeroLengthDropoutIsABandWithAFlag)
{
    const auto dir = temp.dir.getChildFile ("Tx");
    // A single dropout cue has no second cue to end it, so the stretch starts and ends at 10 s.
    cueWav (dir.getChildFile ("take.wav"), 48000.0, 60 * 48000, {{10 * 48000, true}});
    select (dir, "take");
    player->setPosition (0);
    panel.refreshPosition();

    auto& timeline = panel.getTimeline();
    const auto ruler = timeline.createComponentSnapshot (timeline.getLocalBounds());
    // With the player at 0 the recording starts at this centre column, and everything to its left
    // is time before the start. The marker strip has the same left edge and width, so the column
    // is valid there too.
    const auto c = timeline.centreX.get();
    const auto background = AppColours::get (29);
    // The tick line may fall on either of the two columns at the centre, so one of them differing
    // from the background is enough.
    EXPECT_TRUE (ruler.getPixelAt (c, 5) != background || ruler.getPixelAt (c - 1, 5) != background) << "a tick at the start";
    for (int x = 0; x < c - 1; x += 7)
        EXPECT_EQ (ruler.getPixelAt (x, 5), AppColours::get (29)) << "no tick before the start, x " << x;

    // The dropout at 10 s, seen from 10 s: a band of 2 px at the centre with a flag beside it.
    player->setPosition (10 * 48000);
    panel.refreshPosition();
    auto& markers = panel.getMarkers();
    const auto strip = markers.createComponentSnapshot (markers.getLocalBounds());
    // The strip's snapshot is transparent where nothing was painted, so alpha alone tells whether
    // something was drawn. The flag reaches 6 px to the side near the top, but no longer does so
    // at y 60.
    EXPECT_GT (strip.getPixelAt (c, 60).getAlpha(), 0) << "the band";
    EXPECT_GT (strip.getPixelAt (c + 6, 5).getAlpha(), 0) << "the flag";
    EXPECT_EQ (strip.getPixelAt (c + 6, 60).getAlpha(), 0) << "nothing beside the band below the flag";

    auto& overviewMarkers = panel.getOverview().getMarkers();
    const auto small = overviewMarkers.createComponentSnapshot (overviewMarkers.getLocalBounds());
    // The overview spans the whole recording, so 10 s of 60 s lies at a sixth of its width. If the
    // strip is 890 px wide, that is x 148.
    const auto x = juce::roundToInt (overviewMarkers.getWidth() * 10.0 / 60.0);
    EXPECT_EQ (small.getPixelAt (x + 6, 1).getAlpha(), 0) << "no flag in the overview";
}
