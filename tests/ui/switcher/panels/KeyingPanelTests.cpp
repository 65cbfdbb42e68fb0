// The KEY section against the switcher emulator through the real remote control: what the
// CHROMA switch, the colour choice, RESET and the numeric entries send, in order and nothing
// more; the two-keyed-input limit; what shows in which view and how high the panel asks to be.
// The panel edits a copy of camera input 3 linked with the model as the scene builder links
// it, and is pressed through a desktop window's peer as a user would.

#include "ui/switcher/panels/keying/KeyingControls.h"
#include "ui/switcher/panels/keying/KeyingPanel.h"

#include "../CompositionRig.h"
#include "HeadlessWindow.h"
#include "ui/common/FillComponent.h"
#include "ui/switcher/TextToggle.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/panels/scene/KeyBgButton.h"

using namespace composition_testing;

namespace
{
// The model counts inputs from 0 and the OSC addresses from 1, so index 2 is the input addressed
// as 3. The two must be changed together, because videoIn() has the 3 written out.
constexpr int editedIndex = 2; // "/videoIn/3"

// Two copies of the input are in play: the model's, reached through input(), and editedInput,
// which the panel is given. Tests change and read the model's copy, so each check also covers the
// link between the two.
struct KeyingPanelTest : CompositionFixture
{
    testing_support::HeadlessWindow window;
    ZantorDialogues dialogues;
    juce::TextEditor elsewhere; // takes the focus from the numeric editors
    ZantorInfo::VideoInputInfo editedInput;
    std::unique_ptr<KeyingPanel> panel;

    void SetUp() override
    {
        CompositionFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the set-up would carry on and dereference a session that may not be there.
        if (HasFatalFailure())
            return;
        ZantorInfo::linkVideoInput (input(), editedInput, &links);
        panel = std::make_unique<KeyingPanel> (*session, deviceKey, dialogues, editedInput);
        window.setSize (400, 900);
        window.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 302, 880);
        window.addAndMakeVisible (elsewhere);
        // Placed right below the panel's 880 pixels, so the two do not overlap and the window's
        // 900 are filled.
        elsewhere.setBounds (0, 880, 100, 20);
        // Added last and as large as the window, so it lies above the panel once shown.
        // addChildComponent leaves it hidden until then, and presses reach the panel.
        window.addChildComponent (dialogues);
        dialogues.setBounds (window.getLocalBounds());
        // Keyboard focus and peer mouse events need a component that is on the desktop and
        // visible, so this comes before any test presses or types.
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        // The panel was built from the session, the dialogues and editedInput, so it is destroyed
        // before the window leaves the desktop and before the base fixture is torn down.
        panel.reset();
        window.removeFromDesktop();
        CompositionFixture::TearDown();
    }

    ZantorInfo::VideoInputInfo& input (int i = editedIndex) { return model().videoInputs[(size_t)i]; }

    void setUpdateMode (int mode)
    {
        model().device.updateMode.set (ZantorInfo::ZantorUpdateMode (mode));
        settle();
    }

    /** Opens the section with the advanced view on, as stored on the switcher. */
    void activate (bool advanced = false, int updateMode = 0)
    {
        // The input and the update mode are put in place and settled before the panel opens. A
        // mark taken after activate() therefore leaves out the traffic of this preparation.
        input().keyAdvanced.set (advanced);
        setUpdateMode (updateMode);
        panel->active.set (true);
        settle();
    }

    /** Presses and releases the mouse on the centre of a part of the panel. */
    void press (juce::Component& part)
    {
        // The centre is converted to window coordinates because the mouse events enter at the
        // window. The part must be visible and uncovered, or the press lands on whatever lies
        // there instead.
        const auto at = window.getLocalPoint (&part, part.getLocalBounds().getCentre());
        // A move with the button up comes first, so the pointer is already over the part when the
        // button goes down. Clicks are handled through posted messages, hence the delivery at the
        // end.
        window.sendMouse (at, false);
        window.sendMouse (at, true);
        window.sendMouse (at, false);
        testing_support::deliverPostedMessages();
    }

    void pressChroma() { press (panel->getChromaToggle()); }

