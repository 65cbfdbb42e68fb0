#include "ui/shell/MainComponent.h"

#include "audio/export/AudioExporter.h"
#include "audio/players/FilePlayer.h"
#include "core/ApplicationSettings.h"
#include "core/ConsoleSyncRecords.h"
#include "core/CorvaneEngine.h"
#include "core/CorvanePropertyEngine.h"
#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/UsbDeviceWatch.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "media/CorvaneContents.h"
#include "media/PadAssigner.h"
#include "switcher/ZantorDevices.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/common/FillComponent.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ResetDeviceLockout.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/channel/ChannelEditorsHost.h"
#include "ui/console/config/ResetTreeDevicePop.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/console/pads/EffectsPopup.h"
#include "ui/console/quelby/PresentInfoPopup.h"
#include "ui/console/quelby/QuelbyInfoPop.h"
#include "ui/console/source/SourceSetupHost.h"
#include "ui/settings/AppSettings.h"
#include "ui/settings/AudioSetupOverlay.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/CorvaneUpdateWindow.h"
#include "ui/shell/FactoryResetWindow.h"
#include "ui/shell/MainComponentOverlays.h"
#include "ui/shell/OnboardRecordingsWindow.h"
#include "ui/shell/RightPanel.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/update/FirmwareUpdateWindow.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"
#include "update/CorvaneAppUpdater.h"
#include "update/GenericFirmwareUpdater.h"

#include <algorithm>
#include <cstring>

namespace
{
using UID = BaseSessionInfo::UID;

bool mainListContains (const std::vector<UID>& list, UID key)
{
    return std::find (list.begin(), list.end(), key) != list.end();
}

bool mainListUsesId (const std::vector<UID>& list, int32_t id)
{
    return std::any_of (list.begin(), list.end(), [id] (const UID& k)
                        { return k.id == id; });
}

/** The transmitters that take long to come back (every one but the Ostrel): the watchdog
    waits longer for them, and their selection shows no page until a tile asks for it. */
bool isSlowTransmitterClass (uint32_t c)
{
    using namespace DeviceClass;
    return c == pellan2Tx || c == varnelTx || c == pellan3Tx || c == dolvar || c == lumeoTx || c == galvoTx;
}

/** The device-type ids of the consoles, whatever class the session gives them. */
bool isConsoleDeviceType (uint16_t productId)
{
    return consoleFamilyOf (productId) != ConsoleFamily::none;
}

// A downward arrow into a tray, drawn black and whitened after parsing.
const char* const newVersionIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="47" height="39" viewBox="0 0 47 39">
<rect x="0" y="0" width="47" height="39" fill="#000000" fill-opacity="0"/>
<path fill="#000000" d="M21 2h5v19l6.5-6.5 3.5 3.5-12.5 12.5L11 18l3.5-3.5L21 21z"/>
<path fill="#000000" d="M3 25h5v7h31v-7h5v12H3z"/>
</svg>)";

// A warning triangle with an exclamation mark cut out; its red is replaced by the
// confirmation's own colour.
const char* const advancedOffIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="69" height="68" viewBox="0 0 69 68">
<rect x="0" y="0" width="69" height="68" fill="#000000" fill-opacity="0"/>
<path fill="#d12a2a" fill-rule="evenodd" d="M34.5 3L67 63H2zM31.5 22h6l-1 24h-4zM31.5 51h6v6h-6z"/>
</svg>)";

// A small waste bin, drawn light for the dark card.
const char* const deletePresetIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12" viewBox="0 0 12 12">
<rect x="0" y="0" width="12" height="12" fill="#ffffff" fill-opacity="0"/>
<path fill="#ffffff" fill-rule="evenodd" d="M4 0h4v1.5h3.5V3H0.5V1.5H4zM1.5 4h9l-0.8 8H2.3zM4 5.5v5h1v-5zM7 5.5v5h1v-5z"/>
</svg>)";

/** The mixing consoles whose advanced-off confirmation has three answers. */
bool isMixingConsoleDeviceType (uint16_t productId)
{
    const auto family = consoleFamilyOf (productId);
    return family == ConsoleFamily::halvex || family == ConsoleFamily::brisko;
}

/** The streaming console, whose confirmation offers no preset. */
bool isStreamingConsoleDeviceType (uint16_t productId)
{
    return consoleFamilyOf (productId) == ConsoleFamily::quelby;
}

// The job card's fixed green bar and red cancel button.
const juce::Colour jobBarColour{0xff65c979u};
const juce::Colour jobCancelColour{0xffc82a1du};

/** A job card with its title in the title font and colour 41, and the card's colours. */
/** What the pad job's card says while the new sound is checked. */
constexpr const char* padSoundCheckingText = "Checking the sound";

ProgressLookAndFeel makeJobCard (const juce::String& title)
{
    ProgressLookAndFeel card;
    card.title = title;
    card.titleFont = AppFonts::getFont (16.0f, 1);
    card.titleColour = AppColours::get (41);
    card.messageFont = AppFonts::getFont (13.0f, 0);
    card.barBackgroundColour = AppColours::get (1);
    card.barForegroundColour = jobBarColour;
    card.backgroundColour = AppColours::get (46);
    return card;
}

/** The same card with a red "CANCEL" button running `cancel`. */
ProgressLookAndFeel makeCancellableJobCard (const juce::String& title, std::function<void()> cancel)
{
    auto card = makeJobCard (title);
    card.buttonVisible = true;
    card.buttonText = juce::translate ("CANCEL");
    card.buttonTextColour = AppColours::get (1);
    card.buttonColour = jobCancelColour;
    card.onButtonClicked = std::move (cancel);
    return card;
}

std::unique_ptr<juce::Drawable> makeMainIcon (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}
} // namespace

