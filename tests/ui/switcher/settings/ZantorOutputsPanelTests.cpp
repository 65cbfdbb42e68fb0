// The audio outputs page of the switcher's device configuration against a switcher in a real
// session slot: which sub-panel shows for `active` and `mode`; each click, the confirmation
// it opens and its answer, and exactly what the emulator received; values the switcher
// reports shown and never sent back; answers after the switcher left sending nothing.

#include "ZantorSettingsPageRig.h"

#include "switcher/ZantorInfo.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/settings/ZantorOutputsPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace switcher_testing;

namespace
{
using UID = BaseSessionInfo::UID;
using OutputsMode = ZantorOutputsPanel::Mode;
using Tab = ZantorOutputsPanel::MultitrackPanel::Mode;

// The tests bring the model to a known state through switcher reports, take a mark with
// settledMark, click, and compare the text of what arrived after that mark with an expected list.
// The mark has to come after the reports and before the click, otherwise the list would not show
// what that click alone caused.
struct OutputsPageTest : ZantorFramePageFixture<ZantorOutputsPanel, false>
{
    ZantorOutputsPanel::HeadphonesPanel& phones() { return panel->getHeadphonesPanel(); }
    ZantorOutputsPanel::MultitrackPanel& multi() { return panel->getMultitrackPanel(); }
    ZantorOutputsPanel::HDMIOutputPanel& hdmi() { return panel->getHdmiOutputPanel(); }

    /** The switcher reports one audio setting; waits until the session's copy holds it. */
    void switcherSets (const char* key, int value, Property_Base<bool>* b = nullptr, std::function<bool()> reached = {})
    {
        // Waiting for the session's copy matters because a click made earlier would be judged
        // against the old value. A caller gives either `b`, which is compared with value != 0, or
        // `reached` for settings that are not plain on or off; with neither, the wait would
        // dereference a null `b`.
        rig->push (juce::OSCMessage (juce::String ("/audio_settings/") + key, value));
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return reached ? reached() : b->get() == (value != 0); }))
            << key;
    }

    // Output 0 is phones1type and output 1 is phones2type. The message key and the watched field
    // are chosen by the same test on `output`; if they differed, the wait would look at a field
    // that the report does not change.
    void switcherSetsPhones (int output, ZantorInfo::HeadphoneType t)
    {
        auto& p = output == 0 ? model().audioSettings.phones1Type : model().audioSettings.phones2Type;
        switcherSets (output == 0 ? "phones1type" : "phones2type", (int)t, nullptr, [&]
                      { return p.get() == t; });
    }

    // The tab chooses the key and the watched field together, as for the headphones. This sets the
    // switcher's value only and leaves the tab shown on the page as it is, so a test that reads
    // the type buttons sets the mode itself.
    void switcherSetsMulti (Tab tab, ZantorInfo::MultitrackType t)
    {
        auto& p = tab == Tab::Usb ? model().audioSettings.usbMulti : model().audioSettings.recMulti;
        switcherSets (tab == Tab::Usb ? "usb_multi" : "rec_multi", (int)t, nullptr, [&]
                      { return p.get() == t; });
    }

    /** Every message after `mark` once `count` arrived and a quiet while more could. */
    juce::StringArray sentSince (ZantorSessionRig& r, size_t mark, int count)
    {
        // The list from this first call is dropped and the later one returned, so a message beyond
        // `count` still lands in the result and fails the comparison. With a count of 0 the quiet
        // period is what shows that nothing was sent.
        r.receivedSince (mark, (size_t)count);
        return r.quietSince (mark);
    }

    /** The on-states of one headphone row as "010". */
    std::string row (int output)
    {
        // The tile index is the numeric HeadphoneType, so a position in the string can be compared
        // with an enum value: "010" means that HighSensitivity, value 1, is on and the other two
        // are off.
        std::string s;
        for (int t = 0; t < 3; ++t)
            s += phones().getTile (output, t).getToggleState() ? '1' : '0';
        return s;
    }

    // The on-states of the three type buttons in enum order, Off, PreFader, PostFader, so "100"
    // means Off. The buttons are shared by both tabs and show the current tab's type, so `mode`
    // must be set before this is read.
    std::string types()
    {
        std::string s;
        for (int t = 0; t < 3; ++t)
            s += multi().getTypeButton (ZantorInfo::MultitrackType (t)).getToggleState() ? '1' : '0';
        return s;
    }
};

