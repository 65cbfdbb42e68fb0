/*
 * Drives a grid of processing buttons with plain properties in place of the engine and checks
 * which buttons show, where they lie and what a click changes. The input kind and the hosted
 * device id choose the set of units and their cells. They also decide whether a click switches a
 * processing record on or off, or instead writes the processor type that opens an editor. Changes
 * flow both ways: clicks write the shared properties, and buttons light up from them. The last
 * test adds a window for mouse moves, as the tags and their announcements depend on hovering.
 */
#include "ui/console/source/ProcessingAdvancedControls.h"

#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"
#include "ui/common/AccessibilityAnnouncer.h"

#include <gtest/gtest.h>

#include <set>

using testing_support::deliverPostedMessages;
using Unit = ProcessingAdvancedControls::Unit;

namespace
{
/** The advanced grid on plain properties, as the property engine would hand them in. */
struct AdvancedGrid
{
    Property_Base<int> selectedChannel{2};
    Property_Base<ChannelProcessorType> processorType{noProcessor};
    sigslot::signal<> closeColourSelector;
    Property_Base<int> hostedDeviceType{65535};
    MicProcessingParams processing;
    // The high-pass switch starts on and the other three off, so a click that wrongly toggled any
    // of them would show in either direction.
    Property_Base<bool> deesserOn{false}, hpfOn{true}, eqOn{false}, panOn{false};
    Property_Base<bool> usbSource{false};
    // Declared last, so it is destroyed first, while the properties and the signal it was built on
    // still exist.
    std::unique_ptr<ProcessingAdvancedControls> controls;

    AdvancedGrid (bool usb, int hostedId)
    {
        // Both values are set before the controls exist. No change signal can reach them later, so
        // the constructor has to read the current input and id by itself.
        usbSource.set (usb);
        hostedDeviceType.set (hostedId);
        controls = std::make_unique<ProcessingAdvancedControls> (selectedChannel, processorType, closeColourSelector, hostedDeviceType,
                                                                 processing, deesserOn, hpfOn, eqOn, panOn, usbSource);
        // The expected button rectangles in the table below are derived from this size.
        controls->setSize (400, 200);
    }

    std::set<Unit> shown()
    {
        std::set<Unit> units;
        // Relies on the units being numbered from 0 without gaps. isVisible() reads the button's
        // own flag, not whether it is on screen, so no window is needed here.
        for (int u = 0; u < ProcessingAdvancedControls::numUnits; ++u)
            if (controls->getButton ((Unit)u).isVisible())
                units.insert ((Unit)u);
        return units;
    }

    void click (Unit u)
    {
        // The click arrives through the message queue. Delivering it here means that the effects
        // are in place when this returns, and callers can check them at once.
        controls->getButton (u).triggerClick();
        deliverPostedMessages();
    }
};

// Kept as sets, so the comparison with shown() ignores order; the position of a unit is checked
// separately through the compressor's rectangle.
const std::set<Unit> consoleEight{Unit::highPassUnit, Unit::deesserUnit, Unit::noiseGateUnit, Unit::compressorUnit,
                                  Unit::equaliserUnit, Unit::exciterUnit, Unit::bassUnit, Unit::panningUnit};
const std::set<Unit> marvenMini{Unit::noiseGateUnit, Unit::compressorUnit, Unit::exciterUnit, Unit::bassUnit};
const std::set<Unit> fiveUnits{Unit::highPassUnit, Unit::noiseGateUnit, Unit::compressorUnit, Unit::exciterUnit, Unit::bassUnit};
// The five units above plus the high boost, which no other set contains.
const std::set<Unit> talvo{Unit::highPassUnit, Unit::noiseGateUnit, Unit::compressorUnit, Unit::exciterUnit, Unit::bassUnit, Unit::highBoostUnit};
} // namespace

