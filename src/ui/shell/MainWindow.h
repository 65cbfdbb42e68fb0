#pragma once

#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationSettings;
class CorvaneEngine;

/** The application's top-level window; closing it quits the application. It holds the
    engine, the settings and the application's restart signal for the pages it shows. */
class MainWindow final : public juce::DocumentWindow
{
public:
    /** Shows the window; none of the references is owned. */
    MainWindow (const juce::String& name, CorvaneEngine& engine, ApplicationSettings& settings, sigslot::signal<>& restart);

    void closeButtonPressed() override;

    /** Returns the engine the pages reach every service through. */
    CorvaneEngine& getEngine() noexcept { return engine; }
    /** Returns the application's settings. */
    ApplicationSettings& getSettings() noexcept { return settings; }
    /** Returns the signal that asks the application to restart. */
    sigslot::signal<>& getRestartSignal() noexcept { return restart; }

private:
    CorvaneEngine& engine;
    ApplicationSettings& settings;
    sigslot::signal<>& restart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
