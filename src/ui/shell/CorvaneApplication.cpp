#include "ui/shell/CorvaneApplication.h"

#include "core/ApplicationFolders.h"
#include "core/CorvaneSession.h"
#include "core/QuitWatchdog.h"
#include "devices/KnownFirmware.h"
#include "sync/RetiredThreads.h"
#include "ui/common/AppFonts.h"
#include "ui/common/AppVersion.h"
#include "ui/common/TypefaceRegistry.h"
#include "ui/shell/TranslationTable.h"
#include "ui/shell/TypefaceCheck.h"
#include "update/DefaultKnownFirmwareList.h"
#include "update/ZantorFirmwareUpdater.h"

namespace
{
/** The longest a quit waits for the streams that closed windows let go. */
constexpr int retiredThreadsExitWaitMs = 1000;
/** The longest a quit waits for the test's held worker before letting it go. */
constexpr int heldWorkerStopWaitMs = 500;

/** Test only: opens and reads a file to its end, looking at its exit request between reads;
    held for ever in the open or a read of a FIFO nobody writes to. */
class HeldReadWorker final : public juce::Thread
{
public:
    explicit HeldReadWorker (juce::File f)
        : juce::Thread ("Held worker")
        , file (std::move (f))
    {
    }

    ~HeldReadWorker() override { jassert (!isThreadRunning()); }

private:
    void run() override
    {
        juce::FileInputStream in (file);
        char buffer[256];
        while (!threadShouldExit() && in.openedOk() && !in.isExhausted())
            if (in.read (buffer, (int)sizeof (buffer)) <= 0)
                break;
    }

    const juce::File file;
};

/** The notice of a settings file that could not be read at start. */
juce::String damagedSettingsMessage (const SettingsFile& file)
{
    const auto start = "The settings file \"" + file.getFile().getFullPathName() + "\" could not be read, so the program starts with its default settings. ";
    if (file.getSetAsideFile() != juce::File())
        return start + "The file was kept as \"" + file.getSetAsideFile().getFullPathName() + "\".";
    return start + "It could not be moved aside and will be replaced when the settings are saved.";
}
} // namespace

CorvaneApplication::~CorvaneApplication()
{
    // Normally shutdown has done this; the framework's default must not outlive its object.
    deleteWindowEngineAndLookAndFeel();
}

const juce::String CorvaneApplication::getApplicationName()
{
    return applicationName;
}

const juce::String CorvaneApplication::getApplicationVersion()
{
    return getAppVersionString();
}

bool CorvaneApplication::moreThanOneInstanceAllowed()
{
    // One copy runs per user, through the application's own lock and hand-over (see
    // initialise). The framework's lock would be one file in /var/tmp for every user of the
    // machine, so one user's copy would stop everybody else's, and its hand-over to the
    // running copy does nothing on Linux.
    return true;
}

void CorvaneApplication::initialise (const juce::String&)
{
    // A second copy brings the running one to the front and quits at once, without a window;
    // when that copy does not come to the front, the message that says so quits on closing.
    switch (enterSingleInstanceLock())
    {
    case StartLock::entered:
        break;
    case StartLock::runningCopyRaised:
        quit();
        return;
    case StartLock::runningCopySilent:
        return;
    }

    if (stopIfSiblingRunning())
        return;

    if (stopIfTypefacesMissing (TypefaceRegistry::system(), TypefaceRegistry::getApplicationFontFolders(),
                                *environment.errorAlert, getApplicationName(), environment.quit))
        return;

    // The sibling applications' virtual audio devices are never offered for playback.
    outputDeviceWatcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{siblingAppName (3), siblingAppName (4)});
    settings = std::make_unique<ApplicationSettings> (*outputDeviceWatcher);

    // The manifests are fetched on a thread of their own (each fetch bounded) and handed over
    // once they are in; until then nothing is offered and the session takes no device in. A
    // manifest that is not fetched is an empty text: nothing is offered and devices get the
    // stored images.
    manifestFetch.reset();
    const UpdateService updateService{settings->UpdateServiceUrl.get(), environment.manifestFetchBoundMs};
    const bool serviceSet = updateService.address.trim().isNotEmpty();

    AppUpdaterEnvironment updaterEnvironment;
    updaterEnvironment.service = updateService;
    updaterEnvironment.desktopFolder = environment.desktopFolder;
    updaterEnvironment.opener = environment.opener;
    appUpdater = std::make_unique<CorvaneAppUpdater> (juce::String(), settings->SkipCorvaneUpdate.get(), getApplicationVersion(), updaterEnvironment);
    // Firmware packages come from the same service, on its scheme, into the user's own cache.
    FirmwareDataOTA::DownloadOptions downloads;
    downloads.service = updateService;
    firmwareData = std::make_unique<FirmwareDataOTA> (false, juce::String(), juce::String(), juce::String(), false, false, downloads);
    if (serviceSet)
        firmwareData->awaitManifests();
    // Installed before the engine's HID layer exists; its versions follow the manifests.
    setKnownFirmwareList (makeDefaultKnownFirmwareList (*firmwareData));

    // One table serves every language; the language only picks the typeface family.
    installTranslationTable();
    AppFonts::setLanguage (settings->Language.get());

    // Every window built from here on draws with it; alerts use its drawing, not the system's.
    lookAndFeel = std::make_unique<CorvaneLookAndFeel>();
    lookAndFeel->setUsingNativeAlertWindows (false);
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    engine = std::make_unique<CorvaneEngine> (*settings, *appUpdater, *firmwareData, suspendedState, environment.engine);
    // A device this user may not open is named, with the way to allow it, instead of being
    // left out without a word.
    deviceAccessAlert = std::make_unique<DeviceAccessAlert> (engine->getHidDevices(), *environment.errorAlert);
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), *engine, *outputDeviceWatcher, *settings, restart);
    // The window keeps the size that fits its content.
    mainWindow->setResizable (false, false);
    // Over the window, in the application's look: the user learns why the settings are gone
    // and where the old file is.
    if (settings->getSettingsFile().wasDamaged())
        environment.errorAlert->show ("Settings", damagedSettingsMessage (settings->getSettingsFile()), nullptr);

    if (environment.testHeldWorkerFile != juce::File())
    {
        heldWorker = std::make_unique<HeldReadWorker> (environment.testHeldWorkerFile);
        heldWorker->startThread();
    }

    if (serviceSet)
        manifestFetch = std::make_unique<StartupManifestFetch> (updateService, environment.manifestFetcher, [this, updateService] (StartupManifests texts)
                                                                { takeManifests (std::move (texts), updateService); });
}