//==============================================================================
std::vector<BaseSessionInfo::UID> getConnectedDeviceList (Session& session, HidDevices& hidDevices, UsbDeviceWatch& usbWatch)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto hidIds = hidDevices.getDeviceIds();

    // 1. The session's devices that are really there. A drive of a console has no HID
    //    interface of its own; transmitters seen through a receiver come with the receiver.
    std::vector<UID> kept;
    for (const auto& key : session.getConnectedDeviceKeys())
    {
        if (DeviceClass::isRelayedTransmitter (key.deviceClass))
            continue;
        const bool present = key.deviceClass == DeviceClass::zantor || key.deviceClass == DeviceClass::consoleDrive || std::find (hidIds.begin(), hidIds.end(), key.id) != hidIds.end();
        if (present)
            kept.push_back (key);
    }

    // 2. HID devices without a slot: refused, waiting for an update, or not yet taken in.
    std::vector<int> hidOnly;
    for (auto id : hidIds)
        if (!mainListUsesId (kept, id))
            hidOnly.push_back (id);

    // 3. The switchers found on the network, and their names.
    auto& zantorDevices = session.getZantorDevices();
    const auto switcherIds = zantorDevices.getDeviceAddresses();
    juce::StringArray switcherNames;
    for (auto id : switcherIds)
        if (auto record = zantorDevices.getDevice (id); record.has_value() && record->name.isNotEmpty())
            switcherNames.add (record->name);

    std::vector<UID> result;

    // 4. A switcher's USB network function that the network discovery has not found.
    juce::StringArray seen;
    for (const auto& usb : usbWatch.getMatchingDevices())
    {
        if (!usb.description.contains ("usbncm"))
            continue;
        const bool foundOnNetwork = std::any_of (switcherNames.begin(), switcherNames.end(), [&] (const juce::String& name)
                                                 { return usb.serial.startsWith (name); });
        if (foundOnNetwork || seen.contains (usb.serial))
            continue;
        seen.add (usb.serial);
        result.push_back ({-1, DeviceClass::zantor});
    }

    // 6. The HID-only devices; never a second console beside the session's.
    const bool consoleKept = std::any_of (kept.begin(), kept.end(), [] (const UID& k)
                                          { return DeviceClass::isConsole (k.deviceClass); });
    for (auto id : hidOnly)
    {
        const auto info = hidDevices.getDeviceInfo (id);
        if (!info.has_value())
            continue;
        const auto key = makeDeviceKey (info->productId, id);
        if (consoleKept && DeviceClass::isConsole (key.deviceClass))
            continue;
        result.push_back (key);
    }

    // 5 and 7. The switchers on the network that the session has not taken in.
    for (auto id : switcherIds)
        if (!mainListUsesId (kept, (int32_t)id) && zantorDevices.getDevice (id).has_value())
            result.push_back ({(int32_t)id, DeviceClass::zantor});

    // 8. The session's devices.
    result.insert (result.end(), kept.begin(), kept.end());
    return result;
}

