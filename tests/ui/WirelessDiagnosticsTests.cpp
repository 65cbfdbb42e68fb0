// The wireless diagnostics wizard in the running main component: its steps and panels, the
// choice of the unit, the checks and the button test as the emulated unit sees them, and
// the report. The checks run on the engine's checker on its background thread, timed by a
// manual clock; the tests hurry the thread along.

#include "WirelessDiagnosticsRig.h"

#include "support/RecordingDesktopOpener.h"
#include "support/RenderProbe.h"

#include <functional>

using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;
using Wizard = WirelessDiagnosticsComponent;

namespace
{
void clickShown (juce::Button& button)
{
    // The qualification is needed: a bare clickShown here would find this function again and
    // recurse without end.
    diagnostics_testing::clickShown (button);
}
} // namespace

// ---- steps and panels -------------------------------------------------------------------

TEST_F (DiagnosticsRig, StepsFollowTheTransitionTable)
{
    open();
    auto& w = wizard();
    // An assertion rather than an expectation, because a window that did not come up would make
    // the clicks that follow meaningless.
    ASSERT_TRUE (window().active.get());
    EXPECT_EQ (w.step.get(), Wizard::prompt);
    EXPECT_TRUE (w.getPromptPanel().isVisible());

    // Prompt to warning and back; the warning's exit closes the wizard.
    clickShown (w.getPromptPanel().notReadyButton);
    EXPECT_EQ (w.step.get(), Wizard::warning);
    EXPECT_TRUE (w.getWarningPanel().isVisible());
    EXPECT_FALSE (w.getPromptPanel().isVisible());
    clickShown (w.getWarningPanel().goBackButton);
    EXPECT_EQ (w.step.get(), Wizard::prompt);
    clickShown (w.getPromptPanel().notReadyButton);
    clickShown (w.getWarningPanel().exitButton);
    EXPECT_FALSE (window().active.get());
    // The flag and the real window are checked separately, since a cleared flag alone would not
    // show that the window has left the desktop.
    EXPECT_FALSE (window().isOnDesktop());

    // Every showing starts at the prompt; the wait's "Cancel" closes.
    open();
    EXPECT_EQ (w.step.get(), Wizard::prompt);
    clickShown (w.getPromptPanel().readyButton);
    EXPECT_EQ (w.step.get(), Wizard::waitForDevice);
    EXPECT_TRUE (waitPanel().active.get());
    clickShown (waitPanel().cancelButton);
    EXPECT_FALSE (window().active.get());
    EXPECT_FALSE (waitPanel().active.get()) << "a hidden wizard follows no device";

    // The report's buttons; the done panel's "Close".
    open();
    // Writing the step property jumps straight to the report, with no unit plugged in and no check
    // run, so this part depends on the panel's buttons alone.
    w.step = Wizard::report;
    EXPECT_TRUE (w.getReportPanel().isVisible());
    clickShown (w.getReportPanel().anotherButton);
    EXPECT_EQ (w.step.get(), Wizard::waitForDevice);
    w.step = Wizard::report;
    clickShown (w.getReportPanel().finishedButton);
    EXPECT_EQ (w.step.get(), Wizard::done);
    EXPECT_TRUE (w.getDonePanel().isVisible());
    clickShown (w.getDonePanel().closeButton);
    EXPECT_FALSE (window().active.get());
}

// Covers the steps that can be entered without a unit. The two checks and the button test are not
// in the table, as they need a unit to work on; the tests further down cover them.
TEST_F (DiagnosticsRig, EachStepShowsOnePanelAndActivatesOnlyItsOwn)
{
    open();
    auto& w = wizard();
    struct Row
    {
        Wizard::ModeType step;
        juce::Component* panel;
    };
    // The last row repeats the prompt so that the change away from the done step is covered too:
    // its panel has to be hidden and deactivated again.
    const Row rows[] = {
        {Wizard::prompt, &w.getPromptPanel()},         {Wizard::warning, &w.getWarningPanel()},
        {Wizard::waitForDevice, &waitPanel()},         {Wizard::report, &w.getReportPanel()},
        {Wizard::done, &w.getDonePanel()},             {Wizard::prompt, &w.getPromptPanel()},
    };
    for (const auto& r : rows)
    {
        w.step = r.step;
        // Goes through all the children instead of just the expected panel, so a panel left
        // visible by the previous step fails as well as a missing one.
        for (auto* child : w.getChildren())
            EXPECT_EQ (child->isVisible(), child == r.panel) << "step " << r.step;
        EXPECT_EQ (waitPanel().active.get(), r.step == Wizard::waitForDevice) << r.step;
        EXPECT_EQ (w.getReportPanel().active.get(), r.step == Wizard::report) << r.step;
        EXPECT_EQ (w.getDonePanel().active.get(), r.step == Wizard::done) << r.step;
        // The step panels share one area, 445 wide and 221 high. The button positions in the later
        // tests are relative to it: a button at y 172 with height 33 ends at 205, which leaves 16
        // below.
        EXPECT_EQ (r.panel->getBounds(), juce::Rectangle<int> (0, 129, 445, 221)) << r.step;
    }
}

