/*
 * Lets the user add, edit or remove a receiver's gain presets, either from a camera table or with
 * custom values. startNewPreset() or editPreset() first puts the reused content component into a
 * defined state, then showAround() displays the window. From there the button labels carry the
 * state: buttonClicked() decides by the current text whether to advance, add, save or remove.
 * Changes are made on a copy of the preset array, which is written back whole before presetGain
 * selects a slot. Closing runs through the closeRequest signal, whose handler emits closed and
 * then hides the window.
 */
#include "ui/wireless/Pellan2GainPresetsWindow.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <cmath>

namespace
{
const juce::Colour presetsGreyButton (0xffc4c4c4u);
const juce::Colour presetsDarkText (0xff080808u);
const juce::Colour presetsRedButton (0xffd61616u);

void presetsButtonColours (juce::TextButton& b, juce::Colour button, juce::Colour text)
{
    b.setColour (juce::TextButton::buttonColourId, button);
    b.setColour (juce::TextButton::textColourOnId, text);
    b.setColour (juce::TextButton::textColourOffId, text);
}

// Used presets sit at the front of the array, so the count is also the index of the first free
// slot: with 3 in use, slot 3 is next.
int usedPresetCount (const WirelessGainPresets::GainPresetArray& presets)
{
    int n = 0;
    for (auto& p : presets)
        n += p.used ? 1 : 0;
    return n;
}
} // namespace

//==============================================================================
Pellan2CameraModelList::Pellan2CameraModelList (const CameraGainTable& t, juce::TextButton& right)
    : table (t)
    , rightButton (right)
{
    listBox.setModel (this);
    listBox.setRowHeight (23);
    listBox.getVerticalScrollBar().setSingleStepSize (20.0 / 23.0);
    listBox.getViewport()->setScrollBarsShown (true, false);
    addAndMakeVisible (listBox);
    lookAndFeelChanged();
}

Pellan2CameraModelList::~Pellan2CameraModelList()
{
    listBox.setModel (nullptr);
}

void Pellan2CameraModelList::setManufacturer (const juce::String& m)
{
    // Picking a manufacturer drops any earlier model choice. The right button belongs to the
    // parent component and stays disabled until a row is clicked, so "Next" cannot go on without a
    // model.
    manufacturer = m;
    selectedModel = {};
    models.clear();
    // Column 0 holds the manufacturer and column 1 the model. A matching row without a model
    // column still adds an empty entry.
    for (auto& row : table.rows)
        if (row.size() > 0 && row[0] == m)
            models.add (row.size() > 1 ? row[1] : juce::String());
    rightButton.setEnabled (false);
    listBox.updateContent();
    repaint();
}

int Pellan2CameraModelList::getNumRows()
{
    return models.size();
}

void Pellan2CameraModelList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= models.size())
        return;
    selectedModel = models[row];
    listBox.repaint();
    rightButton.setEnabled (true);
}

void Pellan2CameraModelList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    const auto text = models[row];
    // The highlight goes by text, not by row number. The isNotEmpty test keeps a blank model from
    // looking selected while nothing has been chosen.
    g.setColour (AppColours::get (text == selectedModel && selectedModel.isNotEmpty() ? 43 : 29));
    g.fillRect (0, 0, width, height);
    const auto font = AppFonts::getFontWithPointHeight (14.0f, 0);
    g.setFont (font);
    g.setColour (AppColours::get (41));
    const int fh = (int)font.getHeight();
    g.drawText (text, 10, (23 - fh) / 2, (int)std::ceil (font.getStringWidthFloat (text)), fh, juce::Justification::centredLeft, true);
}

void Pellan2CameraModelList::resized()
{
    listBox.setBounds (getLocalBounds());
}

void Pellan2CameraModelList::lookAndFeelChanged()
{
    listBox.setColour (juce::ListBox::backgroundColourId, AppColours::get (29));
    auto& bar = listBox.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, AppColours::get (5));
    const auto dark = AppColours::get (28);
    // Dividing by 1.4 darkens each channel, so the track stands out from the window's own colour
    // 28; the cast drops the fraction.
    bar.setColour (juce::ScrollBar::backgroundColourId,
                   juce::Colour ((juce::uint8) (dark.getRed() / 1.4f), (juce::uint8) (dark.getGreen() / 1.4f), (juce::uint8) (dark.getBlue() / 1.4f)));
    listBox.updateContent();
}

