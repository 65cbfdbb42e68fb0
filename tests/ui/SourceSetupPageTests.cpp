// The source setup pages of the three console models, built on an emulated console through
// the session's records and the property engine: which rows show for each source, the gain
// each mode shows and steps, the pairing states, and what each click sends the console.

#include "SourceSetupRig.h"

#include <gtest/gtest.h>

using namespace source_setup_tests;

namespace
{
// The line break is part of the expected text, as the status label is compared with this string
// whole. Both pairing cases that are in the middle of a search use it.
constexpr const char* searchingStatus = "Power on TX and press power button\nonce more";

/** The names of the rows a four- or two-channel page shows. */
juce::StringArray visibleRows (SourceSetupHalvexBriskoShared& page)
{
    // The names are added in the fixed order of the calls below, not in layout order, so the
    // expected strings of the row cases must list them in this order too.
    juce::StringArray rows;
    const auto note = [&] (const juce::Component& c, const char* name)
    {
        // This reads the component's own visible flag, which JUCE keeps whether or not a parent is
        // on screen, so the page needs no window to be checked.
        if (c.isVisible())
            rows.add (name);
    };

    note (*page.phantomToggle, "P48");
    note (*page.phaseToggle, "Phase");
    note (*page.padToggle, "Pad");
    note (page.micSelector, "selector");
    note (page.gainRow, "gain");
    note (page.pairButton, "pair");
    note (page.gainwiseButton, "gainwise");
    note (page.statusLabel, "status");
    note (page.usb2Display, "usb2");
    note (*page.padsDisplay, "pads");
    note (page.configurePadsButton, "configurePads");
    note (page.outputRoutButton, "routing");

    // The source kind is put in the name, so a display shown for the wrong source fails the
    // comparison: source 7 must give "display7", not just some display.
    for (auto& display : page.sourceDisplays)
        if (display->isVisible())
            rows.add ("display" + juce::String (display->getSourceKind()));

    // The headset display belongs to the Brisko page alone. On another page the cast gives null
    // and the row is left out.
    if (auto* brisko = dynamic_cast<SourceSetupBrisko*> (&page); brisko != nullptr && brisko->headsetDisplay->isVisible())
        rows.add ("headset");

    return rows;
}

// One channel source on one console model, with the rows the page must show for it. The page is
// always built on channel 2.
struct RowCase
{
    const char* name;
    uint16_t productId;
    // The source put on channel 2, where -1 means that the channel has none.
    int source;
    int microphoneType;
    // The id of the device on the console's second USB port. It decides the rows of source 9: 74
    // hides the routing button, 26 adds the pad and 99, a device the page does not know, brings
    // the routing button back.
    int hosted;
    // The transmitter serial linked to the input. Empty means unlinked, which swaps the gain and
    // gainwise rows for the status line.
    juce::String serial;
    // Row names joined by single spaces, in the order visibleRows adds them.
    const char* rows;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure message instead
// of the raw bytes of the struct.
void PrintTo (const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

// The rig is itself a fixture for the plain TEST_F tests, so the parameter is mixed in here rather
// than in the rig.
struct SourceSetupRows : SourceSetupRig, ::testing::WithParamInterface<RowCase>
{
};
} // namespace

TEST_P (SourceSetupRows, ShowTheRowsOfTheChannelsSource)
{
    const auto& c = GetParam();
    ConsoleShape shape;
    shape.channelSources[2] = c.source;
    shape.hostedDevice = c.hosted;

    // Without a source there is no input to give a microphone type, and -1 must not become a key
    // in the shape.
    if (c.source >= 0)
        shape.microphoneTypes[c.source] = c.microphoneType;

    // An unlinked case leaves the serial out of the shape altogether, so the input keeps what the
    // rig gives it by default.
    if (c.serial.isNotEmpty())
        shape.serials[c.source] = c.serial;

    // Starting the console and building the page are kept apart here, so that the check for writes
    // covers the building alone and not the setup of the records.
    startConsole (2, shape, c.productId);
    expectNoWrites ([&]
                    { buildPage (2); });

    EXPECT_EQ (visibleRows (shared()).joinIntoString (" "), c.rows);
    EXPECT_EQ (page->getCurrentSource(), c.source);
    // The page holds an input record exactly when the channel has a source. The NoSource case
    // expects false here and still shows its gain row.
    EXPECT_EQ (page->hasInputRecord(), c.source >= 0);
}

// The last lambda turns the case names into test names. GoogleTest accepts only letters, digits
// and underscores there, and each name must be unique within the suite.
INSTANTIATE_TEST_SUITE_P (
    Consoles, SourceSetupRows,
    ::testing::Values (RowCase{"CondenserOnCombo", 48, 3, 3, 85, {}, "P48 Phase selector gain"},
                       RowCase{"LineInOnCombo", 48, 3, 0, 85, {}, "selector gain"},
                       RowCase{"LinkedWireless", 48, 3, 11, 85, "TX-1", "selector gain pair gainwise"},
                       RowCase{"UnlinkedWireless", 48, 3, 11, 85, {}, "selector pair status"},
                       RowCase{"UsbMain", 48, 7, 7, 85, {}, "gain routing display7"},
                       RowCase{"UsbChat", 48, 8, 0, 85, {}, "gain routing display8"},
                       RowCase{"Bluetooth", 48, 10, 0, 85, {}, "gain routing display10"},
                       RowCase{"Sounds", 48, 11, 0, 85, {}, "pads configurePads"},
                       RowCase{"Game", 48, 12, 0, 85, {}, "gain display12"},
                       RowCase{"VirtualB", 48, 15, 0, 85, {}, "gain display15"},
                       RowCase{"HostedBelvix", 48, 9, 0, 74, {}, "gain usb2"},
                       RowCase{"HostedTalvoProHasAPad", 48, 9, 0, 26, {}, "Pad gain usb2"},
                       RowCase{"HostedUnknown", 48, 9, 0, 99, {}, "gain usb2 routing"},
                       RowCase{"NoSource", 48, -1, 0, 85, {}, "gain"},
                       RowCase{"BriskoHeadset", 79, 2, 2, 85, {}, "Phase gain headset"},
                       RowCase{"BriskoCombo", 79, 1, 2, 85, {}, "P48 Phase selector gain"}),
    [] (const ::testing::TestParamInfo<RowCase>& info)
    { return std::string (info.param.name); });

// The gain row and its steps.

TEST_F (SourceSetupRig, HalvexShowsAndStepsTheGainOfTheInputMode)
{
    // The shape gives, in order, the source of each channel, the microphone type and the input
    // type of each source, the linked serials, the hosted device and a hook for further changes.
    // Here channel 2 carries source 3 as a condenser in input type 0, whose microphone gain starts
    // at 13.
    startWith (2, ConsoleShape{{{2, 3}}, {{3, 3}}, {{3, 0}}, {}, 85, {}});
    EXPECT_EQ (page->gainRow.gain.get(), 13);

    // The click helper returns what the press sent to the console. The whole list is compared, so
    // a second, unwanted write would fail the test as surely as a missing one.
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes ({inputChange (3, "inputMicrophoneGain", 14)}));
    EXPECT_EQ (page->gainRow.gain.get(), 14);