// Wrapped in a lambda without captures so that a table row can store the answer as a value and the
// loop can run it once the alert is open.
const auto pressReturn = []
{ ZantorSettingsPageFixture::pressInAlert (juce::KeyPress::returnKey); };
const auto pressEscape = []
{ ZantorSettingsPageFixture::pressInAlert (juce::KeyPress::escapeKey); };
const auto clickContinue = []
{ ZantorSettingsPageFixture::clickInAlert ("Continue"); };
const auto clickCancel = []
{ ZantorSettingsPageFixture::clickInAlert ("Cancel"); };

/** Opens or not, answers, and checks what the switcher got. */
struct DialogCase
{
    const char* name;
    // Whether the click must open a confirmation. When false, the test also checks that no alert
    // is in front once the click has been delivered.
    bool dialog;
    // Left empty in rows without a dialog. It is called only when `dialog` is true, since calling
    // an empty std::function throws.
    std::function<void()> answer;
    // The exact messages expected, in order. The loops also derive the final button state from it:
    // an empty list means the old choice stays on, anything else means the new one is on.
    juce::StringArray sent;
};
} // namespace

// ---- the page: active and mode ---------------------------------------------------------------

TEST_F (OutputsPageTest, ActiveAndModeShowExactlyTheChosenSubPanel)
{
    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool page;
        std::string shown; // headphones, monitor, multitrack, HDMI output (its `active`)
    };
    // The steps run on one panel and build on each other, so their order is part of the test.
    // "Reactivated" expects "0001", for example, only because HdmiOutput was the last mode set
    // before the page was deactivated. The second step shows that a sub-panel can be marked
    // visible while the page around it is hidden.
    const Step steps[] = {
        {"built: headphones inside the hidden page", [] {}, false, "1000"},
        {"a mode set while inactive takes effect inside", [&]
         { panel->mode.set (OutputsMode::Multitrack); },
         false, "0010"},
        {"activated", [&]
         { panel->active.set (true); },
         true, "0010"},
        {"monitor", [&]
         { panel->mode.set (OutputsMode::Monitor); },
         true, "0100"},
        {"the same mode again", [&]
         { panel->mode.set (OutputsMode::Monitor); },
         true, "0100"},
        {"HDMI output", [&]
         { panel->mode.set (OutputsMode::HdmiOutput); },
         true, "0001"},
        {"deactivated: none", [&]
         { panel->active.set (false); },
         false, "0000"},
        {"reactivated: the mode's panel again", [&]
         { panel->active.set (true); },
         true, "0001"},
        {"none while active", [&]
         { panel->mode.set (OutputsMode::None); },
         true, "0000"},
        {"headphones", [&]
         { panel->mode.set (OutputsMode::Headphones); },
         true, "1000"},
    };
    for (const auto& s : steps)
    {
        s.change();
        std::string shown;
        shown += panel->getHeadphonesPanel().isVisible() ? '1' : '0';
        shown += panel->getMonitorPanel().isVisible() ? '1' : '0';
        shown += panel->getMultitrackPanel().isVisible() ? '1' : '0';
        // The HDMI output is read through `active` rather than isVisible(); the check further down
        // ties the two together, so the fourth digit stands for both.
        shown += hdmi().active.get() ? '1' : '0';
        EXPECT_EQ (panel->isVisible(), s.page) << s.name;
        EXPECT_EQ (shown, s.shown) << s.name;
        EXPECT_EQ (hdmi().isVisible(), hdmi().active.get()) << s.name;
        // Checked in every step, including those in which the multitrack panel is hidden, so its
        // layout must not depend on it being the chosen one.
        EXPECT_EQ (multi().getBounds(), panel->getLocalBounds()) << s.name;
    }
}

