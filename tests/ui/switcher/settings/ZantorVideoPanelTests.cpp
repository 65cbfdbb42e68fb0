// The video page of the switcher's device configuration against a switcher in a real session
// slot: each click, the alert it opens and its answer, and what the emulator received; values
// reported by the switcher shown safely and never sent back; rebinding, removal and
// destruction with an alert open.

#include "ZantorSettingsPageRig.h"

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorTextTables.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/settings/AlertWindowLookAndFeel.h"
#include "ui/switcher/settings/ZantorVideoPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace switcher_testing;

namespace
{
using UID = BaseSessionInfo::UID;

struct VideoPageTest : ZantorFramePageFixture<ZantorVideoPanel>
{
    /** The switcher reports its video state, as its replies would; waits until the session's copy holds it. */
    void switcherReports (bool iso, int rate, int updateMode = 0, bool record = false, bool live = false)
    {
        rig->push (juce::OSCMessage ("/show/videoInRec", iso ? 1 : 0));
        rig->push (juce::OSCMessage ("/show/frameRate", rate));
        rig->push (juce::OSCMessage ("/device/updateMode", updateMode));
        rig->push (juce::OSCMessage ("/show/record", record ? 1 : 0));
        rig->push (juce::OSCMessage ("/show/live", live ? 1 : 0));
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return model().videoInRec.get() == iso && model().frameRate.get() == rate && (int)model().device.updateMode.get() == updateMode && model().record.get() == record && model().live.get() == live; }));
    }

    ZantorVideoPanel::FrameRatePanel& rates() { return panel->getFrameRatePanel(); }
    ZantorVideoPanel::HDMIPanel& hdmi() { return panel->getHdmiPanel(); }
    ZantorVideoPanel::SwitchingPanel& switching() { return panel->getSwitchingPanel(); }
    ZantorVideoPanel::RecordingPanel& recording() { return panel->getRecordingPanel(); }

    /** The on-states of one HDMI column, Preview, Program, Multiview, as "010". */
    std::string column (int c)
    {
        std::string s;
        for (int row = 0; row < 3; ++row)
            s += hdmi().getToggle (c, row).getToggleState() ? '1' : '0';
        return s;
    }

    /** The keys of the buttons drawn as the current rate. */
    std::vector<int> markedRates()
    {
        std::vector<int> keys;
        for (int i = 0; i < rates().getNumRateButtons(); ++i)
            if (rates().getRateButton (i).findColour (juce::TextButton::buttonColourId) == juce::Colour (0xffffffff))
                keys.push_back ((int)rates().getRateButton (i).getProperties()[ZantorVideoPanel::FrameRatePanel::keyID]);
        return keys;
    }
};
} // namespace

// ---- the page and its sub-pages --------------------------------------------------------------

TEST_F (VideoPageTest, TheModeShowsExactlyOneSubPage)
{
    using M = ZantorVideoPanel::Mode;
    for (auto m : {M::hdmiOutputPage, M::frameRatePage, M::switchingPage, M::recordingPage, M::recordingPage, M::hdmiOutputPage})
    {
        panel->mode.set (m);
        EXPECT_EQ (hdmi().isVisible(), m == M::hdmiOutputPage) << (int)m;
        EXPECT_EQ (rates().isVisible(), m == M::frameRatePage) << (int)m;
        EXPECT_EQ (switching().isVisible(), m == M::switchingPage) << (int)m;
        EXPECT_EQ (recording().isVisible(), m == M::recordingPage) << (int)m;
        EXPECT_EQ (rates().getBounds(), panel->getLocalBounds());
    }
}

TEST_F (VideoPageTest, RateButtonsFollowTheTableInKeyOrder)
{
    juce::StringArray texts;
    for (int i = 0; i < rates().getNumRateButtons(); ++i)
        texts.add (rates().getRateButton (i).getButtonText());
    EXPECT_EQ (texts, (juce::StringArray{"23.98fps", "24fps", "25fps", "29.97fps", "30fps", "50fps", "59.94fps", "60fps"}));
    EXPECT_EQ (rates().getRateButton (0).getBounds(), juce::Rectangle<int> (46, 124, 129, 40));
    EXPECT_EQ (rates().getRateButton (3).getBounds(), juce::Rectangle<int> (463, 124, 129, 40));
    EXPECT_EQ (rates().getRateButton (4).getBounds(), juce::Rectangle<int> (46, 181, 129, 40));
}