//==============================================================================
Pellan2CameraModelLink::Pellan2CameraModelLink (const CameraGainTable& t)
    : table (t)
{
    link.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    link.setColour (juce::TextButton::textColourOffId, AppColours::get (64));
    link.setComponentID ("regularFontStyle");
    link.onClick = [this]
    {
        // The table's address goes to the desktop's opener, which takes web addresses only.
        if (opener != nullptr && link.getButtonText().isNotEmpty())
            opener->openWebAddress (link.getButtonText());
    };
    addAndMakeVisible (link);
}

void Pellan2CameraModelLink::setCamera (const juce::String& manufacturer, const juce::String& m)
{
    model = m;
    // The row is kept because addPreset() later takes the preset's name and gain from it. It is
    // empty when the table has no such camera.
    cameraRow = table.findRow (manufacturer, m);
    juce::String address;
    // The address is column 3, so a row needs at least four columns to supply one. The button text
    // is both what the user sees and what a click opens; an empty text opens nothing.
    if (cameraRow.has_value() && cameraRow->size() >= 3)
        address = cameraRow->size() > 3 ? (*cameraRow)[3] : juce::String();
    link.setButtonText (address);
    link.setTooltip (address);
    repaint();
}

void Pellan2CameraModelLink::paint (juce::Graphics& g)
{
    juce::AttributedString text;
    text.append ("For optimal audio on your " + model + " please follow the steps in the link below.",
                 AppFonts::getFontWithPointHeight (14.0f, 0), AppColours::get (64));
    text.setJustification (juce::Justification::topLeft);
    // The text area ends at 6 + 44 = 50, which is where resized() starts the link.
    text.draw (g, juce::Rectangle<float> (0.0f, 6.0f, (float)getWidth(), 44.0f));
}

void Pellan2CameraModelLink::resized()
{
    // Limiting top to the height gives the link a height of 0, not a negative one, in a component
    // lower than 50.
    const int top = juce::jmin (getHeight(), 50);
    link.setBounds (0, top, getWidth(), getHeight() - top);
}

//==============================================================================
Pellan2GainPresetComponent::Pellan2GainPresetComponent (Session& s, Property_Base<UID>& key, sigslot::signal<>* request)
    : session (s)
    , deviceKey (key)
    , closeRequest (request)
    , table (s.getCameraGainTable())
    , modelList (table, rightButton)
    , modelLink (table)
    , customPanel (&rightButton)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    manufacturers.setTextWhenNothingSelected (juce::translate ("Select a manufacturer..."));
    manufacturers.addListener (this);
    hint.setText (juce::translate ("Select a manufacturer to get started"), juce::dontSendNotification);
    hint.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    heading.setText (juce::translate ("Custom Preset"), juce::dontSendNotification);
    heading.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    heading.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    leftButton.setButtonText (juce::translate ("Cancel"));
    middleButton.setButtonText (juce::translate ("Cancel"));
    // buttonClicked() compares the right button's labels with these literal words, so they are not
    // translated; translating one here alone would make its click do nothing.
    rightButton.setButtonText ("Next");
    for (auto* b : {&leftButton, &middleButton, &rightButton})
    {
        b->setComponentID ("regularFontStyle");
        b->addListener (this);
    }

    // Bottom to top.
    addAndMakeVisible (manufacturers);
    addChildComponent (modelLink);
    addChildComponent (modelList);
    addAndMakeVisible (hint);
    // The custom panel covers the whole component, so the buttons are added after it to stay on
    // top and clickable.
    addChildComponent (customPanel);
    addChildComponent (leftButton);
    addAndMakeVisible (middleButton);
    addAndMakeVisible (rightButton);
    addChildComponent (titleLabel);
    addChildComponent (heading);
    rightButton.setEnabled (false);
    setSize (424, 283);
    lookAndFeelChanged();
}

Pellan2GainPresetComponent::~Pellan2GainPresetComponent()
{
    manufacturers.removeListener (this);
}

Session::DeviceSlot* Pellan2GainPresetComponent::findRecord()
{
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return nullptr;
    auto& record = session.getDeviceState (key);
    // Comparing the uid makes a key without a slot of its own behave like no device, so callers
    // write nothing to a foreign slot.
    return record.uid == key ? &record : nullptr;
}

void Pellan2GainPresetComponent::close()
{
    // The window's handler does the hiding. With no signal given, closing has no effect.
    if (closeRequest != nullptr)
        (*closeRequest)();
}

