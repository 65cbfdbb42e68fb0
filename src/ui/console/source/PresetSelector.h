#pragma once

// The console's channel processing presets as a list of rows in ascending index. A click on
// a row applies the preset to the channel shown; the row of the channel's current preset is
// highlighted and follows the console; user presets (index above 2) carry a bin and can be
// renamed by a double-click on their name. The presets live on the console only. Channels
// 0 to 8 have presets; any other channel shown highlights and applies nothing.
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncFxPresets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class PresetSelector : public juce::Component,
                       private juce::Button::Listener,
                       private juce::Label::Listener,
                       private SyncArray::Indexed<TdSyncTypes::FxPreset>::Listener,
                       private SyncPropertyBase<int>::Listener
{
public:
    using Action = std::function<void()>;
    using OverwriteRequest = sigslot::signal<Action, Action>;
    static constexpr int numChannels = 9;

    /** The bin of a user preset's row. */
    class DeletePresetButton : public juce::Button
    {
    public:
        DeletePresetButton();
        /** Draws the bin white, or black on a highlighted row. */
        void setDark (bool dark);
        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        bool dark = false;
    };

    /** One preset's row: its name, and the bin on user presets. */
    class PresetItem : public juce::Button,
                       private SyncPropertyBase<TdSyncEffects::ChannelProcessingPreset>::Listener
    {
    public:
        PresetItem (int index, std::shared_ptr<TdSyncTypes::FxPreset> preset, bool deletable);
        ~PresetItem() override;

        /** Asks for this preset's deletion (its index). */
        sigslot::signal<int> deletionRequested;

        /** Highlights the row. */
        void setSelected (bool shouldBeSelected);
        /** Returns true while highlighted. */
        bool isSelected() const noexcept { return selected; }
        /** Returns the preset index. */
        int getIndex() const noexcept { return index; }
        /** Returns the preset, or null once it left the store. */
        std::shared_ptr<TdSyncTypes::FxPreset> getPreset() const { return preset.lock(); }
        /** Returns the name label. */
        juce::Label& getLabel() noexcept { return label; }
        /** Returns the bin, or null on a built-in preset. */
        DeletePresetButton* getDeleteButton() noexcept { return deleteButton.get(); }
        /** Sets the accessible descriptions from the name shown. */
        void updateDescriptions();

        void mouseUp (const juce::MouseEvent& e) override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        void resized() override;

    private:
        void syncPropertyChanged (SyncPropertyBase<TdSyncEffects::ChannelProcessingPreset>&) override;

        juce::Label label;
        const int index;
        std::weak_ptr<TdSyncTypes::FxPreset> preset;
        const bool deletable;
        bool selected = false;
        std::unique_ptr<DeletePresetButton> deleteButton;
    };

    /** All must outlive the selector. */
    PresetSelector (SyncTree& tree, Property_Base<int>& selectedChannel, sigslot::signal<bool>& deletePresetRequest,
                    sigslot::signal<>& deletePresetConfirmed, sigslot::signal<bool>& showOverwriteDialog,
                    OverwriteRequest& overwriteRequest, TdSyncTypes::FxPresets& presets);
    ~PresetSelector() override;

    /** Returns the rows in ascending index. */
    const std::vector<std::unique_ptr<PresetItem>>& getRows() const noexcept { return rows; }
    /** Returns the row of a preset index, or null. */
    PresetItem* findRow (int index) const;
    /** Returns the index a deletion waits for, -1 when none. */
    int getPendingDeleteIndex() const noexcept { return pendingDeleteIndex; }
    /** Returns the viewport. */
    juce::Viewport& getViewport() noexcept { return viewport; }

    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void elementsChanged (SyncArray::Indexed<TdSyncTypes::FxPreset>&) override { rebuildRows(); }
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;

    void rebuildRows();
    void onChannelChanged (int channel);
    void updateHighlight();
    void applyPreset (int index);
    void onDeletionRequested (int index);
    void onDeleteConfirmed();
    /** Returns the preset with this name, or null. */
    std::shared_ptr<TdSyncTypes::FxPreset> findByName (const juce::String& name) const;

    SyncTree& tree;
    TdSyncTypes::FxPresets& presets;
    Property_Base<int>& selectedChannel;
    sigslot::signal<bool>& deletePresetRequest;
    sigslot::signal<bool>& showOverwriteDialog;
    OverwriteRequest& overwriteRequest;
    std::unique_ptr<TdSyncTypes::Channel> channel;
    /** The console's current preset of each channel, observed once for every row. */
    std::array<std::unique_ptr<SyncProperty<int>>, numChannels> currentPresets;
    juce::Viewport viewport;
    juce::Component content;
    std::vector<std::unique_ptr<PresetItem>> rows;
    int pendingDeleteIndex = -1;
    bool requesting = false;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelector)
};
