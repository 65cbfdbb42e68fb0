// The Varnel page family on emulated Varnel, Pellan3 and Dolvar units through the real
// session and device objects: the rows by class, gain mode, routing and storage state, the
// heights, the clicks that reach the units, the gain mode popover, the routing bits, the
// timecode confirmations, the transmitter sub-pages with Apply and Discard, and values from
// the units shown without being written back.

#include "VarnelPageRig.h"

#include "devices/Dolvar.h"
#include "devices/VarnelTx.h"

#include "support/CaptionChecks.h"

using namespace wireless_page_testing;
using namespace ostrel_page_testing;
using namespace varnel_page_testing;
using Row = VarnelSettings::Row;

//==============================================================================
// Rows and heights by class.

TEST_F (VarnelPageRig, ReceiverRowsFollowTheGainModeAndTheRouting)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& w = slotOf (rx).wireless;
    auto& page = makeVarnelPage();
    showVarnel (rx);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty()) << "building and binding write nothing";
    EXPECT_EQ (page.getRoleBadge(), "RX");
    EXPECT_EQ (page.getHeight(), 493 + 52);
    EXPECT_TRUE (page.getTimecodePanel().isVisible());
    EXPECT_EQ (page.getTimecodePanel().getBounds(), juce::Rectangle<int> (0, 230, 900, 192));

    const struct
    {
        int mode;
        bool outputGain, preset, headphone, headset, gainwise;
        const char* name;
    } modes[] = {
        {1, true, false, false, false, false, "Manual"},
        {2, false, true, false, false, false, "Preset"},
        {3, false, false, true, false, false, "Headphone"},
        {4, false, false, false, true, true, "Headset"},
        {0, false, false, false, false, false, ""},
        {7, false, false, false, false, false, ""},
    };
    for (const auto& m : modes)
    {
        w.outputGainMode.set ((WirelessDevice::OutputGainMode)m.mode);
        EXPECT_EQ (shown (Row::outputGainRow), m.outputGain) << m.mode;
        EXPECT_EQ (shown (Row::presetRow), m.preset) << m.mode;
        EXPECT_EQ (shown (Row::headphoneVolumeRow), m.headphone) << m.mode;
        EXPECT_EQ (shown (Row::headsetVolumeRow), m.headset) << m.mode;
        EXPECT_EQ (page.showsHeadsetGraphic(), m.headset) << m.mode;
        EXPECT_EQ (shown (Row::gainwiseRow), m.gainwise) << m.mode;
        EXPECT_EQ (shown (Row::micGainRow), m.gainwise) << m.mode;
        EXPECT_EQ (page.getGainInfoIcon().isVisible(), m.gainwise) << m.mode;
        EXPECT_EQ (page.getRowButton (Row::gainModeRow).getButtonText(), m.name) << m.mode;
        EXPECT_EQ (drawableRow (Row::gainModeRow).getNormalImage() != nullptr, m.name[0] != 0) << m.mode;
    }
    for (auto r : {Row::routingRow, Row::gainModeRow, Row::dimRow, Row::buttonModeRow, Row::plugInDetectRow})
        EXPECT_TRUE (shown (r)) << r;
    for (auto r : {Row::ledsRow, Row::recRow, Row::hpfRow, Row::timeoutRow, Row::muteButtonRow})
        EXPECT_FALSE (shown (r)) << r;
    EXPECT_FALSE (page.getDropoutToggle().isVisible());
    EXPECT_FALSE (page.getStorage()->isVisible());

    // Routing: TC 2 to TC 4 disable the Gain Mode row and dim its caption.
    const struct
    {
        int routing;
        const char* text;
        bool gainModeEnabled;
    } routings[] = {{0, "Split", true}, {1, "Merged", true}, {2, "Safety", true}, {3, "TC 1", true}, {4, "TC 2", false}, {5, "TC 3", false}, {6, "TC 4", false}, {7, "TC 5", true}, {11, "", true}};
    for (const auto& r : routings)
    {
        w.routing.set ((VarnelRx::RoutingType)r.routing);
        EXPECT_EQ (page.getRowButton (Row::routingRow).getButtonText(), r.text) << r.routing;
        EXPECT_EQ (page.getRowButton (Row::gainModeRow).isEnabled(), r.gainModeEnabled) << r.routing;
        EXPECT_NEAR (page.getRowCaption (Row::gainModeRow).getAlpha(), r.gainModeEnabled ? 1.0f : 0.5f, 0.01f) << r.routing;
    }
    EXPECT_EQ (page.getRowCaption (Row::routingRow).getText(), "Routing");
    w.timecodeEnabled.set (true);
    EXPECT_EQ (page.getRowCaption (Row::routingRow).getText(), "Routing\n & Timecode");
    EXPECT_TRUE (unitOf (rx).parameterWrites().size() == 0 || unitHeardWrite (unitOf (rx), VarnelRx::timecodeOutputsParameter))
        << "only the record's own changes went out";
}