void Pellan2GainPresetComponent::fillManufacturers()
{
    // Refilled silently, so that comboBoxChanged() does not run halfway through.
    manufacturers.clear (juce::dontSendNotification);
    juce::StringArray seen;
    int id = 0;
    for (auto& row : table.rows)
    {
        const auto name = row.size() > 0 ? row[0] : juce::String();
        if (seen.contains (name))
            continue;
        seen.add (name);
        // Ids start at 1 because 0 means "nothing selected" in a combo box. A blank name uses up
        // an id but gets no item: the names A, A, blank, B give A = 1 and B = 3, and "Custom"
        // becomes 4.
        ++id;
        if (name.isNotEmpty())
            manufacturers.addItem (name, id);
    }
    manufacturers.addItem ("Custom", id + 1);
}

void Pellan2GainPresetComponent::startNewPreset()
{
    fillManufacturers();
    // An earlier edit may have left "Delete" here or "Remove" on the right button. Both act on
    // editIndex, which is not reset, so the labels must be, or a click would remove the preset
    // edited last.
    middleButton.setButtonText (juce::translate ("Cancel"));
    presetsButtonColours (middleButton, presetsGreyButton, presetsDarkText);
    middleButton.setEnabled (true);
    rightButton.setButtonText ("Next");
    presetsButtonColours (rightButton, AppColours::get (43), AppColours::get (1));
    rightButton.setEnabled (false);
    // No notification is sent, so comboBoxChanged() does not run; the visibility of the parts is
    // therefore set by hand below.
    manufacturers.setSelectedId (0, juce::dontSendNotification);
    manufacturers.setVisible (true);
    hint.setVisible (true);
    for (juce::Component* c : {(juce::Component*)&modelLink, (juce::Component*)&modelList, (juce::Component*)&titleLabel,
                               (juce::Component*)&customPanel, (juce::Component*)&heading, (juce::Component*)&leftButton})
        c->setVisible (false);
    customPanel.getNameField().setText ({}, juce::dontSendNotification);
    customPanel.getDescriptionField().setText ({}, juce::dontSendNotification);
    customPanel.getLevelPanel().level.set (WirelessDevice::OutputFineGain (6));
    setSize (424, 283);
}

void Pellan2GainPresetComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &manufacturers)
        return;
    if (manufacturers.getSelectedId() == 0)
    {
        customPanel.setVisible (false);
        modelList.setVisible (false);
        return;
    }
    const auto text = manufacturers.getText();
    const bool custom = text == "Custom";
    if (custom)
    {
        rightButton.setButtonText ("Add");
        // A custom preset skips the "Next" step and needs a name before it can be added.
        rightButton.setEnabled (customPanel.getNameField().getText().isNotEmpty());
    }
    else
    {
        rightButton.setButtonText ("Next");
        // This also disables the right button until a model is clicked.
        modelList.setManufacturer (text);
    }
    customPanel.setVisible (custom);
    modelList.setVisible (!custom);
    hint.setVisible (false);
}

void Pellan2GainPresetComponent::editPreset (int index)
{
    fillManufacturers();
    auto* record = findRecord();
    if (record == nullptr || index < 0 || index >= 10)
        return;
    // Stored only after the checks; savePreset() and removePreset() work on this slot when the
    // button is pressed later.
    editIndex = index;
    const auto presets = record->wireless.gainPresets.get();
    const auto& entry = presets[(size_t)index];
    // Nothing in the preset says where it came from. If its name and gain match a table row it is
    // shown as that camera, with removal as the one change offered; otherwise its values can be
    // edited in the custom panel. Columns 0 and 1 are read below, hence the size test.
    const auto row = table.findRowByCodeAndGain (entry.name, entry.value);
    const bool camera = row.has_value() && row->size() > 1;

    if (camera)
    {
        modelLink.setCamera ((*row)[0], (*row)[1]);
        titleLabel.setText ((*row)[0] + " - " + (*row)[1], juce::dontSendNotification);
        middleButton.setButtonText (juce::translate ("Cancel"));
        presetsButtonColours (middleButton, presetsGreyButton, presetsDarkText);
        middleButton.setEnabled (true);
        rightButton.setButtonText ("Remove");
        presetsButtonColours (rightButton, presetsRedButton, AppColours::get (1));
        rightButton.setEnabled (true);
    }
    else
    {
        setSize (424, 283);
        customPanel.storedName = entry.name;
        customPanel.storedLevel = entry.value;
        customPanel.storedDescription = entry.description;
        // The level is limited to 0 to 10 for the panel, so a stored 12 is shown as 10.
        customPanel.getLevelPanel().level.set (WirelessDevice::OutputFineGain (juce::jlimit (0, 10, (int)entry.value)));
        customPanel.getNameField().setText (entry.name, juce::dontSendNotification);
        customPanel.getDescriptionField().setText (entry.description, juce::dontSendNotification);
        middleButton.setButtonText (juce::translate ("Delete"));
        presetsButtonColours (middleButton, presetsRedButton, AppColours::get (1));
        // The last remaining preset cannot be deleted from the custom page.
        middleButton.setEnabled (usedPresetCount (presets) > 1);
        rightButton.setButtonText ("Save");
        presetsButtonColours (rightButton, AppColours::get (43), AppColours::get (1));
        rightButton.setEnabled (false);
    }
    manufacturers.setVisible (false);
    hint.setVisible (false);
    modelList.setVisible (false);
    titleLabel.setVisible (camera);
    modelLink.setVisible (camera);
    customPanel.setVisible (!camera);
    heading.setVisible (!camera);
    leftButton.setVisible (!camera);
    repaint();
}

