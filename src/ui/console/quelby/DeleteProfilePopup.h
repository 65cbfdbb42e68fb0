#pragma once

// The delete confirmation of the custom mixes: "Are you sure you want to delete the
// "<name>" profile?" with "Delete" and "Cancel", centred over the dimmed page. The dialog
// keeps the name it was last given. Message thread only.

#include "sync/Signals.h"
#include "ui/console/quelby/ProfileDialogButton.h"
#include "ui/console/quelby/ProfileDialogWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Returns the confirmation text for a profile name: the name in double quotation marks,
    adding only the marks it does not have at its ends. */
juce::String deleteProfileMessage (const juce::String& name);

class DeleteProfileComp final : public juce::Component
{
public:
    using DeleteProfileButton = ProfileDialogButton;

    /** `visibility` is the dialog's show request; `deleteConfirmed` gets the kept name. */
    DeleteProfileComp (sigslot::signal<bool>& visibility, sigslot::signal<juce::String>& deleteConfirmed);
    ~DeleteProfileComp() override;

    /** Keeps the name and rebuilds the message. */
    void setProfileName (const juce::String& name);
    const juce::String& getProfileName() const noexcept { return profileName; }

    juce::TextEditor& getMessage() noexcept { return message; }
    DeleteProfileButton& getDeleteButton() noexcept { return deleteButton; }
    DeleteProfileButton& getCancelButton() noexcept { return cancelButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    sigslot::signal<bool>& visibility;
    sigslot::signal<juce::String>& deleteConfirmed;
    juce::String profileName;
    juce::TextEditor message;
    DeleteProfileButton deleteButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteProfileComp)
};

class DeleteProfilePopup final : public ProfileDialogWindow
{
public:
    /** A hidden dialog; `interactionFlag` (may be null) is held false while it shows. */
    explicit DeleteProfilePopup (sigslot::signal<juce::String>& deleteConfirmed, Property_Base<bool>* interactionFlag = nullptr);
    ~DeleteProfilePopup() override;

    /** Hands the name to the content. */
    void setProfileName (const juce::String& name) { content->setProfileName (name); }
    DeleteProfileComp& getContent() noexcept { return *content; }

private:
    std::unique_ptr<DeleteProfileComp> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteProfilePopup)
};