TEST_F (VarnelPageRig, HeightsAndRowsOfEachClass)
{
    startEngine();
    const struct
    {
        uint16_t product;
        const char* serial;
        const char* badge;
        int height;
        bool timecode, dropout, mute;
    } cases[] = {
        {pellan3ReceiverProduct, "P3RX-1", "RX", 294 + 52, false, false, false},
        {varnelTransmitterProduct, "VTX-1", "TX", 364 + 52, false, true, false},
        {pellan3TransmitterProduct, "P3TX-1", "TX", 364 + 52, false, true, false},
        {dolvarProduct, "DOL-1", "TX", 364 + 52, false, true, true},
    };
    auto& page = makeVarnelPage();
    for (const auto& c : cases)
    {
        const auto key = plugQuiet (c.product, c.serial);
        showVarnel (key);
        EXPECT_TRUE (unitOf (key).parameterWrites().empty()) << c.serial;
        EXPECT_EQ (page.getRoleBadge(), c.badge) << c.serial;
        EXPECT_EQ (page.getHeight(), c.height) << c.serial;
        EXPECT_EQ (page.getTimecodePanel().isVisible(), c.timecode) << c.serial;
        EXPECT_EQ (page.getDropoutToggle().isVisible(), c.dropout) << c.serial;
        EXPECT_EQ (page.getDropoutBackground().isVisible(), c.dropout) << c.serial;
        EXPECT_EQ (shown (Row::muteButtonRow), c.mute) << c.serial;
        const bool transmitter = c.dropout;
        for (auto r : {Row::gainwiseRow, Row::micGainRow, Row::ledsRow, Row::recRow, Row::hpfRow, Row::timeoutRow})
            EXPECT_EQ (shown (r), transmitter) << c.serial << " row " << r;
        EXPECT_EQ (page.getStorage()->isVisible(), transmitter) << c.serial;
        EXPECT_EQ (shown (Row::routingRow), !transmitter) << c.serial;
        EXPECT_EQ (page.getRowCaption (Row::buttonModeRow).getText(), c.product == dolvarProduct ? "Power\nButton" : juce::translate ("BUTTON_MODE"));
        EXPECT_TRUE (page.getPowerButton().isVisible()) << c.serial;
    }

    // A unit in its charging case shows neither the power toggle nor the Diagnostics section.
    const auto tx = plugQuiet (varnelTransmitterProduct, "VTX-2");
    showVarnel (tx);
    slotOf (tx).wireless.nestraPresent.set (true);
    EXPECT_FALSE (page.getPowerButton().isVisible());
    EXPECT_FALSE (page.getDiagnosticsButton().isVisible());
    EXPECT_EQ (page.getHeight(), 364);
    slotOf (tx).wireless.nestraPresent.set (false);
    EXPECT_EQ (page.getHeight(), 416);
    EXPECT_TRUE (page.getDiagnosticsButton().isVisible());

    // An unknown key shows nothing and a click writes nothing.
    showVarnel ({12345, DeviceClass::varnelTx});
    EXPECT_EQ (page.getRoleBadge(), "");
    clickButton (page.getRowButton (Row::recRow));
    EXPECT_TRUE (unitOf (tx).parameterWrites().empty());
}

TEST_F (VarnelPageRig, EveryCaptionShowsWholeOnEachClassAndInTheChargingCase)
{
    startEngine();
    const struct
    {
        uint16_t product;
        const char* serial;
        bool docked;
    } cases[] = {
        {varnelReceiverProduct, "VRX-1", false},
        {pellan3ReceiverProduct, "P3RX-1", false},
        {varnelTransmitterProduct, "VTX-1", false},
        {varnelTransmitterProduct, "VTX-2", true}, // as the tour shows it, in its charging case
        {pellan3TransmitterProduct, "P3TX-1", false},
        {dolvarProduct, "DOL-1", false},
    };
    auto& page = makeVarnelPage();
    page.setVisible (true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.serial);
        const auto key = plugQuiet (c.product, c.serial);
        showVarnel (key);
        slotOf (key).wireless.nestraPresent.set (c.docked);
        // The settings container gives the page its width and keeps the height it asks for.
        page.setSize (1050, page.getHeight());
        EXPECT_TRUE (page.getRowCaption (Row::gainwiseRow).isVisible() || page.getRowCaption (Row::routingRow).isVisible());
        EXPECT_EQ (testing_support::cutOffCaptions (page).joinIntoString ("\n"), "");
    }
}

