// The Pellan2 page on emulated units through the session and the device objects: the tiles
// per class and gain mode, clicks that reach the unit, unit changes that reach the tiles,
// nothing written for bad input, an unknown key, or by building and binding the page.

#include "ScopedTimeZone.h"
#include "WirelessPageRig.h"

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/wireless/Pellan2GainPresetsPopover.h"
#include "ui/wireless/WirelessButtonModePopOver.h"
#include "ui/wireless/WirelessGainButtons.h"

#include <cstdlib>
#include <ctime>

namespace pellan2_page_testing
{
using namespace wireless_page_testing;

using testing_support::ScopedTimeZone;

/** A mouse event at (x, y) of a component, as the framework would deliver it. */
juce::MouseEvent mouseAt (juce::Component& c, int x, int y)
{
    // The point serves as both the current and the press position, with one click, no drag and no
    // modifiers, so the event describes a still press. The component is passed as event component
    // and originator, which makes x and y relative to it.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> p ((float)x, (float)y);
    return juce::MouseEvent (source, p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p,
                             juce::Time::getCurrentTime(), 1, false);
}

/** The visible tile titles' texts, left to right. */
juce::StringArray visibleTileTitles (Pellan2Settings& page)
{
    juce::StringArray titles;
    for (auto& tile : page.getHeaderTiles())
    {
        // A tile with a null button stands for the fine gain control, so that control's visibility
        // decides whether the title counts. The casts give both branches of the conditional the
        // same pointer type.
        auto* button = tile.button != nullptr ? (juce::Component*)tile.button : (juce::Component*)&page.getFineGainControl();
        if (button->isVisible())
            titles.add (tile.title->getText());
    }
    return titles;
}
} // namespace pellan2_page_testing

using namespace pellan2_page_testing;

// One page is moved from a transmitter to a receiver and then through the receiver's three gain
// modes. Each row checks the page height, the order of the visible tiles, their exact bounds and
// which gain control is on show.
TEST_F (WirelessPageRig, TilesTextsHeightsAndPositionsPerClassAndGainMode)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    const auto rx = plugPellan2 (receiverProduct, "P2RX-1");
    auto& page = makePage();

    struct Case
    {
        const char* name;
        bool transmitter;
        int gainMode;
        juce::StringArray titles;
        int height;
    };
    // The titles are compared in order, so a row fixes the sequence of tiles as well as their
    // presence. The gain mode in the transmitter row is not applied to anything, since the loop
    // sets it for receivers alone.
    const Case cases[] = {
        {"transmitter", true, 0, {"Record", "Pad", "V Button", "LEDs"}, 419},
        {"receiver, coarse", false, 0, {"Backlight", "Gain Mode", "Gain", "Mode", "Safety Channel", "V Button"}, 276},
        {"receiver, fine", false, 1, {"Backlight", "Gain Mode", "Gain", "Mode", "Safety Channel", "V Button"}, 276},
        {"receiver, camera", false, 2, {"Backlight", "Gain Mode", "Preset", "Mode", "Safety Channel", "V Button"}, 276},
    };
    for (const auto& c : cases)
    {
        const auto key = c.transmitter ? tx : rx;
        // In the second row the page still shows the transmitter when the mode is set, so the
        // receiver is bound with its mode already in place. In the last two rows the receiver is
        // already on the page and the mode changes under it.
        if (!c.transmitter)
            slotOf (rx).wireless.outputGainMode.set (WirelessDevice::OutputGainMode (c.gainMode));
        showOnPage (key);
        EXPECT_EQ (page.getHeight(), c.height) << c.name;
        EXPECT_EQ (visibleTileTitles (page), c.titles) << c.name;

        // Tiles are centred: 56-pixel buttons 22 apart, titles centred under them.
        const int n = c.titles.size();
        // A row of n tiles is 78 * n - 22 pixels wide, as the last tile has no gap after it, and
        // the rest of the 700 is split evenly. Four tiles take 290 and start at x = 205; six take
        // 446 and start at 127.
        int x = (700 - 78 * n + 22) / 2;
        for (auto& tile : page.getHeaderTiles())
        {
            auto* button = tile.button != nullptr ? (juce::Component*)tile.button : (juce::Component*)&page.getFineGainControl();
            // A hidden tile takes no slot: x stays where it is, so the next visible tile must
            // close the gap.
            if (!button->isVisible())
                continue;
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (x, 19, 56, 56)) << c.name << " " << tile.title->getText();
            // x + 28 is the middle of the 56-pixel button, so a title wider than its button sticks
            // out equally on both sides. Its top at 73 lies two pixels above the button's lower
            // edge at 19 + 56 = 75.
            EXPECT_EQ (tile.title->getBounds(), juce::Rectangle<int> (x + 28 - tile.titleWidth / 2, 73, tile.titleWidth, 40)) << c.name;
            x += 78;
        }
        EXPECT_EQ (page.getStorage()->isVisible(), c.transmitter) << c.name;
        // The titles cannot tell coarse from fine gain, as both tiles read "Gain". These three
        // checks do, and they prove that the gain controls replace one another instead of showing
        // together.
        EXPECT_EQ (page.getCoarseGainButton().isVisible(), !c.transmitter && c.gainMode == 0) << c.name;
        EXPECT_EQ (page.getFineGainControl().isVisible(), !c.transmitter && c.gainMode == 1) << c.name;
        EXPECT_EQ (page.getPresetButton().isVisible(), !c.transmitter && c.gainMode == 2) << c.name;
    }
}

