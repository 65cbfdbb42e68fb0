#pragma once

// The page of application-wide settings, shown by the main component in its page area while
// the engine's appSettingsShown is set. Its rows, each a right-aligned caption with a control
// beside it: "Available Firmware" (opens the firmware update window), "FACTORY_RESET" (opens
// the factory reset window); the settings rows follow them. The page keeps no settings of its
// own: the shell's windows are opened through the signals it is given.
//
// Message thread only; the constructor, the destructor and the clicks assert it.

#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ApplicationSettings;
class ColouredDrawableButton;
class FillComponent;
class OutputDeviceWatcher;

class AppSettings final : public juce::Component,
                          private juce::Button::Listener
{
public:
    /** Layout: the header's height, the gap under it, the rows' height, the gap between
        rows, the caption column's width and the gap before a row's control. */
    static constexpr int headerHeight = 90, headerGap = 20, rowHeight = 41, rowGap = 7, captionWidth = 192, controlGap = 13;
    static constexpr int rowCount = 6;
    static constexpr int iconButtonSize = 28;

    /** Builds the rows; `openFirmwareWindow` and `openFactoryResetWindow` are the shell's
        signals (not owned, outliving the page). */
    AppSettings (ApplicationSettings& settings, OutputDeviceWatcher& outputDevices,
                 sigslot::signal<>& openFirmwareWindow, sigslot::signal<>& openFactoryResetWindow);
    ~AppSettings() override;

    /** Fills the page with palette colour 32 and draws the "Settings" header. */
    void paint (juce::Graphics&) override;
    /** Places the rows under the header; see the constants. */
    void resized() override;

    /** Returns row i's area (0 to rowCount - 1) for the page's current size. */
    juce::Rectangle<int> getRowBounds (int row) const;

    std::unique_ptr<FillComponent> rowsBackground;
    juce::Label firmwareCaption, factoryResetCaption;
    std::unique_ptr<ColouredDrawableButton> firmwareButton, factoryResetButton;

private:
    void buttonClicked (juce::Button*) override;

    ApplicationSettings& settings;
    OutputDeviceWatcher& outputDevices;
    sigslot::signal<>& openFirmwareWindow;
    sigslot::signal<>& openFactoryResetWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSettings)
};
