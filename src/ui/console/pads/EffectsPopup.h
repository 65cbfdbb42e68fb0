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
#include "ui/common/CoveringDialog.h"
#include "ui/console/pads/EffectType.h"

class SyncTree;
namespace TdSyncTypes
{
class SoundPads;
}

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
    Property_Base<EffectType>& getEffectType() noexcept { return effectType; }

private:
    Property_Base<int>& effectPad;
    Property_Base<EffectType>& effectType;
    SyncTree& tree;
    TdSyncTypes::SoundPads& pads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsPopup)
};