    /** Types into numeric row `row` and ends the entry with Return. */
    void enter (int row, const juce::String& text)
    {
        auto& editor = panel->getNumericEditor (row);
        editor.grabKeyboardFocus();
        // The editor left behind reports its loss first, as it would before any typing.
        testing_support::deliverPostedMessages();
        // Selecting everything makes the insertion replace the old text. Inserting at the caret
        // also passes through the editor's input filter, as typing does, which setText would skip.
        editor.selectAll();
        editor.insertTextAtCaret (text);
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        testing_support::deliverPostedMessages();
    }

    // Gives one received message as the rig prints it: address, type tag, value. videoIn ("eng_a",
    // "2.625") becomes "/videoIn/3/eng_a s:2.625"; numbers and flags of an input travel as strings
    // too.
    static juce::String videoIn (const char* field, const char* value) { return juce::String ("/videoIn/3/") + field + " s:" + value; }
};

using Input = ZantorInfo::VideoInputInfo;
// Indexed by numeric row, so the order must match NumericRow and the panel's own rows: entry 5 is
// engLumaSup, as lumaSupRow is 5. A new row needs its place in all of them.
const std::array<Property_Base<float> Input::*, KeyingPanel::numNumericRows> rowProperties{
    &Input::engHue, &Input::engA, &Input::engB, &Input::engKeyLift, &Input::engKeyGain, &Input::engLumaSup,
    &Input::engLumaComp, &Input::engMaskX, &Input::engMaskY, &Input::engMaskW, &Input::engMaskH};

// The four mask rows lie next to each other from 7 to 10, so the two without a name are reached by
// offset: maskXRow + 2 is MASK W.
enum NumericRow
{
    hueRow = 0,
    aRow = 1,
    bRow = 2,
    keyLiftRow = 3,
    keyGainRow = 4,
    lumaSupRow = 5,
    lumaCompRow = 6,
    maskXRow = 7,
    maskHRow = 10
};
} // namespace

TEST_F (KeyingPanelTest, ActivatingShowsTheInputAndSendsNothing)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    input().chromaKeyColour.set (0xFFu);
    input().engA.set (2.625f);
    // Shown as 1.235: a stored value is rounded to three decimals for display, whereas a typed one
    // is cut.
    input().engHue.set (1.23456f);
    input().keyAdvanced.set (true);
    setUpdateMode (3);
    // Until it is first opened the panel asks for no height at all, even though the input already
    // has its values.
    EXPECT_EQ (panel->preferredHeight.get(), 0);
    const auto mark = rig->mark();
    panel->active.set (true);
    EXPECT_TRUE (panel->getChromaToggle().on.get());
    EXPECT_TRUE (panel->getColourSelector().getBlueButton().getToggleState());
    EXPECT_TRUE (panel->getAdvancedToggle().on.get());
    EXPECT_EQ (panel->getParameter (0).getValueLabel().getText(), "50");
    EXPECT_EQ (panel->getNumericEditor (aRow).getText(), "2.625");
    EXPECT_EQ (panel->getNumericEditor (hueRow).getText(), "1.235");
    EXPECT_EQ (panel->getNumericEditor (maskHRow).getText(), "1.000");
    EXPECT_EQ (lines (only (rig->quietSince (mark), "/videoIn")), "");

    // The switcher's own change reaches the switch and is not sent back.
    juce::OSCMessage off ("/videoIn/3/eng_key_bypass");
    off.addString ("true");
    rig->push (off);
    // The message arrives through the rig on its own time, so the test waits for the switch
    // instead of reading it straight away.
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return !panel->getChromaToggle().on.get(); }));
    EXPECT_TRUE (panel->getBypassToggle().on.get());
    // Still measured from the mark set before opening, so neither the opening nor the incoming
    // change may have caused an echo.
    EXPECT_EQ (lines (only (rig->quietSince (mark), "/videoIn")), "");
}