    // 76 is the top of the microphone range, so the next press upwards must send nothing rather
    // than 77 or a repeated 76.
    consoleChanges ({"INPUTSOURCE"}, 3, "inputMicrophoneGain", 76);
    EXPECT_EQ (page->gainRow.gain.get(), 76);
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes());

    // Changing the input type moves the row to another property of the same input: type 1 reads
    // the instrument gain, which is still at its starting 23 because the steps above touched only
    // the microphone gain.
    consoleChanges ({"INPUTSOURCE"}, 3, "inputType", 1);
    EXPECT_EQ (page->gainRow.gain.get(), 23);
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes ({inputChange (3, "inputInstrumentGain", 22)}));

    // Types 3 and 2 both use the digital gain. Type 3 is tried at its lower end, where -12 cannot
    // go down but steps up to -11, and type 2 at its upper end, where 76 cannot go up.
    consoleChanges ({"INPUTSOURCE"}, 3, "inputType", 3);
    consoleChanges ({"INPUTSOURCE"}, 3, "inputDigitalGain", -12);
    EXPECT_EQ (page->gainRow.gain.get(), -12);
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes());
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes ({inputChange (3, "inputDigitalGain", -11)}));

    consoleChanges ({"INPUTSOURCE"}, 3, "inputType", 2);
    consoleChanges ({"INPUTSOURCE"}, 3, "inputDigitalGain", 76);
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes());

    // A mode the page does not know steps the digital gain from -24 to 0.
    consoleChanges ({"INPUTSOURCE"}, 3, "inputType", 7);
    // 0 is the top of this range, so a press upwards sends nothing and a press downwards sends -1.
    // In type 2 above, the same property could rise as far as 76.
    consoleChanges ({"INPUTSOURCE"}, 3, "inputDigitalGain", 0);
    EXPECT_EQ (page->gainRow.gain.get(), 0);
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes());
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes ({inputChange (3, "inputDigitalGain", -1)}));
}

TEST_F (SourceSetupRig, AHostedBelvixStepsFromZeroTo41AndShowsTheOffset)
{
    // The hosted microphone's input uses the digital gain.
    ConsoleShape shape{{{2, 9}}, {}, {{9, 2}}, {}, 74, {}};
    // The hook edits the state tree before the page is built, so the page starts at the top of the
    // range instead of having to be stepped there.
    shape.extra = [] (juce::ValueTree& state)
    { getChildOfTypeAt (state, "INPUTSOURCE", 9).setProperty ("inputDigitalGain", 41, nullptr); };
    startWith (2, shape);

    EXPECT_TRUE (page->gainRow.gainOffsetActive.get());
    EXPECT_EQ (page->gainRow.gain.get(), 41);
    EXPECT_FALSE (shared().outputRoutButton.isVisible());
    // At 41 a press upwards is swallowed and a press downwards sends 40, so the limit and the step
    // are both seen from one starting value.
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes());
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes ({inputChange (9, "inputDigitalGain", 40)}));

    // Another device on the port: the page follows it while bound.
    consoleChanges ({"SYSTEM"}, -1, "usbHostOnUsb2", 99);
    // With device 99 the offset goes, the routing button appears and the display no longer knows
    // the device. All three must change without the page being rebuilt.
    EXPECT_FALSE (page->gainRow.gainOffsetActive.get());
    EXPECT_TRUE (shared().outputRoutButton.isVisible());
    EXPECT_FALSE (shared().usb2Display.isKnownDevice());
}

TEST_F (SourceSetupRig, AnUnknownHostedDeviceStepsTheDigitalGainBelowZero)
{
    // The start value is 0, the upper end for an unknown device. Stepping to -1 sets it apart from
    // the hosted Belvix, whose range lies at zero and above.
    ConsoleShape shape{{{2, 9}}, {}, {}, {}, 99, {}};
    shape.extra = [] (juce::ValueTree& state)
    { getChildOfTypeAt (state, "INPUTSOURCE", 9).setProperty ("inputDigitalGain", 0, nullptr); };
    startWith (2, shape);

    EXPECT_FALSE (page->gainRow.gainOffsetActive.get());
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes());
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes ({inputChange (9, "inputDigitalGain", -1)}));
}