//==============================================================================
MainComponent::MainComponent (CorvaneEngine& corvaneEngine, CorvaneSession& corvaneSession, ApplicationSettings& applicationSettings,
                              OutputDeviceWatcher& watcher, Property_Base<bool>& modalShown, sigslot::signal<>& restartSignal,
                              ConsoleSyncRecords& records, Property_Base<juce::Colour>& frame, Clock& watchdogClock)
    : engine (corvaneEngine)
    , session (corvaneSession)
    , modalWindowShown (modalShown)
    , frameColour (frame)
    , settings (applicationSettings)
    , outputDeviceWatcher (watcher)
    , restart (restartSignal)
    , consoleRecords (records)
    , clock (watchdogClock)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    // The children, in the order of their layers' owners. The settings pages and the
    // maintenance windows have a block of their own.
    propertyEngine = std::make_unique<CorvanePropertyEngine> (consoleRecords.getTree(), session, engine.selectedDevice);
    jobOverlay = std::make_unique<ProgressOverlay>();
    noDevicesOverlay = std::make_unique<NoDevicesOverlay>();
    dimmer = std::make_unique<FillComponent> (AppColours::get (0).withAlpha ((juce::uint8)0x99));
    newVersionDialog = std::make_unique<TDDialogPopup> (0, &engine.interfaceEnabled);
    updateWindow = std::make_unique<CorvaneUpdateWindow> (engine.getAppUpdater(), &engine.interfaceEnabled);
    advancedOffDialog = std::make_unique<TDDialogPopup> (3, &engine.interfaceEnabled);
    streamingAdvancedOffDialog = std::make_unique<TDDialogPopup> (1, &engine.interfaceEnabled);
    deletePresetDialog = std::make_unique<TDDialogPopup> (0, &engine.interfaceEnabled);
    resetLockout = std::make_unique<ResetDeviceLockout> (session, engine.selectedDevice, consoleRecords.systemUpdate,
                                                         &engine.interfaceEnabled, clock);
    syncingOverlay = std::make_unique<SyncingOverlay>();
    onboardRecordingsWindow = std::make_unique<OnboardRecordingsWindow> (session, settings, engine.selectedDevice);

    // The page area and the console pop-ups. The pop-ups hold the engine's interface flag
    // while they are up, each through its own hold (the effects pop-up through this
    // component's), so one closing does not free the window under another.
    chanConfigPopup = std::make_unique<ChanConfigPopup> (consoleRecords.getTree(), engine.getHidDevices(), engine.selectedDevice,
                                                         engine.interfaceEnabled, propertyEngine->hostedDeviceType, advancedOffConfirmed,
                                                         deletePresetConfirmed, savePresetRequested);
    chanConfigPopup->setSourceSetup (std::make_unique<SourceSetupHost> (
        consoleRecords.getTree(), consoleRecords.radio, *chanConfigPopup, *propertyEngine,
        SourceSetupConsoleContext{propertyEngine->hostedMic.padOn, consoleRecords.soundPads, consoleRecords.selectedBank, consoleRecords.network,
                                  chanConfigPopup->showRequest, engine.halvexUIMode, configTab, configButton, mixType},
        engine.selectedDevice));
    // The editors cost a tenth of the start-up: each model page's come when it is first shown.
    connections.emplace_back (chanConfigPopup->visibility.connect ([this] (bool shown)
                                                                   {
        if (shown)
            buildShownChannelEditors(); }));
    // The pop-up swaps its page (connected before this) when a console of another model is selected.
    connections.emplace_back (engine.selectedDevice.changed.connect ([this] (UID)
                                                                     {
        if (chanConfigPopup->isVisible())
            buildShownChannelEditors(); }));
    sidebar = std::make_unique<SidebarPanel> (session, engine.getHidDevices(), engine.getUsbWatch(), deviceListChanged, showFirmwareUpdate,
                                              engine.selectedDevice, engine.pageDevice, engine.halvexUIMode, consoleRecords.storageVolumes,
                                              settings, frameColour, clock);
    // The audio set-up overlay comes first: the microphone pages of the page area open it.
    audioSetupOverlay = std::make_unique<AudioSetupOverlay> (session, engine.selectedDevice);
    directoryChooser = makeSystemDirectoryChooser();
    recordingsDevice.set (engine.selectedDevice.get());
    connections.emplace_back (engine.selectedDevice.changed.connect ([this] (UID key)
                                                                     { recordingsDevice.set (key); }));
    // The settings container shows the page device: a transmitter or a storage volume selected
    // shows its recordings, and its settings only once its tile's settings button asks.
    rightPanel = std::make_unique<RightPanel> (session, engine.pageDevice, recordingsDevice, engine.halvexUIMode, settings,
                                               pendingDevice, engine.getHidDevices(), engine.getFirmwareData(), showFirmwareUpdate,
                                               audioSetupOverlay->open, showWirelessDiagnostics, engine.getPellan2DiskFormatter(),
                                               engine.getFilePlayer(), engine.getContents(), engine.getSharedFormatManager(),
                                               engine.getExporter(), *directoryChooser, zantorUIMode, engine.interfaceEnabled);
    auto& consolePage = rightPanel->getSettingsPage().getConsolePage();
    consolePage.connectPads ({engine.getPadAssigner(), engine.getFormatManager(), selectedEffect, effectIndex, showPresentInfo,
                              *directoryChooser, engine.getFilePlayer(), consolePage.padsBackRequest});
    // The console container relays Back before this component does: it connects first.
    rightPanel->getSettingsPage().getConsolePage().connectConsole ({consoleRecords, engine.getHidDevices(), engine.selectedDevice,
                                                                    engine.halvexUIMode, engine.interfaceEnabled, engine.backRequested,
                                                                    chanConfigPopup->showRequest, openChannelConfig,
                                                                    rightPanel->recordingsBackRequest, configTab, configButton, mixType,
                                                                    pendingConfigRequest, showResetTreeDevice, showQuelbyInfo, showPresentInfo});
    effectsPopup = std::make_unique<EffectsPopup> (effectIndex, selectedEffect, consoleRecords.getTree(), consoleRecords.soundPads);
    presentInfoPopup = std::make_unique<PresentInfoPopup> (engine.interfaceEnabled, showPresentInfo, consoleRecords.miscSystem);
    resetTreeDevicePop = std::make_unique<ResetTreeDevicePop> (consoleRecords.systemUpdate, engine.interfaceEnabled);
    quelbyInfoPop = std::make_unique<QuelbyInfoPop> (consoleRecords.getTree(), engine.interfaceEnabled);

    setOpaque (true);
    // Bottom to top. The sidebar and the page area go first, visible.
    addAndMakeVisible (*sidebar);
    addAndMakeVisible (*rightPanel);
    addChildComponent (*noDevicesOverlay);
    addChildComponent (*dimmer);
    addChildComponent (*jobOverlay);
    addChildComponent (*chanConfigPopup);
    addChildComponent (*presentInfoPopup);
    addChildComponent (*resetLockout);
    addChildComponent (*resetTreeDevicePop);
    addChildComponent (*quelbyInfoPop);

    // The settings pages and the maintenance windows: the settings page lies under the
    // dimming layer, the audio set-up overlay just under the reset lockout; the windows are
    // desktop windows of their own, centred over this component when they are brought up.
    firmwareUpdateWindow = std::make_unique<FirmwareUpdateWindow> (session, engine.getHidDevices(), engine.getFirmwareUpdater(),
                                                                   engine.getPellan2BackUp(), engine.getPellan2FactoryResetter(),
                                                                   engine.getFirmwareData());
    firmwareUpdateWindow->getContent().updateService.set (settings.UpdateServiceUrl.get());
    factoryResetWindow = std::make_unique<FactoryResetWindow> (engine.getHidDevices(), engine.getPellan2FactoryResetter(),
                                                               engine.getFirmwareUpdater(), session, clock);
    wirelessDiagnosticsWindow = std::make_unique<WirelessDiagnosticsWindow> (engine.getHidDevices(), session, engine.getPellan2Checker(),
                                                                             showFirmwareUpdate, settings.InformationSiteUrl);
    settingsPage = std::make_unique<AppSettings> (settings, outputDeviceWatcher, showFirmwareUpdate, showFactoryReset, *directoryChooser);
    addChildComponent (*settingsPage, getIndexOfChildComponent (dimmer.get()));
    addChildComponent (*audioSetupOverlay, getIndexOfChildComponent (resetLockout.get()));
    settingsPage->setVisible (engine.appSettingsShown.get());

    connections.emplace_back (firmwareUpdateWindow->isOpen.changed.connect ([this] (bool shown)
                                                                            { modalWindowShown.set (shown); }));
    connections.emplace_back (firmwareUpdateWindow->busy.changed.connect ([this] (bool)
                                                                          { refreshIfIdle(); }));
    connections.emplace_back (showFirmwareUpdate.connect ([this]
                                                          { firmwareUpdateWindow->open (*this); }));
    connections.emplace_back (factoryResetWindow->busy.changed.connect ([this] (bool)
                                                                        { refreshIfIdle(); }));
    connections.emplace_back (showFactoryReset.connect ([this]
                                                        { factoryResetWindow->open (*this); }));
    // The one device to reset comes and goes while the window is up: no device object talks
    // to it meanwhile.
    connections.emplace_back (factoryResetWindow->showing.changed.connect ([this] (bool shown)
                                                                           {
        modalWindowShown.set (shown);
        session.holdPause (Session::PauseHolder::factoryReset, shown); }));
    connections.emplace_back (showWirelessDiagnostics.connect ([this]
                                                               { wirelessDiagnosticsWindow->showAround (*this); }));
    // Units plugged in for the wizard's tests get no device object talking to them meanwhile.
    connections.emplace_back (wirelessDiagnosticsWindow->active.changed.connect ([this] (bool shown)
                                                                                 {
        modalWindowShown.set (shown);
        session.holdPause (Session::PauseHolder::wirelessDiagnostics, shown); }));
    connections.emplace_back (engine.appSettingsShown.changed.connect ([this] (bool shown)
                                                                       { settingsPage->setVisible (shown); }));

    setSize (standardWidth, standardHeight);

    // The jobs emit on the message thread (the background ones post their ends there).
    auto& exporter = engine.getExporter();
    connections.emplace_back (exporter.started.connect ([this] (AudioExporter::State)
                                                        { onExportStarted(); }));
    connections.emplace_back (exporter.finished.connect ([this] (AudioExporter::State state)
                                                         { onExportFinished (state); }));
    connections.emplace_back (exporter.progress.changed.connect ([this] (double value)
                                                                 { setJobProgress (value); }));
    auto& padAssigner = engine.getPadAssigner();
    connections.emplace_back (padAssigner.stateChanged.connect ([this] (PadAssigner::State state)
                                                                { onPadJobStarted (state); }));
    connections.emplace_back (padAssigner.finished.connect ([this] (PadAssigner::State state)
                                                            { onPadJobFinished (state); }));
    connections.emplace_back (padAssigner.progress.changed.connect ([this] (double value)
                                                                    { setJobProgress (value); }));
    connections.emplace_back (padAssigner.checkingSound.changed.connect ([this] (bool checking)
                                                                         { if (!checking) onPadSoundChecked(); }));
    connections.emplace_back (engine.backRequested.connect ([this]
                                                            { onNavigateBack(); }));
    connections.emplace_back (engine.selectedDevice.changed.connect ([this] (UID key)
                                                                     { onSelectedDeviceChanged (key); }));
    connections.emplace_back (engine.pageDevice.changed.connect ([this] (UID key)
                                                                 { onPageDeviceChanged (key); }));
    connections.emplace_back (modalWindowShown.changed.connect ([this] (bool shown)
                                                                { dimmer->setVisible (shown); }));
    connections.emplace_back (deviceListChanged.connect ([this]
                                                         { refreshDeviceList(); }));
    connections.emplace_back (session.multipleConsolesDetected.connect ([this]
                                                                        {
        // One situation, one alert: each further console that waits (a third one plugged,
        // a rescan) adds none while it is up. Two alerts exactly on top of each other take
        // the clicks on the one that is not the modal one, where they do nothing.
        if (multipleDevicesAlertOpen)
            return;
        multipleDevicesAlertOpen = true;
        // Shown once the session's handling of the arrival is over.
        juce::Timer::callAfterDelay (10, [safeThis = juce::Component::SafePointer<MainComponent> (this)]
                                     {
            if (safeThis == nullptr)
                return;
            juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                              .withIconType (juce::MessageBoxIconType::NoIcon)
                                              .withTitle (juce::translate ("Multiple Devices Detected"))
                                              .withMessage (juce::translate ("Only one Tandrel or Quelby device can be configured at a time."))
                                              .withButton (juce::translate ("OK"))
                                              .withAssociatedComponent (safeThis.getComponent()),
                                          [safeThis] (int)
                                          {
                                              if (safeThis == nullptr)
                                                  return;
                                              safeThis->multipleDevicesAlertOpen = false;
                                              // Without a window manager nothing redraws what the
                                              // alert covered: the window kept showing it.
                                              safeThis->getTopLevelComponent()->repaint();
                                          }); }); }));
    for (auto* signal : {&session.deviceListChanged, &session.updateRequired, &session.transmitterAdded})
        connections.emplace_back (signal->connect ([this] (UID)
                                                   { refreshIfIdle(); }));
    hidRemovalConnection = engine.getHidDevices().deviceRemoved.connect ([this] (int)
                                                                         { refreshIfIdle(); });
    connections.emplace_back (engine.getFirmwareUpdater().stateChanged.connect ([this] (FirmwareUpdater::State)
                                                                                { refreshIfIdle(); }));
    connections.emplace_back (engine.getUsbWatch().deviceAdded.connect ([this] (const Usb::Device&)
                                                                        { refreshIfIdle(); }));
    connections.emplace_back (engine.getUsbWatch().deviceRemoved.connect ([this] (const Usb::Device&)
                                                                          { refreshIfIdle(); }));
    auto& diskFormatter = engine.getPellan2DiskFormatter();
    connections.emplace_back (diskFormatter.started.connect ([this] (Pellan2DiskFormatter::State)
                                                             { onRecordingDeletionStarted(); }));
    connections.emplace_back (diskFormatter.finished.connect ([this] (Pellan2DiskFormatter::State)
                                                              { hideJobOverlay(); }));
    connections.emplace_back (settings.LocalContentsPath.changed.connect ([this] (const juce::String&)
                                                                          { refreshDeviceList(); }));
    connections.emplace_back (onboardRecordingsWindow->shown.changed.connect ([this] (bool shown)
                                                                              { modalWindowShown.set (shown); }));
    connections.emplace_back (pendingDevice.changed.connect ([this] (UID key)
                                                             { onPendingDeviceChanged (key); }));

    refreshDeviceList();
    session.addAllHidDevices();

    connections.emplace_back (effectsPopup->visibility.connect ([this] (bool visible)
                                                                {
        if (visible)
            effectsHold.hold (engine.interfaceEnabled);
        else
            effectsHold.release(); }));
    connections.emplace_back (selectedEffect.changed.connect ([this] (EffectType effect)
                                                              {
        const bool wanted = effect != EffectType::none;
        if (wanted != effectsPopup->isVisible())
            effectsPopup->showRequest (wanted); }));
    addChildComponent (*effectsPopup);
    connections.emplace_back (showAdvancedOffDialog.connect ([this] (bool show)
                                                             { onAdvancedOffRequested (show); }));
    connections.emplace_back (showDeletePresetDialog.connect ([this] (bool show)
                                                              { onDeletePresetRequested (show); }));
    connections.emplace_back (openChannelConfig.connect ([this] (int channel)
                                                         {
        // Built before the channel is set, so the editors hear it like every later one.
        buildShownChannelEditors();
        chanConfigPopup->openChannel (channel); }));
    connections.emplace_back (showPresentInfo.connect ([this] (bool shown)
                                                       { presentInfoPopup->showRequest (shown); }));
    connections.emplace_back (showResetTreeDevice.connect ([this] (bool shown)
                                                           { resetTreeDevicePop->showRequest (shown); }));
    connections.emplace_back (showQuelbyInfo.connect ([this] (bool shown)
                                                      { quelbyInfoPop->showRequest (shown); }));
    connections.emplace_back (engine.halvexUIMode.changed.connect ([this] (HalvexUIMode mode)
                                                                   {
        // Only the audio set-up view keeps a channel open.
        if (chanConfigPopup->isVisible() && mode != HalvexUIMode::AudioSetup)
            chanConfigPopup->showRequest (false); }));
    connections.emplace_back (propertyEngine->noSource.connect ([this]
                                                                { chanConfigPopup->showRequest (false); }));

    setUpNewVersionDialog();
    setUpConfirmationDialogs();
    addChildComponent (*syncingOverlay);
}

