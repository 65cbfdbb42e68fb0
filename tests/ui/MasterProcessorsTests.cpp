// The master processors window on an emulated console: texts and the transfer curve as
// tables, what the knobs, step buttons, tabs, arrows, power, Back and Escape write (in
// order) and show, and that building or showing the window and console values alone never
// write: values between steps, out of range or NaN are shown clamped and left alone.

#include "VoiceEffectRig.h"

#include "ui/console/processors/MasterProcessors.h"

#include <cmath>

// Names stay in this file's own namespace: the tests are compiled in unity batches.
namespace master_processors_tests
{
using namespace voice_effect_tests;
using testing_support::deliverPostedMessages;

namespace
{
/** Adds the master channel, with every property at its record default, to a console state. */
void addMasterChannel (juce::ValueTree& state)
{
    // The node is made before the record is built on it, just as the text tests below append it
    // before creating theirs.
    state.getOrCreateChildWithName ("MASTERCHANNEL", nullptr);
    // A throwaway console is used as a tool: constructing the record on it writes the defaults
    // into its tree. The inner block ends the record before that tree is read.
    emulators::ConsoleEmulator filler (state);
    {
        TdSyncTypes::MasterChannel defaults (filler);
    }
    // A deep copy, so that the state handed back shares nothing with the filler console, which is
    // gone when this function returns.
    state = filler.getRoot().createCopy();
}

struct MasterProcessorsRig : VoiceEffectRig
{
    // The popup is built on a reference to this record, so the record must be created before it
    // and outlive it.
    std::unique_ptr<TdSyncTypes::MasterChannel> record;
    std::unique_ptr<MasterProcPopup> popup;
    // Holds every value sent through visibilitySignal, those sent by open() included: one open and
    // one Back make two entries.
    std::vector<bool> visibility;

    void TearDown() override
    {
        // The order matters: the popup leaves its parent, then is destroyed, then the record it
        // refers to, and only then does the base rig take down the console and session underneath.
        window.removeAllChildren();
        popup.reset();
        record.reset();
        VoiceEffectRig::TearDown();
    }

    /** Plugs a console with a master channel and switches it on. */
    void startMasterConsole()
    {
        const auto key = plugConsole (48, DeviceClass::halvex, addMasterChannel);
        // ASSERT_TRUE returns from the function it stands in, so this helper has to be void and
        // hands over its result through the record member.
        ASSERT_TRUE (switchOn (key));
        record = std::make_unique<TdSyncTypes::MasterChannel> (consoleTree());
    }

    /** Builds the window as the configuration panel does: hidden, in a panel-sized parent. */
    void buildPopup()
    {
        popup = std::make_unique<MasterProcPopup> (*record);
        // The lambda captures the rig, which outlives the popup because TearDown() destroys the
        // popup first.
        popup->visibilitySignal.connect ([this] (bool v)
                                         { visibility.push_back (v); });
        window.setBounds (0, 0, 1000, 600);
        // addChildComponent() leaves the popup hidden, unlike addAndMakeVisible(); only the
        // visibility signal is meant to show it.
        window.addChildComponent (*popup);
        if (!window.isOnDesktop())
            window.addToDesktop (0);
        // The parent has to be on the desktop and visible, since keyboard focus and the peer used
        // for the Escape key need a real window.
        window.setVisible (true);
    }

    /** Opens the window for a processor as the panel does. */
    void open (MasterProcType type)
    {
        popup->setBounds (window.getLocalBounds());
        // The type is set before the signal, so the page already shows the right processor when it
        // appears. Signalling first would show the previous one for a moment.
        popup->processorType.set (type);
        popup->visibilitySignal (true);
        deliverPostedMessages();
    }

    // Valid only after buildPopup(), as it goes through the popup pointer.
    MasterProcessors& page() { return *popup->page; }

