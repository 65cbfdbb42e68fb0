// The Ostrel page, its transmitter panels, the pairing rows and the volume stepper, on
// emulated Ostrel and Lumeo units through the real session and device objects: the tiles
// by class, the panels by transmitter type, the Gainwise and manual gain writes that reach
// the unit, the pairing states, and values from the unit that are shown but never written
// back.

#include "OstrelPageRig.h"

using namespace wireless_page_testing;
using namespace ostrel_page_testing;

namespace
{
/** A press the component hands to its listener, as a click on `target` delivers it. */
juce::MouseEvent ostrelPressOn (juce::Component& target, juce::Point<float> at = {})
{
    // The target is both the event's component and its originator, which is how a listener on a
    // parent tells what was pressed. The tests pass this event straight to mouseDown(), past the
    // framework's own dispatch, so a handler that must ignore a disabled target has to check that
    // itself.
    return {juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0, 0, 0, 0, 0, &target, &target, {}, at, {}, 1, false};
}
} // namespace

//==============================================================================
TEST_F (OstrelPageRig, TilesAndPlacesByClass)
{
    // makeOstrelPage() starts the engine if there is none, but here the units are plugged before
    // the page is made, so the start comes first.
    startEngine();
    const auto rx = plugPellan2 (ostrelReceiverProduct, "OSRX-1");
    const auto tx = plugPellan2 (ostrelTransmitterProduct, "OSTX-1");
    ASSERT_EQ (rx.deviceClass, DeviceClass::ostrelRx);
    ASSERT_EQ (tx.deviceClass, DeviceClass::ostrelTx);
    auto& page = makeOstrelPage();

    showOstrel (rx);
    EXPECT_EQ (page.getHeight(), OstrelSettings::pageHeight);
    EXPECT_TRUE (page.showsReceiverImage());
    for (auto* b : {&page.getMicButton(), &page.getGainwiseButton(), &page.getModeButton(), &page.getCoarseGainButton(), &page.getLedsButton()})
        EXPECT_TRUE (b->isVisible()) << b->getDescription();
    EXPECT_TRUE (page.getPanel (0).isVisible());
    EXPECT_TRUE (page.getPanel (1).isVisible());
    // The five tiles stand 76 apart, a 56 wide tile and a gap of 20: 40, 116, 192, 268, 344. A
    // change to one place shifts the pattern the next lines check.
    EXPECT_EQ (page.getMicButton().getBounds(), juce::Rectangle<int> (40, 45, 56, 56));
    EXPECT_EQ (page.getGainwiseButton().getX(), 116);
    EXPECT_EQ (page.getModeButton().getX(), 192);
    EXPECT_EQ (page.getCoarseGainButton().getX(), 268);
    EXPECT_EQ (page.getLedsButton().getX(), 344);
    EXPECT_EQ (page.getPanel (0).getBounds(), juce::Rectangle<int> (466, 0, 152, 137));
    EXPECT_EQ (page.getPanel (1).getX(), 674);
    // The icon hangs below the Gainwise tile, whose bottom edge is 45 + 56 = 101. Its offset from
    // the tile differs by layout: 167 - 116 = 51 here, 427 - 377 = 50 for the transmitter.
    EXPECT_EQ (page.getInfoIcon().getBounds(), juce::Rectangle<int> (167, 109, 11, 11));
    EXPECT_EQ (page.getCoarseGainButton().getDescription(), "Level");

    showOstrel (tx);
    EXPECT_FALSE (page.showsReceiverImage());
    for (auto* b : {&page.getMicButton(), &page.getModeButton(), &page.getCoarseGainButton()})
        EXPECT_FALSE (b->isVisible()) << b->getDescription();
    EXPECT_FALSE (page.getPanel (0).isVisible());
    EXPECT_TRUE (page.getGainwiseButton().isVisible());
    EXPECT_TRUE (page.getLedsButton().isVisible());
    // With three tiles hidden the remaining two move together and keep the spacing of 76: 377 + 76
    // = 453.
    EXPECT_EQ (page.getGainwiseButton().getX(), 377);
    EXPECT_EQ (page.getLedsButton().getX(), 453);
    EXPECT_EQ (page.getInfoIcon().getBounds(), juce::Rectangle<int> (427, 109, 11, 11));
    for (auto& tile : page.getHeaderTiles())
    {
        // A header tile may have no button, so the pointer is tested first. Titles of hidden tiles
        // are left out, as their place does not matter.
        if (tile.button != nullptr && tile.button->isVisible())
        {
            EXPECT_EQ (tile.title->getY(), 100);
        }
    }
}