void MainComponent::buildShownChannelEditors()
{
    if (auto* page = chanConfigPopup->getCurrentPage())
        getChannelEditors().buildFor (*page);
}

ChannelEditorsHost& MainComponent::getChannelEditors()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (channelEditors == nullptr)
        channelEditors = std::make_unique<ChannelEditorsHost> (
            *chanConfigPopup, ChannelEditorsContext{consoleRecords.getTree(), showDeletePresetDialog, deletePresetConfirmed, showAdvancedOffDialog,
                                                    advancedOffConfirmed, savePresetRequested, consoleRecords.fxPresets, engine.selectedDevice,
                                                    engine.halvexUIMode, *propertyEngine});
    return *channelEditors;
}

MainComponent::~MainComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stopTimer();
    hidRemovalConnection.disconnect();
    selectionConnections.clear();
    connections.clear();

    quelbyInfoPop.reset();
    resetTreeDevicePop.reset();
    presentInfoPopup.reset();
    effectsPopup.reset();
    rightPanel.reset();
    sidebar.reset();
    channelEditors.reset();
    chanConfigPopup.reset();
    onboardRecordingsWindow.reset();
    settingsPage.reset();
    wirelessDiagnosticsWindow.reset();
    factoryResetWindow.reset();
    firmwareUpdateWindow.reset();
    audioSetupOverlay.reset();
    syncingOverlay.reset();
    resetLockout.reset();
    deletePresetDialog.reset();
    streamingAdvancedOffDialog.reset();
    advancedOffDialog.reset();
    updateWindow.reset();
    newVersionDialog.reset();
    dimmer.reset();
    noDevicesOverlay.reset();
    jobOverlay.reset();
    propertyEngine.reset();
}

