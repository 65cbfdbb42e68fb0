// The pad colour table, the trigger-mode button and the trigger pad page on an emulated
// console: the page shows a bare pad's defaults, writes only the user's changes, and its
// number boxes take drags, the wheel and typed numbers, clamped.

#include "PadsRig.h"

#include "ui/common/AppColours.h"
#include "ui/common/ColourShading.h"
#include "ui/console/pads/PadColours.h"
#include "ui/console/pads/PadsMidiPage.h"

namespace pads_midi_page_tests
{
using namespace pads_rig;

// Reads the table by index and checks the rules built on it: which id a name takes on each colour,
// the fallback for a bad index, the default colour of a pad and the top of a tile's gradient. No
// console is needed, so it runs without the rig.
TEST (PadColourTable, HoldsTheTwelvePadColoursAndTheirRules)
{
    const std::array<juce::uint32, 12> expected{0xffd43580, 0xff59dd20, 0xff00c0e0, 0xfffdba0e, 0xffdd1919, 0xffff7a00,
                                                0xffffb800, 0xffffe600, 0xff7ecc00, 0xff00b800, 0xff00daa6, 0xff00cbf8};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (PadColours::get (i).getARGB(), expected[(size_t)i]) << i;
        // Colour 7 is the brightest of the twelve, 0.896 against 0.462 for colour 0 in the checks
        // below, and the one that takes a different name colour. An edit to the table can
        // therefore change which id a name needs.
        EXPECT_EQ (PadColours::nameColourIdOn (PadColours::get (i)), i == 7 ? 65 : 64) << "only colour 7 takes 65: " << i;
    }
    EXPECT_NEAR (PadColours::brightness (PadColours::get (0)), 0.462f, 0.001f);
    EXPECT_NEAR (PadColours::brightness (PadColours::get (7)), 0.896f, 0.001f);

    // An index outside 0 to 11 is not wrapped here: 12 gives the fallback colour, not colour 0.
    for (int bad : {12, 13, 255, -1})
        EXPECT_EQ (PadColours::get (bad), AppColours::getIndexedColour (-1)) << "the fallback colour for " << bad;

    // The default index does wrap, by the remainder of twelve: pad 12 starts again at 0, and pad
    // 23 gives 23 - 12 = 11.
    const auto expectDefault = [] (int pad, int colour)
    { EXPECT_EQ (PadColours::defaultIndexFor (pad), colour) << pad; };
    expectDefault (0, 0);
    expectDefault (11, 11);
    expectDefault (12, 0);
    expectDefault (13, 1);
    expectDefault (23, 11);

    // All three channels shrink by the same factor of about 0.62: 255 becomes 159, 230 becomes 143
    // and 0 stays 0, while the result remains opaque.
    EXPECT_EQ (PadColours::tileGradientTop (juce::Colour (0xffffe600)), juce::Colour ((juce::uint8)159, (juce::uint8)143, (juce::uint8)0));
}

TEST (TriggerModeButtonLook, ShowsItsCaptionAndGradientForEitherState)
{
    TriggerModeButton button (0);
    button.setSize (280, 46);
    EXPECT_EQ (button.getCaption().getText(), "Momentary");
    EXPECT_EQ (button.getDescription(), "Momentary");
    EXPECT_EQ (TriggerModeButton (1).getCaption().getText(), "Latching");
    // A mode other than 0 or 1 gives an empty caption instead of failing.
    EXPECT_EQ (TriggerModeButton (2).getCaption().getText(), "");
    // The caption stays out of the accessibility tree; the button's own description carries the
    // same text.
    EXPECT_FALSE (button.getCaption().isAccessible());

    // The two states differ in base colour, in caption colour and in how the bottom is derived:
    // selected scales its base, unselected mixes it towards white. The sampled rows 1 and 44 lie
    // one pixel inside a face 46 high, so the gradient has already moved slightly there, which the
    // tolerance of 4 absorbs.
    const auto expectLook = [&] (bool selected)
    {
        const auto base = AppColours::get (selected ? 112 : 111);
        const auto bottom = selected ? ColourShading::scaled (base, ColourShading::pressed) : ColourShading::towardsWhite (base, ColourShading::pressed);
        EXPECT_EQ (button.getCaption().findColour (juce::Label::textColourId), AppColours::get (selected ? 65 : 64));
        // Away from the caption's glyphs, at the top and bottom edges of the face.
        EXPECT_TRUE (near (pixelOf (button, 10, 1), base, 4)) << describe (pixelOf (button, 10, 1));
        EXPECT_TRUE (near (pixelOf (button, 10, 44), bottom, 4)) << describe (pixelOf (button, 10, 44));
    };
    expectLook (false);
    button.setSelected (true);
    expectLook (true);
    // Going back checks that the caption and both gradient ends are restored, not just set once.
    button.setSelected (false);
    expectLook (false);
}

