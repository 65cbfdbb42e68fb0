/*
 * Shows, for the current selection, either the settings container, a centred prompt to select a
 * device, or just the background fill. The signals connected in the constructor, from the device
 * list, both keys, the UI mode and the local folder path, end in updateVisibility, which works the
 * state out afresh from current values and ignores the signal's argument. The settings page
 * therefore has to exist before the first such call and for as long as the connections do.
 */
#include "ui/recordings/RightPanel.h"

#include "core/ApplicationSettings.h"
#include "core/Session.h"
#include "sync/DesktopOpener.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/settings/SettingsPage.h"

RightPanel::RightPanel (Session& s, Property_Base<UID>& selected, Property_Base<UID>& recordings,
                        Property_Base<HalvexUIMode>& mode, ApplicationSettings& applicationSettings, Property_Base<UID>& pending,
                        HidDevices& hidDevices, FirmwareDataOTA& firmwareData, sigslot::signal<>& openFirmwareWindow,
                        Property_Base<bool>& audioSetupOpen, sigslot::signal<>& startDiagnostics, Pellan2DiskFormatter& diskFormatter)
    : session (s)
    , selectedKey (selected)
    , recordingsKey (recordings)
    , uiMode (mode)
    , settings (applicationSettings)
    , pendingDevice (pending)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    selectLabel.setText (juce::translate ("Select a device to get started"), juce::dontSendNotification);
    selectLabel.setFont (AppFonts::getFont (14.0f, 0));
    selectLabel.setJustificationType (juce::Justification::centred);
    // An opaque component promises JUCE that it covers its whole area; paint keeps that promise by
    // filling it.
    setOpaque (true);
    addChildComponent (selectLabel);
    settingsPage = std::make_unique<SettingsPage> (session, hidDevices, firmwareData, openFirmwareWindow, audioSetupOpen,
                                                   startDiagnostics, diskFormatter);
    settingsPage->setInformationSite (settings.InformationSiteUrl, DesktopOpener::system());
    addChildComponent (*settingsPage);

    connections.emplace_back (session.deviceListChanged.connect ([this] (UID)
                                                                 { updateVisibility(); }));
    connections.emplace_back (recordingsKey.changed.connect ([this] (UID)
                                                             { updateVisibility(); }));
    connections.emplace_back (selectedKey.changed.connect ([this] (UID)
                                                           { updateVisibility(); }));
    connections.emplace_back (uiMode.changed.connect ([this] (HalvexUIMode)
                                                      { updateVisibility(); }));
    connections.emplace_back (settings.LocalContentsPath.changed.connect ([this] (const juce::String&)
                                                                          { updateVisibility(); }));
    // The connections report later changes, so this call applies the values that are already
    // there.
    updateVisibility();
}

RightPanel::~RightPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The handlers dereference settingsPage, so they are disconnected before it is destroyed.
    connections.clear();
    settingsPage.reset();
}

void RightPanel::switchToDevice (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Writes the request to pendingDevice and leaves selectedKey alone; what this panel shows
    // follows selectedKey, not the request.
    pendingDevice.set (key);
}

void RightPanel::updateVisibility()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The settings container and the recordings page take their turns here as they come.
    auto entries = session.getConnectedDeviceKeys().size();
    // The local folder counts as one entry: with no device connected but a path set, entries is 1
    // and the prompt can appear.
    if (settings.LocalContentsPath.get().isNotEmpty())
        ++entries;

    // Without any entry the sidebar's own overlay says what to do.
    selectLabel.setVisible (recordingsKey.get() == noSelectionKey && selectedKey.get() == noSelectionKey && entries != 0);

    // The settings container follows the selection; it shows nothing for the local folder.
    const auto selected = selectedKey.get();
    const bool device = selected != noSelectionKey && selected != localFolderKey;
    // The page gets its key before it is shown, and the local folder reaches it as noSelectionKey.
    settingsPage->deviceKey.set (device ? selected : noSelectionKey);
    settingsPage->setVisible (device);
}

void RightPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (29));
}

void RightPanel::resized()
{
    selectLabel.setBounds (getLocalBounds());
    settingsPage->setBounds (getLocalBounds());
}