TEST_F (SourceSetupRig, BriskoHeadsetShowsAndStepsItsDigitalGain)
{
    // On the Brisko, source 2 is the headset and its digital gain runs from -12 to 12. The test
    // starts at the top and has the console move it to the bottom, so both ends are covered
    // without 24 clicks.
    ConsoleShape shape{{{2, 2}}, {{2, 2}}, {{2, 0}}, {}, 85, {}};
    shape.extra = [] (juce::ValueTree& state)
    { getChildOfTypeAt (state, "INPUTSOURCE", 2).setProperty ("inputDigitalGain", 12, nullptr); };
    startWith (2, shape, 79);

    EXPECT_EQ (page->gainRow.gain.get(), 12);
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes());
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes ({inputChange (2, "inputDigitalGain", 11)}));

    consoleChanges ({"INPUTSOURCE"}, 2, "inputDigitalGain", -12);
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes());
}

TEST_F (SourceSetupRig, BriskoHostedMicrophoneStepsUpTo40)
{
    // Device 53 is stepped on the Brisko page: 40 is the top, a press downwards gives 39 and the
    // offset stays off, unlike the 41 with an offset of device 74 on the Halvex.
    ConsoleShape shape{{{2, 9}}, {}, {}, {}, 53, {}};
    shape.extra = [] (juce::ValueTree& state)
    { getChildOfTypeAt (state, "INPUTSOURCE", 9).setProperty ("inputDigitalGain", 40, nullptr); };
    startWith (2, shape, 79);

    EXPECT_FALSE (page->gainRow.gainOffsetActive.get());
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes());
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes ({inputChange (9, "inputDigitalGain", 39)}));
}

// The toggles.

TEST_F (SourceSetupRig, TogglesShowTheConsolesValuesAndAClickWritesOnlyThatValue)
{
    // Source 3: phantom power on (3 % 2), phase flipped (3 % 3 == 0).
    startWith (2, ConsoleShape{{{2, 3}}, {{3, 3}}, {}, {}, 85, {}});
    EXPECT_TRUE (shared().phantomToggle->state.get());
    EXPECT_TRUE (shared().phaseToggle->state.get());

    // Both toggles start on, so each click must write 0 to its own property of source 3 and leave
    // the other property alone.
    EXPECT_EQ (click (shared().phantomToggle->toggleSwitch), Changes ({inputChange (3, "inputPower", 0)}));
    EXPECT_EQ (click (shared().phaseToggle->toggleSwitch), Changes ({inputChange (3, "inputPhaseFlip", 0)}));
    // Only a lower bound is checked here. The exact step of this counter is checked in the test of
    // the negative channel, which takes a count before and after.
    EXPECT_GT (closeCount, 0);

    // The hosted camera microphone's pad has no console value to reach: shown, but disabled.
    EXPECT_FALSE (shared().padToggle->toggleSwitch.isEnabled());
    // A press on the disabled switch must leave three things untouched: the console, the engine's
    // own pad property and the state the toggle shows.
    EXPECT_EQ (click (shared().padToggle->toggleSwitch), Changes());
    EXPECT_FALSE (engine->hostedMic.padOn.get());
    EXPECT_FALSE (shared().padToggle->state.get());
}

TEST_F (SourceSetupRig, AHostedMicrophoneWithAPadShowsItsPadToggleDisabled)
{
    // Device 26 is the hosted microphone for which the pad row shows, so visibility is asserted
    // first. Otherwise the disabled check could pass on a hidden row.
    startWith (2, ConsoleShape{{{2, 9}}, {}, {}, {}, 26, {}});
    ASSERT_TRUE (shared().padToggle->isVisible());
    EXPECT_FALSE (shared().padToggle->toggleSwitch.isEnabled());
    EXPECT_EQ (click (shared().padToggle->toggleSwitch), Changes());
    EXPECT_FALSE (shared().padToggle->state.get());
}

// Pairing.

namespace
{
// The radio's state, the input's link and the first transmitter's settings, followed by what the
// page must make of them. The input is always source 3 with the wireless type 11.
struct PairingCase
{
    const char* name;
    // The input the radio is searching for, with -1 for no search. 0 is a real input and counts as
    // a search, which PairingTheFirstInput guards.
    int radioPair;
    // The serial the input is linked to. The first transmitter answers to "TX-1"; an empty text
    // means no link.
    juce::String serial;
    // The serial held by the second transmitter slot. Empty makes the slot free for pairing.
    juce::String secondSerial;
    // The serial of an unpairing in progress. When both slots are taken, a text here enables the
    // pair button again, since a slot is about to be freed.
    juce::String radioUnpair;
    // Chooses what the gainwise button does: types 1 to 3 show a gainwise mode, 0 shows the pad,
    // and an unknown type such as 9 leaves the button without text.
    int firstType;
    int firstGainwise;
    bool firstPad;
    const char* pairText;
    bool pairEnabled;
    const char* status;       // null: hidden
    // An empty text is not the same as null: the button is then visible but blank, as for a linked
    // transmitter of an unknown model.
    const char* gainwiseText; // null: hidden
    // The lit state of the button. Auto and Dynamic both count as on, so a mode of 0 does not mean
    // off.
    bool gainwiseOn;
};

void PrintTo (const PairingCase& c, std::ostream* os)
{
    *os << c.name;
}

struct SourceSetupPairing : SourceSetupRig, ::testing::WithParamInterface<PairingCase>
{
};
} // namespace