TEST_F (OstrelPageRig, PageClicksReachTheReceiverAndShowingWritesNothing)
{
    startEngine();
    const auto rx = plugPellan2 (ostrelReceiverProduct, "OSRX-1");
    // Polling is switched off so that the values set below stand until the test changes them, and
    // the write log holds what the page causes.
    receiverOf (rx).pollingEnabled.set (false);
    auto& w = slotOf (rx).wireless;
    w.gainwiseMode.set (WirelessDevice::GainwiseMode (0));
    // Setting the mode on the record can itself reach the unit, so the log is emptied after it.
    // The check for no writes then covers just building and binding the page.
    unitOf (rx).clearLog();
    auto& page = makeOstrelPage();
    showOstrel (rx);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty()) << "building and binding write nothing";
    EXPECT_EQ (page.getGainwiseButton().getButtonText(), "Auto");

    // Gainwise: Auto, Dynamic, Off, Auto; each step reaches the receiver's parameter 21.
    for (int expected : {1, 2, 0})
    {
        // Starting from 0, the clicks give 1, 2 and back to 0, so the last step also proves the
        // wrap.
        clickButton (page.getGainwiseButton());
        EXPECT_EQ ((int)w.gainwiseMode.get(), expected);
    }
    EXPECT_EQ (writtenBytes (unitOf (rx), 21), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ (page.getGainwiseButton().getButtonText(), "Auto");

    // A manual gain mode (22) is shown as "Off", and a click leaves it.
    w.gainwiseMode.set (WirelessDevice::GainwiseMode (22));
    EXPECT_EQ (page.getGainwiseButton().getButtonText(), "Off");
    clickButton (page.getGainwiseButton());
    // The receiver's tile steps through 0, 1 and 2 and does nothing from any manual mode such as
    // 22. The transmitter panel differs: there a click in a manual mode goes to Auto.
    EXPECT_EQ ((int)w.gainwiseMode.get(), 22);

    // The built-in microphone.
    unitOf (rx).clearLog();
    w.receiverMic.set (0);
    clickButton (page.getMicButton());
    EXPECT_EQ (w.receiverMic.get(), 1);
    EXPECT_EQ (page.getMicButton().getButtonText(), "On");
    EXPECT_TRUE (page.getMicButton().getToggleState());
    EXPECT_TRUE (unitHeardWrite (unitOf (rx), OstrelRx::builtInMicParameter));

    // Mode offered only while the receiver allows it.
    w.modeSelectable.set (false);
    EXPECT_FALSE (page.getModeButton().isEnabled());
    // The framework stores a component's alpha in 8 bits, so 0.5 comes back as about 0.502 and an
    // exact comparison would fail.
    EXPECT_NEAR (page.getModeTitle().getAlpha(), 0.5f, 0.01f);
    const auto mode = w.mergedMode.get();
    // The handler is called directly because a disabled button would not pass the click on. The
    // page has to refuse the change itself while the mode is not selectable.
    page.buttonClicked (&page.getModeButton());
    EXPECT_EQ (w.mergedMode.get(), mode);
    w.modeSelectable.set (true);
    EXPECT_TRUE (page.getModeButton().isEnabled());

    // A key the session does not know: nothing changes, nothing is written.
    unitOf (rx).clearLog();
    const auto text = page.getGainwiseButton().getButtonText();
    // The class is a valid receiver class and just the id is unknown, so the page cannot find a
    // record to write to. It keeps the last text it showed.
    showOstrel ({424242, DeviceClass::ostrelRx});
    clickButton (page.getGainwiseButton());
    clickButton (page.getMicButton());
    EXPECT_EQ (page.getGainwiseButton().getButtonText(), text);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());
}

