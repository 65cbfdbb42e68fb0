/*
 * Binds console-wide status and request members to entries of the console tree. Each constructor
 * builds its members as typed views from four things: the tree, a node path, the property's name
 * on that node and a default of the member's type. No constructor body does further work, so a
 * record is complete once its initialiser list has run. Records may share a node, as the date and
 * time settings and the update requests do on SYSTEM, so property names have to stay distinct per
 * node rather than per class.
 */
#include "devices/console/ConsoleStatusRecords.h"

namespace TdSyncTypes
{
namespace
{
// SystemDateTime and SystemUpdate both take this path, so changing it moves both records to
// another node. Like noText, it is a namespace-scope object constructed at program start; a record
// built by a static initialiser in another source file could read either one before it exists.
const SyncNodePath systemPath{"SYSTEM"};
const juce::String noText;
} // namespace

CurrentShow::CurrentShow (SyncTree& tree)
    : currentShowName (tree, {"CURRENTSHOW"}, "currentShowName", noText)
    , currentShowIcon (tree, {"CURRENTSHOW"}, "currentShowIcon", 0)
    , currentShowUUID (tree, {"CURRENTSHOW"}, "currentShowUUID", noText)
{
}

// The two juce::int64 (0) defaults match the 64-bit type of their properties, where a plain 0
// would be an int.
Recorder::Recorder (SyncTree& tree)
    : recordState (tree, {"RECORDER"}, "recordState", 0)
    , recordTimeMs (tree, {"RECORDER"}, "recordTimeMs", juce::int64 (0))
    , requestRecordState (tree, {"RECORDER"}, "requestRecordState", 0)
    , requestDropMarker (tree, {"RECORDER"}, "requestDropMarker", juce::int64 (0))
    , recordBytesPerSecond (tree, {"RECORDER"}, "recordBytesPerSecond", 0)
{
}

// The state request, the clear request and the memory-full notice are SyncSignal members and the
// others SyncProperty. The initialisers look the same for both kinds, so the member's declaration
// alone decides which one is built.
PadRecorder::PadRecorder (SyncTree& tree)
    : padRecordState (tree, {"PADRECORDER"}, "padRecordState", 0)
    , padRecordIdx (tree, {"PADRECORDER"}, "padRecordIdx", 0)
    , padRecordStateRequest (tree, {"PADRECORDER"}, "padRecordStateRequest", 0)
    , padRecordSeconds (tree, {"PADRECORDER"}, "padRecordSeconds", 0.0f)
    , padRecordClear (tree, {"PADRECORDER"}, "padRecordClear", 0)
    , padRecordMemoryFull (tree, {"PADRECORDER"}, "padRecordMemoryFull", false)
{
}

SystemDateTime::SystemDateTime (SyncTree& tree)
    : systemDateTime24h (tree, systemPath, "systemDateTime24h", false)
    , systemDateTimezone (tree, systemPath, "systemDateTimezone", 0)
    , systemDateTimeOnHome (tree, systemPath, "systemDateTimeOnHome", false)
    , systemDateTimeDaylightSavings (tree, systemPath, "systemDateTimeDaylightSavings", false)
{
}

// GuiSyncTreeBridge opens its eqParamMode views on this same GUI node, so a name added here must
// not collide with those.
Gui::Gui (SyncTree& tree)
    : autoBrightness (tree, {"GUI"}, "autoBrightness", false)
    , screenBrightness (tree, {"GUI"}, "screenBrightness", 0)
    , inactiveButtonsBrightness (tree, {"GUI"}, "inactiveButtonsBrightness", 0)
    , activeButtonsBrightness (tree, {"GUI"}, "activeButtonsBrightness", 0)
    , screenDimAfterSeconds (tree, {"GUI"}, "screenDimAfterSeconds", 0)
    , screenTouched (tree, {"GUI"}, "screenTouched", false)
{
}

// Requests, progress and results sit side by side as plain values; nothing here orders them or
// resets a request once it has been set.
SystemUpdate::SystemUpdate (SyncTree& tree)
    : appUpdateAvailable (tree, systemPath, "appUpdateAvailable", false)
    , osUpdateAvailable (tree, systemPath, "osUpdateAvailable", false)
    , updateDownloaded (tree, systemPath, "updateDownloaded", false)
    , updateDownloadProgress (tree, systemPath, "updateDownloadProgress", 0)
    , updateInstalledProgress (tree, systemPath, "updateInstalledProgress", 0)
    , downloadInitiateRequested (tree, systemPath, "downloadInitiateRequested", false)
    , downloadCancelRequested (tree, systemPath, "downloadCancelRequested", false)
    , updateCheckRequested (tree, systemPath, "updateCheckRequested", false)
    , updateChecking (tree, systemPath, "updateChecking", false)
    , updateNoInternet (tree, systemPath, "updateNoInternet", false)
    , updateInitiateRequested (tree, systemPath, "updateInitiateRequested", false)
    , updateComplete (tree, systemPath, "updateComplete", false)
    , updateRebootRequested (tree, systemPath, "updateRebootRequested", false)
    , updateResetDeviceRequested (tree, systemPath, "updateResetDeviceRequested", false)
    , updateResetAppRequested (tree, systemPath, "updateResetAppRequested", false)
    , updateResetAfterFWURequested (tree, systemPath, "updateResetAfterFWURequested", false)
    , updateVersion (tree, systemPath, "updateVersion", noText)
    , updateViaUSB (tree, systemPath, "updateViaUSB", false)
    , powerOffRequest (tree, systemPath, "powerOffRequest", false)
    , systemBetaMode (tree, systemPath, "systemBetaMode", false)
    , disableAllHeadphoneOutputs (tree, systemPath, "disableAllHeadphoneOutputs", false)
    , disableAllLineoutOutputs (tree, systemPath, "disableAllLineoutOutputs", false)
    , disableAllPhysicalButtons (tree, systemPath, "disableAllPhysicalButtons", false)
{
}

namespace
{
// Fills the array in index order, so slot 0 is bound to transmitter 0 and slot 1 to transmitter 1.
// The slots start out null and are all set on return. The array holds unique_ptr elements, so it
// can be moved out but not copied.
std::array<std::unique_ptr<RadioTransmitter>, Radio::numTransmitters> makeTransmitters (SyncTree& tree)
{
    std::array<std::unique_ptr<RadioTransmitter>, Radio::numTransmitters> transmitters;

    for (int i = 0; i < Radio::numTransmitters; ++i)
        transmitters[(size_t)i] = std::make_unique<RadioTransmitter> (tree, i);

    return transmitters;
}
} // namespace

// Members are initialised in the order of their declaration, whatever the order of this list, so
// transmitters has to stay declared first for the two transmitters to exist before the pairing
// members. The receiver's own id is read from RADIORX, a different node from the RADIO one used
// for pairing.
Radio::Radio (SyncTree& tree)
    : transmitters (makeTransmitters (tree))
    , radioPair (tree, {"RADIO"}, "radioPair", 0)
    , radioUnpair (tree, {"RADIO"}, "radioUnpair", noText)
    , radioPaired (tree, {"RADIO"}, "radioPaired", 0)
    , rxRadioId (tree, {"RADIORX"}, "rxRadioId", noText)
{
}

Network::Network (SyncTree& tree)
    : ipAddress (tree, {"NETWORK"}, "ipAddress", noText)
    , subnetMask (tree, {"NETWORK"}, "subnetMask", noText)
    , gateway (tree, {"NETWORK"}, "gateway", noText)
    , primaryDns (tree, {"NETWORK"}, "primaryDns", noText)
    , secondaryDns (tree, {"NETWORK"}, "secondaryDns", noText)
    , wifiDHCP (tree, {"NETWORK"}, "wifiDHCP", false)
    , btConnectedAddress (tree, {"NETWORK"}, "btConnectedAddress", noText)
{
}
} // namespace TdSyncTypes

namespace
{
const SyncNodePath showControlPath{"SHOWCONTROL"};
} // namespace

// The -1 default of showControlImport matters: the import lockout shows while the value is 0 or
// more, so a default of 0 would already meet that test with no import named.
// showControlLockoutCorvane defaults to false for the same reason on the export side.
ShowControlProperties::ShowControlProperties (SyncTree& tree)
    : showControlImport (tree, showControlPath, "showControlImport", -1)
    , showControlDelete (tree, showControlPath, "showControlDelete", -1)
    , showControlExportImport (tree, showControlPath, "showControlExportImport", -1)
    , showControlExport (tree, showControlPath, "showControlExport", false)
    , showControlNewFromDefault (tree, showControlPath, "showControlNewFromDefault", false)
    , showControlNewFromDefaultMuted (tree, showControlPath, "showControlNewFromDefaultMuted", false)
    , showControlUpdating (tree, showControlPath, "showControlUpdating", false)
    , showControlLockoutCorvane (tree, showControlPath, "showControlLockoutCorvane", false)
    , showControlProgress (tree, showControlPath, "showControlProgress", 0.0)
    , showControlLastError (tree, showControlPath, "showControlLastError", 0)
{
}