TEST (ProcessingAdvancedControlsTests, UnitsCellsAndClickActionsFollowTheHostedMicrophoneOnTheUsbHostInput)
{
    // The first two cases share id 21 and differ in the input alone: on the console input the id
    // has no effect. Ids 51 and 53 show the same five units in the same cells but differ in what a
    // click does, so the set of units doesn't settle the click action.
    struct Case
    {
        bool usb;
        int id;
        std::set<Unit> units;
        bool toggles; // noise gate, compressor, exciter and bass switch the microphone
        // The compressor's place reveals the grid. Eight units make four columns of 90 and two
        // rows of 89, with the compressor fourth: x = 20 + 270 + 12 = 302, y = 11 + 11 = 22. Four
        // units use one row, moved down by (178 - 89) / 2 = 44, which gives y = 66. Five or six
        // units use three columns of 120, with the compressor third at x = 20 + 240 + 27 = 287.
        juce::Rectangle<int> compressorButton;
    };
    // 400 x 200 less 20 and 11 at the sides: 360 x 178 from (20, 11).
    const Case cases[] = {
        {false, 21, consoleEight, false, {20 + 270 + (90 - 66) / 2, 11 + (89 - 66) / 2, 66, 66}},
        {true, 21, marvenMini, true, {20 + 90 + (90 - 66) / 2, 11 + 44 + (89 - 66) / 2, 66, 66}},
        {true, 26, talvo, true, {20 + 240 + (120 - 66) / 2, 11 + (89 - 66) / 2, 66, 66}},
        {true, 28, talvo, true, {20 + 240 + (120 - 66) / 2, 11 + (89 - 66) / 2, 66, 66}},
        {true, 51, fiveUnits, false, {20 + 240 + (120 - 66) / 2, 11 + (89 - 66) / 2, 66, 66}},
        {true, 53, fiveUnits, true, {20 + 240 + (120 - 66) / 2, 11 + (89 - 66) / 2, 66, 66}},
        {true, 62, fiveUnits, false, {20 + 240 + (120 - 66) / 2, 11 + (89 - 66) / 2, 66, 66}},
        {true, 74, fiveUnits, false, {20 + 240 + (120 - 66) / 2, 11 + (89 - 66) / 2, 66, 66}},
        {true, 85, consoleEight, false, {20 + 270 + (90 - 66) / 2, 11 + (89 - 66) / 2, 66, 66}},
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.usb ? "USB host input, id " : "console input, id ") + juce::String (k.id));
        // A new grid for each case, since the clicks below leave switches and the processor type
        // changed.
        AdvancedGrid grid (k.usb, k.id);
        EXPECT_EQ (grid.shown(), k.units);
        EXPECT_EQ (grid.controls->getButton (Unit::compressorUnit).getBounds(), k.compressorButton);

        grid.click (Unit::noiseGateUnit);
        // Clicked after the noise gate, so where editors open, the processor type must end up as
        // the compressor's.
        grid.click (Unit::compressorUnit);

        if (k.toggles)
        {
            EXPECT_TRUE (grid.processing.noiseGate.get().enabled);
            EXPECT_TRUE (grid.processing.compressor.get().enabled);
            EXPECT_TRUE (grid.controls->getButton (Unit::noiseGateUnit).isSelected()) << "lit from the microphone's record";
            // The processor type still has its starting value, so switching the microphone leaves
            // the editor choice alone.
            EXPECT_EQ (grid.processorType.get(), noProcessor) << "no editor opens";
        }
        else
        {
            EXPECT_FALSE (grid.processing.noiseGate.get().enabled);
            EXPECT_EQ (grid.processorType.get(), compressorProcessor);
            grid.click (Unit::bassUnit);
            // Bass has no editor type of its own here; it opens the one it shares with the
            // exciter.
            EXPECT_EQ (grid.processorType.get(), exciterProcessor);
        }
    }
}

TEST (ProcessingAdvancedControlsTests, OnTheMarvenMiniExciterAndBassSwitchTogether)
{
    AdvancedGrid grid (true, 21);
    grid.click (Unit::exciterUnit);
    EXPECT_TRUE (grid.processing.exciter.get().enabled);
    // One click switches both records, and a click on the other button switches both back, so the
    // two stay equal throughout.
    EXPECT_TRUE (grid.processing.bassEnhancer.get().enabled);
    EXPECT_TRUE (grid.controls->getButton (Unit::bassUnit).isSelected());

    grid.click (Unit::bassUnit);
    EXPECT_FALSE (grid.processing.exciter.get().enabled);
    EXPECT_FALSE (grid.processing.bassEnhancer.get().enabled);

    // Moved off the USB host input, the same buttons open the editor again.
    grid.usbSource.set (false);
    // The controls are not rebuilt after the input changes, so the click has to look at the
    // current input. Both records were just switched off, and the exciter's must stay that way.
    grid.click (Unit::exciterUnit);
    EXPECT_FALSE (grid.processing.exciter.get().enabled);
    EXPECT_EQ (grid.processorType.get(), exciterProcessor);
}

TEST (ProcessingAdvancedControlsTests, HighBoostTogglesTheEqualiserAndEditorsOpenWithoutSwitching)
{
    AdvancedGrid grid (true, 26);
    EXPECT_FALSE (grid.controls->getButton (Unit::highBoostUnit).isSelected());
    grid.click (Unit::highBoostUnit);
    EXPECT_TRUE (grid.eqOn.get());
    EXPECT_TRUE (grid.controls->getButton (Unit::highBoostUnit).isSelected());
    // The equaliser is not among the units for id 26, yet its button must follow the shared switch
    // while hidden, so that it is right whenever it is shown.
    EXPECT_TRUE (grid.controls->getButton (Unit::equaliserUnit).isSelected()) << "the hidden equaliser shows the same switch";

    // The units that always open an editor only open it.
    AdvancedGrid console (false, 65535);
    const std::pair<Unit, ChannelProcessorType> editors[] = {{Unit::highPassUnit, highPassProcessor}, {Unit::deesserUnit, deesserProcessor}, {Unit::equaliserUnit, equaliserProcessor}, {Unit::panningUnit, panningProcessor}};
    for (const auto& [unit, type] : editors)
    {
        // The clicks share one grid, so each has to replace the processor type left by the one
        // before.
        console.click (unit);
        EXPECT_EQ (console.processorType.get(), type);
    }
    EXPECT_TRUE (console.hpfOn.get());
    EXPECT_FALSE (console.eqOn.get());
    EXPECT_FALSE (console.panOn.get());
    EXPECT_FALSE (console.deesserOn.get());
}