//==============================================================================
void MainComponent::setUpNewVersionDialog()
{
    auto& content = *newVersionDialog->content;
    auto icon = juce::Drawable::createFromImageData (newVersionIconSvg, std::strlen (newVersionIconSvg));
    if (icon != nullptr)
        icon->replaceColour (AppColours::get (0), AppColours::get (1));
    content.setIcon (std::move (icon));
    content.setButtonCount (2);
    content.setTitle ("A new version of Corvane is\navailable to download");
    content.setButtonTexts (juce::translate ("Download Now"), juce::translate ("Skip This Version"), {});
    content.setButton1TextColour (AppColours::get (65));
    content.setButtonColours (AppColours::get (1), AppColours::get (2), content.getButton (3).getFillColour());

    // The dialog hides itself after either button.
    auto& updater = engine.getAppUpdater();
    content.onButton1 ([this, &updater]
                       {
        // Offered again at every start until it is installed; the update window follows the run.
        updater.clearSkippedVersion (settings.SkipCorvaneUpdate);
        updater.startUpdate(); });
    content.onButton2 ([this, &updater]
                       { updater.skipThisVersion (settings.SkipCorvaneUpdate); });

    addChildComponent (*newVersionDialog);
    addChildComponent (*updateWindow);
    if (updater.isUpdateAvailable())
        newVersionDialog->visibility (true);
    // The devices manifest may arrive after the window is up: it decides the offer again.
    connections.emplace_back (updater.manifestTaken.connect ([this, &updater]
                                                             {
                                                                 if (updater.isUpdateAvailable())
                                                                     newVersionDialog->visibility (true); }));
}

void MainComponent::hideSettingsPage()
{
    engine.appSettingsShown.set (false);
    settingsPage->setVisible (false);
}

void MainComponent::setUpConfirmationDialogs()
{
    const auto advancedOffIcon = [this]
    {
        auto icon = makeMainIcon (advancedOffIconSvg);
        if (icon != nullptr)
            icon->replaceColour (juce::Colour (0xffd12a2au), AppColours::get (117));
        return icon;
    };

    // Each answer hides its dialog after its action; every answer, Cancel too, shows the
    // channel configuration pop-up again, which was hidden when the dialog was asked for.
    const auto reopen = [this]
    { chanConfigPopup->showRequest (true); };
    auto& mixing = *advancedOffDialog->content;
    mixing.setIcon (advancedOffIcon());
    mixing.setButtonCount (3);
    mixing.setTitle (juce::translate ("Disabling Advanced will reset all parameters. Save a preset to recall them at a later time?"));
    mixing.setButtonTexts (juce::translate ("Clear"), juce::translate ("Save Preset"), juce::translate ("Cancel"));
    mixing.setButtonColours (AppColours::get (117), AppColours::get (111), AppColours::get (111));
    mixing.onButton1 ([this, reopen]
                      {
        advancedOffConfirmed();
        reopen(); });
    mixing.onButton2 ([this, reopen]
                      {
        // The preset keeps the parameters that the reset is about to clear.
        savePresetRequested();
        advancedOffConfirmed();
        reopen(); });
    mixing.onButton3 (reopen);

    auto& streaming = *streamingAdvancedOffDialog->content;
    streaming.setIcon (advancedOffIcon());
    streaming.setButtonCount (2);
    streaming.setTitle (juce::translate ("Disabling Advanced will reset all parameters."));
    streaming.setButtonTexts (juce::translate ("Clear"), juce::translate ("Cancel"), {});
    streaming.setButton1Colour (AppColours::get (117));
    streaming.setButton2Colour (AppColours::get (111));
    streaming.setButton1TextColour (AppColours::get (64));
    streaming.setButton2TextColour (AppColours::get (64));
    streaming.onButton1 ([this, reopen]
                         {
        advancedOffConfirmed();
        reopen(); });
    streaming.onButton2 (reopen);

    auto& deletion = *deletePresetDialog->content;
    deletion.setIcon (makeMainIcon (deletePresetIconSvg));
    deletion.setButtonCount (2);
    deletion.setTitle (juce::translate ("Are you sure you want to\ndelete this preset?"));
    deletion.setMessage (juce::translate ("(this cannot be undone)"));
    deletion.setButtonTexts (juce::translate ("Delete"), juce::translate ("Cancel"), {});
    deletion.setButton1Colour (AppColours::get (115));
    deletion.setButton2Colour (AppColours::get (2));
    deletion.onButton2 (reopen);

    addChildComponent (*advancedOffDialog);
    addChildComponent (*streamingAdvancedOffDialog);
    addChildComponent (*deletePresetDialog);
}