TEST_F (OstrelPageRig, InfoIconsOpenTheExplainerOnlyWithASite)
{
    startEngine();
    const auto rx = plugPellan2 (ostrelReceiverProduct, "OSRX-1");
    auto& page = makeOstrelPage();
    showOstrel (rx);
    // Type 68 is one that gives the panel its Gainwise row, and with it the info icon pressed
    // below.
    reportTransmitter (rx, 0, 68);

    page.mouseDown (ostrelPressOn (page.getInfoIcon()));
    page.getPanel (0).mouseDown (ostrelPressOn (page.getPanel (0).getInfoIcon()));
    // Both icons open the same explainer: the site address followed by a fixed path.
    EXPECT_EQ (opener.addresses, (juce::StringArray{"https://info.example/ostrel-gain-mode-explainer", "https://info.example/ostrel-gain-mode-explainer"}));

    opener.addresses.clear();
    // The page was given a pointer to this property, so a change made after it was built has to
    // count at the next press.
    informationSite.set ({});
    page.mouseDown (ostrelPressOn (page.getInfoIcon()));
    page.mouseDown (ostrelPressOn (page)); // a press elsewhere opens nothing either
    EXPECT_TRUE (opener.addresses.isEmpty()) << "an empty site opens nothing";
}

//==============================================================================
TEST_F (OstrelPageRig, PanelRowsByTransmitterType)
{
    startEngine();
    const auto rx = plugPellan2 (ostrelReceiverProduct, "OSRX-1");
    auto& page = makeOstrelPage();
    showOstrel (rx);
    auto& panel = page.getPanel (0);
    EXPECT_EQ (panel.deviceKey.get(), emptySessionKey) << "no transmitter reported yet";
    // An empty slot is drawn at half strength. The image goes to full strength once a transmitter
    // is reported, even one whose type shows no rows.
    EXPECT_FLOAT_EQ (panel.getImageAlpha(), 0.5f);
    EXPECT_FALSE (panel.getGainwiseButton().isVisible());
    EXPECT_FALSE (panel.getPadButton().isVisible());
    EXPECT_FALSE (panel.getMicGainStepper().isVisible());

    const auto key = reportTransmitter (rx, 0, 30);
    ASSERT_EQ (panel.deviceKey.get(), key) << "the receiver's report fills the panel";
    const struct
    {
        // The types fall into four groups: a pad alone (30, 41, 45), Gainwise alone (68), Gainwise
        // with a gain stepper (86, 95, 99), and no rows at all (0xFFFF, 105).
        uint16_t type;
        bool gainwise, pad, stepper;
    } cases[] = {
        {30, false, true, false}, {41, false, true, false}, {45, false, true, false}, {68, true, false, false},
        {86, true, false, true},  {95, true, false, true},  {99, true, false, true},  {0xFFFF, false, false, false},
        {105, false, false, false},
    };
    for (const auto& c : cases)
    {
        // The type is changed on the transmitter object while the panel keeps its key, so the rows
        // have to follow the value and not just the binding.
        relayedOf (rx, 0).transmitterType.set (c.type);
        EXPECT_EQ (panel.getGainwiseButton().isVisible(), c.gainwise) << c.type;
        EXPECT_EQ (panel.getInfoIcon().isVisible(), c.gainwise) << c.type;
        EXPECT_EQ (panel.getPadButton().isVisible(), c.pad) << c.type;
        EXPECT_EQ (panel.getMicGainStepper().isVisible(), c.stepper) << c.type;
        EXPECT_FLOAT_EQ (panel.getImageAlpha(), 1.0f) << c.type;
        // Gainwise sits at 10 to leave room for the stepper and at 48 without it. The place is
        // checked for hidden buttons too, so it depends on the stepper's visibility alone.
        EXPECT_EQ (panel.getGainwiseButton().getX(), c.stepper ? 10 : 48) << c.type;
    }

    // A Pellan2 transmitter's pad: "On" while the lavalier gain is 0; a click writes 1.
    relayedOf (rx, 0).transmitterType.set (45);
    relayedOf (rx, 0).lavGain.set (0);
    EXPECT_EQ (panel.getPadButton().getButtonText(), "On");
    clickButton (panel.getPadButton());
    // The value lives in two places, the session's record for the slot and the receiver's
    // transmitter object. The click changes the record, and the next check proves that the change
    // is passed on.
    EXPECT_EQ (slotOf (key).wireless.lavGain.get(), 1);
    EXPECT_EQ (relayedOf (rx, 0).lavGain.get(), 1) << "the write reaches the transmitter object";

    // A second transmitter appearing fills the TX2 panel without a rebinding of the page.
    const auto before = page.getPanel (0).deviceKey.get();
    const auto second = reportTransmitter (rx, 1, 68);
    EXPECT_EQ (page.getPanel (1).deviceKey.get(), second);
    EXPECT_EQ (page.getPanel (0).deviceKey.get(), before);
    EXPECT_TRUE (page.getPanel (1).getGainwiseButton().isVisible());

    // It leaves: the panel goes back to the no-device key and shows no rows.
    reportAbsent (rx, 1);
    // Clearing the connected flag is enough: the session drops the slot and the panel is unbound,
    // with no call to the page.
    EXPECT_EQ (page.getPanel (1).deviceKey.get(), emptySessionKey);
    EXPECT_FALSE (page.getPanel (1).getGainwiseButton().isVisible());
}

