// The headphones page in the configuration panel on an emulated console: rows per model,
// which type choices ask first and what they write, the colour strip that shows a colour
// without writing it, and what a device change or a hidden panel does to an open warning.

#include "ConfigPanelRig.h"

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/console/config/HeadphonesConfig.h"
#include "ui/console/config/NetworkInfo.h"

namespace headphones_config_tests
{
using namespace console_config_tests;
using testing_support::deliverPostedMessages;

using B = ConfigButtonType;

/** Returns a shape that sets the headphone types and colours (ARGB; 0 leaves the default). */
std::function<void (juce::ValueTree&)> headphonesWith (std::vector<int> types, std::vector<juce::uint32> colours = {})
{
    // The vectors are captured by copy because the returned function runs after this call has
    // ended, when the caller's temporaries may be gone.
    return [types, colours] (juce::ValueTree& state)
    {
        // A vector's position is the output's index, and outputs past its end keep what the state
        // already holds: {1} sets output 0 and leaves the others alone.
        for (size_t i = 0; i < types.size(); ++i)
            getChildOfTypeAt (state, "HEADPHONE", (int)i).setProperty ("headphoneType", types[i], nullptr);
        // Colours go in as hexadecimal text, the form the state holds them in. With {0,
        // 0xfffdba0e} output 0 is skipped and output 1 gets "fffdba0e".
        for (size_t i = 0; i < colours.size(); ++i)
            if (colours[i] != 0)
                getChildOfTypeAt (state, "HEADPHONE", (int)i).setProperty ("headphoneColour", juce::String::toHexString (colours[i]), nullptr);
    };
}

struct HeadphonesRig : ConfigPanelRig
{
    // Looks the page up anew on each call, since a change of the selected device can remove or
    // replace it. Call it only while the selected device has a headphones page, and don't keep the
    // reference across such a change.
    HeadphonesConfig& page()
    {
        auto* p = dynamic_cast<HeadphonesConfig*> (panel->getPage (B::headphones));
        EXPECT_NE (p, nullptr);
        return *p;
    }

    // Needs a started panel. A failed ASSERT leaves just this helper, so the calling test still
    // goes on.
    void openHeadphones()
    {
        configTab.set (0);
        ASSERT_TRUE (page().isVisible());
    }