TEST_F (OutputsPageTest, HdmiOutputIsBoundBeforeThePageShows)
{
    // Only the mode is set here and the page stays inactive, so the binding checked below cannot
    // come from showing the page.
    panel->mode.set (OutputsMode::HdmiOutput);
    EXPECT_FALSE (panel->isVisible());
    // Bound while the page is still hidden: the switcher's report moves the highlight.
    switcherSets ("hdmi_out_enabled", 0, &model().audioSettings.hdmiOutEnabled);
    EXPECT_TRUE (hdmi().getOffButton().getToggleState());

    // Records the state of the HDMI panel at the very moment the page becomes visible, which a
    // check made after activation could not tell apart from a late binding. `seen` stays -1 if the
    // page was never shown, becomes 0 if it was shown before the panel was ready, and 1 if Off was
    // already highlighted.
    struct Watch : juce::ComponentListener
    {
        ZantorOutputsPanel::HDMIOutputPanel* hdmi = nullptr;
        int seen = -1;
        void componentVisibilityChanged (juce::Component& c) override
        {
            // The callback also comes when the component is hidden; that call must not overwrite
            // the result.
            if (c.isVisible())
                seen = hdmi->active.get() && hdmi->getOffButton().getToggleState() ? 1 : 0;
        }
    } watch;
    // Starting from inactive makes the later set(true) a real change from hidden to shown, without
    // which JUCE would not call the listener.
    panel->active.set (false);
    watch.hdmi = &hdmi();
    panel->addComponentListener (&watch);
    panel->active.set (true);
    // JUCE keeps a plain pointer to the listener, so it has to be removed before `watch` goes out
    // of scope. No messages are delivered in between, so the page must have become visible inside
    // the set call itself for `seen` to be 1.
    panel->removeComponentListener (&watch);
    EXPECT_EQ (watch.seen, 1);
}

// ---- headphones --------------------------------------------------------------------------------

TEST_F (OutputsPageTest, LeavingHighSensitivityIsConfirmedAndEveryOtherChangeIsNot)
{
    using H = ZantorInfo::HeadphoneType;
    const H yorvel = ZantorInfo::Yorvel, high = ZantorInfo::HighSensitivity, low = ZantorInfo::LowSensitivity;
    struct Case
    {
        DialogCase d;
        int output;
        H from, to;
    };
    // A confirmation is expected only when the old type is HighSensitivity and the new one
    // differs. The number sent is the enum value, so high to low on output 1 gives "phones1type
    // i:2". Clicking the tile that is already on neither asks nor sends.
    const Case cases[] = {
        {{"1: high to low, Continue", true, clickContinue, {"/audio_settings/phones1type i:2"}}, 0, high, low},
        {{"1: high to Yorvel, Cancel", true, clickCancel, {}}, 0, high, yorvel},
        {{"2: high to low, Escape", true, pressEscape, {}}, 1, high, low},
        {{"2: high to Yorvel, Return", true, pressReturn, {"/audio_settings/phones2type i:0"}}, 1, high, yorvel},
        {{"1: Yorvel to low at once", false, {}, {"/audio_settings/phones1type i:2"}}, 0, yorvel, low},
        {{"2: low to high at once", false, {}, {"/audio_settings/phones2type i:1"}}, 1, low, high},
        {{"1: low to Yorvel at once", false, {}, {"/audio_settings/phones1type i:0"}}, 0, low, yorvel},
        {{"2: the tile already on", false, {}, {}}, 1, high, high},
    };
    for (const auto& c : cases)
    {
        // Both outputs are set in each round, which clears what the previous case left behind. The
        // output not under test is put on type 0, so its row must still read "100" after the
        // click.
        switcherSetsPhones (0, c.output == 0 ? c.from : yorvel);
        switcherSetsPhones (1, c.output == 1 ? c.from : yorvel);
        // Builds the expected row by putting a 1 at the index of the type: HighSensitivity is 1,
        // so "000" becomes "010".
        const std::string before = std::string (3, '0').replace ((size_t)c.from, 1, "1");
        ASSERT_EQ (row (c.output), before) << c.d.name;
        const auto mark = settledMark (*rig);
        // JUCE posts the click instead of running it here, which is why both branches below
        // deliver messages or wait before they look for an alert.
        phones().getTile (c.output, (int)c.to).triggerClick();
        if (c.d.dialog)
        {
            ASSERT_NE (waitForAlert(), nullptr) << c.d.name;
            EXPECT_EQ (alertMessage(), "This will increase the headphone output. Please turn down your headphones first.") << c.d.name;
            c.d.answer();
        }
        else
        {
            ASSERT_TRUE (testing_support::deliverPostedMessages()); // the click: an alert would be open now
            EXPECT_EQ (frontAlert(), nullptr) << c.d.name;
        }
        EXPECT_EQ (sentSince (*rig, mark, c.d.sent.size()), c.d.sent) << c.d.name;
        // A cancelled dialog sends nothing, so the highlight must still be on the old type. In "1:
        // high to Yorvel, Cancel" that gives "010", not "100".
        const auto after = c.d.sent.isEmpty() ? c.from : c.to;
        EXPECT_EQ (row (c.output), std::string (3, '0').replace ((size_t)after, 1, "1")) << c.d.name;
        EXPECT_EQ (row (1 - c.output), "100") << c.d.name;
    }
}