namespace
{
// Holds the page by itself, without an editor around it. The page works on the rig's pad records
// and follows selectedPad, so a test selects a pad through that property and not through the page.
struct MidiTriggerPage : PadsRig
{
    std::unique_ptr<PadsMidiPage> page;

    void TearDown() override
    {
        // The window does not own the page, so the page is detached first, then destroyed, and
        // only then does the rig tear down the things the page was built on.
        window.removeAllChildren();
        page.reset();
        PadsRig::TearDown();
    }

    PadsMidiPage& makePage()
    {
        // Dereferences the pad records, so startWithPads has to run before this.
        page = std::make_unique<PadsMidiPage> (*pads, selectedPad);
        page->setSize (700, 400);
        show (*page);
        return *page;
    }

    /** Selects a custom trigger pad (its boxes active) and forgets the changes so far. */
    PadsMidiPage& customPage (int padIndex = 4)
    {
        startWithPads ({{padIndex, TdSyncTypes::Pad::triggerPad}});
        // The console turns custom on before the page exists, so the page binds a pad that is
        // already custom. Forgetting comes last, after the selection, so that a test sees only its
        // own writes.
        consoleSetsPadOf (padIndex, "padTriggerCustom", true);
        auto& p = makePage();
        selectedPad.set (padIndex);
        forgetReceivedChanges();
        return p;
    }

    void type (PadsMidiPage::MidiValueComp& box, const juce::String& text)
    {
        // The synchronous notification makes the label's listeners run as they would after an edit
        // by hand; the pump then delivers what they posted.
        box.getValueLabel().setText (text, juce::sendNotificationSync);
        testing_support::deliverPostedMessages();
    }

    /** Returns the console's value of a pad's property once everything written so far has
        reached it (the link may lag far behind a short pump); what it heard is forgotten. */
    juce::var heardPad (int padIndex, const juce::Identifier& id)
    {
        // This has to come before the read: it is the step that lets pending writes arrive, and
        // reading first could return the old value.
        forgetReceivedChanges();
        return consolePad (padIndex, id);
    }
};
} // namespace

TEST_F (MidiTriggerPage, ABarePadShowsTheDefaultsDimmedAndWritesNothing)
{
    // Pad 9 is a bare node with only its index and type, so every other value the page shows has
    // to come from a default.
    startWithPads ({}, {{9, TdSyncTypes::Pad::triggerPad}});
    auto& p = makePage();
    // The changes are forgotten before the selection here, the reverse of customPage, so that a
    // write caused by binding would show up in the last check.
    forgetReceivedChanges();
    selectedPad.set (9);
    testing_support::deliverPostedMessages();

    EXPECT_EQ (p.getBox (0).getValueLabel().getText(), "9") << "the control number defaults to the pad's own index";
    EXPECT_EQ (p.getBox (1).getValueLabel().getText(), "1");
    EXPECT_EQ (p.getBox (2).getValueLabel().getText(), "127");
    EXPECT_EQ (p.getBox (3).getValueLabel().getText(), "0");
    EXPECT_EQ (p.getTypeButton().getValue().getText(), "CC");
    EXPECT_TRUE (p.getLatching().isSelected());
    EXPECT_FALSE (p.getMomentary().isSelected());
    EXPECT_EQ (p.getSendButton().getValue().getText(), "On + Off");
    EXPECT_TRUE (p.getDefault().isSelected());
    EXPECT_FALSE (p.getCustom().isSelected());
    // With Default chosen, the four boxes and the send button are inactive, and the box values
    // take the dimmed colour 70.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE (p.getBox (i).isEnabled()) << i;
        EXPECT_EQ (p.getBox (i).getValueLabel().findColour (juce::Label::textColourId), AppColours::get (70)) << i;
    }
    EXPECT_FALSE (p.getSendButton().isEnabled());
    EXPECT_EQ (p.getBox (2).getDescription(), "On 127 button");
    EXPECT_EQ (p.getSendButton().getDescription(), "Send On + Off");
    EXPECT_TRUE (writes().empty()) << "binding a pad writes nothing";
}