    /** The console changes a master-channel property; waits until the session holds it. */
    void consoleSetsMaster (const juce::Identifier& id, const juce::var& value)
    {
        // Path, then -1 for a node that is not one of a numbered series, then the property and its
        // value, the same form as consoleValue() takes.
        consoleSets ({"MASTERCHANNEL"}, -1, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           {
            const auto held = consoleTree().getRoot().getChildWithName ("MASTERCHANNEL").getProperty (id);
            // NaN is unequal to itself, so the plain comparison could never succeed for it and the
            // wait would run out. The second half accepts NaN held for NaN sent.
            return held == value || (value.isDouble() && std::isnan ((double)value) && std::isnan ((double)held)); }));
        // The session holding the value is not yet the end: updates posted to the controls still
        // have to run before a test reads them.
        deliverPostedMessages();
    }
};

/** Returns the points of a path in order: each element's end point, and quadratic control points flagged. */
struct CurvePoint
{
    bool quadratic;
    // For a plain point the control stays at (0, 0) and means nothing; check quadratic before
    // using it.
    juce::Point<float> control, end;
};

std::vector<CurvePoint> pointsOf (const juce::Path& path)
{
    std::vector<CurvePoint> points;
    // The iterator fills x1, y1 and so on anew for each element, and their meaning depends on its
    // type. Cubic curves and closing elements are passed over.
    juce::Path::Iterator it (path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::quadraticTo)
            points.push_back ({true, {it.x1, it.y1}, {it.x2, it.y2}});
        else if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({false, {}, {it.x1, it.y1}});
    }
    return points;
}
} // namespace

// ---- texts ---------------------------------------------------------------------------------

TEST (OutputDelayTexts, MillisecondsBelowOneSecondAndSecondsWithThreeDecimalsFromOne)
{
    // Streams the seconds into each failure message, so one helper can serve every row and still
    // tell which one failed.
    const auto expectText = [] (float seconds, const char* number, const char* unit)
    {
        const auto text = getDelayText (seconds);
        EXPECT_EQ (text.number, number) << seconds;
        EXPECT_EQ (text.unit, unit) << seconds;
    };
    expectText (0.0f, "0", "milliseconds");
    // A stored value of 0.05 is a fraction of the two second range, hence the factor 2. The
    // product is not exactly 0.1, and the text must still be a whole 100.
    expectText (2.0f * 0.05f, "100", "milliseconds"); // stored with float error
    expectText (0.25f, "250", "milliseconds");
    expectText (0.999f, "999", "milliseconds");
    // The unit changes at exactly one second: 0.999 still reads in milliseconds, while 1.0 already
    // reads as seconds with three decimals.
    expectText (1.0f, "1.000", "seconds");
    expectText (1.5f, "1.500", "seconds");
    expectText (2.0f, "2.000", "seconds");
}

TEST (OutputDelayTexts, StepsClampToTheRange)
{
    // Takes seconds and a step in milliseconds, but returns a fraction of the two second range.
    // Here 1.95 s + 0.1 s = 2.05 s is cut to 2 s, which is 1.0.
    EXPECT_FLOAT_EQ (getSteppedDelay (1.95f, 100.0f), 1.0f);
    EXPECT_FLOAT_EQ (getSteppedDelay (0.05f, -100.0f), 0.0f);
    EXPECT_FLOAT_EQ (getSteppedDelay (2.0f, 100.0f), 1.0f);
    EXPECT_FLOAT_EQ (getSteppedDelay (0.0f, -100.0f), 0.0f);
    // The case without clamping: 0.5 s + 0.1 s = 0.6 s, and 0.6 / 2 = 0.3.
    EXPECT_NEAR (getSteppedDelay (0.5f, 100.0f), 0.3f, 1e-6);
}