TEST_F (OutputsPageTest, ContinueSendsNothingOnceTheSwitcherLeftOrThePageFollowsAnother)
{
    panel->active.set (true);
    auto& booth = useSecondSwitcher();
    // HighSensitivity is reported first because only leaving that type asks for confirmation; tile
    // 2, LowSensitivity, then opens the alert.
    const auto headphones = [&] (ZantorSessionRig& r)
    {
        ASSERT_TRUE (report (r, juce::OSCMessage ("/audio_settings/phones1type", 1), [&]
                             { return r.model().audioSettings.phones1Type.get() == ZantorInfo::HighSensitivity; }));
        phones().getTile (0, 2).triggerClick();
    };
    // Relies on the USB type still being Off, since PreFader asks only when it turns USB on. The
    // tab has to be chosen first because the type buttons act on the current tab.
    const auto usb = [&] (ZantorSessionRig&)
    {
        multi().mode.set (Tab::Usb);
        multi().getTypeButton (ZantorInfo::PreFader).triggerClick();
    };
    struct Case
    {
        const char* name;
        std::function<void (ZantorSessionRig&)> open;
        // The switcher that is selected when the alert opens, and so the one whose setting the
        // question is about.
        ZantorSessionRig* followed;
        std::function<void()> meanwhile;
    };
    // The switcher leaves once, so that row comes last.
    const Case cases[] = {
        {"headphones, another switcher selected", headphones, rig.get(), [&]
         { selected.set (booth.key); }},
        {"USB, another switcher selected", usb, rig.get(), [&]
         { selected.set (booth.key); }},
        {"headphones, the switcher left", headphones, rig.get(), [&]
         { ASSERT_TRUE (rig->leave ({booth.keyAddress})); }},
    };
    for (const auto& c : cases)
    {
        // An earlier row leaves the other switcher selected, so the selection is put back before
        // the alert is opened.
        selected.set (c.followed->key);
        const auto stageMark = settledMark (*rig), boothMark = settledMark (booth);
        c.open (*c.followed);
        // A second mark for the followed switcher, taken after the opening click, so that only
        // traffic from the time of the answer counts for it. The other switcher is judged from its
        // mark before the click, so it must not have received anything from the opening either.
        const auto openMark = settledMark (*c.followed);
        ASSERT_NE (waitForAlert(), nullptr) << c.name;
        // This has to run while the alert is open: the test is about an answer given after the
        // switcher it concerned is no longer the one in use.
        c.meanwhile();
        clickInAlert ("Continue");
        EXPECT_EQ ((c.followed == rig.get() ? rig->quietSince (openMark) : rig->quietSince (stageMark)), juce::StringArray()) << c.name;
        EXPECT_EQ ((c.followed == &booth ? booth.quietSince (openMark) : booth.quietSince (boothMark)), juce::StringArray()) << c.name;
    }
}

// ---- multitrack --------------------------------------------------------------------------------