TEST_P (SourceSetupPairing, ShowsTheStateDerivedFromTheConsole)
{
    const auto& c = GetParam();
    ConsoleShape shape{{{2, 3}}, {{3, 11}}, {}, {{3, c.serial}}, 85, {}};
    // The case is captured by value, so the hook does not depend on the lifetime of the parameter
    // reference.
    shape.extra = [c] (juce::ValueTree& state)
    {
        auto radioNode = state.getChildWithName ("RADIO");
        radioNode.setProperty ("radioPair", c.radioPair, nullptr);
        radioNode.setProperty ("radioUnpair", c.radioUnpair, nullptr);
        // Only the first transmitter gets the settings of the case. The second differs in its
        // serial alone, and an input linked to it is expected to show as disconnected.
        auto first = transmitterOf (state, 0);
        first.setProperty ("txDeviceType", c.firstType, nullptr);
        first.setProperty ("txGainwise", c.firstGainwise, nullptr);
        first.setProperty ("txPad", c.firstPad, nullptr);
        transmitterOf (state, 1).setProperty ("txDeviceSN", c.secondSerial, nullptr);
    };
    startWith (2, shape);

    EXPECT_EQ (page->pairButton.getText(), c.pairText);
    EXPECT_EQ (page->pairButton.isEnabled(), c.pairEnabled);
    EXPECT_EQ (page->statusLabel.isVisible(), c.status != nullptr);
    // The text is compared only where a status is expected, because a null pointer is no text to
    // compare with.
    if (c.status != nullptr)
    {
        EXPECT_EQ (page->statusLabel.text, c.status);
    }
    EXPECT_EQ (page->gainwiseButton.isVisible(), c.gainwiseText != nullptr);
    // For a wireless input the gain row comes and goes with the gainwise button: without a
    // connected transmitter there is no gain to step.
    EXPECT_EQ (page->gainRow.isVisible(), c.gainwiseText != nullptr);
    if (c.gainwiseText != nullptr)
    {
        EXPECT_EQ (page->gainwiseButton.getText(), c.gainwiseText);
        EXPECT_EQ (page->gainwiseButton.isOn(), c.gainwiseOn);
    }
}

// Neighbouring cases mostly differ in one value, which shows what takes precedence. Pairing and
// BothSlotsTaken have the same serials and differ only in radioPair, 1 against -1, so a running
// search wins over the message that both slots are taken.
INSTANTIATE_TEST_SUITE_P (
    States, SourceSetupPairing,
    ::testing::Values (PairingCase{"Pairing", 1, {}, "TX-2", {}, 2, 1, false, "Searching...", false, searchingStatus, nullptr, false},
                       PairingCase{"PairingTheFirstInput", 0, {}, "TX-2", {}, 2, 1, false, "Searching...", false, searchingStatus, nullptr, false},
                       PairingCase{"LinkedAndConnected", -1, "TX-1", "TX-2", {}, 2, 1, false, "Unpair", true, nullptr, "Gainwise: Dynamic", true},
                       PairingCase{"LinkedGainwiseAuto", -1, "TX-1", "TX-2", {}, 1, 0, false, "Unpair", true, nullptr, "Gainwise: Auto", true},
                       PairingCase{"LinkedGainwiseOff", -1, "TX-1", "TX-2", {}, 3, 22, false, "Unpair", true, nullptr, "Gainwise: Off", false},
                       PairingCase{"LinkedPadOff", -1, "TX-1", "TX-2", {}, 0, 0, false, "Unpair", true, nullptr, "PAD: Off", false},
                       PairingCase{"LinkedPadOn", -1, "TX-1", "TX-2", {}, 0, 0, true, "Unpair", true, nullptr, "PAD: On", true},
                       PairingCase{"LinkedUnknownModel", -1, "TX-1", "TX-2", {}, 9, 0, false, "Unpair", true, nullptr, "", false},
                       PairingCase{"LinkedButDisconnected", -1, "TX-2", "TX-2", {}, 2, 1, false, "Unpair", true, "TX Disconnected", nullptr, false},
                       PairingCase{"BothSlotsTaken", -1, {}, "TX-2", {}, 2, 1, false, "Pair New Device", false, "Two transmitters already paried", nullptr, false},
                       PairingCase{"BothSlotsTakenWhileUnpairing", -1, {}, "TX-2", "TX-9", 2, 1, false, "Pair New Device", true, "Two transmitters already paried", nullptr, false},
                       PairingCase{"ASlotFree", -1, {}, {}, {}, 2, 1, false, "Pair New Device", true, "No Device Paired", nullptr, false}),
    [] (const ::testing::TestParamInfo<PairingCase>& info)
    { return std::string (info.param.name); });

TEST_F (SourceSetupRig, PairingAFreeSlotAsksTheConsoleForTheInputAndShowsTheSearch)
{
    // The second slot is emptied below, since with both slots taken the pair button would be
    // disabled and the click would send nothing.
    ConsoleShape shape{{{2, 3}}, {{3, 11}}, {}, {}, 85, {}};
    shape.extra = [] (juce::ValueTree& state)
    { transmitterOf (state, 1).setProperty ("txDeviceSN", juce::String(), nullptr); };
    startWith (2, shape);

    // The value sent is the number of the input, 3, not of channel 2. The page then shows the
    // search because radioPair is no longer -1.
    EXPECT_EQ (click (page->pairButton), Changes ({radioChange ("radioPair", 3)}));
    EXPECT_EQ (page->pairButton.getText(), "Searching...");
    EXPECT_FALSE (page->pairButton.isEnabled());

    // The console pairs and links the transmitter; the page shows it.
    consoleChanges ({"INPUTSOURCE"}, 3, "inputWirelessSN", "TX-1");
    consoleChanges ({"RADIO"}, -1, "radioPair", -1);
    EXPECT_EQ (page->pairButton.getText(), "Unpair");
    EXPECT_TRUE (page->gainwiseButton.isVisible());
}

