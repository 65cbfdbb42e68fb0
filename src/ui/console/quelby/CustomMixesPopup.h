#pragma once

// The drop-down list of the custom mixes under the selector's box: one row per stored mix
// with a delete cross at its right, and a "Save" row at the bottom. A row chooses its mix and
// closes the list; the cross asks to delete and "Save" asks to save, both leaving the list
// open. The widgets only emit the page's signals with a name; the page does the work.
// Message thread only.

#include "sync/Signals.h"
#include "ui/common/CoveringDialog.h"
#include "ui/console/quelby/MixProfile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The height of one row, the "Save" row included. */
inline constexpr int customMixRowHeight = 20;

class CustomMixItem final : public juce::Component
{
public:
    /** The row's name, which chooses the mix. */
    class ItemButton final : public juce::Button
    {
    public:
        explicit ItemButton (const juce::String& profileName);
        const juce::Label& getLabel() const noexcept { return label; }
        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Label label;
    };

    /** The cross that asks to delete the row's mix. */
    class DeleteButton final : public juce::Button
    {
    public:
        DeleteButton();
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    CustomMixItem (const juce::String& profileName, sigslot::signal<juce::String>& deleteRequested,
                   sigslot::signal<juce::String>& customProfileChosen, sigslot::signal<bool>& listVisibility);

    const juce::String& getProfileName() const noexcept { return profileName; }
    ItemButton& getItemButton() noexcept { return itemButton; }
    DeleteButton& getDeleteButton() noexcept { return deleteButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    const juce::String profileName;
    ItemButton itemButton;
    DeleteButton deleteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMixItem)
};

class CustomMixesComponent final : public juce::Component
{
public:
    /** The bottom row that asks to save the present levels. */
    class SaveButton final : public juce::Button
    {
    public:
        SaveButton();
        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Label label;
    };

    CustomMixesComponent (sigslot::signal<bool>& listVisibility, sigslot::signal<>& saveRequested,
                          sigslot::signal<juce::String>& deleteRequested, sigslot::signal<juce::String>& customProfileChosen);
    ~CustomMixesComponent() override;

    /** Rebuilds the rows, one per profile in order. */
    void setProfiles (const std::vector<MixProfile>& profiles);

    int getNumRows() const noexcept { return (int)rows.size(); }
    CustomMixItem& getRow (int i) noexcept { return *rows[(size_t)i]; }
    SaveButton& getSaveButton() noexcept { return saveButton; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    sigslot::signal<bool>& listVisibility;
    sigslot::signal<juce::String>& deleteRequested;
    sigslot::signal<juce::String>& customProfileChosen;
    SaveButton saveButton;
    juce::Viewport viewport;
    juce::Component rowContainer;
    std::vector<std::unique_ptr<CustomMixItem>> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMixesComponent)
};

/** The list's window: transparent, hidden until its `visibility` shows it. */
class CustomMixesPopup final : public CoveringDialog
{
public:
    CustomMixesPopup (sigslot::signal<>& saveRequested, sigslot::signal<juce::String>& deleteRequested,
                      sigslot::signal<juce::String>& customProfileChosen);
    ~CustomMixesPopup() override;

    /** Hands the list to the content. */
    void setProfiles (const std::vector<MixProfile>& profiles) { content->setProfiles (profiles); }
    CustomMixesComponent& getContent() noexcept { return *content; }

private:
    std::unique_ptr<CustomMixesComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMixesPopup)
};
