/*
 * Checks how the rotary knobs keep three things in step: the `value` property, the slider position
 * from 0 to 1 and the label text. A set from outside moves the position and the text; a turn or
 * drag goes the other way, is snapped to a step, mapped and signalled if the value differs.
 * Helpers pass made-up mouse events straight to the controls and run the message loop on the real
 * clock, so the hold tests take real time. The drawing tests render to an image and compare single
 * pixels, which ties their coordinates to the sizes they set.
 */
#include "ui/processing/ParameterRotary.h"
#include "ui/processing/ToggleWithHold.h"

#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
/** Counts the changed signals of a rotary's value. */
struct RotEmissions
{
    // The connection's callback holds this object's address, so a counter must stay where it was
    // made. Declared after the rotary, it disconnects before the rotary goes.
    int count = 0;
    sigslot::scoped_connection connection;

    explicit RotEmissions (ParameterRotary& rotary)
    {
        connection = rotary.value.changed.connect ([this] (float)
                                                   { ++count; });
    }
};

/** A pointer event on `component` at `offset` from its centre, pressed at the centre,
    from the desktop's main mouse source. */
juce::MouseEvent rotMouseEvent (juce::Component& component, juce::Point<float> offset = {})
{
    // The press position stays at the centre, so `offset` is the whole drag distance. An offset
    // other than zero also marks the event as dragged.
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre + offset, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, centre, now,
                             1, offset != juce::Point<float>());
}

/** Runs the message loop until `ms` after `start` (a millisecond counter reading). */
void rotPumpUntil (double start, double ms)
{
    // Both times are measured from `start`, so several calls in a row do not add up their delays.
    // The 2000 ms on top are a limit for a slow machine and not a wait.
    testing_support::runMessageLoopUntil ([start, ms]
                                          { return juce::Time::getMillisecondCounterHiRes() - start >= ms; },
                                          (int)ms + 2000);
}
} // namespace

//==============================================================================
// Mappings: each subclass both ways, and its value text.

