// The gain presets popover and window on an emulated Pellan2 receiver: the window's six
// states, Add, Save, Remove and Delete reaching the receiver as parameter 8, the popover's
// sizes and its coming back after the window closes, and nothing written for a full list
// or an unknown device.

#include "WirelessPageRig.h"

#include "ui/common/AppColours.h"
#include "ui/wireless/CustomGainPresetPanel.h"
#include "ui/wireless/Pellan2GainPresetsPopover.h"
#include "ui/wireless/Pellan2GainPresetsWindow.h"

namespace gain_presets_testing
{
using namespace wireless_page_testing;
using Presets = WirelessGainPresets::GainPresetArray;

// Fills the array from the front in the order given and leaves the rest as default entries, so an
// entry's place in the list is its preset index in the tests. There is no bounds check: the list
// must not be longer than the array.
Presets presetsOf (std::initializer_list<WirelessGainPresets::GainPreset> used)
{
    Presets presets{};
    size_t i = 0;
    for (auto& p : used)
        presets[i++] = p;
    return presets;
}

// Counts the used entries wherever they stand, so a gap in the middle would not show here; the
// tests check the order by reading single entries.
int usedCount (const Presets& presets)
{
    return (int)std::count_if (presets.begin(), presets.end(), [] (auto& p)
                               { return p.used; });
}
} // namespace gain_presets_testing

using namespace gain_presets_testing;

// Holds one emulated receiver and the popover that edits its presets. The popover is given the key
// property itself, so a test can point it at another device by setting the key. Being declared
// last, the popover is also destroyed before the key.
class GainPresetsRig : public WirelessPageRig
{
protected:
    // The receiver must be plugged in before its slot can be put into preset gain mode, and the
    // key is set before the popover is built, so the popover starts on this receiver.
    void SetUp() override
    {
        startEngine();
        rx = plugPellan2 (receiverProduct, "P2RX-1");
        slotOf (rx).wireless.outputGainMode.set (WirelessDevice::outputGainPreset);
        key.set (rx);
        popover = std::make_unique<Pellan2GainPresetsPopover> (session(), key);
    }

    // The popover goes first, while the session and the key it was given still exist; call-outs
    // still open are closed after it.
    void TearDown() override
    {
        popover.reset();
        closeCallOuts();
    }

    // The window belongs to the popover and can be reached without being shown, so most tests
    // drive its content directly. The reference is good only while the popover lives.
    Pellan2GainPresetComponent& content() { return popover->getWindow().getContent(); }

    // Puts presets straight into the receiver's state, going round the window and the popover.
    void setPresets (const Presets& presets, int active)
    {
        slotOf (rx).wireless.gainPresets.set (presets);
        slotOf (rx).wireless.presetGain.set (WirelessDevice::OutputPresetGain (active));
        // Cleared last, so that a write caused by the two sets above cannot pass for one made by
        // the step under test.
        unitOf (rx).clearLog();
    }

    // Tells only that the parameter was written at some time since the log was last cleared, not
    // what was written. Clear the log before each step that is to be checked.
    bool unitHeardPresets() { return unitHeardWrite (unitOf (rx), WirelessGainPresets::parameterId); }

    UID rx;
    Property_Base<UID> key{emptySessionKey};
    std::unique_ptr<Pellan2GainPresetsPopover> popover;
};

