/*
 * Builds a form for one gain preset and switches a borrowed action button on and off as the user
 * edits. Stepper clicks change a level property, whose signal feeds two listeners: the stepper
 * refreshes its text and buttons, and the form runs the Save check. Typing reaches that check
 * through a text listener attached whenever a label opens its editor. The button's own text
 * selects the rule, and for Save the public stored fields are the baseline.
 */
#include "ui/wireless/CustomGainPresetPanel.h"

#include "devices/CameraGainTable.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/WirelessIcons.h"

PresetLevelPanel::PresetLevelPanel()
{
    for (auto* b : {&minusButton, &plusButton})
    {
        b->autoRepeat.set (true);
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    valueLabel.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    valueLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (valueLabel);
    levelConnection = level.changed.connect ([this] (WirelessDevice::OutputFineGain v)
                                             { showLevel (v); });
    lookAndFeelChanged();
    // Nothing has changed the level yet, so its signal has not fired and the starting value must
    // be shown by hand.
    showLevel (level.get());
}

PresetLevelPanel::~PresetLevelPanel() = default;

// The new step goes into the property alone; the text and button states follow from its signal.
// The range checks make plus do nothing at 10 and minus do nothing at 0.
void PresetLevelPanel::buttonClicked (juce::Button* b)
{
    const int v = (int)level.get();
    if (b == &plusButton && v < 10)
        level.set (WirelessDevice::OutputFineGain (v + 1));
    else if (b == &minusButton && v > 0)
        level.set (WirelessDevice::OutputFineGain (v - 1));
}

void PresetLevelPanel::showLevel (WirelessDevice::OutputFineGain value)
{
    valueLabel.setText (outputCoarseGainText ((int)value), juce::dontSendNotification);
    plusButton.setEnabled ((int)value < 10);
    minusButton.setEnabled ((int)value > 0);
}

void PresetLevelPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Minus takes its 16 pixels first and plus gets what is left: a width of 90 gives 16, 58 and
    // 16, a width of 20 gives 16, 0 and 4.
    const int minusWidth = juce::jmin (w, 16);
    const int m = juce::jmin (w - minusWidth, 16);
    minusButton.setBounds (0, 0, minusWidth, h);
    plusButton.setBounds (w - m, 0, m, h);
    valueLabel.setBounds (minusWidth, 0, juce::jmax (0, w - minusWidth - m), h);
}

void PresetLevelPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (28));
    g.setColour (AppColours::get (29));
    const auto b = valueLabel.getBounds();
    g.fillRect (b.getX() - 1, b.getY(), b.getWidth() + 2, b.getHeight());
}

void PresetLevelPanel::lookAndFeelChanged()
{
    const juce::Colour grey (0xff565656u);
    for (auto [button, icon] : {std::pair{&plusButton, WirelessIcons::Icon::plus}, std::pair{&minusButton, WirelessIcons::Icon::minus}})
    {
        auto image = WirelessIcons::makeRecoloured (icon, AppColours::get (0), grey);
        button->setImages (image.get(), image.get(), image.get(), image.get(), image.get(), image.get(), image.get(), image.get());
        button->setColours (juce::Colour (0xffecececu), AppColours::get (28), AppColours::get (22), juce::Colour (0xffc4c4c4u));
        button->repaint();
    }
}

//==============================================================================
namespace
{
void customPresetCaption (juce::Label& label, const char* text, float points, juce::Justification justification)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (points, 0));
    label.setJustificationType (justification);
}
} // namespace

CustomGainPresetPanel::CustomGainPresetPanel (juce::TextButton* action)
    : actionButton (action)
{
    customPresetCaption (labelCaption, "Label", 14.0f, juce::Justification::centredRight);
    customPresetCaption (shownCaption, "Shown on Rx display", 12.0f, juce::Justification::centredLeft);
    customPresetCaption (gainCaption, "Gain", 14.0f, juce::Justification::centredRight);
    customPresetCaption (descriptionCaption, "Description", 14.0f, juce::Justification::centredRight);
    nameField.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    nameField.setJustificationType (juce::Justification::centred);
    descriptionField.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    for (auto* field : {&nameField, &descriptionField})
    {
        field->setEditable (true, false, false);
        field->addListener (this);
    }
    for (auto* c : std::initializer_list<juce::Component*>{&labelCaption, &shownCaption, &nameField, &gainCaption, &levelPanel,
                                                           &descriptionCaption, &descriptionField})
        addAndMakeVisible (c);
    levelConnection = levelPanel.level.changed.connect ([this] (WirelessDevice::OutputFineGain v)
                                                        { levelChanged (v); });
    lookAndFeelChanged();
}

