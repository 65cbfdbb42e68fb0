/*
 * Holds the selected console's pages beneath the busy lockouts and decides which one is visible.
 * connectConsole stores the links, builds the fixed children and starts following the selected
 * device. From then on onDeviceSelected drops the old model's pages and prepares for the new one,
 * and applyUIMode builds and shows the page the current mode asks for. The page getters build on
 * first use and depend on modelSelected, the device type and padsKind, which onDeviceSelected
 * sets. The handlers return early while links is null, and connectPads has to come before
 * connectConsole because the pads editor needs its links.
 */
#include "ui/console/home/HalvexSettings.h"

#include "core/ConsoleSyncRecords.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "ui/common/AppColours.h"
#include "ui/common/ColourGradientBands.h"
#include "ui/common/LockoutOverlays.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/home/AudioSetupPanel.h"
#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/pads/CustomizePadsPageModels.h"
#include "ui/console/quelby/QuelbyAudioSetup.h"
#include "ui/console/quelby/QuelbyDeviceSettings.h"

HalvexSettings::HalvexSettings (Session& s)
    : session (s)
{
    // JUCE does not draw what lies behind an opaque component, so paint has to cover the whole
    // bounds.
    setOpaque (true);
}

HalvexSettings::~HalvexSettings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Signals and listeners go first, so that no callback reaches a handler while the pages and
    // lockouts it uses are being destroyed.
    backConnection.disconnect();
    selectionBinding.stopFollowing();
    configShownConnection.disconnect();
    intListeners.clear();
    boolListeners.clear();
    lockouts.clear();
    removeModelPages();
    // Each slot lets go of its page before the page is destroyed, because the slot lives longer
    // and would otherwise keep a dangling pointer.
    deviceConfigPanel.setContent (nullptr);
    configPanel.reset();
    quelbyDeviceSettings.setContent (nullptr);
    quelbySettingsPage.reset();
}

// An empty string means that padsEditorKindFor has no pads editor for the model. The firmware
// number is packed the way onDeviceSelected packs it.
juce::String HalvexSettings::padsPageNameFor (ConsoleFamily family, int firmwareNumber)
{
    const auto kind = padsEditorKindFor (family, firmwareNumber);
    return kind.has_value() ? padsEditorName (*kind) : juce::String();
}

void HalvexSettings::connectConsole (const ConsoleLinks& given)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jassert (links == nullptr);
    if (links != nullptr)
        return;

    // Set before anything is registered, since the handlers do nothing while links is null. The
    // struct holds references, so this copy still works on the shell's own objects.
    links = std::make_unique<ConsoleLinks> (given);
    auto& records = links->records;
    showControl = std::make_unique<ShowControlProperties> (records.getTree());

    // The lockouts hold the interface flag while they are up, like every covering window.
    for (int kind = LockoutOverlays::recordingKind; kind <= LockoutOverlays::showCreationKind; ++kind)
        lockouts.push_back (std::make_unique<LockoutOverlays> (kind, &links->uiEnabled));

    // The lockouts are built before this because the handlers reach them by position:
    // getRecordingLockout takes index 0 and getShowCreationLockout index 3, so the kinds in the
    // loop above must keep that order without gaps.
    intListeners.listen (records.recorder.recordState, *this);
    intListeners.listen (records.padRecorder.padRecordState, *this);
    intListeners.listen (showControl->showControlImport, *this);
    boolListeners.listen (showControl->showControlLockoutCorvane, *this);

    configPanel = std::make_unique<DeviceConfigPanel> (links->configTab, links->configButton, records.gui, records.getTree(), records.network,
                                                       records.output, records.masterChannel, records.miscSystem, links->uiEnabled,
                                                       links->selectedDevice, links->hidDevices, links->reconnectSelection, links->mixType,
                                                       links->showResetTreeDevice);
    deviceConfigPanel.setContent (configPanel.get());
    // applyUIMode and onBackRequested write only deviceConfigShown; this connection passes each
    // change on to the panel.
    configShownConnection = deviceConfigShown.changed.connect ([this] (bool configShown)
                                                               { configPanel->panelShown.set (configShown); });
    quelbySettingsPage = std::make_unique<QuelbyDeviceSettings> (records.gui, links->uiEnabled, links->showResetTreeDevice,
                                                                 links->showQuelbyInfo);
    quelbyDeviceSettings.setContent (quelbySettingsPage.get());
    // Child order is stacking order: the lockouts are added last and so cover both slots, and
    // placeModelPage later inserts the model's pages beneath deviceConfigPanel. addChildComponent
    // does not make a child visible, so that is left to applyUIMode and the lockout updates.
    addChildComponent (deviceConfigPanel);
    addChildComponent (quelbyDeviceSettings);
    for (auto& lockout : lockouts)
        addChildComponent (*lockout);

    // Followed only once the slots and lockouts are children, because onDeviceSelected places
    // pages relative to deviceConfigPanel and may raise the recording lockout.
    selectionBinding.followKey (links->selectedDevice, [this] (UID key)
                                { onDeviceSelected (key); });
    backConnection = links->backRequested.connect ([this]
                                                   { onBackRequested(); });
}

