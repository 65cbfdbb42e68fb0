// The mixer pages' number label (its text rule, drag dead zone and scale, wheel, editor
// limits) and the mix mode row (tile look, the glide and its easing on a stepped clock, the
// drag guard, the fixed three-tile row), alone, without a console.

#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"

#include "ui/common/AppColours.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/MixModeSelector.h"

#include <gtest/gtest.h>

namespace value_label_mode_row_tests
{
namespace
{
// Hosts one component in a window so that mouse input can reach it. The test's own components are
// locals and are gone by the time TearDown() runs.
struct LabelWindow : ::testing::Test
{
    testing_support::HeadlessWindow window;

    void TearDown() override
    {
        window.removeAllChildren();
        window.removeFromDesktop();
    }

    // Puts the component at (100, 100) with 120 by 60 pixels, so drag() presses at (160, 130) in
    // the window. The component must outlive its use there, as the window is only its parent and
    // not its owner.
    void show (juce::Component& c)
    {
        window.setBounds (0, 0, 400, 300);
        c.setBounds (100, 100, 120, 60);
        window.addAndMakeVisible (c);
        if (!window.isOnDesktop())
            window.addToDesktop (0);
        window.setVisible (true);
    }

    /** Presses in the middle of the component, moves by dy in steps and releases. */
    void drag (juce::Component& c, int dy)
    {
        const auto start = window.getLocalPoint (&c, c.getLocalBounds().getCentre());
        // A move without the button comes first, so the pointer is already over the component when
        // the press arrives.
        window.sendMouse (start, false);
        window.sendMouse (start, true);
        // Integer division cuts towards zero: for dy = -11 the offsets are -1, -2, -4, -5, -6, -8,
        // -9 and -11. The last step is exactly dy, so the release adds no further movement.
        for (int step = 1; step <= 8; ++step)
            window.sendMouse (start + juce::Point<int> (0, dy * step / 8), true);
        window.sendMouse (start + juce::Point<int> (0, dy), false);
        testing_support::deliverPostedMessages();
    }

    // Calls the target's wheel callback directly. The originator tells the target whether the
    // pointer was over itself or over one of its children.
    static void wheel (juce::Component& target, juce::Component& originator, float deltaY)
    {
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at{5.0f, 5.0f};
        const juce::MouseEvent e (source, at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &originator, now, at, now, 0, false);
        target.mouseWheelMove (e, juce::MouseWheelDetails{0.0f, deltaY, false, false, false});
    }
};

/** Calls a component's mouse callbacks directly with an event at its origin. */
juce::MouseEvent eventFor (juce::Component& c)
{
    // Builds the event only; the test hands it to mouseDown() and mouseUp() itself, so the
    // component needs no window.
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {}, now, 1, false);
}
} // namespace

TEST (ValueText, AcceptsOneOptionalMinusAndOnePointOverDigits)
{
    // A minus counts only in first place and needs something after it, at most one point may
    // appear, and the point may stand at either end or even alone. Signs other than minus, commas
    // and spaces are refused.
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {{"2.5", true}, {"-6", true}, {"12.", true}, {".", true}, {"0", true}, {"-.5", true}, {"", false}, {"-", false}, {"1.2.3", false}, {"1,5", false}, {"+3", false}, {"--1", false}, {"5-", false}, {" 1", false}};
    for (const auto& c : cases)
        EXPECT_EQ (isValidValueText (c.text), c.valid) << "\"" << c.text << "\"";
}

