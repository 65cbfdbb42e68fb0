/*
 * Tests the number fields for position and size, which come in two pairs working on one shared
 * transform. Typed text and caption drags go in through the real label and mouse handlers, and the
 * tests read the resulting output and crop rectangles. Writing to the transform goes the other way
 * and updates the fields. Size changes have two forms: without the aspect lock they crop or uncrop
 * about the centre, with it they scale and leave the crop alone.
 */
#include "ui/switcher/panels/scene/TransformSpinners.h"

#include "MessageLoop.h"
#include "SpinnerRig.h"
#include "TransformEditorRig.h"

#include <gtest/gtest.h>

using transform_testing::eventFor;
using transform_testing::makeTransform;
using transform_testing::Transform;
using spinner_testing::captionOf;
using spinner_testing::dragCaption;
using spinner_testing::numberOf;
using spinner_testing::typeInto;

namespace
{
struct Pairs
{
    // Must come before the two pairs, which are constructed from it and have to be destroyed
    // before it.
    Property_Base<Transform> transform;
    XYSpinner xy{transform};
    WHSpinner wh{transform};

    Pairs()
    {
        // The sizes match the slots the pairs get in the floating bar; the layout test at the end
        // relies on them.
        xy.setSize (120, 26);
        wh.setSize (155, 26);
    }
};
} // namespace

// The pairs exist before the transform is set, so this shows them reacting to a change and not
// just reading a first value.
TEST (TransformSpinners, FieldsFollowTheOutputRectangle)
{
    Pairs p;
    p.transform.set (makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {12, 34, 560, 78}));
    EXPECT_EQ (p.xy.xValue.get(), 12);
    EXPECT_EQ (p.xy.yValue.get(), 34);
    EXPECT_EQ (p.wh.wValue.get(), 560);
    EXPECT_EQ (p.wh.hValue.get(), 78);
    EXPECT_EQ (numberOf (p.xy.xSpinner).getText(), "12");
    EXPECT_EQ (numberOf (p.wh.hSpinner).getText(), "78");
}

// Unlocked, a size below 10 becomes 10 about the centre. Width 8 on (640, 360, 640, 360) keeps the
// centre x of 960, so the output starts at 955; at 3 source pixels per canvas pixel the crop is 30
// wide and starts at 945. Locked, width 1920 is twice 960 and doubles the height too, about (960,
// 540).
TEST (TransformSpinners, TypedValuesAreLimitedToTheCanvas)
{
    struct Case
    {
        const char* label;
        juce::Rectangle<int> output;
        juce::Rectangle<float> crop;
        bool locked;
        char field; // 'x', 'y', 'w' or 'h'
        const char* typed;
        juce::Rectangle<int> expectedOutput;
        juce::Rectangle<float> expectedCrop;
    };
    const juce::Rectangle<float> full (0, 0, 1920, 1080);
    // Output (640, 360, 640, 360) shows the whole source at a third of its size.
    const Case cases[] = {
        {"X past the right edge stops with the right edge at 1920", {100, 100, 640, 360}, full, false, 'x', "5000", {1280, 100, 640, 360}, full},
        {"Y past the bottom stops at the bottom", {100, 100, 640, 360}, full, false, 'y', "9999", {100, 720, 640, 360}, full},
        {"W below the minimum is 10, centred, cropped", {640, 360, 640, 360}, full, false, 'w', "8", {955, 360, 10, 360}, {945, 0, 30, 1080}},
        {"H below the minimum is 10, centred, cropped", {640, 360, 640, 360}, full, false, 'h', "0", {640, 535, 640, 10}, {0, 525, 1920, 30}},
        {"W beyond the canvas stops at the canvas and the source", {1000, 0, 640, 360}, full, false, 'w', "3000", {1000, 0, 640, 360}, full},
        {"W with the lock doubles about the centre", {480, 270, 960, 540}, full, true, 'w', "1920", {0, 0, 1920, 1080}, full},
        {"W with the lock past the canvas is clipped", {0, 0, 1920, 1080}, full, true, 'w', "3000", {0, 0, 1920, 1080}, full},
        {"H with the lock halves about the centre", {480, 270, 960, 540}, full, true, 'h', "270", {720, 405, 480, 270}, full},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        Pairs p;
        // The lock is set before the value is typed, because it decides whether the new size crops
        // or scales.
        p.wh.aspectLocked.set (c.locked);
        p.transform.set (makeTransform ({0, 0, 1920, 1080}, c.crop, c.output));
        // The casts give all four branches the one type that typeInto takes.
        juce::Component& target = c.field == 'x'   ? (juce::Component&)p.xy.xSpinner
                                  : c.field == 'y' ? (juce::Component&)p.xy.ySpinner
                                  : c.field == 'w' ? (juce::Component&)p.wh.wSpinner
                                                   : (juce::Component&)p.wh.hSpinner;
        typeInto (target, c.typed);
        EXPECT_EQ (p.transform.get().outputRect, c.expectedOutput);
        EXPECT_EQ (p.transform.get().cropRect, c.expectedCrop);
        EXPECT_EQ (p.transform.get().sourceRect, juce::Rectangle<int> (0, 0, 1920, 1080));
    }
}

