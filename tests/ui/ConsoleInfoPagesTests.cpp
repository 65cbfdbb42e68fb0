// The MIDI and device information pages and the reset confirmation on an emulated console:
// what they show of the console, the one request each gesture makes and what reaches the
// console, in order.

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/ResetDeviceLockout.h"
#include "ui/console/config/DeviceInfo.h"
#include "ui/console/config/MidiConfig.h"
#include "ui/console/config/ResetTreeDevicePop.h"

#include "ConsoleInfoPagesRig.h"

#include <gtest/gtest.h>

namespace console_info_pages_tests
{
namespace
{
using Changes = std::vector<juce::String>;

// Builds each page or window on the session's tree, drives it with clicks, property changes and
// edits made on the emulated console, then compares what it shows with the change strings the
// console received. A test that needs the running console calls startConsole before building,
// because the key and the records come from there; the rows test plugs first and switches on later
// to see the empty state. Page and windows share one interface flag: an open window holds it
// false, and the page is then not accessible. The rig's click also delivers posted messages, so
// the result can be read on the next line.
const juce::Rectangle<int> infoPageArea{0, 0, 900, 560};

// Only the lead-in is translated; the model's name and the full stop are appended as they are, so
// "Halvex" gives a sentence ending in "and Halvex.".
juce::String midiSentence (const juce::String& model)
{
    return juce::translate ("Allow bi-directional MIDI communication between your computer and ") + model + ".";
}

struct MidiConfigPage : ConsoleInfoPagesRig
{
    // A member rather than a local of build(), because the page goes on following it afterwards;
    // TearDown removes the page before this is destroyed.
    Property_Base<UID> selectedDevice;

    MidiConfig& build()
    {
        // The key has to be set by now, so the console is plugged before build() is called; the
        // page then starts with a device the list knows.
        selectedDevice.set (key);
        return make<MidiConfig> (infoPageArea, consoleTree(), selectedDevice, *hid);
    }
};

struct InfoAndReset : ConsoleInfoPagesRig
{
    sigslot::signal<bool> showResetDevice;
    std::vector<bool> resetRequests;
    // Declared after the signal and the vector it uses, so both exist when it connects, and it
    // disconnects before either is destroyed.
    sigslot::scoped_connection requestWatch = showResetDevice.connect ([this] (bool shown)
                                                                       { resetRequests.push_back (shown); });
};
} // namespace

// ---- MIDI ----

TEST_F (MidiConfigPage, TheExplanationNamesTheSelectedConsolesModel)
{
    startConsole (48);
    const UID brisko{plug (79, "BR-1"), DeviceClass::brisko};
    const UID quelby{plug (56, "QB-1"), DeviceClass::quelby};
    auto& page = build();

    // The sentence is checked in both places it appears, since the spoken description has to
    // change together with the visible text.
    const auto expectModel = [&] (const juce::String& model)
    {
        EXPECT_EQ (page.getExplanation().text, midiSentence (model));
        EXPECT_EQ (page.getSwitch().getDescription(), juce::translate ("MIDI Control") + ". " + midiSentence (model));
    };

    expectModel ("Halvex");
    selectedDevice.set (brisko);
    expectModel ("Brisko");
    // A known device of another model keeps the text and rebuilds the description from it.
    selectedDevice.set (quelby);
    expectModel ("Brisko");
    // A key the device list does not know changes nothing.
    selectedDevice.set (key);
    // The step back to the Halvex matters: the text now differs from the Brisko's, so finding
    // "Halvex" afterwards shows that the unknown key was ignored although its class says Brisko.
    selectedDevice.set ({4242, DeviceClass::brisko});
    expectModel ("Halvex");
}

TEST_F (MidiConfigPage, TheSwitchFollowsAndTogglesTheConsolesMidiControl)
{
    std::vector<juce::String> heard;
    // Listens from before the page exists, so an announcement made while building it would be
    // caught too.
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, auto)
                                             { heard.push_back (text); });
    // The property is set in the state the console starts with, so the page meets a control that
    // is already on.
    startConsole (79, [] (juce::ValueTree& state)
                  { state.getChildWithName ("SYSTEM").setProperty ("systemMidiControl", true, nullptr); });
    MidiConfig* page = nullptr;
    // Taking over the console's value must not be mistaken for a user's choice and sent back.
    expectNoWrites ([&]
                    { page = &build(); });
    EXPECT_TRUE (page->getSwitch().isSelected());
    EXPECT_TRUE (heard.empty()) << "announced while not showing";

    click (page->getSwitch());
    // A change reads as node[index].property=value, with a bool as 0 or 1. The next comparison
    // holds just the second click's write, so reading the list also empties it.
    EXPECT_EQ (receivedChanges(), Changes{"SYSTEM[0].systemMidiControl=0"});
    EXPECT_FALSE (page->getSwitch().isSelected());
    click (page->getSwitch());
    EXPECT_EQ (receivedChanges(), Changes{"SYSTEM[0].systemMidiControl=1"});
    EXPECT_TRUE (page->getSwitch().isSelected());

    // Announcements need a showing component. The list checked at the end has one entry, so the
    // two clicks made before this line were silent.
    putOnDesktop (*page);
    consoleSetsAndArrives ({"SYSTEM"}, "systemMidiControl", false);
    EXPECT_FALSE (page->getSwitch().isSelected());
    EXPECT_EQ (heard, std::vector<juce::String>{juce::translate ("MIDI Control") + juce::translate (" inactive")});
}

