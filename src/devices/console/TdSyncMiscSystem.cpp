#include "devices/console/TdSyncMiscSystem.h"

namespace TdSyncTypes
{
namespace
{
const SyncNodePath miscSystemPath{"SYSTEM"};
}

MiscSystem::MiscSystem (SyncTree& tree)
    : transferModeType (tree, miscSystemPath, "transferModeType", TransferModeType (0))
    , disableAllPhysicalButtons (tree, miscSystemPath, "disableAllPhysicalButtons", false)
    , usb1Connected (tree, miscSystemPath, "usb1Connected", false)
    , systemRecButtonSetting (tree, miscSystemPath, "systemRecButtonSetting", RecButtonMode (0))
    , boardType (tree, miscSystemPath, "boardType", TdBoardConfig::HostType (0))
    , zeltraMode (tree, miscSystemPath, "zeltraMode", false)
    , presenterMode (tree, miscSystemPath, "presenterMode", false)
    , presenterSoftware (tree, miscSystemPath, "presenterSoftware", PresenterSoftwareType (0))
{
}
} // namespace TdSyncTypes