// ---- HDMI output sources ---------------------------------------------------------------------

TEST_F (VideoPageTest, HdmiClicksSetTheOutputOfTheirColumn)
{
    panel->mode.set (ZantorVideoPanel::Mode::hdmiOutputPage);
    model().switchingMode.set (ZantorInfo::switchStudioLeft); // Preview rows shown
    struct Case
    {
        const char* name;
        int column, row;
        bool onLabel;
        juce::StringArray sent;
        std::string a, b;
    };
    const Case cases[] = {
        {"HDMI A Multiview toggle", 0, 2, false, {"/show/hdmiOut/2 s:multi"}, "001", "010"},
        {"HDMI B Preview toggle", 1, 0, false, {"/show/hdmiOut/1 s:preview"}, "001", "100"},
        {"HDMI A Preview label", 0, 0, true, {"/show/hdmiOut/2 s:preview"}, "100", "100"},
        {"HDMI B Program label", 1, 1, true, {"/show/hdmiOut/1 s:program"}, "100", "010"},
        {"the option already on", 1, 1, false, {}, "100", "010"},
        {"its label", 1, 1, true, {}, "100", "010"},
    };
    for (const auto& c : cases)
    {
        const auto mark = settledMark (*rig);
        if (c.onLabel)
            clickOn (window, hdmi().getLabel (c.column, c.row));
        else
            hdmi().getToggle (c.column, c.row).triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_EQ (rig->receivedSince (mark, (size_t)c.sent.size()), c.sent) << c.name;
        EXPECT_EQ (column (0), c.a) << c.name;
        EXPECT_EQ (column (1), c.b) << c.name;
    }
}

TEST_F (VideoPageTest, InstantSwitchingHidesThePreviewRows)
{
    const auto rowY = [this] (int row)
    { return hdmi().getToggle (0, row).isVisible() ? hdmi().getToggle (0, row).getY() : -1; };
    struct Case
    {
        ZantorInfo::SwitchingModeType mode;
        int preview, program, multiview;
    };
    const Case cases[] = {
        {ZantorInfo::switchStudioLeft, 263, 307, 351},
        {ZantorInfo::switchInstant, -1, 263, 307},
        {ZantorInfo::switchPreview, 263, 307, 351},
        {ZantorInfo::switchInstant, -1, 263, 307},
        {ZantorInfo::switchStudioRight, 263, 307, 351},
    };
    for (const auto& c : cases)
    {
        model().switchingMode.set (c.mode);
        EXPECT_EQ (rowY (0), c.preview) << (int)c.mode;
        EXPECT_EQ (rowY (1), c.program) << (int)c.mode;
        EXPECT_EQ (rowY (2), c.multiview) << (int)c.mode;
        EXPECT_EQ (hdmi().getLabel (1, 0).isVisible(), c.preview >= 0) << (int)c.mode;
    }
}

// ---- frame rate --------------------------------------------------------------------------------

TEST_F (VideoPageTest, ARateIsSetOnlyAfterItsConfirmationAndNeverAgainstIsoRecording)
{
    panel->mode.set (ZantorVideoPanel::Mode::frameRatePage);
    const juce::String confirm = "All functions will be interrupted\n while the frame rate is changed.";
    const juce::String isoNotice = "Not available with ISO recording.";
    struct Case
    {
        const char* name;
        bool iso;
        int current, clicked, updateMode;
        juce::String dialog; // empty: none
        std::function<void()> answer;
        juce::StringArray sent;
    };
    const auto ret = []
    { pressInAlert (juce::KeyPress::returnKey); };
    const auto esc = []
    { pressInAlert (juce::KeyPress::escapeKey); };
    const auto cont = []
    { clickInAlert ("Continue"); };
    const auto cancel = []
    { clickInAlert ("Cancel"); };
    const Case cases[] = {
        {"confirmed with Return", false, 25, 50, 0, confirm, ret, {"/show/frameRate i:50"}},
        {"Escape leaves it", false, 25, 30, 0, confirm, esc, {}},
        {"Cancel leaves it", false, 25, 60, 0, confirm, cancel, {}},
        {"above 30 with ISO on", true, 30, 60, 0, isoNotice, ret, {}},
        {"30 or less with ISO on", true, 60, 25, 0, confirm, cont, {"/show/frameRate i:25"}},
        {"ISO on, update mode 3", true, 30, 60, 3, confirm, cont, {"/show/frameRate i:60"}},
        {"ISO on, 29.97 counts as 30 or less", true, 60, 29, 0, confirm, cont, {"/show/frameRate i:29"}},
        {"ISO on, 59.94 does not", true, 25, 59, 0, isoNotice, esc, {}},
        {"the current rate opens nothing", false, 25, 25, 0, {}, [] {}, {}},
    };
    for (const auto& c : cases)
    {
        switcherReports (c.iso, c.current, c.updateMode);
        EXPECT_EQ (markedRates(), std::vector<int>{c.current}) << c.name;
        const auto mark = settledMark (*rig);
        rates().findRateButton (c.clicked)->triggerClick();
        if (c.dialog.isEmpty())
        {
            ASSERT_TRUE (testing_support::deliverPostedMessages()); // the click: an alert would be open now
            EXPECT_EQ (frontAlert(), nullptr) << c.name;
        }
        else
        {
            ASSERT_NE (waitForAlert(), nullptr) << c.name;
            EXPECT_EQ (alertMessage(), c.dialog) << c.name;
            c.answer();
            EXPECT_EQ (frontAlert(), nullptr) << c.name;
        }
        EXPECT_EQ (rig->receivedSince (mark, (size_t)c.sent.size()), c.sent) << c.name;
        EXPECT_EQ (markedRates(), std::vector<int>{c.sent.isEmpty() ? c.current : c.clicked}) << c.name;
    }
}