// ---- Device information ----

TEST_F (InfoAndReset, TheRowsFollowTheConsoleAndAreEmptyBeforeItsState)
{
    // Plugged but not switched on: the page is built while the tree has no firmware or serial
    // number to show.
    key = plugConsole (48, DeviceClass::halvex);
    auto& page = make<DeviceInfo> (infoPageArea, consoleTree(), showResetDevice, interfaceEnabled);
    auto& rows = page.getContent();
    EXPECT_EQ (rows.getFirmwareValue().getText(), "");
    EXPECT_EQ (rows.getSerialValue().getText(), "");
    EXPECT_EQ (rows.getFirmwareCaption().getDescription(), "");
    EXPECT_EQ (rows.getFirmwareCaption().getText(), juce::translate ("Firmware Version") + " :");
    EXPECT_EQ (rows.getSerialCaption().getText(), juce::translate ("Serial Number") + " :");

    ASSERT_TRUE (switchOn (key));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (rows.getFirmwareValue().getText(), "2.1.0");
    EXPECT_EQ (rows.getSerialValue().getText(), "SN-0042");
    EXPECT_EQ (rows.getSerialCaption().getDescription(), "SN-0042");

    // Changes one property of the running console: its row and that caption's description must
    // follow, the serial number must stay, and nothing may be written back.
    expectNoWrites ([&]
                    { consoleSetsAndArrives ({"SYSTEM"}, "systemFirmwareVersion", "2.2.0-beta"); });
    EXPECT_EQ (rows.getFirmwareValue().getText(), "2.2.0-beta");
    EXPECT_EQ (rows.getFirmwareCaption().getDescription(), "2.2.0-beta");
    EXPECT_EQ (rows.getSerialValue().getText(), "SN-0042");
    EXPECT_TRUE (resetRequests.empty());
}

TEST_F (InfoAndReset, TheLayoutKeepsTheRowsInAFixedFrame)
{
    startConsole();
    auto& page = make<DeviceInfo> (juce::Rectangle<int> (0, 0, 700, 400), consoleTree(), showResetDevice, interfaceEnabled);
    // The 566 wide frame is centred, (700 - 566) / 2 = 67, and ends at 47 + 109 = 156, which
    // leaves 12 pixels above the button at 168.
    EXPECT_EQ (page.getViewport().getBounds(), juce::Rectangle<int> (67, 47, 566, 109));
    EXPECT_EQ (page.getResetButton().getBounds(), juce::Rectangle<int> (700 - 231 - 228, 168, 228, 47));
    EXPECT_EQ (page.getContent().getFirmwareValue().getBounds(), juce::Rectangle<int> (296, 0, 270, 32));

    // At the frame's own width the left margin becomes 0. The height of 120 leaves 120 - 47 = 73
    // for the rows, and the button, whose top would be 168, gets no height.
    page.setSize (566, 120);
    EXPECT_EQ (page.getViewport().getBounds(), juce::Rectangle<int> (0, 47, 566, 73));
    EXPECT_EQ (page.getResetButton().getHeight(), 0);
}

