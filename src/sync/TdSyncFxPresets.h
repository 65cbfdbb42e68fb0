#pragma once

#include "sync/ChannelProcessingPreset.h"
#include "sync/SyncArray.h"
#include "sync/SyncProperty.h"

namespace TdSyncTypes
{
/** One processing preset of the console, an "FXPRESET" node below "FXPRESETS": its
    contents (one text property on the node) and its key. */
struct FxPreset
{
    /** The name of the key property. */
    static constexpr const char* indexIdName = "fxPresetIdx";

    /** Binds to the FXPRESET node at `position`; the contents default to the default preset
        and "fxPresetIdx" to the index value. */
    FxPreset (SyncTree& tree, const SyncNodePath& path, int position, int indexValue)
        : fxPresetContents (tree, position, path, "fxPresetContents", TdSyncEffects::ChannelProcessingPreset{})
        , fxPresetIdx (tree, position, path, indexIdName, indexValue)
    {
    }

    SyncProperty<TdSyncEffects::ChannelProcessingPreset> fxPresetContents;
    SyncProperty<int> fxPresetIdx;

    JUCE_DECLARE_NON_COPYABLE (FxPreset)
};

/** The console's processing presets by "fxPresetIdx". */
class FxPresets : public SyncArray::Indexed<FxPreset>
{
public:
    /** Follows FXPRESETS/FXPRESET of the tree. */
    explicit FxPresets (SyncTree& tree)
        : SyncArray::Indexed<FxPreset> (tree, {"FXPRESETS", "FXPRESET"})
    {
    }
};
} // namespace TdSyncTypes