void MainComponent::hideDialogs()
{
    newVersionDialog->visibility (false);
    // Through the effect request, so the same effect asked for again opens the pop-up.
    selectedEffect.set (EffectType::none);
    effectsPopup->showRequest (false);
    chanConfigPopup->showRequest (false);
    advancedOffDialog->visibility (false);
    streamingAdvancedOffDialog->visibility (false);
    deletePresetDialog->visibility (false);
}

void MainComponent::onAdvancedOffRequested (bool show)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    chanConfigPopup->showRequest (false);
    const auto info = engine.getHidDevices().getDeviceInfo (engine.selectedDevice.get().id);
    if (!info.has_value())
    {
        advancedOffDialog->visibility (false);
        streamingAdvancedOffDialog->visibility (false);
    }
    else if (isMixingConsoleDeviceType (info->productId))
    {
        advancedOffDialog->visibility (show);
    }
    else if (isStreamingConsoleDeviceType (info->productId))
    {
        streamingAdvancedOffDialog->visibility (show);
    }
}

void MainComponent::onDeletePresetRequested (bool show)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    chanConfigPopup->showRequest (false);
    deletePresetDialog->visibility (show);
    deletePresetDialog->content->onButton1 ([this]
                                            {
        deletePresetConfirmed();
        chanConfigPopup->showRequest (true); });
}

//==============================================================================
void MainComponent::showJobOverlay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    modalWindowShown.set (true);
    jobOverlay->barVisible.set (true);
    if (!jobOverlay->isVisible())
    {
        jobOverlay->setVisible (true);
        jobOverlay->cardBounds.set (jobOverlay->getLocalBounds().withSizeKeepingCentre (jobCardWidth, jobCardHeight));
    }
    jobOverlay->toFront (false);
}

void MainComponent::hideJobOverlay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jobOverlay->setVisible (false);
    modalWindowShown.set (false);
    jobOverlay->barVisible.set (false);
}

void MainComponent::setJobProgress (double value)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jobOverlay->progress.set (value);
}

void MainComponent::onExportStarted()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jobOverlay->progressLookAndFeel.set (makeCancellableJobCard (juce::translate ("EXPORT_IN_PROGRESS"), [this]
                                                                 { engine.getExporter().cancel(); }));
    showJobOverlay();
}

void MainComponent::onExportFinished (int state)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jobOverlay->barVisible.set (false);
    if (state == AudioExporter::Cancelled)
    {
        hideJobOverlay();
        return;
    }

    // The result stays until the user closes it, titled with how the export ended.
    const bool failed = state == AudioExporter::Failed;
    ProgressLookAndFeel card;
    card.title = juce::translate (failed ? exportFailedTitle : exportFinishedTitle);
    card.titleFont = AppFonts::getFont (16.0f, 1);
    card.titleColour = AppColours::get (41);
    card.message = juce::translate (failed ? "EXPORT_ERROR" : "EXPORT_COMPLETE");
    // The exporter says why when it knows, and what a finished file gave other than asked.
    if (const auto& why = engine.getExporter().getLastError(); failed && why.isNotEmpty())
        card.message += "\n" + juce::translate (why);
    if (!failed)
        for (const auto& notice : engine.getExporter().getLastNotices())
            card.message += "\n" + notice;
    card.messageFont = AppFonts::getFont (13.0f, 0);
    card.messageColour = AppColours::get (41);
    card.backgroundColour = AppColours::get (46);
    card.buttonVisible = true;
    card.buttonText = juce::translate ("CLOSE");
    card.buttonTextColour = AppColours::get (1);
    card.buttonColour = AppColours::get (43);
    card.onButtonClicked = [this]
    { hideJobOverlay(); };
    jobOverlay->progressLookAndFeel.set (card);
}

void MainComponent::onPadJobStarted (int state)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The assigner knows whether its exporter or its own copy is to be stopped. A request
    // refused at once starts in Failed: the title then follows the operation asked for.
    auto& assigner = engine.getPadAssigner();
    const bool exporting = state == PadAssigner::ExportRequested || (state == PadAssigner::Failed && assigner.isExportOperation());
    auto card = makeCancellableJobCard (exporting ? "Exporting Pad" : "Assigning Pad", [this]
                                        { engine.getPadAssigner().cancel(); });
    // The sound is opened and checked first, off the message thread.
    if (assigner.checkingSound.get())
    {
        card.message = juce::translate (padSoundCheckingText);
        card.messageColour = AppColours::get (41);
    }
    jobOverlay->progressLookAndFeel.set (card);
    showJobOverlay();
}

void MainComponent::onPadSoundChecked()
{
    auto card = jobOverlay->progressLookAndFeel.get();
    if (card.message != juce::translate (padSoundCheckingText))
        return;
    card.message = {};
    jobOverlay->progressLookAndFeel.set (card);
}