TEST (LevorantTexts, BothEndsAndTheDefaults)
{
    // No rig is needed: a console emulator over a bare tree is enough to build a record on, and
    // nothing here is sent or shown.
    juce::ValueTree state ("CONSOLE");
    state.appendChild (juce::ValueTree ("MASTERCHANNEL"), nullptr);
    emulators::ConsoleEmulator console (state);
    TdSyncTypes::MasterChannel record (console);

    struct Case
    {
        float stored;
        const char *threshold, *attack, *release, *gain;
    };
    // Stored values run from 0 to 1 and map onto each parameter's own range: threshold -60 to 0,
    // attack 0.10 to 10 ms, release 5 to 200 ms, gain 0 to 9. NaN reads like 0 and 1.5 like 1. The
    // blank in " 5.0ms" belongs to the text.
    const Case cases[] = {
        {0.0f, "-60.00", "0.10ms", " 5.0ms", "0.00"},
        {1.0f, "0.00", "10.00ms", "200.0ms", "9.00"},
        {std::nanf (""), "-60.00", "0.10ms", " 5.0ms", "0.00"},
        {1.5f, "0.00", "10.00ms", "200.0ms", "9.00"},
    };
    for (const auto& c : cases)
    {
        // The attack and release texts are read from the record, so their values must be in place
        // first; threshold and gain text take the stored value directly.
        record.masterLevorantAttack.setNow (c.stored);
        record.masterLevorantRelease.setNow (c.stored);
        EXPECT_EQ (LevorantTexts::thresholdText (c.stored), c.threshold) << c.stored;
        EXPECT_EQ (LevorantTexts::attackText (record), c.attack) << c.stored;
        EXPECT_EQ (LevorantTexts::releaseText (record), c.release) << c.stored;
        EXPECT_EQ (LevorantTexts::gainText (c.stored), c.gain) << c.stored;
    }
}

// ---- transfer curve ------------------------------------------------------------------------

TEST (LevorantCurve, KneeAndSlopesForThresholdsAcrossTheRange)
{
    // Both axes span 66 dB, from -60 to +6, so one dB is 234 / 66, about 3.55 pixels across, and
    // 237 / 66, about 3.59 pixels up. Gain is added to the output level only.
    constexpr float w = 234.0f, h = 237.0f, gain = 3.0f;
    const auto x = [] (float level)
    { return w / 66.0f * (level + 60.0f); };
    // Component y grows downwards, so the level is taken away from the height: -60 dB lies at y =
    // 237 and +6 dB at y = 0.
    const auto y = [] (float level)
    { return h - h / 66.0f * (level + 60.0f); };

    {
        // T = -20: slope 1 up to 40 px before the knee, one bend, slope 1/3 after.
        const auto points = pointsOf (makeLevorantCurve (-20.0f, gain, w, h));
        // The checks below use front(), back() and neighbours, so too short a path must stop the
        // test here.
        ASSERT_GE (points.size(), 3u);
        EXPECT_NEAR (points.front().end.x, 0.0f, 1e-3);
        EXPECT_NEAR (points.front().end.y, y (-60.0f + gain), 1e-3);
        int bends = 0;
        for (const auto& p : points)
            if (p.quadratic)
            {
                // The control point of the bend is the corner where the two straight lines would
                // meet: x(-20) is about 141.8 and y(-20 + 3) about 82.6. The curve rounds that
                // corner without passing through it.
                ++bends;
                EXPECT_NEAR (p.control.x, x (-20.0f), 1e-3);
                EXPECT_NEAR (p.control.y, y (-20.0f + gain), 1e-3);
                EXPECT_GE (p.end.x - x (-20.0f), 40.0f);
            }
        EXPECT_EQ (bends, 1);
        EXPECT_NEAR (points.back().end.x, w, 1e-3);
        // From the knee at -20 to the right edge at +6 the input rises 26 dB. At slope 1/3 the
        // output rises 8.67, so with 3 dB of gain the curve ends near -8.33 dB.
        EXPECT_NEAR (points.back().end.y, y (-20.0f + 26.0f / 3.0f + gain), 1e-3);
        for (const auto& p : points)
        {
            if (!p.quadratic && p.end.x < x (-20.0f))
            {
                // Turns the pixel position back into a level with the inverse of x() and expects
                // the output to be that level plus gain. The tolerance is wider because of the
                // extra float steps.
                EXPECT_NEAR (p.end.y, y (p.end.x / (w / 66.0f) - 60.0f + gain), 1e-2); // slope 1
            }
        }
    }
    {
        // T = 0: no point lies 40 px right of the knee; the bend ends at +6 dB (output 2 + G).
        const auto points = pointsOf (makeLevorantCurve (0.0f, gain, w, h));
        // The knee lies at x = 212.7 and 40 pixels more would be 252.7, past the width of 234. So
        // no straight part follows and the bend itself must end at the right edge.
        ASSERT_TRUE (points.back().quadratic);
        EXPECT_NEAR (points.back().control.x, x (0.0f), 1e-3);
        EXPECT_NEAR (points.back().end.x, w, 1e-3);
        // Six dB above the threshold at slope 1/3 gives 2 dB, and with the gain 5 dB.
        EXPECT_NEAR (points.back().end.y, y (2.0f + gain), 1e-3);
        EXPECT_LE (points[points.size() - 2].end.x, x (0.0f) - 40.0f);
    }
    {
        // T = -60: the knee is the first point, so the curve is one line of slope 1/3.
        const auto points = pointsOf (makeLevorantCurve (-60.0f, gain, w, h));
        ASSERT_GE (points.size(), 2u);
        ASSERT_TRUE (points[1].quadratic);
        // A quadratic whose control point equals its start is a straight line, so the bend can
        // stay in the path without bending anything. The line ends at -60 + 22 + 3 = -35 dB.
        EXPECT_EQ (points[1].control, points[0].end);
        EXPECT_NEAR (points.back().end.y, y (-60.0f + 66.0f / 3.0f + gain), 1e-3);
    }
}