TEST_F (VarnelPageRig, WhileTheStorageRowCalculatesNoRowCanBeClicked)
{
    startEngine();
    const auto tx = plugQuiet (varnelTransmitterProduct, "VTX-1");
    auto& page = makeVarnelPage();
    showVarnel (tx);
    page.getStorage()->isCalculating.set (true);
    for (auto r : {Row::gainwiseRow, Row::buttonModeRow, Row::ledsRow, Row::recRow, Row::hpfRow, Row::timeoutRow})
        EXPECT_FALSE (page.getRowControl (r).isEnabled()) << r;
    EXPECT_FALSE (page.getDropoutToggle().isEnabled());
    EXPECT_NEAR (page.getDropoutToggle().getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (page.getPowerButton().isEnabled());
    page.getStorage()->isCalculating.set (false);
    EXPECT_TRUE (page.getRowControl (Row::recRow).isEnabled());
    EXPECT_NEAR (page.getDropoutToggle().getAlpha(), 1.0f, 0.01f);
}

//==============================================================================
// Clicks.

TEST_F (VarnelPageRig, RecCyclesAndEachTransmitterClickReachesTheUnit)
{
    startEngine();
    const auto tx = plugQuiet (varnelTransmitterProduct, "VTX-1");
    const auto dolvar = plugQuiet (dolvarProduct, "DOL-1");
    auto& page = makeVarnelPage();

    const struct
    {
        UID key;
        std::vector<int> cycle;
    } cases[] = {{tx, {1, 3, 1, 3}}, {dolvar, {1, 3, 0, 1}}};
    const char* const names[] = {"Off", "Always", "Backup", "Manual"};
    for (const auto& c : cases)
    {
        showVarnel (c.key);
        auto& w = slotOf (c.key).wireless;
        w.recordingMode.set (WirelessTxDevice::recordingOff);
        unitOf (c.key).clearLog();
        for (int expected : c.cycle)
        {
            clickButton (page.getRowButton (Row::recRow));
            EXPECT_EQ ((int)w.recordingMode.get(), expected);
            EXPECT_EQ (page.getRowButton (Row::recRow).getButtonText(), names[expected]);
            EXPECT_TRUE (page.getRowButton (Row::recRow).getToggleState()) << "always toggled on";
        }
        EXPECT_FALSE (unitOf (c.key).parameterWrites().empty()) << "the recording mode reached the unit";
        // A mode the page does not know shows no text; a click gives Always.
        w.recordingMode.set ((WirelessTxDevice::RecordingModeType)9);
        EXPECT_EQ (page.getRowButton (Row::recRow).getButtonText(), "");
        clickButton (page.getRowButton (Row::recRow));
        EXPECT_EQ ((int)w.recordingMode.get(), 1);
    }

    // HPF 0, 1, 2, back to 0; the unit hears parameter 37.
    showVarnel (tx);
    auto& record = slotOf (tx);
    unitOf (tx).clearLog();
    for (int expected : {1, 2, 0})
    {
        clickButton (page.getRowButton (Row::hpfRow));
        EXPECT_EQ ((int)record.highPass.get(), expected);
    }
    EXPECT_TRUE (unitHeardWrite (unitOf (tx), VarnelTx::highPassFilterParameter));
    EXPECT_EQ (page.getRowButton (Row::hpfRow).getButtonText(), "Off");

    // Timeout and Drop Out Markers toggle and reach the unit.
    unitOf (tx).clearLog();
    clickButton (page.getRowButton (Row::timeoutRow));
    EXPECT_TRUE (record.wireless.timeoutEnabled.get());
    EXPECT_EQ (page.getRowButton (Row::timeoutRow).getButtonText(), "On");
    EXPECT_TRUE (unitHeardWrite (unitOf (tx), VarnelTx::timeoutParameter));
    unitOf (tx).clearLog();
    const bool dropout = record.wireless.dropoutEnabled.get();
    clickButton (page.getDropoutToggle());
    EXPECT_EQ (record.wireless.dropoutEnabled.get(), !dropout);
    EXPECT_EQ (page.getDropoutToggle().getToggleState(), !dropout);
    EXPECT_FALSE (unitOf (tx).parameterWrites().empty());

    // Dolvar: the Power Button toggles between its first two modes, without a popover; the
    // MUTE_BUTTON row toggles the mute lock.
    showVarnel (dolvar);
    auto& d = slotOf (dolvar).wireless;
    unitOf (dolvar).clearLog();
    clickButton (page.getRowButton (Row::buttonModeRow));
    EXPECT_EQ ((int)d.buttonMode.get(), 1);
    EXPECT_EQ (countCallOuts(), 0);
    clickButton (page.getRowButton (Row::buttonModeRow));
    EXPECT_EQ ((int)d.buttonMode.get(), 0);
    EXPECT_TRUE (unitHeardWrite (unitOf (dolvar), Dolvar::buttonMarkerParameter));
    unitOf (dolvar).clearLog();
    const bool locked = d.lockMute.get();
    clickButton (page.getRowButton (Row::muteButtonRow));
    EXPECT_EQ (d.lockMute.get(), !locked);
    EXPECT_EQ (page.getRowButton (Row::muteButtonRow).getButtonText(), !locked ? "None" : juce::translate ("MUTE"));
    EXPECT_TRUE (unitHeardWrite (unitOf (dolvar), Dolvar::lockMuteParameter));

    // A Varnel transmitter's button mode opens the popover.
    showVarnel (tx);
    clickButton (page.getRowButton (Row::buttonModeRow));
    EXPECT_EQ (countCallOuts(), 1);
    showVarnel (emptySessionKey);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (countCallOuts(), 0) << "rebinding dismisses the popover";
}

TEST_F (VarnelPageRig, GainwiseAndMicGainOnATransmitter)
{
    startEngine();
    const auto tx = plugQuiet (varnelTransmitterProduct, "VTX-1");
    auto& w = slotOf (tx).wireless;
    w.gainwiseLevel.set (20);
    w.gainwiseMode.set ((WirelessDevice::GainwiseMode)22);
    auto& page = makeVarnelPage();
    showVarnel (tx);
    unitOf (tx).clearLog();
    EXPECT_EQ (page.getMicGain().value.get(), 20);
    EXPECT_TRUE (page.getMicGain().isEnabled());

    // Off -> Auto -> Dynamic -> the manual gain again.
    clickButton (page.getRowButton (Row::gainwiseRow));
    EXPECT_EQ ((int)w.gainwiseMode.get(), 0);
    EXPECT_EQ (page.getRowButton (Row::gainwiseRow).getButtonText(), "Auto");
    EXPECT_FALSE (page.getMicGain().isEnabled()) << "Auto leaves the manual gain alone";
    EXPECT_NEAR (page.getRowCaption (Row::micGainRow).getAlpha(), 0.5f, 0.01f);
    clickButton (page.getRowButton (Row::gainwiseRow));
    EXPECT_EQ ((int)w.gainwiseMode.get(), 1);
    EXPECT_EQ (page.getMicGain().value.get(), 20) << "the stored manual gain is shown";
    clickButton (page.getRowButton (Row::gainwiseRow));
    EXPECT_EQ ((int)w.gainwiseMode.get(), 22);
    EXPECT_FALSE (unitOf (tx).parameterWrites().empty());

    // A user's step writes the gain and the mode.
    clickButton (page.getMicGain().getPlusButton());
    EXPECT_EQ ((int)w.gainwiseLevel.get(), 21);
    EXPECT_EQ ((int)w.gainwiseMode.get(), 23);

    // A stored gain beyond the range comes back clamped from Dynamic.
    w.gainwiseMode.set ((WirelessDevice::GainwiseMode)1);
    w.gainwiseLevel.set (40);
    clickButton (page.getRowButton (Row::gainwiseRow));
    EXPECT_EQ ((int)w.gainwiseMode.get(), 32);
}

TEST_F (VarnelPageRig, TheUnitsOwnGainwiseValuesAreShownAndNeverWrittenBack)
{
    startEngine();
    const auto tx = plugQuiet (varnelTransmitterProduct, "VTX-1");
    auto& page = makeVarnelPage();
    showVarnel (tx);
    auto& unit = deviceOf (tx);
    auto& gainwise = dynamic_cast<WirelessGainwise&> (unit);
    for (int mode : {14, 40})
    {
        unitOf (tx).clearLog();
        {
            // As a read from the unit stores them.
            const juce::ScopedValueSetter<bool> fromUnit (unit.applyingDeviceValues, true);
            gainwise.gainwiseMode.set ((WirelessDevice::GainwiseMode)mode);
        }
        testing_support::deliverPostedMessages();
        EXPECT_EQ (page.getMicGain().value.get(), mode - 2) << mode;
        EXPECT_EQ (page.getRowButton (Row::gainwiseRow).getButtonText(), "Off") << mode;
        EXPECT_TRUE (unitOf (tx).parameterWrites().empty()) << "showing mode " << mode << " writes nothing";
        EXPECT_EQ ((int)slotOf (tx).wireless.gainwiseMode.get(), mode);
    }
}

//==============================================================================
// Receiver: the gain mode popover, the routing popup, the timecode panel.

TEST_F (VarnelPageRig, GainModePopoverOffersTwoOrFourModesAndChoosingWrites)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& w = slotOf (rx).wireless;
    w.outputGainMode.set (WirelessDevice::outputGainManual);
    auto& page = makeVarnelPage();
    showVarnel (rx);
    auto& popover = page.getGainModePopover();

    const struct
    {
        int routing;
        size_t items;
        int height;
    } cases[] = {{0, 4, 156}, {3, 2, 78}, {7, 2, 78}, {2, 4, 156}};
    for (const auto& c : cases)
    {
        w.routing.set ((VarnelRx::RoutingType)c.routing);
        clickButton (page.getRowButton (Row::gainModeRow));
        EXPECT_EQ (countCallOuts(), 1) << c.routing;
        EXPECT_EQ (popover.getItems().size(), c.items) << c.routing;
        EXPECT_EQ (popover.getHeight(), c.height) << c.routing;
        EXPECT_EQ (popover.getWidth(), 126) << c.routing;
        closeCallOuts();
    }

    // The item of the current mode is selected; a mode from the unit moves the selection.
    w.routing.set (VarnelRx::routingSplit);
    clickButton (page.getRowButton (Row::gainModeRow));
    ASSERT_EQ (popover.getItems().size(), 4u);
    EXPECT_TRUE (popover.getItems()[0]->selected.get());
    w.outputGainMode.set (WirelessDevice::outputGainPreset);
    EXPECT_FALSE (popover.getItems()[0]->selected.get());
    EXPECT_TRUE (popover.getItems()[1]->selected.get());
    EXPECT_EQ (popover.getItems()[3]->getName(), "Headset");

    // Choosing an item writes the mode and closes the box.
    unitOf (rx).clearLog();
    popover.getItems()[3]->triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ ((int)w.outputGainMode.get(), 4);
    EXPECT_EQ (countCallOuts(), 0);
    EXPECT_FALSE (unitOf (rx).parameterWrites().empty());
    EXPECT_TRUE (shown (Row::headsetVolumeRow));

    // The current mode's item is drawn dark, the others lighter; choosing it closes the box
    // and changes nothing.
    clickButton (page.getRowButton (Row::gainModeRow));
    ASSERT_EQ (popover.getItems().size(), 4u);
    auto& current = *popover.getItems()[3];
    auto& other = *popover.getItems()[0];
    EXPECT_EQ (current.createComponentSnapshot (current.getLocalBounds()).getPixelAt (2, 2), juce::Colour (0xff353535u));
    EXPECT_EQ (other.createComponentSnapshot (other.getLocalBounds()).getPixelAt (2, 2), juce::Colour (0xff545554u));
    unitOf (rx).clearLog();
    current.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (countCallOuts(), 0);
    EXPECT_EQ ((int)w.outputGainMode.get(), 4);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());

    // A routing change dismisses an open gain mode box.
    clickButton (page.getRowButton (Row::gainModeRow));
    EXPECT_EQ (countCallOuts(), 1);
    w.routing.set ((VarnelRx::RoutingType)4);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (countCallOuts(), 0);
}