TEST_F (VideoPageTest, IsoSwitchedOnWhileTheConfirmationIsOpenEndsInTheNotice)
{
    panel->mode.set (ZantorVideoPanel::Mode::frameRatePage);
    switcherReports (false, 25);
    const auto mark = settledMark (*rig);
    rates().findRateButton (50)->triggerClick();
    ASSERT_NE (waitForAlert(), nullptr);
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/show/videoInRec", 1), [&]
                         { return model().videoInRec.get(); }));
    clickInAlert ("Continue");
    ASSERT_NE (waitForAlert(), nullptr);
    EXPECT_EQ (alertMessage(), "Not available with ISO recording.");
    pressInAlert (juce::KeyPress::returnKey);
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
    EXPECT_EQ (model().frameRate.get(), 25);
}

TEST_F (VideoPageTest, ContinueSendsNothingOnceTheSwitcherLeftOrThePageFollowsAnother)
{
    panel->mode.set (ZantorVideoPanel::Mode::frameRatePage);
    auto& booth = useSecondSwitcher();
    struct Case
    {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"another switcher selected", [&]
         { selected.set (booth.key); }},
        {"the switcher left", [&]
         { ASSERT_TRUE (rig->leave ({booth.keyAddress})); }},
    };
    for (const auto& c : cases)
    {
        selected.set (rig->key);
        const auto stageMark = settledMark (*rig), boothMark = settledMark (booth);
        const int boothRate = booth.model().frameRate.get(); // its show's
        rates().findRateButton (50)->triggerClick();
        ASSERT_NE (waitForAlert(), nullptr) << c.name;
        c.meanwhile();
        clickInAlert ("Continue");
        EXPECT_EQ (rig->quietSince (stageMark), juce::StringArray()) << c.name;
        EXPECT_EQ (booth.quietSince (boothMark), juce::StringArray()) << c.name;
        EXPECT_EQ (booth.model().frameRate.get(), boothRate) << c.name;
    }
}

TEST_F (VideoPageTest, RecordingOrStreamingDisablesTheRateButtonsAndRecordingTheIsoSwitch)
{
    struct Case
    {
        bool record, live;
    };
    for (const auto& c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}})
    {
        switcherReports (false, 25, 0, c.record, c.live);
        for (int i = 0; i < rates().getNumRateButtons(); ++i)
            EXPECT_EQ (rates().getRateButton (i).isEnabled(), !c.record && !c.live) << c.record << c.live;
        EXPECT_EQ (recording().getIsoSwitch().isEnabled(), !c.record) << c.record << c.live;
        EXPECT_EQ (recording().getIsoLabel().isEnabled(), !c.record) << c.record << c.live;
        EXPECT_NEAR (recording().getIsoSwitch().getAlpha(), c.record ? 0.5f : 1.0f, 0.01f) << c.record << c.live;
    }
}

// ---- switching mode ----------------------------------------------------------------------------