TEST (ParameterRotaryMapping, EachClassMapsBothWaysAndWritesItsText)
{
    // Rows hold a maker instead of a rotary, so that each is tested on a new object. The curves
    // can be read from the numbers: attack is logarithmic, 0.1 × 100^0.5 = 1; ratio and frequency
    // are square, 20 + 180 × 0.5² = 65; the slope is linear, (12 - 6) / 18 = 1/3.
    const struct
    {
        const char* what;
        std::function<std::unique_ptr<ParameterRotary>()> make;
        float value, proportion;
        const char* text;
    } cases[] = {
        {"linear", []
         { return std::make_unique<ParameterRotary> ("T", -60.0f, 0.0f, "dB", 0); },
         -30.0f, 0.5f, "-30.0dB"},
        {"attack centred", []
         { return std::make_unique<AttackRotary> ("A", 0.1f, 10.0f, "ms"); },
         1.0f, 0.5f, "1.00ms"},
        {"attack at the top", []
         { return std::make_unique<AttackRotary> ("A", 5.0f, 200.0f, "ms"); },
         200.0f, 1.0f, "200.00ms"},
        {"ratio", []
         { return std::make_unique<RatioRotary> ("R", 1.5f, 4.5f, ":1"); },
         2.25f, 0.5f, "2.2:1"},
        {"frequency, wide range", []
         { return std::make_unique<FrequencyRotary> ("F", 20.0f, 200.0f, "Hz"); },
         65.0f, 0.5f, "65.0Hz"},
        {"frequency, range below 10", []
         { return std::make_unique<FrequencyRotary> ("F", 0.5f, 8.5f, "Hz"); },
         2.5f, 0.5f, "2.50Hz"},
        {"slope", []
         { return makeSlopeRotary ("S", 6.0f, 24.0f, "dB/Oct"); },
         12.0f, 1.0f / 3.0f, "12dB/Oct"},
        {"gate range inverted", []
         { return std::make_unique<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", true); },
         9.0f, 0.7f, "-9.0dB"},
        {"gate range plain", []
         { return std::make_unique<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", false); },
         91.0f, 0.8281f, "-9.0dB"},
        {"gate range plain, no attenuation", []
         { return std::make_unique<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", false); },
         100.0f, 1.0f, "0.0dB"},
        {"gate range inverted, no attenuation", []
         { return std::make_unique<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", true); },
         0.0f, 1.0f, "0.0dB"},
        {"hysteresis", []
         { return std::make_unique<HysteresisRotary> ("H", 0.0f, 1.0f, ""); },
         0.2f, 0.2f, "20%"},
        {"pan centre", []
         { return makePanRotary ("P"); },
         50.0f, 0.5f, "C"},
        {"pan left", []
         { return makePanRotary ("P"); },
         49.4f, 0.494f, "L: 2%"},
        {"pan right end", []
         { return makePanRotary ("P"); },
         100.0f, 1.0f, "R: 100%"},
        {"pan left end", []
         { return makePanRotary ("P"); },
         0.0f, 0.0f, "L: 100%"},
    };

    // For the inverted gate range the value is the attenuation, 100 × (1 - 0.7)² = 9; for the
    // plain one it is what remains, so 91 shows -9.0dB and sits at 0.91² = 0.8281. The last check
    // allows 0.006, slightly more than half of a one-percent step, because the knob snaps.
    for (const auto& c : cases)
    {
        auto rotary = c.make();
        rotary->value.set (c.value);
        // Tests the two mappings as functions, apart from the knob, whose snapping would hide
        // small errors.
        EXPECT_NEAR (rotary->valueToProportion (c.value), c.proportion, 1e-4) << c.what;
        EXPECT_NEAR (rotary->proportionToValue (c.proportion), c.value, 1e-3) << c.what;
        EXPECT_EQ (rotary->valueLabel.getText(), juce::String (c.text)) << c.what;
        // The knob sits at the proportion, in whole percent (thirds for the slope).
        EXPECT_NEAR (rotary->getValue(), c.proportion, 0.006) << c.what;
    }
}

TEST (ParameterRotaryMapping, ValuesBelowTheMinimumPutTheKnobAtAnEndWithoutNaN)
{
    AttackRotary attack ("A", 0.1f, 10.0f, "ms");
    RatioRotary ratio ("R", 1.0f, 10.0f, ":1");
    FrequencyRotary frequency ("F", 20.0f, 200.0f, "Hz");
    GateRangeRotary plain ("G", 0.0f, 100.0f, "dB", false);
    GateRangeRotary inverted ("G", 0.0f, 100.0f, "dB", true);

    // A logarithm of 0 or less, or the root of a negative number, gives an infinity or NaN, and a
    // NaN would stick in the slider. The low end is 1.0 for the inverted gate, where an
    // attenuation of 0 is at the top. The last row feeds a NaN in directly.
    const struct
    {
        ParameterRotary* rotary;
        float value;
        double knob;
    } cases[] = {
        {&attack, 0.05f, 0.0},
        {&attack, 0.0f, 0.0},
        {&attack, -3.0f, 0.0},
        {&ratio, 0.5f, 0.0},
        {&frequency, -20.0f, 0.0},
        {&plain, -5.0f, 0.0},
        {&inverted, -5.0f, 1.0},
        {&attack, std::nanf (""), 0.0},
    };
    for (const auto& c : cases)
    {
        // The value is set unclamped; it is the position derived from it that has to stay between
        // 0 and 1.
        c.rotary->value.set (c.value);
        EXPECT_FALSE (std::isnan (c.rotary->valueToProportion (c.value))) << c.rotary->nameLabel.getText() << " " << c.value;
        EXPECT_DOUBLE_EQ (c.rotary->getValue(), c.knob) << c.rotary->nameLabel.getText() << " " << c.value;
    }
}

TEST (ParameterRotaryMapping, SlopeOffersExactlyFourWholeValues)
{
    auto slope = makeSlopeRotary ("S", 6.0f, 24.0f, "dB/Oct");
    // Moves the knob off the low end first. A new rotary has the value 0, which is no slope, and a
    // turn to where the knob already stands signals nothing, so 0 would end up in the set.
    slope->value.set (12.0f);
    std::set<float> offered;
    for (int step = 0; step <= 100; ++step)
    {
        // Synchronous notification updates `value` before the next line reads it.
        slope->setValue (step / 100.0, juce::sendNotificationSync);
        offered.insert (slope->value.get());
        EXPECT_EQ (slope->valueLabel.getText(), juce::String ((int)slope->value.get()) + "dB/Oct");
    }
    // An equal set means that 101 positions led to these four values and to no fraction between
    // them.
    EXPECT_EQ (offered, (std::set<float>{6.0f, 12.0f, 18.0f, 24.0f}));
}

TEST (ParameterRotaryMapping, TextsCarryNoFloatingPointArtefacts)
{
    // A hysteresis of 0.29 is 28.99999 after the float multiplication; it shows 29 %.
    HysteresisRotary hysteresis ("H", 0.0f, 1.0f, "");
    for (int percent = 0; percent <= 100; ++percent)
    {
        // Cutting to a whole number instead of rounding would turn 28.99999 into 28, so the whole
        // range is tried.
        hysteresis.value.set ((float)percent / 100.0f);
        EXPECT_EQ (hysteresis.valueLabel.getText(), juce::String (percent) + "%");
    }

    // An attenuation too small for one decimal shows no sign.
    GateRangeRotary plain ("G", 0.0f, 100.0f, "dB", false);
    // 100 - 99.98 = 0.02, which rounds to 0.0 and must not appear as "-0.0".
    plain.value.set (99.98f);
    EXPECT_EQ (plain.valueLabel.getText(), "0.0dB");
}

TEST (ParameterRotaryMapping, SubclassesShowTheirOwnTextFromTheStart)
{
    // A base class constructor cannot reach a subclass's override, so a text written there would
    // have the wrong format. It has to be written again once the subclass exists.
    HysteresisRotary hysteresis ("H", 0.0f, 1.0f, "");
    EXPECT_EQ (hysteresis.valueLabel.getText(), "0%");
    // Every subclass shows its own text of 0 before a first value arrives.
    auto pan = makePanRotary ("P");
    // The value 0 is the far left for a pan, not its centre.
    EXPECT_EQ (pan->valueLabel.getText(), "L: 100%");
    auto slope = makeSlopeRotary ("S", 6.0f, 24.0f, "dB/Oct");
    // 0 lies below the slope's minimum of 6. The text shows the value as it is, while the knob can
    // only stand at its low end.
    EXPECT_EQ (slope->valueLabel.getText(), "0dB/Oct");
    AttackRotary attack ("A", 0.1f, 10.0f, "ms");
    EXPECT_EQ (attack.valueLabel.getText(), "0.00ms");
}

//==============================================================================
// Value flow: outside sets move knob and text without echo; turns set the value.

TEST (ParameterRotaryValueFlow, AnOutsideSetMovesKnobAndTextAndEmitsOnlyItsOwnChange)
{
    AttackRotary attack ("A", 0.1f, 10.0f, "ms");
    RotEmissions emissions (attack);

    // Moving the knob must not set the value in turn, or a second signal would be counted.
    attack.value.set (1.0f);
    EXPECT_EQ (emissions.count, 1);
    EXPECT_NEAR (attack.getValue(), 0.5, 1e-9);
    EXPECT_EQ (attack.valueLabel.getText(), "1.00ms");

    // A value between two knob steps keeps its exact text; the knob snaps.
    attack.value.set (1.234f);
    // The position of 1.234 is about 0.546, and the knob snaps to 0.55, which stands for about
    // 1.259. If the knob wrote back, the value would drift there and the count would go up.
    EXPECT_EQ (emissions.count, 2);
    EXPECT_EQ (attack.valueLabel.getText(), "1.23ms");
    EXPECT_FLOAT_EQ (attack.value.get(), 1.234f);

    // Setting an equal value is no change and signals nothing.
    attack.value.set (1.234f);
    EXPECT_EQ (emissions.count, 2);
    EXPECT_EQ (attack.getDescription(), "A 1.23ms");

    ASSERT_TRUE (testing_support::deliverPostedMessages()); // a late slider notification would show here
    EXPECT_EQ (emissions.count, 2);
    EXPECT_FLOAT_EQ (attack.value.get(), 1.234f);
}

TEST (ParameterRotaryValueFlow, ATurnSetsTheMappedValueAndSnapsTheKnob)
{
    auto slope = makeSlopeRotary ("S", 6.0f, 24.0f, "dB/Oct");
    RotEmissions emissions (*slope);

    // The steps are thirds: 0.7 is nearest to 2/3, and 6 + 18 × 2/3 = 18.
    slope->setValue (0.7, juce::sendNotificationSync);
    EXPECT_EQ (slope->value.get(), 18.0f);
    EXPECT_EQ (emissions.count, 1);
    EXPECT_NEAR (slope->getValue(), 2.0 / 3.0, 1e-5);

    // A turn that lands on the same position emits nothing.
    slope->setValue (0.6, juce::sendNotificationSync);
    EXPECT_EQ (emissions.count, 1);
}

TEST (ParameterRotaryValueFlow, ADragTurnsTheKnobAndADragWithinOneStepEmitsNothing)
{
    AttackRotary attack ("A", 0.1f, 10.0f, "ms");
    attack.setBounds (0, 0, 200, 45);
    attack.setVisible (true);
    // Set before the counter is connected, so that just the drag is counted.
    attack.value.set (1.0f);
    RotEmissions emissions (attack);

    // The full range is 250 pixels of drag, so 50 pixels add 0.2 to the 0.5 of the value 1.0. At
    // 0.7 the value is 0.1 × 100^0.7, about 2.51. The release at the same point adds no second
    // signal.
    attack.mouseDown (rotMouseEvent (attack));
    attack.mouseDrag (rotMouseEvent (attack, {50.0f, 0.0f})); // a fifth of the full drag
    attack.mouseUp (rotMouseEvent (attack, {50.0f, 0.0f}));
    EXPECT_EQ (emissions.count, 1);
    EXPECT_NEAR (attack.value.get(), 0.1f * std::pow (10.0f, 1.4f), 1e-3);

    auto slope = makeSlopeRotary ("S", 6.0f, 24.0f, "dB/Oct");
    slope->setBounds (0, 0, 200, 45);
    slope->setVisible (true);
    slope->value.set (12.0f);
    RotEmissions slopeEmissions (*slope);
    slope->mouseDown (rotMouseEvent (*slope));
    // 10 pixels add 0.04 to 1/3, and 0.373 snaps back to 1/3, so the value stays at 12.
    slope->mouseDrag (rotMouseEvent (*slope, {10.0f, 0.0f}));
    slope->mouseUp (rotMouseEvent (*slope, {10.0f, 0.0f}));
    EXPECT_EQ (slopeEmissions.count, 0);
    EXPECT_EQ (slope->value.get(), 12.0f);
}

//==============================================================================
// Gestures: press-and-hold on the knob and on the round switch.

TEST (ParameterRotaryGestures, AKnobHeldStillEmitsHeldOnceAndOnlyThen)
{
    // The rows test both limits: a hold needs about 500 ms, and the pointer may stray 5 pixels but
    // not 6.
    const struct
    {
        const char* what;
        double releaseAt; // ms after the press
        float moveBy;     // pixels dragged 100 ms after the press
        int expectedHeld;
    } cases[] = {
        {"held 500 ms", 700.0, 0.0f, 1},
        {"moved 6 px", 700.0, 6.0f, 0},
        {"moved 5 px", 700.0, 5.0f, 1},
        {"released at 400 ms", 400.0, 0.0f, 0},
    };

    for (const auto& c : cases)
    {
        ParameterRotaryWithHold rotary ("GAIN", -12.0f, 12.0f, "dB");
        rotary.setBounds (0, 0, 163, 45);
        rotary.setVisible (true);
        int held = 0;
        double heldAt = 0.0;
        // Taken just before the press, so all later times in this row count from the press.
        const double start = juce::Time::getMillisecondCounterHiRes();
        rotary.held.connect ([&]
                             {
                                 ++held;
                                 heldAt = juce::Time::getMillisecondCounterHiRes() - start; });

        rotary.mouseDown (rotMouseEvent (rotary));
        rotPumpUntil (start, 100.0);
        // The row without movement sends no drag event at all, as for a finger held still.
        if (c.moveBy != 0.0f)
            rotary.mouseDrag (rotMouseEvent (rotary, {0.0f, c.moveBy}));
        rotPumpUntil (start, c.releaseAt);
        rotary.mouseUp (rotMouseEvent (rotary, {0.0f, c.moveBy}));
        // Runs on after the release. For the release at 400 ms this reaches 600 ms, past the
        // moment at which a timer left running would have fired.
        rotPumpUntil (start, c.releaseAt + 200.0);

        EXPECT_EQ (held, c.expectedHeld) << c.what;
        if (c.expectedHeld == 1)
        {
            // Allows 5 ms for timer accuracy. There is no upper bound, because a busy message loop
            // may deliver the timer late.
            EXPECT_GE (heldAt, 495.0) << c.what;
        }
        EXPECT_FALSE (rotary.isTimingHold()) << c.what;
    }
}

TEST (ParameterRotaryGestures, ToggleWithHoldTellsAPressFromAHoldAndNeverTogglesItself)
{
    // 200 ms is a press and 600 ms a hold. The two exclude each other: a release after a hold must
    // not count as a press as well.
    const struct
    {
        double releaseAt;
        int pressed, held;
    } cases[] = {{200.0, 1, 0}, {600.0, 0, 1}};

    // Both starting states are tried, as a switch that always ended up off would pass with false
    // alone.
    for (bool initialState : {false, true})
        for (const auto& c : cases)
        {
            auto toggle = makeToggleWithHold();
            toggle->setBounds (0, 0, 24, 24);
            toggle->setVisible (true);
            toggle->setToggleState (initialState, juce::dontSendNotification);
            int pressed = 0, held = 0, pressedBeforeRelease = 0;
            bool released = false;
            toggle->pressed.connect ([&]
                                     {
                                         // A press can be told from a hold only at the release, so
                                         // a signal before it would be too early.
                                         ++pressed;
                                         if (!released)
                                             ++pressedBeforeRelease; });
            toggle->held.connect ([&]
                                  { ++held; });

            const double start = juce::Time::getMillisecondCounterHiRes();
            toggle->mouseDown (rotMouseEvent (*toggle));
            rotPumpUntil (start, c.releaseAt);
            // The hold signals while the button is still down, without waiting for the release.
            EXPECT_EQ (held, c.held) << c.releaseAt << " ms, before release";
            // Set before mouseUp(), because the press may be signalled from inside that call.
            released = true;
            toggle->mouseUp (rotMouseEvent (*toggle));
            rotPumpUntil (start, c.releaseAt + 100.0);

            EXPECT_EQ (pressed, c.pressed) << c.releaseAt << " ms";
            EXPECT_EQ (pressedBeforeRelease, 0);
            EXPECT_EQ (held, c.held) << c.releaseAt << " ms";
            // The control reports the gesture and leaves its state alone; whoever listens has to
            // set the new one.
            EXPECT_EQ (toggle->getToggleState(), initialState) << c.releaseAt << " ms";
        }
}

TEST (ParameterRotaryGestures, DisabledControlsStartNoTimerAndDrawAtHalfOpacity)
{
    ParameterRotaryWithHold rotary ("GAIN", -12.0f, 12.0f, "dB");
    rotary.setBounds (0, 0, 163, 45);
    rotary.setVisible (true);
    rotary.setTrackColour (juce::Colours::white);
    rotary.value.set (0.0f);
    // Read after the value is set, so the comparison below shows whether the drag alone moved the
    // knob.
    const double knobBefore = rotary.getValue();
    rotary.setEnabled (false);

    // The events go directly to the handlers, so it is the control itself that has to refuse them
    // while disabled.
    rotary.mouseDown (rotMouseEvent (rotary));
    EXPECT_FALSE (rotary.isTimingHold());
    rotary.mouseDrag (rotMouseEvent (rotary, {0.0f, -40.0f}));
    rotary.mouseUp (rotMouseEvent (rotary, {0.0f, -40.0f}));
    EXPECT_EQ (rotary.getValue(), knobBefore);

    const auto image = renderComponent (rotary);
    KeepRenderOnFailure keep (image);
    // (22, 3) lies on the white track, which at half opacity has an alpha of 0x80.
    EXPECT_TRUE (coloursClose (pixelAt (image, 22, 3), juce::Colour (0x80ffffffu))) << argbText (pixelAt (image, 22, 3));

    auto toggle = makeToggleWithHold();
    toggle->setBounds (0, 0, 24, 24);
    toggle->setEnabled (false);
    toggle->mouseDown (rotMouseEvent (*toggle));
    EXPECT_FALSE (toggle->isTimingHold());
    EXPECT_NEAR (toggle->getAlpha(), 0.5f, 0.01f);
    // Enabling has to undo the fading, not just the refusal of input.
    toggle->setEnabled (true);
    EXPECT_FLOAT_EQ (toggle->getAlpha(), 1.0f);
}

//==============================================================================
// Drawing: the arc follows the position; the pan arc grows from twelve o'clock.

TEST (ParameterRotaryDrawing, TheArcRunsClockwiseFromSixOClock)
{
    ParameterRotary rotary ("T", 0.0f, 100.0f, "", ParameterRotary::noLabels);
    rotary.setSize (60, 60);
    // Arc and track differ clearly, so a point that the arc has not reached cannot be taken for
    // one it has.
    const juce::Colour arc (0xffbdff00u), track (0xff000000u);
    rotary.setArcColour (arc);
    rotary.setTrackColour (track);

    // Ring points (radius about 27.5): left at 9 o'clock, top at 12, right at 3.
    const struct
    {
        float value;
        bool left, top, right;
    } cases[] = {{0.0f, false, false, false}, {30.0f, true, false, false}, {55.0f, true, true, false}, {100.0f, true, true, true}};
    // A full circle stands for 0 to 100, so the arc passes the left point at 25, the top at 50 and
    // the right at 75. 30 covers just the left one, 55 adds the top and 100 reaches all three.
    for (const auto& c : cases)
    {
        rotary.value.set (c.value);
        const auto image = renderComponent (rotary);
        KeepRenderOnFailure keep (image, juce::String (c.value));
        EXPECT_EQ (coloursClose (pixelAt (image, 3, 30), arc), c.left) << c.value;
        EXPECT_EQ (coloursClose (pixelAt (image, 30, 3), arc), c.top) << c.value;
        EXPECT_EQ (coloursClose (pixelAt (image, 56, 30), arc), c.right) << c.value;
    }
}

TEST (ParameterRotaryDrawing, ThePanArcIsEmptyAtTheCentreAndGrowsToEitherSide)
{
    auto pan = makePanRotary ("PAN");
    pan->setSize (70, 110);
    const juce::Colour arc (0xffbdff00u);
    pan->setArcColour (arc);
    // The knob is the 53 px square centred in the top 70 px: centre (35, 35), ring radius about 24.
    const struct
    {
        float value;
        bool right, left;
    } cases[] = {{50.0f, false, false}, {80.0f, true, false}, {20.0f, false, true}};
    // The angles are those of the plain arc, but drawing starts at 0.5. From there 0.8 runs past
    // the right point at 0.75, and 0.2 runs back past the left point at 0.25.
    for (const auto& c : cases)
    {
        pan->value.set (c.value);
        const auto image = renderComponent (*pan);
        KeepRenderOnFailure keep (image, juce::String (c.value));
        // Both points are 24 pixels from the centre: 59 - 35 and 35 - 11.
        EXPECT_EQ (coloursClose (pixelAt (image, 59, 35), arc), c.right) << c.value;
        EXPECT_EQ (coloursClose (pixelAt (image, 11, 35), arc), c.left) << c.value;
    }
}

TEST (ParameterRotaryDrawing, TheHoldSwitchRingShowsItsStateAndItsFaceDarkensWhilePressed)
{
    auto toggle = makeToggleWithHold();
    toggle->setSize (24, 24);
    toggle->onColour = juce::Colour (0xffbdff00u);

    auto image = renderComponent (*toggle);
    KeepRenderOnFailure keepOff (image, "off");
    EXPECT_TRUE (coloursClose (pixelAt (image, 12, 1), juce::Colours::black)) << argbText (pixelAt (image, 12, 1));
    // Kept as the reference: turning the switch on must leave the face as it is, and pressing is
    // measured against it.
    const auto face = pixelAt (image, 12, 12);

    toggle->setToggleState (true, juce::dontSendNotification);
    image = renderComponent (*toggle);
    KeepRenderOnFailure keepOn (image, "on");
    EXPECT_TRUE (coloursClose (pixelAt (image, 12, 1), toggle->onColour)) << argbText (pixelAt (image, 12, 1));
    EXPECT_TRUE (coloursClose (pixelAt (image, 12, 12), face));

    // Sets the pressed look directly, without a mouse press, so no hold is timed.
    toggle->setState (juce::Button::buttonDown);
    image = renderComponent (*toggle);
    KeepRenderOnFailure keepDown (image, "down");
    const auto pressed = pixelAt (image, 12, 12);
    // Pressed, the face keeps 5/7 of its brightness, within 2 for rounding. The alpha check shows
    // that it is darkened and not made see-through.
    EXPECT_NEAR (pressed.getRed(), face.getRed() * 5 / 7, 2) << argbText (pressed) << " from " << argbText (face);
    EXPECT_EQ (pressed.getAlpha(), 255);
}