void CorvaneApplication::takeManifests (StartupManifests texts, const UpdateService& updateService)
{
    if (appUpdater == nullptr || firmwareData == nullptr || engine == nullptr)
        return;
    // The program's own update is decided whatever "DontCheckManifest" says; that setting
    // keeps only the firmware catalogue offline, as does a program older than the one on offer.
    appUpdater->takeManifest (texts.devices);
    const bool onlineFirmware = settings != nullptr && !settings->DontCheckManifest.get() && appUpdater->meetsRequiredVersion();
    firmwareData->setManifests (onlineFirmware, texts.devices, texts.main, texts.consoleMini);
    updateKnownFirmwareList (makeDefaultKnownFirmwareList (*firmwareData));
    // The session takes the present devices in with all of the above in place.
    firmwareData->endAwaitingManifests();
    // The switcher manifest lies on the same service, after the three; it is read on the
    // switcher updater's own thread.
    engine->getSession().getZantorFirmwareUpdater().setUpdateService (updateService, environment.manifestFetcher);
}

void CorvaneApplication::shutdown()
{
    // A later start while this copy quits is told so, rather than waiting on a window that goes.
    stopListeningForLaterStarts();
    if (!isRestarting() && environment.quitBoundMs > 0)
    {
        // The bound first: the save itself can wait on a stalled drive (its write ends in an
        // fsync), and a quit cut short there keeps the last settings whole.
        armQuitWatchdog (environment.quitBoundMs);
        if (settings != nullptr)
            settings->getSettingsFile().saveIfNeeded();
    }
    deleteWindowEngineAndLookAndFeel();
    // Streams let go by closed windows end within FFmpeg's next poll; a run that does not is
    // left to the end of the process rather than holding the quit.
    const bool workersEnded = RetiredThreads::shared().waitUntilEmpty (retiredThreadsExitWaitMs);
    settings.reset();
    outputDeviceWatcher.reset();
    // What the user sees and keeps is done; a worker still held would only run beside the
    // process's last destructors.
    if (!workersEnded && !isRestarting() && environment.quitBoundMs > 0)
    {
        appUpdater.reset();
        firmwareData.reset();
        endQuitNow ("a worker did not stop in time; the program ends without it.");
    }
}

void CorvaneApplication::deleteWindowEngineAndLookAndFeel()
{
    // Manifests still on their way are for this start only.
    manifestFetch.reset();
    stopOrLetGo (heldWorker, heldWorkerStopWaitMs);
    mainWindow.reset();
    deviceAccessAlert.reset();
    engine.reset();

    if (lookAndFeel != nullptr)
    {
        // The framework keeps only a weak reference: hand it back its own before deleting ours.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
    }
}

void CorvaneApplication::systemRequestedQuit()
{
    // The bound starts with the user's quit: whatever is queued before the loop ends (a long
    // list rebuild, a read) counts against it, not only the shutdown.
    if (!isRestarting() && environment.quitBoundMs > 0)
        armQuitWatchdog (environment.quitBoundMs);
    quit();
}

void CorvaneApplication::anotherInstanceStarted (const juce::String&)
{
    // A later start ended in favour of this copy: the user meant to see it.
    if (mainWindow == nullptr)
        return;
    if (mainWindow->isMinimised())
        mainWindow->setMinimised (false);
    mainWindow->setVisible (true);
    mainWindow->toFront (true);
}

bool CorvaneApplication::bringToFrontForLaterStart()
{
    anotherInstanceStarted ({});
    return mainWindow != nullptr && mainWindow->isOnDesktop() && mainWindow->isVisible();
}
