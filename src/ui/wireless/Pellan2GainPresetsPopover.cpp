/*
 * Shows a receiver's used gain presets as rows in a call-out box, where one can be activated,
 * edited or added. show() refreshes the rows, sizes the popover to them and lends it to a
 * temporary holder inside the box; dismiss() takes it back, so one popover object serves repeated
 * openings. A row click writes presetGain directly, while the edit and add buttons load the
 * presets window and then display it. When that window closes, its signal reopens the popover at
 * lastArea unless suppressReopen is set. Row numbers are slot numbers, so used presets must fill
 * the array from slot 0 without gaps.
 */
#include "ui/wireless/Pellan2GainPresetsPopover.h"

#include "devices/CameraGainTable.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/FillComponent.h"
#include "ui/common/WirelessIcons.h"
#include "ui/wireless/Pellan2GainPresetsWindow.h"

#include <cmath>

namespace
{
// With slots 0 to 2 used this gives 3, hence rows 0 to 2; with only 0 and 2 used it would give 2
// and slot 2 would get no row.
int presetListUsedCount (const Session::DeviceSlot& record)
{
    int n = 0;
    for (auto& p : record.wireless.gainPresets.get())
        n += p.used ? 1 : 0;
    return n;
}

int presetTextWidth (const juce::Font& font, const juce::String& text)
{
    return (int)std::ceil (font.getStringWidthFloat (text));
}
} // namespace

//==============================================================================
Pellan2GainPresetListEntry::Pellan2GainPresetListEntry (Session::DeviceSlot& r, int i, Pellan2GainPresetsWindow& w)
    : index (i)
    , record (r)
    , window (w)
{
    // The row and its labels let clicks through to the list box, which then calls
    // listBoxItemClicked; the edit button still receives its own.
    setInterceptsMouseClicks (false, true);
    const auto& entry = record.wireless.gainPresets.get()[(size_t)juce::jlimit (0, 9, index)];
    nameLabel.setText (entry.name, juce::dontSendNotification);
    nameLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    descriptionLabel.setText (entry.description, juce::dontSendNotification);
    descriptionLabel.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
    gainLabel.setText (outputCoarseGainText (entry.value), juce::dontSendNotification);
    gainLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    gainLabel.setJustificationType (juce::Justification::centredRight);
    unitLabel.setText ("dB", juce::dontSendNotification);
    unitLabel.setFont (AppFonts::getFontWithPointHeight (8.0f, 1));
    for (auto* label : {&nameLabel, &descriptionLabel, &gainLabel, &unitLabel})
    {
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    editButton.setButtonText (juce::String (juce::CharPointer_UTF8 ("\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f")));
    editButton.addListener (this);
    addAndMakeVisible (editButton);
    lookAndFeelChanged();
}

void Pellan2GainPresetListEntry::buttonClicked (juce::Button* b)
{
    if (b != &editButton)
        return;
    window.getContent().editPreset (index);
    window.showAround (this);
}

void Pellan2GainPresetListEntry::resized()
{
    const auto nameFont = nameLabel.getFont();
    nameLabel.setBounds (10, 8, presetTextWidth (nameFont, nameLabel.getText()) + 8, (int)nameFont.getHeight());
    descriptionLabel.setBounds (10, 30, juce::jmax (0, getWidth() - 20), (int)descriptionLabel.getFont().getHeight());
    const auto gainFont = gainLabel.getFont();
    // Measured for "-30" whatever the gain is, so the right-aligned numbers end at the same x in
    // each row, beside the unit.
    gainLabel.setBounds (195, 15, presetTextWidth (gainFont, "-30") + 5, (int)gainFont.getHeight());
    const auto unitFont = unitLabel.getFont();
    unitLabel.setBounds (217, 20, presetTextWidth (unitFont, "dB") + 10, (int)unitFont.getHeight());
    editButton.setBounds (70, 8, 15, 15);
}

void Pellan2GainPresetListEntry::paint (juce::Graphics& g)
{
    // Read at paint time, so a repaint of the list is enough to move the highlight.
    const bool selected = (int)record.wireless.presetGain.get() == index;
    const auto background = AppColours::get (selected ? 12 : 11);
    g.fillAll (background);
    g.setColour (AppColours::get (22));
    g.drawLine (0.0f, (float)getHeight(), (float)getWidth(), (float)getHeight());
    editButton.setColour (juce::TextButton::buttonColourId, background);
    editButton.setColour (juce::TextButton::buttonOnColourId, background);
    editButton.setColour (juce::TextButton::textColourOffId, AppColours::get (64));
    editButton.setColour (juce::TextButton::textColourOnId, AppColours::get (64));
}

void Pellan2GainPresetListEntry::lookAndFeelChanged()
{
    nameLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    descriptionLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    gainLabel.setColour (juce::Label::textColourId, AppColours::get (24));
    unitLabel.setColour (juce::Label::textColourId, AppColours::get (24));
}

//==============================================================================
Pellan2GainPresetList::Pellan2GainPresetList (Session& s, Property_Base<UID>& key, Pellan2GainPresetsWindow& w)
    : session (s)
    , deviceKey (key)
    , window (w)
{
    listBox.setRowHeight (53);
    listBox.getVerticalScrollBar().setSingleStepSize (20.0 / 53.0);
    listBox.setModel (this);
    listBox.setColour (juce::ListBox::backgroundColourId, AppColours::get (29));
    addAndMakeVisible (listBox);
}

Pellan2GainPresetList::~Pellan2GainPresetList()
{
    // The model is this object itself, so the list box must let go of it before destruction goes
    // further.
    listBox.setModel (nullptr);
}

Session::DeviceSlot* Pellan2GainPresetList::findRecord()
{
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return nullptr;
    auto& record = session.getDeviceState (key);
    // A slot whose uid differs from the key asked for does not belong to this device and counts as
    // no record.
    return record.uid == key ? &record : nullptr;
}

int Pellan2GainPresetList::getNumRows()
{
    auto* record = findRecord();
    return record != nullptr ? presetListUsedCount (*record) : 0;
}

juce::Component* Pellan2GainPresetList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // The list box hands over ownership of the old component. A row copies its texts when
    // constructed, so it is rebuilt instead of reused to pick up changed presets.
    delete existing;
    auto* record = findRecord();
    if (record == nullptr || row < 0 || row >= presetListUsedCount (*record))
        return nullptr;
    return new Pellan2GainPresetListEntry (*record, row, window);
}

