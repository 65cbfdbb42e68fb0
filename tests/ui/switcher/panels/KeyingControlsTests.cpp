// The keying panel's small controls on their own: the slider row's read-out and its
// refusal of the mouse wheel, and the colour choice with its greying.

#include "ui/switcher/panels/keying/KeyingControls.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Builds a mouse event by hand, with no modifier keys or buttons held, so that a component's
// handler can be called directly without a window. The same component serves as receiver and
// originator, so `at` must be in its own coordinates.
juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false};
}
} // namespace

TEST (KeyingParameter, ShowsTheValueAsAWholePercentageOfItsRange)
{
    struct Case
    {
        float minimum, maximum;
        uint64_t steps;
        float value;
        const char* shown;
    };
    // The percentage is (value - minimum) / (maximum - minimum), with the fraction dropped. For
    // 2.625 in 0.25 to 5 that is 2.375 / 4.75 = 50; 29.99 of 60 gives 49.98, shown as 49 and not
    // rounded up to 50.
    const Case cases[]{
        {0.25f, 5.0f, 200, 2.625f, "50"},
        {0.25f, 5.0f, 200, 5.0f, "100"},
        {0.25f, 5.0f, 200, 0.25f, "0"},
        {0.0f, 60.0f, 400, 29.99f, "49"}, // just below a whole percent: the lower one
        {0.0f, 0.05f, 100, 0.05f, "100"},
        {0.0f, 15.0f, 200, 1.5f, "10"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        KeyingPanel::Parameter row ("SIMILARITY", c.minimum, c.maximum, c.steps);
        row.value.set (c.value);
        EXPECT_EQ (row.getValueLabel().getText(), c.shown);
        // The slider may sit up to half a step from the property. 29.99 falls between steps of 60
        // / 400 = 0.15, so the nearest position is 30.0, while the read-out is still worked out
        // from the unsnapped 29.99.
        EXPECT_NEAR (row.getSlider().getValue(), c.value, row.getSlider().getInterval() / 2) << "the slider snaps to its steps";
        EXPECT_EQ (row.getNameLabel().getText(), "SIMILARITY");
    }

    KeyingPanel::Parameter similarity ("SIMILARITY", 0.25f, 5.0f, 200);
    // One step is the range divided by the step count: 4.75 / 200.
    EXPECT_DOUBLE_EQ (similarity.getSlider().getInterval(), 0.02375);
    // (0 - 0.25) / 4.75 is -5.26 percent. Cutting goes towards zero, hence -5 and not -6, and the
    // result is not limited to 0..100.
    EXPECT_EQ (similarity.getValueLabel().getText(), "-5") << "the initial 0 is shown too, below the range";
}

TEST (KeyingParameter, TheSliderSetsTheValueButTheWheelAndTheValueItselfDoNot)
{
    KeyingPanel::Parameter row ("KEY GAIN", 0.0f, 60.0f, 400);
    row.setSize (200, 42);
    int changes = 0;
    // Declared after `changes` and `row`, so the connection is cut before either of them is
    // destroyed.
    sigslot::scoped_connection counter = row.value.changed.connect ([&] (float)
                                                                    { ++changes; });

    row.value.set (30.0f);
    EXPECT_EQ (changes, 1) << "showing a value does not come back as a change";

    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // property and the read-out can be checked at once. 45 of 60 is 75 percent.
    row.getSlider().setValue (45.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (row.value.get(), 45.0f);
    EXPECT_EQ (row.getValueLabel().getText(), "75");
    EXPECT_EQ (changes, 2);

    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    row.getSlider().mouseWheelMove (pressAt (row.getSlider(), {50.0f, 9.0f}), wheel);
    EXPECT_FLOAT_EQ (row.value.get(), 45.0f);
    EXPECT_EQ (changes, 2);

    // NaN compares unequal to every number, itself included. The read-out therefore needs a
    // fallback, and a test for "value differs" must still let the next real value through.
    row.value.set (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (row.getValueLabel().getText(), "0") << "a NaN has no percentage";
    row.getSlider().setValue (15.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (row.value.get(), 15.0f) << "a NaN held counts as different";
}

TEST (KeyingParameter, LaysOutNameAboveSliderAndReadOut)
{
    KeyingPanel::Parameter row ("KEY LIFT", 0.0f, 0.05f, 100);
    row.setSize (300, 42);
    EXPECT_EQ (row.getNameLabel().getBounds(), juce::Rectangle<int> (0, 0, 300, 18));
    // The read-out takes the right-most 29 pixels, 271 to 300. The slider runs from -7 to 278, so
    // it reaches 7 pixels past the row's left edge and 7 pixels into the read-out.
    EXPECT_EQ (row.getValueLabel().getBounds(), juce::Rectangle<int> (271, 24, 29, 18));
    EXPECT_EQ (row.getSlider().getBounds(), juce::Rectangle<int> (-7, 24, 285, 18));
    row.setSize (300, 30);
    // The slider starts at y 24, so a row 30 high leaves it 30 - 24 = 6 pixels.
    EXPECT_EQ (row.getSlider().getHeight(), 6) << "heights are clipped to the row";
}

//==============================================================================
TEST (KeyingColourSelector, ReadsAColourAsBlueOnlyWhenItsGreenByteIsBelowItsBlueByte)
{
    struct Case
    {
        uint32_t colour;
        bool blue;
    };
    // Red plays no part, and a tie between green and blue counts as green: 0x3020F0 has green 0x20
    // below blue 0xF0 and is blue, while black, white and pure red tie and are green.
    const Case cases[]{{0x0000FF, true}, {0x00FF00, false}, {0x000000, false}, {0xFFFFFF, false}, {0x3020F0, true}, {0x20F030, false}, {0xFF0000, false}};
    ZantorInfo::VideoInputInfo input;
    KeyingPanel::ColourSelector selector (input);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int)c.colour).toStdString());
        EXPECT_EQ (KeyingPanel::ColourSelector::isBlue (c.colour), c.blue);
        // Setting the property alone must move both buttons, and exactly one of them is on
        // afterwards.
        selector.keyColour.set (c.colour);
        EXPECT_EQ (selector.getBlueButton().getToggleState(), c.blue);
        EXPECT_EQ (selector.getGreenButton().getToggleState(), !c.blue);
    }
}