void Pellan2GainPresetComponent::buttonClicked (juce::Button* b)
{
    if (b == &leftButton)
    {
        close();
    }
    else if (b == &middleButton)
    {
        // Both sides go through the same translation, so the test holds in any language. The
        // button closes the window under either label; "Delete" removes the preset first.
        if (middleButton.getButtonText() == juce::translate ("Delete"))
            removePreset (editIndex);
        close();
    }
    else if (b == &rightButton)
    {
        const auto text = rightButton.getButtonText();
        // "Next" only changes the page and relabels the button. The manufacturer and model choices
        // must survive it, as addPreset() reads them on the following click.
        if (text == "Next")
        {
            rightButton.setButtonText ("Add");
            manufacturers.setVisible (false);
            modelList.setVisible (false);
            modelLink.setCamera (manufacturers.getText(), modelList.selectedModel);
            modelLink.setVisible (true);
            titleLabel.setText (manufacturers.getText() + " - " + modelList.selectedModel, juce::dontSendNotification);
            titleLabel.setVisible (true);
        }
        else if (text == "Add")
        {
            addPreset();
            close();
        }
        else if (text == "Save")
        {
            savePreset();
            close();
        }
        else if (text == "Remove")
        {
            removePreset (editIndex);
            close();
        }
    }
}

void Pellan2GainPresetComponent::addPreset()
{
    auto* record = findRecord();
    if (record == nullptr)
        return;
    auto& w = record->wireless;
    // This is a copy, so leaving early further down changes nothing on the device.
    auto presets = w.gainPresets.get();
    const int n = usedPresetCount (presets);
    // Ten presets in use leave no slot for an eleventh.
    if (n >= 10)
        return;
    auto& entry = presets[(size_t)n];
    if (manufacturers.getText() == "Custom")
    {
        customPanel.writeToPreset (entry);
    }
    else
    {
        if (!modelLink.cameraRow.has_value())
            return;
        const auto& row = *modelLink.cameraRow;
        // Column 4 is the gain and column 2 the name, the same pair editPreset() uses to recognise
        // a camera preset. Missing columns are read as empty strings.
        entry.value = parseOutputCoarseGain (row.size() > 4 ? row[4] : juce::String());
        entry.name = row.size() > 2 ? row[2] : juce::String();
        entry.used = true;
        entry.description = manufacturers.getText() + " - " + modelList.selectedModel;
    }
    w.gainPresets.set (presets);
    // Comes after the array, so the selection does not point at a slot that is still empty. With 3
    // presets before, the new one is in slot 3 and becomes the active one.
    w.presetGain.set (WirelessDevice::OutputPresetGain (n));
}

void Pellan2GainPresetComponent::savePreset()
{
    auto* record = findRecord();
    if (record == nullptr || editIndex < 0 || editIndex >= 10)
        return;
    auto& w = record->wireless;
    auto presets = w.gainPresets.get();
    customPanel.writeToPreset (presets[(size_t)editIndex]);
    w.gainPresets.set (presets);
    // The index may already be the active one, with just the values behind it changed, whereas
    // addPreset() selects a slot that was unused before.
    w.presetGain.forceSet (WirelessDevice::OutputPresetGain (editIndex));
}

