/*
 * Runs an InputSourcePanel, its replace question and the edited copy of one input against a rig
 * that stands in for the switcher. A source travels in both directions as a pair of messages,
 * /videoIn/<n>/source and /videoIn/<n>/sub_source, and a chooser item's id is the source value
 * plus one. The panel shares deviceKey, editInput and dialogues with the fixture, so a test can
 * change the switcher or the input under a living panel. By default input 1 is edited and input 3
 * holds HDMI 2, so choosing item 2 leads to the question.
 */
#include "ui/switcher/panels/control/InputSourcePanel.h"

#include "ControlPanelPartsRig.h"
#include "RenderProbe.h"
#include "ui/switcher/ZantorDialogues.h"

#include <gtest/gtest.h>

#include <map>

using namespace control_parts_testing;

namespace input_source_tests
{
struct InputSourcePanelTest : ControlPartsFixture
{
    Property_Base<BaseSessionInfo::UID> deviceKey;
    ZantorInfo::VideoInputInfo editInput;
    // Holds the connections between the model's input and editInput; clearing it ends the copying.
    std::vector<sigslot::scoped_connection> copyLinks;
    juce::Component host;
    ZantorDialogues dialogues;
    std::unique_ptr<ControlPanel::InputSourcePanel> panel;

    void SetUp() override
    {
        ControlPartsFixture::SetUp();
        // Input 1 on HDMI 1, input 3 on HDMI 2, the others without a source.
        for (int k = 0; k < ZantorInfo::numVideoInputs; ++k)
            ASSERT_TRUE (reportSource (*rig, k, k == 0 ? 0 : k == 2 ? 1
                                                                    : 8))
                << k;
        // The key and the edited input are set before the panel is built, so it starts out showing
        // input 1's source.
        deviceKey.set (rig->key);
        edit (0);
        host.setSize (600, 600);
        // Added without being made visible: the tests take its visibility as the sign that a
        // question is open.
        host.addChildComponent (dialogues);
        dialogues.setBounds (host.getLocalBounds());
        panel = std::make_unique<ControlPanel::InputSourcePanel> (*session, deviceKey, editInput, dialogues);
        host.addAndMakeVisible (*panel);
        panel->setBounds (9, 0, 214, 167);
    }

    void TearDown() override
    {
        // The panel goes first, as it works on the session and the edited copy. The links come
        // next, since they hang on the model's input and must not outlast the base fixture's
        // teardown.
        panel.reset();
        copyLinks.clear();
        ControlPartsFixture::TearDown();
    }

    /** The scene builder's edited copy of input `k`. */
    void edit (int k)
    {
        // Without this, editInput would go on following the previous input as well as the new one.
        copyLinks.clear();
        ZantorInfo::linkVideoInput (model().videoInputs[(size_t)k], editInput, &copyLinks);
    }

    /** The switcher reports input `k`'s source. */
    static bool reportSource (ZantorSessionRig& r, int k, int source)
    {
        // Inputs are counted from 0 here and from 1 in the address. Sources 0 to 3 are hdmi 1 to
        // 4, 4 to 7 are uvc 1 to 4, and 8 is none with number 0. So k = 2 and source = 5 give
        // /videoIn/3/source "uvc" and /videoIn/3/sub_source "2".
        const auto prefix = "/videoIn/" + juce::String (k + 1) + "/";
        const auto kind = source <= 3 ? "hdmi" : source <= 7 ? "uvc"
                                                             : "none";
        const auto number = source <= 3 ? juce::String (source + 1) : source <= 7 ? juce::String (source - 3)
                                                                                  : juce::String ("0");
        r.push (textMessage (prefix + "source", kind));
        r.push (textMessage (prefix + "sub_source", number));
        // The source is made up of both messages, so the wait is for the combined value and not
        // for the arrival of either one.
        return r.waitFor ([&r, k, source]
                          { return (int)r.model().videoInputs[(size_t)k].source.get() == source; });
    }

    // The synchronous notification runs the panel's handler before this returns, so a test can
    // check the dialogue on the next line. Choosing the id that is already selected notifies
    // nobody.
    void choose (int itemId) { panel->getChooser().setSelectedId (itemId, juce::sendNotificationSync); }

    int source (int k) { return (int)model().videoInputs[(size_t)k].source.get(); }
};
} // namespace input_source_tests

using namespace input_source_tests;