TEST_F (KeyingPanelTest, ChromaOnPicksTheNearerColourAndSendsItWithTheKeyModeEvenWhenUnchanged)
{
    struct Case
    {
        uint32_t stored;
        const char* sent;
        bool blue;
    };
    // The stored colour is replaced by pure blue or pure green, whichever its bytes lean to:
    // 0x3020F0 goes out as ff and 0x20F030 as ff00. The last two are pure already, so setting them
    // changes nothing, yet they must be sent.
    const Case cases[]{{0x3020F0, "ff", true}, {0x20F030, "ff00", false}, {0xFF, "ff", true}, {0xFF00, "ff00", false}};
    activate();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sent);
        input().keyMode.set (ZantorInfo::keyNone);
        input().chromaKeyColour.set (c.stored);
        // Lets the changes above go out before the mark is set, so that only the press is
        // measured.
        settle();
        ASSERT_FALSE (panel->getChromaToggle().on.get());
        const auto mark = rig->mark();
        pressChroma();
        // The order is part of the check: the colour goes first, so it is in place when the key
        // mode arrives.
        EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({videoIn ("chroma_key_colour", c.sent), videoIn ("key_mode", "chroma")}));
        EXPECT_TRUE (panel->getChromaToggle().on.get());
        EXPECT_EQ (panel->getColourSelector().getBlueButton().getToggleState(), c.blue);
        EXPECT_TRUE (panel->getResetButton().isEnabled());
    }

    // Asked again with both already in place: both still go out.
    const auto mark = rig->mark();
    // Called directly, since a press on the switch, now on, would turn the keyer off. The last
    // case left 0xFF00 and chroma in place, so neither property changes here.
    panel->chromaToggled (true);
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({videoIn ("chroma_key_colour", "ff00"), videoIn ("key_mode", "chroma")}));
}

TEST_F (KeyingPanelTest, ChromaOffClearsTheKeyModeInBasicViewAndBypassesInAdvancedView)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    activate();
    auto mark = rig->mark();
    pressChroma();
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({videoIn ("key_mode", "none")}));
    EXPECT_FALSE (panel->getColourSelector().isEnabled());

    // With luma keying the basic view's rule no longer explains the switch: in the advanced view
    // it is on for any key that is not bypassed, whatever its mode.
    input().keyMode.set (ZantorInfo::keyLuma);
    input().keyAdvanced.set (true);
    settle();
    ASSERT_TRUE (panel->getChromaToggle().on.get()) << "advanced: keyed while not bypassed";
    mark = rig->mark();
    pressChroma();
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({videoIn ("eng_key_bypass", "true")}));
    // Bypassing leaves the key mode alone, so the next press can bring luma keying back by
    // clearing the bypass, without sending a colour or a mode.
    EXPECT_EQ (input().keyMode.get(), ZantorInfo::keyLuma);
    EXPECT_FALSE (panel->getChromaToggle().on.get());

    mark = rig->mark();
    pressChroma();
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({videoIn ("eng_key_bypass", "false")}));
    EXPECT_TRUE (panel->getChromaToggle().on.get());
}

TEST_F (KeyingPanelTest, ResetTurnsTheKeyerOffAndOnAgain)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    activate();
    const auto mark = rig->mark();
    press (panel->getResetButton());
    // Both messages must arrive, and in this order: the mode really passes through none, then
    // returns to chroma. The colour is not sent again.
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({videoIn ("key_mode", "none"), videoIn ("key_mode", "chroma")}));
    EXPECT_TRUE (panel->getChromaToggle().on.get());
}

TEST_F (KeyingPanelTest, AColourButtonSendsTheColourThenTheKeyModeAgain)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    input().chromaKeyColour.set (0xFF00u);
    activate();
    auto mark = rig->mark();
    press (panel->getColourSelector().getBlueButton());
    // The selector sets the colour and then announces the key mode again, so the mode is sent
    // although it was chroma all along.
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({videoIn ("chroma_key_colour", "ff"), videoIn ("key_mode", "chroma")}));

    mark = rig->mark();
    press (panel->getColourSelector().getBlueButton());
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({videoIn ("key_mode", "chroma")})) << "the colour is already blue";
}

TEST_F (KeyingPanelTest, ASliderMoveSendsItsValueOnce)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    activate (true);
    const auto mark = rig->mark();
    // 2.625 lies exactly on the slider's grid, 100 steps of 0.02375 above 0.25, so snapping does
    // not alter it. The change runs through the panel's copy and the link to the model, and must
    // leave as one message.
    panel->getParameter (0).getSlider().setValue (2.625, juce::sendNotificationSync);
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({videoIn ("eng_a", "2.625")}));
    EXPECT_FLOAT_EQ (input().engA.get(), 2.625f);
}