TEST_F (GainPresetsRig, TheWindowsSixStates)
{
    auto& c = content();
    const auto& table = session().getCameraGainTable();
    ASSERT_FALSE (table.rows.empty());
    // Columns of a table row as these tests use them: 0 manufacturer, 1 model, 2 the label that
    // becomes the preset name, 3 web address, 4 gain as text.
    const auto manufacturer = table.rows[0][0];

    // Choose manufacturer.
    c.startNewPreset();
    EXPECT_TRUE (c.getManufacturers().isVisible());
    EXPECT_TRUE (c.getHint().isVisible());
    EXPECT_EQ (c.getMiddleButton().getButtonText(), "Cancel");
    EXPECT_EQ (c.getRightButton().getButtonText(), "Next");
    EXPECT_FALSE (c.getRightButton().isEnabled());
    EXPECT_EQ (c.getManufacturers().getItemText (c.getManufacturers().getNumItems() - 1), "Custom");
    EXPECT_EQ (c.getManufacturers().getItemText (0), manufacturer) << "in the order of their first row";

    // Choose model: a click on a model enables Next.
    c.getManufacturers().setSelectedId (1, juce::sendNotificationSync);
    // The synchronous notification has already run the change handler, so the new state can be
    // checked without turning the message loop.
    EXPECT_TRUE (c.getModelList().isVisible());
    EXPECT_FALSE (c.getHint().isVisible());
    EXPECT_FALSE (c.getRightButton().isEnabled());
    ASSERT_GT (c.getModelList().getNumRows(), 0);
    // The click is handed straight to the list with a made-up mouse event, so the list need not be
    // on screen. Only the row number, 0, matters to the test.
    c.getModelList().listBoxItemClicked (0, {juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0, &c, &c, {}, {}, {}, 1, false});
    EXPECT_TRUE (c.getRightButton().isEnabled());

    // Confirm camera.
    clickButton (c.getRightButton());
    // The same right-hand button serves as Next, Add, Save and Remove; its text is what tells the
    // states apart.
    EXPECT_EQ (c.getRightButton().getButtonText(), "Add");
    EXPECT_TRUE (c.getModelLink().isVisible());
    EXPECT_TRUE (c.getTitleLabel().isVisible());
    EXPECT_FALSE (c.getManufacturers().isVisible());
    EXPECT_TRUE (c.getModelLink().cameraRow.has_value());

    // New custom: an empty name leaves Add disabled.
    c.startNewPreset();
    // "Custom" is the last item, so its id is looked up by position; a fixed id would break when
    // the table gains or loses a manufacturer.
    c.getManufacturers().setSelectedId (c.getManufacturers().getItemId (c.getManufacturers().getNumItems() - 1), juce::sendNotificationSync);
    EXPECT_TRUE (c.getCustomPanel().isVisible());
    EXPECT_EQ (c.getRightButton().getButtonText(), "Add");
    EXPECT_FALSE (c.getRightButton().isEnabled());

    // Edit camera preset (recognised by label and gain) and edit custom preset.
    const auto& row = table.rows[0];
    // Entry 0 takes its name and gain from the table row, while its description "cam" is made up,
    // so the match cannot come from the description. Entry 1 is a plain custom preset.
    setPresets (presetsOf ({{true, parseOutputCoarseGain (row[4]), row[2], "cam"}, {true, 4, "MINE", "my own"}}), 0);
    c.editPreset (0);
    EXPECT_EQ (c.getRightButton().getButtonText(), "Remove");
    EXPECT_TRUE (c.getRightButton().isEnabled());
    EXPECT_TRUE (c.getModelLink().isVisible());
    EXPECT_FALSE (c.getLeftButton().isVisible());
    c.editPreset (1);
    EXPECT_EQ (c.getMiddleButton().getButtonText(), "Delete");
    EXPECT_TRUE (c.getMiddleButton().isEnabled());
    EXPECT_EQ (c.getRightButton().getButtonText(), "Save");
    EXPECT_FALSE (c.getRightButton().isEnabled()) << "an unchanged preset cannot be saved";
    EXPECT_TRUE (c.getHeading().isVisible());
    EXPECT_TRUE (c.getLeftButton().isVisible());
    EXPECT_EQ (c.getCustomPanel().getNameField().getText(), "MINE");
}

