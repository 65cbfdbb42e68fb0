/*
 * Asks for a profile name and passes it on through signals. The card holds references to two of
 * them: one takes the typed name, the other, which belongs to the window's base class, hides the
 * dialog. The button and the Return key both end in save, while Cancel only sends the hide request
 * and leaves the typed text in the field.
 */
#include "ui/console/quelby/SaveProfilePopup.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

SaveProfileComp::SaveProfileComp (sigslot::signal<bool>& shown, sigslot::signal<juce::String>& saveAs)
    : visibility (shown)
    , saveAsRequested (saveAs)
    , saveButton (juce::translate ("Save"), AppColours::get (43))
    , cancelButton (juce::translate ("Cancel"), AppColours::get (170))
{
    title.setText (juce::translate ("Save Profile"), juce::dontSendNotification);
    title.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    title.setColour (juce::Label::textColourId, AppColours::get (64));
    title.setJustificationType (juce::Justification::centred);
    title.setEditable (false);
    title.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (title);

    nameField.setMultiLine (false);
    nameField.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    nameField.setColour (juce::TextEditor::textColourId, AppColours::get (64));
    nameField.setJustification (juce::Justification::centred);
    nameField.setColour (juce::TextEditor::backgroundColourId, AppColours::get (0));
    nameField.setColour (juce::TextEditor::outlineColourId, AppColours::get (2));
    nameField.setColour (juce::TextEditor::focusedOutlineColourId, AppColours::get (2));
    // Alpha 0x33 is 51 of 255, a fifth, so selected text stays readable through the highlight.
    nameField.setColour (juce::TextEditor::highlightColourId, AppColours::get (64).withAlpha ((juce::uint8)0x33));
    nameField.setOpaque (false);
    nameField.setText (juce::translate ("Custom"), false);
    nameField.setDescription (juce::translate ("Save Profile"));
    nameField.onReturnKey = [this]
    { save(); };
    // Keeps the button in step with the check in save. Only an empty field disables it; a name of
    // blanks counts as text.
    nameField.onTextChange = [this]
    { saveButton.setEnabled (nameField.getText().isNotEmpty()); };
    addAndMakeVisible (nameField);

    saveButton.onClick = [this]
    { save(); };
    cancelButton.onClick = [this]
    { visibility (false); };
    addAndMakeVisible (saveButton);
    addAndMakeVisible (cancelButton);
}

SaveProfileComp::~SaveProfileComp() = default;

// Tests for an empty name itself because Return gets here even while the button is disabled. The
// name goes out before the dialog is told to hide.
void SaveProfileComp::save()
{
    const auto name = nameField.getText();
    if (name.isEmpty())
        return;
    saveAsRequested (name);
    visibility (false);
}

void SaveProfileComp::paint (juce::Graphics& g)
{
    g.setColour (AppColours::get (111));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void SaveProfileComp::resized()
{
    // The rows add up to 132 of the card's 151 pixels, with the field at y 56 and the buttons at y
    // 109. At width 317 the field starts at x 48.
    auto area = getLocalBounds();
    area.removeFromTop (16);
    title.setBounds (area.removeFromTop (25));
    area.removeFromTop (15);
    const auto fieldRow = area.removeFromTop (30);
    nameField.setBounds ((getWidth() - 220) / 2, fieldRow.getY(), juce::jmin (220, getWidth()), fieldRow.getHeight());
    area.removeFromTop (23);
    const auto buttonRow = area.removeFromTop (23);
    placeProfileDialogButtons (saveButton, cancelButton, getWidth(), buttonRow.getY(), buttonRow.getHeight());
}

SaveProfilePopup::SaveProfilePopup (sigslot::signal<juce::String>& saveAsRequested, Property_Base<bool>* interactionFlag)
    : ProfileDialogWindow ("Save Custom Profile Popup", interactionFlag)
    , content (std::make_unique<SaveProfileComp> (visibility, saveAsRequested))
{
    setCard (*content, 317, 151);
}

SaveProfilePopup::~SaveProfilePopup()
{
    // Members are destroyed before the base class, so the window lets go of the card while
    // `content` still owns a live one.
    clearContentComponent();
}
