#pragma once

#include "devices/console/ConsoleDeviceRecords.h"
#include "sync/SyncMultiClient.h"
#include "sync/SyncTreePropertyBridge.h"

#include <memory>

/** Ties the console's equaliser display modes to GUI eqParamModeHigh/Mid/Low while
    `active` is true. Message thread. */
class GuiSyncTreeBridge
{
public:
    using Mode = TdSyncTypes::EqParam::EQParamMode;

    /** Builds the bridge inactive, with its three views. */
    GuiSyncTreeBridge (SyncMultiClient& tree, EqParamModes& modes);

    /** Switches itself off first when active. */
    ~GuiSyncTreeBridge();

    /** The links exist only while this is true. */
    Property_Base<bool> active{false};

private:
    void onActiveChanged (bool on);

    EqParamModes& modes;
    SyncProperty<Mode> highProperty;
    SyncProperty<Mode> midProperty;
    SyncProperty<Mode> lowProperty;
    std::unique_ptr<SyncTreePropertyBridge<Mode, Mode>> highLink;
    std::unique_ptr<SyncTreePropertyBridge<Mode, Mode>> midLink;
    std::unique_ptr<SyncTreePropertyBridge<Mode, Mode>> lowLink;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE (GuiSyncTreeBridge)
};