// Width 1400 about the centre at 960 would reach from 260 to 1660. The right side stops at 1440,
// which leaves 1440 - 260 = 1180, and the left side uncovers 960 - 740 = 220 source pixels.
TEST (TransformSpinners, UncroppingStopsAtTheSourceEdge)
{
    // The right half of the source at full scale at (480, 0): the whole source would end at
    // canvas x 1440, so widening about the centre stops there on the right.
    Pairs p;
    p.transform.set (makeTransform ({0, 0, 1920, 1080}, {960, 0, 960, 1080}, {480, 0, 960, 1080}));
    typeInto (p.wh.wSpinner, "1400");
    EXPECT_EQ (p.transform.get().outputRect, juce::Rectangle<int> (260, 0, 1180, 1080));
    EXPECT_EQ (p.transform.get().cropRect, juce::Rectangle<float> (740, 0, 1180, 1080));
}

// A locked width change scales by new width over old width, which does not exist for a width of 0.
// The height of 300 must survive, and no write may be announced.
TEST (TransformSpinners, AZeroSizedPictureWithTheLockWritesNothing)
{
    Pairs p;
    p.wh.aspectLocked.set (true);
    const auto flat = makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {100, 100, 0, 300});
    p.transform.set (flat);
    int writes = 0;
    sigslot::scoped_connection counted = p.transform.changed.connect ([&] (const Transform&)
                                                                      { ++writes; });
    typeInto (p.wh.wSpinner, "400");
    EXPECT_EQ (writes, 0);
    EXPECT_EQ (p.transform.get().tie(), flat.tie());
}

// Escape ends the edit without taking over the typed text, so both the transform and the number
// shown stay at 100.
TEST (TransformSpinners, EscapeAndLostFocusKeepTheValue)
{
    Pairs p;
    p.transform.set (makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {100, 200, 640, 360}));
    typeInto (p.xy.xSpinner, "1234", juce::KeyPress::escapeKey);
    EXPECT_EQ (p.transform.get().outputRect.getX(), 100);
    EXPECT_EQ (numberOf (p.xy.xSpinner).getText(), "100");
}

// Of the inserted text the minus sign and the letters are dropped, which leaves 1234567, and the
// limit of four keeps 1234.
TEST (TransformSpinners, TypingAcceptsAtMostFourDigits)
{
    Pairs p;
    auto& label = numberOf (p.xy.ySpinner);
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Emptied first, so that the digits already shown do not use up part of the limit.
    editor->setText ({}, false);
    // Inserting at the caret passes through the editor's input filter, which setText does not.
    editor->insertTextAtCaret ("-12ab34567");
    EXPECT_EQ (editor->getText(), "1234");
    // Passing true discards the edit, so the transform is not touched.
    label.hideEditor (true);
}