// ---- Reset confirmation ----

TEST_F (InfoAndReset, ResetDeviceAsksOnceAndContinueRaisesTheConsolesRequestOnce)
{
    startConsole();
    auto& page = make<DeviceInfo> (infoPageArea, consoleTree(), showResetDevice, interfaceEnabled);
    auto& pop = make<ResetTreeDevicePop> (infoPageArea, *systemUpdate, interfaceEnabled);
    Property_Base<UID> selected{key};
    auto& lockout = make<ResetDeviceLockout> (infoPageArea, *session, selected, *systemUpdate, &interfaceEnabled);
    // Links the page's request to the window. The fixture's own watch hears the same signal, so
    // resetRequests counts how often the page asked.
    auto forward = showResetDevice.connect ([&] (bool shown)
                                            { pop.showRequest (shown); });
    // Drops whatever was written while starting and building, so the later comparisons hold the
    // reset request alone.
    forgetReceivedChanges();

    click (page.getResetButton());
    EXPECT_EQ (resetRequests, std::vector<bool>{true});
    EXPECT_TRUE (pop.isVisible());
    EXPECT_FALSE (interfaceEnabled.get());
    EXPECT_FALSE (page.isAccessible());
    EXPECT_TRUE (receivedChanges().empty()) << "asked the console before Continue";

    // The card sits in the middle at its size.
    EXPECT_EQ (pop.getCard().getBounds(), juce::Rectangle<int> ((900 - 469) / 2, (560 - 206) / 2, 469, 206));
    EXPECT_EQ (pop.getCard().getTitle().getText(), juce::translate ("Warning"));

    // Continue closes the window and raises the request; the lockout then appears and keeps the
    // interface flag false, so the user gets no moment of access between the two.
    click (pop.getCard().getContinueButton());
    EXPECT_FALSE (pop.isVisible());
    EXPECT_EQ (receivedChanges(), Changes{"SYSTEM[0].updateResetDeviceRequested=1"});
    EXPECT_TRUE (lockout.isVisible());
    EXPECT_FALSE (interfaceEnabled.get()) << "the lockout holds the flag";
    EXPECT_EQ (resetRequests, std::vector<bool>{true});
}

TEST_F (InfoAndReset, CancelWritesNothingAndGivesTheInterfaceBack)
{
    startConsole();
    auto& page = make<DeviceInfo> (infoPageArea, consoleTree(), showResetDevice, interfaceEnabled);
    auto& pop = make<ResetTreeDevicePop> (infoPageArea, *systemUpdate, interfaceEnabled);

    expectNoWrites ([&]
                    {
        // Asked twice on purpose: a repeated request must not take the interface flag a second
        // time, since one Cancel has to give it back.
        pop.showRequest (true);
        pop.showRequest (true);
        EXPECT_FALSE (interfaceEnabled.get());
        EXPECT_FALSE (page.isAccessible());
        // The title bar's close does nothing: only the buttons close the window.
        pop.closeButtonPressed();
        EXPECT_TRUE (pop.isVisible());
        click (pop.getCard().getCancelButton()); });
    EXPECT_FALSE (pop.isVisible());
    EXPECT_TRUE (interfaceEnabled.get());
    EXPECT_TRUE (page.isAccessible());
    EXPECT_FALSE (systemUpdate->updateResetDeviceRequested.get());
}
} // namespace console_info_pages_tests