void Pellan2GainPresetList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    auto* record = findRecord();
    if (record == nullptr || row < 0 || row >= 10)
        return;
    record->wireless.presetGain.set (WirelessDevice::OutputPresetGain (row));
    listBox.repaint();
}

void Pellan2GainPresetList::resized()
{
    listBox.setBounds (getLocalBounds());
}

void Pellan2GainPresetList::lookAndFeelChanged()
{
    listBox.setColour (juce::ListBox::backgroundColourId, AppColours::get (29));
    listBox.updateContent();
}

//==============================================================================
Pellan2GainPresetsPopover::Pellan2GainPresetsPopover (Session& session, Property_Base<UID>& deviceKey)
    : window (std::make_unique<Pellan2GainPresetsWindow> (session, deviceKey))
    , list (std::make_unique<Pellan2GainPresetList> (session, deviceKey, *window))
    , separator (std::make_unique<FillComponent> (AppColours::get (4), FillComponent::rectangle, 3.0f))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    addButton.setEdgeIndent (16);
    addButton.addListener (this);
    addAndMakeVisible (*separator);
    addAndMakeVisible (*list);
    addAndMakeVisible (addButton);
    // The window emits closed before it hides. show() calls dismiss(), which requests a close
    // again; that nested closed arrives with suppressReopen set and stops here, otherwise the two
    // would call each other endlessly.
    closedConnection = window->closed.connect ([this]
                                               {
        if (!suppressReopen)
            show (lastArea); });
    lookAndFeelChanged();
}

Pellan2GainPresetsPopover::~Pellan2GainPresetsPopover()
{
    // Disconnected first, so that closing the window below cannot call back into a popover being
    // destroyed.
    closedConnection.disconnect();
    dismiss();
}

void Pellan2GainPresetsPopover::show (juce::Rectangle<int> area)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    dismiss();
    // Also rebuilds the rows through the list's own lookAndFeelChanged, which brings in presets
    // changed since the last opening.
    lookAndFeelChanged();
    const int n = list->getNumRows();
    // One extra row of space holds the add button: 3 presets give 4 * 53 = 212. Both 9 and 10
    // presets give 530, and at 10 the button is hidden.
    const int h = juce::jmin (n + 1, 10) * 53;
    setSize (240, h);
    addButton.setVisible (n != 10);
    // The call-out box deletes its content. The popover outlives the box, so it goes in as a child
    // of a disposable holder.
    auto holder = std::make_unique<juce::Component>();
    holder->setSize (240, h);
    holder->addAndMakeVisible (this);
    setTopLeftPosition (0, 0);
    // Needed because setSize does nothing at an unchanged size: going from 9 to 10 presets keeps
    // 530, yet the list must grow from 477 to 530.
    resized();
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), area, nullptr);
    box.setArrowSize (0.0f);
    lastArea = area;
}

void Pellan2GainPresetsPopover::dismiss()
{
    const bool wasSuppressed = suppressReopen;
    // Set before the close request, which emits closed at once. The earlier value is put back at
    // the end, so a caller that had already suppressed reopening keeps that state.
    suppressReopen = true;
    window->closeRequest();
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
    {
        // Taken out before the box ends, since the box and holder are deleted afterwards.
        if (auto* holder = getParentComponent())
            holder->removeChildComponent (this);
        box->exitModalState (0);
    }
    suppressReopen = wasSuppressed;
}

void Pellan2GainPresetsPopover::buttonClicked (juce::Button* b)
{
    if (b != &addButton)
        return;
    window->getContent().startNewPreset();
    window->showAround (this);
}

void Pellan2GainPresetsPopover::resized()
{
    const int w = getWidth(), h = getHeight();
    list->setBounds (0, 0, w, list->getNumRows() * 53);
    // At height 530 with 9 presets the list ends at 477, the separator takes that one line and the
    // button fills 478 to 530.
    const int b = juce::jmin (h, 52);
    addButton.setBounds (0, h - b, w, b);
    const int s = juce::jmin (h - b, 1);
    separator->setBounds (0, h - b - s, w, s);
}

void Pellan2GainPresetsPopover::lookAndFeelChanged()
{
    const auto c4 = AppColours::get (4);
    separator->colour.set (c4);
    auto icon = [] (juce::Colour colour)
    { return WirelessIcons::makeRecoloured (WirelessIcons::Icon::plus, AppColours::get (0), colour); };
    const auto pressedColour = juce::Colour ((juce::uint8) (c4.getRed() / 1.1f), (juce::uint8) (c4.getGreen() / 1.1f), (juce::uint8) (c4.getBlue() / 1.1f),
                                             c4.getAlpha());
    auto normal = icon (c4), over = icon (c4), down = icon (pressedColour), disabled = icon (c4.withAlpha ((juce::uint8)0x80));
    addButton.setImages (normal.get(), over.get(), down.get(), disabled.get(), normal.get(), over.get(), down.get(), disabled.get());
    // Passed on by hand because the constructor and show() call this method directly, and the
    // window is not a child component.
    list->sendLookAndFeelChange();
    window->sendLookAndFeelChange();
}