TEST_F (VarnelPageRig, RoutingApplyChangesOnlyThePopupsBitsOfTheTimecodeByte)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& w = slotOf (rx).wireless;
    auto& page = makeVarnelPage();
    showVarnel (rx);
    auto& popup = page.getRoutingPopup();

    const struct
    {
        uint8_t before;
        uint8_t mask;
        int routing;
        uint8_t after;
    } cases[] = {
        {0x00, 0x01, 3, 0x01},
        {0x80, 0x04, 5, 0x84},
        {0xe3, 0x10, 7, 0xf0},
        {0x9f, 0x00, 1, 0x80},
        {0x60, 0xff, 4, 0x7f},
    };
    for (const auto& c : cases)
    {
        w.timecodeConfig.set (c.before);
        clickButton (page.getRowButton (Row::routingRow));
        EXPECT_TRUE (popup.isVisible());
        popup.showModeMask.set (c.mask);
        popup.selectedRouting.set ((VarnelRx::RoutingType)c.routing);
        popup.applyRequested();
        EXPECT_EQ ((int)w.timecodeConfig.get(), (int)c.after) << (int)c.before << " " << (int)c.mask;
        EXPECT_EQ ((int)w.routing.get(), c.routing);
    }

    // The Modes button opens the popup on a timecode routing; rebinding closes it.
    w.routing.set (VarnelRx::routingMerged);
    w.timecodeEnabled.set (true);
    page.getTimecodePanel().getModesButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ ((int)popup.selectedRouting.get(), 3);
    EXPECT_TRUE (popup.timecodeAvailable.get());
    EXPECT_TRUE (popup.isOnDesktop());
    showVarnel (emptySessionKey);
    EXPECT_FALSE (popup.isOnDesktop());
}