TEST_F (LabelWindow, ShowsItsValueWithItsDecimalsAndKeepsTheEditorToItsCharacters)
{
    DraggableValueLabel label ("Depth", -12.0f, 0.0f, 0.1f, 1);
    EXPECT_EQ (label.getText(), "0.0") << "a new label shows 0";
    for (const auto& [v, text] : std::initializer_list<std::pair<float, const char*>>{{-12.0f, "-12.0"}, {2.5f, "2.5"}, {0.0f, "0.0"}})
    {
        label.value.set (v);
        EXPECT_EQ (label.getText(), juce::String (text));
    }

    show (label);
    // The label must be in a window and set up before its editor opens; the limits are then tested
    // on a real text editor.
    setUpLabel (label, {}, 40.0f, true);
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ({});
    // insertTextAtCaret() passes through the editor's input filter, which setText() does not. That
    // is why the text is cleared with one and entered with the other.
    editor->insertTextAtCaret ("0.25");
    EXPECT_EQ (editor->getText(), "0.2") << "three characters at most";
    editor->setText ({});
    editor->insertTextAtCaret ("-1");
    EXPECT_EQ (editor->getText(), "1") << "no minus by default";
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), AppColours::get (1).withAlpha ((juce::uint8)0x33));
    // Hiding discards the typed text and deletes the editor, so the pointer is dead from here and
    // has to be fetched again after the next showEditor().
    label.hideEditor (true);

    // With the minus among the allowed characters the limit is five instead of three, enough for
    // "-12.0"; the sixth character of "-12.05" is dropped.
    label.setEditorCharacters ("-1234567890.");
    label.showEditor();
    editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ({});
    editor->insertTextAtCaret ("-12.05");
    EXPECT_EQ (editor->getText(), "-12.0") << "five characters, minus allowed";
    label.hideEditor (true);
}

TEST_F (LabelWindow, DragsHaveADeadZoneThenMoveOneUnitPer22PixelsFromThePress)
{
    // The range 0 to 3 spans 66 pixels at 22 pixels a unit.
    DraggableValueLabel label ("Fade", 0.0f, 3.0f, 0.1f, 1);
    show (label);
    std::vector<float> edits;
    sigslot::scoped_connection watch = label.edited.connect ([&] (float v)
                                                             { edits.push_back (v); });

    label.value.set (1.0f);
    drag (label, -4);
    drag (label, 4);
    EXPECT_FLOAT_EQ (label.value.get(), 1.0f) << "4 pixels either way do nothing";
    EXPECT_TRUE (edits.empty());

    // 11 / 22 = 0.5, so 1.0 becomes 1.5. If the dead zone were taken off the distance first, the
    // result would be lower.
    drag (label, -11);
    EXPECT_FLOAT_EQ (label.value.get(), 1.5f) << "11 pixels up: half a unit, the whole distance counts";
    // The second drag adds 0.5 to the 1.5 it finds. Measured from the first press's value, it
    // would end at 1.5 again.
    drag (label, -11);
    EXPECT_FLOAT_EQ (label.value.get(), 2.0f) << "a new press starts from the value it finds";
    EXPECT_EQ (label.getText(), "2.0");

    label.value.set (0.0f);
    // Setting the value from outside is not what is tested here, so the list is emptied before the
    // drags.
    edits.clear();
    // Five pixels is past the dead zone, and down lowers the value, so the minimum is what holds
    // it at 0.
    drag (label, 5);
    EXPECT_FLOAT_EQ (label.value.get(), 0.0f) << "clamped at the minimum";
    EXPECT_TRUE (edits.empty()) << "an unchanged value is no edit";
    // The steps are 25 pixels long: 25 / 22 is about 1.1 units, 50 about 2.3, and 75 would be
    // about 3.4, which the maximum cuts to 3.0.
    drag (label, -200);
    EXPECT_FLOAT_EQ (label.value.get(), 3.0f) << "clamped at the maximum";
    ASSERT_FALSE (edits.empty());
    EXPECT_FLOAT_EQ (edits.back(), 3.0f) << "each step of the drag is an edit";
}