TEST_F (MidiTriggerPage, ModeChoicesRenameTheSendTextsAndSendCyclesBack)
{
    auto& p = customPage();
    click (p.getMomentary());
    auto w = writes();
    ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"padTriggerMode"}));
    EXPECT_EQ (w[0].value, 0.0);
    EXPECT_TRUE (p.getMomentary().isSelected());
    // The send value is an index into three texts, and the mode decides which set of texts is
    // used. Changing the mode renames the choice without writing padTriggerSend.
    EXPECT_EQ (p.getSendButton().getValue().getText(), "Press + Release") << "send stays 2";

    click (p.getMomentary());
    EXPECT_TRUE (writes().empty()) << "the selected mode is not written again";

    const std::vector<juce::String> momentaryTexts{"Press", "Release", "Press + Release"};
    // Send starts at 2, so the first click wraps to 0 and the next two give 1 and 2. Each click
    // must write that one property and nothing else.
    for (int i = 0; i < 3; ++i)
    {
        click (p.getSendButton());
        w = writes();
        ASSERT_EQ (namesOf (w), std::vector<juce::String> ({"padTriggerSend"}));
        EXPECT_EQ ((int)w[0].value, (i + 0) % 3);
        EXPECT_EQ (p.getSendButton().getValue().getText(), momentaryTexts[(size_t)i]);
    }
    EXPECT_EQ ((int)consolePad (4, "padTriggerSend"), 2) << "three clicks return to the first value";

    click (p.getLatching());
    EXPECT_EQ (p.getSendButton().getValue().getText(), "On + Off");

    // The type changes the title of the first box from the control number to the note, while both
    // share the same stored number.
    click (p.getTypeButton());
    EXPECT_EQ (p.getTypeButton().getValue().getText(), "Note");
    EXPECT_EQ (p.getBox (0).getTitle().getText(), "Note");
    EXPECT_EQ (p.getBox (0).getValueLabel().getText(), "4") << "the number is kept";
    EXPECT_EQ (p.getTypeButton().getDescription(), "MIDI Trigger Type: Note Button");

    click (p.getDefault());
    EXPECT_EQ (heardPad (4, "padTriggerCustom"), juce::var (false));
    EXPECT_FALSE (p.getBox (1).isEnabled());
}

TEST_F (MidiTriggerPage, DragsAndTheWheelStepTheValueWithinItsRange)
{
    auto& p = customPage();
    auto& on = p.getBox (2);
    auto& channel = p.getBox (1);
    type (on, "100");
    forgetReceivedChanges();

    // A positive dy is a drag downwards, which lowers the value. The console is polled because a
    // write reaches it over the link some time after the drag.
    const auto expectDrag = [&] (PadsMidiPage::MidiValueComp& box, int dy, const char* property, int expected)
    {
        drag (box, 0, dy);
        // Waits for the value it means; a drag that should write nothing is caught by the
        // writes() check after it.
        testing_support::runMessageLoopUntil ([&]
                                              { return (int)consolePad (4, property) == expected; },
                                              linkDrainTimeoutMs);
        EXPECT_EQ ((int)consolePad (4, property), expected) << property << " after a drag of " << dy;
    };
    // From 100, 4 pixels up stay within the dead zone, 5 pixels up give one step to 101, and 8
    // pixels down give two steps to 99. The channel starts at 3, and 20 pixels down would take it
    // below 1, so it stops there.
    expectDrag (on, -4, "padTriggerOn", 100);
    EXPECT_TRUE (writes().empty()) << "4 pixels do nothing";
    expectDrag (on, -5, "padTriggerOn", 101);
    expectDrag (on, 8, "padTriggerOn", 99);
    type (channel, "3");
    expectDrag (channel, 20, "padTriggerChannel", 1);

    // Calls the handler directly with a handmade event, so the pointer position is whatever the
    // test passes in and does not depend on the real mouse.
    const auto wheel = [&] (PadsMidiPage::MidiValueComp& box, float deltaY, juce::Point<float> at)
    {
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (source, at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box, now, at, now, 0, false);
        juce::MouseWheelDetails details{0.0f, deltaY, false, false, false};
        box.mouseWheelMove (e, details);
        testing_support::deliverPostedMessages();
    };
    // One notch is one step: 99 goes to 100, and two notches back give 98.
    wheel (on, 1.0f, {10.0f, 10.0f});
    EXPECT_EQ ((int)heardPad (4, "padTriggerOn"), 100);
    wheel (on, -1.0f, {10.0f, 10.0f});
    wheel (on, -1.0f, {10.0f, 10.0f});
    EXPECT_EQ ((int)heardPad (4, "padTriggerOn"), 98);
    wheel (on, 1.0f, {500.0f, 10.0f});
    EXPECT_EQ ((int)heardPad (4, "padTriggerOn"), 98) << "not while the pointer is elsewhere";
    wheel (channel, -1.0f, {10.0f, 10.0f});
    EXPECT_EQ ((int)heardPad (4, "padTriggerChannel"), 1) << "clamped at the minimum";
}