// Binding copies the record into the tiles, and a tile that reports such a change as a user's edit
// would send it back to the unit. The test switches devices repeatedly and expects both units to
// have heard no parameter write.
TEST_F (WirelessPageRig, BuildingBindingAndRebindingWriteNothing)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    const auto rx = plugPellan2 (receiverProduct, "P2RX-1");
    auto& page = makePage();
    // Several rounds are needed because connections left over from an earlier binding add up with
    // each switch. The empty key is part of the round so that unbinding is covered too.
    for (int round = 0; round < 3; ++round)
    {
        showOnPage (rx);
        showOnPage (tx);
        showOnPage (emptySessionKey);
    }
    showOnPage (rx);
    // Anything still waiting in the message queue is delivered first; otherwise a late write would
    // slip past the checks below.
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (unitOf (tx).parameterWrites().empty());
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());
    EXPECT_TRUE (unitOf (tx).commands().empty());

    // Rebinding leaves one set of slots: a change on the record shows once, on this page only.
    int shown = 0;
    // This is the test's own listener on the record. A count of 1 after the single set below means
    // that the page did not answer the change with another one of its own.
    auto connection = slotOf (rx).wireless.backLight.changed.connect ([&shown] (uint8_t)
                                                                      { ++shown; });
    slotOf (rx).wireless.backLight.set (1);
    EXPECT_EQ (page.getBacklightButton().getButtonText(), "On");
    EXPECT_EQ (shown, 1);
    // The key is cleared before the record changes again, so a page that still listened to the old
    // record would turn the text to "Off".
    page.deviceKey.set (emptySessionKey);
    slotOf (rx).wireless.backLight.set (0);
    EXPECT_EQ (page.getBacklightButton().getButtonText(), "On") << "an unbound page keeps what it showed";
}