TEST_F (VideoPageTest, SwitchingTogglesSetInstantOrStudioLeft)
{
    panel->mode.set (ZantorVideoPanel::Mode::switchingPage);
    struct Case
    {
        const char* name;
        const char* reported;
        bool studio;
        std::string shownBefore; // instant, studio
        juce::StringArray sent;
    };
    const Case cases[] = {
        {"instant to studio", "instant", true, "10", {"/show/switchingMode s:studioLeft"}},
        {"studio right to studio left", "studioRight", true, "01", {"/show/switchingMode s:studioLeft"}},
        {"preview shows neither", "preview", false, "00", {"/show/switchingMode s:instant"}},
        {"instant again sends nothing", "instant", false, "10", {}},
        {"studio left again sends nothing", "studioLeft", true, "01", {}},
    };
    const auto shown = [this]
    { return std::string (switching().getInstantToggle().getToggleState() ? "1" : "0") + (switching().getStudioToggle().getToggleState() ? "1" : "0"); };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (report (*rig, juce::OSCMessage ("/show/switchingMode", juce::String (c.reported)), [&]
                             { return toZantorText (model().switchingMode.get()) == c.reported; }))
            << c.name;
        EXPECT_EQ (shown(), c.shownBefore) << c.name;
        const auto mark = settledMark (*rig);
        (c.studio ? switching().getStudioToggle() : switching().getInstantToggle()).triggerClick();
        EXPECT_EQ (rig->receivedSince (mark, (size_t)c.sent.size()), c.sent) << c.name;
        EXPECT_EQ (shown(), c.studio ? "01" : "10") << c.name;
        // The HDMI sub-page offers its Preview sources exactly in studio switching.
        EXPECT_EQ (hdmi().getToggle (0, 0).isVisible(), c.studio) << c.name;
        EXPECT_EQ (hdmi().getToggle (1, 0).isVisible(), c.studio) << c.name;
    }
}

// ---- ISO recording -----------------------------------------------------------------------------

TEST_F (VideoPageTest, IsoSwitchesOnOnlyAtThirtyOrLessUnlessUpdateModeThree)
{
    panel->mode.set (ZantorVideoPanel::Mode::recordingPage);
    const juce::String notice = "ISO not available above 30FPS";
    struct Case
    {
        bool iso;
        int rate, updateMode;
        juce::StringArray sent;
        bool noticeShown;
    };
    const Case cases[] = {
        {false, 30, 0, {"/show/videoInRec i:1"}, false},
        {false, 25, 0, {"/show/videoInRec i:1"}, false},
        {false, 50, 0, {}, true},
        {false, 59, 0, {}, true},
        {false, 60, 0, {}, true},
        {true, 60, 0, {"/show/videoInRec i:0"}, false},
        {false, 60, 3, {"/show/videoInRec i:1"}, false},
    };
    for (const auto& c : cases)
    {
        const auto label = juce::String (c.iso ? "on" : "off") + " at " + juce::String (c.rate) + " mode " + juce::String (c.updateMode);
        switcherReports (c.iso, c.rate, c.updateMode);
        EXPECT_EQ (recording().getIsoSwitch().getToggleState(), c.iso) << label;
        const auto mark = settledMark (*rig);
        recording().getIsoSwitch().triggerClick();
        testing_support::deliverPostedMessages();
        if (c.noticeShown)
        {
            ASSERT_NE (waitForAlert(), nullptr) << label;
            EXPECT_EQ (alertMessage(), notice) << label;
            pressInAlert (juce::KeyPress::escapeKey);
        }
        EXPECT_EQ (frontAlert(), nullptr) << label;
        EXPECT_EQ (rig->receivedSince (mark, (size_t)c.sent.size()), c.sent) << label;
        EXPECT_EQ (recording().getIsoSwitch().getToggleState(), c.sent.isEmpty() ? c.iso : !c.iso) << label;
    }
}

// ---- values from the switcher ------------------------------------------------------------------