TEST_F (MidiTriggerPage, TypedNumbersAreClampedAndOtherTextIsRefused)
{
    auto& p = customPage();
    auto& on = p.getBox (2);
    auto& off = p.getBox (3);
    auto& channel = p.getBox (1);

    // `box` is the index given to getBox; `written` is the value the console holds afterwards,
    // which for refused text is the earlier one.
    struct Case
    {
        int box;
        const char* typed;
        const char* shown;
        const char* property;
        int written;
    };
    // The cases run in order on one page, so each starts from what the last one left: the three
    // refused texts keep the 64 typed before them. Empty text means the minimum, 0 or 1 by box.
    // The 20-digit numbers exceed a signed 64-bit integer and must still clamp to the maximum,
    // while leading zeros do not count towards the size.
    const std::vector<Case> cases{
        {2, "200", "127", "padTriggerOn", 127},
        {2, "64", "64", "padTriggerOn", 64},
        {2, "12a", "64", "padTriggerOn", 64},
        {2, "-5", "64", "padTriggerOn", 64},
        {2, " 7", "64", "padTriggerOn", 64},
        {2, "", "0", "padTriggerOn", 0},
        {1, "", "1", "padTriggerChannel", 1},
        {1, "99999999999999999999", "16", "padTriggerChannel", 16},
        {3, "00000000000000000042", "42", "padTriggerOff", 42},
        {3, "12345678901234567890", "127", "padTriggerOff", 127},
    };
    for (const auto& c : cases)
    {
        auto& box = c.box == 1 ? channel : c.box == 2 ? on
                                                      : off;
        type (box, c.typed);
        EXPECT_EQ (box.getValueLabel().getText(), c.shown) << "typed \"" << c.typed << "\"";
        EXPECT_EQ ((int)heardPad (4, c.property), c.written) << "typed \"" << c.typed << "\"";
    }
}

TEST_F (MidiTriggerPage, WithoutASelectedPadNothingIsWritten)
{
    startWithPads ({{4, TdSyncTypes::Pad::triggerPad}});
    consoleSetsPadOf (4, "padTriggerCustom", true);
    auto& p = makePage();
    // Pad 4 is bound first and then deselected, so a control that still held on to its former pad
    // would be caught writing.
    selectedPad.set (4);
    testing_support::deliverPostedMessages();
    selectedPad.set (-1);
    forgetReceivedChanges();

    // triggerClick only posts the click; the pump inside type() below delivers all six before the
    // writes are checked.
    for (juce::Button* b : std::initializer_list<juce::Button*>{&p.getMomentary(), &p.getLatching(), &p.getDefault(), &p.getCustom(),
                                                                &p.getSendButton(), &p.getTypeButton()})
        b->triggerClick();
    type (p.getBox (2), "5");
    EXPECT_TRUE (writes().empty());
    EXPECT_EQ (p.getBoundPad(), nullptr);

    selectedPad.set (7);
    click (p.getCustom());
    EXPECT_TRUE (writes().empty()) << "an index without a pad binds nothing";
}

// Clamping happens in the display alone: the box shows 127 while the console keeps its 300, since
// showing a value must not count as an edit.
TEST_F (MidiTriggerPage, AConsoleValueOutOfRangeIsShownClampedAndNotRewritten)
{
    auto& p = customPage();
    consoleSetsPadOf (4, "padTriggerOn", 300);
    EXPECT_EQ (p.getBox (2).getValueLabel().getText(), "127");
    EXPECT_TRUE (writes().empty());
    EXPECT_EQ ((int)consolePad (4, "padTriggerOn"), 300);
}
} // namespace pads_midi_page_tests