TEST_F (DiagnosticsRig, ShowingAgainWhileUpKeepsTheStepAndClosingForgetsTheReport)
{
    open();
    auto& w = wizard();
    w.step = Wizard::warning;
    // The window is still up here, so this second call must not go back to the prompt as a fresh
    // showing does.
    open();
    EXPECT_EQ (w.step.get(), Wizard::warning) << "only brought to the front";

    // Indexing creates the record. Its key belongs to no plugged unit, so the record can be seen
    // later only if closing failed to drop it.
    w.reports[7].deviceName = "Left over";
    w.currentDevice = 7;
    w.step = Wizard::done;
    clickShown (w.getDonePanel().closeButton);
    // Looked at before the next open(), which ties the clearing to the closing and not to the next
    // showing.
    EXPECT_TRUE (w.reports.empty());
    open();
    EXPECT_EQ (w.step.get(), Wizard::prompt);
    EXPECT_TRUE (w.reports.empty());
    // -1 stands for no chosen unit; the 7 set above must not survive into the new showing.
    EXPECT_EQ (w.currentDevice.get(), -1);
}

// A second unit on the list must not make the wizard choose again or drop its choice when it
// enters a check.
TEST_F (DiagnosticsRig, EnteringTheChecksWithTwoUnitsLeavesTheChosenUnitAlone)
{
    open();
    const auto a = plugClean (46, "RX-A").deviceId();
    plugClean (45, "TX-B");
    // The unit is set before the step, because entering the check hands the current unit to the
    // checker, as the last expectation confirms.
    wizard().currentDevice = a;
    wizard().step = Wizard::firmwareCheck;
    EXPECT_EQ (wizard().currentDevice.get(), a);
    EXPECT_EQ (checker().deviceId.get(), a);
}

// ---- choosing a unit ----------------------------------------------------------------------

TEST_F (DiagnosticsRig, AUnitPluggedInBeforeIsRefusedUntilTheListWasEmpty)
{
    // A pointer, because it is aimed at a new emulated unit after the first is unplugged.
    // Assigning through a reference would write into the old object instead.
    auto* unit = &plugClean (46, "RX-1");
    open();
    clickShown (wizard().getPromptPanel().readyButton);
    // The unit was on the list before the wait began, so it is refused although it is the sole
    // eligible one.
    EXPECT_EQ (waitPanel().messageText, "Please disconnect all Velk wireless devices from your computer");
    EXPECT_FALSE (waitPanel().beginButton.isVisible());

    unplug (*unit);
    EXPECT_EQ (waitPanel().messageText, "Connect one RX or TX unit to begin");
    // Alone in its row, the button takes the whole width: 445 less a margin of 18 on either side
    // is 409.
    EXPECT_EQ (waitPanel().cancelButton.getBounds(), juce::Rectangle<int> (18, 172, 409, 33));

    // The same product with the same serial is now accepted: what counts is that the list was
    // empty in between, not which unit comes back.
    unit = &plugClean (46, "RX-1");
    const auto info = *hid().getDeviceInfo (unit->deviceId());
    EXPECT_TRUE (waitPanel().messageText.isEmpty());
    EXPECT_EQ (waitPanel().deviceNameText, info.name + " RX");
    EXPECT_EQ (waitPanel().statusText, "3.0.0");
    EXPECT_NE (waitPanel().deviceImage, nullptr);
    EXPECT_TRUE (waitPanel().beginButton.isVisible());
    EXPECT_FALSE (waitPanel().updateNowButton.isVisible());
    // Two buttons share the row: 18 + 200 + a gap of 9 gives x 227, and 227 + 200 = 427 leaves the
    // right margin of 18.
    EXPECT_EQ (waitPanel().beginButton.getBounds(), juce::Rectangle<int> (227, 172, 200, 33));

    // Two units: the disconnect message; one leaving shows the other.
    auto& second = plugClean (45, "TX-1");
    EXPECT_EQ (waitPanel().messageText, "Please disconnect all Velk wireless devices from your computer");
    EXPECT_TRUE (waitPanel().deviceNameText.isEmpty());
    unplug (*unit);
    // The list goes from two units to one without being empty, yet the remaining unit is offered:
    // the rule was already met earlier in this wait.
    EXPECT_EQ (waitPanel().deviceNameText, hid().getDeviceInfo (second.deviceId())->name + " TX");
    EXPECT_TRUE (waitPanel().beginButton.isVisible());

    // "Connect another" brings the rule back: the unit still plugged in is refused.
    wizard().step = Wizard::report;
    // The second unit has stayed plugged in since the last wait, so entering the wait again finds
    // a list that is not empty.
    clickShown (wizard().getReportPanel().anotherButton);
    EXPECT_EQ (waitPanel().messageText, "Please disconnect all Velk wireless devices from your computer");
}