TEST_F (OstrelPageRig, VarnelTransmitterGainwiseAndManualGainReachTheReceiver)
{
    startEngine();
    const auto rx = plugPellan2 (ostrelReceiverProduct, "OSRX-1");
    receiverOf (rx).pollingEnabled.set (false);
    auto& page = makeOstrelPage();
    showOstrel (rx);
    auto& tx = relayedOf (rx, 0);
    // Level and mode are set before the transmitter is reported, so its slot starts in Dynamic
    // with a manual gain of 20 already known. The first click below relies on that 20.
    tx.gainwiseLevel.set (20);
    tx.gainwiseMode.set (WirelessDevice::GainwiseMode (1));
    const auto key = reportTransmitter (rx, 0, 86);
    auto& panel = page.getPanel (0);
    ASSERT_EQ (panel.deviceKey.get(), key);
    auto& w = slotOf (key).wireless;
    EXPECT_EQ (panel.getGainwiseButton().getButtonText(), "Dynamic");
    EXPECT_FALSE (panel.getMicGainStepper().isEnabled()) << "automatic modes leave the stepper off";
    EXPECT_FALSE (panel.getMicGainStepper().getValueLabel().isVisible());

    std::vector<juce::String> changes;
    RecordBinding log;
    // Both properties are logged into one list, which makes the order between them testable. The
    // binding is declared after the list, so it is destroyed before the list its callbacks write
    // to.
    log.follow (w.gainwiseLevel, [&] (uint8_t v)
                { changes.push_back ("level " + juce::String (v)); });
    log.follow (w.gainwiseMode, [&] (WirelessDevice::GainwiseMode m)
                { changes.push_back ("mode " + juce::String ((int)m)); });
    unitOf (rx).clearLog();

    // From Dynamic the next mode is the last manual gain: 20 dB, mode 22.
    clickButton (panel.getGainwiseButton());
    // A manual gain is coded in the mode as gain + 2, so 20 dB gives 22. Modes 0 and 1 are Auto
    // and Dynamic, and the stepper is enabled in manual modes.
    EXPECT_EQ ((int)w.gainwiseMode.get(), 22);
    EXPECT_EQ (panel.getGainwiseButton().getButtonText(), "Off");
    EXPECT_TRUE (panel.getMicGainStepper().isEnabled());
    EXPECT_EQ (panel.getMicGainStepper().value.get(), 20);
    EXPECT_EQ (writtenBytes (unitOf (rx), WirelessTxThruDevice::gainwiseParameterBase), (std::vector<int>{22}));

    // A step to 21 writes the manual gain 21, then the mode 23.
    changes.clear();
    unitOf (rx).clearLog();
    panel.getMicGainStepper().buttonClicked (&panel.getMicGainStepper().getPlusButton());
    // The level has to change before the mode: 20 + 1 = 21 first, then 21 + 2 = 23. Under the
    // Gainwise parameter the receiver gets just the mode byte, as the next line shows.
    EXPECT_EQ (changes, (std::vector<juce::String>{"level 21", "mode 23"}));
    EXPECT_EQ (writtenBytes (unitOf (rx), WirelessTxThruDevice::gainwiseParameterBase), (std::vector<int>{23}));

    // From a manual mode the next click is Auto.
    clickButton (panel.getGainwiseButton());
    // This closes the panel's cycle: Dynamic, the last manual gain, Auto.
    EXPECT_EQ ((int)w.gainwiseMode.get(), 0);
    EXPECT_FALSE (panel.getMicGainStepper().isEnabled());
    // While the mode is automatic a step is not written.
    changes.clear();
    // The value is set directly, since the buttons of a disabled stepper are no way in. In a
    // manual mode 5 would have become level 5 and mode 7; in Auto the record must stay as it is.
    panel.getMicGainStepper().value.set (5);
    EXPECT_TRUE (changes.empty());
}

