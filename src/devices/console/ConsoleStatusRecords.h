#pragma once

// Console-wide states that the console pages read and drive: the current show, the
// recorders, date and time, brightness, system update and power requests, the radio link,
// the network settings and the show control. Each record is a set of typed views on one node of the console
// tree; the engine builds one of each and keeps it. Message thread.

#include "devices/console/TdSyncRadioTransmitter.h"
#include "sync/SyncProperty.h"
#include "sync/SyncSignal.h"

#include <cstdint>

namespace TdSyncTypes
{
/** CURRENTSHOW: the show loaded on the console. */
class CurrentShow
{
public:
    explicit CurrentShow (SyncTree& tree);

    SyncProperty<juce::String> currentShowName;
    SyncProperty<int> currentShowIcon;
    SyncProperty<juce::String> currentShowUUID;

    JUCE_DECLARE_NON_COPYABLE (CurrentShow)
};

/** RECORDER: the console's recorder and the requests sent to it. */
class Recorder
{
public:
    explicit Recorder (SyncTree& tree);

    SyncProperty<int> recordState;
    SyncProperty<juce::int64> recordTimeMs;
    SyncProperty<int> requestRecordState;
    SyncProperty<juce::int64> requestDropMarker;
    SyncProperty<int> recordBytesPerSecond;

    JUCE_DECLARE_NON_COPYABLE (Recorder)
};

/** PADRECORDER: recording a sound straight into a pad. */
class PadRecorder
{
public:
    explicit PadRecorder (SyncTree& tree);

    SyncProperty<int> padRecordState;
    SyncProperty<int> padRecordIdx;
    SyncSignal<int> padRecordStateRequest;
    SyncProperty<float> padRecordSeconds;
    SyncSignal<int> padRecordClear;
    SyncSignal<bool> padRecordMemoryFull;

    JUCE_DECLARE_NON_COPYABLE (PadRecorder)
};

/** SYSTEM: how the console shows date and time. */
class SystemDateTime
{
public:
    explicit SystemDateTime (SyncTree& tree);

    SyncProperty<bool> systemDateTime24h;
    SyncProperty<int> systemDateTimezone;
    SyncProperty<bool> systemDateTimeOnHome;
    SyncProperty<bool> systemDateTimeDaylightSavings;

    JUCE_DECLARE_NON_COPYABLE (SystemDateTime)
};

/** GUI: screen and button brightness. */
class Gui
{
public:
    explicit Gui (SyncTree& tree);

    SyncProperty<bool> autoBrightness;
    SyncProperty<int> screenBrightness;
    SyncProperty<int> inactiveButtonsBrightness;
    SyncProperty<int> activeButtonsBrightness;
    SyncProperty<int> screenDimAfterSeconds;
    SyncProperty<bool> screenTouched;

    JUCE_DECLARE_NON_COPYABLE (Gui)
};

/** SYSTEM: software update, reset and power requests and their progress. */
class SystemUpdate
{
public:
    explicit SystemUpdate (SyncTree& tree);

    SyncProperty<bool> appUpdateAvailable;
    SyncProperty<bool> osUpdateAvailable;
    SyncProperty<bool> updateDownloaded;
    SyncProperty<int> updateDownloadProgress;
    SyncProperty<int> updateInstalledProgress;
    SyncProperty<bool> downloadInitiateRequested;
    SyncProperty<bool> downloadCancelRequested;
    SyncProperty<bool> updateCheckRequested;
    SyncProperty<bool> updateChecking;
    SyncProperty<bool> updateNoInternet;
    SyncProperty<bool> updateInitiateRequested;
    SyncProperty<bool> updateComplete;
    SyncProperty<bool> updateRebootRequested;
    SyncProperty<bool> updateResetDeviceRequested;
    SyncProperty<bool> updateResetAppRequested;
    SyncProperty<bool> updateResetAfterFWURequested;
    SyncProperty<juce::String> updateVersion;
    SyncProperty<bool> updateViaUSB;
    SyncProperty<bool> powerOffRequest;
    SyncProperty<bool> systemBetaMode;
    SyncProperty<bool> disableAllHeadphoneOutputs;
    SyncProperty<bool> disableAllLineoutOutputs;
    SyncProperty<bool> disableAllPhysicalButtons;

    JUCE_DECLARE_NON_COPYABLE (SystemUpdate)
};

/** RADIO: the console's receiver, its two transmitters and pairing. */
class Radio
{
public:
    static constexpr int numTransmitters = 2;

    /** Builds the transmitters 0 and 1 first, then the receiver's own members (destroyed
        in the reverse order). */
    explicit Radio (SyncTree& tree);

    std::array<std::unique_ptr<RadioTransmitter>, numTransmitters> transmitters;
    SyncProperty<int> radioPair;
    SyncProperty<juce::String> radioUnpair;
    SyncSignal<int> radioPaired;
    SyncProperty<juce::String> rxRadioId;

    JUCE_DECLARE_NON_COPYABLE (Radio)
};

/** NETWORK: the console's network settings. */
class Network
{
public:
    explicit Network (SyncTree& tree);

    SyncProperty<juce::String> ipAddress;
    SyncProperty<juce::String> subnetMask;
    SyncProperty<juce::String> gateway;
    SyncProperty<juce::String> primaryDns;
    SyncProperty<juce::String> secondaryDns;
    SyncProperty<bool> wifiDHCP;
    SyncProperty<juce::String> btConnectedAddress;

    JUCE_DECLARE_NON_COPYABLE (Network)
};
} // namespace TdSyncTypes

/** SHOWCONTROL: how the console and the application take turns at creating, importing,
    exporting and deleting shows. The console settings container builds one and shows its
    import lockout while `showControlImport` is 0 or more, its export lockout while
    `showControlLockoutCorvane` is true. */
class ShowControlProperties
{
public:
    explicit ShowControlProperties (SyncTree& tree);

    SyncProperty<int> showControlImport;
    SyncProperty<int> showControlDelete;
    SyncProperty<int> showControlExportImport;
    SyncProperty<bool> showControlExport;
    SyncProperty<bool> showControlNewFromDefault;
    SyncProperty<bool> showControlNewFromDefaultMuted;
    SyncProperty<bool> showControlUpdating;
    SyncProperty<bool> showControlLockoutCorvane;
    SyncProperty<double> showControlProgress;
    SyncProperty<int> showControlLastError;

    JUCE_DECLARE_NON_COPYABLE (ShowControlProperties)
};