void HalvexSettings::connectPads (const PadsLinks& given)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jassert (links == nullptr && padsLinks == nullptr);
    // Stored ahead of connectConsole because the device selected there may open straight on the
    // pads page, and getPadsEditor builds nothing while padsLinks is null.
    padsLinks = std::make_unique<PadsLinks> (given);
}

// Returns the container to the state without a model. deviceTypeId is kept, so getFamily still
// answers for the last known device; clearing modelSelected and padsKind is what stops the getters
// from building pages for it.
void HalvexSettings::removeModelPages()
{
    for (juce::Component* page : std::initializer_list<juce::Component*>{homePanel.get(), audioSetupPanel.get(), quelbyAudioSetup.get(), padsPage.get()})
        if (page != nullptr)
            removeChildComponent (page);

    // The slot shows the editor but does not own it, so it is emptied before the editor is
    // destroyed.
    if (padsPage != nullptr)
        padsPage->setContent (nullptr);
    padsEditor.reset();
    padsPage.reset();
    quelbyAudioSetup.reset();
    audioSetupPanel.reset();
    homePanel.reset();
    modelSelected = false;
    padsKind.reset();
}

void HalvexSettings::placeModelPage (juce::Component& page)
{
    page.setVisible (false);
    // Inserting at the slot's own index pushes the slot up by one. With deviceConfigPanel at 0,
    // the first page lands at 0 and the slot moves to 1; the next page lands at 1, still below the
    // slot.
    addChildComponent (page, getIndexOfChildComponent (&deviceConfigPanel));
    // resized reaches only the children present when it runs, so a page built later gets its
    // bounds here.
    page.setBounds (getLocalBounds());
}

HalvexHomePanel* HalvexSettings::getHomePanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // An existing panel is returned without a look at its family, since onDeviceSelected drops the
    // old pages before it changes the device type. A family not handled below leaves the result
    // null.
    if (homePanel != nullptr || !modelSelected)
        return homePanel.get();

    auto& records = links->records;
    const auto family = getFamily();
    if (family == ConsoleFamily::halvex || family == ConsoleFamily::brisko)
        homePanel = std::make_unique<HalvexHomePanelHalvexBrisko> (links->uiMode, records.currentShow, *showControl, records.miscSystem,
                                                                   records.storageVolumes, links->uiEnabled);
    else if (family == ConsoleFamily::quelby)
        homePanel = std::make_unique<HalvexHomePanelQuelby> (links->uiMode, records.currentShow, *showControl, records.miscSystem,
                                                             records.storageVolumes, links->uiEnabled, links->showPresentInfo);

    if (homePanel != nullptr)
        placeModelPage (*homePanel);
    return homePanel.get();
}

AudioSetupPanel* HalvexSettings::getAudioSetupPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto family = getFamily();
    // The family test belongs in this guard because modelSelected is also true for a Quelby, which
    // has its own audio setup page.
    if (audioSetupPanel != nullptr || !modelSelected || (family != ConsoleFamily::halvex && family != ConsoleFamily::brisko))
        return audioSetupPanel.get();

    auto& records = links->records;
    audioSetupPanel = makeAudioSetupPanel ((uint32_t)family, records.getTree(), links->uiEnabled, records.output, links->configureChannelRequest);
    if (audioSetupPanel != nullptr)
        placeModelPage (*audioSetupPanel);
    return audioSetupPanel.get();
}

QuelbyAudioSetup* HalvexSettings::getQuelbyAudioSetup()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (quelbyAudioSetup != nullptr || !modelSelected || getFamily() != ConsoleFamily::quelby)
        return quelbyAudioSetup.get();

    auto& records = links->records;
    quelbyAudioSetup = std::make_unique<QuelbyAudioSetup> (records.getTree(), links->configureChannelRequest, records.streamMixLevels,
                                                           links->uiEnabled);
    placeModelPage (*quelbyAudioSetup);
    return quelbyAudioSetup.get();
}