TEST_F (OstrelPageRig, ValuesFromTheUnitAreShownAndNeverWrittenBack)
{
    startEngine();
    const auto rx = plugPellan2 (ostrelReceiverProduct, "OSRX-1");
    receiverOf (rx).pollingEnabled.set (false);
    auto& page = makeOstrelPage();
    showOstrel (rx);
    const auto key = reportTransmitter (rx, 0, 86);
    auto& panel = page.getPanel (0);
    ASSERT_EQ (panel.deviceKey.get(), key);
    auto& w = slotOf (key).wireless;
    // The log is emptied once the transmitter is bound, so a write found later can come just from
    // the status reports.
    unitOf (rx).clearLog();

    std::vector<juce::String> changes;
    RecordBinding log;
    log.follow (w.gainwiseLevel, [&] (uint8_t v)
                { changes.push_back ("level " + juce::String (v)); });
    log.follow (w.gainwiseMode, [&] (WirelessDevice::GainwiseMode m)
                { changes.push_back ("mode " + juce::String ((int)m)); });

    // A mode above 32, and one that disagrees with the manual gain the unit reports.
    reportStatus (rx, 0, 86, 40, 5);
    ASSERT_EQ ((int)w.gainwiseMode.get(), 40) << "the unit's status reached the record";
    EXPECT_EQ (panel.getGainwiseButton().getButtonText(), "Off");
    // The figure comes from the mode, 40 - 2 = 38, and not from the reported level of 5. It lies
    // above 30, the gain of mode 32, and must not be pulled back, as a corrected value could be
    // written to the unit.
    EXPECT_EQ (panel.getMicGainStepper().getValueLabel().getText(), "38") << "shown as it came, outside the limits";
    reportStatus (rx, 0, 86, 24, 3);
    // Mode and level disagree again and the mode wins: 24 - 2 = 22, not 3.
    EXPECT_EQ (panel.getMicGainStepper().value.get(), 22);
    // A status sets the mode before the level, the reverse of a step in the panel. Had the panel
    // answered a report with its own value, such as level 38, an extra entry would stand in this
    // list.
    EXPECT_EQ (changes, (std::vector<juce::String>{"mode 40", "level 5", "mode 24", "level 3"})) << "only the unit's own values";
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty()) << "nothing goes back to the unit";

    // A type id of 0xFFFF shows no rows.
    reportStatus (rx, 0, 0xFFFF, 0, 0);
    EXPECT_FALSE (panel.getGainwiseButton().isVisible());
    EXPECT_FALSE (panel.getMicGainStepper().isVisible());
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());

    // The page's own tiles: coarse gain 5 and Gainwise 40 show safely.
    auto& rw = slotOf (rx).wireless;
    // The cast makes a value the tile has no text for. The button has to show an empty text, and
    // the click further down has to leave the value alone.
    rw.coarseGain.set (WirelessDevice::CoarseGain (5));
    rw.gainwiseMode.set (WirelessDevice::GainwiseMode (40));
    EXPECT_EQ (page.getCoarseGainButton().getButtonText(), "");
    EXPECT_EQ (page.getGainwiseButton().getButtonText(), "Off");
    // The two values set above may have gone to the unit, so the log is emptied to judge the
    // clicks by themselves.
    unitOf (rx).clearLog();
    clickButton (page.getCoarseGainButton());
    clickButton (page.getGainwiseButton());
    EXPECT_EQ ((int)rw.coarseGain.get(), 5);
    EXPECT_EQ ((int)rw.gainwiseMode.get(), 40);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());
}