TEST_F (InputSourcePanelTest, ASourceTakenByAnotherInputAsksAndReplaceMovesIt)
{
    EXPECT_EQ (panel->getChooser().getSelectedId(), 1);
    const auto mark = settledMark (*rig);
    // Item 2 is source 1, HDMI 2, which input 3 holds.
    choose (2);
    ASSERT_TRUE (dialogues.isVisible());
    EXPECT_EQ (dialogues.getMessageEditor().getText(), "HDMI 2 ALREADY ASSIGNED.\n REPLACE ? ");
    EXPECT_EQ (dialogues.getPrimaryButton().getButtonText(), "REPLACE");
    EXPECT_EQ (dialogues.getSecondaryButton().getButtonText(), "CANCEL");
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{}) << "nothing before the answer";

    switcher_testing::click (dialogues.getPrimaryButton());
    // The old holder is set to none before input 1 takes HDMI 2, so the messages never give the
    // source to two inputs at once. Five are asked for where four are expected, so that an extra
    // one would be noticed.
    EXPECT_EQ (rig->receivedSince (mark, 5), (juce::StringArray{"/videoIn/3/source s:none", "/videoIn/3/sub_source s:0", "/videoIn/1/source s:hdmi",
                                                                "/videoIn/1/sub_source s:2"}));
    EXPECT_EQ (source (2), 8);
    EXPECT_EQ (source (0), 1);
    EXPECT_EQ (panel->getChooser().getSelectedId(), 2);
    EXPECT_FALSE (dialogues.isVisible());
}

TEST_F (InputSourcePanelTest, CancelSendsNothingAndShowsTheInputsSourceAgain)
{
    const auto mark = settledMark (*rig);
    choose (2);
    ASSERT_TRUE (dialogues.isVisible());
    // While the question is open the chooser already shows the new choice, although the input
    // still has its old source. Cancelling therefore has to set the chooser back.
    EXPECT_EQ (panel->getChooser().getSelectedId(), 2);
    switcher_testing::click (dialogues.getSecondaryButton());
    EXPECT_EQ (panel->getChooser().getSelectedId(), 1);
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{});
    EXPECT_EQ (source (0), 0);
    EXPECT_EQ (source (2), 1);
}

TEST_F (InputSourcePanelTest, AFreeSourceOrNoneIsSetAtOnceAndTheOwnSourceChangesNothing)
{
    struct Case
    {
        const char* what;
        int itemId;
        juce::StringArray sent;
    };
    // The cases run in order on one panel and build on each other: the last one finds NONE
    // selected because the case before chose it. NONE can be shared by several inputs, so it
    // raises no question even though others have it.
    const Case cases[] = {
        {"a free source", 3, {"/videoIn/1/source s:hdmi", "/videoIn/1/sub_source s:3"}},
        {"a free USB source", 8, {"/videoIn/1/source s:uvc", "/videoIn/1/sub_source s:4"}},
        {"NONE, while four other inputs have none", 9, {"/videoIn/1/source s:none", "/videoIn/1/sub_source s:0"}},
        {"the own source again", 9, {}},
    };
    for (const auto& c : cases)
    {
        const auto mark = settledMark (*rig);
        // Setting the selected id again would send no notification, so the handler is called
        // directly, as if the user had picked the same item from the list.
        if (panel->getChooser().getSelectedId() == c.itemId)
            panel->comboBoxChanged (&panel->getChooser()); // chosen again from the list
        else
            choose (c.itemId);
        EXPECT_FALSE (dialogues.isVisible()) << c.what;
        // With nothing expected this still asks for one message, so an unwanted one would be
        // caught.
        EXPECT_EQ (rig->receivedSince (mark, (size_t)c.sent.size() + 1), c.sent) << c.what;
        EXPECT_EQ (source (0), c.itemId - 1) << c.what;
    }
}

TEST_F (InputSourcePanelTest, TheChooserFollowsTheInputAndListsTheOfferedSources)
{
    auto& chooser = panel->getChooser();
    EXPECT_NE (dynamic_cast<OutlinedPopupMenuLookAndFeel*> (&chooser.getLookAndFeel()), nullptr);
    juce::StringArray items;
    for (int i = 0; i < chooser.getNumItems(); ++i)
        items.add (chooser.getItemText (i) + "=" + juce::String (chooser.getItemId (i)));
    // The number in a USB label is not the one sent: "USB 5" has id 8, which is source 7 and goes
    // out as uvc 4. NONE comes first in the list although it has the highest id.
    EXPECT_EQ (items, (juce::StringArray{"NONE=9", "HDMI 1=1", "HDMI 2=2", "HDMI 3=3", "HDMI 4=4", "USB 4=7", "USB 5=8"}));

    // A shownId of 0 is the combo box's value for no selection.
    struct Case
    {
        int source, shownId;
    };
    // USB 1 and USB 2 are not offered: nothing is shown selected.
    const Case cases[] = {{3, 4}, {4, 0}, {5, 0}, {6, 7}, {7, 8}, {8, 9}};
    // One mark covers the six reports, so a chooser that sent back a change it was only following
    // would be caught at the end.
    const auto mark = settledMark (*rig);
    for (const auto& c : cases)
    {
        ASSERT_TRUE (reportSource (*rig, 0, c.source)) << c.source;
        EXPECT_EQ (chooser.getSelectedId(), c.shownId) << c.source;
    }
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{}) << "following sends nothing";

    // From USB 1 another item replaces it normally.
    ASSERT_TRUE (reportSource (*rig, 0, 4));
    const auto chosen = settledMark (*rig);
    // The chooser shows nothing selected here, so picking item 3 counts as a change. No other
    // input holds HDMI 3, so it is sent without a question.
    choose (3);
    EXPECT_EQ (rig->receivedSince (chosen, 3), (juce::StringArray{"/videoIn/1/source s:hdmi", "/videoIn/1/sub_source s:3"}));
}