// ---- building writes nothing -----------------------------------------------------------------

TEST_F (MasterProcessorsRig, BuildingAndShowingTheDefaultsWritesNothingAndShowsThemExactly)
{
    startMasterConsole();
    // Building and both showings run inside the check, because setting up a knob or switching the
    // page could each send a value back to the console.
    expectNoWrites ([&]
                    {
        buildPopup();
        open (MasterProcType::Levorant);
        open (MasterProcType::OutputDelay); });

    auto& controls = *page().levorantControls;
    // The default 2/3 gives -60 + 60 * 2/3 = -20.
    EXPECT_EQ (controls.thresholdValue.getText(), "-20.00");
    EXPECT_EQ (controls.attackValue.getText(), "1.00ms");
    EXPECT_EQ (controls.releaseValue.getText(), "20.0ms");
    EXPECT_EQ (controls.gainValue.getText(), "2.00");
    EXPECT_EQ (controls.thresholdKnob.getDescription(), "Threshold -20.00");
    // The console must still hold 2/3 exactly. A knob that sent back its own rounded position,
    // such as 0.67, would fail here even though the text might look right.
    EXPECT_NEAR ((double)consoleValue ({"MASTERCHANNEL"}, -1, "masterLevorantThreshold"), 2.0 / 3.0, 1e-6);
    EXPECT_EQ (page().delayVisuals->offLabel.isVisible(), true);
    EXPECT_EQ (page().delayVisuals->getDescription(), "OFF");
}

TEST_F (MasterProcessorsRig, BadConsoleValuesAreShownClampedAndNotWritten)
{
    startMasterConsole();
    buildPopup();
    open (MasterProcType::Levorant);
    auto& controls = *page().levorantControls;

    struct Case
    {
        double stored, knob, delayKnob;
        const char* threshold;
    };
    // The last row lies between steps: the threshold knob rounds 0.3333 to 0.33, the finer delay
    // knob to 0.3335. The text comes from the stored value, 60 * 0.3333 - 60 = -40.00; taken from
    // the knob it would read -40.20.
    const Case cases[] = {{std::nan (""), 0.0, 0.0, "-60.00"}, {1.7, 1.0, 1.0, "0.00"}, {-3.0, 0.0, 0.0, "-60.00"}, {0.3333, 0.33, 0.3335, "-40.00"}};
    for (const auto& c : cases)
    {
        // Cleared before the console's changes, so anything the controls send in answer to them is
        // caught by the check at the end of the pass.
        forgetReceivedChanges();
        consoleSetsMaster ("masterLevorantThreshold", c.stored);
        consoleSetsMaster ("masterDelaySeconds", c.stored);
        EXPECT_NEAR (controls.thresholdKnob.getValue(), c.knob, 1e-9) << c.stored;
        EXPECT_EQ (controls.thresholdValue.getText(), c.threshold) << c.stored;
        EXPECT_NEAR (page().delayControls->delayKnob.getValue(), c.delayKnob, 1e-9) << c.stored;
        EXPECT_TRUE (writes().empty()) << c.stored;
    }
}