TEST_F (KeyingPanelTest, NumericEntriesAreClampedCutToThreeDecimalsAndShownWithAPoint)
{
    struct Case
    {
        int row;
        const char* typed;
        float stored;
        const char* shown;
        const char* sent; ///< empty: nothing changes, nothing is sent
    };
    // The cases build on each other, so their order matters: "1.0010" sends nothing because the
    // case before it stored 1.001, though its text is still rewritten to three decimals. A lone
    // point reads as 0, which KEY LIFT already holds.
    const Case cases[]{
        {aRow, "7", 5.0f, "5.000", "/videoIn/3/eng_a s:5"},
        {aRow, "0.1", 0.25f, "0.250", "/videoIn/3/eng_a s:0.25"},
        {bRow, "0.123456", 0.123f, "0.123", "/videoIn/3/eng_b s:0.123"},
        {bRow, "1.001", 1.001f, "1.001", "/videoIn/3/eng_b s:1.001"}, // 1.001 x 1000 is 1000.99... in binary
        {bRow, "1.0010", 1.001f, "1.001", ""},
        {hueRow, "9", 6.283f, "6.283", "/videoIn/3/eng_hue s:6.283"},
        {keyLiftRow, ".", 0.0f, "0.000", ""},
        {aRow, "", 0.25f, "0.250", ""},
        {maskHRow, "0.5", 0.5f, "0.500", "/videoIn/3/eng_mask_h s:0.5"},
    };
    input().keyMode.set (ZantorInfo::keyChroma);
    activate (true, 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + " " + c.typed);
        const auto mark = rig->mark();
        enter (c.row, c.typed);
        const juce::String sent (c.sent);
        // When a message is expected the rig waits for one; when none is, it listens until things
        // are quiet, since waiting for a message would prove nothing.
        EXPECT_EQ (lines (only (sent.isEmpty() ? rig->quietSince (mark) : rig->receivedSince (mark, 1), "/videoIn")), sent.toStdString());
        EXPECT_EQ (panel->getNumericEditor (c.row).getText(), c.shown);
        EXPECT_FLOAT_EQ ((input().*rowProperties[(size_t)c.row]).get(), c.stored);
    }
    EXPECT_FLOAT_EQ (input().engMaskH.get(), 0.5f);
    // A was last left at its minimum of 0.25, which is 0 percent on the slider row.
    EXPECT_EQ (panel->getParameter (0).getValueLabel().getText(), "0") << "the slider row of A follows";
}

TEST_F (KeyingPanelTest, NumericEntriesUseAPointUnderACommaLocale)
{
    // The C library's number functions follow the locale. With a decimal comma they would print
    // 0,750 and stop reading "0.5" at the point, giving 0, so both directions are tested while
    // this object lives.
    switcher_testing::CommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    input().keyMode.set (ZantorInfo::keyChroma);
    input().engMaskW.set (0.75f);
    activate (true, 3);
    EXPECT_EQ (panel->getNumericEditor (maskXRow + 2).getText(), "0.750");
    const auto mark = rig->mark();
    enter (maskXRow, "0.5");
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({videoIn ("eng_mask_x", "0.5")}));
    EXPECT_EQ (panel->getNumericEditor (maskXRow).getText(), "0.500");
}

TEST_F (KeyingPanelTest, LeavingANumericEditorActsAsReturn)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    activate (true, 3);
    auto& editor = panel->getNumericEditor (keyGainRow);
    editor.grabKeyboardFocus();
    // Without the focus there would be no loss of it later, and the test would measure nothing.
    ASSERT_TRUE (editor.hasKeyboardFocus (true));
    editor.selectAll();
    editor.insertTextAtCaret ("75.5");
    // Marked after typing, so the message counted comes from leaving the editor. 75.5 is over KEY
    // GAIN's maximum and is stored as 60, which the slider row shows as 100 percent.
    const auto mark = rig->mark();
    elsewhere.grabKeyboardFocus();
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({videoIn ("eng_key_gain", "60")}));
    EXPECT_EQ (editor.getText(), "60.000");
    EXPECT_EQ (panel->getParameter (4).getValueLabel().getText(), "100");

    // Escape leaves the typed text alone and stores nothing.
    editor.grabKeyboardFocus();
    editor.selectAll();
    editor.insertTextAtCaret ("1");
    const auto quiet = rig->mark();
    // The editor now shows "1" while the property still holds 60: Escape neither stores the text
    // nor puts the old value back.
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (editor.getText(), "1");
    EXPECT_EQ (lines (only (rig->quietSince (quiet), "/videoIn")), "");
}

