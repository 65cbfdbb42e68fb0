// The record and stream view of the switcher windows against the switcher emulator through
// the real remote control: the buttons ask the switcher to record or stream, the switcher's
// running times fill the boxes, and what the switcher allows enables the buttons.

#include "ZantorSceneBuilderRig.h"

#include "ui/switcher/ZantorAudioMixerComponent.h"
#include "ui/switcher/panels/RecStreamViewPanel.h"

using switcher_testing::ZantorSceneBuilderFixture;

namespace
{
// Holds only shortcuts on top of the shared fixture. A test that wants the view bound calls
// follow() first; the layout and mixer tests set up their own panel or window instead.
struct RecStreamView : ZantorSceneBuilderFixture
{
    RecStreamViewPanel& view() { return builder().getRecStreamView(); }

    /** Clicks the way a user's click ends (the click arrives as a message) and waits until
        it and what it posted before have run. */
    void click (juce::Button& b)
    {
        b.triggerClick();
        EXPECT_TRUE (testing_support::deliverPostedMessages());
    }

    // Sends the flag as an integer argument and returns at once. The view changes only after the
    // message has travelled, so callers wait with rig->waitFor before they look at a button.
    void pushFlag (const char* address, int on)
    {
        rig->push (juce::OSCMessage (address, on));
    }
};
} // namespace

TEST_F (RecStreamView, TheButtonsAskTheSwitcherAndFollowItsState)
{
    follow();
    pushFlag ("/show/recordEnabled", 1);
    pushFlag ("/show/liveEnabled", 1);
    // Both flags must have arrived before the first click, because a disabled button sends nothing
    // and the message expected below would never come.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return view().getRecButton().isEnabled() && view().getStreamButton().isEnabled(); }));

    // One mark serves all three clicks, so the lists grow: the last check expects both the start
    // and the stop of recording. The address filter keeps the live message sent in between out of
    // that list.
    const auto mark = rig->mark();
    click (view().getRecButton());
    EXPECT_EQ (rig->receivedSince (mark, 1, "/show/record"), (juce::StringArray{"/show/record i:1"}));
    EXPECT_TRUE (view().getRecButton().getToggleState()) << "the button follows the model, not its own click";
    click (view().getStreamButton());
    EXPECT_EQ (rig->receivedSince (mark, 1, "/show/live"), (juce::StringArray{"/show/live i:1"}));
    click (view().getRecButton());
    EXPECT_EQ (rig->receivedSince (mark, 2, "/show/record"), (juce::StringArray{"/show/record i:1", "/show/record i:0"}));
    EXPECT_FALSE (view().getRecButton().getToggleState());

    pushFlag ("/show/recordEnabled", 0);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !view().getRecButton().isEnabled(); }));
    // A new mark leaves out the two record messages from above, so an empty list can only mean
    // that this click sent nothing.
    const auto later = rig->mark();
    click (view().getRecButton());
    EXPECT_TRUE (rig->receivedSince (later, 0, "/show/record").isEmpty()) << "a disabled button sends nothing";
}

TEST_F (RecStreamView, TheSwitchersTimesFillTheBoxesLiveFirstOnTheWire)
{
    follow();
    struct Case
    {
        const char* live;
        const char* record;
        const char* shownRecord;
        const char* shownLive;
        bool recording;
        bool streaming;
    };
    // The message carries the live time first, while the expected columns name the record time
    // first. In the first case 00:01:05 must land in the live box and 02:00:00 in the record box,
    // so swapped arguments would show. In the second, a live time of 00:00:00 means not streaming,
    // while nine seconds of recording turn the record button on.
    for (const auto& c : {Case{"00:01:05", "02:00:00", "02:00:00", "00:01:05", true, true}, Case{"00:00:00", "00:00:09", "00:00:09", "00:00:00", true, false},
                          Case{"", "", "00:00:00", "00:00:00", true, true}})
    {
        SCOPED_TRACE (juce::String (c.live) + " / " + c.record);
        rig->push (juce::OSCMessage ("/show/activeTimes", juce::String (c.live), juce::String (c.record)));
        // Both boxes are compared in one condition because a single message fills them. Once it
        // holds, the message has been handled and the buttons can be checked without another wait.
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return view().getRecordTime() == c.shownRecord && view().getLiveTime() == c.shownLive; }));
        EXPECT_EQ (view().getRecButton().getToggleState(), c.recording) << "the box is red exactly while its button is on";
        EXPECT_EQ (view().getStreamButton().getToggleState(), c.streaming);
    }
}

