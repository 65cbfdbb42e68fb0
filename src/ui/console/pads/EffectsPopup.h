#pragma once

// The effect chooser: the dialog in which the voice effects of one effect pad are switched
// and edited. The main component keeps it hidden over its whole area and opens and closes
// it through its effect type property (any effect opens it, `EffectType::none` closes it).
// It signals nothing else to its owner: it writes the effect type and the pad's effects.
//
// Escape and the close request do nothing; only the chooser's "Done" closes it.
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/CoveringDialog.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/pads/EffectType.h"

#include <array>
#include <memory>

class VoiceEffectEditor;

/** The chooser's content: a row of six round effect buttons (lit while their effect is on),
    the editor of the chosen effect below it and "Done". The first press on an effect's
    button shows its editor, the next switches the effect on or off. It follows the effect
    pad property to that pad's effect set; only an effect pad has one (made on binding when
    missing). A negative index keeps the binding, another kind of pad leaves the chooser
    inert. */
class EffectsComponent final : public juce::Component, public juce::Button::Listener, private SyncPropertyBase<bool>::Listener
{
public:
    /** "Done" drawn on a dark rounded face. */
    class DoneButton final : public juce::Button
    {
    public:
        DoneButton();
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** The number of effects, in the order of `EffectType`. */
    static constexpr int effectCount = 6;

    /** None of the arguments is owned; all outlive the component. */
    EffectsComponent (Property_Base<int>& effectPad, Property_Base<EffectType>& effectType, SyncTree& tree, TdSyncTypes::SoundPads& pads);
    ~EffectsComponent() override;

    /** Binds to the effect set of the pad with this index (see the class). */
    void bindEffectPad (int padIndex);
    /** Shows the editor of this effect only; `none` hides them all. */
    void showEditor (EffectType type);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    DeviceConfigButton& getEffectButton (EffectType type) noexcept { return effectButtons[(size_t)type]; }
    VoiceEffectEditor& getEditor (EffectType type) noexcept { return *editors[(size_t)type]; }
    DoneButton& getDoneButton() noexcept { return done; }
    /** Returns the bound effect set, or null. */
    TdSyncEffects::EffectsParameters<0>* getBoundSet() const noexcept { return bound.get(); }
    /** Returns the rectangle round the three effects that exclude each other. */
    juce::Rectangle<int> getGroupBox() const noexcept { return groupBox; }

private:
    /** Makes the set of the pad when it is an effect pad without one (a user's press);
        returns whether the chooser is bound afterwards. */
    bool makeMissingSet();
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void effectOnChanged();

    std::shared_ptr<TdSyncEffects::EffectsParameters<0>> bound;
    SyncTree& tree;
    Property_Base<EffectType>& effectType;
    TdSyncTypes::SoundPads& pads;
    Property_Base<int>& padIndexFollowed;
    std::shared_ptr<TdSyncTypes::PadEffects> padEffects;
    std::array<DeviceConfigButton, effectCount> effectButtons;
    juce::Rectangle<int> groupBox;
    std::array<std::unique_ptr<VoiceEffectEditor>, effectCount> editors;
    DoneButton done;
    RecordBinding switchListeners;
    sigslot::scoped_connection typeConnection, padConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsComponent)
};

class EffectsPopup final : public CoveringDialog
{
public:
    /** The size of the chooser, centred in the window. */
    static constexpr int contentWidth = 781;
    static constexpr int contentHeight = 428;

    /** None of the arguments is owned; all must outlive the dialog. `effectPad` is the index
        of the pad being edited (-1 for none). */
    EffectsPopup (Property_Base<int>& effectPad, Property_Base<EffectType>& effectType, SyncTree& tree,
                  TdSyncTypes::SoundPads& pads);
    ~EffectsPopup() override;

    /** Emitting true shows the dialog, false hides it; owners also hear it to learn when the
        dialog opens or closes (the window's own visibility signal). */
    sigslot::signal<bool>& showRequest = visibility;

    /** A veil over what lies beneath. */
    void paint (juce::Graphics& g) override;
    /** Centres the chooser at its own size. */
    void resized() override;

    Property_Base<int>& getEffectPad() noexcept { return effectPad; }
    EffectsComponent& getContent() noexcept { return *content; }
    Property_Base<EffectType>& getEffectType() noexcept { return effectType; }

private:
    Property_Base<int>& effectPad;
    Property_Base<EffectType>& effectType;
    SyncTree& tree;
    TdSyncTypes::SoundPads& pads;
    EffectsComponent* content = nullptr; // owned by the window

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsPopup)
};
