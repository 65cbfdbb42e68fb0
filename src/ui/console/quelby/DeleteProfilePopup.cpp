/*
 * Asks for confirmation before a profile is deleted, in a card hosted by its own dialog window.
 * The card deletes nothing itself: it keeps the name last given to it and emits that name when
 * Delete is clicked. Both buttons end by emitting false on the visibility signal that the window
 * passes in.
 */
#include "ui/console/quelby/DeleteProfilePopup.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

juce::String deleteProfileMessage (const juce::String& name)
{
    juce::String quoted = name;
    if (!quoted.startsWithChar ('"'))
        quoted = "\"" + quoted;
    // The length check stops a lone opening mark from also counting as the closing one: an empty
    // name is `"` at this point and becomes `""`.
    if (quoted.length() < 2 || !quoted.endsWithChar ('"'))
        quoted << "\"";
    return juce::translate ("Are you sure you want to delete the") + "\n" + quoted + " " + juce::translate ("profile") + "?";
}

DeleteProfileComp::DeleteProfileComp (sigslot::signal<bool>& shown, sigslot::signal<juce::String>& confirmed)
    : visibility (shown)
    , deleteConfirmed (confirmed)
    , deleteButton (juce::translate ("Delete"), AppColours::get (115))
    , cancelButton (juce::translate ("Cancel"), AppColours::get (110))
{
    message.setMultiLine (true, true);
    message.setReadOnly (true);
    message.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    message.setColour (juce::TextEditor::textColourId, AppColours::get (64));
    message.setJustification (juce::Justification::centred);
    message.setColour (juce::TextEditor::backgroundColourId, AppColours::get (2));
    message.setColour (juce::TextEditor::outlineColourId, AppColours::get (2));
    message.setColour (juce::TextEditor::focusedOutlineColourId, AppColours::get (2));
    message.setOpaque (false);
    addAndMakeVisible (message);

    deleteButton.onClick = [this]
    {
        deleteConfirmed (profileName);
        visibility (false);
    };
    cancelButton.onClick = [this]
    { visibility (false); };
    addAndMakeVisible (deleteButton);
    addAndMakeVisible (cancelButton);
    // Comes after the font and colours, because a TextEditor applies those to text that is added
    // later.
    setProfileName ({});
}

DeleteProfileComp::~DeleteProfileComp() = default;

void DeleteProfileComp::setProfileName (const juce::String& name)
{
    profileName = name;
    message.setText (deleteProfileMessage (name), false);
}

void DeleteProfileComp::paint (juce::Graphics& g)
{
    g.setColour (AppColours::get (111));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void DeleteProfileComp::resized()
{
    // At a height of 123 the buttons start at y 78 and the message fills the 78 pixels above;
    // under 45 the message height stays at 0.
    const int buttonsY = getHeight() - 45;
    message.setBounds (0, 0, getWidth(), juce::jmax (0, buttonsY));
    placeProfileDialogButtons (deleteButton, cancelButton, getWidth(), buttonsY, 23);
}

DeleteProfilePopup::DeleteProfilePopup (sigslot::signal<juce::String>& deleteConfirmed, Property_Base<bool>* interactionFlag)
    : ProfileDialogWindow ("Delete Custom Profile Popup", interactionFlag)
    , content (std::make_unique<DeleteProfileComp> (visibility, deleteConfirmed))
{
    setCard (*content, 317, 123);
}

DeleteProfilePopup::~DeleteProfilePopup()
{
    // `content` is destroyed before the base window, so the window lets go of it here first.
    clearContentComponent();
}