TEST_F (VarnelPageRig, TimecodeConfirmationsOnlyContinueActs)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& w = slotOf (rx).wireless;
    auto& page = makeVarnelPage();
    showVarnel (rx);
    auto& panel = page.getTimecodePanel();

    // Off: everything but the switch disabled, the Real Time switch and Reset dimmed.
    EXPECT_FALSE (panel.getModesButton().isEnabled());
    EXPECT_FALSE (panel.getFrameRateBox().isEnabled());
    EXPECT_NEAR (panel.getRealTimeSwitch().getAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR (panel.getResetButton().getAlpha(), 0.5f, 0.01f);

    // Turning timecode on never asks.
    clickButton (panel.getTimecodeSwitch());
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_TRUE (w.timecodeEnabled.get());
    EXPECT_TRUE (panel.getTimecodeSwitch().getToggleState());
    EXPECT_TRUE (panel.getResetButton().isEnabled());

    // Turning it off asks; Cancel leaves it on, Continue turns it off.
    clickButton (panel.getTimecodeSwitch());
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alertMessage (*alert), "Are you sure you want to turn off timecode?\nThis will delete all current timecode settings from the RX");
    EXPECT_EQ (alert->getNumButtons(), 2);
    ASSERT_TRUE (answerAlert ("Cancel"));
    EXPECT_TRUE (w.timecodeEnabled.get());
    EXPECT_TRUE (panel.getTimecodeSwitch().getToggleState());
    clickButton (panel.getTimecodeSwitch());
    ASSERT_TRUE (answerAlert ("Continue"));
    EXPECT_FALSE (w.timecodeEnabled.get());
    w.timecodeEnabled.set (true);

    // Real Time asks each way.
    clickButton (panel.getRealTimeSwitch());
    ASSERT_NE (openAlert(), nullptr);
    EXPECT_EQ (alertMessage (*openAlert()), "Changing this mode will interfere with any ongoing recordings. Do you want to continue?");
    EXPECT_TRUE (static_cast<juce::Component&> (*openAlert()).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (w.timecodeRealTime.get()) << "Escape is Cancel";
    clickButton (panel.getRealTimeSwitch());
    ASSERT_TRUE (answerAlert ("Continue"));
    EXPECT_TRUE (w.timecodeRealTime.get());
    EXPECT_FALSE (panel.getResetButton().isEnabled()) << "no reset in real time";

    // The frame rate asks with the message of the mode; Cancel puts the box back.
    const struct
    {
        bool realTime;
        const char* message;
    } rates[] = {{true, "This will start a new recording. Do you want to continue?"},
                 {false, "This will reset your timecode to 00:00:00:00 and start a new recording."}};
    for (const auto& r : rates)
    {
        w.timecodeRealTime.set (r.realTime);
        w.frameRate.set (VarnelRx::fps24);
        panel.getFrameRateBox().setSelectedId (3, juce::sendNotificationSync);
        ASSERT_NE (openAlert(), nullptr);
        EXPECT_EQ (alertMessage (*openAlert()), r.message);
        ASSERT_TRUE (answerAlert ("Cancel"));
        EXPECT_EQ ((int)w.frameRate.get(), 1);
        EXPECT_EQ (panel.getFrameRateBox().getSelectedId(), 2) << "Cancel puts the previous rate back";
        EXPECT_EQ (openAlert(), nullptr) << "without a second confirmation";
        panel.getFrameRateBox().setSelectedId (6, juce::sendNotificationSync);
        ASSERT_TRUE (answerAlert ("Continue"));
        EXPECT_EQ ((int)w.frameRate.get(), 5);
    }

    // A rate from the unit moves the box without asking; one the box does not know selects nothing.
    w.frameRate.set (VarnelRx::fps2997Drop);
    EXPECT_EQ (panel.getFrameRateBox().getSelectedId(), 4);
    EXPECT_EQ (openAlert(), nullptr);
    w.frameRate.set ((VarnelRx::FrameRate)9);
    EXPECT_EQ (panel.getFrameRateBox().getSelectedId(), 0);
    EXPECT_EQ (openAlert(), nullptr);

    // Reset asks and, confirmed, reaches the receiver.
    w.timecodeRealTime.set (false);
    w.frameRate.set (VarnelRx::fps25);
    int resets = 0;
    sigslot::scoped_connection counting = w.timecodeReset.connect ([&resets]
                                                                   { ++resets; });
    unitOf (rx).clearLog();
    clickButton (panel.getResetButton());
    ASSERT_NE (openAlert(), nullptr);
    EXPECT_EQ (alertMessage (*openAlert()), "This will reset your timecode to 00:00:00:00");
    ASSERT_TRUE (answerAlert ("Continue"));
    EXPECT_EQ (resets, 1);
    EXPECT_TRUE (unitHeardWrite (unitOf (rx), VarnelRx::timecodeRecordParameter));
}