TEST_F (KeyingPanelTest, NumericEditorsRefuseLettersMinusAndAnEleventhCharacter)
{
    struct Case
    {
        const char* typed;
        const char* kept;
    };
    // Refused characters are dropped one by one and the rest is kept, so "1e3" becomes 13 and
    // "1,5" becomes 15, not 1.5. The limit is ten characters.
    const Case cases[]{
        {"0.123", "0.123"},
        {"abc", ""},
        {"-5", "5"},
        {"1e3", "13"},
        {"12345678901", "1234567890"},
        {"1,5", "15"},
        {"0.5 ", "0.5"},
    };
    activate (true, 3);
    for (int row = 0; row < KeyingPanel::numNumericRows; ++row)
    {
        auto& editor = panel->getNumericEditor (row);
        EXPECT_FALSE (editor.isMultiLine());
        EXPECT_EQ (editor.getParentComponent(), panel.get());
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (row) + " " + c.typed);
            // Clears what the previous case left, as the insertion would otherwise add to it;
            // false keeps the editor from reporting the change.
            editor.setText ({}, false);
            editor.insertTextAtCaret (c.typed);
            EXPECT_EQ (editor.getText(), c.kept);
        }
    }
}

TEST_F (KeyingPanelTest, AThirdKeyedInputIsRefusedUnlessTheOthersAreOffLineOrBypassed)
{
    struct Case
    {
        const char* label;
        std::function<void (KeyingPanelTest&)> arrange;
        bool refused;
    };
    // Each arrangement starts from two other inputs keyed, which is the limit, and changes one
    // thing. Taking either out of the count, or update mode 3, allows the press; update mode 1
    // does not.
    const std::vector<Case> cases{
        {"two others keyed", [] (KeyingPanelTest&) {}, true},
        {"one disconnected", [] (KeyingPanelTest& t)
         { t.input (1).standard.set ("disconnected"); },
         false},
        {"one without a signal", [] (KeyingPanelTest& t)
         { t.input (1).standard.set (""); },
         false},
        {"one bypassed", [] (KeyingPanelTest& t)
         { t.input (0).engKeyBypass.set (true); },
         false},
        {"one not keyed", [] (KeyingPanelTest& t)
         { t.input (0).keyMode.set (ZantorInfo::keyNone); },
         false},
        {"development firmware", [] (KeyingPanelTest& t)
         { t.setUpdateMode (3); },
         false},
        {"beta firmware", [] (KeyingPanelTest& t)
         { t.setUpdateMode (1); },
         true},
    };
    activate();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The previous case's arrangement is still in the model, so whatever a case may alter is
        // set back first. One input keys by chroma and the other by luma: both kinds count.
        input (0).keyMode.set (ZantorInfo::keyChroma);
        input (0).engKeyBypass.set (false);
        input (0).standard.set ("1080p60");
        input (1).keyMode.set (ZantorInfo::keyLuma);
        input (1).standard.set ("720p50");
        input().keyMode.set (ZantorInfo::keyNone);
        setUpdateMode (0);
        c.arrange (*this);
        settle();

        const auto mark = rig->mark();
        pressChroma();
        if (c.refused)
        {
            // The press had flipped the switch, so a refusal must also turn it back off.
            EXPECT_FALSE (panel->getChromaToggle().on.get());
            ASSERT_TRUE (dialogues.isVisible());
            EXPECT_EQ (dialogues.getMessageEditor().getText(), "KEYING LIMIT REACHED.\nMAXIMUM OF 2 KEYED INPUTS");
            EXPECT_EQ (dialogues.getPrimaryButton().getButtonText(), "DISMISS");
            EXPECT_EQ (dialogues.getPrimaryButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xFF1FD6EF));
            EXPECT_FALSE (dialogues.getSecondaryButton().isVisible());
            EXPECT_EQ (dialogues.getIconArea().getWidth(), 54);
            EXPECT_EQ (dialogues.getIconArea().getHeight(), 35);
            EXPECT_EQ (lines (only (rig->quietSince (mark), "/videoIn")), "");
            // The dialogue has to be closed before the next case, because it covers the window and
            // would catch the next press on CHROMA.
            press (dialogues.getPrimaryButton());
            EXPECT_FALSE (dialogues.isVisible());
            EXPECT_EQ (lines (only (rig->quietSince (mark), "/videoIn")), "") << "DISMISS only closes";
        }
        else
        {
            EXPECT_FALSE (dialogues.isVisible());
            EXPECT_TRUE (panel->getChromaToggle().on.get());
            // Two messages are awaited, the colour and the key mode, and the key mode may be among
            // them just once.
            EXPECT_EQ (only (rig->receivedSince (mark, 2), "/videoIn/3/key_mode").size(), 1);
        }
    }

    // Turning a keyed input off is never refused.
    input().keyMode.set (ZantorInfo::keyChroma);
    setUpdateMode (0);
    const auto mark = rig->mark();
    pressChroma();
    EXPECT_FALSE (dialogues.isVisible());
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({videoIn ("key_mode", "none")}));
}