TEST_F (LabelWindow, TheWheelStepsOverTheLabelOnlyAndStopsAtTheEnds)
{
    // The step of 0.1 is what one turn of the wheel moves, from -12.0 to -11.9 and so on.
    DraggableValueLabel label ("Depth", -12.0f, 0.0f, 0.1f, 1);
    juce::Label child;
    label.addAndMakeVisible (child);
    label.value.set (-12.0f);
    int signals = 0;
    sigslot::scoped_connection watch = label.value.changed.connect ([&] (float)
                                                                    { ++signals; });

    const char* const shown[] = {"-11.9", "-11.8", "-11.7"};
    for (const auto* text : shown)
    {
        // The direction of the delta counts and its size does not: 3.5 still moves one step of
        // 0.1.
        wheel (label, label, 3.5f);
        EXPECT_EQ (label.getText(), juce::String (text)) << "one step whatever the delta";
    }
    // The label receives the callback, but the event started at the child, so the value must stay.
    wheel (label, child, 1.0f);
    EXPECT_EQ (label.getText(), "-11.7") << "not over a child";

    label.value.set (0.0f);
    // Moving the value to the maximum signals as well, so the count starts again afterwards.
    signals = 0;
    wheel (label, label, 1.0f);
    // A delta of 0 has to be no turn at all. Taken as a turn down, it would show -0.1 and signal.
    wheel (label, label, 0.0f);
    EXPECT_EQ (signals, 0) << "at the maximum a turn up changes nothing";
    wheel (label, label, -1.0f);
    EXPECT_EQ (label.getText(), "-0.1");
}

TEST (MixModeTile, MarksItselfAndPlacesItsIconAboveTheCaption)
{
    MixModeItem tile (3);
    tile.setBounds (0, 0, 162, 96);
    EXPECT_EQ (tile.getCaption().getText(), "Back Channel");
    EXPECT_EQ (tile.getDescription(), "Back Channel");
    EXPECT_FALSE (tile.isSelected());
    EXPECT_EQ (tile.getBackgroundColour(), AppColours::get (111));
    // The caption takes the bottom 30 of the 96 pixels, from y = 66.
    EXPECT_EQ (tile.getCaption().getBounds(), juce::Rectangle<int> (0, 66, 162, 30));
    // The icon is centred in the 66 pixels above the caption, at (81, 33). Half of 36 is 18, and
    // half of 43 cut to a whole number is 21, giving the corner (63, 12).
    EXPECT_EQ (tile.getIconBox(), juce::Rectangle<int> (81 - 18, 33 - 21, 36, 43));

    tile.setSelected (true);
    EXPECT_EQ (tile.getBackgroundColour(), AppColours::get (112));
    EXPECT_EQ (tile.getCaption().findColour (juce::Label::textColourId), AppColours::get (65));

    const juce::String captions[] = {"Censor", "Banterguard", "Fade In/Out", "Back Channel", "Ducking"};
    // The index is the mode number, so the order of this list is part of what is checked.
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ (MixModeItem::captionFor (m), captions[m]);
}