TEST_F (DiagnosticsRig, ConsolesMicrophonesDockedVarnelsAndUnknownProductsAreNeverOffered)
{
    // A Varnel receiver sits in its charging case (the session knows it from its slot).
    const auto varnel = plugUnit (88, "VRX-1");
    // Set before the wizard opens, so the docked receiver is already ineligible when the wait
    // begins. If it counted, the panel would ask for a disconnect instead of a connection.
    session().getDeviceState (varnel).wireless.nestraPresent.set (true);
    open();
    clickShown (wizard().getPromptPanel().readyButton);
    plugMic (53, "MIC-A");
    plugUnit (250, "ODD-1");
    // Asks the filter directly as well as through the panel, which tells a wrong filter from a
    // wrong display.
    EXPECT_TRUE (Wizard::getEligibleDevices (hid(), session()).empty());
    EXPECT_EQ (waitPanel().messageText, "Connect one RX or TX unit to begin");
    EXPECT_FALSE (waitPanel().beginButton.isVisible());

    // A device arrival that leaves the list as it was still looks again.
    int looks = 0;
    // Declared after the counter it captures by reference, so the connection is cut before the
    // counter goes out of scope.
    sigslot::scoped_connection counter = waitPanel().devices.changed.connect ([&looks] (const std::vector<int>&)
                                                                             { ++looks; });
    const auto before = hid().getDeviceIds().size();
    plugMic (53, "MIC-B");
    // Makes sure the microphone really arrived; otherwise the count below would say nothing about
    // arrivals.
    ASSERT_EQ (hid().getDeviceIds().size(), before + 1);
    // The eligible list is empty before and after the arrival, so a signal sent just for a
    // different value would leave this at 0.
    EXPECT_EQ (looks, 1);
}

TEST_F (DiagnosticsRig, AUnitThatNeedsAnUpdateOffersOnlyUpdateNowWhichClosesFirst)
{
    open();
    clickShown (wizard().getPromptPanel().readyButton);
    plugClean (31, "OLD-RX"); // a first-generation receiver always needs an update
    EXPECT_EQ (waitPanel().statusText, "A firmware update is required to continue the diagnostic process.");
    EXPECT_TRUE (waitPanel().updateNowButton.isVisible());
    EXPECT_FALSE (waitPanel().beginButton.isVisible());
    EXPECT_EQ (waitPanel().updateNowButton.getBounds(), juce::Rectangle<int> (227, 172, 200, 33));
    // The full width of 409 less 209 is 200, so Cancel ends at 218, 9 short of the button at 227.
    EXPECT_EQ (waitPanel().cancelButton.getBounds(), juce::Rectangle<int> (18, 172, 200, 33)) << "shortened by 209";

    // Both windows write into one list, so the order between them can be compared and not just the
    // events of each.
    std::vector<std::string> order;
    sigslot::scoped_connection a = window().active.changed.connect ([&order] (bool shown)
                                                                    { order.push_back (shown ? "wizard up" : "wizard closed"); });
    sigslot::scoped_connection b = component->getFirmwareUpdateWindow().isOpen.changed.connect (
        [&order] (bool shown)
        { order.push_back (shown ? "firmware up" : "firmware closed"); });
    clickShown (waitPanel().updateNowButton);
    // Comparing the whole list also rules out extra events, such as the wizard coming up again
    // behind the firmware window.
    EXPECT_EQ (order, (std::vector<std::string>{"wizard closed", "firmware up"}));
    EXPECT_TRUE (component->getFirmwareUpdateWindow().isVisible());
    // Closes the window that the click opened, so that it is not still up when the fixture is
    // taken down.
    component->getFirmwareUpdateWindow().getContent().closeRequested();
}

TEST_F (DiagnosticsRig, DisplayNamesBySuffix)
{
    // The name is the same for each call, so the product number alone decides the suffix.
    auto expectName = [] (uint16_t productId, const char* expected)
    {
        HidDeviceInfo info;
        info.productId = productId;
        info.name = "Model";
        EXPECT_EQ (Wizard::deviceDisplayName (info), juce::String (expected)) << productId;
    };
    for (uint16_t rx : {31, 42, 46, 70, 88, 97, 106, 112})
        expectName (rx, "Model RX");
    for (uint16_t tx : {30, 41, 45, 68, 86, 95, 105, 110})
        expectName (tx, "Model TX");
    // Neither product gets a suffix. 53 is the number the tests plug in as a microphone; 99 is the
    // one the button panel gives arrow places of its own.
    expectName (99, "Model");
    expectName (53, "Model");
}

// ---- the checks ---------------------------------------------------------------------------