TEST_F (VideoPageTest, OddValuesFromTheSwitcherAreShownSafelyAndNeverSentBack)
{
    model().switchingMode.set (ZantorInfo::switchStudioLeft);
    struct Case
    {
        const char* name;
        std::function<void()> arrive;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"frame rate 27", [&]
         { ASSERT_TRUE (report (*rig, juce::OSCMessage ("/show/frameRate", 27), [&]
                                { return model().frameRate.get() == 27; })); },
         [&]
         { EXPECT_EQ (markedRates(), std::vector<int>{}); }},
        {"HDMI B on the first input", [&]
         { ASSERT_TRUE (report (*rig, juce::OSCMessage ("/show/hdmiOut/1", juce::String ("hdmi_1")), [&]
                                { return model().hdmiOut1.get() == ZantorInfo::hdmiInput1; })); },
         [&]
         { EXPECT_EQ (column (1), "000"); }},
        {"HDMI A 12", [&]
         { model().hdmiOut2.set (ZantorInfo::HdmiOutputType (12)); },
         [&]
         { EXPECT_EQ (column (0), "000"); }},
        {"switching mode 9", [&]
         { model().switchingMode.set (ZantorInfo::SwitchingModeType (9)); },
         [&]
         {
             EXPECT_FALSE (switching().getInstantToggle().getToggleState());
             EXPECT_FALSE (switching().getStudioToggle().getToggleState());
             EXPECT_TRUE (hdmi().getToggle (0, 0).isVisible()); }},
    };
    for (const auto& c : cases)
    {
        c.arrive();
        const auto mark = settledMark (*rig);
        c.check();
        // Showing it again, and binding again, sends nothing either.
        selected.set (emptySessionKey);
        selected.set (rig->key);
        c.check();
        EXPECT_EQ (rig->quietSince (mark), juce::StringArray()) << c.name;
    }

    // A repeated full report brings no write.
    const auto mark = settledMark (*rig);
    for (int round = 0; round < 2; ++round)
    {
        switcherReports (true, 30, 0, false, false);
        for (const auto& m : {juce::OSCMessage ("/show/switchingMode", juce::String ("studioRight")), juce::OSCMessage ("/show/hdmiOut/1", juce::String ("multi")),
                              juce::OSCMessage ("/show/hdmiOut/2", juce::String ("preview"))})
            rig->push (m);
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return model().hdmiOut2.get() == ZantorInfo::hdmiPreview; }));
    }
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
    EXPECT_EQ (column (0), "100");
    EXPECT_EQ (column (1), "001");
    EXPECT_EQ (markedRates(), std::vector<int>{30});
    EXPECT_TRUE (recording().getIsoSwitch().getToggleState());
}

TEST_F (VideoPageTest, AFreshlyBoundDefaultModelMarksTwentyFive)
{
    selected.set (UID{4711, rig->key.deviceClass});
    EXPECT_EQ (markedRates(), std::vector<int>{25});
    EXPECT_EQ (column (0), "010");
    EXPECT_TRUE (switching().getInstantToggle().getToggleState());
    // The null key leaves the page as it was.
    selected.set (emptySessionKey);
    EXPECT_EQ (markedRates(), std::vector<int>{25});
}

TEST_F (VideoPageTest, RebindingFollowsTheNewSwitcherOnly)
{
    auto& booth = useSecondSwitcher();
    selected.set (booth.key);
    const auto stageMark = settledMark (*rig), boothMark = settledMark (booth);
    hdmi().getToggle (1, 2).triggerClick();
    EXPECT_EQ (booth.receivedSince (boothMark, 1), juce::StringArray{"/show/hdmiOut/1 s:multi"});
    // The first switcher's changes no longer reach the page.
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/show/hdmiOut/1", juce::String ("preview")), [&]
                         { return model().hdmiOut1.get() == ZantorInfo::hdmiPreview; }));
    EXPECT_EQ (column (1), "001");
    EXPECT_EQ (rig->quietSince (stageMark), juce::StringArray());
}

TEST_F (VideoPageTest, DestroyingThePageWithAnAlertOpenClosesIt)
{
    for (auto mode : {ZantorVideoPanel::Mode::frameRatePage, ZantorVideoPanel::Mode::recordingPage})
    {
        panel->mode.set (mode);
        switcherReports (false, 60);
        const auto mark = settledMark (*rig);
        if (mode == ZantorVideoPanel::Mode::frameRatePage)
            rates().findRateButton (25)->triggerClick();
        else
            recording().getIsoSwitch().triggerClick();
        ASSERT_NE (waitForAlert(), nullptr);
        window.removeAllChildren();
        panel.reset();
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([]
                                                           { return frontAlert() == nullptr; }));
        EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
        panel = std::make_unique<ZantorVideoPanel> (session.get(), &selected);
        panel->setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*panel);
        selected.set (emptySessionKey);
        selected.set (rig->key);
    }
}