void MainComponent::onPadJobFinished (int state)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jobOverlay->barVisible.set (false);
    if (state != PadAssigner::Failed)
    {
        hideJobOverlay();
        return;
    }

    auto card = jobOverlay->progressLookAndFeel.get();
    const int error = (int)engine.getPadAssigner().errorType.get();
    card.buttonText = juce::translate ("CLOSE");
    card.buttonColour = AppColours::get (43);
    switch (error)
    {
    case PadAssigner::None:
        card.message = {};
        break;
    case PadAssigner::NotEnoughSpace:
        card.title = juce::translate ("Assigning Pad");
        card.message = juce::translate ("Not enough free space on NIMBL Pads");
        break;
    case PadAssigner::UnsupportedFile:
        card.title = juce::translate ("Unsupported file format");
        card.message = juce::translate ("The sound was not added");
        card.buttonText = juce::translate ("Dismiss");
        card.buttonColour = AppColours::get (42);
        break;
    case PadAssigner::NoPadStorage:
        // The console's storage is not mounted on the computer (any more).
        card.message = juce::translate ("MOUNTING_MASS_STORAGE_ERROR");
        break;
    case PadAssigner::ConsoleUnplugged:
        card.message = juce::translate (engine.getPadAssigner().isExportOperation() ? "The console was unplugged: the pad's sound was not exported"
                                                                                    : "The console was unplugged: the pad keeps its sound");
        break;
    case PadAssigner::RollbackFailed:
        card.message = juce::translate ("The pad could not be put back as it was: the console's storage was away. That waits for the storage and is done at the next pad transfer with it mounted.");
        break;
    default:
        // The card still carries the job's title ("Assigning Pad", "Exporting Pad").
        card.message = "There was an error " + card.title.toLowerCase();
        break;
    }
    card.messageFont = AppFonts::getFont (13.0f, 0);
    card.messageColour = AppColours::get (41);
    card.buttonVisible = true;
    card.buttonTextColour = AppColours::get (1);
    card.onButtonClicked = [this]
    { hideJobOverlay(); };
    // The result stays until the user closes it.
    jobOverlay->progressLookAndFeel.set (card);
}

void MainComponent::onRecordingDeletionStarted()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setJobProgress (-1.0);
    auto card = makeJobCard (juce::translate ("Deleting recordings..."));
    card.message = juce::translate ("Please wait until finished");
    card.messageColour = AppColours::get (41);
    jobOverlay->progressLookAndFeel.set (card);
    showJobOverlay();
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (29));
}

void MainComponent::resized()
{
    const auto area = getLocalBounds();
    const int s = juce::jmin (getWidth(), sidebarWidth);
    const auto pageArea = area.withTrimmedLeft (s);

    // The covers of the whole window.
    for (auto* cover : std::initializer_list<juce::Component*>{noDevicesOverlay.get(), dimmer.get(), jobOverlay.get(),
                                                               newVersionDialog.get(), updateWindow.get(), resetLockout.get(),
                                                               effectsPopup.get(), presentInfoPopup.get(), resetTreeDevicePop.get(),
                                                               quelbyInfoPop.get()})
        cover->setBounds (area);
    sidebar->setBounds (0, 0, s, getHeight());
    rightPanel->setBounds (pageArea);
    chanConfigPopup->setBounds (pageArea);
    audioSetupOverlay->setBounds (area);
    settingsPage->setBounds (pageArea);

    // The page area, the settings page, the confirmation dialogs and the channel
    // configuration pop-up share the page area's bounds.
    for (auto* dialog : {advancedOffDialog.get(), streamingAdvancedOffDialog.get(), deletePresetDialog.get()})
        dialog->setBounds (pageArea);
    syncingOverlay->setBounds (pageArea);
}

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto mods = key.getModifiers();
    if (key.getKeyCode() != juce::KeyPress::spaceKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    auto& player = engine.getFilePlayer();
    const bool loaded = !player.files.get().isEmpty();
    const bool recordingChosen = engine.getContents().selectedIndex.get() >= 0;
    if (!loaded || !recordingChosen || modalWindowShown.get())
        return false;

    if (player.isPlaying.get())
        player.stop();
    else
        player.play();
    return true;
}

//==============================================================================
void MainComponent::onPendingDeviceChanged (UID key)
{
    if (key == noDeviceKey)
        return;
    selectionStartTime = clock.monotonicMs();
    startTimer (watchdogPeriodMs);
}

void MainComponent::timerCallback()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const double waited = clock.monotonicMs() - selectionStartTime;
    if (waited < watchdogSettleMs)
        return;

    const auto key = pendingDevice.get();
    const double grace = isSlowTransmitterClass (key.deviceClass) ? longGraceMs : shortGraceMs;
    if (waited <= grace)
    {
        if (!mainListContains (getConnectedDeviceList (session, engine.getHidDevices(), engine.getUsbWatch()), key))
            return;
        // A transmitter coming back counts once its object talks to it and has read it.
        if (isSlowTransmitterClass (key.deviceClass) && !session.isWirelessUnitReady (key))
            return;

        // The selection's change moves the page away for some classes; the page follows the
        // request all the same.
        engine.selectedDevice.set (key);
        engine.pageDevice.set (key);
    }
    finishWatchdog();
}

void MainComponent::finishWatchdog()
{
    stopTimer();
    pendingDevice.set (noDeviceKey);
}

//==============================================================================
void MainComponent::refreshIfIdle()
{
    // A device being updated or reset comes and goes on purpose: the list waits for the end.
    if (firmwareUpdateWindow->busy.get() || factoryResetWindow->busy.get())
        return;
    deviceListChanged();
}

void MainComponent::refreshDeviceList()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto list = getConnectedDeviceList (session, engine.getHidDevices(), engine.getUsbWatch());

    // The local recordings are an entry like the devices: a selection of them stays.
    if (settings.LocalContentsPath.get().isNotEmpty())
        list.push_back (localRecordingsKey);

    // A switcher whose link dropped leaves the list for a while: remember it, so that it is
    // selected again (on its page) when it is back.
    if (const auto selected = engine.selectedDevice.get(); selected.deviceClass == DeviceClass::zantor && !mainListContains (list, selected))
    {
        lostSwitcher = selected;
        lostSwitcherWasPage = engine.pageDevice.get() == selected;
    }
    dropVanishedSelection (engine.pageDevice, list);
    dropVanishedSelection (engine.selectedDevice, list);
    reselectReturnedSwitcher (list);

    noDevicesOverlay->setVisible (list.empty());
    frameColour.set (AppColours::get (list.empty() ? 32 : 28));

    if (list.empty())
    {
        hideSettingsPage();
        return;
    }

    for (const auto& key : list)
    {
        const auto request = pendingConfigRequest.get();
        if (request.second && key.deviceClass == request.first.deviceClass)
            openPendingConfig (key);
    }
}

