#pragma once

// The save dialog of the custom mixes: a panel with the title "Save Profile", a name field
// and "Save" and "Cancel", centred over the dimmed page. "Save" (or Return in the field)
// hands the typed name on; an empty field saves nothing, since a profile needs a name.
// The field keeps its text between openings. Message thread only.

#include "sync/Signals.h"
#include "ui/console/quelby/ProfileDialogButton.h"
#include "ui/console/quelby/ProfileDialogWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SaveProfileComp final : public juce::Component
{
public:
    using SaveProfileButton = ProfileDialogButton;

    /** `visibility` is the dialog's show request; `saveAsRequested` gets the typed name. */
    SaveProfileComp (sigslot::signal<bool>& visibility, sigslot::signal<juce::String>& saveAsRequested);
    ~SaveProfileComp() override;

    juce::TextEditor& getNameField() noexcept { return nameField; }
    SaveProfileButton& getSaveButton() noexcept { return saveButton; }
    SaveProfileButton& getCancelButton() noexcept { return cancelButton; }
    const juce::Label& getTitle() const noexcept { return title; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void save();

    sigslot::signal<bool>& visibility;
    sigslot::signal<juce::String>& saveAsRequested;
    juce::Label title;
    juce::TextEditor nameField;
    SaveProfileButton saveButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveProfileComp)
};

class SaveProfilePopup final : public ProfileDialogWindow
{
public:
    /** A hidden dialog; `interactionFlag` (may be null) is held false while it shows. */
    explicit SaveProfilePopup (sigslot::signal<juce::String>& saveAsRequested, Property_Base<bool>* interactionFlag = nullptr);
    ~SaveProfilePopup() override;

    SaveProfileComp& getContent() noexcept { return *content; }

private:
    std::unique_ptr<SaveProfileComp> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveProfilePopup)
};
