#pragma once

// The "Quick Setup" band of the streaming console's home page: four mode buttons, one per
// built-in mix preset, the text of the active preset, the table of what it lets through and
// "Custom", which leads to the audio setup page. With the Presentation preset active it also
// offers the pads' presentation mode and its help. It writes only the active preset, the
// presentation mode and the console page mode; the audio setup page applies the levels.
// Message thread only.

#include "core/HalvexUIMode.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/quelby/MixProfileSelector.h"
#include "ui/console/quelby/MixProfileTable.h"
#include "ui/console/quelby/PresentationSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuelbyQuickSetup final : public juce::Component,
                               private SyncPropertyBase<int>::Listener,
                               private SyncPropertyBase<bool>::Listener
{
public:
    /** The text of one preset (0 to 3) or of the custom mix (-1); empty for any other number. */
    class ModeDescriptor final : public juce::Component
    {
    public:
        explicit ModeDescriptor (int number);
        const juce::AttributedString& getText() const noexcept { return text; }
        void paint (juce::Graphics& g) override;

    private:
        juce::AttributedString text;
    };

    /** "Custom": chooses the custom mix and opens the audio setup page. */
    class CustomButton final : public juce::Button
    {
    public:
        CustomButton();
        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Label label;
    };

    /** The descriptor numbers, in the order of `getDescriptor`. */
    static constexpr std::array<int, 5> descriptorNumbers{0, 1, 2, 3, -1};

    /** Everything given outlives the band; `pageMode` is the console container's page mode,
        `showPresentationInfo` asks the shell for the presentation help. */
    QuelbyQuickSetup (SyncTree& tree, Property_Base<HalvexUIMode>& pageMode, sigslot::signal<bool>& showPresentationInfo,
                      TdSyncTypes::MiscSystem& system);
    ~QuelbyQuickSetup() override;

    MixProfileButton& getModeButton (int i) noexcept { return *modeButtons[(size_t)i]; }
    MixProfileTable& getTable() noexcept { return *table; }
    CustomButton& getCustomButton() noexcept { return *customButton; }
    /** Returns descriptor 0 to 4 (for 0, 1, 2, 3 and -1). */
    ModeDescriptor& getDescriptor (size_t i) noexcept { return *descriptors[i]; }
    const juce::Label& getTitle() const noexcept { return title; }
    const juce::Label& getPresentationLabel() const noexcept { return presentationLabel; }
    QuelbyInfoButton& getInfoButton() noexcept { return *infoButton; }
    PresentationOnOffButton& getOnButton() noexcept { return *onButton; }
    PresentationOnOffButton& getOffButton() noexcept { return *offButton; }
    juce::Rectangle<int> getBand() const noexcept { return band; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void presetChanged();
    void presenterModeChanged();

    SyncProperty<int> activeQuelbyMixPreset;
    Property_Base<HalvexUIMode>& pageMode;
    TdSyncTypes::MiscSystem& system;
    std::array<std::unique_ptr<MixProfileButton>, 4> modeButtons;
    std::unique_ptr<MixProfileTable> table;
    std::unique_ptr<CustomButton> customButton;
    std::array<std::unique_ptr<ModeDescriptor>, 5> descriptors;
    juce::Label title, presentationLabel;
    std::unique_ptr<QuelbyInfoButton> infoButton;
    std::unique_ptr<PresentationOnOffButton> onButton, offButton;
    juce::Rectangle<int> band;

    RecordBinding presetListener;
    RecordBinding presenterListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyQuickSetup)
};