TEST_F (GainPresetsRig, AddSaveRemoveAndDeleteReachTheReceiver)
{
    auto& c = content();
    auto& w = slotOf (rx).wireless;
    // Entries 0 to 2 are taken, so the next preset added must land at index 3.
    setPresets (presetsOf ({{true, 6, "PELL2", "default"}, {true, 3, "AAA", "a"}, {true, 5, "BBB", "b"}}), 0);

    // Add a custom preset: entry 3, made active.
    c.startNewPreset();
    c.getManufacturers().setSelectedId (c.getManufacturers().getItemId (c.getManufacturers().getNumItems() - 1), juce::sendNotificationSync);
    // Text set without a notification does not count as typing, so the button is enabled by hand
    // on the next line. The name comes out in capitals, and the description left alone gets the
    // standard text.
    c.getCustomPanel().getNameField().setText ("new1", juce::dontSendNotification);
    c.getRightButton().setEnabled (true);
    clickButton (c.getRightButton());
    EXPECT_EQ (w.gainPresets.get()[3].name, "NEW1");
    EXPECT_EQ (w.gainPresets.get()[3].description, "User-created preset");
    EXPECT_EQ ((int)w.presetGain.get(), 3);
    EXPECT_TRUE (unitHeardPresets());

    // Save an edited custom preset: re-selected even when it was active.
    unitOf (rx).clearLog();
    c.editPreset (1);
    // AAA was stored with gain 3; moving the level to 9 is the one change, and it is enough to
    // enable Save.
    c.getCustomPanel().getLevelPanel().level.set (WirelessDevice::OutputFineGain (9));
    EXPECT_TRUE (c.getRightButton().isEnabled());
    clickButton (c.getRightButton());
    EXPECT_EQ (w.gainPresets.get()[1].value, 9);
    // The Add above had made entry 3 active, so this shows that saving selects the saved preset.
    EXPECT_EQ ((int)w.presetGain.get(), 1);
    EXPECT_TRUE (unitHeardPresets());

    // Delete a custom preset: the later ones move down; the one before becomes active.
    unitOf (rx).clearLog();
    c.editPreset (2);
    clickButton (c.getMiddleButton());
    // Before the click the list is PELL2, AAA, BBB, NEW1. Without BBB, NEW1 moves from index 3 to
    // 2, and the active index is 2 - 1 = 1.
    EXPECT_EQ (usedCount (w.gainPresets.get()), 3);
    EXPECT_EQ (w.gainPresets.get()[2].name, "NEW1");
    EXPECT_EQ ((int)w.presetGain.get(), 1);
    EXPECT_TRUE (unitHeardPresets());

    // Remove the only preset, a camera's, with its "Remove" button: the defaults, "PELL2" at gain 6.
    const auto& row = session().getCameraGainTable().rows[0];
    setPresets (presetsOf ({{true, parseOutputCoarseGain (row[4]), row[2], "cam"}}), 0);
    c.editPreset (0);
    // Stops here if the preset was not taken for a camera's: the same button would then be Save,
    // and the click would test something else.
    ASSERT_EQ (c.getRightButton().getButtonText(), "Remove");
    clickButton (c.getRightButton());
    const auto presets = w.gainPresets.get();
    // The list does not end up empty: taking out the last preset puts one default entry in its
    // place.
    EXPECT_EQ (usedCount (presets), 1);
    EXPECT_EQ (presets[0].name, "PELL2");
    EXPECT_EQ (presets[0].value, 6);
    EXPECT_EQ (presets[0].description, "This is the default preset");
    EXPECT_TRUE (unitHeardPresets());
}

TEST_F (GainPresetsRig, TenPresetsLeaveNoRoomAndAnUnknownKeyWritesNothing)
{
    Presets full{};
    // Each entry gets its own name and gain, P0 with 0 up to P9 with 9, so the later comparison
    // notices any entry that is overwritten or moved.
    for (int i = 0; i < 10; ++i)
        full[(size_t)i] = {true, i, "P" + juce::String (i), {}};
    setPresets (full, 0);

    popover->show ({100, 100, 56, 56});
    testing_support::deliverPostedMessages();
    // Ten rows of 53 make 530; the hidden add button takes no height.
    EXPECT_EQ (popover->getHeight(), 530);
    EXPECT_FALSE (popover->getAddButton().isVisible());

    // An Add that arrives all the same writes no eleventh preset.
    auto& c = content();
    // Starts the preset in the window itself, since the popover no longer offers its add button.
    c.startNewPreset();
    c.getManufacturers().setSelectedId (c.getManufacturers().getItemId (c.getManufacturers().getNumItems() - 1), juce::sendNotificationSync);
    c.getCustomPanel().getNameField().setText ("X", juce::dontSendNotification);
    c.getRightButton().setEnabled (true);
    clickButton (c.getRightButton());
    EXPECT_EQ (slotOf (rx).wireless.gainPresets.get(), full);
    EXPECT_FALSE (unitHeardPresets());

    // A device the session does not know: the shared record stays as it was.
    key.set (UID{987654, DeviceClass::pellan2Rx});
    // A reference to the record the session hands out for an unknown key, so later reads see any
    // change; the copy taken next is what they are compared with.
    auto& shared = session().getDeviceState (key.get()).wireless;
    const auto before = shared.gainPresets.get();
    c.startNewPreset();
    c.getManufacturers().setSelectedId (c.getManufacturers().getItemId (c.getManufacturers().getNumItems() - 1), juce::sendNotificationSync);
    c.getCustomPanel().getNameField().setText ("Y", juce::dontSendNotification);
    c.getRightButton().setEnabled (true);
    clickButton (c.getRightButton());
    // Removal is called directly as well, so that both ways of changing the list are tried with
    // the unknown key.
    c.removePreset (0);
    EXPECT_EQ (shared.gainPresets.get(), before);
    EXPECT_EQ ((int)shared.presetGain.get(), 0);
    EXPECT_EQ (popover->getList().getNumRows(), 0);
}