CustomizePadsPage* HalvexSettings::getPadsEditor()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // padsPage exists only after onDeviceSelected has found a pads kind, and that method needs
    // links, so links can be used below without a test of its own.
    if (padsEditor != nullptr || padsPage == nullptr || padsLinks == nullptr || !padsKind.has_value())
        return padsEditor.get();

    auto& records = links->records;
    padsEditor = makePadsEditor (*padsKind, {records.soundPads, padsLinks->selectedPad, padsLinks->formats, session, links->selectedDevice,
                                             padsLinks->padAssigner, padsLinks->effectRequest, records.getTree(), links->uiEnabled,
                                             records.miscSystem, padsLinks->accessBlocked, records.selectedBank, padsLinks->chooser,
                                             padsLinks->player, padsLinks->stopPreview});
    // The editor becomes the slot's content instead of a child of the container, so applyUIMode
    // shows and hides it through padsPage.
    padsPage->setContent (padsEditor.get());
    return padsEditor.get();
}

void HalvexSettings::onDeviceSelected (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (links == nullptr)
        return;

    // The old pages go even if the new key turns out to be unknown; the method then stops with no
    // model selected.
    removeModelPages();
    selectedKey = key;

    const auto info = links->hidDevices.getDeviceInfo (key.id);
    if (!info.has_value())
        return;

    deviceTypeId = info->productId;
    modelSelected = true;
    const auto family = getFamily();

    // Only the pads page's place is made here: the pages themselves are built when they are
    // first shown or asked for.
    const int firmware = info->versionMajor * 65536 + info->versionMinor * 256 + info->versionPatch;
    // Version 1.1.4 packs to 65536 + 256 + 4 = 65796 and 1.2.0 to 65536 + 512 = 66048, so plain
    // integer comparison orders versions as long as minor and patch stay below 256.
    padsKind = padsEditorKindFor (family, firmware);
    if (padsKind.has_value())
    {
        padsPage = std::make_unique<PageSlot> (padsEditorName (*padsKind));
        placeModelPage (*padsPage);
    }

    // The main component drives the same link flag; a console's link follows the selection.
    for (const auto& connected : session.getConnectedDeviceKeys())
    {
        if (!DeviceClass::isConsole (connected.deviceClass))
            continue;

        auto& slot = session.getDeviceState (connected);
        const bool isSelected = connected == key;
        // Set on each connected console, so the pass that turns the new selection on also turns
        // the previous one off.
        slot.console.driveMode.set (isSelected);

        if (isSelected)
        {
            selectionBinding.connect (slot.console.connected.changed, [this] (bool synced)
                                      { onSlotSyncedChanged (synced); });
            // A console that is already connected sends no change for it, so the lockout is
            // brought up to date here.
            if (slot.console.connected.get())
                updateRecordingLockout();
        }
    }

    selectionBinding.connect (shown.changed, [this] (bool)
                              { applyUIMode (links->uiMode.get()); });
    selectionBinding.connect (links->uiMode.changed, [this] (HalvexUIMode mode)
                              { applyUIMode (mode); });
    // The connections above report later changes only, so the mode in force is applied once
    // directly.
    applyUIMode (links->uiMode.get());
    resized();
}