TEST_F (InputSourcePanelTest, TheStandardIsShownUpperCased)
{
    rig->push (textMessage ("/videoIn/1/standard", "1080p50"));
    // Waits on the panel's own text rather than on the model, because the upper-casing happens on
    // the way to the display.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return panel->getStandardText().getText() == "1080P50"; }));
    rig->push (textMessage ("/videoIn/1/standard", "disconnected"));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return panel->getStandardText().getText() == "DISCONNECTED"; }));
}

TEST_F (InputSourcePanelTest, AVeryLongStandardWithControlCharactersStaysInItsBox)
{
    // Takes the bounds as text, so that one comparison covers the three components and a failure
    // prints their rectangles.
    const auto bounds = [&]
    {
        return juce::StringArray{panel->getLabel().getBounds().toString(), panel->getDivider().getBounds().toString(),
                                 panel->getChooser().getBounds().toString()};
    };
    const auto before = bounds();
    // Each control character is shown as one space: the three \n and the \r give four spaces after
    // 1080, and the \t and \x1b give two after P50. The 200 repeats make the text far wider than
    // the panel.
    const auto standard = "1080\n\n\n\rP50\t\x1b" + juce::String::repeatedString ("WIDE", 200);
    rig->push (textMessage ("/videoIn/1/standard", standard));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return panel->getStandardText().getText().startsWith ("1080"); }));
    EXPECT_TRUE (panel->getStandardText().getText().startsWith ("1080    P50  WIDE"));
    EXPECT_FALSE (panel->getStandardText().getText().containsAnyOf ("\n\r\t\x1b"));
    EXPECT_EQ (bounds(), before);

    // Only the chooser and the box are drawn on: nothing of the text above the box.
    const auto image = testing_support::renderComponent (*panel);
    testing_support::KeepRenderOnFailure keep (image);
    // The chooser covers rows 43 to 71. Rows 73 to 81 are scanned, which leaves one row free at
    // each end of the gap, and a single pixel that is not fully transparent fails the test.
    for (int y = 73; y < 83 - 1; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F (InputSourcePanelTest, ARunningRecordingOrStreamLocksTheChooserAPossibleOneDoesNot)
{
    auto& chooser = panel->getChooser();
    EXPECT_TRUE (chooser.isEnabled());
    // Maps each address to the model property it changes, so the loop below can wait until
    // precisely that flag has taken the reported value.
    const auto& info = model();
    const std::map<juce::String, const Property_Base<bool>*> flags{{"/show/recordEnabled", &info.recordEnabled},
                                                                   {"/show/liveEnabled", &info.liveEnabled},
                                                                   {"/show/record", &info.record},
                                                                   {"/show/live", &info.live}};
    struct Step
    {
        const char* address;
        bool on, enabled;
        const char* why;
    };
    // The steps add up, as no flag is reset between them. Stopping the recording in the fifth step
    // leaves the stream running, so the chooser stays locked. In the last step both "possible"
    // flags are still on, yet the chooser is free again.
    const Step steps[] = {{"/show/recordEnabled", true, true, "recording possible"},
                          {"/show/liveEnabled", true, true, "streaming possible"},
                          {"/show/record", true, false, "recording"},
                          {"/show/live", true, false, "recording and streaming"},
                          {"/show/record", false, false, "still streaming"},
                          {"/show/live", false, true, "both stopped"}};
    for (const auto& step : steps)
    {
        auto* flag = flags.at (step.address);
        ASSERT_TRUE (report (*rig, intMessage (step.address, step.on ? 1 : 0), [flag, on = step.on]
                             { return flag->get() == on; }))
            << step.why;
        EXPECT_EQ (chooser.isEnabled(), step.enabled) << step.why;
    }
}

TEST_F (InputSourcePanelTest, APanelBuiltWhileRecordingIsLockedAndAnotherKeyRebindsTheLock)
{
    auto& booth = useSecondSwitcher();
    ASSERT_TRUE (report (booth, intMessage ("/show/record", 1), [&]
                         { return booth.model().record.get(); }));
    // The existing panel must read the new switcher's flag as soon as the key changes, as no
    // further report follows.
    deviceKey.set (booth.key);
    EXPECT_FALSE (panel->getChooser().isEnabled());
    // Built again with the key already set: the flag was true before the panel existed, so the
    // lock has to come from its current value and not from a change.
    panel.reset();
    panel = std::make_unique<ControlPanel::InputSourcePanel> (*session, deviceKey, editInput, dialogues);
    EXPECT_FALSE (panel->getChooser().isEnabled()) << "locked from the start";

    deviceKey.set (rig->key);
    EXPECT_TRUE (panel->getChooser().isEnabled());
    // Both flags of the switcher that was left are changed. A connection that survived the key
    // change would lock the chooser when live turns on.
    ASSERT_TRUE (report (booth, intMessage ("/show/record", 0), [&]
                         { return !booth.model().record.get(); }));
    ASSERT_TRUE (report (booth, intMessage ("/show/live", 1), [&]
                         { return booth.model().live.get(); }));
    EXPECT_TRUE (panel->getChooser().isEnabled()) << "the other switcher's flags no longer count";
}

TEST_F (InputSourcePanelTest, AnAnswerAfterTheSwitcherOrTheInputChangedDoesNothing)
{
    struct Case
    {
        const char* what;
        // Each change is made through the fixture passed in, while the question is open. An ASSERT
        // inside one of these functions leaves only that function, not the test.
        std::function<void (InputSourcePanelTest&)> change;
    };
    // The case in which the first switcher leaves comes last, since the loop sets deviceKey back
    // to that switcher at the start of each round.
    const Case cases[] = {
        {"the window follows another switcher", [] (InputSourcePanelTest& t)
         { t.deviceKey.set (t.second->key); }},
        {"the window follows no switcher", [] (InputSourcePanelTest& t)
         { t.deviceKey.set (emptySessionKey); }},
        {"another input is edited", [] (InputSourcePanelTest& t)
         { t.edit (1); }},
        {"the switcher disconnects and leaves", [] (InputSourcePanelTest& t)
         { ASSERT_TRUE (t.rig->leave ({t.second->keyAddress})); }},
    };
    auto& booth = useSecondSwitcher();
    // The second switcher's input 3 also holds HDMI 2, so a replacement sent to the wrong switcher
    // would have something to move and would be seen.
    for (int k = 0; k < ZantorInfo::numVideoInputs; ++k)
        ASSERT_TRUE (reportSource (booth, k, k == 2 ? 1 : 8));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Undoes the previous case's change, so that each question is asked for the first
        // switcher's input 1.
        deviceKey.set (rig->key);
        edit (0);
        choose (panel->getChooser().getSelectedId() == 1 ? 2 : 1);
        ASSERT_TRUE (dialogues.isVisible());
        const auto stage = settledMark (*rig), boothMark = settledMark (booth);
        c.change (*this);
        // REPLACE is clicked after the change. The answer belongs to a switcher and an input that
        // are no longer the current ones, so neither switcher may receive anything.
        switcher_testing::click (dialogues.getPrimaryButton());
        EXPECT_EQ (rig->quietSince (stage), juce::StringArray{});
        EXPECT_EQ (booth.quietSince (boothMark), juce::StringArray{});
        EXPECT_EQ ((int)booth.model().videoInputs[2].source.get(), 1);
        // After the last case the first switcher has no slot in the session, so its sources are
        // read only while it still has one.
        if (session->findSlotIndex (rig->key) >= 0)
        {
            EXPECT_EQ (source (2), 1);
            EXPECT_EQ (source (0), 0);
            EXPECT_EQ (source (1), 8);
        }
    }
}

TEST_F (InputSourcePanelTest, LayoutKeepsItsRowsAndTheStandardBox)
{
    struct Case
    {
        int height;
        juce::Rectangle<int> label, divider, chooser;
    };
    // As the panel shrinks, the rows keep their y position and lose height from below. At 60 the
    // chooser keeps 60 - 43 = 17 of its 29 pixels; at 0 each row has height 0 but stays where it
    // was.
    const Case cases[] = {
        {167, {0, 11, 214, 19}, {0, 30, 214, 1}, {0, 43, 214, 29}},
        {60, {0, 11, 214, 19}, {0, 30, 214, 1}, {0, 43, 214, 17}},
        {0, {0, 11, 214, 0}, {0, 30, 214, 0}, {0, 43, 214, 0}},
    };
    for (const auto& c : cases)
    {
        panel->setSize (214, c.height);
        EXPECT_EQ (panel->getLabel().getBounds(), c.label) << c.height;
        EXPECT_EQ (panel->getDivider().getBounds(), c.divider) << c.height;
        EXPECT_EQ (panel->getChooser().getBounds(), c.chooser) << c.height;
    }
    EXPECT_EQ (panel->getLabel().getText(), "SELECT SOURCE");
}
