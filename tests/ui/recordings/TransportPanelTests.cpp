/*
 * Exercises the transport strip on its own, with a real player and contents list but with the
 * marker targets, search mode and device key held as plain properties of the fixture. Tests write
 * those properties and read the buttons back, or click a button and read the player position, the
 * selection and the mode. Clicks go either straight to buttonClicked(), which acts before it
 * returns, or through triggerClick(), which needs the message loop to run afterwards.
 */
#include "ui/recordings/TransportPanel.h"

#include "core/DeviceClasses.h"

#include "RecordingsPageRig.h"

using namespace recordings_rig;

namespace
{
// The panel is declared last because it is built from the properties above it. Members are
// destroyed in reverse order, so it also goes before them.
struct TransportTest : RecordingsRig
{
    TransportTest()
    {
        panel.setSize (900, 65);
    }

    /** A 60 s recording with a dropout stretch from 12 s to 13 s and a user marker at 30 s. */
    void loadDropoutRecording()
    {
        const auto dir = temp.dir.getChildFile ("Tx");
        // Each cue is a sample position and a flag that is true for a dropout. The two true cues
        // form one stretch, from its start to its end, and the false one is the user marker.
        cueWav (dir.getChildFile ("take.wav"), 48000.0, 60 * 48000, {{12 * 48000, true}, {13 * 48000, true}, {30 * 48000, false}});
        scan (dir);
        load (contents.getEntry (0).files);
        contents.selectedIndex.set (0);
    }

    Property_Base<BaseSessionInfo::UID> deviceKey{BaseSessionInfo::UID{-1, 0}};
    Property_Base<uint64_t> nextTarget{noMarkerTarget};
    Property_Base<uint64_t> previousTarget{noMarkerTarget};
    Property_Base<MarkerSearch> markerSearch{searchMarkers};
    TransportPanel panel{*player, contents, deviceKey, nextTarget, previousTarget, markerSearch};
};
} // namespace

TEST_F (TransportTest, BeforeAFileOnlyTheSkipButtonsShowAndJumpsNeedAMarker)
{
    EXPECT_TRUE (panel.getBackButton().isVisible());
    EXPECT_TRUE (panel.getForwardButton().isVisible());
    EXPECT_FALSE (panel.getPlayPauseButton().isVisible());
    EXPECT_FALSE (panel.getNextMarkerButton().isVisible());
    EXPECT_FALSE (panel.getMarkerSearchButton().isVisible());
    // The button is centred in the 900 by 65 strip: (900 - 45) / 2 gives 427 after rounding down,
    // and (65 - 45) / 2 gives 10.
    EXPECT_EQ (panel.getPlayPauseButton().getBounds(), juce::Rectangle<int> (427, 10, 45, 45));

    const auto plain = rec::wav (temp.dir.getChildFile ("plain.wav"), 48000.0, 48000);
    scan (temp.dir);
    load ({plain.getFullPathName()});
    contents.selectedIndex.set (0);
    EXPECT_TRUE (panel.getPlayPauseButton().isVisible());
    // A target alone must not enable the button, since the loaded recording has no marker to jump
    // to.
    nextTarget.set (100);
    EXPECT_FALSE (panel.getNextMarkerButton().isEnabled()) << "no marker: disabled whatever the target";
}

TEST_F (TransportTest, ADropoutJumpSelectsTenSecondsAroundTheWholeStretch)
{
    loadDropoutRecording();
    nextTarget.set (12 * 48000);
    EXPECT_TRUE (panel.getNextMarkerButton().isEnabled());

    // The mode decides what the same click does: in dropout mode it moves the player and also sets
    // the selection.
    markerSearch.set (searchDropouts);
    panel.buttonClicked (&panel.getNextMarkerButton());
    EXPECT_EQ (player->getPosition(), (uint64_t)12 * 48000);
    // The range runs from 10 s before the stretch to 10 s after its end: 12 - 10 = 2 s is sample
    // 96000, and 13 + 10 = 23 s is sample 1104000. Measured from the target alone it would end at
    // 22 s.
    EXPECT_EQ (contents.selectionStart.get(), 96000u);
    EXPECT_EQ (contents.selectionEnd.get(), 1104000u);

    // In marker mode a jump only moves the player.
    markerSearch.set (searchMarkers);
    previousTarget.set (30 * 48000);
    panel.buttonClicked (&panel.getPreviousMarkerButton());
    EXPECT_EQ (player->getPosition(), (uint64_t)30 * 48000);
    // The end is still that of the dropout jump, which shows that the marker jump left the
    // selection alone.
    EXPECT_EQ (contents.selectionEnd.get(), 1104000u);
}