void Pellan2GainPresetComponent::removePreset (int index)
{
    auto* record = findRecord();
    if (record == nullptr)
        return;
    auto& w = record->wireless;
    auto presets = w.gainPresets.get();
    const int count = usedPresetCount (presets);
    // The index must lie within the used presets at the front, not merely within the ten slots.
    if (index < 0 || index >= 10 || index >= count)
        return;
    const auto c = deviceKey.get().deviceClass;
    // The range test relies on the receiver classes from varnelRx to pellan3Rx having consecutive
    // values. The :: in the call below is needed because this method hides the free function of
    // the same name.
    const bool makerName = c >= DeviceClass::varnelRx && c <= DeviceClass::pellan3Rx;
    ::removePreset (presets, index, makerName);
    // count was taken before the removal, so 1 means the last preset has just gone and slot 0 gets
    // the default description.
    if (count == 1)
        presets[0].description = "This is the default preset";
    w.gainPresets.set (presets);
    // The preset before the removed one becomes active: removing 3 selects 2, and removing 0 stays
    // at 0.
    w.presetGain.forceSet (WirelessDevice::OutputPresetGain (juce::jmax (0, index - 1)));
}

void Pellan2GainPresetComponent::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (28));
}

void Pellan2GainPresetComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    manufacturers.setBounds (45, 26, 333, 22);
    modelList.setBounds (45, 62, 333, 146);
    modelLink.setBounds (50, 65, juce::jmax (0, w - 100), 150);
    hint.setBounds (101, 121, 223, 20);
    // At the usual height of 283 the buttons start at 223, below the link area, which ends at 215.
    leftButton.setBounds (62, h - 60, 100, 25);
    middleButton.setBounds (171, h - 60, 100, 25);
    rightButton.setBounds (280, h - 60, 100, 25);
    titleLabel.setBounds (45, 34, juce::jmax (0, w - 90), 18);
    customPanel.setBounds (0, 0, w, h);
    heading.setBounds (52, 22, juce::jmax (0, w - 52), 18);
}

void Pellan2GainPresetComponent::lookAndFeelChanged()
{
    manufacturers.setColour (juce::ComboBox::backgroundColourId, AppColours::get (29));
    manufacturers.setColour (juce::ComboBox::buttonColourId, AppColours::get (43));
    manufacturers.setColour (juce::ComboBox::arrowColourId, AppColours::get (29));
    manufacturers.setColour (juce::ComboBox::outlineColourId, AppColours::get (28));
    hint.setColour (juce::Label::textColourId, presetsGreyButton);
    // Just the left button is coloured here; the colours of the other two depend on the page and
    // are set by startNewPreset() and editPreset().
    presetsButtonColours (leftButton, presetsGreyButton, presetsDarkText);
}

//==============================================================================
Pellan2GainPresetsWindow::Pellan2GainPresetsWindow (Session& session, Property_Base<UID>& deviceKey)
    : juce::DocumentWindow ({}, AppColours::get (2), 0, false)
{
    auto owned = std::make_unique<Pellan2GainPresetComponent> (session, deviceKey, &closeRequest);
    // A plain pointer for access; the window owns the component through setContentOwned and takes
    // its size from it.
    content = owned.get();
    setUsingNativeTitleBar (false);
    setTitleBarHeight (21);
    setContentOwned (owned.release(), true);
    closeConnection = closeRequest.connect ([this]
                                            {
        // Emitted on each close request, even when the window is already hidden, so a listener has
        // to filter out requests it made itself. A listener may also request a close again from
        // inside this call; hiding twice does no harm.
        closed();
        setVisible (false);
        removeFromDesktop(); });
}

Pellan2GainPresetsWindow::~Pellan2GainPresetsWindow()
{
    closeConnection.disconnect();
}

void Pellan2GainPresetsWindow::showAround (juce::Component* component)
{
    // A window already on screen keeps its position and is just brought to the front.
    if (!(isOnDesktop() && isVisible()))
    {
        addToDesktop (257);
        setAlwaysOnTop (true);
        // Placed before it becomes visible, so it does not jump. Without a component it stays at
        // its last position.
        if (component != nullptr)
            centreAroundComponent (component, getWidth(), getHeight());
        setVisible (true);
    }
    toFront (true);
}