TEST_F (KeyingPanelTest, PressesBesideTheChromaSwitchDoNothing)
{
    activate();
    const auto mark = rig->mark();
    // The switch ends at y 33 and the colour choice starts at 38, so 36 hits neither.
    const auto below = window.getLocalPoint (panel.get(), juce::Point<int> (20, 36)); // the divider's gap
    window.sendMouse (below, true);
    window.sendMouse (below, false);
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (panel->getChromaToggle().on.get());
    EXPECT_EQ (lines (only (rig->quietSince (mark), "/videoIn")), "");
}

TEST_F (KeyingPanelTest, TheViewDecidesTheRowsShownAndTheHeightAsked)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    activate (false, 3);
    struct Case
    {
        bool advanced;
        int updateMode;
        int height;
    };
    // Six slider rows of 42 + 7 add 294 to the basic 224, giving 518. Eleven numeric rows of 21 +
    // 7 and 33 for BYPASS add another 341, giving 859.
    const Case cases[]{{false, 3, 224}, {true, 0, 518}, {true, 3, 859}, {true, 4, 518}, {false, 0, 224}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.advanced ? "advanced " : "basic ") + juce::String (c.updateMode));
        setUpdateMode (c.updateMode);
        const auto mark = rig->mark();
        panel->getAdvancedToggle().on.set (c.advanced);
        if (c.advanced != input().keyAdvanced.get())
            ADD_FAILURE() << "the switch is linked with the input";
        EXPECT_EQ (panel->preferredHeight.get(), c.height);
        // The raw rows need exactly mode 3 as well as the advanced view: mode 4 is in the table to
        // show that a higher mode does not open them.
        const bool raw = c.advanced && c.updateMode == 3;
        for (int i = 0; i < KeyingPanel::numParameters; ++i)
            EXPECT_EQ (panel->getParameter (i).isVisible(), c.advanced) << i;
        for (int i = 0; i < KeyingPanel::numNumericRows; ++i)
        {
            EXPECT_EQ (panel->getNumericLabel (i).isVisible(), raw) << i;
            EXPECT_EQ (panel->getNumericEditor (i).isVisible(), raw) << i;
        }
        EXPECT_EQ (panel->getBypassToggle().isVisible(), raw);
        rig->receivedSince (mark, 0);
    }

    // The update mode is followed while open.
    panel->getAdvancedToggle().on.set (true);
    juce::OSCMessage mode ("/device/updateMode");
    mode.addInt32 (3);
    rig->push (mode);
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return panel->preferredHeight.get() == 859; }));

    // Closed, it no longer follows; with no switcher the raw rows stay hidden.
    panel->active.set (false);
    setUpdateMode (0);
    // 859 belongs to mode 3. Had the closed panel followed the change to 0, it would be 518 here.
    EXPECT_EQ (panel->preferredHeight.get(), 859);
    deviceKey.set (emptySessionKey);
    panel->active.set (true);
    EXPECT_EQ (panel->preferredHeight.get(), 518);
    EXPECT_FALSE (panel->getBypassToggle().isVisible());
}