    /** Returns which type button of an output looks selected (-1 none, -2 several). */
    int shownType (int output)
    {
        // The first selected button stores its index and a further one turns it into -2, which
        // then sticks: buttons 0 and 2 selected give 0, then -2. Because -2 differs from -1, a
        // third one can't bring an index back.
        int shown = -1;
        for (int t = 0; t < 3; ++t)
            if (page().getTypeButton (output, t).isSelected())
                shown = shown == -1 ? t : -2;
        return shown;
    }
};

/** Builds the panel for a model and checks its headphone rows and network footer (none: 0). */
void expectModelPages (HeadphonesRig& rig, uint16_t productId, int outputs, const char* footer)
{
    rig.startPanel (productId);
    auto* headphones = dynamic_cast<HeadphonesConfig*> (rig.panel->getPage (B::headphones));
    auto* network = dynamic_cast<NetworkInfo*> (rig.panel->getPage (B::network));
    // A model without outputs must lack both pages. Returning here also keeps the footer, which is
    // null for such a model, from being read.
    if (outputs == 0)
    {
        EXPECT_EQ (headphones, nullptr);
        EXPECT_EQ (network, nullptr);
        return;
    }
    // These two must be ASSERTs, as the pointers are dereferenced below.
    ASSERT_NE (headphones, nullptr);
    ASSERT_NE (network, nullptr);
    EXPECT_EQ (headphones->getNumOutputs(), outputs);
    // Outputs are indexed from 0 but labelled from 1.
    for (int i = 0; i < outputs; ++i)
        EXPECT_EQ (headphones->getNumberLabel (i).getText(), juce::String (i + 1));
    EXPECT_EQ (network->getFooter().getText(), footer);
    // The page starts at (249, 83) and reaches the panel's right and bottom edges.
    EXPECT_EQ (headphones->getBounds(), juce::Rectangle<int> (249, 83, HeadphonesRig::panelWidth - 249, HeadphonesRig::panelHeight - 83));
}

TEST_F (HeadphonesRig, AHalvexHasFourOutputsAndItsNetworkFooter)
{
    expectModelPages (*this, halvexId, 4, "Network can be configured from your Halvex");
}

TEST_F (HeadphonesRig, ABriskoHasTwoOutputsAndItsNetworkFooter)
{
    expectModelPages (*this, briskoId, 2, "Network can be configured from your Brisko");
}

TEST_F (HeadphonesRig, AStreamingConsoleHasNeitherPage)
{
    expectModelPages (*this, quelbyId, 0, nullptr);
}

TEST_F (HeadphonesRig, AKeyWithoutADeviceRecordHasNoModelPagesAndABriskoAfterAHalvexHasTwoRows)
{
    startPanel (halvexId);
    EXPECT_EQ (page().getNumOutputs(), 4);
    // The key names the Halvex class, yet no pages may appear: the class alone is not enough.
    // Until another device is selected, page() has nothing to return.
    selectedDevice.set (UID{12345, DeviceClass::halvex});
    EXPECT_EQ (panel->getPage (B::headphones), nullptr);
    EXPECT_EQ (panel->getPage (B::network), nullptr);

    // A Brisko plugged beside it, then selected.
    auto state = emulators::consoleShapedState();
    // Locals are destroyed in reverse order, so the HID side goes before the emulator it was
    // given, and that before its state.
    emulators::ConsoleEmulator brisko (state);
    emulators::HidConsoleEmulator briskoHid (backend, brisko, {"virtual-CON-2", briskoId, "CON-2", 0x0100, 125, 32});
    hid->scan();
    selectedDevice.set (UID{briskoHid.deviceId(), DeviceClass::brisko});
    EXPECT_EQ (page().getNumOutputs(), 2);
    // Going back shows that the row count follows the selection both ways: 4, 2, then 4 again.
    selectedDevice.set (consoleKey);
    EXPECT_EQ (page().getNumOutputs(), 4);
}

TEST_F (HeadphonesRig, LayoutPutsThePickerBesideTheNumberAndTheRowsBelowTheTitles)
{
    startPanel (halvexId);
    openHeadphones();
    for (int i = 0; i < 4; ++i)
    {
        // A row is 89 high with a gap of 20, so the four rows start at 77, 186, 295 and 404. The
        // first start equals the height of the title boxes.
        const int y = 77 + i * (89 + 20);
        EXPECT_EQ (page().getPickerButton (i).getBounds(), juce::Rectangle<int> (23, y, 46, 89));
        EXPECT_EQ (page().getNumberLabel (i).getBounds(), juce::Rectangle<int> (69, y, 46, 89));
        EXPECT_EQ (page().getTypeButton (i, 0).getBounds(), juce::Rectangle<int> (138, y, 130, 89));
        EXPECT_EQ (page().getTypeButton (i, 1).getBounds(), juce::Rectangle<int> (291, y, 130, 89));
        EXPECT_EQ (page().getTypeButton (i, 2).getBounds(), juce::Rectangle<int> (444, y, 130, 89));
        // The number is hidden from accessibility clients; the buttons' descriptions carry the
        // channel number instead.
        EXPECT_FALSE (page().getNumberLabel (i).isAccessible());
    }
    // The title is centred over its column: 301 + 110 / 2 and 291 + 130 / 2 are both 356.
    EXPECT_EQ (page().getTitleBox (1), juce::Rectangle<int> (301, 0, 110, 77));
    EXPECT_EQ (page().getTypeButton (2, 1).getDescription(), "Headphones channel 3 High Sensitivity");
    EXPECT_EQ (page().getPickerButton (1).getDescription(), "Headphones channel 2 color picker");
}

TEST_F (HeadphonesRig, LeavingHighSensitivityWaitsForOkEveryOtherChoiceWritesAtOnce)
{
    struct Case
    {
        int from, to;
        bool asks;
    };
    // Type 1 is High Sensitivity. Choosing it again is not leaving it, so 1 -> 1 must not ask.
    const Case cases[] = {{1, 0, true}, {1, 2, true}, {1, 1, false}, {0, 1, false}, {0, 2, false}, {2, 0, false}, {2, 1, false}, {0, 0, false}};
    startPanel (halvexId, headphonesWith ({0, 1, 2, 1}));
    openHeadphones();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to));
        // The console sets the starting type, so no case depends on how the one before ended. The
        // record is cleared afterwards, so that the writes checked below come from this case's
        // click.
        consoleSetsAndArrives ("HEADPHONE", 3, "headphoneType", c.from);
        forgetReceivedChanges();
        EXPECT_EQ (shownType (3), c.from);

        clickThroughPeer (page().getTypeButton (3, c.to));
        deliverPostedMessages();
        EXPECT_EQ (page().getWarning().isVisible(), c.asks);
        const std::vector<juce::String> written{"HEADPHONE[3].headphoneType=" + juce::String (c.to)};
        if (c.asks)
        {
            EXPECT_FALSE (interfaceEnabled.get());
            // The button belongs to output 0 while the click was on output 3: an open warning
            // blocks the whole page, not just its own row.
            EXPECT_FALSE (page().getTypeButton (0, 0).isAccessible());
            EXPECT_EQ (writes(), std::vector<juce::String>{});
            EXPECT_EQ (shownType (3), c.from) << "nothing changes before OK";
            click (page().getWarning().content->getButton (1));
            EXPECT_FALSE (page().getWarning().isVisible());
            EXPECT_TRUE (interfaceEnabled.get());
            EXPECT_TRUE (page().getTypeButton (0, 0).isAccessible());
        }
        // Both paths meet here, after OK or straight after the click. Choosing the type already
        // set writes nothing.
        EXPECT_EQ (writes(), c.from == c.to ? std::vector<juce::String>{} : written);
        EXPECT_EQ (shownType (3), c.to);
    }
}