TEST_F (DiagnosticsRig, FirmwareThenMemoryAsTheUnitSeesThem)
{
    // Filled in by the lambda, which plugs the unit in at the moment the rig has the wizard ready
    // for it; hence a pointer that starts out null.
    emulators::WirelessUnitEmulator* unit = nullptr;
    reachWaitWith ([&]
                   {
                       unit = &plugClean (86, "VTX-1");
                       // An identifier with all bits set counts as invalid, which gives the memory
                       // check something to replace. It does not show up as an issue: the record's
                       // memory list stays empty at the end.
                       unit->setRfid (0xFFFFFFFF); });
    const auto id = unit->deviceId();
    // Drops whatever the unit heard while it was plugged in, so that the command counts below
    // belong to the firmware check alone.
    unit->clearLog();
    clickShown (waitPanel().beginButton);

    auto& w = wizard();
    EXPECT_EQ (w.step.get(), Wizard::firmwareCheck);
    EXPECT_EQ (w.currentDevice.get(), id);
    EXPECT_EQ (checker().deviceId.get(), id);
    EXPECT_TRUE (checkPanel().isVisible());
    EXPECT_TRUE (checkPanel().firmwareIconLit);
    EXPECT_FALSE (checkPanel().memoryIconLit);
    EXPECT_EQ (checkPanel().statusText, "Checking firmware integrity...");
    EXPECT_TRUE (checkPanel().stopButton.isVisible());
    // Has to come before the first use of reports[id], because indexing would itself create the
    // record and hide that the wizard had not.
    ASSERT_EQ (w.reports.count (id), 1u) << "the first check makes the record";
    EXPECT_EQ (w.reports[id].deviceName, hid().getDeviceInfo (id)->name + " TX");
    EXPECT_GT (w.reports[id].startTime, 0);

    ASSERT_TRUE (runChecksUntil (Wizard::memoryCheck));
    EXPECT_EQ (commandsOf (*unit, 0x38), 1) << "the update flag was asked";
    EXPECT_EQ (commandsOf (*unit, 0x36), 1) << "the over-the-air update was asked";
    // The optional and the list inside it say different things: no value means the check did not
    // run to a result, an empty list means it ran and found nothing.
    ASSERT_TRUE (w.reports[id].firmwareIssues.has_value());
    EXPECT_TRUE (w.reports[id].firmwareIssues->isEmpty());
    EXPECT_TRUE (checkPanel().memoryIconLit);
    EXPECT_FALSE (checkPanel().firmwareIconLit);
    EXPECT_EQ (checkPanel().statusText, "Checking memory and settings...");

    ASSERT_TRUE (runChecksUntil (Wizard::buttonTest));
    bool wrote = false;
    // A request whose second byte is 0 is a write. One such request is enough, and requests of
    // other kinds leave the flag as it was.
    for (const auto& r : unit->rfidRequests())
        wrote = wrote || r[1] == 0;
    EXPECT_TRUE (wrote) << "an invalid identifier is replaced";
    // The write alone is not enough; the value the unit now holds must itself pass the checker's
    // test.
    EXPECT_FALSE (Pellan2Checker::isInvalidRfid (unit->rfid()));
    ASSERT_TRUE (w.reports[id].memoryIssues.has_value());
    EXPECT_TRUE (w.reports[id].memoryIssues->isEmpty());
    EXPECT_FALSE (checkPanel().isVisible());
    EXPECT_TRUE (buttonPanel().isVisible());
}

TEST_F (DiagnosticsRig, FindingsOfAFinishedCheckAreKept)
{
    emulators::WirelessUnitEmulator* unit = nullptr;
    reachWaitWith ([&]
                   { unit = &plugClean (46, "RX-1"); });
    // Changed after the wait has offered the unit. A unit that gives this answer on arrival is
    // offered Update Now, and there would be no Begin to click.
    unit->setIntegrityAnswers (false, true);
    clickShown (waitPanel().beginButton);
    ASSERT_TRUE (runChecksUntil (Wizard::memoryCheck));
    // Read when the memory check has already begun, so moving on must not clear what the firmware
    // check found.
    EXPECT_EQ (*wizard().reports[unit->deviceId()].firmwareIssues, juce::StringArray ("OTA running."));
}

TEST_F (DiagnosticsRig, StopMovesOnToTheNextCheck)
{
    emulators::WirelessUnitEmulator* unit = nullptr;
    reachWaitWith ([&]
                   { unit = &plugClean (46, "RX-1"); });
    clickShown (waitPanel().beginButton);
    // The clock stands still: the check waits out its minimum time until stopped.
    ASSERT_TRUE (waitFor ([&]
                          { return checker().getState() == Pellan2Checker::waitMinimumDuration; }));
    clickShown (checkPanel().stopButton);
    ASSERT_TRUE (waitFor ([&]
                          { return wizard().step.get() == Wizard::memoryCheck; }));
    // A reference, so the same record is read again after the second stop and shows what the
    // memory check left in it.
    const auto& record = wizard().reports[unit->deviceId()];
    EXPECT_FALSE (record.firmwareIssues.has_value()) << "a stopped check counts as not run";
    // The step could change without any work being started; the registered checker shows that the
    // next check is under way.
    EXPECT_TRUE (checker().isRegistered()) << "the memory check runs";

    ASSERT_TRUE (waitFor ([&]
                          { return checker().getState() == Pellan2Checker::waitMinimumDuration; }));
    clickShown (checkPanel().stopButton);
    ASSERT_TRUE (waitFor ([&]
                          { return wizard().step.get() == Wizard::buttonTest; }));
    EXPECT_FALSE (record.memoryIssues.has_value());
}