TEST_F (SourceSetupRig, UnpairingNamesTheTransmitterBeforeTheInputForgetsIt)
{
    startWith (2, ConsoleShape{{{2, 3}}, {{3, 11}}, {}, {{3, "TX-2"}}, 85, {}});
    EXPECT_EQ (page->pairButton.getText(), "Unpair");
    // The serial exists only in the input's record, so it has to be read and sent to the radio
    // before that record is cleared. In the other order the radio would be asked to unpair an
    // empty serial.
    EXPECT_EQ (click (page->pairButton), Changes ({radioChange ("radioUnpair", "TX-2"), inputChange (3, "inputWirelessSN", "")}));
}

TEST_F (SourceSetupRig, ASerialNoTransmitterKnowsStartsPairingInsteadOfUnpairing)
{
    // No transmitter carries "TX-7". The button text follows the input's serial and says Unpair,
    // while the click looks for a transmitter with that serial, finds none and asks for pairing of
    // input 3.
    startWith (2, ConsoleShape{{{2, 3}}, {{3, 11}}, {}, {{3, "TX-7"}}, 85, {}});
    EXPECT_EQ (page->pairButton.getText(), "Unpair");
    EXPECT_EQ (page->statusLabel.text, "TX Disconnected");
    EXPECT_EQ (click (page->pairButton), Changes ({radioChange ("radioPair", 3)}));
}

namespace
{
// A transmitter type, the mode it starts in and the modes that successive clicks must write.
struct GainwiseCase
{
    const char* name;
    int type;
    int startMode;
    // Empty means that a click writes nothing.
    std::vector<int> written;
};

void PrintTo (const GainwiseCase& c, std::ostream* os)
{
    *os << c.name;
}

struct SourceSetupGainwise : SourceSetupRig, ::testing::WithParamInterface<GainwiseCase>
{
};
} // namespace

TEST_P (SourceSetupGainwise, EachClickStepsTheTransmittersMode)
{
    const auto& c = GetParam();
    ConsoleShape shape{{{2, 3}}, {{3, 11}}, {}, {{3, "TX-1"}}, 85, {}};
    shape.extra = [c] (juce::ValueTree& state)
    {
        transmitterOf (state, 0).setProperty ("txDeviceType", c.type, nullptr);
        transmitterOf (state, 0).setProperty ("txGainwise", c.startMode, nullptr);
    };
    startWith (2, shape);

    // Each click starts from the mode the previous one wrote, so the list is a walk and its order
    // matters. For type 1 it goes from 0 to 1, to 22 and back to 0.
    for (const int mode : c.written)
    {
        EXPECT_EQ (click (page->gainwiseButton), Changes ({transmitterChange (0, "txGainwise", mode)})) << mode;
        // Both 2 and 22 read as off: type 2 writes 2 for it, types 1 and 3 write 22.
        EXPECT_EQ (page->gainwiseButton.getText(), mode == 0 ? "Gainwise: Auto" : mode == 1 ? "Gainwise: Dynamic"
                                                                                            : "Gainwise: Off");
    }

    // Without this branch the cases with an empty list would pass without a single click.
    if (c.written.empty())
    {
        EXPECT_EQ (click (page->gainwiseButton), Changes());
    }
}

// Type 2 starting from 5 shows how a mode outside its cycle is handled: the first click brings it
// to 0 and the cycle goes on from there. A negative mode is not brought back in this way but left
// alone.
INSTANTIATE_TEST_SUITE_P (Steps, SourceSetupGainwise,
                          ::testing::Values (GainwiseCase{"Type1AutoDynamicOffAuto", 1, 0, {1, 22, 0}},
                                             GainwiseCase{"Type3AutoDynamicOffAuto", 3, 0, {1, 22, 0}},
                                             GainwiseCase{"Type2FromFiveToAuto", 2, 5, {0, 1, 2, 0}},
                                             GainwiseCase{"Type1NegativeModeIsLeft", 1, -1, {}},
                                             GainwiseCase{"UnknownTypeWritesNothing", 9, 0, {}},
                                             GainwiseCase{"NegativeTypeWritesNothing", -3, 0, {}}),
                          [] (const ::testing::TestParamInfo<GainwiseCase>& info)
                          { return std::string (info.param.name); });

TEST_F (SourceSetupRig, APadTransmitterTogglesItsPad)
{
    ConsoleShape shape{{{2, 3}}, {{3, 11}}, {}, {{3, "TX-1"}}, 85, {}};
    // Type 0 turns the gainwise button into a pad switch, so the clicks write txPad and not
    // txGainwise.
    shape.extra = [] (juce::ValueTree& state)
    { transmitterOf (state, 0).setProperty ("txDeviceType", 0, nullptr); };
    startWith (2, shape);

    EXPECT_EQ (page->gainwiseButton.getText(), "PAD: Off");
    EXPECT_EQ (click (page->gainwiseButton), Changes ({transmitterChange (0, "txPad", 1)}));
    EXPECT_EQ (page->gainwiseButton.getText(), "PAD: On");
    EXPECT_TRUE (page->gainwiseButton.isOn());
    // The second click starts from the pad the first one turned on, which shows that the toggle
    // reads the record back instead of always sending 1.
    EXPECT_EQ (click (page->gainwiseButton), Changes ({transmitterChange (0, "txPad", 0)}));
}

// Leaving for other pages.

