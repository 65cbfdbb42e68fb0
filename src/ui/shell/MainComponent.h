#pragma once

// The whole content of the main window: the device sidebar on the left, the page area on
// the right, and the overlays, dialogs and maintenance windows that can cover them.
//
// It keeps the application-wide selection honest: the engine's selectedDevice and
// pageDevice are dropped when their device leaves the connected-device list (or needs a
// firmware update), and a device that a page asks for (pendingDevice) is selected by a
// watchdog once it shows up, or forgotten after a grace time. The selected switcher is the
// one the session holds over a short loss of its link: it stays listed, on its page, under
// the syncing overlay, until it is back or the hold ends.
//
// Children, bottom to top, as they are added (those of later pages slot in at the marked
// places of the constructor and of `resized`): the sidebar, the page area, the no-device overlay, the
// settings page, the dimming layer, the job overlay, the channel configuration pop-up, the
// presentation help, the audio set-up overlay, the reset lockout, the clear-all-settings
// pop-up, the device information pop-up, the effects pop-up, the new-version dialog, the
// application update window, the two advanced-off confirmations and the delete-preset
// confirmation, the syncing overlay.
//
// The job overlay covers the window while an export, a pad assignment or the deletion of a
// transmitter's recordings runs, and shows their results; the three confirmations are asked
// for by the channel configuration pages. The onboard recordings, firmware update, factory
// reset and wireless diagnostics windows are desktop windows of their own.
//
// Every connection to another object's signal is a scoped connection of this component, so
// nothing reaches it after its destruction. Message thread only; the constructor, the
// destructor and the reactions assert it.

#include "core/BaseSessionInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/InteractionHold.h"
#include "ui/common/ZantorUIMode.h"
#include "ui/console/pads/EffectType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class AppSettings;
class DirectoryChooser;
class ApplicationSettings;
class ChanConfigPopup;
class ChannelEditorsHost;
class EffectsPopup;
class FactoryResetWindow;
class PresentInfoPopup;
class QuelbyInfoPop;
class ResetTreeDevicePop;
class RightPanel;
class AudioSetupOverlay;
class ConsoleSyncRecords;
class CorvaneEngine;
class CorvanePropertyEngine;
class CorvaneSession;
class CorvaneUpdateWindow;
class FillComponent;
class FirmwareUpdateWindow;
class HidDevices;
class OnboardRecordingsWindow;
class OutputDeviceWatcher;
class ProgressOverlay;
class ResetDeviceLockout;
class Session;
class SidebarPanel;
class TDDialogPopup;
class UsbDeviceWatch;
class WirelessDiagnosticsWindow;

/** Returns the keys the sidebar lists and the selection is checked against, in the order:
    video switchers seen only on USB (as {-1, 29}), HID devices without a session slot,
    switchers seen only on the network, then the session's connected devices. A HID-only
    console is left out while the session holds one. */
std::vector<BaseSessionInfo::UID> getConnectedDeviceList (Session& session, HidDevices& hidDevices, UsbDeviceWatch& usbWatch);