// Every page that does not match the mode is hidden, so a mode without a page here, such as
// TransferRecordings, leaves them all hidden. It may run repeatedly with the same mode, as pages
// already built are reused.
void HalvexSettings::applyUIMode (HalvexUIMode mode)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (links == nullptr)
        return;

    // A pads question must not stay up out of sight, holding the main view, to come back later.
    if (padsEditor != nullptr)
        padsEditor->dismissConfirmations();

    const auto family = getFamily();
    const bool mixing = family == ConsoleFamily::halvex || family == ConsoleFamily::brisko;
    const bool streaming = family == ConsoleFamily::quelby;

    // A page that is to be shown is built first; one that is not is only hidden if it exists.
    const auto show = [] (auto* builtOrNull, bool visible)
    {
        if (builtOrNull != nullptr)
            builtOrNull->setVisible (visible);
    };
    show (mode == HalvexUIMode::Home ? getHomePanel() : homePanel.get(), mode == HalvexUIMode::Home);
    // For a Quelby in AudioSetup mode getAudioSetupPanel returns null and show skips it; the lines
    // below then build that console's own page. For a Halvex or Brisko it is the other way round.
    show (mode == HalvexUIMode::AudioSetup ? getAudioSetupPanel() : audioSetupPanel.get(), mode == HalvexUIMode::AudioSetup);

    const bool quelbySetupWanted = streaming && mode == HalvexUIMode::AudioSetup;
    show (quelbySetupWanted ? getQuelbyAudioSetup() : quelbyAudioSetup.get(), quelbySetupWanted);
    quelbyAudioSetupShown.set (quelbyAudioSetup != nullptr && quelbyAudioSetup->isVisible());
    if (quelbyAudioSetup != nullptr)
        quelbyAudioSetup->pageShown.set (quelbyAudioSetup->isVisible());

    const bool configuring = mixing && mode == HalvexUIMode::DeviceConfiguration;
    if (configuring)
    {
        // The configuration page re-applies the page these name when they are announced again.
        for (auto* selection : {&links->configTab, &links->configButton})
        {
            const int value = selection->get();
            // The stored value does not change: with tab 2 selected, listeners get aboutToChange
            // (2) and then changed (2). The tab is announced before the button.
            selection->aboutToChange (value);
            selection->changed (value);
        }
    }
    deviceConfigPanel.setVisible (configuring);
    // Set on every pass, so leaving the configuration page sends false. It stays false for a
    // Quelby, whose settings use the other slot.
    deviceConfigShown.set (deviceConfigPanel.isVisible());
    quelbyDeviceSettings.setVisible (streaming && mode == HalvexUIMode::DeviceConfiguration);

    if (padsPage != nullptr)
    {
        if (mode == HalvexUIMode::CustomizePads)
            getPadsEditor();
        padsPage->setVisible (mode == HalvexUIMode::CustomizePads);
    }
}

void HalvexSettings::onBackRequested()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (links == nullptr)
        return;

    // Only the flag is cleared here; the slot's visibility is left to applyUIMode.
    if (deviceConfigShown.get())
        deviceConfigShown.set (false);

    const auto mode = links->uiMode.get();
    if (mode == HalvexUIMode::CustomizePads)
        padsBackRequest();
    else if (mode == HalvexUIMode::TransferRecordings)
        links->recordingsBackRequest();
    else
        return;

    // Reached only from the two modes above, after the page has had its Back signal. A transfer
    // mode that is already 0 is not written again.
    auto& transferMode = session.getDeviceState (selectedKey).console.transferMode;
    if (transferMode.get() != TransferModeType (0))
        transferMode.set (TransferModeType (0));
}

void HalvexSettings::updateRecordingLockout()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (links == nullptr)
        return;

    const int recordState = links->records.recorder.recordState.get();
    // Either recorder is enough: recordState 0 with padRecordState 1 raises the lockout, while
    // recordState 3 with padRecordState 0 lowers it. When one recorder stops, the lockout stays up
    // as long as the other is busy.
    const bool recording = recordState == 1 || recordState == 2 || links->records.padRecorder.padRecordState.get() != 0;
    getRecordingLockout().visibility (recording);
    if (recording)
        links->channelConfigShowRequest (false);
}

void HalvexSettings::onSlotSyncedChanged (bool synced)
{
    // A lost link leaves the lockout as it stands; the states are read again when the console is
    // synced.
    if (synced)
        updateRecordingLockout();
}

void HalvexSettings::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (links == nullptr)
        return;

    // Three integer properties share this handler and are told apart by address. An import value
    // of 0 already raises the import lockout and -1 lowers it; both recorder states lead to the
    // combined check.
    if (&property == &showControl->showControlImport)
        getShowImportLockout().visibility (showControl->showControlImport.get() >= 0);
    else
        updateRecordingLockout();
}

void HalvexSettings::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (links != nullptr && &property == &showControl->showControlLockoutCorvane)
        getShowExportLockout().visibility (showControl->showControlLockoutCorvane.get());
}

void HalvexSettings::paint (juce::Graphics& g)
{
    // Under every page and repainted with each of them: drawn as solid bands, which the
    // renderer stores, rather than a gradient it blends pixel by pixel.
    fillVerticalGradientInBands (g, getLocalBounds(), AppColours::get (131), AppColours::get (0));
}

void HalvexSettings::resized()
{
    // Hidden children are sized too, so a page or lockout shown later already fills the area.
    for (auto* child : getChildren())
        child->setBounds (getLocalBounds());
}