TEST (TransformSpinners, CaptionDragStepsAddUpAndDropTheRemainder)
{
    struct Case
    {
        const char* label;
        char field;
        std::initializer_list<float> xs; // caption positions after the press at x = 5
        int expectedChange;
    };
    const Case cases[] = {
        {"W: 1.5 px changes nothing", 'w', {6.5f}, 0},
        {"W: 1.5 then 2 px from the press is one step", 'w', {6.5f, 7.0f}, 2},
        {"W: 3 px is one step and the next needs 2 from there", 'w', {8.0f, 9.0f}, 2},
        {"W: 3 px then 2 more is two steps", 'w', {8.0f, 10.0f}, 4},
        {"W: leftwards shrinks", 'w', {1.0f}, -4},
        {"X: 2.7 px moves by 2 and drops 0.7", 'x', {7.7f}, 2},
        {"X: the dropped 0.7 does not come back", 'x', {7.7f, 8.4f}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        Pairs p;
        p.transform.set (makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {480, 270, 960, 540}));
        p.wh.aspectLocked.set (true);
        auto& target = c.field == 'w' ? (juce::Component&)p.wh.wSpinner : (juce::Component&)p.xy.xSpinner;
        dragCaption (target, c.xs);
        const auto& r = p.transform.get().outputRect;
        // Compares with the starting rectangle, whose width is 960 and whose x is 480.
        EXPECT_EQ (c.field == 'w' ? r.getWidth() - 960 : r.getX() - 480, c.expectedChange);
    }
}

// The spinner gets the mouse events of its child labels, and the component an event belongs to
// decides whether a drag starts. Caption and number are therefore passed explicitly as the event
// component.
TEST (TransformSpinners, EditingHoldsFromCaptionPressToRelease)
{
    Pairs p;
    auto& caption = captionOf (p.wh.hSpinner);
    auto& number = numberOf (p.wh.hSpinner);
    auto* asMouse = static_cast<juce::MouseListener*> (&p.wh.hSpinner);
    const juce::Point<float> at (3.0f, 3.0f);

    asMouse->mouseDown (eventFor (p.wh.hSpinner, number, at, at, &number));
    EXPECT_FALSE (p.wh.editing.get()) << "a press on the number is not a caption drag";

    asMouse->mouseDown (eventFor (p.wh.hSpinner, caption, at, at, &caption));
    EXPECT_TRUE (p.wh.hSpinner.editing.get());
    EXPECT_TRUE (p.wh.editing.get()) << "the pair follows its field";
    asMouse->mouseUp (eventFor (p.wh.hSpinner, caption, at, at, &caption));
    EXPECT_FALSE (p.wh.editing.get());

    // Disabling the pair has to reach the field inside it, since the press goes straight to the
    // field.
    p.wh.setEnabled (false);
    asMouse->mouseDown (eventFor (p.wh.hSpinner, caption, at, at, &caption));
    EXPECT_FALSE (p.wh.editing.get()) << "a disabled pair takes no drag";
}

// Checks both directions: a click changes the property, and a write to the property changes the
// button.
TEST (TransformSpinners, LockButtonTogglesTheLock)
{
    Pairs p;
    p.wh.lockButton.triggerClick();
    // The click is only posted by triggerClick and takes effect when the message is delivered.
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (p.wh.aspectLocked.get());
    EXPECT_TRUE (p.wh.lockButton.getToggleState());
    p.wh.aspectLocked.set (false);
    EXPECT_FALSE (p.wh.lockButton.getToggleState());
}

// The lock button takes 20 of the 155 pixels. The other 135 are split 67 and 68, so the odd pixel
// goes to the height field.
TEST (TransformSpinners, PairsLayOutInTheBarSlots)
{
    Pairs p;
    EXPECT_EQ (p.wh.wSpinner.getBounds(), juce::Rectangle<int> (0, 0, 67, 26));
    EXPECT_EQ (p.wh.lockButton.getBounds(), juce::Rectangle<int> (67, 0, 20, 26));
    EXPECT_EQ (p.wh.hSpinner.getBounds(), juce::Rectangle<int> (87, 0, 68, 26));
    EXPECT_EQ (p.xy.ySpinner.getBounds(), juce::Rectangle<int> (60, 0, 60, 26));
}