TEST_F (DiagnosticsRig, UnpluggingDuringACheckGoesToTheReport)
{
    // Each round plugs in a unit of its own and pulls it out during a different check, so the
    // finding has to land in the category of the check that was cut off.
    for (auto leaveAt : {Wizard::firmwareCheck, Wizard::memoryCheck})
    {
        SCOPED_TRACE (leaveAt);
        emulators::WirelessUnitEmulator* unit = nullptr;
        reachWaitWith ([&]
                       { unit = &plugClean (46, "RX-1"); });
        // Kept now because the record is looked up by this number after the unit has gone.
        const auto id = unit->deviceId();
        clickShown (waitPanel().beginButton);
        // The firmware round needs no waiting, as the click on Begin has already entered that
        // check.
        if (leaveAt == Wizard::memoryCheck)
        {
            ASSERT_TRUE (runChecksUntil (Wizard::memoryCheck));
        }
        unplug (*unit);
        ASSERT_TRUE (waitFor ([&]
                              { return wizard().step.get() == Wizard::report; }));
        const auto& record = wizard().reports[id];
        const auto& category = leaveAt == Wizard::firmwareCheck ? record.firmwareIssues : record.memoryIssues;
        // Unlike a check stopped by the user, which leaves no value, one cut off by unplugging
        // leaves a finding.
        ASSERT_TRUE (category.has_value());
        // Gone between two questions, or in the middle of one.
        ASSERT_EQ (category->size(), 1) << category->joinIntoString (" | ");
        EXPECT_TRUE (category->contains ("Device not connected.") || category->contains ("Comms failure.")) << (*category)[0];
        ASSERT_EQ (wizard().getReportPanel().items.size(), 1u);
        // Closing drops the records, so the second round again expects exactly one row in the
        // report.
        wizard().exitRequest();
    }
}

// ---- the button test ----------------------------------------------------------------------

TEST_F (DiagnosticsRig, ButtonsAndArrowsPerProduct)
{
    using A = Wizard::ButtonTestPanel::Arrow;
    // One expected stage of the button test: the button asked for, the point its arrow marks and
    // the way the arrow faces.
    struct Press
    {
        Wizard::ButtonType button;
        juce::Point<int> point;
        A arrow;
    };
    // The power arrow depends on the kind of unit: on a receiver it points down at y 51, on a
    // transmitter up at y 132, both at x 87.
    const Press powerRx{Wizard::powerButton, {87, 51}, A::down}, powerTx{Wizard::powerButton, {87, 132}, A::up};
    const Press muteRx{Wizard::muteButton, {69, 132}, A::up}, pair{Wizard::pairButton, {106, 132}, A::up};
    const Press left{Wizard::leftNavigation, {69, 132}, A::up}, right{Wizard::rightNavigation, {106, 132}, A::up};
    const Press recordTx{Wizard::record, {69, 51}, A::down};
    // For product 99 the record and mute arrows sit at x 119 and point left, unlike on the other
    // products, so a transmitter's usual record place (69, 51) would be wrong there.
    const Press recordDolvar{Wizard::record, {119, 76}, A::left}, muteDolvar{Wizard::muteButton, {119, 81}, A::left};
    struct Row
    {
        uint16_t productId;
        std::vector<Press> presses;
    };
    // The order within a row is part of the expectation: product 46 must ask for power, then mute,
    // then pair. Products 70, 45 and 110 ask for power alone and go to the report after one press.
    const std::vector<Row> rows = {
        {46, {powerRx, muteRx, pair}},     {106, {powerRx, muteRx, pair}}, {112, {powerRx, muteRx, pair}},
        {88, {powerRx, left, right}},      {97, {powerRx, left, right}},   {86, {powerTx, recordTx}},
        {95, {powerTx, recordTx}},         {99, {powerTx, recordDolvar, muteDolvar}},
        {70, {powerRx}},                   {45, {powerTx}},                {110, {powerTx}},
    };

    open();
    auto& w = wizard();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.productId);
        auto& unit = plugClean (row.productId, "BT-" + juce::String (row.productId));
        // The unit comes before the step, since entering the button test starts it for the current
        // unit and takes the list of buttons from its product.
        w.currentDevice = unit.deviceId();
        w.step = Wizard::buttonTest;
        for (size_t i = 0; i < row.presses.size(); ++i)
        {
            const auto& p = row.presses[i];
            EXPECT_EQ (buttonPanel().currentButton.get(), p.button) << i;
            // Fed with the panel's own receiver flag instead of one from the table, so a unit
            // classed wrongly shows up as a wrong arrow.
            const auto place = Wizard::ButtonTestPanel::arrowFor (buttonPanel().currentButton.get(), buttonPanel().isReceiver,
                                                                  buttonPanel().productId == 99);
            EXPECT_EQ (place.point, p.point) << i;
            EXPECT_TRUE (place.arrow == p.arrow) << i;

            // The checker works on its own thread, so the press is held back until the emulated
            // unit has the bridge on.
            ASSERT_TRUE (waitFor ([&]
                                  { return unit.bridgeEnabled(); }))
                << "the bridge is switched on for each button";
            // buttonBit takes the checker's button numbers, and adding 11 turns the wizard's
            // number into one of those. The product is passed along because the bit depends on it
            // too.
            ASSERT_TRUE (unit.pressButton (ButtonBridge::buttonBit (row.productId, 11 + (int)p.button)));
            const bool last = i + 1 == row.presses.size();
            // The test for the last press also guards the index: with three presses, i = 2 would
            // otherwise read a fourth entry.
            ASSERT_TRUE (waitFor ([&]
                                  { return last ? w.step.get() == Wizard::report : buttonPanel().currentButton.get() == row.presses[i + 1].button; }))
                << "a press moves on, " << i;
        }
        // The step reaching the report does not say that the checker is finished, so the bridge is
        // looked at after the checker has left its thread.
        ASSERT_TRUE (waitFor ([&]
                              { return !checker().isRegistered(); }));
        EXPECT_FALSE (unit.bridgeEnabled()) << "switched off at the end";
        ASSERT_TRUE (w.reports[unit.deviceId()].buttonIssues.has_value());
        EXPECT_TRUE (w.reports[unit.deviceId()].buttonIssues->isEmpty());
        // Leaves the list empty for the next product, so that one unit at a time is plugged in.
        unplug (unit);
    }
}