TEST_F (GainPresetsRig, PopoverSizesRowClicksAndTheReopenRule)
{
    setPresets (presetsOf ({{true, 6, "PELL2", "default"}, {true, 3, "AAA", "a"}}), 0);
    popover->show ({100, 100, 56, 56});
    testing_support::deliverPostedMessages();
    EXPECT_EQ (popover->getWidth(), 240);
    // Two preset rows and the add button, each 53 high: 159.
    EXPECT_EQ (popover->getHeight(), 3 * 53);
    EXPECT_TRUE (popover->getAddButton().isVisible());
    EXPECT_EQ (countCallOuts(), 1);

    // A row click makes that preset active; the active one again changes nothing.
    unitOf (rx).clearLog();
    popover->getList().listBoxItemClicked (0, {juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0, popover.get(), popover.get(), {}, {}, {}, 1, false});
    // Parameter 5 carries the active preset's index, apart from the list itself in parameter 8.
    // Entry 0 is already active, so nothing may be sent.
    EXPECT_FALSE (unitHeardWrite (unitOf (rx), 5));
    popover->getList().listBoxItemClicked (1, {juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0, popover.get(), popover.get(), {}, {}, {}, 1, false});
    EXPECT_EQ ((int)slotOf (rx).wireless.presetGain.get(), 1);
    EXPECT_TRUE (unitHeardWrite (unitOf (rx), 5));

    // The add button opens the window; closing it brings the popover back.
    clickButton (popover->getAddButton());
    EXPECT_TRUE (popover->getWindow().isVisible());
    clickButton (content().getMiddleButton()); // Cancel
    // The popover comes back through a posted message, so the queue has to be delivered before the
    // call-outs are counted.
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (popover->getWindow().isVisible());
    EXPECT_EQ (countCallOuts(), 1) << "shown again at its last place";

    // Add: the popover comes back one row longer, the new preset highlighted as the active one.
    clickButton (popover->getAddButton());
    auto& c = content();
    c.getManufacturers().setSelectedId (c.getManufacturers().getItemId (c.getManufacturers().getNumItems() - 1), juce::sendNotificationSync);
    auto& name = c.getCustomPanel().getNameField();
    // A label has a text editor only while it is being edited, so it must be opened before
    // anything can be typed.
    name.showEditor();
    ASSERT_NE (name.getCurrentTextEditor(), nullptr);
    name.getCurrentTextEditor()->insertTextAtCaret ("new1");
    // The editor reports typed text by a posted message; until that is delivered, Add would still
    // be disabled.
    testing_support::deliverPostedMessages();
    ASSERT_TRUE (c.getRightButton().isEnabled()) << "a typed name enables Add";
    // Passing true reads the text still in the open editor, which is as typed; capitals come only
    // when the preset is written.
    ASSERT_EQ (name.getText (true), "new1");
    clickButton (c.getRightButton());
    testing_support::deliverPostedMessages();
    EXPECT_EQ (countCallOuts(), 1);
    EXPECT_EQ (popover->getList().getNumRows(), 3);
    EXPECT_EQ (popover->getHeight(), 4 * 53);
    // Draws the row into an image and reads a pixel near its corner, which shows the background
    // colour. A row without a component gives a transparent colour, so the comparisons fail
    // instead of crashing.
    auto rowColour = [this] (int row)
    {
        auto* entry = popover->getList().getListBox().getComponentForRowNumber (row);
        return entry != nullptr ? entry->createComponentSnapshot (entry->getLocalBounds()).getPixelAt (1, 1) : juce::Colour();
    };
    EXPECT_EQ (rowColour (2), AppColours::get (12)) << "the added preset is the highlighted one";
    EXPECT_EQ (rowColour (1), AppColours::get (11));

    // Dismissed by the page (another device), it closes the window and stays closed.
    clickButton (popover->getAddButton());
    popover->dismiss();
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (popover->getWindow().isVisible());
    EXPECT_EQ (countCallOuts(), 0);

    // No preset in use: only the add button.
    setPresets (Presets{}, 0);
    popover->show ({100, 100, 56, 56});
    EXPECT_EQ (popover->getHeight(), 53);
}