namespace
{
// A source and the output whose routing its button must open. The two are mostly the same number,
// but source 10 opens output 6.
struct RoutingCase
{
    int source;
    int hosted;
    int output;
};

struct SourceSetupRouting : SourceSetupRig, ::testing::WithParamInterface<RoutingCase>
{
};
} // namespace

TEST_P (SourceSetupRouting, OutputRoutingOpensTheRoutingOfTheSourcesOutput)
{
    const auto& c = GetParam();
    startWith (2, ConsoleShape{{{2, c.source}}, {{c.source, 0}}, {}, {}, c.hosted, {}});
    // The button shows for source 9 only while the hosted device is unknown, which is why that
    // case uses device 99.
    ASSERT_TRUE (shared().outputRoutButton.isVisible());

    // Leaving for another page is a matter of the interface alone: nothing goes to the console,
    // one request to hide is made, and the shared properties say where to go.
    EXPECT_EQ (click (shared().outputRoutButton), Changes());
    EXPECT_EQ (showRequests, std::vector<bool> ({false}));
    EXPECT_EQ (uiMode.get(), HalvexUIMode::DeviceConfiguration);
    EXPECT_EQ (configTab.get(), 0);
    EXPECT_EQ (configButton.get(), 2);
    EXPECT_EQ (mixType.get(), c.output);
}

INSTANTIATE_TEST_SUITE_P (Sources, SourceSetupRouting,
                          ::testing::Values (RoutingCase{7, 85, 7}, RoutingCase{8, 85, 8}, RoutingCase{9, 99, 9}, RoutingCase{10, 85, 6}));

TEST_F (SourceSetupRig, ConfigurePadsOpensThePadsPage)
{
    startWith (2, ConsoleShape{{{2, 11}}, {{11, 0}}, {}, {}, 85, {}});
    ASSERT_TRUE (shared().configurePadsButton.isVisible());
    EXPECT_EQ (click (shared().configurePadsButton), Changes());
    EXPECT_EQ (showRequests, std::vector<bool> ({false}));
    EXPECT_EQ (uiMode.get(), HalvexUIMode::CustomizePads);
    // The pads page needs no output, so this is 0 and not the source number 11.
    EXPECT_EQ (mixType.get(), 0);
}

// The streaming console.

TEST_F (SourceSetupRig, StreamingComboShowsTheInstrumentToggleAndTheGainOfItsMode)
{
    // The streaming console is given no channel sources: channel 0 works on input 0 directly. The
    // input starts with microphone type 1 and input type 1, so the instrument toggle is on and the
    // gain is the instrument's 20.
    startWith (0, ConsoleShape{{}, {{0, 1}}, {{0, 1}}, {}, 85, {}}, 85);
    auto& q = quelby();

    EXPECT_FALSE (q.phantomToggle->isVisible());
    EXPECT_TRUE (q.instToggle.isVisible());
    EXPECT_FALSE (q.pairButton.isVisible());
    EXPECT_TRUE (q.instToggle.state.get());
    EXPECT_EQ (q.instToggle.getSwitchColour(), instrumentColour);
    EXPECT_EQ (q.gainRow.gain.get(), 20);

    // The gain follows the input type while the instrument toggle follows the microphone type.
    // Changing only the input type therefore swaps 20 for the microphone gain of 10.
    consoleChanges ({"INPUTSOURCE"}, 0, "inputType", 0);
    EXPECT_EQ (q.gainRow.gain.get(), 10);
    EXPECT_EQ (click (q.gainRow.getIncreaseButton()), Changes ({inputChange (0, "inputMicrophoneGain", 11)}));

    // A click turns instrument off (condenser); the console's own change only shows.
    EXPECT_EQ (click (q.instToggle.toggleSwitch), Changes ({inputChange (0, "inputMicrophoneType", 3)}));
    EXPECT_TRUE (q.phantomToggle->isVisible());
    expectNoWrites ([&]
                    { consoleSets ({"INPUTSOURCE"}, 0, "inputMicrophoneType", 1); });
    EXPECT_TRUE (q.instToggle.state.get());
    // The toggle was switched back on by the console, not by a click, and the next click must
    // still turn it off. That holds only if the click works from the value shown.
    EXPECT_EQ (click (q.instToggle.toggleSwitch), Changes ({inputChange (0, "inputMicrophoneType", 3)}));
}

TEST_F (SourceSetupRig, StreamingHeadsetAndWirelessChannelsStepTheirDigitalGains)
{
    ConsoleShape shape{{}, {{2, 11}}, {}, {{2, "TX-1"}}, 85, {}};
    shape.extra = [] (juce::ValueTree& state)
    {
        // Both inputs start at the top of their ranges, which differ: 40 for the headset on
        // channel 1 and 12 for the wireless input on channel 2, whose lower end is -24.
        getChildOfTypeAt (state, "INPUTSOURCE", 1).setProperty ("inputDigitalGain", 40, nullptr);
        getChildOfTypeAt (state, "INPUTSOURCE", 2).setProperty ("inputDigitalGain", 12, nullptr);
    };
    startWith (1, shape, 85);
    auto& q = quelby();

    EXPECT_FALSE (q.phantomToggle->isVisible());
    EXPECT_FALSE (q.instToggle.isVisible());
    EXPECT_EQ (q.gainRow.gain.get(), 40);
    EXPECT_EQ (click (q.gainRow.getIncreaseButton()), Changes());
    EXPECT_EQ (click (q.gainRow.getDecreaseButton()), Changes ({inputChange (1, "inputDigitalGain", 39)}));

    // The console's record and the interface's own property both get the new channel, so the two
    // agree. The posted messages are then run before the rows of the new channel are read.
    consoleChanges ({"SYSTEM"}, -1, "systemChannelSelected", 2);
    selectedChannel.set (2);
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (q.pairButton.isVisible());
    EXPECT_EQ (q.pairButton.getText(), "Unpair");
    EXPECT_TRUE (q.gainwiseButton.isVisible());
    EXPECT_EQ (q.gainRow.gain.get(), 12);
    EXPECT_EQ (click (q.gainRow.getIncreaseButton()), Changes());
    consoleChanges ({"INPUTSOURCE"}, 2, "inputDigitalGain", -24);
    EXPECT_EQ (click (q.gainRow.getDecreaseButton()), Changes());
    EXPECT_EQ (click (q.gainRow.getIncreaseButton()), Changes ({inputChange (2, "inputDigitalGain", -23)}));

    // The wireless channel's pairing runs as on the other consoles.
    EXPECT_EQ (click (q.pairButton), Changes ({radioChange ("radioUnpair", "TX-1"), inputChange (2, "inputWirelessSN", "")}));
    // The click cleared the input's serial, but both transmitters still hold theirs. The page
    // therefore falls to the state of an unlinked input with both slots taken.
    EXPECT_EQ (q.pairButton.getText(), "Pair New Device");
    EXPECT_EQ (q.statusLabel.text, "Two transmitters already paried");
}