//==============================================================================
TEST_F (OstrelPageRig, PairingRowStates)
{
    startEngine();
    const auto ostrelRx = plugPellan2 (ostrelReceiverProduct, "OSRX-1");
    const auto lumeoRx = plugPellan2 (lumeoReceiverProduct, "LURX-1");
    ASSERT_EQ (lumeoRx.deviceClass, DeviceClass::lumeoRx);
    receiverOf (ostrelRx).pollingEnabled.set (false);
    receiverOf (lumeoRx).pollingEnabled.set (false);
    const auto grey = juce::Colour (0xff656565u);

    // What the receiver reports in the slot: no transmitter, one with a name of its own, or one
    // with an empty name. In the last case the row falls back on a text for the type, "Ostrel" for
    // 68.
    enum Transmitter
    {
        absent,
        named,
        typed
    };
    const struct
    {
        const char* what;
        bool lumeo;
        // The pairing state of the row's own slot, then that of the other slot: 0 is not paired, 1
        // pairing, 2 paired. While the other slot is at 1 this row's action is disabled.
        int state, other;
        Transmitter transmitter;
        const char *status, *action;
        // Shown and enabled are separate: the paired Lumeo row hides its action but leaves it
        // enabled and its text set. White marks a slot that is paired and has its transmitter
        // present.
        bool actionShown, actionEnabled, white;
    } cases[] = {
        {"not paired", false, 0, 0, absent, "Not Paired", "Pair", true, true, false},
        {"lumeo not paired", true, 0, 0, absent, "Not Connected", "Re-Pair", true, true, false},
        {"pairing", false, 1, 0, absent, "Not Paired", "Pairing...", true, true, false},
        {"lumeo pairing", true, 1, 0, absent, "Not Connected", "Pairing...", true, true, false},
        {"paired, transmitter gone", false, 2, 0, absent, "Disconnected", "Unpair", true, true, false},
        {"paired, named", false, 2, 0, named, "Lav A", "Unpair", true, true, true},
        {"paired, typed", false, 2, 0, typed, "Ostrel", "Unpair", true, true, true},
        {"lumeo paired", true, 2, 0, typed, "Ostrel", "Unpair", false, true, true},
        {"the other slot pairs", false, 0, 1, absent, "Not Paired", "Pair", true, false, false},
        {"lumeo, the other slot pairs", true, 0, 1, absent, "Not Connected", "Pairing...", true, false, false},
    };
    for (const auto& c : cases)
    {
        const auto rx = c.lumeo ? lumeoRx : ostrelRx;
        // A new row for each case carries no label or colour over from the case before. The
        // receivers do live on, so their transmitter is reported absent first.
        WirelessTxPairing row (session(), 0);
        row.setSize (208, 90);
        reportAbsent (rx, 0);
        if (c.transmitter != absent)
            reportTransmitter (rx, 0, 68, c.transmitter == named ? "Lav A" : "");
        auto& w = slotOf (rx).wireless;
        // The states are set before the row gets its key, so the row has to read the current
        // values when it is bound and cannot wait for a change.
        w.pairingState1.set (WirelessDevice::PairingState (c.state));
        w.pairingState2.set (WirelessDevice::PairingState (c.other));
        row.deviceKey.set (rx);

        EXPECT_EQ (row.getSlotLabel().getText(), "TX1:") << c.what;
        EXPECT_EQ (row.getStatusLabel().getText(), c.status) << c.what;
        EXPECT_EQ (row.getActionLabel().getText(), c.action) << c.what;
        EXPECT_EQ (row.getActionLabel().isVisible(), c.actionShown) << c.what;
        EXPECT_EQ (row.getActionLabel().isEnabled(), c.actionEnabled) << c.what;
        EXPECT_EQ (row.getStatusLabel().findColour (juce::Label::textColourId), c.white ? juce::Colours::white : grey) << c.what;
        // The description is put together from the two texts even where the action is hidden or
        // disabled, for example "TX1: Not Paired Click to Pair".
        EXPECT_EQ (row.getDescription(), juce::String ("TX1: ") + c.status + " Click to " + c.action) << c.what;
    }
}