TEST_F (TransportTest, NearTheEdgesTheRangeIsCutAndNeverCoversTheWholeFile)
{
    // No folder is scanned here, so the range is simply the target plus and minus 10 s, cut to the
    // recording. Target 5 s gives -5 to 15 s, cut to 0 to 15 s. In the 12 s file that becomes 0 to
    // 12 s, the whole file, so the end drops by one sample to 575999.
    struct Case
    {
        int seconds, target;
        uint64_t start, end;
    };
    const Case cases[] = {
        {60, 5, 0, 15 * 48000},           // cut at the start
        {12, 5, 0, 12 * 48000 - 1},       // would cover the whole short file
        {60, 55, 45 * 48000, 60 * 48000}, // cut at the end only
    };
    for (const auto& c : cases)
    {
        const auto file = rec::wav (temp.dir.getChildFile (juce::String (c.seconds) + ".wav"), 48000.0, c.seconds * 48000);
        load ({file.getFullPathName()});
        panel.selectAroundTarget ((uint64_t)c.target * 48000);
        EXPECT_EQ (contents.selectionStart.get(), c.start) << c.seconds << " " << c.target;
        EXPECT_EQ (contents.selectionEnd.get(), c.end) << c.seconds << " " << c.target;
    }
    // The value 7 is one that no case above produces, so finding it afterwards proves that neither
    // call wrote the selection.
    contents.selectionStart.set (7);
    panel.selectAroundTarget (0);
    panel.selectAroundTarget (player->getLengthInSamples());
    EXPECT_EQ (contents.selectionStart.get(), 7u) << "a target at the start or the end selects nothing";
}

TEST_F (TransportTest, TheSearchButtonShowsForRecordingTransmittersAndAlternatesTheMode)
{
    deviceKey.set ({3, DeviceClass::varnelTx});
    EXPECT_TRUE (panel.getMarkerSearchButton().isVisible());
    panel.buttonClicked (&panel.getMarkerSearchButton());
    EXPECT_EQ (markerSearch.get(), searchDropouts);
    panel.buttonClicked (&panel.getMarkerSearchButton());
    EXPECT_EQ (markerSearch.get(), searchMarkers);

    // Puts the mode back to dropouts first. Otherwise the check after the device change would pass
    // even if the panel never reset the mode.
    panel.buttonClicked (&panel.getMarkerSearchButton());
    deviceKey.set ({4, DeviceClass::halvex});
    EXPECT_FALSE (panel.getMarkerSearchButton().isVisible());
    EXPECT_EQ (markerSearch.get(), searchMarkers) << "a console records no dropouts";
}

TEST_F (TransportTest, ThePlayButtonFollowsThePlayerAndAnnouncesIt)
{
    const auto file = rec::wav (temp.dir.getChildFile ("a.wav"), 48000.0, 48000);
    load ({file.getFullPathName()});
    auto& button = panel.getPlayPauseButton();
    EXPECT_EQ (button.getDescription(), "Play recording");
    // Writes the player's property directly, so the button is tested as a follower of the player's
    // state, whoever changed it.
    player->isPlaying.set (true);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getDescription(), "Pause recording");
    player->isPlaying.set (false); // playback ended by itself
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getDescription(), "Play recording");
}

// With no sound output device Play starts nothing and says why; once a device is open the
// notice goes and Play plays.
TEST_F (TransportTest, PlayWithNoOutputDeviceStaysPlayAndSaysThereIsNone)
{
    const auto file = rec::wav (temp.dir.getChildFile ("a.wav"), 48000.0, 48000);
    load ({file.getFullPathName()});
    auto& button = panel.getPlayPauseButton();
    player->outputAvailable.set (false);
    // triggerClick() only posts the click, so the messages must be delivered before anything is
    // checked.
    button.triggerClick();
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_FALSE (player->isPlaying.get());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getDescription(), "Play recording");
    const auto& notice = panel.getNoticeLabel();
    EXPECT_EQ (notice.getText(), "No sound output device: connect one, or choose one in the settings.");
    EXPECT_TRUE (notice.isVisible());
    // The notice has to fit inside the strip and keep clear of the search button, whose place is
    // tested even though the button may be hidden.
    EXPECT_TRUE (panel.getLocalBounds().contains (notice.getBounds()));
    EXPECT_GT (notice.getWidth(), 200) << "room for the sentence";
    EXPECT_FALSE (notice.getBounds().intersects (panel.getMarkerSearchButton().getBounds()));

    player->outputAvailable.set (true);
    EXPECT_FALSE (notice.isVisible()) << "a device opened: nothing left to explain";
    // An opened device only clears the notice. Playback does not start by itself and needs this
    // second click.
    button.triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return player->isPlaying.get(); }));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getDescription(), "Pause recording");
    EXPECT_FALSE (notice.isVisible());
    player->pause();
}