TEST_F (OutputsPageTest, UsbChangesBetweenOffAndOnAreConfirmedRecordingChangesNever)
{
    using T = ZantorInfo::MultitrackType;
    const T off = ZantorInfo::Off, pre = ZantorInfo::PreFader, post = ZantorInfo::PostFader;
    struct Case
    {
        DialogCase d;
        Tab tab;
        T from, to;
    };
    // USB asks when exactly one of the old and new types is Off, so pre to post goes out at once
    // while off to pre and post to off ask first. Recording never asks, even for pre to off.
    const Case cases[] = {
        {{"recording off to post at once", false, {}, {"/audio_settings/rec_multi i:2"}}, Tab::Recording, off, post},
        {{"recording pre to off at once", false, {}, {"/audio_settings/rec_multi i:0"}}, Tab::Recording, pre, off},
        {{"USB off to pre, Cancel", true, clickCancel, {}}, Tab::Usb, off, pre},
        {{"USB off to pre, Escape", true, pressEscape, {}}, Tab::Usb, off, pre},
        {{"USB off to pre, Return", true, pressReturn, {"/audio_settings/usb_multi i:1"}}, Tab::Usb, off, pre},
        {{"USB pre to post at once", false, {}, {"/audio_settings/usb_multi i:2"}}, Tab::Usb, pre, post},
        {{"USB post to off, Continue", true, clickContinue, {"/audio_settings/usb_multi i:0"}}, Tab::Usb, post, off},
        {{"USB off again: nothing", false, {}, {}}, Tab::Usb, off, off},
    };
    for (const auto& c : cases)
    {
        // The tab comes first, because both types() and the click below work on the type of the
        // tab that is shown.
        multi().mode.set (c.tab);
        switcherSetsMulti (c.tab, c.from);
        ASSERT_EQ (types(), std::string (3, '0').replace ((size_t)c.from, 1, "1")) << c.d.name;
        const auto mark = settledMark (*rig);
        multi().getTypeButton (c.to).triggerClick();
        if (c.d.dialog)
        {
            ASSERT_NE (waitForAlert(), nullptr) << c.d.name;
            EXPECT_EQ (alertMessage(), "USB 1 will be interrupted.") << c.d.name;
            c.d.answer();
        }
        else
        {
            ASSERT_TRUE (testing_support::deliverPostedMessages()); // the click: an alert would be open now
            EXPECT_EQ (frontAlert(), nullptr) << c.d.name;
        }
        EXPECT_EQ (sentSince (*rig, mark, c.d.sent.size()), c.d.sent) << c.d.name;
        // The index is the old type when nothing was sent and the new one otherwise. "USB off to
        // pre" therefore ends as "100" after Cancel and as "010" after Return.
        EXPECT_EQ (types(), std::string (3, '0').replace ((size_t)(c.d.sent.isEmpty() ? c.from : c.to), 1, "1")) << c.d.name;
    }
}

TEST_F (OutputsPageTest, TheExplanationAndBypassRowFollowTheTabsType)
{
    switcherSetsMulti (Tab::Recording, ZantorInfo::PreFader);
    switcherSetsMulti (Tab::Usb, ZantorInfo::PostFader);
    struct Case
    {
        Tab tab;
        juce::String explanation;
        bool recToggle, usbToggle, label;
    };
    // The two tabs hold different types, so text or visibility taken from the wrong tab would show
    // up. The bypass row appears for PreFader only, and then with the toggle of the current tab
    // alone.
    const Case cases[] = {
        {Tab::Recording, "Processing and fader positions will be excluded from multitrack", true, false, true},
        {Tab::Usb, "All processing and fader positions will be included in multitrack", false, false, false},
    };
    for (const auto& c : cases)
    {
        multi().mode.set (c.tab);
        EXPECT_EQ (multi().getExplanation(), c.explanation);
        EXPECT_EQ (multi().getBypassToggle (Tab::Recording).isVisible(), c.recToggle);
        EXPECT_EQ (multi().getBypassToggle (Tab::Usb).isVisible(), c.usbToggle);
        EXPECT_EQ (multi().getBypassLabel().isVisible(), c.label);
        EXPECT_EQ (multi().getTabButton (Tab::Recording).getToggleState(), c.tab == Tab::Recording);
    }
    // The loop ended on the USB tab, so here the row has to change through a report alone, without
    // a tab switch to refresh it.
    switcherSetsMulti (Tab::Usb, ZantorInfo::PreFader);
    EXPECT_TRUE (multi().getBypassToggle (Tab::Usb).isVisible());
    EXPECT_FALSE (multi().getBypassToggle (Tab::Recording).isVisible());
    switcherSetsMulti (Tab::Usb, ZantorInfo::Off);
    EXPECT_EQ (multi().getExplanation(), "Multitrack for USB is disabled");
    EXPECT_FALSE (multi().getBypassLabel().isVisible());
    // The explanation describes the current tab, so the recording text can be checked only after
    // switching back.
    multi().mode.set (Tab::Recording);
    switcherSetsMulti (Tab::Recording, ZantorInfo::Off);
    EXPECT_EQ (multi().getExplanation(), "Multitrack for recordings is disabled");
}