TEST_F (VarnelPageRig, AnOpenConfirmationIsCancelledByARebindAndByTheDestructor)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& w = slotOf (rx).wireless;
    w.timecodeEnabled.set (true);
    auto& page = makeVarnelPage();
    showVarnel (rx);
    unitOf (rx).clearLog();

    clickButton (page.getTimecodePanel().getTimecodeSwitch());
    ASSERT_NE (openAlert(), nullptr);
    showVarnel (emptySessionKey);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_TRUE (w.timecodeEnabled.get()) << "a cancelled confirmation changes nothing";

    showVarnel (rx);
    clickButton (page.getTimecodePanel().getResetButton());
    ASSERT_NE (openAlert(), nullptr);
    varnel.reset();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());
}

TEST_F (VarnelPageRig, ARebindCancelsOnlyThePagesOwnQuestions)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& w = slotOf (rx).wireless;
    w.timecodeEnabled.set (true);
    auto& page = makeVarnelPage();
    showVarnel (rx);

    // Another window's question, open before the page's (as the firmware window's would be).
    testing_support::OtherWindowsQuestion question ("Are you sure?", "No", "Yes");
    auto& other = question.window;
    const int& otherResult = question.result;

    clickButton (page.getTimecodePanel().getTimecodeSwitch());
    juce::Component::SafePointer<juce::AlertWindow> own (openAlert());
    ASSERT_NE (own.getComponent(), nullptr);
    ASSERT_NE (own.getComponent(), other.getComponent());

    showVarnel (emptySessionKey);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (own.getComponent(), nullptr) << "the page's own question goes";
    ASSERT_NE (other.getComponent(), nullptr) << "another window's question stays";
    EXPECT_TRUE (other->isCurrentlyModal());
    EXPECT_EQ (otherResult, -1);
    EXPECT_TRUE (w.timecodeEnabled.get());

    other->exitModalState (0);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (otherResult, 0);
}

//==============================================================================
// Values from the unit the page cannot show are shown safely and never written back.

TEST_F (VarnelPageRig, BadValuesAreShownSafelyAndNothingIsWritten)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    const auto tx = plugQuiet (varnelTransmitterProduct, "VTX-1");
    auto& page = makeVarnelPage();
    showVarnel (rx);
    auto& receiver = dynamic_cast<VarnelRx&> (deviceOf (rx));
    // As a read from the unit stores its values.
    auto fromUnit = [] (WirelessDevice& unit, auto&& store)
    {
        const juce::ScopedValueSetter<bool> reading (unit.applyingDeviceValues, true);
        store();
        testing_support::deliverPostedMessages();
    };
    unitOf (rx).clearLog();
    fromUnit (receiver, [&]
              { receiver.routing.set ((VarnelRx::RoutingType)11); });
    EXPECT_EQ (page.getRowButton (Row::routingRow).getButtonText(), "");
    EXPECT_EQ (drawableRow (Row::routingRow).getNormalImage(), nullptr);
    for (int mode : {0, 7})
    {
        fromUnit (receiver, [&]
                  { receiver.outputGainMode.set ((WirelessDevice::OutputGainMode)mode); });
        EXPECT_EQ (page.getRowButton (Row::gainModeRow).getButtonText(), "") << mode;
    }
    fromUnit (receiver, [&]
              {
                  receiver.outputGainMode.set (WirelessDevice::outputGainHeadset);
                  receiver.headsetLevel.set (99);
                  receiver.frameRate.set ((VarnelRx::FrameRate)9);
                  receiver.gainwiseMode.set ((WirelessDevice::GainwiseMode)40); });
    EXPECT_EQ (page.getHeadsetVolume().value.get(), 99);
    EXPECT_EQ (page.getTimecodePanel().getFrameRateBox().getSelectedId(), 0);
    EXPECT_EQ (page.getMicGain().value.get(), 38);
    fromUnit (receiver, [&]
              {
                  receiver.outputGainMode.set (WirelessDevice::outputGainPreset);
                  receiver.presetGain.set ((WirelessDevice::OutputPresetGain)12); });
    EXPECT_EQ (page.getRowButton (Row::presetRow).getButtonText(), "") << "an index outside the ten presets names none";
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());
    EXPECT_EQ ((int)slotOf (rx).wireless.routing.get(), 11);
    EXPECT_EQ ((int)slotOf (rx).wireless.headsetVolume.get(), 99);

    showVarnel (tx);
    auto& transmitter = dynamic_cast<VarnelTx&> (deviceOf (tx));
    unitOf (tx).clearLog();
    fromUnit (transmitter, [&]
              {
                  transmitter.highPassFilter.set ((HighPassFiltrable)3);
                  transmitter.gainwiseMode.set ((WirelessDevice::GainwiseMode)40); });
    EXPECT_EQ (page.getRowButton (Row::hpfRow).getButtonText(), "");
    EXPECT_EQ ((int)slotOf (tx).highPass.get(), 3);
    EXPECT_EQ (page.getMicGain().value.get(), 38);
    EXPECT_TRUE (unitOf (tx).parameterWrites().empty());
}

//==============================================================================
// Transmitter sub-pages, Apply and Discard.