TEST_F (RecStreamView, BeforeAnySwitcherTheViewIsUnboundAndShowsNothing)
{
    EXPECT_EQ (view().getRecordTime(), "");
    EXPECT_FALSE (view().getRecButton().getToggleState());
    const auto mark = rig->mark();
    click (view().getRecButton());
    EXPECT_TRUE (rig->receivedSince (mark, 0, "/show/record").isEmpty());
    // Only now is the view bound; the click above ran with no switcher to ask.
    follow();
    EXPECT_EQ (view().getRecordTime(), "00:00:00") << "binding shows the switcher's times, none yet";
}

TEST_F (RecStreamView, ButtonsAndBoxesTakeTheirRows)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> rec, stream, recordBox, liveBox;
    };
    // Two rows share the height with a gap of 2: 66 gives (66 - 2) / 2 = 32 and a second row at
    // 34, 60 gives 29 and 31. Buttons are 84 wide and the boxes start 3 further on, so 232 leaves
    // 232 - 87 = 145. At width 50 the button shrinks to 50 and the box is empty at the right edge;
    // at height 1 the rows have no height and the second starts at 1.
    const std::vector<Case> cases{
        {232, 66, {0, 0, 84, 32}, {0, 34, 84, 32}, {87, 0, 145, 32}, {87, 34, 145, 32}},
        {232, 60, {0, 0, 84, 29}, {0, 31, 84, 29}, {87, 0, 145, 29}, {87, 31, 145, 29}},
        {87, 66, {0, 0, 84, 32}, {0, 34, 84, 32}, {87, 0, 0, 32}, {87, 34, 0, 32}},
        {50, 66, {0, 0, 50, 32}, {0, 34, 50, 32}, {50, 0, 0, 32}, {50, 34, 0, 32}},
        {232, 1, {0, 0, 84, 0}, {0, 1, 84, 0}, {87, 0, 145, 0}, {87, 1, 145, 0}},
    };
    Property_Base<BaseSessionInfo::UID> key{emptySessionKey};
    RecStreamViewPanel panel (*session, key);
    // The same panel goes through every size, so each resize has to replace all bounds of the one
    // before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.getRecButton().getBounds(), c.rec);
        EXPECT_EQ (panel.getStreamButton().getBounds(), c.stream);
        EXPECT_EQ (panel.getRecordTimeBox(), c.recordBox);
        EXPECT_EQ (panel.getLiveTimeBox(), c.liveBox);
    }
}

TEST_F (RecStreamView, TheAudioMixerHasItsOwnViewOnTheSameSwitcher)
{
    ZantorAudioMixerWindow mixerWindow (*session, chooser);
    // follow() is not used here, so the test connects the rig itself, selects the key on the mixer
    // window and waits until that window reports it as active.
    ASSERT_TRUE (rig->connect());
    mixerWindow.selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (mixerWindow.activeDeviceUID, rig->key));
    // This view belongs to the mixer window, so view(), which reaches the scene builder's, must
    // not be used in its place.
    auto& mixerView = mixerWindow.getMixer().getRecStreamView();
    pushFlag ("/show/liveEnabled", 1);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return mixerView.getStreamButton().isEnabled(); }));
    const auto mark = rig->mark();
    click (mixerView.getStreamButton());
    EXPECT_EQ (rig->receivedSince (mark, 1, "/show/live"), (juce::StringArray{"/show/live i:1"}));
}