// Takes the three buttons of product 46 through three outcomes: power reported as not detected,
// mute skipped, pair reported as not detected.
TEST_F (DiagnosticsRig, NotWorkingSkipAndPressingWithoutEffect)
{
    open();
    auto& w = wizard();
    auto& unit = plugClean (46, "RX-1");
    const auto id = unit.deviceId();
    w.currentDevice = id;
    w.step = Wizard::buttonTest;
    auto& panel = buttonPanel();
    EXPECT_TRUE (panel.notWorkingButton.isVisible());
    EXPECT_TRUE (panel.skipButton.isVisible());
    EXPECT_FALSE (panel.pressingButton.isVisible());
    EXPECT_EQ (panel.notWorkingButton.getBounds(), juce::Rectangle<int> (18, 172, 200, 33));
    EXPECT_EQ (panel.skipButton.getBounds(), juce::Rectangle<int> (227, 172, 200, 33));

    // "Not Working?" then "I'm pressing...": the power button is recorded, the mute button next.
    clickShown (panel.notWorkingButton);
    EXPECT_TRUE (panel.helpShown.get());
    EXPECT_TRUE (panel.pressingButton.isVisible());
    // The help puts the pressing button in the place of Skip; both go back when the next button is
    // asked for.
    EXPECT_FALSE (panel.skipButton.isVisible());
    clickShown (panel.pressingButton);
    ASSERT_TRUE (waitFor ([&]
                          { return panel.currentButton.get() == Wizard::muteButton; }));
    // The help belongs to one button, so it must be closed again when the next one comes up.
    EXPECT_FALSE (panel.helpShown.get());
    EXPECT_EQ (*w.reports[id].buttonIssues, juce::StringArray ("Power Button not detected."));

    // "Skip" records nothing and moves on.
    clickShown (panel.skipButton);
    ASSERT_TRUE (waitFor ([&]
                          { return panel.currentButton.get() == Wizard::pairButton; }));
    EXPECT_EQ (*w.reports[id].buttonIssues, juce::StringArray ("Power Button not detected."));

    // Pair is the last button, so this answer leads to the report and not to a further button.
    clickShown (panel.notWorkingButton);
    clickShown (panel.pressingButton);
    ASSERT_TRUE (waitFor ([&]
                          { return w.step.get() == Wizard::report; }));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ (*w.reports[id].buttonIssues, (juce::StringArray{"Power Button not detected.", "Pair Button not detected."}));
    EXPECT_EQ (buildDiagnosticsReport (w.reports),
               "-Device 1 (" + w.reports[id].deviceName + "): Power Button not detected. Pair Button not detected.");
}

// Sends reports that are short, refused or for another key, and expects the test to stay on the
// power button until a proper press arrives.
TEST_F (DiagnosticsRig, MalformedButtonReportsAdvanceNothing)
{
    open();
    auto& w = wizard();
    auto& unit = plugClean (88, "VRX-1");
    w.currentDevice = unit.deviceId();
    w.step = Wizard::buttonTest;
    ASSERT_TRUE (waitFor ([&]
                          { return unit.bridgeEnabled(); }));
    const uint8_t bit = ButtonBridge::buttonBit (88, Pellan2Checker::powerButton);
    // Turns the bit's position into a mask: position 3, for instance, would give 0x08.
    const uint8_t down = (uint8_t)(1u << bit);
    const std::vector<std::vector<uint8_t>> bad = {
        {0x1C},                    // short
        {0x1C, 0x4E, 0},          // refused
        {0x1C, 0x4E, down},       // refused, "pressed"
        {0x1C, 0x41},             // short: no button byte, reads as released
        {0x1B, 0x41, down},       // another key
    };
    for (const auto& report : bad)
        unit.sendBridgeReport (report);
    // Repeats the refused report that has the button's bit set, so the series ends on the one most
    // like a real press.
    unit.sendBridgeReport ({0x1C, 0x4E, down});
    // The condition is false throughout, so this runs to its limit of 150 and gives a wrongly
    // accepted report time to move the wizard. The result is of no interest and is dropped.
    waitFor ([]
             { return false; },
             150);
    EXPECT_EQ (w.step.get(), Wizard::buttonTest);
    EXPECT_EQ (buttonPanel().currentButton.get(), Wizard::powerButton);

    // The counterpart to the silence above: the bridge was still listening, so the earlier reports
    // were ignored and not lost on a dead connection.
    ASSERT_TRUE (unit.pressButton (bit));
    ASSERT_TRUE (waitFor ([&]
                          { return buttonPanel().currentButton.get() == Wizard::leftNavigation; }));
}