TEST_F (VarnelPageRig, SubPagesOnlyForTheVarnelFamilyFromTheReceiversReports)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& page = makeVarnelPage();
    showVarnel (rx);
    const int own = 493 + 52;
    EXPECT_EQ (page.getTransmitterPage (0), nullptr);

    // Only TX 2: one sub-page, directly below the receiver's own sections.
    const auto tx2 = reportTransmitter (rx, 1, 86);
    ASSERT_NE (page.getTransmitterPage (1), nullptr);
    EXPECT_EQ (page.getTransmitterPage (0), nullptr);
    EXPECT_EQ (page.getHeight(), own + 209);
    page.setSize (900, page.getHeight());
    EXPECT_EQ (page.getTransmitterPage (1)->getBounds(), juce::Rectangle<int> (0, own + 7, 900, 202));
    auto& sub = *page.getTransmitterPage (1);
    EXPECT_EQ (sub.deviceKey.get(), tx2);
    EXPECT_EQ (sub.getRoleBadge(), "TX 2");
    EXPECT_FALSE (sub.getStorage()->isVisible());
    EXPECT_FALSE (sub.getDropoutToggle().isVisible());
    EXPECT_FALSE (sub.getPowerButton().isVisible());
    EXPECT_FALSE (sub.getDiagnosticsButton().isVisible());
    EXPECT_FALSE (sub.getClockButton().isVisible());
    EXPECT_TRUE (sub.getRowControl (Row::hpfRow).isVisible());
    EXPECT_FALSE (sub.getRowControl (Row::muteButtonRow).isVisible());

    // Types: 95 and 99 get one (Dolvar rows for 99), 30 none.
    const struct
    {
        uint16_t type;
        bool subPage, dolvar;
    } types[] = {{95, true, false}, {99, true, true}, {30, false, false}, {105, false, false}};
    for (const auto& t : types)
    {
        reportTransmitter (rx, 0, t.type);
        session().deviceListChanged (tx2);
        ASSERT_EQ (page.getTransmitterPage (0) != nullptr, t.subPage) << t.type;
        if (t.subPage)
        {
            EXPECT_EQ (page.getTransmitterPage (0)->getRoleBadge(), "TX 1");
            EXPECT_EQ (page.getTransmitterPage (0)->getRowControl (Row::muteButtonRow).isVisible(), t.dolvar) << t.type;
        }
        EXPECT_EQ (page.getHeight(), own + 209 * (t.subPage ? 2 : 1)) << t.type;
    }

    // A Dolvar sub-page's button toggles without a popover; its REC cycle is Dolvar's.
    reportTransmitter (rx, 0, 99);
    session().deviceListChanged (tx2);
    auto& dolvar = *page.getTransmitterPage (0);
    auto& d = slotOf (dolvar.deviceKey.get()).wireless;
    d.recordingMode.set (WirelessTxDevice::recordingButton);
    clickButton (dolvar.getRowButton (Row::recRow));
    EXPECT_EQ ((int)d.recordingMode.get(), 0);
    d.buttonMode.set (WirelessDevice::buttonNone);
    clickButton (dolvar.getRowButton (Row::buttonModeRow));
    EXPECT_EQ ((int)d.buttonMode.get(), 1);
    EXPECT_EQ (countCallOuts(), 0);

    // A transmitter leaving takes its sub-page along.
    reportAbsent (rx, 1);
    EXPECT_EQ (page.getTransmitterPage (1), nullptr);
    EXPECT_EQ (page.getHeight(), own + 209);

    // The Pellan3 receiver: no timecode panel, 294 high (plus Diagnostics).
    const auto p3 = plugQuiet (pellan3ReceiverProduct, "P3RX-1");
    showVarnel (p3);
    EXPECT_FALSE (page.getTimecodePanel().isVisible());
    EXPECT_EQ (page.getHeight(), 294 + 52);
}

TEST_F (VarnelPageRig, ARecordingEditIsListedAndApplyLocksRecThenReachesTheTransmitter)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& page = makeVarnelPage();
    showVarnel (rx);
    const auto tx1 = reportTransmitter (rx, 0, 86);
    const auto tx2 = reportTransmitter (rx, 1, 95);
    auto* sub1 = page.getTransmitterPage (0);
    auto* sub2 = page.getTransmitterPage (1);
    ASSERT_NE (sub1, nullptr);
    ASSERT_NE (sub2, nullptr);
    EXPECT_FALSE (sub1->getApplyButton().isVisible());
    unitOf (rx).clearLog();

    // A REC click on a sub-page is held: the session lists it, Apply and Discard show.
    clickButton (sub1->getRowButton (Row::recRow));
    EXPECT_EQ ((int)slotOf (tx1).wireless.recordingMode.get(), 1);
    const auto pending = session().pendingTransmitterKeys.get();
    EXPECT_NE (std::find (pending.begin(), pending.end(), tx1), pending.end());
    EXPECT_TRUE (sub1->getApplyButton().isVisible());
    EXPECT_TRUE (sub1->getDiscardButton().isVisible());
    EXPECT_FALSE (sub2->getApplyButton().isVisible());
    EXPECT_NE (relayedOf (rx, 0).recordingMode.get(), WirelessTxDevice::recordingAlways) << "held until applied";

    // Discard on the other sub-page clears the list and both sub-pages.
    clickButton (sub2->getRowButton (Row::recRow));
    EXPECT_TRUE (sub2->getApplyButton().isVisible());
    clickButton (sub2->getDiscardButton());
    EXPECT_TRUE (session().pendingTransmitterKeys.get().empty());
    EXPECT_FALSE (sub1->getApplyButton().isVisible());
    EXPECT_FALSE (sub2->getApplyButton().isVisible());

    // Apply: the notice's one button; Escape applies like Continue.
    clickButton (sub1->getRowButton (Row::recRow));
    ASSERT_TRUE (sub1->getApplyButton().isVisible());
    clickButton (sub1->getApplyButton());
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alertMessage (*alert), "Changing the recording mode will interfere with ongoing recordings on paired transmitters.");
    EXPECT_EQ (alert->getNumButtons(), 1);
    ASSERT_NE (alertButton (*alert, "Continue"), nullptr);
    EXPECT_EQ (alertButton (*alert, "Continue")->getWidth(), 112);
    EXPECT_TRUE (static_cast<juce::Component&> (*alert).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (sub1->getApplyButton().isVisible());
    EXPECT_TRUE (sub1->isApplyLocked());
    EXPECT_FALSE (sub1->getRowControl (Row::recRow).isEnabled()) << "REC is locked after Apply";
    EXPECT_FALSE (unitOf (rx).parameterWrites().empty()) << "the applied settings went to the receiver";
    EXPECT_EQ (relayedOf (rx, 0).recordingMode.get(), slotOf (tx1).wireless.recordingMode.get());

    // A pending notification within the lock leaves the buttons hidden; the page's own timer ends the lock.
    sub1->pendingKeysChanged ({tx1});
    EXPECT_FALSE (sub1->getApplyButton().isVisible());
    const auto until = juce::Time::getMillisecondCounter() + 6000;
    while (sub1->isApplyLocked() && juce::Time::getMillisecondCounter() < until)
        testing_support::deliverPostedMessages();
    EXPECT_FALSE (sub1->isApplyLocked());
    EXPECT_TRUE (sub1->getRowControl (Row::recRow).isEnabled());
    sub1->pendingKeysChanged ({tx1});
    EXPECT_TRUE (sub1->getApplyButton().isVisible()) << "after the lock a listing shows them again";
    (void)tx2;
}