TEST (MixModeGlide, EasesInAndOutAndEndsExactlyOnTheTarget)
{
    // The points fit 2t² up to the middle and 1 - 2(1 - t)² after it: 2 × 0.0625 = 0.125 at a
    // quarter and 1 - 0.125 = 0.875 at three quarters.
    const struct
    {
        float t, e;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (MixModeSelectorHalvex::ease (c.t), c.e) << "t = " << c.t;

    // Time moves when the test advances this clock, and ticks are made by calling timerCallback(),
    // so the positions are exact and nothing waits.
    ManualClock clock;
    MixModeSelectorHalvex row (clock);
    // A width of 648 leaves (648 - 162) / 2 = 243 pixels beside a centred tile, which is the
    // margin at both ends.
    row.setSize (648, 115);
    EXPECT_EQ (row.items.size(), 5u);
    EXPECT_EQ (row.items[0]->getBounds(), juce::Rectangle<int> (243, 0, 162, 96));
    // Tiles start 170 pixels apart. The total is 1328, and 1328 - 648 = 680 is the furthest the
    // view can scroll, just enough to centre the last tile.
    EXPECT_EQ (row.getContent().getWidth(), 243 + 4 * 170 + 162 + 243) << "equal margins at both ends";

    // Mode 4: from 0 to 680; the tile's centre comes to rest 324 pixels in.
    row.scrollToMode (4);
    EXPECT_TRUE (row.isGliding());
    // Scrolling by drag is off while the row glides, so a hand and the timer do not move the view
    // at once. It has to come back when the glide ends.
    EXPECT_EQ (row.getViewport().getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::never);
    const struct
    {
        double ms;
        int x;
    } steps[] = {{150.0, (int)(680 * 0.125f)}, {150.0, 340}, {150.0, (int)(680 * 0.875f)}};
    // The glide lasts 600 ms, so these ticks fall at 0.25, 0.5 and 0.75 of the time and put the
    // view at 85, 340 and 595.
    for (const auto& s : steps)
    {
        clock.advanceMs (s.ms);
        row.timerCallback();
        EXPECT_EQ (row.getViewport().getViewPositionX(), s.x);
    }
    // The clock now stands at 850 ms, well past the end. The position must not run beyond the
    // target.
    clock.advanceMs (400.0);
    row.timerCallback();
    EXPECT_EQ (row.getViewport().getViewPositionX(), 680) << "a late tick ends on the target";
    EXPECT_FALSE (row.isGliding());
    EXPECT_EQ (row.getViewport().getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::nonHover);
    const auto& tile = *row.items[4];
    EXPECT_EQ (tile.getX() - row.getViewport().getViewPositionX() + tile.getWidth() / 2, 324);

    // Already there: the first tick stops without moving.
    row.scrollToMode (4);
    // The clock has not moved, so the glide ends because the view is at its target and not because
    // the time is up.
    row.timerCallback();
    EXPECT_FALSE (row.isGliding());
    EXPECT_EQ (row.getViewport().getViewPositionX(), 680);
}

TEST (MixModeGlide, ANarrowRowKeepsItsViewInsideAndEndsWhenTheTimeIsUp)
{
    ManualClock clock;
    MixModeSelectorHalvex row (clock);
    // In a row narrower than 648 the resting place asked for mode 0 lies left of the content's
    // start, where a viewport cannot go.
    row.setSize (500, 115);
    row.scrollToMode (0);
    EXPECT_LT (row.getTargetX(), 0);
    clock.advanceMs (300.0);
    row.timerCallback();
    EXPECT_EQ (row.getViewport().getViewPositionX(), 0);
    EXPECT_TRUE (row.isGliding()) << "the view cannot reach a negative target";
    // At 600 ms the time alone ends the glide. Without that rule the timer would run on, as the
    // position can never equal the target.
    clock.advanceMs (300.0);
    row.timerCallback();
    EXPECT_FALSE (row.isGliding());

    row.scrollToMode (7);
    EXPECT_FALSE (row.isGliding()) << "a mode without a tile changes nothing";
}

TEST (MixModeTile, APressCarriedMoreThanSixPixelsIsADrag)
{
    MixModeSelectorHalvex row;
    row.setSize (648, 115);
    auto& viewport = row.getViewport();
    auto& tile = *row.items[2];

    // The limit is inclusive: 6 pixels is still a click and 7 is a drag. The last row shows that a
    // new press clears the result of the drag before it.
    for (const auto& [carry, dragged] : std::initializer_list<std::pair<int, bool>>{{6, false}, {7, true}, {0, false}})
    {
        // The view must be at 100 before the press, because the drag is judged by how far the view
        // moves between press and release. The pointer itself stays where it was.
        viewport.setViewPosition (100, 0);
        const auto e = eventFor (tile);
        tile.mouseDown (e);
        viewport.setViewPosition (100 + carry, 0);
        tile.mouseUp (e);
        EXPECT_EQ (tile.wasDragged(), dragged) << "carried " << carry;
    }
}

TEST (MixModeQuelbyRow, HoldsThreeFixedTilesThatNeverReportADrag)
{
    MixModeSelectorQuelby row;
    row.setSize (700, 115);
    ASSERT_EQ (row.items.size(), 3u);
    const int modes[] = {0, 2, 4};
    // The middle tile is centred in the 700 pixels, and the others lie 170 to either side.
    const int centres[] = {180, 350, 520};
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ (row.items[k]->getMode(), modes[k]);
        EXPECT_EQ (row.items[k]->getBounds().getCentre(), juce::Point<int> (centres[k], 57));
        EXPECT_EQ (row.items[k]->getWidth(), 162);
    }
    // A mode without a tile in this row gives a null pointer, so a caller has to check the result.
    EXPECT_EQ (row.itemFor (3), nullptr);
    auto& tile = *row.items[1];
    const auto e = eventFor (tile);
    tile.mouseDown (e);
    tile.mouseUp (e);
    EXPECT_FALSE (tile.wasDragged());
}
} // namespace value_label_mode_row_tests