// Each row clicks one tile and looks for a write of its parameter in the unit's log, which covers
// the whole way from the button through the record and the device object to the emulated unit.
TEST_F (WirelessPageRig, EachClickReachesTheUnit)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    const auto rx = plugPellan2 (receiverProduct, "P2RX-1");
    auto& page = makePage();

    struct Case
    {
        const char* name;
        bool transmitter;
        std::function<juce::Button&()> button;
        std::vector<uint8_t> parameters; // any of them written
        std::function<void()> prepare;
    };
    // Auto record accepts a write to any one of three parameters. Coarse gain needs its mode set
    // again because the row before it clicks the gain mode, and the safety channel needs merged
    // mode because its button is disabled in split mode. Button mode is tried on the receiver
    // alone, since on the transmitter that click just opens a list.
    const std::vector<Case> cases = {
        {"auto record", true, [&]() -> juce::Button&
         { return page.getAutoRecordButton(); },
         {5, 13, 15},
         {}},
        {"pad", true, [&]() -> juce::Button&
         { return page.getPadButton(); },
         {14},
         {}},
        {"LEDs", true, [&]() -> juce::Button&
         { return page.getLedsButton(); },
         {12},
         {}},
        {"clock", true, [&]() -> juce::Button&
         { return page.getClockButton(); },
         {1},
         [&]
         { slotOf (tx).wireless.deviceTime.set (1000u); }},
        {"backlight", false, [&]() -> juce::Button&
         { return page.getBacklightButton(); },
         {4},
         {}},
        {"gain mode", false, [&]() -> juce::Button&
         { return page.getGainModeButton(); },
         {5},
         {}},
        {"coarse gain", false, [&]() -> juce::Button&
         { return page.getCoarseGainButton(); },
         {5},
         [&]
         { slotOf (rx).wireless.outputGainMode.set (WirelessDevice::outputGainCoarse); }},
        {"mode", false, [&]() -> juce::Button&
         { return page.getModeButton(); },
         {6},
         {}},
        {"safety channel", false, [&]() -> juce::Button&
         { return page.getSafetyButton(); },
         {7},
         [&]
         { slotOf (rx).wireless.mergedMode.set (1); }},
        {"button mode (receiver)", false, [&]() -> juce::Button&
         { return page.getButtonModeButton(); },
         {10},
         {}},
    };
    for (const auto& c : cases)
    {
        const auto key = c.transmitter ? tx : rx;
        showOnPage (key);
        // Rows without a preparation hold an empty function, and calling one would throw.
        if (c.prepare)
            c.prepare();
        // Preparing a row may itself cause a write. Coarse gain shows why that matters: its
        // preparation and its click concern the same parameter 5. Delivering the messages and then
        // clearing the log leaves just what the click causes.
        testing_support::deliverPostedMessages();
        unitOf (key).clearLog();
        clickButton (c.button());
        bool heard = false;
        for (auto id : c.parameters)
            heard = heard || unitHeardWrite (unitOf (key), id);
        EXPECT_TRUE (heard) << c.name;
    }

    // The power toggle reaches the unit as a command, and names the device it was meant for.
    showOnPage (tx);
    // The command flips a state instead of setting a fixed value, so the check compares with the
    // value from before the click.
    const bool before = unitOf (tx).powerToggle();
    clickButton (page.getPowerButton());
    EXPECT_NE (unitOf (tx).powerToggle(), before);
    EXPECT_EQ (powerTarget.get(), tx);
}