TEST_F (OutputsPageTest, TheBypassLabelFlipsTheTabsBypassAndReportsShowWithoutEcho)
{
    panel->active.set (true);
    panel->mode.set (OutputsMode::Multitrack);
    // Both tabs need PreFader, because the bypass label that is clicked below is hidden for the
    // other types.
    switcherSetsMulti (Tab::Recording, ZantorInfo::PreFader);
    switcherSetsMulti (Tab::Usb, ZantorInfo::PreFader);
    struct Case
    {
        const char* name;
        Tab tab;
        bool viaLabel;
        juce::StringArray sent;
    };
    // The order matters: the label turns each tab's bypass from 0 to 1 and the toggle later turns
    // it back to 0. A row moved out of place would start from the other value and send the
    // opposite number.
    const Case cases[] = {
        {"recording label", Tab::Recording, true, {"/audio_settings/rec_bypass_proc i:1"}},
        {"USB label", Tab::Usb, true, {"/audio_settings/usb_bypass_proc i:1"}},
        {"USB toggle back", Tab::Usb, false, {"/audio_settings/usb_bypass_proc i:0"}},
        {"recording toggle back", Tab::Recording, false, {"/audio_settings/rec_bypass_proc i:0"}},
    };
    for (const auto& c : cases)
    {
        multi().mode.set (c.tab);
        const auto mark = settledMark (*rig);
        if (c.viaLabel)
            clickOn (window, multi().getBypassLabel());
        else
            multi().getBypassToggle (c.tab).triggerClick();
        EXPECT_EQ (sentSince (*rig, mark, c.sent.size()), c.sent) << c.name;
        // The expected state is read from the message text: one that ends in "i:1" must leave the
        // toggle on.
        EXPECT_EQ (multi().getBypassToggle (c.tab).getToggleState(), c.sent[0].endsWith ("i:1")) << c.name;
    }
    // Reported by the switcher: shown, never sent back.
    const auto mark = settledMark (*rig);
    // The last row left the Recording tab shown and the USB bypass off, so this report is a real
    // change, and the USB toggle must follow it although its tab is not the current one.
    switcherSets ("usb_bypass_proc", 1, &model().audioSettings.usbBypassProc);
    EXPECT_TRUE (multi().getBypassToggle (Tab::Usb).getToggleState());
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
}

TEST_F (OutputsPageTest, RecordingOrStreamingDisablesAllButTheTabs)
{
    panel->active.set (true);
    panel->mode.set (OutputsMode::Multitrack);
    // With PreFader the bypass label is visible on the Recording tab, so the press further down
    // tests that it is disabled and not merely hidden.
    switcherSetsMulti (Tab::Recording, ZantorInfo::PreFader);
    struct Case
    {
        bool record, live;
    };
    // Either flag alone must disable the controls, as must both. The last row clears both and
    // checks that everything is enabled again.
    for (const auto& c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}})
    {
        // The flags arrive as two separate messages, so the wait below needs both values; after
        // the first one the model may hold a mix of this row and the previous one.
        rig->push (juce::OSCMessage ("/show/record", c.record ? 1 : 0));
        rig->push (juce::OSCMessage ("/show/live", c.live ? 1 : 0));
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return model().record.get() == c.record && model().live.get() == c.live; }));
        const bool enabled = !c.record && !c.live;
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ (multi().getTypeButton (ZantorInfo::MultitrackType (t)).isEnabled(), enabled) << c.record << c.live;
        for (auto tab : {Tab::Recording, Tab::Usb})
        {
            EXPECT_EQ (multi().getBypassToggle (tab).isEnabled(), enabled);
            // JUCE stores alpha in eight bits, so 0.5 does not read back exactly; the tolerance
            // covers the rounding.
            EXPECT_NEAR (multi().getBypassToggle (tab).getAlpha(), enabled ? 1.0f : 0.5f, 0.01f);
            EXPECT_TRUE (multi().getTabButton (tab).isEnabled());
        }
        EXPECT_EQ (multi().getBypassLabel().isEnabled(), enabled);
        if (!enabled)
        {
            // A press on the disabled label does nothing; the tabs still switch.
            const auto mark = settledMark (*rig);
            clickOn (window, multi().getBypassLabel());
            EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
            multi().getTabButton (Tab::Usb).triggerClick();
            testing_support::deliverPostedMessages();
            EXPECT_EQ (multi().mode.get(), Tab::Usb);
            // Going back to Recording tests the second tab button and also restores the tab that
            // the next round's label press relies on.
            multi().getTabButton (Tab::Recording).triggerClick();
            testing_support::deliverPostedMessages();
            EXPECT_EQ (multi().mode.get(), Tab::Recording);
        }
    }
}

// ---- monitor and HDMI output -------------------------------------------------------------------