// Building, rebinding and the console's own changes write nothing.

namespace
{
// A console model by its product id. The same sequence of changes is run on each of the three.
struct ModelCase
{
    const char* name;
    uint16_t productId;
};

void PrintTo (const ModelCase& c, std::ostream* os)
{
    *os << c.name;
}

struct SourceSetupQuiet : SourceSetupRig, ::testing::WithParamInterface<ModelCase>
{
};
} // namespace

TEST_P (SourceSetupQuiet, BuildingRebindingAndConsoleChangesWriteNothing)
{
    // Input 2 is wireless and linked, and input 0 has microphone type 1, so moving between the
    // channels passes through different sets of rows.
    ConsoleShape shape{{}, {{2, 11}, {0, 1}}, {}, {{2, "TX-1"}}, 85, {}};
    startConsole (2, shape, GetParam().productId);

    expectNoWrites ([&]
                    { buildPage (2); });

    expectNoWrites ([&]
                    {
                        // The walk takes in -1 for no channel and comes back to 2 twice. Messages
                        // are delivered after each step, so that a write posted by one binding is
                        // not lost under the next and still falls within the check.
                        for (const int channel : {0, 1, 2, -1, 3, 2})
                        {
                            selectedChannel.set (channel);
                            testing_support::deliverPostedMessages();
                        } });

    expectNoWrites ([&]
                    {
                        // The changes run in order on one page: a transmitter's values, a search
                        // that starts and ends, a new link, another type while linked, then a new
                        // source and finally none. Any handler that answers a shown value by
                        // writing it back would fail here.
                        consoleSets ({"RADIO", "RADIOTX"}, 0, "txBatteryLevel", 40);
                        consoleSets ({"RADIO", "RADIOTX"}, 0, "txSignalQuality", 70);
                        consoleSets ({"RADIO", "RADIOTX"}, 0, "txGainwise", 22);
                        consoleSets ({"RADIO", "RADIOTX"}, 0, "txDeviceType", 0);
                        consoleSets ({"RADIO", "RADIOTX"}, 0, "txPad", true);
                        consoleSets ({"RADIO"}, -1, "radioPair", 2);
                        consoleSets ({"RADIO"}, -1, "radioPair", -1);
                        consoleSets ({"INPUTSOURCE"}, 2, "inputWirelessSN", "TX-2");
                        consoleSets ({"INPUTSOURCE"}, 2, "inputMicrophoneType", 3);
                        consoleSets ({"INPUTSOURCE"}, 2, "inputMicrophoneGain", 30);
                        consoleSets ({"INPUTSOURCE"}, 2, "inputType", 1);
                        consoleSets ({"INPUTSOURCE"}, 2, "inputColour", "ff00ff00");
                        consoleSets ({"SYSTEM"}, -1, "usbHostOnUsb2", 74);
                        consoleSets ({"NETWORK"}, -1, "btConnectedAddress", "AA - Phone");
                        consoleSets ({"CHANNEL"}, 2, "channelInputSource", 7);
                        consoleSets ({"SYSTEM"}, -1, "systemChannelSelected", 0);
                        consoleSets ({"CHANNEL"}, 2, "channelInputSource", -1); });
}

INSTANTIATE_TEST_SUITE_P (Models, SourceSetupQuiet,
                          ::testing::Values (ModelCase{"Halvex", 48}, ModelCase{"Brisko", 79}, ModelCase{"Quelby", 85}),
                          [] (const ::testing::TestParamInfo<ModelCase>& info)
                          { return std::string (info.param.name); });

// Bad input.