// The opposite direction to the click test: a value is changed on the emulated unit, the device
// object polls it, and the tile bound to the record must show the new text.
TEST_F (WirelessPageRig, ChangesOnTheUnitReachTheirTiles)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    const auto rx = plugPellan2 (receiverProduct, "P2RX-1");
    auto& page = makePage();

    struct Case
    {
        const char* name;
        bool transmitter;
        uint8_t parameter;
        std::vector<uint8_t> value;
        std::function<juce::String()> shown;
        juce::String expected;
    };
    // For parameter 5 the first byte is the gain mode and the second the value in that mode. Fine
    // gain moves 3 dB per step from 30 at value 0, so 7 shows 30 - 3 * 7 = 9. The pad is inverted,
    // 1 reading "Off". Pairs such as merged and split follow each other so that a tile stuck on
    // its old text fails one of them.
    const std::vector<Case> cases = {
        {"button marker", false, 10, {1}, [&]
         { return page.getButtonModeButton().getButtonText(); },
         "Marker"},
        {"button backlight", false, 10, {0}, [&]
         { return page.getButtonModeButton().getButtonText(); },
         "Backlight"},
        {"coarse high", false, 5, {0, 2}, [&]
         { return page.getCoarseGainButton().getButtonText(); },
         "High"},
        {"fine -9 dB", false, 5, {1, 7}, [&]
         { return page.getFineGainControl().getValueLabel().getText(); },
         "9"},
        {"merged", false, 6, {1}, [&]
         { return page.getModeButton().getButtonText(); },
         "Merged"},
        {"split", false, 6, {0}, [&]
         { return page.getModeButton().getButtonText(); },
         "Split"},
        {"pad off", true, 14, {1}, [&]
         { return page.getPadButton().getButtonText(); },
         "Off"},
        {"pad on", true, 14, {0}, [&]
         { return page.getPadButton().getButtonText(); },
         "On"},
        {"LEDs dim", true, 12, {254}, [&]
         { return page.getLedsButton().getButtonText(); },
         "Dim"},
        {"battery", true, 0, {57}, [&]
         { return juce::String (page.getBatteryIndicator().level.get()); },
         "57"},
    };
    for (const auto& c : cases)
    {
        const auto key = c.transmitter ? tx : rx;
        showOnPage (key);
        unitOf (key).setParameter (c.parameter, c.value);
        ASSERT_TRUE (readAgain (key)) << c.name;
        // A poll right after a write of the same setting is dropped once, by the device's rule.
        deviceOf (key).refreshFromDevice (true);
        // If the first poll was the dropped one, this one brings the value in; without it the tile
        // could still show the old state.
        deviceOf (key).refreshFromDevice (true);
        testing_support::deliverPostedMessages();
        EXPECT_EQ (c.shown(), c.expected) << c.name;
    }
}

TEST_F (WirelessPageRig, AnUnknownKeyWritesNothingAnywhere)
{
    startEngine();
    const auto rx = plugPellan2 (receiverProduct, "P2RX-1");
    auto& page = makePage();
    showOnPage (rx);
    const UID unknown{424242, DeviceClass::pellan2Rx};
    page.deviceKey.set (unknown);
    auto& shared = session().getDeviceState (unknown);
    // The empty uid proves that this is the shared record; without that, the checks below could be
    // looking at the wrong object.
    ASSERT_EQ (shared.uid, emptySessionKey);

    // The handler is called directly, which also reaches buttons that are hidden or disabled and
    // so could not be clicked, such as the transmitter's tiles.
    for (juce::Button* b : std::initializer_list<juce::Button*>{&page.getBacklightButton(), &page.getGainModeButton(), &page.getModeButton(),
                                                                &page.getSafetyButton(), &page.getButtonModeButton(), &page.getLedsButton(),
                                                                &page.getCoarseGainButton(), &page.getPowerButton(), &page.getClockButton(),
                                                                &page.getAutoRecordButton(), &page.getPadButton()})
        page.buttonClicked (b);
    // The fine gain control reports through its value instead of a button click, so it is driven
    // separately.
    page.getFineGainControl().value.set (WirelessDevice::OutputFineGain (3));

    auto& w = shared.wireless;
    EXPECT_EQ (w.backLight.get(), 0);
    EXPECT_EQ ((int)w.outputGainMode.get(), 0);
    EXPECT_EQ (w.mergedMode.get(), 0);
    EXPECT_EQ (w.safetyChannel.get(), 0);
    EXPECT_EQ ((int)w.buttonMode.get(), 0);
    // The LEDs start at bright, not at zero, so this check names the constant.
    EXPECT_EQ (w.ledBrightness.get(), WirelessDevice::ledsBright);
    EXPECT_EQ ((int)w.coarseGain.get(), 0);
    EXPECT_FALSE (w.powerToggle.get());
    EXPECT_EQ (w.deviceTime.get(), 0u);
    EXPECT_EQ ((int)w.recordingMode.get(), 0);
    EXPECT_EQ (w.lavGain.get(), 0);
    EXPECT_EQ ((int)w.fineGain.get(), 0);
    EXPECT_EQ (powerTarget.get(), emptySessionKey);
    // The receiver was bound until the key changed, so a write here would mean the page still held
    // on to its old device.
    EXPECT_TRUE (unitOf (rx).parameterWrites().empty());
}

