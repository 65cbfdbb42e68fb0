#pragma once

#include "core/ApplicationSettings.h"
#include "core/ApplicationWithLifeCycleSupport.h"
#include "core/CorvaneEngine.h"
#include "core/DeviceAccessAlert.h"
#include "core/OutputDeviceWatcher.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"
#include "update/StartupManifestFetch.h"

#include <memory>

/** The application object: builds the application's long-lived objects on start and
    deletes them in reverse order on quit. */
class CorvaneApplication final : public ApplicationWithLifeCycleSupport
{
public:
    /** The main window (ui/shell/MainWindow.h). */
    class MainWindow;

    CorvaneApplication() = default;
    ~CorvaneApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    /** Raises the main window; false while there is none (starting or quitting). */
    bool bringToFrontForLaterStart() override;

    /** Returns the settings while the application runs (null before start and after a
        stopped start). */
    ApplicationSettings* getSettings() const noexcept { return settings.get(); }

    /** Returns the main window while the application runs. */
    MainWindow* getMainWindow() const noexcept { return mainWindow.get(); }

    /** Returns the engine while the application runs. */
    CorvaneEngine* getEngine() const noexcept { return engine.get(); }

    /** Returns the application updater while the application runs (kept until the object goes). */
    CorvaneAppUpdater* getAppUpdater() const noexcept { return appUpdater.get(); }

    /** Returns the online firmware catalogue while the application runs (kept until the object goes). */
    FirmwareDataOTA* getFirmwareData() const noexcept { return firmwareData.get(); }

    /** Returns the look-and-feel installed as the framework's default while the application runs. */
    CorvaneLookAndFeel* getLookAndFeel() const noexcept { return lookAndFeel.get(); }

private:
    /** Deletes the main window, the engine and the look-and-feel, in that order. */
    void deleteWindowEngineAndLookAndFeel();
    /** Hands the start's manifests, once fetched, to the updater, the catalogue and the
        known-firmware list; then the session takes the present devices in, and the switcher
        updater is given the service. */
    void takeManifests (StartupManifests texts, const UpdateService& updateService);

    // Kept from one start to the end of the application object (a restart replaces them).
    std::unique_ptr<FirmwareDataOTA> firmwareData;
    std::unique_ptr<CorvaneAppUpdater> appUpdater;

    std::unique_ptr<OutputDeviceWatcher> outputDeviceWatcher;
    std::unique_ptr<ApplicationSettings> settings;
    std::unique_ptr<CorvaneLookAndFeel> lookAndFeel;
    std::unique_ptr<CorvaneEngine> engine;
    std::unique_ptr<DeviceAccessAlert> deviceAccessAlert;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<StartupManifestFetch> manifestFetch;
    /** Test only (Environment::testHeldWorkerFile). */
    std::unique_ptr<juce::Thread> heldWorker;
};

// The window comes with the application: its users reach it through getMainWindow.
#include "ui/shell/MainWindow.h"