TEST_F (HeadphonesRig, ATypeOffTheListSelectsNothingAndIsNotAnnounced)
{
    // Type 7 matches none of the three buttons, so output 0 shows -1, while its neighbour still
    // shows its own type.
    startPanel (halvexId, headphonesWith ({7, 0}));
    openHeadphones();
    forgetReceivedChanges();
    EXPECT_EQ (shownType (0), -1);
    EXPECT_EQ (shownType (1), 0);

    std::vector<juce::String> heard;
    // The sink refers to the list, which is declared first and so outlives it.
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& text, auto)
                                             { heard.push_back (text); });
    consoleSetsAndArrives ("HEADPHONE", 1, "headphoneType", 2);
    consoleSetsAndArrives ("HEADPHONE", 1, "headphoneType", 9);
    // For type 9 the channel is still announced, but without a type name. The extra parentheses
    // keep the macro from splitting the braced list at its comma.
    EXPECT_EQ (heard, (std::vector<juce::String>{"Headphones channel 2 low sensitivity  selected", "Headphones channel 2 selected"}));
    EXPECT_EQ (writes(), std::vector<juce::String>{});
}

TEST_F (HeadphonesRig, TheColourStripShowsAColourWithoutWritingItAndWritesTheUsersMove)
{
    // Output 0 has no colour yet (transparent), output 1 the list's fourth colour.
    startPanel (halvexId, headphonesWith ({0, 0}, {0, 0xfffdba0eu}));
    openHeadphones();
    auto& popup = page().getColourPopup();
    auto& slider = popup.getPicker().getSlider();
    forgetReceivedChanges();

    clickThroughPeer (page().getPickerButton (0));
    deliverPostedMessages();
    EXPECT_TRUE (popup.isVisible());
    // The strip spans the page from 144 to 179: it covers the last 22 pixels of row 0 and ends
    // above row 1, which starts at 186.
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (0, 77 + 89 - 22, page().getWidth(), 35));
    // A colour sits at the middle of its slot, index + 0.5, so the fourth is at 3.5. A colour off
    // the list puts the thumb in the first slot, at 0.5.
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (writes(), std::vector<juce::String>{}) << "a colour off the list is left alone";

    // The strip is still open for output 0; this click moves it one row down, by 109, and makes
    // output 1 the selected one.
    clickThroughPeer (page().getPickerButton (1));
    EXPECT_EQ (page().selectedOutput.get(), 1);
    EXPECT_EQ (popup.getY(), 77 + 109 + 89 - 22);
    EXPECT_DOUBLE_EQ (slider.getValue(), 3.5);

    // The console changes output 1's colour: the strip follows, nothing is written.
    consoleSetsAndArrives ("HEADPHONE", 1, "headphoneColour", "ff0047ff");
    EXPECT_DOUBLE_EQ (slider.getValue(), 12.5);
    EXPECT_EQ (page().getNumberLabel (1).findColour (juce::Label::textColourId), juce::Colour (0xff0047ffu));
    // Another output's colour only recolours its number.
    consoleSetsAndArrives ("HEADPHONE", 0, "headphoneColour", "ff59dd20");
    // Output 1 is still selected, so the thumb must not move for output 0.
    EXPECT_DOUBLE_EQ (slider.getValue(), 12.5);
    EXPECT_EQ (page().getNumberLabel (0).findColour (juce::Label::textColourId), juce::Colour (0xff59dd20u));
    EXPECT_EQ (writes(), std::vector<juce::String>{});

    // The user's move writes the colour under the thumb.
    slider.setValue (5.3, juce::sendNotificationSync);
    // 5.3 lies in the sixth slot, from 5 to 6. The list holds one entry, so neither the clicks nor
    // the console's changes above caused a write.
    EXPECT_EQ (writes(), std::vector<juce::String>{"HEADPHONE[1].headphoneColour=ffff7a00"});

    // A type click closes the strip; so does a click on the page outside it.
    clickThroughPeer (page().getPickerButton (1));
    // The strip was already open for this output, so another click on the same picker must not
    // leave it closed.
    ASSERT_TRUE (popup.isVisible());
    click (page().getTypeButton (0, 1));
    EXPECT_FALSE (popup.isVisible());
    clickThroughPeer (page().getPickerButton (1));
    // The point is clear of the rows: 600 is past the last type button's right edge at 574, and 20
    // is above the first row at 77.
    window.sendMouse (window.getLocalPoint (&page(), juce::Point<int> (600, 20)), false);
    window.sendMouse (window.getLocalPoint (&page(), juce::Point<int> (600, 20)), true);
    window.sendMouse (window.getLocalPoint (&page(), juce::Point<int> (600, 20)), false);
    EXPECT_FALSE (popup.isVisible());
}

