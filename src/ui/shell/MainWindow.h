#pragma once

// The application's one top-level window: its own title bar over the main component, and
// the two values that the title bar, the main component and the sidebar share.
// Closing it quits the application at once. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/shell/CorvaneApplication.h"
#include "ui/shell/x11/QueuedInputWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ApplicationSettings;
class CorvaneLookAndFeelWithTitlebar;
class CorvaneEngine;
class MainComponent;
class OutputDeviceWatcher;

class CorvaneApplication::MainWindow final : public juce::DocumentWindow
{
public:
    /** Height of the window's own title bar. */
    static constexpr int titleBarHeight = 71;

    /** Builds the window around a new main component, centres it and shows it. None of the
        references is owned. `quit` is what the close button does; empty: the running
        application's systemRequestedQuit. */
    MainWindow (const juce::String& title, CorvaneEngine& engine, OutputDeviceWatcher& outputDeviceWatcher,
                ApplicationSettings& settings, sigslot::signal<>& restart, std::function<void()> quit = {});

    /** Deletes the main component while the properties it uses still exist, then gives the
        title bar back to the default look-and-feel before deleting its own. */
    ~MainWindow() override;

    /** The frame's colour: palette colour 32 while no device is listed, 28 otherwise (the
        main component sets it); the window repaints on a change. */
    Property_Base<juce::Colour> frameColour;
    /** True while a maintenance window or the job overlay is shown (the main component sets
        it): the window is dimmed and the space bar leaves playback alone. */
    Property_Base<bool> modalWindowShown{false};

    /** Quits the application, without asking. */
    void closeButtonPressed() override;

    /** Returns the title bar's look-and-feel. */
    CorvaneLookAndFeelWithTitlebar& getTitleBarLookAndFeel() noexcept { return *titleBarLookAndFeel; }
    /** Returns the window's content. */
    MainComponent& getMainComponent() noexcept { return *mainComponent; }
    /** Returns the engine the pages reach every service through. */
    CorvaneEngine& getEngine() noexcept { return engine; }
    /** Returns the application's settings. */
    ApplicationSettings& getSettings() noexcept { return settings; }

private:
    CorvaneEngine& engine;
    ApplicationSettings& settings;
    std::function<void()> quit;
    std::unique_ptr<CorvaneLookAndFeelWithTitlebar> titleBarLookAndFeel;
    MainComponent* mainComponent = nullptr; ///< owned by the window as its content
    sigslot::scoped_connection frameColourConnection;
    // A click given while the message thread was held (a long list rebuild, a stalled read)
    // reaches the window, its close button first of all.
    QueuedInputWatch queuedInput;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