TEST_F (DiagnosticsRig, ARefusedBridgeEndsAtTheReport)
{
    open();
    auto& w = wizard();
    auto& unit = plugClean (86, "VTX-1");
    // Set before the step is entered, because the button test switches the bridge on as soon as it
    // begins.
    unit.setFault (emulators::WirelessUnitEmulator::bridgeParameter, emulators::WirelessUnitEmulator::Fault::notAccepted);
    w.currentDevice = unit.deviceId();
    w.step = Wizard::buttonTest;
    ASSERT_TRUE (waitFor ([&]
                          { return w.step.get() == Wizard::report; }));
    // The failure is recorded once for the whole test, with no entry for the single buttons that
    // could not be asked for.
    EXPECT_EQ (*w.reports[unit.deviceId()].buttonIssues, juce::StringArray ("Could not enable button bridge."));
    ASSERT_EQ (w.getReportPanel().items.size(), 1u);
    EXPECT_EQ (w.getReportPanel().items[0]->buttonColour, DiagnosticsColours::issues);
}

// ---- the report and the verdict -------------------------------------------------------------

namespace
{
// Builds a record without running a check. For each category std::nullopt means not run, an empty
// list means passed and a filled list holds the findings.
DeviceReport makeReport (juce::int64 start, const char* name, std::optional<juce::StringArray> firmware,
                         std::optional<juce::StringArray> memory, std::optional<juce::StringArray> buttons)
{
    DeviceReport r;
    r.startTime = start;
    r.deviceName = name;
    // The lists were passed by value, so moving them out leaves the caller's arguments, such as
    // the shared empty list, untouched.
    r.firmwareIssues = std::move (firmware);
    r.memoryIssues = std::move (memory);
    r.buttonIssues = std::move (buttons);
    return r;
}

// An empty list, that is a check that ran and found nothing; not the same as std::nullopt.
const juce::StringArray none;
} // namespace

TEST (DiagnosticsReportText, Cases)
{
    struct Case
    {
        const char* name;
        DeviceReports reports;
        juce::String expected;
    };
    // Numbers follow the start times, not the keys. In the case with gaps, keys 2, 9 and 5 start
    // at 10, 20 and 30, so A, B and C become devices 1, 2 and 3. B has no issues and gets no line,
    // but C is still number 3.
    const std::vector<Case> cases = {
        {"no record", {}, ""},
        {"all passed or not run", {{1, makeReport (10, "A", none, std::nullopt, none)}}, ""},
        {"gaps in the numbering: the record without issues keeps its number",
         {{5, makeReport (30, "C", juce::StringArray ("Comms failure."), none, none)},
          {9, makeReport (20, "B", none, none, none)},
          {2, makeReport (10, "A", none, juce::StringArray ("Invalid RFID."), std::nullopt)}},
         "-Device 1 (A): Invalid RFID.\n-Device 3 (C): Comms failure."},
        {"categories in order, texts joined by spaces",
         {{1, makeReport (1, "X", juce::StringArray ("Comms failure."), std::nullopt,
                          juce::StringArray{"Power Button not detected.", "Mute Button not detected."})}},
         "-Device 1 (X): Comms failure. Power Button not detected. Mute Button not detected."},
        {"a last record without issues adds no line break",
         {{1, makeReport (1, "X", juce::StringArray ("OTA running."), none, none)}, {2, makeReport (2, "Y", none, none, none)}},
         "-Device 1 (X): OTA running."},
    };
    for (const auto& c : cases)
    {
        const auto text = buildDiagnosticsReport (c.reports);
        EXPECT_EQ (text, c.expected) << c.name;
        EXPECT_FALSE (text.endsWithChar (' ') || text.endsWithChar ('\n')) << c.name;
    }

    // All start as true, so the first call has to clear each flag itself; one it left unwritten
    // would show.
    bool f = true, m = true, b = true;
    EXPECT_FALSE (makeReport (1, "X", none, std::nullopt, none).getIssueFlags (f, m, b));
    EXPECT_FALSE (f || m || b);
    // Now the flags start as false from the call before, so this covers the setting of one, with
    // the other two staying clear.
    EXPECT_TRUE (makeReport (1, "X", none, juce::StringArray ("Invalid RFID."), none).getIssueFlags (f, m, b));
    EXPECT_TRUE (!f && m && !b);
    // A fresh record has no category run, and that must not count as an issue.
    EXPECT_FALSE (DeviceReport{}.hasIssues());
}

