/*
 * Stacks three full-size children, a hint label, the recordings page and the settings page, and
 * decides from shared state which of them show. Changes to the device list, the two selections,
 * the UI mode, the contents index and the local folder path all lead to updateVisibility, which
 * works the answer out afresh from the current values and ignores what the signal carried. Two
 * separate keys steer it: one for the selected device, one for the recordings.
 */
#include "ui/shell/RightPanel.h"

#include "core/ApplicationSettings.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "media/CorvaneContents.h"
#include "sync/DesktopOpener.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/recordings/RecordingsPanel.h"
#include "ui/settings/SettingsPage.h"

RightPanel::RightPanel (Session& s, Property_Base<UID>& selected, Property_Base<UID>& recordings,
                        Property_Base<HalvexUIMode>& mode, ApplicationSettings& applicationSettings, Property_Base<UID>& pending,
                        HidDevices& hidDevices, FirmwareDataOTA& firmwareData, sigslot::signal<>& openFirmwareWindow,
                        Property_Base<bool>& audioSetupOpen, sigslot::signal<>& startDiagnostics, Pellan2DiskFormatter& diskFormatter,
                        FilePlayer& player, CorvaneContents& model, std::shared_ptr<juce::AudioFormatManager> formatManager, AudioExporter& exporter,
                        DirectoryChooser& chooser, Property_Base<ZantorUIMode>& zantorUIMode, Property_Base<bool>& interfaceEnabled)
    : session (s)
    , selectedKey (selected)
    , recordingsKey (recordings)
    , uiMode (mode)
    , settings (applicationSettings)
    , pendingDevice (pending)
    , contents (model)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    selectLabel.setText (juce::translate ("Select a device to get started"), juce::dontSendNotification);
    selectLabel.setFont (AppFonts::getFont (14.0f, 0));
    selectLabel.setJustificationType (juce::Justification::centred);
    setOpaque (true);
    settingsPage = std::make_unique<SettingsPage> (session, hidDevices, firmwareData, openFirmwareWindow, audioSetupOpen,
                                                   startDiagnostics, diskFormatter, zantorUIMode, settings);
    settingsPage->setInformationSite (settings.InformationSiteUrl, DesktopOpener::system());
    // The format manager is moved into this call, so the parameter must not be used after it.
    recordingsPanel = std::make_unique<RecordingsPanel> (session, recordingsKey, hidDevices, player, std::move (formatManager), exporter, nextTarget,
                                                         previousTarget, markerSearch, contents, clearRecordingsSelection, settings, chooser,
                                                         interfaceEnabled);
    // The settings container goes last: while it shows it lies over the recordings page.
    addChildComponent (selectLabel);
    // addChildComponent leaves a child hidden, so the pages stay out of sight until
    // updateVisibility runs at the end of the constructor.
    addChildComponent (*recordingsPanel);
    addChildComponent (*settingsPage);

    connections.emplace_back (session.deviceListChanged.connect ([this] (UID)
                                                                 { updateVisibility(); }));
    connections.emplace_back (contents.selectedIndex.changed.connect ([this] (int32_t)
                                                                      { updateVisibility(); }));
    connections.emplace_back (recordingsKey.changed.connect ([this] (UID)
                                                             { updateVisibility(); }));
    connections.emplace_back (selectedKey.changed.connect ([this] (UID)
                                                           { updateVisibility(); }));
    connections.emplace_back (uiMode.changed.connect ([this] (HalvexUIMode)
                                                      { updateVisibility(); }));
    connections.emplace_back (settings.LocalContentsPath.changed.connect ([this] (const juce::String&)
                                                                          { updateVisibility(); }));
    // The signals report changes only, so the values already present are applied by hand. Both
    // pages must exist by now, since the call uses them unchecked.
    updateVisibility();
}

RightPanel::~RightPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Cut before the pages go: a change arriving in between would run updateVisibility, which
    // dereferences both page pointers.
    connections.clear();
    settingsPage.reset();
    recordingsPanel.reset();
}

void RightPanel::switchToDevice (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Leaves the request in the shared property; selectedKey and the visible page do not change
    // here.
    pendingDevice.set (key);
}

bool RightPanel::showsRecordingsPage (uint32_t deviceClass)
{
    // The transmitters 8, 16 and 18 reach their recordings through their own pages.
    using namespace DeviceClass;
    return deviceClass == consoleDrive || deviceClass == pellan2Tx || deviceClass == varnelTx || deviceClass == pellan3Tx || deviceClass == dolvar;
}

void RightPanel::updateVisibility()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto selected = selectedKey.get();
    const auto recordings = recordingsKey.get();
    const bool localFolder = recordings == localFolderKey;
    // With a console selected, UI mode 2 swaps the settings page for the recordings page, whatever
    // recordingsKey holds.
    const bool consoleRecordings = DeviceClass::isConsole (selected.deviceClass) && uiMode.get() == HalvexUIMode (2);

    // The settings container follows the selection. It shows nothing for the local folder
    // and the storage volumes, and it would cover their recordings, so it stays hidden.
    const bool device = selected != noSelectionKey && selected != localFolderKey && selected.deviceClass != DeviceClass::consoleDrive && !consoleRecordings;
    // The key is set before the page is shown, so it appears already on the new device. When the
    // page does not apply it gets the empty key and does not stay tied to the previous device.
    settingsPage->deviceKey.set (device ? selected : noSelectionKey);
    settingsPage->setVisible (device);

    // Judged by recordingsKey, while the settings page goes by selectedKey, so both can be visible
    // at once. With the same varnelTx in both keys, the settings page lies on top and the
    // recordings page is covered.
    recordingsPanel->setVisible (showsRecordingsPage (recordings.deviceClass) || consoleRecordings || localFolder);

    // The local folder counts as one entry beside the connected devices. No device and a set path
    // give 1, so the hint may show; no device and no path give 0, and it stays hidden.
    auto entries = session.getConnectedDeviceKeys().size();
    if (settings.LocalContentsPath.get().isNotEmpty())
        ++entries;
    // Without any entry the sidebar's own overlay says what to do.
    selectLabel.setVisible (recordings == noSelectionKey && selected == noSelectionKey && entries != 0);
}

void RightPanel::paint (juce::Graphics& g)
{
    // The panel is declared opaque, so the whole area has to be filled, above all when no child
    // covers it.
    g.fillAll (AppColours::get (29));
}

void RightPanel::resized()
{
    // Hidden children get the full area too, so switching between the pages needs no new layout.
    selectLabel.setBounds (getLocalBounds());
    settingsPage->setBounds (getLocalBounds());
    recordingsPanel->setBounds (getLocalBounds());
}
