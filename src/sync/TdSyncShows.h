#pragma once

#include "sync/SyncArray.h"
#include "sync/SyncProperty.h"

namespace TdSyncTypes
{
/** One stored show of the console: seven views of one "SHOW" node below "SHOWS". */
class Show
{
public:
    /** The name of the key property. */
    static constexpr const char* indexIdName = "showUID";

    /** Binds every view to the SHOW node at `position`; "showUID" defaults to the index value. */
    Show (SyncTree& tree, const SyncNodePath& path, int position, int indexValue)
        : showName (tree, position, path, "showName", juce::String())
        , showUUID (tree, position, path, "showUUID", juce::String())
        , showIcon (tree, position, path, "showIcon", 0)
        , showSnapshotIndex (tree, position, path, "showSnapshotIndex", 0)
        , showStorageType (tree, position, path, "showStorageType", 0)
        , showLastModification (tree, position, path, "showLastModification", juce::int64 (0))
        , showUID (tree, position, path, indexIdName, indexValue)
    {
    }

    SyncProperty<juce::String> showName;
    SyncProperty<juce::String> showUUID;
    SyncProperty<int> showIcon;
    SyncProperty<int> showSnapshotIndex;
    SyncProperty<int> showStorageType;
    SyncProperty<juce::int64> showLastModification;
    SyncProperty<int> showUID;

    JUCE_DECLARE_NON_COPYABLE (Show)
};

/** The console's stored shows by "showUID". */
class Shows : public SyncArray::Indexed<Show>
{
public:
    /** Follows SHOWS/SHOW of the tree. */
    explicit Shows (SyncTree& tree)
        : SyncArray::Indexed<Show> (tree, {"SHOWS", "SHOW"})
    {
    }
};
} // namespace TdSyncTypes