// Values outside the known ranges must neither be shown as something valid nor be corrected on the
// unit: the record keeps the raw value, and the tile shows empty text or stays within what it can
// draw.
TEST_F (WirelessPageRig, BadValuesFromTheUnitAreShownSafelyAndNothingGoesBack)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    const auto rx = plugPellan2 (receiverProduct, "P2RX-1");
    auto& page = makePage();

    // Receiver: coarse gain 9, fine gain 200, preset index 37.
    showOnPage (rx);
    auto& rxUnit = unitOf (rx);
    // The first byte selects coarse, fine or preset, and the second is out of range for that mode.
    for (auto value : {std::vector<uint8_t>{0, 9}, std::vector<uint8_t>{1, 200}, std::vector<uint8_t>{2, 37}})
    {
        rxUnit.setParameter (5, value);
        ASSERT_TRUE (readAgain (rx));
        if (value[0] == 0)
        {
            EXPECT_EQ (page.getCoarseGainButton().getButtonText(), "");
            // A click normally steps to the next gain, but 9 has no place in that sequence, so the
            // record must stay at 9.
            page.buttonClicked (&page.getCoarseGainButton());
            EXPECT_EQ ((int)slotOf (rx).wireless.coarseGain.get(), 9) << "a click leaves an unknown gain alone";
        }
        if (value[0] == 1)
        {
            // The control can hold 0 to 10 and the record holds 200, so the two differ here on
            // purpose. Were the control's own value written back, the unit's setting would change
            // without any user action.
            const int shown = (int)page.getFineGainControl().value.get();
            EXPECT_TRUE (shown >= 0 && shown <= 10) << "the control keeps a value it can show: " << shown;
            EXPECT_EQ ((int)slotOf (rx).wireless.fineGain.get(), 200) << "and does not write its own back";
        }
        if (value[0] == 2)
        {
            EXPECT_EQ (page.getPresetButton().getButtonText(), "") << "no preset 37";
        }
    }
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (unitHeardWrite (rxUnit, 5));

    // Transmitter: battery 255 and LEDs 17.
    showOnPage (tx);
    auto& txUnit = unitOf (tx);
    txUnit.setParameter (0, {255});
    txUnit.setParameter (12, {17});
    ASSERT_TRUE (readAgain (tx));
    EXPECT_EQ (page.getLedsButton().getButtonText(), "");
    // The level keeps the raw 255; the limit applies to the drawing, which the snapshot below
    // checks.
    EXPECT_EQ (page.getBatteryIndicator().level.get(), 255);

    // The fill stays inside the battery outline.
    auto& battery = page.getBatteryIndicator();
    auto image = battery.createComponentSnapshot (battery.getLocalBounds());
    // The pixels are read along the middle row. Taken as a percentage without a limit, 255 would
    // make the fill 2.55 times as long as a full one, so the green at x = 34 shows whether it is
    // capped.
    const int y = battery.getHeight() / 2;
    EXPECT_NE (image.getPixelAt (20, y), image.getPixelAt (45, y)) << "the fill is drawn";
    EXPECT_EQ (image.getPixelAt (34, y).getGreen() > 150, false) << "nothing green beyond 100 percent";
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (txUnit.parameterWrites().empty());
}

// The safety channel counts in merged mode alone. In split mode the tile reads "Off", is disabled
// and has a faded title even though the record still holds 1, and going back to merged brings "On"
// back without setting it again.
TEST_F (WirelessPageRig, SafetyChannelFollowsTheOutputMode)
{
    startEngine();
    const auto rx = plugPellan2 (receiverProduct, "P2RX-1");
    auto& page = makePage();
    showOnPage (rx);
    auto& w = slotOf (rx).wireless;
    w.safetyChannel.set (1);
    w.mergedMode.set (0);
    EXPECT_EQ (page.getSafetyButton().getButtonText(), "Off");
    EXPECT_FALSE (page.getSafetyButton().isEnabled());
    EXPECT_NEAR (page.getSafetyTitle().getAlpha(), 0.5f, 0.01f);
    w.mergedMode.set (1);
    EXPECT_EQ (page.getSafetyButton().getButtonText(), "On");
    EXPECT_TRUE (page.getSafetyButton().isEnabled());

    // While the mode may not change, a Mode click writes nothing.
    w.modeSelectable.set (false);
    // The mode was set twice above, so the log is emptied to keep those changes from being taken
    // for the click's.
    unitOf (rx).clearLog();
    clickButton (page.getModeButton());
    EXPECT_EQ (w.mergedMode.get(), 1);
    EXPECT_FALSE (unitHeardWrite (unitOf (rx), 6));
}