TEST_F (DiagnosticsRig, ReportRowsAndIconColoursPerCategoryState)
{
    open();
    auto& w = wizard();
    // The start times 200, 100 and 300 go against the keys 1, 2 and 3, so rows sorted by key would
    // put Second before First.
    w.reports[1] = makeReport (200, "Second", std::nullopt, none, juce::StringArray ("Could not enable button bridge."));
    w.reports[2] = makeReport (100, "First", none, juce::StringArray ("Invalid RFID."), std::nullopt);
    w.reports[3] = makeReport (300, "A name long enough to be cut with an ellipsis before the icons begin", none, none, none);
    // Entered after the records are in place, because the rows are made when the report is shown.
    w.step = Wizard::report;
    auto& panel = w.getReportPanel();
    ASSERT_EQ (panel.items.size(), 3u);

    const auto grey = DiagnosticsColours::notRun, green = DiagnosticsColours::passed, orange = DiagnosticsColours::issues;
    EXPECT_EQ (panel.items[0]->label, "Device 1 (First)");
    EXPECT_EQ (panel.items[0]->firmwareColour, green);
    EXPECT_EQ (panel.items[0]->memoryColour, orange);
    EXPECT_EQ (panel.items[0]->buttonColour, grey);
    EXPECT_EQ (panel.items[1]->label, "Device 2 (Second)");
    EXPECT_EQ (panel.items[1]->firmwareColour, grey);
    EXPECT_EQ (panel.items[1]->buttonColour, orange);
    EXPECT_EQ (panel.items[2]->buttonColour, green);
    // Rows are 32 high, so the second begins at y 32.
    EXPECT_EQ (panel.items[1]->getBounds(), juce::Rectangle<int> (0, 32, 391, 32));
    // Three rows need 3 x 32 = 96, more than the 85 that the viewport shows, which is why the
    // scroll bar is expected below.
    EXPECT_EQ (panel.viewport.getBounds(), juce::Rectangle<int> (24, 14, 396, 85));
    EXPECT_GT (panel.viewport.getVerticalScrollBar().isVisible() ? 1 : 0, 0) << "three rows scroll";

    // The icons are drawn in their colours: the first row's memory gear is orange.
    const auto image = panel.items[0]->createComponentSnapshot (panel.items[0]->getLocalBounds());
    int orangePixels = 0;
    // Scans 22 x 21 = 462 pixels around the memory icon. Asking for more than 40, each within a
    // tolerance of 30, allows for the icon's gaps and its blended edges.
    for (int y = 5; y < 27; ++y)
        for (int x = 304; x < 325; ++x)
            orangePixels += testing_support::coloursClose (image.getPixelAt (x, y), orange, 30) ? 1 : 0;
    EXPECT_GT (orangePixels, 40);

    // Rows are rebuilt at every showing, from the records of now.
    w.reports.erase (3);
    // Leaves the report, so that setting it again is a new showing; the erase alone is not
    // expected to change the rows.
    w.step = Wizard::waitForDevice;
    w.step = Wizard::report;
    EXPECT_EQ (panel.items.size(), 2u);
}

TEST_F (DiagnosticsRig, DoneShowsTheVerdictAndContactSupportOpensTheSupportPage)
{
    // Takes the place of the real desktop opener and keeps the addresses, so the click below opens
    // no browser.
    testing_support::RecordingDesktopOpener opener;
    auto& done = wizard().getDonePanel();
    done.setOpener (opener);
    open();
    auto& w = wizard();

    w.step = Wizard::done;
    EXPECT_FALSE (done.issuesFound) << "no record: no issues";
    EXPECT_FALSE (done.reportView.isVisible());
    EXPECT_FALSE (done.contactSupportButton.isEnabled()) << "no site set";

    // Steps away from the done panel, so that the new record is judged when the panel is entered
    // again.
    w.step = Wizard::report;
    w.reports[4] = makeReport (1, "Unit", juce::StringArray ("Comms failure."), none, none);
    w.step = Wizard::done;
    EXPECT_TRUE (done.issuesFound);
    EXPECT_TRUE (done.reportView.isVisible());
    EXPECT_EQ (done.reportView.getText(), "-Device 1 (Unit): Comms failure.");
    ASSERT_NE (done.reportView.getEditor(), nullptr) << "shown in the open window";
    EXPECT_TRUE (done.reportView.getEditor()->isReadOnly());
    EXPECT_EQ (done.contactSupportButton.getBounds(), juce::Rectangle<int> (18, 172, 200, 33));
    EXPECT_EQ (done.closeButton.getBounds(), juce::Rectangle<int> (227, 172, 200, 33));

    // Set while the panel is up: the button has to follow the setting without the step being
    // entered again.
    settings->InformationSiteUrl.set ("support.invalid");
    EXPECT_TRUE (done.contactSupportButton.isEnabled());
    clickShown (done.contactSupportButton);
    // The setting holds a bare host name; the scheme and the path are added to it when the button
    // is clicked.
    EXPECT_EQ (opener.addresses, juce::StringArray ("https://support.invalid/support/contact"));
    EXPECT_TRUE (window().active.get()) << "the wizard stays";

    clickShown (done.closeButton);
    EXPECT_FALSE (window().active.get());
}