// ---- knobs and step buttons ------------------------------------------------------------------

TEST_F (MasterProcessorsRig, ADragPastTheEndStopsAtTheTopAndWritesOnlyTheKnobsProperty)
{
    startMasterConsole();
    buildPopup();
    consoleSetsMaster ("masterLevorantOn", true);
    open (MasterProcType::Levorant);
    // Forgotten only after the window is open, so the writes looked at below come from the drag
    // alone.
    forgetReceivedChanges();

    auto& knob = page().levorantControls->gainKnob;
    // Upwards is negative y, and 2000 pixels is far more than the knob's travel, so the value must
    // stop at 1.0.
    drag (knob, 0, -2000);
    deliverPostedMessages();
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    const auto w = writes();
    // A drag may send several values on its way, so the number is left open; what counts is that
    // there is at least one, that none touches another property and that the last is the end
    // value.
    ASSERT_FALSE (w.empty());
    for (const auto& write : w)
        EXPECT_EQ (write.property, "masterLevorantGain");
    EXPECT_DOUBLE_EQ (w.back().value, 1.0);
    EXPECT_EQ (page().levorantControls->gainValue.getText(), "9.00");
}

TEST_F (MasterProcessorsRig, StepButtonsClampAtTheEndsAndWriteNothingThere)
{
    startMasterConsole();
    buildPopup();
    // The delay has to be on, as its buttons do nothing while it is off.
    consoleSetsMaster ("masterDelayOn", true);
    open (MasterProcType::OutputDelay);
    auto& controls = *page().delayControls;

    struct Case
    {
        double stored;
        bool increase;
        double expected; // < 0: no write
    };
    // Values are fractions of two seconds and a step is 0.1 s, or 0.05 of the range. So 0.975
    // would reach 1.025 and stops at 1.0, 0.025 stops at 0, and 0.25 becomes 0.3.
    const Case cases[] = {{0.975, true, 1.0}, {0.025, false, 0.0}, {1.0, true, -1.0}, {0.0, false, -1.0}, {0.25, true, 0.3}};
    for (const auto& c : cases)
    {
        consoleSetsMaster ("masterDelaySeconds", c.stored);
        // Comes after the console's own change and before the click, so that only the click can
        // account for a write.
        forgetReceivedChanges();
        click (c.increase ? *controls.increaseButton : *controls.decreaseButton);
        const auto w = writes();
        // At an end the clamped result equals the stored value, and the button must then stay
        // silent rather than send the same value again.
        if (c.expected < 0)
            EXPECT_TRUE (w.empty()) << c.stored;
        else
        {
            ASSERT_EQ (w.size(), 1u) << c.stored;
            EXPECT_EQ (w[0].property, "masterDelaySeconds");
            EXPECT_NEAR (w[0].value, c.expected, 1e-6) << c.stored;
        }
    }
    // Follows from the last row: 0.3 of two seconds is 600 ms. Adding a row at the end of the
    // table changes this expectation.
    EXPECT_EQ (page().delayVisuals->valueLabel.getText(), "600");
    EXPECT_EQ (page().delayVisuals->getDescription(), "600 milliseconds");
}

TEST_F (MasterProcessorsRig, WithTheDelayOffItsControlsAreDimmedAndInert)
{
    startMasterConsole();
    buildPopup();
    open (MasterProcType::OutputDelay);
    auto& controls = *page().delayControls;
    // The controls are disabled as a whole, while the dimming is read from a single child, so both
    // effects of the switch are checked.
    EXPECT_FALSE (controls.isEnabled());
    EXPECT_NEAR (controls.delayKnob.getAlpha(), 0.5f, 0.01f);
    forgetReceivedChanges();
    // The click goes to a button inside the disabled controls and must not reach the console.
    click (*controls.increaseButton);
    EXPECT_TRUE (writes().empty());

    // Switched on from the console, not through the power button, so the controls must follow the
    // stored property whoever changes it.
    consoleSetsMaster ("masterDelayOn", true);
    EXPECT_TRUE (controls.isEnabled());
    EXPECT_NEAR (controls.increaseButton->getAlpha(), 1.0f, 0.01f);
    EXPECT_TRUE (page().delayVisuals->valueLabel.isVisible());
    EXPECT_FALSE (page().delayVisuals->offLabel.isVisible());
}

