#pragma once

// The page of an effect pad: which of the pad's six voice effects are on (lit when the console
// reports them on), a request to open one effect's editor in the effect chooser, the pad's
// trigger mode and, on the four- and two-channel consoles, the input its effects apply to.
// The models differ only in their input row, so each is a row of one table.
//
// Building it writes nothing; a trigger button writes only a change, an input button always
// writes (the choice is exclusive), an effect button only sets the request. Looks follow the
// console's values. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/pads/EffectType.h"
#include "ui/console/pads/TriggerModeButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class SyncTree;

class PadsFXPage : public juce::Component,
                   public juce::Button::Listener,
                   private SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>::Listener,
                   private SyncPropertyBase<bool>::Listener,
                   private SyncPropertyBase<int>::Listener,
                   private SyncArray::Indexed<TdSyncEffects::EffectsParameters<0>>::Listener
{
public:
    /** What a console model changes: its inputs and where their row starts, and whether the
        effects sit in the tall grid of the streaming console. */
    struct Model
    {
        int inputs;
        /** The first of the four slots of the input row the buttons take. */
        int firstSlot;
        bool tallGrid;
    };
    static const Model halvex, brisko, quelby;

    static constexpr int effectCount = 6;

    PadsFXPage (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, Property_Base<EffectType>& effectRequest, SyncTree& syncTree,
                const Model& model);
    ~PadsFXPage() override;

    /** Follows the pad with this index: its trigger mode, input and effect set. */
    void setPad (int padIndex);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    DeviceConfigButton& getEffectButton (int n) noexcept { return *effectButtons[(size_t)n]; }
    juce::Label& getEffectLabel (int n) noexcept { return *effectLabels[(size_t)n]; }
    const std::vector<std::unique_ptr<DeviceConfigButton>>& getInputButtons() const noexcept { return inputButtons; }
    TriggerModeButton& getLatching() noexcept { return latchingButton; }
    TriggerModeButton& getMomentary() noexcept { return momentaryButton; }
    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }
    juce::Rectangle<int> getPanelArea() const noexcept { return panelArea; }
    juce::Rectangle<int> getSeparatorArea() const noexcept { return separatorArea; }
    TdSyncEffects::EffectsParameters<0>* getEffects() const noexcept { return effects.get(); }

private:
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void elementsChanged (SyncArray::Indexed<TdSyncEffects::EffectsParameters<0>>& collection) override;
    void bindEffects (std::shared_ptr<TdSyncEffects::EffectsParameters<0>> set);
    void showEffect (int n);
    void layoutInputs (juce::Rectangle<int> row);
    void layoutEffectGrid (juce::Rectangle<int> area);
    void layoutTallGrid (juce::Rectangle<int> area);

    TdSyncTypes::SoundPads& pads;
    Property_Base<int>& selectedPad;
    Property_Base<EffectType>& effectRequest;
    SyncTree& syncTree;
    const Model model;

    std::shared_ptr<TdSyncTypes::Pad> pad;
    std::shared_ptr<TdSyncEffects::EffectsParameters<0>> effects;
    // Held so that a set the effect chooser makes after the selection is found too.
    std::shared_ptr<TdSyncTypes::PadEffects> padEffects;
    int boundIndex = -1;

    std::array<std::unique_ptr<DeviceConfigButton>, effectCount> effectButtons;
    std::array<std::unique_ptr<juce::Label>, effectCount> effectLabels;
    std::vector<std::unique_ptr<DeviceConfigButton>> inputButtons;
    TriggerModeButton latchingButton{1}, momentaryButton{0};
    juce::Rectangle<int> contentArea, panelArea, separatorArea;

    RecordBinding modeListener;
    RecordBinding inputListener;
    RecordBinding effectListeners;
    sigslot::scoped_connection selection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsFXPage)
};

/** Four inputs in four slots. */
class PadsFXPageHalvex final : public PadsFXPage
{
public:
    PadsFXPageHalvex (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, Property_Base<EffectType>& effectRequest, SyncTree& syncTree)
        : PadsFXPage (pads, selectedPad, effectRequest, syncTree, halvex)
    {
    }
};

/** Two inputs in the middle two of four slots. */
class PadsFXPageBrisko final : public PadsFXPage
{
public:
    PadsFXPageBrisko (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, Property_Base<EffectType>& effectRequest, SyncTree& syncTree)
        : PadsFXPage (pads, selectedPad, effectRequest, syncTree, brisko)
    {
    }
};

/** No input row: the effects take the page in a taller grid. */
class PadsFXPageQuelby final : public PadsFXPage
{
public:
    PadsFXPageQuelby (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, Property_Base<EffectType>& effectRequest, SyncTree& syncTree)
        : PadsFXPage (pads, selectedPad, effectRequest, syncTree, quelby)
    {
    }
};