TEST_F (OstrelPageRig, PairingRowClicksReachTheReceiverAndBadStatesChangeNothing)
{
    startEngine();
    const auto rx = plugPellan2 (ostrelReceiverProduct, "OSRX-1");
    receiverOf (rx).pollingEnabled.set (false);
    auto& w = slotOf (rx).wireless;
    // Both slots start at a known state and the log is emptied after that, so a write seen after
    // the binding would come from the row.
    w.pairingState1.set (WirelessDevice::notPaired);
    w.pairingState2.set (WirelessDevice::notPaired);
    unitOf (rx).clearLog();

    // The slot index counts from 0 and the label from 1, so index 1 reads "TX2:". The label is set
    // without a key.
    WirelessTxPairing neverBound (session(), 1);
    EXPECT_EQ (neverBound.getSlotLabel().getText(), "TX2:");
    EXPECT_EQ (neverBound.getStatusLabel().getText(), "") << "a row never bound shows only its slot";

    WirelessTxPairing row (session(), 1);
    row.setSize (208, 90);
    row.deviceKey.set (rx);
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty()) << "binding writes nothing";
    // The action reaches the right edge of the row: 45 + 163 = 208.
    EXPECT_EQ (row.getActionLabel().getBounds(), juce::Rectangle<int> (45, 51, 163, 20));

    // Pair, then cancel: each click sets the state, which the receiver sends as parameter 25.
    row.mouseDown (ostrelPressOn (row.getActionLabel()));
    // Posted messages are delivered before the checks, so that whatever the press has queued is
    // done by then.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (w.pairingState2.get(), WirelessDevice::pairing);
    EXPECT_EQ (row.getActionLabel().getText(), "Pairing...");
    row.mouseDown (ostrelPressOn (row.getActionLabel()));
    testing_support::deliverPostedMessages();
    // A press while pairing takes the state back to not paired, so the same label both starts and
    // cancels.
    EXPECT_EQ (w.pairingState2.get(), WirelessDevice::notPaired);
    EXPECT_EQ (writtenBytes (unitOf (rx), 25).size(), 2u) << "both clicks reach the receiver";
    row.mouseDown (ostrelPressOn (row)); // a press beside the action does nothing
    EXPECT_EQ (w.pairingState2.get(), WirelessDevice::notPaired);

    // A disabled action (the other slot pairs) ignores presses.
    w.pairingState1.set (WirelessDevice::pairing);
    // The press is handed to the row directly, so the row has to look at whether its action is
    // enabled. Without that check slot 2 would start pairing while slot 1 is busy.
    row.mouseDown (ostrelPressOn (row.getActionLabel()));
    EXPECT_EQ (w.pairingState2.get(), WirelessDevice::notPaired);
    w.pairingState1.set (WirelessDevice::notPaired);

    // A state outside 0..2 leaves the labels as they were, and nothing goes back.
    unitOf (rx).clearLog();
    // The texts are copied before the odd state is set. The row should keep what it last showed
    // when it has no text for a state.
    const auto status = row.getStatusLabel().getText(), action = row.getActionLabel().getText();
    w.pairingState2.set (WirelessDevice::PairingState (7));
    EXPECT_EQ (row.getStatusLabel().getText(), status);
    EXPECT_EQ (row.getActionLabel().getText(), action);

    // The refresh follows the receiver: running while it is known, stopped once it is gone.
    reportTransmitter (rx, 1, 0xFFFF, juce::String::fromUTF8 ("\x01\x7f\xc3\xbf"));
    EXPECT_TRUE (row.isRefreshing());
    w.pairingState2.set (WirelessDevice::paired);
    // With a name present the row shows it character for character, whatever the type, here
    // 0xFFFF.
    EXPECT_EQ (row.getStatusLabel().getText(), juce::String::fromUTF8 ("\x01\x7f\xc3\xbf")) << "a name of any bytes is only shown";
    row.deviceKey.set (emptySessionKey);
    // The receiver is still plugged in; it is the row's key that no longer names one. The
    // session's list change is raised by hand to make the row look again, and the refresh has to
    // be off after both steps.
    session().deviceListChanged (rx);
    EXPECT_FALSE (row.isRefreshing());
}