TEST_F (VarnelPageRig, ADeviceListChangeCancelsAnOpenNoticeAndSendsNothing)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& page = makeVarnelPage();
    showVarnel (rx);
    const auto tx1 = reportTransmitter (rx, 0, 86);
    clickButton (page.getTransmitterPage (0)->getRowButton (Row::recRow));
    clickButton (page.getTransmitterPage (0)->getApplyButton());
    ASSERT_NE (openAlert(), nullptr);
    unitOf (rx).clearLog();
    session().deviceListChanged (tx1);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (openAlert(), nullptr);
    ASSERT_NE (page.getTransmitterPage (0), nullptr) << "rebuilt";
    EXPECT_TRUE (page.getTransmitterPage (0)->getApplyButton().isVisible()) << "still listed";
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty()) << "a cancelled notice sends nothing";

    // The receiver's own open confirmation is about the receiver, which stays: a rebuild of
    // the sub-pages leaves it up, and its Cancel still changes nothing.
    slotOf (rx).wireless.timecodeEnabled.set (true);
    clickButton (page.getTimecodePanel().getTimecodeSwitch());
    juce::Component::SafePointer<juce::AlertWindow> own (openAlert());
    ASSERT_NE (own.getComponent(), nullptr);
    session().deviceListChanged (tx1);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (openAlert(), own.getComponent());
    ASSERT_TRUE (answerAlert ("Cancel"));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_TRUE (slotOf (rx).wireless.timecodeEnabled.get());
}

TEST_F (VarnelPageRig, ReceiverClicksReachTheReceiverAndTheMarkOpensTheExplainer)
{
    startEngine();
    const auto rx = plugQuiet (varnelReceiverProduct, "VRX-1");
    auto& w = slotOf (rx).wireless;
    w.backLight.set (0);
    w.plugInDetect.set (false);
    w.outputGainMode.set (WirelessDevice::outputGainManual);
    w.fineGain.set ((WirelessDevice::OutputFineGain)5);
    auto& page = makeVarnelPage();
    showVarnel (rx);
    unitOf (rx).clearLog();
    EXPECT_TRUE (page.getRowButton (Row::dimRow).getToggleState());
    EXPECT_EQ (page.getRowButton (Row::dimRow).getButtonText(), "Auto");

    const struct
    {
        Row row;
        std::function<int()> value;
        int after;
    } clicks[] = {
        {Row::dimRow, [&w]
         { return (int)w.backLight.get(); },
         1},
        {Row::dimRow, [&w]
         { return (int)w.backLight.get(); },
         0},
        {Row::plugInDetectRow, [&w]
         { return (int)w.plugInDetect.get(); },
         1},
    };
    for (const auto& c : clicks)
    {
        clickButton (page.getRowButton (c.row));
        EXPECT_EQ (c.value(), c.after) << c.row;
    }
    EXPECT_EQ (page.getRowButton (Row::plugInDetectRow).getButtonText(), "On");
    EXPECT_FALSE (unitOf (rx).parameterWrites().empty());

    // The two-way linked controls: a user's step reaches the record, the record the control.
    EXPECT_EQ ((int)page.getOutputGainControl().value.get(), 5);
    clickButton (page.getOutputGainControl().getPlusButton());
    EXPECT_EQ ((int)w.fineGain.get(), 6);
    w.outputGainMode.set (WirelessDevice::outputGainHeadphone);
    w.headphoneVolume.set (4);
    EXPECT_EQ (page.getHeadphoneVolume().value.get(), 4);
    clickButton (page.getHeadphoneVolume().getPlusButton());
    EXPECT_EQ ((int)w.headphoneVolume.get(), 5);

    // The Gain Mode explainer: Varnel's, or Pellan's for a Pellan3 transmitter.
    w.outputGainMode.set (WirelessDevice::outputGainHeadset);
    ASSERT_TRUE (page.getGainInfoIcon().isVisible());
    EXPECT_TRUE (page.openGainExplainer());
    const auto p3 = plugQuiet (pellan3TransmitterProduct, "P3TX-1");
    showVarnel (p3);
    EXPECT_TRUE (page.openGainExplainer());
    EXPECT_EQ (opener.addresses, (juce::StringArray{"https://info.example/varnel-gain-mode-explainer", "https://info.example/pellan-gainwise"}));
}