TEST_F (KeyingPanelTest, RowsFollowEachOtherBelowTheAdvancedSwitch)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    activate (true, 3);
    EXPECT_EQ (panel->getChromaToggle().getBounds(), juce::Rectangle<int> (0, 4, 300, 29));
    EXPECT_EQ (panel->getColourSelector().getBounds(), juce::Rectangle<int> (0, 38, 300, 29));
    EXPECT_EQ (panel->getResetButton().getBounds(), juce::Rectangle<int> (0, 71, 300, 29));
    EXPECT_EQ (panel->getBackgroundLabel().getBounds(), juce::Rectangle<int> (0, 112, 300, 20));
    EXPECT_EQ (panel->getBackgroundChooser().getBounds(), juce::Rectangle<int> (0, 145, 300, 29));
    EXPECT_EQ (panel->getAdvancedToggle().getBounds(), juce::Rectangle<int> (0, 184, 300, 29));

    // SMOOTHNESS, LUMA SUP, KEY GAIN, KEY GAIN, SIMILARITY, A, SPILL REDUCTION, B, KEY LIFT,
    // KEY LIFT, LUMA COMPENSATION, LUMA COMP, HUE, MASK X..H, then BYPASS.
    EXPECT_EQ (panel->getParameter (1).getBounds(), juce::Rectangle<int> (0, 217, 300, 42));
    EXPECT_EQ (panel->getNumericLabel (lumaSupRow).getBounds(), juce::Rectangle<int> (0, 266, 150, 21));
    EXPECT_EQ (panel->getNumericEditor (lumaSupRow).getBounds(), juce::Rectangle<int> (151, 266, 150, 21));
    EXPECT_EQ (panel->getParameter (4).getY(), 294);
    EXPECT_EQ (panel->getNumericLabel (keyGainRow).getY(), 343);
    EXPECT_EQ (panel->getParameter (0).getY(), 371);
    EXPECT_EQ (panel->getNumericLabel (aRow).getY(), 420);
    EXPECT_EQ (panel->getParameter (5).getY(), 602);
    EXPECT_EQ (panel->getNumericLabel (lumaCompRow).getY(), 651);
    EXPECT_EQ (panel->getNumericLabel (hueRow).getY(), 679);
    EXPECT_EQ (panel->getNumericLabel (maskHRow).getY(), 791);
    EXPECT_EQ (panel->getBypassToggle().getBounds(), juce::Rectangle<int> (0, 819, 300, 29));

    setUpdateMode (0);
    // With the numeric rows gone the slider rows follow at 49 pixels each: the second is at 217 +
    // 49 = 266, the sixth at 217 + 5 * 49 = 462.
    EXPECT_EQ (panel->getParameter (4).getY(), 266) << "hidden rows take no room";
    EXPECT_EQ (panel->getParameter (5).getY(), 462);
}