TEST_F (HeadphonesRig, TheStripClosesWhenThePageIsLeftOrThePanelHidden)
{
    startPanel (halvexId);
    openHeadphones();
    auto& popup = page().getColourPopup();
    click (page().getPickerButton (2));
    ASSERT_TRUE (popup.isVisible());
    configButton.set (1);
    EXPECT_FALSE (popup.isVisible());

    // The page must be back before the second half, which hides the panel with the page still
    // chosen.
    configButton.set (0);
    click (page().getPickerButton (2));
    panel->panelShown.set (false);
    EXPECT_FALSE (popup.isVisible());
}

TEST_F (HeadphonesRig, TheWarningGoesAndTheFlagComesBackOnADeviceChangeOrAHiddenPanel)
{
    for (const bool byDeviceChange : {true, false})
    {
        SCOPED_TRACE (byDeviceChange ? "device change" : "hidden panel");
        // The second pass reuses the panel. Output 0 is still type 1 then, because the first pass
        // wrote nothing, so the click below asks again.
        if (panel == nullptr)
            startPanel (halvexId, headphonesWith ({1}));
        panel->panelShown.set (true);
        openHeadphones();
        forgetReceivedChanges();
        click (page().getTypeButton (0, 2));
        ASSERT_TRUE (page().getWarning().isVisible());
        ASSERT_FALSE (interfaceEnabled.get());

        if (byDeviceChange)
        {
            // This removes the page together with its warning, so the check is on the page itself;
            // page() can't be used until the console is selected again.
            selectedDevice.set (emptySessionKey);
            EXPECT_EQ (panel->getPage (B::headphones), nullptr);
        }
        else
        {
            panel->panelShown.set (false);
            EXPECT_FALSE (page().getWarning().isVisible());
            // OK of a warning shown again later no longer holds the old choice.
            page().getWarning().visibility (true);
            click (page().getWarning().content->getButton (1));
        }
        EXPECT_TRUE (interfaceEnabled.get());
        EXPECT_EQ (writes(), std::vector<juce::String>{});
        // Brings the page back for the next pass, which calls page() without building a new panel.
        selectedDevice.set (consoleKey);
    }
}

TEST_F (HeadphonesRig, BuildingThePageAndAFullStateAgainWriteNothing)
{
    // The console is started and selected first and the panel is built apart, so that the building
    // itself falls inside the check for writes.
    startConsole (halvexId, [] (juce::ValueTree& state)
                  {
        addMasterChannelNode (state);
        // Type 7 is off the list on purpose: the page must leave such a value as it is and not
        // replace it with one it can show.
        headphonesWith ({7, 1, 2, 0}, {0x12345678u, 0xffd43580u}) (state); });
    selectedDevice.set (consoleKey);
    expectNoWrites ([&]
                    {
        buildPanel();
        openHeadphones();
        click (page().getPickerButton (0));
        click (page().getPickerButton (1)); });
}
} // namespace headphones_config_tests
