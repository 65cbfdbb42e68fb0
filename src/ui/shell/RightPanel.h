#pragma once

// The page area beside the device sidebar. It holds the settings container of the selected
// device and the recordings page, showing the one that fits the selection; until a device
// or the local recordings are chosen it asks the user to select one. It owns the marker
// jump targets that the recordings page's waveform and transport share.
//
// A page that wants another device asks through `switchToDevice`, which hands the key to
// the main component's watchdog (its pending device): the device may still be on its way.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "core/HalvexUIMode.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ZantorUIMode.h"
#include "ui/recordings/MarkerSearch.h"
#include "ui/recordings/RecordingsPanel.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class AudioExporter;
class CorvaneContents;
class DirectoryChooser;
class FilePlayer;
class FirmwareDataOTA;
class HidDevices;
class Pellan2DiskFormatter;
class Session;
class SettingsPage;

class RightPanel final : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    static constexpr UID noSelectionKey{-1, 0};
    static constexpr UID localFolderKey = RecordingsPanel::localFolderKey;

    /** None of the arguments is owned but `formatManager`, which the waveform's workers
        co-own; the others must outlive the panel. `selectedKey` is the sidebar's selection,
        `recordingsKey` the key the recordings page follows, and `pendingDevice` the main
        component's request for another device. The settings
        container reads the HID descriptions and the firmware catalogue, asks for the
        firmware update window through `openFirmwareWindow`, opens the audio set-up overlay
        through `audioSetupOpen`, asks for the diagnostics window through `startDiagnostics`
        and erases a transmitter's recordings with `diskFormatter`. The recordings page plays
        through `player`, lists `contents`, reads through `formatManager`, exports through
        `exporter` and asks for the export folder through `chooser`. The switcher's page
        follows and writes `zantorUIMode`. `interfaceEnabled` is the main window's
        accessibility switch, which the recordings page follows. */
    RightPanel (Session& session, Property_Base<UID>& selectedKey, Property_Base<UID>& recordingsKey,
                Property_Base<HalvexUIMode>& uiMode, ApplicationSettings& settings, Property_Base<UID>& pendingDevice,
                HidDevices& hidDevices, FirmwareDataOTA& firmwareData, sigslot::signal<>& openFirmwareWindow,
                Property_Base<bool>& audioSetupOpen, sigslot::signal<>& startDiagnostics, Pellan2DiskFormatter& diskFormatter,
                FilePlayer& player, CorvaneContents& contents, std::shared_ptr<juce::AudioFormatManager> formatManager, AudioExporter& exporter,
                DirectoryChooser& chooser, Property_Base<ZantorUIMode>& zantorUIMode, Property_Base<bool>& interfaceEnabled);
    ~RightPanel() override;

    /** The marker jump targets in samples; noMarkerTarget when there is none. */
    Property_Base<uint64_t> previousTarget{noMarkerTarget};
    Property_Base<uint64_t> nextTarget{noMarkerTarget};
    /** What the jumps search. */
    Property_Base<MarkerSearch> markerSearch{searchMarkers};
    /** Clears the recordings list's selection. */
    sigslot::signal<> clearRecordingsSelection;

    /** Returns true when the classes that show the recordings page on their own include `deviceClass`. */
    static bool showsRecordingsPage (uint32_t deviceClass);

    /** The recordings page's Back, which the console container relays. */
    sigslot::signal<> recordingsBackRequest;

    /** Asks the main component to select `key` once it is listed. */
    void switchToDevice (UID key);

    /** Shows the child that fits the selection. */
    void updateVisibility();

    /** Fills the panel with palette colour 29. */
    void paint (juce::Graphics& g) override;
    /** Every child fills the panel. */
    void resized() override;

    juce::Label& getSelectLabel() noexcept { return selectLabel; }
    SettingsPage& getSettingsPage() noexcept { return *settingsPage; }
    RecordingsPanel& getRecordingsPanel() noexcept { return *recordingsPanel; }

private:
    Session& session;
    Property_Base<UID>& selectedKey;
    Property_Base<UID>& recordingsKey;
    Property_Base<HalvexUIMode>& uiMode;
    ApplicationSettings& settings;
    Property_Base<UID>& pendingDevice;
    juce::Label selectLabel;
    CorvaneContents& contents;
    std::unique_ptr<SettingsPage> settingsPage;
    std::unique_ptr<RecordingsPanel> recordingsPanel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightPanel)
};