void MainComponent::reselectReturnedSwitcher (const std::vector<UID>& list)
{
    if (lostSwitcher == noDeviceKey || !mainListContains (list, lostSwitcher))
        return;
    const auto key = std::exchange (lostSwitcher, noDeviceKey);
    if (engine.selectedDevice.get() != noDeviceKey)
        return; // the user chose another device meanwhile
    engine.selectedDevice.set (key);
    if (lostSwitcherWasPage)
        engine.pageDevice.set (key);
}

void MainComponent::dropVanishedSelection (Property_Base<UID>& selection, const std::vector<UID>& list)
{
    const auto key = selection.get();
    if (key == noDeviceKey)
        return;

    auto transmitterNeedsUpdate = [&]
    {
        return DeviceClass::isReceiver (key.deviceClass) && (session.isTransmitterUpdateAvailable ({key.id, DeviceClass::relayedTx1}) || session.isTransmitterUpdateAvailable ({key.id, DeviceClass::relayedTx2}));
    };

    // What the unit answered when it arrived: a list refresh never asks it again.
    if (!mainListContains (list, key) || session.isKnownToNeedFirmwareUpdate (key.id) || transmitterNeedsUpdate())
        selection.set (noDeviceKey);
}

void MainComponent::openPendingConfig (UID key)
{
    pendingConfigRequest.set ({noDeviceKey, false});
    engine.pageDevice.set (key);
    engine.selectedDevice.set (key);
    if (configTab.get() != 0)
        configTab.set (0);
    configButton.set (5);
}

//==============================================================================
void MainComponent::onSelectedDeviceChanged (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (key != noDeviceKey && key != lostSwitcher)
        lostSwitcher = noDeviceKey; // another choice: the switcher that went is not taken back
    // The selected switcher keeps its slot and page over a short loss of its link.
    session.holdSwitcherOnLinkLoss (key.deviceClass == DeviceClass::zantor ? key : noDeviceKey);
    selectionConnections.clear();
    syncingOverlay->shown.set (false);

    for (const auto& connected : session.getConnectedDeviceKeys())
    {
        const bool selected = connected == key;
        auto& slot = session.getDeviceState (connected);

        if (DeviceClass::isConsole (connected.deviceClass))
        {
            // Only the selected console keeps its sync link up.
            slot.console.driveMode.set (selected);
            if (selected)
                selectionConnections.emplace_back (slot.console.connected.changed.connect ([this] (bool inStep)
                                                                                           { onDeviceSyncStateChanged (inStep); }));
        }
        else if (connected.deviceClass == DeviceClass::zantor)
        {
            auto& zantor = *slot.zantor;
            if (!selected)
            {
                zantor.disconnectRequested();
                continue;
            }
            zantor.connectRequested();
            selectionConnections.emplace_back (zantor.connected.changed.connect ([this] (bool inStep)
                                                                                 { onDeviceSyncStateChanged (inStep); }));
            selectionConnections.emplace_back (zantor.connectionFailed.connect ([this] (const juce::String& text)
                                                                                { syncingOverlay->statusText.set (text); }));
            // Any new attempt (a retry, the switcher back from a lost link) is synchronising again.
            selectionConnections.emplace_back (zantor.connectRequested.connect ([this]
                                                                                { syncingOverlay->statusText.set ({}); }));
            selectionConnections.emplace_back (syncingOverlay->retryRequested.connect ([this, &zantor]
                                                                                       {
                syncingOverlay->statusText.set ({});
                zantor.connectRequested(); }));
        }
        else
        {
            continue;
        }

        if (selected)
            onDeviceSyncStateChanged (connected.deviceClass == DeviceClass::zantor ? slot.zantor->connected.get()
                                                                                   : slot.console.connected.get());
    }

    const bool noPage = isSlowTransmitterClass (key.deviceClass) || key == localRecordingsKey || key.deviceClass == DeviceClass::consoleDrive;
    engine.pageDevice.set (noPage ? noDeviceKey : key);

    engine.getContents().selectedIndex.set (-1);
    hideDialogs();
    hideSettingsPage();
}

void MainComponent::onDeviceSyncStateChanged (bool inStep)
{
    // The console records follow the tree by themselves once its state has arrived.
    syncingOverlay->shown.set (!inStep);
}

void MainComponent::onPageDeviceChanged (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    audioSetupOverlay->open.set (false);
    hideSettingsPage();
    if (key == noDeviceKey)
        return;
    engine.getContents().selectedIndex.set (-1);
}

void MainComponent::onNavigateBack()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto page = engine.pageDevice.get();
    const auto pageClass = page.deviceClass;

    if (DeviceClass::isConsole (pageClass) && engine.halvexUIMode.get() != HalvexUIMode::Home)
    {
        engine.halvexUIMode.set (HalvexUIMode::Home);
    }
    else if (pageClass == DeviceClass::zantor && zantorUIMode.get() != ZantorUIMode::overview)
    {
        zantorUIMode.set (ZantorUIMode::overview);
    }
    else if (page != noDeviceKey && pageClass != DeviceClass::zantor)
    {
        const auto info = engine.getHidDevices().getDeviceInfo (page.id);
        const uint16_t deviceType = info.has_value() ? info->productId : 0;
        if (info.has_value() && isConsoleDeviceType (deviceType) && engine.halvexUIMode.get() != HalvexUIMode::Home)
        {
            engine.halvexUIMode.set (HalvexUIMode::Home);
        }
        else
        {
            engine.pageDevice.set (noDeviceKey);
            // A transmitter's tile stays selected when its page closes (the Ostrel's does not).
            if (!(DeviceClass::isTransmitter (pageClass) && deviceClassOfProduct (deviceType) != DeviceClass::ostrelTx))
                engine.selectedDevice.set (noDeviceKey);
        }
    }
    else
    {
        engine.selectedDevice.set (noDeviceKey);
    }
    hideSettingsPage();
}