TEST (KeyingColourSelector, AClickSetsTheColourAndLetsTheKeyModeBeHeardAgain)
{
    ZantorInfo::VideoInputInfo input;
    // Set before the two listeners are connected, so this first change is not among the events
    // heard.
    input.keyMode.set (ZantorInfo::keyChroma);
    KeyingPanel::ColourSelector selector (input);
    std::vector<std::pair<const char*, int>> heard;
    sigslot::scoped_connection a = input.keyMode.aboutToChange.connect ([&] (ZantorInfo::KeyModeType m)
                                                                        { heard.emplace_back ("about", (int)m); });
    sigslot::scoped_connection b = input.keyMode.changed.connect ([&] (ZantorInfo::KeyModeType m)
                                                                  { heard.emplace_back ("changed", (int)m); });

    // triggerClick only posts the click to the message queue. Nothing has happened until the queue
    // is delivered, so the checks must come after that.
    selector.getBlueButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (selector.keyColour.get(), 0xFFu);
    EXPECT_TRUE (selector.getBlueButton().getToggleState());
    EXPECT_EQ (heard, (std::vector<std::pair<const char*, int>>{{"about", 1}, {"changed", 1}}));

    heard.clear();
    int colourChanges = 0;
    sigslot::scoped_connection c = selector.keyColour.changed.connect ([&] (uint32_t)
                                                                       { ++colourChanges; });
    selector.getBlueButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (colourChanges, 0) << "the same colour is not set again";
    EXPECT_EQ (heard.size(), 2u) << "but the key mode is heard again";

    // Green is stored as the full green byte, 0xFF00. The key mode keeps its value throughout: a
    // click announces it again but does not alter it.
    selector.getGreenButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (selector.keyColour.get(), 0xFF00u);
    EXPECT_EQ (input.keyMode.get(), ZantorInfo::keyChroma);
}

TEST (KeyingColourSelector, DisablingAParentGreysBothOnColours)
{
    ZantorInfo::VideoInputInfo input;
    juce::Component panel;
    KeyingPanel::ColourSelector selector (input);
    panel.addAndMakeVisible (selector);
    auto& green = selector.getGreenButton();
    auto& blue = selector.getBlueButton();
    EXPECT_EQ (green.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xFF46D614));
    EXPECT_EQ (blue.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xFF143FD6));
    EXPECT_EQ (green.findColour (juce::TextButton::textColourOnId), juce::Colour (0xFF000000));

    // Only the parent's flag changes. JUCE counts a component as enabled when its parents are too,
    // so both buttons report disabled and have to swap their "on" colours in response.
    panel.setEnabled (false);
    for (auto* b : {&green, &blue})
    {
        EXPECT_FALSE (b->isEnabled());
        EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xFFB7B7B7));
        EXPECT_EQ (b->findColour (juce::TextButton::textColourOnId), juce::Colour (0xFF6C6C6C));
    }

    // The buttons' own colours must come back, so the grey may not replace them for good.
    panel.setEnabled (true);
    EXPECT_TRUE (blue.isEnabled());
    EXPECT_EQ (blue.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xFF143FD6));
}

TEST (KeyingColourSelector, SplitsItsWidthBetweenTheTwoButtons)
{
    ZantorInfo::VideoInputInfo input;
    KeyingPanel::ColourSelector selector (input);
    selector.setSize (207, 29);
    // A margin of 3 leaves 201 by 23 pixels. Half of 201 is cut to 100, so blue starts at 103 and
    // one odd pixel stays free at the right.
    EXPECT_EQ (selector.getGreenButton().getBounds(), juce::Rectangle<int> (3, 3, 100, 23));
    EXPECT_EQ (selector.getBlueButton().getBounds(), juce::Rectangle<int> (103, 3, 100, 23));
    selector.setSize (300, 60);
    // 60 less the two margins would be 54, but a button grows no higher than 29.
    EXPECT_EQ (selector.getGreenButton().getHeight(), 29);
    selector.setSize (5, 4);
    // The margins take 6 pixels, more than the 5 by 4 there are, and the sizes stop at 0 instead
    // of going negative.
    EXPECT_EQ (selector.getGreenButton().getBounds(), juce::Rectangle<int> (3, 3, 0, 0));
    EXPECT_EQ (selector.getBlueButton().getWidth(), 0);
}