// ---- window: tabs, arrows, power, Back and Escape --------------------------------------------

TEST_F (MasterProcessorsRig, TabsArrowsPowerBackAndEscapeAsTabled)
{
    startMasterConsole();
    buildPopup();
    open (MasterProcType::Levorant);
    ASSERT_TRUE (popup->isVisible());
    forgetReceivedChanges();

    int typeChanges = 0;
    // Connected after open(), whose own setting of the type is therefore not counted.
    popup->processorType.changed.connect ([&] (MasterProcType)
                                          { ++typeChanges; });

    struct Step
    {
        const char* name;
        std::function<void()> action;
        MasterProcType shown;
        // A running total over all steps so far, not the changes made by this step alone.
        int changes;
    };
    // The steps build on one another and cannot be reordered. With two processors, previous from
    // the first and next from the last both have to wrap, and clicking the tab already shown must
    // not signal a change.
    const Step steps[] = {
        {"the tab already shown", [&]
         { click (*page().levorantTab); },
         MasterProcType::Levorant, 0},
        {"previous wraps to the delay", [&]
         { click (*page().selector->previousButton); },
         MasterProcType::OutputDelay, 1},
        {"next wraps to the compressor", [&]
         { click (*page().selector->nextButton); },
         MasterProcType::Levorant, 2},
        {"next to the delay", [&]
         { click (*page().selector->nextButton); },
         MasterProcType::OutputDelay, 3},
        {"the compressor tab", [&]
         { click (*page().levorantTab); },
         MasterProcType::Levorant, 4},
        {"the delay tab", [&]
         { click (*page().delayTab); },
         MasterProcType::OutputDelay, 5},
    };
    for (const auto& step : steps)
    {
        step.action();
        const auto levorant = step.shown == MasterProcType::Levorant;
        EXPECT_EQ (popup->processorType.get(), step.shown) << step.name;
        EXPECT_EQ (typeChanges, step.changes) << step.name;
        EXPECT_EQ (page().levorantTab->isSelected(), levorant) << step.name;
        EXPECT_EQ (page().delayTab->isSelected(), !levorant) << step.name;
        EXPECT_EQ (page().levorantControls->isVisible(), levorant) << step.name;
        EXPECT_EQ (page().levorantVisuals->isVisible(), levorant) << step.name;
        EXPECT_EQ (page().delayControls->isVisible(), !levorant) << step.name;
        EXPECT_EQ (page().delayVisuals->isVisible(), !levorant) << step.name;
        EXPECT_EQ (page().selector->label.getText(), levorant ? "MASTER LEVORANT" : "OUTPUT DELAY") << step.name;
    }
    EXPECT_TRUE (writes().empty()) << "choosing a processor writes nothing";

    // Power: the delay is shown, so only its switch is written; the lamp follows the echo.
    auto& power = *page().power;
    EXPECT_FALSE (power.isLampOn());
    click (*power.button);
    // The lamp waits for the console to answer, so the loop has to run until the echo arrives;
    // right after the click it may still be off.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return power.isLampOn(); }));
    auto w = writes();
    ASSERT_EQ (w.size(), 1u);
    EXPECT_EQ (w[0].property, "masterDelayOn");
    EXPECT_EQ (w[0].value, 1.0);
    EXPECT_EQ (power.button->getDescription(), "Power button on. Click to turn Off");
    EXPECT_FALSE (page().delayVisuals->offLabel.isVisible());

    // The compressor's switch changed on the console leaves the lamp alone while the delay shows.
    consoleSetsMaster ("masterLevorantOn", true);
    consoleSetsMaster ("masterDelayOn", false);
    EXPECT_FALSE (power.isLampOn());
    consoleSetsMaster ("masterLevorantOn", false);
    consoleSetsMaster ("masterDelayOn", true);
    EXPECT_TRUE (power.isLampOn());
    // The delay is on and the compressor off at this point, so changing the tab alone must turn
    // the lamp off, with no change on the console.
    click (*page().levorantTab);
    EXPECT_FALSE (power.isLampOn());
    EXPECT_TRUE (page().levorantVisuals->deactivatedLabel.isVisible());
    forgetReceivedChanges();
    click (*power.button);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return power.isLampOn(); }));
    w = writes();
    ASSERT_EQ (w.size(), 1u);
    EXPECT_EQ (w[0].property, "masterLevorantOn");
    EXPECT_TRUE (page().levorantVisuals->isActive());
    EXPECT_FALSE (page().levorantVisuals->deactivatedLabel.isVisible());

    // Back hides through the signal.
    click (*page().backButton);
    EXPECT_FALSE (popup->isVisible());
    // One true from the opening and one false from Back. Hiding the popup directly would leave
    // only the first entry.
    ASSERT_EQ (visibility.size(), 2u);
    EXPECT_FALSE (visibility.back());

    // Escape (a key press through the peer, focus inside the window) hides through the signal too.
    open (MasterProcType::OutputDelay);
    // Both the delay's tab and its lit lamp are back on reopening, as the delay was left switched
    // on above.
    EXPECT_TRUE (page().delayTab->isSelected());
    EXPECT_TRUE (power.isLampOn());
    // A key press given to the peer goes to the focused component and then up through its parents,
    // so the knob is made focusable to have the focus inside the popup.
    page().delayControls->delayKnob.setWantsKeyboardFocus (true);
    page().delayControls->delayKnob.grabKeyboardFocus();
    ASSERT_NE (window.getPeer(), nullptr);
    window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    deliverPostedMessages();
    EXPECT_FALSE (popup->isVisible());
    // The second opening and Escape add two more entries to the two from before.
    ASSERT_EQ (visibility.size(), 4u);
    EXPECT_FALSE (visibility.back());
    EXPECT_TRUE (writes().empty());
}