TEST_F (WirelessPageRig, RecordingModeWrapsAndThePadShowsItsInvertedValue)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    auto& page = makePage();
    showOnPage (tx);
    auto& w = slotOf (tx).wireless;
    // This is the last recording mode, so the next click has to wrap round to 0 instead of
    // stepping past the end.
    w.recordingMode.set (WirelessTxDevice::recordingButton);
    EXPECT_EQ (page.getAutoRecordButton().getButtonText(), "Button");
    clickButton (page.getAutoRecordButton());
    EXPECT_EQ ((int)w.recordingMode.get(), 0);
    EXPECT_EQ (page.getAutoRecordButton().getButtonText(), "Off");
}

// The transmitter has more than two button modes, so its tile opens a list instead of toggling.
// The write must wait for the choice, and choosing must also close the list.
TEST_F (WirelessPageRig, TransmitterButtonModeWritesOnlyWhenAModeIsChosen)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    auto& page = makePage();
    // The list opens as a call-out, so here the page sits in a visible window on the desktop.
    juce::Component window;
    window.setSize (800, 600);
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (page);
    showOnPage (tx);
    unitOf (tx).clearLog();

    clickButton (page.getButtonModeButton());
    testing_support::deliverPostedMessages();
    EXPECT_EQ (countCallOuts(), 1);
    EXPECT_TRUE (unitOf (tx).parameterWrites().empty()) << "opening the list writes nothing";

    auto& items = page.getButtonModePopOver().getItems();
    // The count is asserted first because the lines below index the list.
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0]->text, "Mute");
    clickButton (*items[0]);
    testing_support::deliverPostedMessages();
    // The stored value is the mode, not the position in the list: the first item stands for mode
    // 2, as in the four-entry row {2, 1, 3, 0} of the list test below.
    EXPECT_EQ ((int)slotOf (tx).wireless.buttonMode.get(), 2);
    EXPECT_TRUE (unitHeardWrite (unitOf (tx), 10) || unitHeardWrite (unitOf (tx), 4));
    EXPECT_EQ (countCallOuts(), 0);
    // The page is not owned by this local window, so it is taken out before the window is
    // destroyed.
    window.removeChildComponent (&page);
}