CustomGainPresetPanel::~CustomGainPresetPanel()
{
    // nameFilter is declared after nameField and so is destroyed before it, while an open editor
    // would still point at the filter. Closing the editors here ends that use first; true discards
    // unfinished text.
    nameField.hideEditor (true);
    descriptionField.hideEditor (true);
}

void CustomGainPresetPanel::writeToPreset (WirelessGainPresets::GainPreset& preset) const
{
    preset.value = (int32_t)levelPanel.level.get();
    // getText returns the text the label has taken over, not what is still being typed in an open
    // editor.
    preset.name = nameField.getText().toUpperCase();
    preset.used = true;
    const auto description = descriptionField.getText();
    preset.description = description.isEmpty() ? juce::String ("User-created preset") : description;
}

void CustomGainPresetPanel::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if (label == &nameField)
    {
        // A label makes a new editor for each edit, so the filter is set every time. false leaves
        // its ownership with the panel, as it is a member.
        editor.setInputFilter (&nameFilter, false);
        editor.setJustification (juce::Justification (4));
    }
    else if (label == &descriptionField)
    {
        editor.setInputRestrictions (30);
    }
    editor.addListener (this);
}

void CustomGainPresetPanel::textEditorTextChanged (juce::TextEditor& editor)
{
    if (actionButton == nullptr)
        return;
    // For Add only the name counts: typing a description leaves the button as it is, and
    // updateSaveButton ignores gain changes. The window must keep the literal texts "Add" and
    // "Save" on the button, since any other text matches neither rule.
    if (actionButton->getButtonText() == "Add")
    {
        if (&editor == nameField.getCurrentTextEditor())
            actionButton->setEnabled (editor.getText().isNotEmpty());
        return;
    }
    updateSaveButton ((int)levelPanel.level.get());
}

void CustomGainPresetPanel::levelChanged (WirelessDevice::OutputFineGain value)
{
    updateSaveButton ((int)value);
}

void CustomGainPresetPanel::updateSaveButton (int levelValue)
{
    if (actionButton == nullptr || actionButton->getButtonText() != "Save")
        return;
    auto* nameEditor = nameField.getCurrentTextEditor();
    auto* descriptionEditor = descriptionField.getCurrentTextEditor();
    // While an editor is open its text is newer than the label's, so it takes precedence.
    const auto name = (nameEditor != nullptr ? nameEditor->getText() : nameField.getText()).toUpperCase();
    const auto description = descriptionEditor != nullptr ? descriptionEditor->getText() : descriptionField.getText();
    // Names are compared in upper case because they are saved that way. With "CAM" and 6 stored,
    // typing "cam" is no change, stepping to 7 enables Save and stepping back to 6 disables it. An
    // empty name blocks saving whatever else changed.
    const bool changed = name != storedName.toUpperCase() || levelValue != storedLevel || description != storedDescription;
    actionButton->setEnabled (changed && name.isNotEmpty());
}

void CustomGainPresetPanel::resized()
{
    const int w = getWidth();
    labelCaption.setBounds (0, 66, 127, 29);
    nameField.setBounds (134, 66, 90, 29);
    shownCaption.setBounds (231, 66, juce::jmax (0, w - 231), 29);
    gainCaption.setBounds (0, 114, 127, 29);
    levelPanel.setBounds (134, 114, 90, 29);
    descriptionCaption.setBounds (0, 160, 127, 29);
    descriptionField.setBounds (134, 160, 244, 29);
}

void CustomGainPresetPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (28));
}

void CustomGainPresetPanel::lookAndFeelChanged()
{
    // A label keeps the colour it was given, so it is fetched again when the look changes; paint
    // looks its own colour up on each call.
    nameField.setColour (juce::Label::backgroundColourId, AppColours::get (29));
    descriptionField.setColour (juce::Label::backgroundColourId, AppColours::get (29));
}