class MainComponent final : public juce::Component,
                            public juce::Timer
{
public:
    using UID = BaseSessionInfo::UID;

    /** No device meant. */
    static constexpr UID noDeviceKey{-1, 0};
    /** The local recordings folder's entry in the sidebar. */
    static constexpr UID localRecordingsKey{2147483647, 0};

    static constexpr int standardWidth = 1200;
    static constexpr int standardHeight = 649;
    /** The sidebar's width (all of a narrower component). */
    static constexpr int sidebarWidth = 311;

    /** The watchdog's tick, the settling time before it looks, and how long it waits for a
        requested device (transmitters other than the Ostrel get the long grace). */
    static constexpr int watchdogPeriodMs = 100;
    static constexpr double watchdogSettleMs = 1000.0;
    static constexpr double shortGraceMs = 3000.0;
    static constexpr double longGraceMs = 10000.0;

    class NoDevicesOverlay;
    class SyncingOverlay;

    /** Builds the children and wires every reaction; none of the references is owned.
        `modalWindowShown` and `frameColour` are the main window's; `clock` times the
        selection watchdog, the reset lockout and the factory reset's microphone wait. Writes nothing to any device. */
    MainComponent (CorvaneEngine& engine, CorvaneSession& session, ApplicationSettings& settings,
                   OutputDeviceWatcher& outputDeviceWatcher, Property_Base<bool>& modalWindowShown,
                   sigslot::signal<>& restart, ConsoleSyncRecords& consoleRecords,
                   Property_Base<juce::Colour>& frameColour, Clock& clock = Clock::system());

    /** Drops every connection first, then deletes the children in reverse order. */
    ~MainComponent() override;

    /** A device that a page asks to switch to; the watchdog selects it once it is listed. */
    Property_Base<UID> pendingDevice{noDeviceKey};
    /** The recordings source that the recordings page follows: the sidebar's selection. */
    Property_Base<UID> recordingsDevice{noDeviceKey};
    /** Asks for refreshDeviceList; the sidebar's list follows it too. */
    sigslot::signal<> deviceListChanged;
    /** Open the firmware update, factory reset and wireless diagnostics windows. */
    sigslot::signal<> showFirmwareUpdate;
    sigslot::signal<> showFactoryReset;
    sigslot::signal<> showWirelessDiagnostics;
    /** The effect the effects pop-up edits; any effect opens the pop-up, `none` closes it. */
    Property_Base<EffectType> selectedEffect{EffectType::none};
    /** The pad whose effects the effects pop-up edits (-1 for none). */
    Property_Base<int> effectIndex{-1};
    /** The console configuration page's tab and tab button (their enumerations belong to
        the console configuration pages). */
    Property_Base<int> configTab{1};
    Property_Base<int> configButton{7};
    /** The routing output the console configuration's routing page shows (0 at start). */
    Property_Base<int> mixType{0};
    /** A device whose configuration page opens once a device of its class is listed: the
        console configuration's multitrack page stores its console here before a setting
        that makes it reconnect. */
    Property_Base<std::pair<UID, bool>> pendingConfigRequest{std::pair<UID, bool>{noDeviceKey, false}};
    /** The same property under the configuration pages' name: a console to select again once
        it reconnects (a setting that restarts its USB audio stores it), and whether to; the
        device list's refresh selects it and opens its multitrack page. */
    Property_Base<std::pair<UID, bool>>& reconnectSelection{pendingConfigRequest};
    /** A switcher that was selected (and whether it was the page) when it left the list (its
        link stayed down past the session's hold): selected again when it comes back, unless
        the user selected something else. */
    UID lostSwitcher{noDeviceKey};
    bool lostSwitcherWasPage = false;
    /** Which view covers the video switcher's settings page; back navigation returns it
        to the tiles. */
    Property_Base<ZantorUIMode> zantorUIMode{ZantorUIMode::overview};
    /** Show (true) or hide the confirmation of switching a console's advanced mode off; the
        selected console's device type picks the dialog. */
    sigslot::signal<bool> showAdvancedOffDialog;
    /** Show (true) or hide the confirmation of deleting a preset. */
    sigslot::signal<bool> showDeletePresetDialog;
    /** Opens the channel configuration pop-up on a channel. */
    sigslot::signal<int> openChannelConfig;
    /** Show (true) or hide the streaming console's presentation help, its clear-all-settings
        confirmation and its device information. */
    sigslot::signal<bool> showPresentInfo;
    sigslot::signal<bool> showResetTreeDevice;
    sigslot::signal<bool> showQuelbyInfo;
    /** Emitted by the confirmations; heard by the channel configuration pop-up. A "Save
        Preset" answer emits savePresetRequested before advancedOffConfirmed. */
    sigslot::signal<> advancedOffConfirmed;
    sigslot::signal<> deletePresetConfirmed;
    sigslot::signal<> savePresetRequested;

    /** Fills the component with palette colour 29. */
    void paint (juce::Graphics& g) override;
    /** Covers: the whole component; sidebar: (0, 0, s, h); page area and its covers:
        (s, 0, w - s, h); s = min(w, sidebarWidth). */
    void resized() override;
    /** Space without shift, control or alt starts or stops the loaded recording, unless a
        maintenance window is shown; returns whether the key was used. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** One look of the selection watchdog. */
    void timerCallback() override;

    /** Checks the selection against the connected-device list, shows or hides the no-device
        overlay, sets the frame colour and opens a pending configuration page. */
    void refreshDeviceList();
    /** Emits deviceListChanged unless a maintenance window is busy. */
    void refreshIfIdle();

    /** Covers the window with the job overlay (its card centred, 400 x 126), its bar shown;
        the main window's modalWindowShown becomes true. */
    void showJobOverlay();
    /** Hides the job overlay; its bar and modalWindowShown become false. */
    void hideJobOverlay();
    /** Sets the job overlay's progress: 0 to 1, or negative for the busy animation. */
    void setJobProgress (double value);

    /** The export card's title once the export has ended (the running one is
        "EXPORT_IN_PROGRESS"). */
    static constexpr const char* exportFinishedTitle = "Export finished";
    static constexpr const char* exportFailedTitle = "Export failed";

    /** The job card's size. */
    static constexpr int jobCardWidth = 400;
    static constexpr int jobCardHeight = 126;

    NoDevicesOverlay& getNoDevicesOverlay() noexcept { return *noDevicesOverlay; }
    SyncingOverlay& getSyncingOverlay() noexcept { return *syncingOverlay; }
    FillComponent& getDimmer() noexcept { return *dimmer; }
    ProgressOverlay& getJobOverlay() noexcept { return *jobOverlay; }
    ResetDeviceLockout& getResetLockout() noexcept { return *resetLockout; }
    TDDialogPopup& getNewVersionDialog() noexcept { return *newVersionDialog; }
    /** The advanced-off confirmations of the mixing consoles (type 3) and of the streaming
        console (type 1), and the delete-preset confirmation (type 0). */
    TDDialogPopup& getAdvancedOffDialog() noexcept { return *advancedOffDialog; }
    TDDialogPopup& getStreamingAdvancedOffDialog() noexcept { return *streamingAdvancedOffDialog; }
    TDDialogPopup& getDeletePresetDialog() noexcept { return *deletePresetDialog; }
    CorvaneUpdateWindow& getUpdateWindow() noexcept { return *updateWindow; }
    OnboardRecordingsWindow& getOnboardRecordingsWindow() noexcept { return *onboardRecordingsWindow; }
    CorvanePropertyEngine& getPropertyEngine() noexcept { return *propertyEngine; }
    RightPanel& getRightPanel() noexcept { return *rightPanel; }
    SidebarPanel& getSidebar() noexcept { return *sidebar; }
    ChanConfigPopup& getChannelConfigPopup() noexcept { return *chanConfigPopup; }
    /** The channel configuration pages' editors (each page's are built when it is first shown
        or one of them is asked for). */
    ChannelEditorsHost& getChannelEditors();
    EffectsPopup& getEffectsPopup() noexcept { return *effectsPopup; }
    PresentInfoPopup& getPresentInfoPopup() noexcept { return *presentInfoPopup; }
    ResetTreeDevicePop& getResetTreeDevicePop() noexcept { return *resetTreeDevicePop; }
    QuelbyInfoPop& getQuelbyInfoPop() noexcept { return *quelbyInfoPop; }
    AudioSetupOverlay& getAudioSetupOverlay() noexcept { return *audioSetupOverlay; }
    FirmwareUpdateWindow& getFirmwareUpdateWindow() noexcept { return *firmwareUpdateWindow; }
    FactoryResetWindow& getFactoryResetWindow() noexcept { return *factoryResetWindow; }
    WirelessDiagnosticsWindow& getWirelessDiagnosticsWindow() noexcept { return *wirelessDiagnosticsWindow; }
    AppSettings& getSettingsPage() noexcept { return *settingsPage; }

private:
    /** Builds the editors of the pop-up's shown page if they are not yet. */
    void buildShownChannelEditors();
    void onSelectedDeviceChanged (UID key);
    void onDeviceSyncStateChanged (bool inStep);
    void onPageDeviceChanged (UID key);
    void onNavigateBack();
    void onPendingDeviceChanged (UID key);
    void finishWatchdog();
    /** Resets `selection` to the empty key when its device is not listed or needs an update. */
    void dropVanishedSelection (Property_Base<UID>& selection, const std::vector<UID>& list);
    void reselectReturnedSwitcher (const std::vector<UID>& list);
    void openPendingConfig (UID key);
    void setUpNewVersionDialog();
    void setUpConfirmationDialogs();
    void hideDialogs();
    /** Hides the settings page through the engine's flag, so that the title bar's button
        stays in step with it. */
    void hideSettingsPage();
    void onExportStarted();
    void onExportFinished (int state);
    void onPadJobStarted (int state);
    void onPadJobFinished (int state);
    /** The pad's new sound has been checked: the card no longer says it is checking. */
    void onPadSoundChecked();
    void onRecordingDeletionStarted();
    void onAdvancedOffRequested (bool show);
    void onDeletePresetRequested (bool show);

    CorvaneEngine& engine;
    CorvaneSession& session;
    Property_Base<bool>& modalWindowShown;
    Property_Base<juce::Colour>& frameColour;
    ApplicationSettings& settings;
    OutputDeviceWatcher& outputDeviceWatcher; ///< for the settings page
    sigslot::signal<>& restart;               ///< for the settings page
    ConsoleSyncRecords& consoleRecords;
    Clock& clock;

    std::unique_ptr<CorvanePropertyEngine> propertyEngine;
    std::unique_ptr<ProgressOverlay> jobOverlay;
    std::unique_ptr<NoDevicesOverlay> noDevicesOverlay;
    std::unique_ptr<FillComponent> dimmer;
    std::unique_ptr<TDDialogPopup> newVersionDialog;
    std::unique_ptr<CorvaneUpdateWindow> updateWindow;
    std::unique_ptr<TDDialogPopup> advancedOffDialog;
    std::unique_ptr<TDDialogPopup> streamingAdvancedOffDialog;
    std::unique_ptr<TDDialogPopup> deletePresetDialog;
    std::unique_ptr<ResetDeviceLockout> resetLockout;
    std::unique_ptr<SyncingOverlay> syncingOverlay;
    std::unique_ptr<OnboardRecordingsWindow> onboardRecordingsWindow;
    // The console pop-ups and the page area; created after the children above, deleted
    // before them.
    std::unique_ptr<ChanConfigPopup> chanConfigPopup;
    // The pop-up pages' editors go before the pop-up; built when the pop-up first opens.
    std::unique_ptr<ChannelEditorsHost> channelEditors;
    std::unique_ptr<SidebarPanel> sidebar;
    std::unique_ptr<RightPanel> rightPanel;
    std::unique_ptr<EffectsPopup> effectsPopup;
    std::unique_ptr<PresentInfoPopup> presentInfoPopup;
    std::unique_ptr<ResetTreeDevicePop> resetTreeDevicePop;
    std::unique_ptr<QuelbyInfoPop> quelbyInfoPop;
    /** Keeps the engine's interface flag false while the effects pop-up is up. */
    InteractionHold effectsHold;
    // The settings pages' and the maintenance windows' children.
    std::unique_ptr<AudioSetupOverlay> audioSetupOverlay;
    std::unique_ptr<FirmwareUpdateWindow> firmwareUpdateWindow;
    std::unique_ptr<FactoryResetWindow> factoryResetWindow;
    std::unique_ptr<WirelessDiagnosticsWindow> wirelessDiagnosticsWindow;
    /** Asks the user for folders (the settings page's recordings folder). */
    std::unique_ptr<DirectoryChooser> directoryChooser;
    std::unique_ptr<AppSettings> settingsPage;

    /** The subscriptions to the selected device, replaced on every selection change. */
    std::vector<sigslot::scoped_connection> selectionConnections;
    sigslot::scoped_connection hidRemovalConnection;
    std::vector<sigslot::scoped_connection> connections;
    /** The "Multiple Devices Detected" alert is up or on its way (until it is answered). */
    bool multipleDevicesAlertOpen = false;
    /** When the watchdog started waiting, in the clock's monotonic milliseconds. */
    double selectionStartTime = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
