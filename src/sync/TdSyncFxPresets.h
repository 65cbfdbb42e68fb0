#pragma once

#include "sync/SyncArray.h"
#include "sync/SyncProperty.h"

namespace TdSyncTypes
{
/** One processing preset of the console, an "FXPRESET" node below "FXPRESETS". Only its
    key is viewed here; the preset contents join it with their value type. */
struct FxPreset
{
    /** The name of the key property. */
    static constexpr const char* indexIdName = "fxPresetIdx";

    /** Binds to the FXPRESET node at `position`; "fxPresetIdx" defaults to the index value. */
    FxPreset (SyncTree& tree, const SyncNodePath& path, int position, int indexValue)
        : fxPresetIdx (tree, position, path, indexIdName, indexValue)
    {
    }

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
