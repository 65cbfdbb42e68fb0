#pragma once

#include "sync/ConsoleValueTypes.h"
#include "sync/SyncProperty.h"
#include "sync/TdSyncEnums.h"

namespace TdSyncTypes
{
/** A group of console system states on the SYSTEM node. Message thread. */
class MiscSystem
{
public:
    /** Presentation software the streaming console drives. */
    enum PresenterSoftwareType : int32_t
    {
    };

    /** Builds every member on the tree, in declaration order. */
    explicit MiscSystem (SyncTree& tree);

    SyncProperty<TransferModeType> transferModeType;
    SyncProperty<bool> disableAllPhysicalButtons;
    SyncProperty<bool> usb1Connected;
    SyncProperty<RecButtonMode> systemRecButtonSetting;
    SyncProperty<TdBoardConfig::HostType> boardType;
    SyncProperty<bool> zeltraMode;
    SyncProperty<bool> presenterMode;
    SyncProperty<PresenterSoftwareType> presenterSoftware;

    JUCE_DECLARE_NON_COPYABLE (MiscSystem)
};
} // namespace TdSyncTypes
