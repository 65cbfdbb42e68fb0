// The float spinners of the media editor: caption drags step by 1/200 per pixel and add up
// short movements, typing sets a whole percentage through the owner's setter, an abandoned
// edit sets nothing, and the owner's flag follows the caption press.

#include "ui/switcher/panels/media/EnvelopeSpinner.h"

#include "../SpinnerRig.h"

#include <gtest/gtest.h>

namespace envelope_spinner_tests
{
using spinner_testing::dragCaption;
using spinner_testing::numberOf;
using spinner_testing::typeInto;

/** An envelope spinner whose setter records each call and stores the value, as the media
    entry's setters do for a lone point. */
struct Field
{
    // The value, flag and call list are declared before the spinner because it works on them:
    // members are built in this order and destroyed in reverse.
    Property_Base<float> value;
    Property_Base<bool> flag{false};
    std::vector<float> calls;
    // The setter captures this, so a Field must stay where it was built and not be copied or
    // moved.
    EnvelopeSpinner spinner{value, flag, "%", [this] (float v)
                            {
                                calls.push_back (v);
                                value.set (v);
                            }};

    explicit Field (float start)
    {
        // Set on the property directly and not through the setter, so `calls` is still empty when
        // a test begins.
        value.set (start);
        spinner.setSize (104, 29);
    }
};

TEST (EnvelopeSpinner, CaptionDragsStepByAFifthOfAPercentAndStopAtTheEnds)
{
    struct Case
    {
        const char* label;
        float start;
        std::initializer_list<float> xs; // caption x after the press at 5
        float expected;
        const char* shown;
    };
    // One pixel is 0.005, so 10 pixels are 0.05. Movement that makes no step is kept: 0.6 and 0.6
    // add up to 1.2 pixels, one step. Once a step is made its remainder is dropped: 2.7 pixels
    // make two steps, and the next 0.7 makes none, although 3.4 pixels in one go would make three.
    const Case cases[] = {
        {"10 px right", 0.5f, {15.0f}, 0.55f, "55"},
        {"10 px right near the top stops at 1", 0.98f, {15.0f}, 1.0f, "100"},
        {"10 px left near the bottom stops at 0", 0.02f, {-5.0f}, 0.0f, "0"},
        {"two movements of 0.6 make one step", 0.5f, {5.6f, 6.2f}, 0.505f, "50"},
        {"2.7 px make two steps, the rest is dropped", 0.5f, {7.7f, 8.4f}, 0.51f, "51"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        Field f (c.start);
        dragCaption (f.spinner, c.xs);
        EXPECT_NEAR (f.value.get(), c.expected, 1e-6);
        EXPECT_EQ (numberOf (f.spinner).getText(), c.shown);
        // Values passed on during the drag must be in range too, not just the final one.
        for (auto v : f.calls)
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << v;
    }
}

TEST (EnvelopeSpinner, TypedPercentagesReachTheSetterLimited)
{
    struct Case
    {
        const char* typed;
        float expected;
        const char* shown;
    };
    // The shown text has to match the typed number although the value is a float: 0.59f lies
    // slightly below 0.59, so plainly truncating it times 100 can give 58. An empty text counts as
    // 0.
    const Case cases[] = {{"250", 1.0f, "100"}, {"7", 0.07f, "7"}, {"53", 0.53f, "53"}, {"59", 0.59f, "59"}, {"0", 0.0f, "0"}, {"", 0.0f, "0"}};
    for (const auto& c : cases)
    {
        Field f (0.4f);
        typeInto (f.spinner, c.typed);
        // One edit makes one call, so the owner does not see the same change twice.
        ASSERT_EQ (f.calls.size(), 1u) << c.typed;
        EXPECT_FLOAT_EQ (f.calls[0], c.expected) << c.typed;
        EXPECT_EQ (numberOf (f.spinner).getText(), c.shown) << "typed " << c.typed;
    }
}

TEST (EnvelopeSpinner, AnAbandonedEditSetsNothingEvenBetweenWholePercentages)
{
    // 35.4 % is shown as 35. An edit that wrote its text back without a real change would turn
    // 0.354 into 0.35, which the checks below would notice.
    Field f (0.354f);
    EXPECT_EQ (numberOf (f.spinner).getText(), "35");
    typeInto (f.spinner, "80", juce::KeyPress::escapeKey);
    EXPECT_TRUE (f.calls.empty());
    EXPECT_FLOAT_EQ (f.value.get(), 0.354f);
    EXPECT_EQ (numberOf (f.spinner).getText(), "35");

    // Return on the unchanged number is no change either.
    typeInto (f.spinner, "35");
    EXPECT_TRUE (f.calls.empty());
}

TEST (EnvelopeSpinner, OnlyDigitsAndAtMostFourOfThemCanBeTyped)
{
    Field f (0.4f);
    auto& label = numberOf (f.spinner);
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Empties the editor first, so the old number does not use up part of the four-digit limit.
    editor->setText ({}, false);
    // The letter and signs are dropped, which leaves 123456, and the limit then keeps the first
    // four digits.
    editor->insertTextAtCaret ("1a2.3-456");
    EXPECT_EQ (editor->getText(), "1234");
    label.hideEditor (true);
}

TEST (EnvelopeSpinner, ShowsTruncatedPercentagesOfWhateverSetsTheValue)
{
    Field f (0.999f);
    EXPECT_EQ (numberOf (f.spinner).getText(), "99");
    // 0.49 % is shown as 0 and, above, 99.9 % as 99: the number is cut off, so 100 appears only
    // when the value is really at the top.
    f.value.set (0.0049f);
    EXPECT_EQ (numberOf (f.spinner).getText(), "0");
    f.value.set (1.0f);
    EXPECT_EQ (numberOf (f.spinner).getText(), "100");
    EXPECT_TRUE (f.calls.empty()) << "showing a value sets nothing";
}

TEST (EnvelopeSpinner, TheOwnersFlagIsTrueFromACaptionPressToTheRelease)
{
    {
        Field f (0.5f);
        std::vector<bool> seen;
        // Declared after `seen`, so the connection ends before the list it writes to is destroyed.
        sigslot::scoped_connection c = f.flag.changed.connect ([&] (bool v)
                                                               { seen.push_back (v); });
        // The false leaves the caption pressed, so the flag can be checked before the release is
        // sent by hand.
        dragCaption (f.spinner, {6.0f}, false);
        EXPECT_TRUE (f.flag.get());
        static_cast<juce::MouseListener&> (f.spinner).mouseUp (transform_testing::eventFor (f.spinner, f.spinner, {5, 5}, {5, 5}));
        EXPECT_FALSE (f.flag.get());
        // The flag changes once on the press and once on the release; the movement in between does
        // not signal it again.
        EXPECT_EQ (seen, (std::vector<bool>{true, false}));

        // A press on the number does not count as a drag.
        auto& number = numberOf (f.spinner);
        // The event starts on the number label and not on the caption, and only the caption may
        // raise the flag.
        static_cast<juce::MouseListener&> (f.spinner).mouseDown (transform_testing::eventFor (f.spinner, number, {5, 5}, {5, 5}, &number));
        EXPECT_FALSE (f.flag.get());
    }
}

TEST (FloatSpinner, KeepsItsPropertyInRangeAndShowsTwoDecimals)
{
    Property_Base<float> value{0.5f};
    FloatSpinner spinner (value, "A");
    spinner.setSize (104, 29);
    EXPECT_EQ (numberOf (spinner).getText(), "0.50");
    // The same 10 pixels as in the percentage spinner give the same 0.05, but here the value goes
    // straight into the property and is shown as a decimal.
    dragCaption (spinner, {15.0f});
    EXPECT_FLOAT_EQ (value.get(), 0.55f);
    EXPECT_EQ (numberOf (spinner).getText(), "0.55");
    // setValue limits its argument to the range from 0 to 1, so 7 becomes 1 and -1 becomes 0.
    spinner.setValue (7.0f);
    EXPECT_FLOAT_EQ (value.get(), 1.0f);
    spinner.setValue (-1.0f);
    EXPECT_FLOAT_EQ (value.get(), 0.0f);
}
} // namespace envelope_spinner_tests