TEST_F (OutputsPageTest, MonitorAndHdmiSendTheirSettingAndFollowTheSwitcherWithoutEcho)
{
    panel->active.set (true);
    panel->mode.set (OutputsMode::HdmiOutput);
    auto& monitorToggle = panel->getMonitorPanel().getToggle();
    struct Case
    {
        const char* name;
        std::function<void()> click;
        juce::StringArray sent;
        bool fixed, liveMix;
    };
    // Each row starts from the state the previous one left, and the first relies on LIVE MIX being
    // on from the beginning. Both settings are listed in every row, so a click on one must leave
    // the other untouched. The monitor toggle is clicked while the HDMI output is the chosen
    // panel, so it has to work while hidden.
    const Case cases[] = {
        {"LIVE MIX again: nothing", [&]
         { hdmi().getLiveMixButton().triggerClick(); },
         {},
         false,
         true},
        {"Off", [&]
         { hdmi().getOffButton().triggerClick(); },
         {"/audio_settings/hdmi_out_enabled i:0"},
         false,
         false},
        {"LIVE MIX", [&]
         { hdmi().getLiveMixButton().triggerClick(); },
         {"/audio_settings/hdmi_out_enabled i:1"},
         false,
         true},
        {"fixed level on", [&]
         { monitorToggle.triggerClick(); },
         {"/audio_settings/fixed_level i:1"},
         true,
         true},
        {"fixed level off", [&]
         { monitorToggle.triggerClick(); },
         {"/audio_settings/fixed_level i:0"},
         false,
         true},
    };
    for (const auto& c : cases)
    {
        const auto mark = settledMark (*rig);
        c.click();
        EXPECT_EQ (sentSince (*rig, mark, c.sent.size()), c.sent) << c.name;
        EXPECT_EQ (monitorToggle.getToggleState(), c.fixed) << c.name;
        EXPECT_EQ (hdmi().getLiveMixButton().getToggleState(), c.liveMix) << c.name;
        EXPECT_EQ (hdmi().getOffButton().getToggleState(), !c.liveMix) << c.name;
    }

    // The rows ended with the fixed level off and LIVE MIX on, so both reports below change a
    // value and would produce a message if the page echoed them.
    const auto mark = settledMark (*rig);
    switcherSets ("fixed_level", 1, &model().audioSettings.fixedLevel);
    switcherSets ("hdmi_out_enabled", 0, &model().audioSettings.hdmiOutEnabled);
    EXPECT_TRUE (monitorToggle.getToggleState());
    EXPECT_TRUE (hdmi().getOffButton().getToggleState());
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
}

TEST_F (OutputsPageTest, HdmiOutputKeepsItsButtonsUnboundAndRebindsWhenActivated)
{
    panel->active.set (true);
    panel->mode.set (OutputsMode::HdmiOutput);
    auto& booth = useSecondSwitcher();
    // The second switcher reports its HDMI output off while the first has it on, so the
    // highlighted button tells which of the two the panel is bound to.
    ASSERT_TRUE (report (booth, juce::OSCMessage ("/audio_settings/hdmi_out_enabled", 0), [&]
                         { return !booth.model().audioSettings.hdmiOutEnabled.get(); }));
    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool liveMix;
    };
    // The steps build on each other. With no switcher selected the buttons keep the second one's
    // Off. Later the panel is deactivated while bound to the first, so selecting the second leaves
    // LIVE MIX lit until reactivation binds to the current selection.
    const Step steps[] = {
        {"another switcher selected: rebinds", [&]
         { selected.set (booth.key); },
         false},
        {"no switcher: as they were", [&]
         { selected.set (emptySessionKey); },
         false},
        {"the first switcher again", [&]
         { selected.set (rig->key); },
         true},
        {"deactivated, then the other selected", [&]
         {
             // Changing the mode deactivates the HDMI panel, and it must happen before the
             // selection changes; the other way round the panel would still be active and would
             // rebind at once.
             panel->mode.set (OutputsMode::Monitor);
             selected.set (booth.key);
         },
         true},
        {"reactivated: binds to the one selected then", [&]
         { panel->mode.set (OutputsMode::HdmiOutput); },
         false},
    };
    for (const auto& s : steps)
    {
        // The buttons are checked directly after the change with no message delivery in between,
        // so binding and unbinding have to take effect inside the property's set call.
        s.change();
        EXPECT_EQ (hdmi().getLiveMixButton().getToggleState(), s.liveMix) << s.name;
        EXPECT_EQ (hdmi().getOffButton().getToggleState(), !s.liveMix) << s.name;
    }
}