TEST_F (MasterProcessorsRig, TheWindowCentresThePageOnTheDimmedBackdrop)
{
    startMasterConsole();
    buildPopup();
    open (MasterProcType::OutputDelay);
    // The popup is a child filling the panel, not a desktop window of its own, so it covers and
    // dims only that panel.
    EXPECT_EQ (popup->getParentComponent(), &window);
    EXPECT_FALSE (popup->isOnDesktop());
    // Centred in 1000 by 600: (1000 - 760) / 2 = 120 and (600 - 422) / 2 = 89. The bounds that
    // follow are relative to the page, those of the power button to its own parent.
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (120, 89, 760, 422));
    EXPECT_EQ (page().selector->getBounds(), juce::Rectangle<int> (409, 109, 339, 44));
    EXPECT_EQ (page().power->getBounds(), juce::Rectangle<int> (277, 94, 109, 296));
    EXPECT_EQ (page().power->button->getBounds(), juce::Rectangle<int> (27, 113, 62, 62));
    // The controls end flush with the page on the right, 397 + 363 = 760, and level with the power
    // section below, 153 + 237 = 94 + 296 = 390.
    EXPECT_EQ (page().levorantControls->getBounds(), juce::Rectangle<int> (397, 153, 363, 237));
    // The same 234 by 237 area that the curve test uses for its width and height.
    EXPECT_EQ (page().delayVisuals->getBounds(), juce::Rectangle<int> (21, 138, 234, 237));
    EXPECT_EQ (page().levorantTab->getBounds(), juce::Rectangle<int> (87, 16, 299, 54));
    // The first tab ends at 87 + 299 = 386, which leaves a gap of 10 pixels before this one.
    EXPECT_EQ (page().delayTab->getX(), 396);
}
} // namespace master_processors_tests
