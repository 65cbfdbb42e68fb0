#include "devices/console/TdSyncMiscSystem.h"

namespace TdSyncTypes
{
namespace
{
const SyncNodePath systemPath{"SYSTEM"};
}

MiscSystem::MiscSystem (SyncTree& tree)
    : transferModeType (tree, systemPath, "transferModeType", TransferModeType (0))
    , disableAllPhysicalButtons (tree, systemPath, "disableAllPhysicalButtons", false)
    , usb1Connected (tree, systemPath, "usb1Connected", false)
    , systemRecButtonSetting (tree, systemPath, "systemRecButtonSetting", RecButtonMode (0))
    , boardType (tree, systemPath, "boardType", TdBoardConfig::HostType (0))
    , zeltraMode (tree, systemPath, "zeltraMode", false)
    , presenterMode (tree, systemPath, "presenterMode", false)
    , presenterSoftware (tree, systemPath, "presenterSoftware", PresenterSoftwareType (0))
{
}
} // namespace TdSyncTypes