TEST_F (SourceSetupRig, ValuesOutsideTheirRangesShowSafelyAndWriteNothing)
{
    startWith (2, ConsoleShape{{{2, 3}}, {{3, 11}}, {}, {{3, "TX-1"}}, 85, {}});
    // The tile is read directly, since its battery and signal drawing are where values outside the
    // range would show.
    auto& tile = shared().micSelector.getWirelessTile();

    expectNoWrites ([&]
                    {
                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txBatteryLevel", 150);
                        // The property keeps the raw share, 150 / 100 = 1.5, without clamping. The
                        // limit is applied when the fill is worked out, so the fill must stay
                        // within 0.6 of a third of the tile's width.
                        EXPECT_FLOAT_EQ (tile.batteryLevel.get(), 1.5f);
                        EXPECT_LE (tile.getBatteryFill().getWidth(), 0.6f * (float)(tile.getWidth() / 3));
                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txBatteryLevel", -5);
                        EXPECT_TRUE (tile.getBatteryFill().isEmpty());
                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txSignalQuality", 250);
                        // A quality of 250 must pick the mark at index 3 and not run past it.
                        EXPECT_EQ (tile.getLinkSignal().getSignalMark(), tile.getLinkSignal().getMark (3));
                        // One type above the known ones and one below zero, so that a lookup by
                        // type is tried beyond both ends.
                        for (const int type : {9, -3})
                        {
                            consoleChanges ({"RADIO", "RADIOTX"}, 0, "txDeviceType", type);
                            EXPECT_EQ (tile.getNameLabel().getText(), "WIRELESS") << type;
                            EXPECT_EQ (tile.getPicture(), nullptr) << type;
                            EXPECT_EQ (page->gainwiseButton.getText(), "") << type;
                        }
                        // An unknown input type falls back to the digital gain, which for source 3
                        // starts at 43.
                        consoleChanges ({"INPUTSOURCE"}, 3, "inputType", 7);
                        EXPECT_EQ (page->gainRow.gain.get(), 43); });

    // The transmitter type is still -3 from the loop, so the blank gainwise button has no mode to
    // step.
    EXPECT_EQ (click (page->gainwiseButton), Changes());

    // With an unknown microphone type only the selector and the gain remain, so the user can still
    // choose a valid type. No tile may look chosen, or the page would claim a type the console
    // does not have.
    consoleChanges ({"INPUTSOURCE"}, 3, "inputMicrophoneType", 42);
    EXPECT_EQ (visibleRows (shared()).joinIntoString (" "), "selector gain");
    for (int i = 0; i < MicSelector::numTiles; ++i)
        EXPECT_FALSE (shared().micSelector.getTile (i).isSelected());
}

// A channel without a source, and a channel whose source the console replaces.

TEST_F (SourceSetupRig, AChannelWithoutASourceWritesNothingAndLeavesTheFirstInputAlone)
{
    // Input 0 is made wireless and linked on purpose. If -1 were ever treated as index 0, the
    // clicks below would have a real link to break.
    ConsoleShape shape{{{2, -1}}, {{0, 11}}, {}, {{0, "TX-1"}}, 85, {}};
    startWith (2, shape);
    EXPECT_FALSE (page->hasInputRecord());

    // Even a wireless type left on the engine's property does not pair or unpair the first input.
    engine->sourceMicrophoneType.set (11);
    EXPECT_EQ (click (page->pairButton), Changes());
    EXPECT_EQ (click (page->gainwiseButton), Changes());
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes());
    EXPECT_EQ (click (page->gainRow.getDecreaseButton()), Changes());
    // The console's values are read back as well, so the test does not rest on the recorded
    // changes alone.
    EXPECT_EQ (consoleValue ({"INPUTSOURCE"}, 0, "inputWirelessSN").toString(), "TX-1");
    EXPECT_EQ (consoleValue ({"RADIO"}, -1, "radioPair"), juce::var (-1));
}

TEST_F (SourceSetupRig, ASourceTheConsolePutsOnTheChannelIsTheOneShownAndStepped)
{
    startWith (2, ConsoleShape{{{2, 3}}, {{3, 3}, {4, 0}}, {{3, 0}, {4, 0}}, {}, 85, {}});
    EXPECT_TRUE (shared().phantomToggle->isVisible());

    consoleChanges ({"CHANNEL"}, 2, "channelInputSource", 4);
    EXPECT_EQ (page->getCurrentSource(), 4);
    // The record must move along with the source number. If only the number changed, the page
    // would name source 4 but still step the gain of source 3.
    EXPECT_EQ (page->getInputRecordSource(), 4);
    EXPECT_EQ ((int)engine->selectedSource.get(), 4);
    EXPECT_EQ (engine->sourceMicrophoneType.get(), 0);
    EXPECT_FALSE (shared().phantomToggle->isVisible());
    // Source 4 starts with a microphone gain of 14, where source 3 had 13, so the value itself
    // tells which record is being read.
    EXPECT_EQ (page->gainRow.gain.get(), 14);
    EXPECT_EQ (click (page->gainRow.getIncreaseButton()), Changes ({inputChange (4, "inputMicrophoneGain", 15)}));
    // Tile 3 stands for microphone type 3. The write must go to source 4, which shows that the
    // selector follows the new source as the gain row does.
    EXPECT_EQ (click (shared().micSelector.getTile (3)), Changes ({inputChange (4, "inputMicrophoneType", 3)}));
}

// Presses and the channel.

TEST_F (SourceSetupRig, ANegativeChannelKeepsTheRecordsAndStopsFollowingTheType)
{
    startWith (2, ConsoleShape{{{2, 3}}, {{3, 3}}, {}, {}, 85, {}});
    // Building the page may already have raised the counter, so only the difference is compared.
    const int before = closeCount;
    selectedChannel.set (-1);
    EXPECT_EQ (closeCount, before + 1);
    // A negative channel does not clear the page: the channel record and source 3 stay as they
    // were. What stops is the reaction to changes of the type.
    EXPECT_TRUE (page->hasChannelRecord());
    EXPECT_EQ (page->getCurrentSource(), 3);

    expectNoWrites ([&]
                    { consoleChanges ({"INPUTSOURCE"}, 3, "inputMicrophoneType", 11); });
    // The input is wireless by now, but the page has not taken that in while it is unbound.
    EXPECT_FALSE (page->pairButton.isVisible());

    // Bound again, it follows the type once more.
    selectedChannel.set (2);
    // Binding reads the type afresh, so the change to 11 made in the meantime is caught up without
    // a further change from the console.
    EXPECT_TRUE (page->pairButton.isVisible());
}