TEST (WirelessButtonModePopOverLists, ModesPerClassAndTransmitterType)
{
    struct Case
    {
        uint32_t deviceClass;
        uint16_t typeId;
        std::vector<int> modes;
    };
    // The order counts, as it is the order of the items. The type id matters for classes 19 and
    // 20: 19 with 99 gives two modes, with 95 three, and with 30 none. Classes without a choice
    // give an empty list.
    const Case cases[] = {
        {5, 0, {1, 0}},
        {6, 0, {2, 1, 3, 0}},
        {14, 0, {0, 1}},
        {19, 99, {0, 1}},
        {20, 99, {0, 1}},
        {10, 0, {0, 1, 3}},
        {13, 0, {0, 1, 3}},
        {11, 0, {0, 1, 2}},
        {12, 0, {0, 1, 2}},
        {19, 95, {0, 1, 2}},
        {20, 86, {0, 1, 2}},
        {19, 30, {}},
        {7, 0, {}},
        {0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (WirelessButtonModePopOver::getModesFor (c.deviceClass, c.typeId), c.modes) << c.deviceClass << "/" << c.typeId;

    // The arguments are the mode and then the device class, and the same mode reads differently
    // per class: 0 is "Backlight" for class 5 and "None" for class 6. An unknown mode gives empty
    // text and no icon.
    EXPECT_EQ (WirelessButtonModePopOver::getModeText (0, 5), "Backlight");
    EXPECT_EQ (WirelessButtonModePopOver::getModeText (0, 6), "None");
    EXPECT_EQ (WirelessButtonModePopOver::getModeText (7, 6), "");
    EXPECT_EQ (WirelessButtonModePopOver::getModeIcon (7, 6), nullptr);
}

TEST_F (WirelessPageRig, ButtonModePopOverSizesFollowItsItems)
{
    startEngine();
    // The list keeps a pointer to this key, so the key is declared first and destroyed last.
    Property_Base<UID> key{UID{7, DeviceClass::varnelRx}};
    WirelessButtonModePopOver popOver (session(), &key);
    popOver.rebuild();
    // Three items of 36 pixels make 108, which leaves 6 for the space around them.
    EXPECT_EQ (popOver.getHeight(), 114);
    EXPECT_EQ (popOver.getWidth(), 116);
    ASSERT_EQ (popOver.getItems().size(), 3u);
    EXPECT_EQ (popOver.getItems()[2]->getHeight(), 36);
    key.set (UID{7, DeviceClass::ostrelRx});
    popOver.rebuild();
    // Rebuilding for a class without modes must drop the three old items and the surrounding 6
    // pixels as well.
    EXPECT_EQ (popOver.getHeight(), 0);
}

// The control is one component with two halves. The test covers which half takes a press, how
// holding repeats the step, and what happens at both ends of the range 0 to 10.
TEST_F (WirelessPageRig, FineGainPressesTheHalfUnderTheMouseAndRepeatsOnItsTimers)
{
    startEngine();
    const auto rx = plugPellan2 (receiverProduct, "P2RX-1");
    auto& page = makePage();
    showOnPage (rx);
    auto& w = slotOf (rx).wireless;
    w.outputGainMode.set (WirelessDevice::outputGainManual);
    // Starting in the middle of the range keeps both halves enabled.
    w.fineGain.set (WirelessDevice::OutputFineGain (5));
    auto& control = page.getFineGainControl();
    ASSERT_EQ (control.getWidth(), 56);
    AccessibilityAnnouncer::ScopedSink quiet ({});

    // At x = w/2 the minus half takes the press; one pixel further the plus half.
    const int half = control.getWidth() / 2;
    unitOf (rx).clearLog();
    control.mouseDown (mouseAt (control, half, 40));
    control.mouseUp (mouseAt (control, half, 40));
    EXPECT_EQ ((int)w.fineGain.get(), 4);
    EXPECT_TRUE (unitHeardWrite (unitOf (rx), 5));
    control.mouseDown (mouseAt (control, half + 1, 40));
    control.mouseUp (mouseAt (control, half + 1, 40));
    EXPECT_EQ ((int)w.fineGain.get(), 5);

    // Held at 9: the first repeat steps to 10, after which plus is disabled and repeats do nothing.
    w.fineGain.set (WirelessDevice::OutputFineGain (9));
    auto& plus = control.getPlusButton();
    control.mouseDown (mouseAt (control, half + 1, 40));
    // The timer callbacks are called by hand, first the delay and then the tick, so the test does
    // not depend on real time passing.
    plus.timerCallback (ColouredDrawableButton::repeatDelayTimer);
    plus.timerCallback (ColouredDrawableButton::repeatTickTimer);
    // The messages are delivered before the checks, so that the step and the disabling of the
    // button have both taken effect.
    testing_support::deliverPostedMessages();
    EXPECT_EQ ((int)w.fineGain.get(), 10);
    EXPECT_FALSE (plus.isEnabled());
    plus.timerCallback (ColouredDrawableButton::repeatTickTimer);
    testing_support::deliverPostedMessages();
    control.mouseUp (mouseAt (control, half + 1, 40));
    // Neither the extra tick nor the release may add a step, or the value would go past its upper
    // end.
    EXPECT_EQ ((int)w.fineGain.get(), 10);
    EXPECT_EQ (control.getValueLabel().getText(), "0");
    EXPECT_FALSE (control.getSignLabel().isVisible());

    w.fineGain.set (WirelessDevice::OutputFineGain (0));
    // The label shows the amount of attenuation and the sign has a label of its own: value 0 reads
    // 30 with the sign, value 10 reads 0 without it.
    EXPECT_EQ (control.getValueLabel().getText(), "30");
    EXPECT_TRUE (control.getSignLabel().isVisible());
    EXPECT_FALSE (control.getMinusButton().isEnabled());
}

// The device clock holds local time as seconds, so the text is made by first taking the zone's
// offset off. Each block has its own scope, which keeps the two zones apart.
TEST (Pellan2DeviceClock, TextPerTimeZone)
{
    {
        ScopedTimeZone zone ("UTC");
        // 1,700,000,000 seconds after the start of 1970 falls in November 2023, far enough from a
        // year's end for the year check to be sturdy.
        const auto text = Pellan2SettingsBase::deviceClockText (1'700'000'000u, Pellan2SettingsBase::localOffsetSeconds());
        EXPECT_TRUE (text.contains ("2023")) << text;
        EXPECT_FALSE (text.contains ("am") || text.contains ("pm")) << text;
    }
    {
        ScopedTimeZone zone ("Etc/GMT-2"); // two hours east of UTC
        // The sign in the Etc zone names is reversed, so "GMT-2" gives plus 7200 seconds.
        EXPECT_EQ (Pellan2SettingsBase::localOffsetSeconds(), 7200);
        EXPECT_EQ (Pellan2SettingsBase::deviceClockText (0u, 7200), "") << "a clock below the offset has no date";
        // One second below the offset is the last value without a date. Subtracted in unsigned
        // 32-bit arithmetic, 7199 - 7200 would wrap to a date in 2106; 7200 gives exactly the
        // start of 1970.
        EXPECT_EQ (Pellan2SettingsBase::deviceClockText (7199u, 7200), "");
        EXPECT_TRUE (Pellan2SettingsBase::deviceClockText (7200u, 7200).contains ("1970"));
    }
}

TEST_F (WirelessPageRig, ClockButtonSendsLocalTime)
{
    ScopedTimeZone zone ("Etc/GMT-2");
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    auto& page = makePage();
    showOnPage (tx);
    slotOf (tx).wireless.deviceTime.set (1000u);
    unitOf (tx).clearLog();
    // The time sent cannot be known exactly, so it is bracketed by readings taken before and after
    // the click. Both add the zone's 7200 seconds, so sending UTC would fall two hours short of
    // the lower bound.
    const auto before = (int64_t)std::time (nullptr) + 7200;
    clickButton (page.getClockButton());
    const auto after = (int64_t)std::time (nullptr) + 7200;
    const auto sent = (int64_t)slotOf (tx).wireless.deviceTime.get();
    EXPECT_GE (sent, before);
    EXPECT_LE (sent, after);
    EXPECT_TRUE (unitHeardWrite (unitOf (tx), 1));
    EXPECT_TRUE (page.getDeviceTimeValue().getText().isNotEmpty());
}

// No unit is plugged in here, so asking for the diagnostics window must work without a bound
// device.
TEST_F (WirelessPageRig, DiagnosticsButtonAsksForTheWindowAndVisibilityIsReported)
{
    startEngine();
    auto& page = makePage();
    int asked = 0;
    auto connection = startDiagnostics.connect ([&asked]
                                                { ++asked; });
    clickButton (page.getDiagnosticsButton());
    EXPECT_EQ (asked, 1);
    page.setVisible (true);
    // The property holds the opposite of the page's visibility, so showing the page must set it to
    // false.
    EXPECT_FALSE (pageHidden.get());
    page.setVisible (false);
    EXPECT_TRUE (pageHidden.get());
}