TEST_F (KeyingPanelTest, WithTheKeyerOffOnlyTheSwitchStaysUsable)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    input().keyAdvanced.set (true);
    // In the advanced view the bypass alone turns the keyer off, although the key mode is still
    // chroma. CHROMA must stay usable, as it is the way back on.
    input().engKeyBypass.set (true);
    activate (true, 3);
    ASSERT_FALSE (panel->getChromaToggle().on.get());
    EXPECT_TRUE (panel->getChromaToggle().isEnabled());
    EXPECT_FALSE (panel->getColourSelector().isEnabled());
    EXPECT_FALSE (panel->getResetButton().isEnabled());
    EXPECT_FALSE (panel->getAdvancedToggle().isEnabled());
    // JUCE keeps a component's alpha in one byte, which cannot hold 0.5 exactly, hence the
    // tolerance.
    EXPECT_NEAR (panel->getAdvancedToggle().getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (panel->getBackgroundChooser().isEnabled());
    EXPECT_NEAR (panel->getBackgroundChooser().getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (panel->getBypassToggle().isEnabled());
    for (int i = 0; i < KeyingPanel::numParameters; ++i)
        EXPECT_FALSE (panel->getParameter (i).isEnabled()) << i;
    for (int i = 0; i < KeyingPanel::numNumericRows; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FALSE (panel->getNumericEditor (i).isEnabled());
        EXPECT_FALSE (panel->getNumericLabel (i).isEnabled());
        EXPECT_TRUE (panel->getNumericLabel (i).isVisible()) << "the labels stay";
        // The mask editors, from row 7 on, fade out completely, while the others go to half. All
        // of them remain visible components, so the layout keeps their room.
        EXPECT_NEAR (panel->getNumericEditor (i).getAlpha(), i >= maskXRow ? 0.0f : 0.5f, 0.01f);
    }

    input().engKeyBypass.set (false);
    settle();
    EXPECT_TRUE (panel->getColourSelector().isEnabled());
    EXPECT_FLOAT_EQ (panel->getAdvancedToggle().getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (panel->getNumericEditor (maskHRow).getAlpha(), 1.0f);
    EXPECT_TRUE (panel->getNumericEditor (maskHRow).isEnabled());
}

TEST_F (KeyingPanelTest, ReopeningRebindsWithoutDoublingWhatIsSent)
{
    input().keyMode.set (ZantorInfo::keyChroma);
    activate (true);
    panel->active.set (false);
    // Changed in the model while the panel is closed: the row must keep its old 0 until it is
    // opened again, then show 3 of 15, which is 20 percent.
    input().engLumaSup.set (3.0f);
    settle();
    EXPECT_EQ (panel->getParameter (1).getValueLabel().getText(), "0") << "closed, it follows nothing";
    // Opening connects the parts to the input. If closing left a connection behind, repeated
    // openings would pile them up and one slider move would be sent several times.
    for (int i = 0; i < 3; ++i)
    {
        panel->active.set (false);
        panel->active.set (true);
    }
    EXPECT_EQ (panel->getParameter (1).getValueLabel().getText(), "20");

    const auto mark = rig->mark();
    panel->getParameter (1).getSlider().setValue (7.5, juce::sendNotificationSync);
    pressChroma();
    // One message for each action, in the order made. In the advanced view, the press on CHROMA
    // goes out as a bypass and not as a key mode.
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({videoIn ("eng_luma_sup", "7.5"), videoIn ("eng_key_bypass", "true")}));
    EXPECT_EQ (panel->getBackgroundChooser().deviceKey.get(), rig->key) << "the chooser follows the panel's switcher";
}

TEST_F (KeyingPanelTest, PartsCarryTheirTextsAndLooks)
{
    // The panel is not opened in this test, so these are the texts and colours it has from
    // construction, with the sliders, numeric rows and BYPASS still hidden.
    EXPECT_EQ (panel->getChromaToggle().text.get(), "CHROMA");
    EXPECT_EQ (panel->getChromaToggle().getStyle(), TextToggle::switchRow);
    EXPECT_EQ (panel->getChromaToggle().findColour (juce::Label::textColourId), juce::Colour (0xFF6C6C6C));
    EXPECT_EQ (panel->getAdvancedToggle().text.get(), "ADVANCED");
    EXPECT_EQ (panel->getBypassToggle().text.get(), "BYPASS");
    EXPECT_EQ (panel->getResetButton().getButtonText(), "RESET");
    EXPECT_EQ (panel->getResetButton().findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xFF46D614));
    EXPECT_EQ (panel->getBackgroundLabel().getText(), "BACKGROUND");
    // In the order of getParameter's index, which is not the order on screen: SMOOTHNESS is index
    // 1 but is laid out first.
    const char* names[]{"SIMILARITY", "SMOOTHNESS", "SPILL REDUCTION", "KEY LIFT", "KEY GAIN", "LUMA COMPENSATION"};
    for (int i = 0; i < KeyingPanel::numParameters; ++i)
    {
        EXPECT_EQ (panel->getParameter (i).getNameLabel().getText(), names[i]);
        EXPECT_FALSE (panel->getParameter (i).isVisible());
    }
    // In the order of the numeric rows, and so of rowProperties. KEY LIFT and KEY GAIN name both a
    // slider row and a numeric row, so a text alone does not identify a row.
    const char* labels[]{"HUE", "A", "B", "KEY LIFT", "KEY GAIN", "LUMA SUP", "LUMA COMP", "MASK X", "MASK Y", "MASK W", "MASK H"};
    for (int i = 0; i < KeyingPanel::numNumericRows; ++i)
    {
        auto& label = panel->getNumericLabel (i);
        EXPECT_EQ (label.getText(), labels[i]);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xFFFFFFFF));
        EXPECT_TRUE (label.getBorderSize().isEmpty());
        EXPECT_FALSE (label.isVisible());
        EXPECT_FALSE (panel->getNumericEditor (i).isVisible());
    }
    EXPECT_FALSE (panel->getBypassToggle().isVisible());
}