TEST (ProcessingAdvancedControlsTests, BuildingShowsTheEngineValuesAndBypassDims)
{
    AdvancedGrid grid (false, 65535);
    // Lit straight from the constructor, as the high-pass switch is on before the controls are
    // built.
    EXPECT_TRUE (grid.controls->getButton (Unit::highPassUnit).isSelected());

    auto gate = grid.processing.noiseGate.get();
    // get() gives a copy here, so the change takes effect only when the whole record is set again
    // on the next line.
    gate.enabled = true;
    grid.processing.noiseGate.set (gate);
    AdvancedGrid second (false, 65535);
    second.processing.noiseGate.set (gate);
    // The helper builds its controls in its constructor, before the gate could be switched on.
    // Building them again after the change shows that the starting state is read and not merely
    // later changes. Resetting first removes the old controls before the new ones connect.
    second.controls.reset();
    second.controls = std::make_unique<ProcessingAdvancedControls> (second.selectedChannel, second.processorType, second.closeColourSelector, second.hostedDeviceType,
                                                                    second.processing, second.deesserOn, second.hpfOn, second.eqOn, second.panOn, second.usbSource);
    EXPECT_TRUE (second.controls->getButton (Unit::noiseGateUnit).isSelected()) << "lit at once, not only after the next change";

    grid.controls->setBypassed (true);
    EXPECT_FLOAT_EQ (grid.controls->getAlpha(), 0.4f);
    EXPECT_FALSE (grid.controls->getButton (Unit::compressorUnit).isEnabled());
    grid.controls->setBypassed (false);
    EXPECT_FLOAT_EQ (grid.controls->getAlpha(), 1.0f);
}

TEST (ProcessingAdvancedControlsTests, HoverShowsOneTagAnnouncesOnceAndHidesWhenAnotherProcessIsInFront)
{
    std::vector<juce::String> said;
    // Catches the announcements as text for as long as it is in scope. The list is declared before
    // it and so outlives it.
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, AccessibilityAnnouncer::Priority)
                                             { said.push_back (text); });
    AdvancedGrid grid (false, 65535);
    bool otherInFront = false;
    // Replaces the question whether another process is in front with a flag that the test can
    // flip.
    grid.controls->setForegroundQuery ([&]
                                       { return otherInFront; });

    testing_support::HeadlessWindow window;
    window.setSize (400, 200);
    window.addAndMakeVisible (*grid.controls);
    // Puts the window on the desktop, so that mouse events have a native peer to come through.
    window.addToDesktop (0);
    window.setVisible (true);

    // The controls keep their place at the window's origin, so positions inside them also serve as
    // window positions.
    const auto centreOf = [&] (Unit u)
    { return grid.controls->getButton (u).getBounds().getCentre(); };
    const auto tagsShown = [&]
    {
        std::set<Unit> units;
        for (int u = 0; u < ProcessingAdvancedControls::numUnits; ++u)
            if (grid.controls->getTag ((Unit)u).isVisible())
                units.insert ((Unit)u);
        return units;
    };

    window.sendMouse (centreOf (Unit::compressorUnit), false);
    // A small move within the same button. It must not repeat the announcement, which the count of
    // two texts further down confirms.
    window.sendMouse (centreOf (Unit::compressorUnit) + juce::Point<int> (3, 2), false);
    EXPECT_EQ (tagsShown(), std::set<Unit>{Unit::compressorUnit});
    window.sendMouse (centreOf (Unit::exciterUnit), false);
    EXPECT_EQ (tagsShown(), std::set<Unit>{Unit::exciterUnit});
    EXPECT_EQ (said, (std::vector<juce::String>{"Compressor", "Sonvar Shimra Exciter"})) << "one announcement per unit";
    EXPECT_TRUE (grid.controls->getTag (Unit::exciterUnit).hasLogo());

    // Another application comes to the front: the tag goes within a tick.
    otherInFront = true;
    // The mouse stays where it is, so no event reports the change. The hiding has to come from
    // work done while the message loop runs.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return tagsShown().empty(); },
                                                       1000));

    // Opening an editor hides the tags too.
    otherInFront = false;
    window.sendMouse (centreOf (Unit::panningUnit), false);
    EXPECT_EQ (tagsShown(), std::set<Unit>{Unit::panningUnit});
    // Set directly and without running the loop: the tags have to go within this call.
    grid.processorType.set (panningProcessor);
    EXPECT_TRUE (tagsShown().empty());
    // The grid still owns the controls, and the window was merely their parent, so they are taken
    // out before either is destroyed.
    window.removeChildComponent (grid.controls.get());
}
