#pragma once

// The recordings page: the waveform over the recordings list and the export panel. It
// follows the recordings source chosen in the sidebar (a console in Transfer Mode, a
// recording transmitter's mounted storage, a console storage volume, the local folder),
// tells the list which folder to show, and covers the page with a status text, a busy bar,
// the consoles' Transfer Mode prompt or the delete confirmation when needed.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/TdSyncEnums.h"
#include "ui/common/OnScreenProgressBar.h"
#include "ui/common/RecordBinding.h"
#include "ui/recordings/MarkerSearch.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class AudioExporter;
class CorvaneContents;
class DirectoryChooser;
class ExportPanel;
class FilePlayer;
class HidDevices;
class RecordingListPanel;
class Session;
class TDDialogPopup;
class WaveformPanel;

class RecordingsPanel final : public juce::Component
{
public:
    /** The consoles' prompt: Continue puts the console into Transfer Mode. It takes every
        click, so nothing under it can be reached. */
    class TransferModeOverlay final : public juce::Component
    {
    public:
        TransferModeOverlay (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, HidDevices& hidDevices,
                             Property_Base<bool>& transferPromptShown);
        ~TransferModeOverlay() override;

        /** Chooses the message by the device's USB product id. */
        void updateText (BaseSessionInfo::UID key);

        void paint (juce::Graphics& g) override;
        void resized() override;

        juce::TextButton& getContinueButton() noexcept { return continueButton; }
        const juce::String& getMessage() const noexcept { return message; }

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::TextButton continueButton;
        HidDevices& hidDevices;
        juce::String message;
        RecordBinding keyBinding;
    };

    /** The sidebar's key for the local recordings folder. */
    static constexpr BaseSessionInfo::UID localFolderKey{2147483647, 0};

    /** None of the references is owned; all must outlive the page. `deviceKey` is the
        recordings source chosen in the sidebar; `clearSelection` clears the list's
        selection; the export folder is asked through `chooser`. `interfaceEnabled` is the
        main window's accessibility switch: false while a covering window shows, which
        hides the page from screen readers; the delete dialog holds it false too. */
    RecordingsPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, HidDevices& hidDevices, FilePlayer& player,
                     std::shared_ptr<juce::AudioFormatManager> formatManager, AudioExporter& exporter, Property_Base<uint64_t>& nextTarget,
                     Property_Base<uint64_t>& previousTarget, Property_Base<MarkerSearch>& markerSearch, CorvaneContents& contents,
                     sigslot::signal<>& clearSelection, ApplicationSettings& settings, DirectoryChooser& chooser,
                     Property_Base<bool>& interfaceEnabled);
    ~RecordingsPanel() override;

    /** Emitted by the export panel's Delete. */
    sigslot::signal<> deleteRequested;
    /** Emitted by the delete dialog's Delete. */
    sigslot::signal<> deleteConfirmed;
    /** The Transfer Mode prompt is up. */
    Property_Base<bool> transferPromptShown{false};

    void deviceChanged (BaseSessionInfo::UID key);
    void setLocation (const juce::String& path);
    void transferModeChanged (TransferModeType mode);
    void updateStatus();
    void setChildrenAccessible (bool accessible);
    void showDeleteDialog();

    void resized() override;

    juce::ProgressBar& getSpinner() noexcept { return spinner; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    WaveformPanel& getWaveformPanel() noexcept { return *waveformPanel; }
    RecordingListPanel& getListPanel() noexcept { return *listPanel; }
    ExportPanel& getExportPanel() noexcept { return *exportPanel; }
    TransferModeOverlay& getTransferOverlay() noexcept { return *transferOverlay; }
    TDDialogPopup& getDeleteDialog() noexcept { return *deleteDialog; }
    /** The notice of a recording names file that could not be read. */
    TDDialogPopup& getNamesNotice() noexcept { return *namesNotice; }
    bool hasLocation() const noexcept { return locationKnown; }

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    CorvaneContents& contents;
    ApplicationSettings& settings;
    double spinnerValue = -1.0;
    OnScreenProgressBar spinner{spinnerValue};
    juce::Label messageLabel;
    std::unique_ptr<WaveformPanel> waveformPanel;
    std::unique_ptr<RecordingListPanel> listPanel;
    std::unique_ptr<ExportPanel> exportPanel;
    std::unique_ptr<TransferModeOverlay> transferOverlay;
    std::unique_ptr<TDDialogPopup> deleteDialog;
    std::unique_ptr<TDDialogPopup> namesNotice;
    bool locationKnown = false;
    bool deleteConnected = false;
    bool childrenAccessible = true; // the main window's switch, as last told
    std::vector<sigslot::scoped_connection> connections;
    RecordBinding deviceBinding; // the key and the shown source's record
};
