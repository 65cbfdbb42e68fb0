/*
 * Builds the shared console records on one tree and offers the step that takes a console out of
 * transfer mode.
 */
#include "core/ConsoleSyncRecords.h"

// The three storage volumes differ only in their index, 0 to 2.
ConsoleSyncRecords::ConsoleSyncRecords (SyncTree& consoleTree)
    : tree (consoleTree)
    , currentChannel (TdSyncTypes::makeCurrentChannel (consoleTree))
    , soundPads (consoleTree)
    , gui (consoleTree)
    , shows (consoleTree)
    , currentShow (consoleTree)
    , padRecorder (consoleTree)
    , miscSystem (consoleTree)
    , storageVolumes{{TdSyncTypes::StorageVolume (consoleTree, 0), TdSyncTypes::StorageVolume (consoleTree, 1), TdSyncTypes::StorageVolume (consoleTree, 2)}}
    , systemUpdate (consoleTree)
    , network (consoleTree)
    , output (consoleTree)
    , systemDateTime (consoleTree)
    , masterChannel (consoleTree)
    , recorder (consoleTree)
    , selectedBank (consoleTree, SyncNodePath{"GUI"}, "selectedBank", 0)
    , radio (consoleTree)
    , fxPresets (consoleTree)
    , streamMixLevels (consoleTree)
{
}

ConsoleSyncRecords::~ConsoleSyncRecords() = default;

// A transfer type of 2 is overwritten with 0 and gives true; a type already 0 writes nothing and
// gives false, so an idle console sees no needless change.
bool ConsoleSyncRecords::leaveTransferMode()
{
    if (static_cast<int> (miscSystem.transferModeType.get()) == 0)
        return false;

    miscSystem.transferModeType.setNow (TransferModeType (0));
    return true;
}