//==============================================================================
TEST (WirelessVolumeButtonSteps, LimitsHalvesAndEnablement)
{
    WirelessVolumeButton stepper ("dB", 0, 30);
    stepper.setSize (56, 56);
    EXPECT_EQ (stepper.getCaptionLabel().getText(), "dB");
    EXPECT_FALSE (stepper.getMinusButton().isEnabled()) << "at the minimum";
    // The handler is called although the button is disabled, so the limit has to hold in the step
    // itself: 0 must not become -1.
    stepper.buttonClicked (&stepper.getMinusButton());
    EXPECT_EQ (stepper.value.get(), 0);

    stepper.value.set (30);
    EXPECT_FALSE (stepper.getPlusButton().isEnabled());
    stepper.buttonClicked (&stepper.getPlusButton());
    EXPECT_EQ (stepper.value.get(), 30);

    // A value set outside the limits is shown; a step goes to the nearest limit.
    stepper.value.set (38);
    EXPECT_EQ (stepper.getValueLabel().getText(), "38");
    EXPECT_EQ (stepper.getDescription(), "Volume 38");
    EXPECT_TRUE (stepper.getMinusButton().isEnabled());
    stepper.buttonClicked (&stepper.getMinusButton());
    // One step down from 38 would be 37, still above the maximum, so the step lands on the limit
    // of 30.
    EXPECT_EQ (stepper.value.get(), 30);

    // A press at w/2 is minus, at w/2 + 1 plus.
    for (auto [x, minus] : {std::pair{28.0f, true}, std::pair{29.0f, false}})
    {
        // Ten is away from both limits, so both halves are enabled in each round, whatever the
        // release before did to the value.
        stepper.value.set (10);
        stepper.mouseDown (ostrelPressOn (stepper, {x, 20.0f}));
        // The press goes to the stepper, not to a button, and the stepper picks the half by x: at
        // a width of 56, x = 28 is minus and 29 is plus.
        EXPECT_EQ (stepper.getMinusButton().getState() == juce::Button::buttonDown, minus) << x;
        EXPECT_EQ (stepper.getPlusButton().getState() == juce::Button::buttonDown, !minus) << x;
        // The release ends the pressed state, so the next round does not find the other half still
        // down.
        stepper.mouseUp (ostrelPressOn (stepper, {x, 20.0f}));
    }

    // Disabling hides the figure and the buttons and does not just grey them. Enabling has to
    // bring them back with no new value set.
    stepper.setEnabled (false);
    EXPECT_FALSE (stepper.getValueLabel().isVisible());
    EXPECT_FALSE (stepper.getPlusButton().isVisible());
    stepper.setEnabled (true);
    EXPECT_TRUE (stepper.getValueLabel().isVisible());
    EXPECT_TRUE (stepper.getMinusButton().isVisible());
}
