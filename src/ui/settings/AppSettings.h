#pragma once

// The page of application-wide settings, shown by the main component in its page area while
// the engine's appSettingsShown is set. Its rows, each a right-aligned caption with a control
// beside it: "Available Firmware" (opens the firmware update window), "FACTORY_RESET" (opens
// the factory reset window), "MONITOR_OUT" (the audio output device), "Local Recordings:"
// (the recordings folder, chosen through the directory chooser it is given, or cleared),
// "App Version:" and "Optional Firmware Updates" (DontCheckManifest, inverted). The page
// keeps no settings of its own: it reads and writes the application settings, follows the
// output-device watcher, and opens the shell's windows through the signals it is given.
//
// The output box shows the OutputDevice setting while its device is in the watcher's list,
// otherwise the system's default device. Only the user's choice in the box writes the
// setting: a stored device that is missing for a while stays stored (the settings take it
// again when it returns).
//
// Message thread only; the constructor, the destructor and the clicks assert it.

#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class ColouredDrawableButton;
class DirectoryChooser;
class FillComponent;
class OutputDeviceWatcher;

class AppSettings final : public juce::Component,
                          private juce::Button::Listener,
                          private juce::ComboBox::Listener
{
public:
    /** Layout: the header's height, the gap under it, the rows' height, the gap between
        rows, the caption column's width and the gap before a row's control. */
    static constexpr int headerHeight = 90, headerGap = 20, rowHeight = 41, rowGap = 7, captionWidth = 192, controlGap = 13;
    static constexpr int rowCount = 6;
    static constexpr int iconButtonSize = 28;

    /** Builds the rows and shows the current values; `openFirmwareWindow` and
        `openFactoryResetWindow` are the shell's signals, `chooser` asks for the recordings
        folder (none owned, all outliving the page). */
    AppSettings (ApplicationSettings& settings, OutputDeviceWatcher& outputDevices,
                 sigslot::signal<>& openFirmwareWindow, sigslot::signal<>& openFactoryResetWindow, DirectoryChooser& chooser);
    ~AppSettings() override;

    /** Fills the page with palette colour 32 and draws the "Settings" header. */
    void paint (juce::Graphics&) override;
    /** Places the rows under the header; see the constants. */
    void resized() override;

    /** Closes the device list's pop-up when the page hides. */
    void visibilityChanged() override;
    /** A press on the path field asks for a folder, as the folder button does. */
    void mouseDown (const juce::MouseEvent& e) override;

    /** Returns row i's area (0 to rowCount - 1) for the page's current size. */
    juce::Rectangle<int> getRowBounds (int row) const;

    /** Asks the chooser for the recordings folder; a chosen folder is written, a cancel changes nothing. */
    void chooseFolder();

    std::unique_ptr<FillComponent> rowsBackground;
    juce::Label firmwareCaption, factoryResetCaption;
    std::unique_ptr<ColouredDrawableButton> firmwareButton, factoryResetButton;
    juce::Label monitorOutCaption;
    juce::ComboBox monitorOutBox;
    juce::Label localRecordingsCaption, localRecordingsPath;
    juce::DrawableButton chooseFolderButton{{}, juce::DrawableButton::ImageOnButtonBackground};
    std::unique_ptr<ColouredDrawableButton> clearFolderButton;
    juce::Label versionCaption, versionText;
    std::unique_ptr<juce::ToggleButton> optionalFirmwareToggle;
    juce::Label optionalFirmwareCaption;

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void showLocalRecordingsPath (const juce::String& path);
    /** Lists the watcher's devices and selects the one to show, without notification. */
    void refillOutputDevices();
    void onOutputDevicesChanged();
    void showOptionalFirmware (bool dontCheck);

    ApplicationSettings& settings;
    OutputDeviceWatcher& outputDevices;
    sigslot::signal<>& openFirmwareWindow;
    sigslot::signal<>& openFactoryResetWindow;
    DirectoryChooser& directoryChooser;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSettings)
};