// Needs no session or receiver: the panel works on its own with the button it is told to enable or
// disable. The button is declared first so that it outlives the panel, which holds a pointer to
// it.
TEST (CustomGainPresetPanelForm, NameFilterSaveRuleAndWrittenPreset)
{
    juce::TextButton action;
    CustomGainPresetPanel panel (&action);
    panel.setSize (424, 283);

    // The name field takes letters, digits and "-", at most five.
    action.setButtonText ("Add");
    action.setEnabled (false);
    auto& name = panel.getNameField();
    name.showEditor();
    auto* editor = name.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->insertTextAtCaret ("ab c-12x");
    // The space is dropped before the length is cut: "ab c-12x" becomes "abc-12x", and its first
    // five characters are "abc-1". Cutting first would have left only "abc-".
    EXPECT_EQ (editor->getText(), "abc-1");
    // The editor reports its changes posted; hand the report over here.
    panel.textEditorTextChanged (*editor);
    EXPECT_TRUE (action.isEnabled());
    editor->setText ({}, false);
    panel.textEditorTextChanged (*editor);
    EXPECT_FALSE (action.isEnabled()) << "an empty name disables Add";

    // Save: a change of letter case alone changes nothing; an empty name never saves.
    action.setButtonText ("Save");
    panel.storedName = "ABC";
    // Equal to the level the panel starts with, as nothing has moved it yet; otherwise the check
    // below would find Save enabled by the level and not test the name.
    panel.storedLevel = 6;
    panel.storedDescription = "d";
    panel.getDescriptionField().setText ("d", juce::dontSendNotification);
    editor->setText ("abc", false);
    panel.textEditorTextChanged (*editor);
    EXPECT_FALSE (action.isEnabled());
    panel.getLevelPanel().level.set (WirelessDevice::OutputFineGain (7));
    EXPECT_TRUE (action.isEnabled());
    editor->setText ({}, false);
    panel.textEditorTextChanged (*editor);
    // The level still differs from the stored one, 7 against 6, so it is the empty name alone that
    // blocks saving.
    EXPECT_FALSE (action.isEnabled());
    editor->setText ("abd", false);
    // False means the edit is kept, not discarded: the typed text goes into the label, from which
    // the preset is written.
    name.hideEditor (false);

    WirelessGainPresets::GainPreset preset;
    panel.getDescriptionField().setText ({}, juce::dontSendNotification);
    panel.writeToPreset (preset);
    EXPECT_TRUE (preset.used);
    EXPECT_EQ (preset.name, "ABD");
    EXPECT_EQ (preset.value, 7);
    EXPECT_EQ (preset.description, "User-created preset");

    // The stepper stops at its ends.
    auto& level = panel.getLevelPanel();
    level.level.set (WirelessDevice::OutputFineGain (10));
    EXPECT_FALSE (level.getPlusButton().isEnabled());
    // Calls the handler directly, because a disabled button would not pass a click on; the limit
    // must hold in the handler too.
    level.buttonClicked (&level.getPlusButton());
    EXPECT_EQ ((int)level.level.get(), 10);
    // The label shows a different number from the stored level: level 10 reads "0" and level 0
    // reads "-30".
    EXPECT_EQ (level.getValueLabel().getText(), "0");
    level.level.set (WirelessDevice::OutputFineGain (0));
    level.buttonClicked (&level.getMinusButton());
    EXPECT_EQ ((int)level.level.get(), 0);
    EXPECT_EQ (level.getValueLabel().getText(), "-30");
}

TEST_F (GainPresetsRig, CameraLinkHandsItsAddressToTheDesktopOpener)
{
    // Stands in for the desktop, so that the test opens no browser and can see exactly which
    // addresses were asked for.
    struct RecordingOpener : DesktopOpener
    {
        bool openFolder (const juce::File&) override { return false; }
        bool openWebAddress (const juce::String& address) override
        {
            addresses.add (address);
            return true;
        }
        juce::StringArray addresses;
    } opener;

    const auto& table = session().getCameraGainTable();
    const CameraGainTable::Row* withPage = nullptr;
    // Takes the first row that has a web address. The size is checked before column 3 is read, and
    // the row is taken by reference so that the pointer kept to it stays good after the loop.
    for (auto& row : table.rows)
        if (row.size() > 3 && row[3].startsWith ("http"))
        {
            withPage = &row;
            break;
        }
    ASSERT_NE (withPage, nullptr);
    auto& link = content().getModelLink();
    link.setOpener (opener);
    link.setCamera ((*withPage)[0], (*withPage)[1]);
    EXPECT_EQ (link.getLinkButton().getButtonText(), (*withPage)[3]);
    clickButton (link.getLinkButton());
    EXPECT_EQ (opener.addresses, juce::StringArray ((*withPage)[3]));

    // A camera without a row shows no link, and a click opens nothing.
    link.setCamera ("Nobody", "Nothing");
    clickButton (link.getLinkButton());
    // Still the one address from the first click.
    EXPECT_EQ (opener.addresses.size(), 1);
}
