/*
 * Starts and stops the real application object inside the test process and checks what each start
 * leaves behind: settings, engine, main window, look-and-feel, updater and firmware catalogue. The
 * fixture creates the application without initialising it, so a test first fills in `environment`
 * (device backends, manifest fetcher, folders) and stores settings, then calls `initialise`.
 * Manifests arrive later through the message loop, which the tests therefore have to run before
 * they look at offers or catalogue contents. A restart replaces the settings, engine and window,
 * so pointers obtained before it must be fetched again.
 */
#include "ui/shell/CorvaneApplication.h"

#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "core/SettingsFile.h"
#include "core/UsbDeviceWatch.h"
#include "devices/KnownFirmware.h"
#include "emulators/LocalPeer.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/LinuxHidrawBackend.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppFonts.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/shell/CorvaneLookAndFeelWithTitlebar.h"
#include "ui/shell/CorvaneUpdateWindow.h"
#include "ui/shell/MainComponent.h"
#include "ui/shell/MainComponentOverlays.h"
#include "update/ZantorFirmwareUpdater.h"

#include "GlyphCoverage.h"
#include "MessageLoop.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace
{
// JUCE counts a process as a standalone application only while `createInstance` is non-null, and
// the application base class asserts this when it is constructed. The function exists to be
// pointed at; the fixture makes the application object itself, so returning null is enough.
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

/** A devices manifest that offers this program's version `offered` at `downloadUrl`, and a
    console version. */
juce::String startupDevicesManifestOffering (const juce::String& offered, const juce::String& downloadUrl = "127.0.0.1/Corvane.zip")
{
    return R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": ")" + offered + R"(", "download-URL": ")" + downloadUrl + R"(" } } },
                "quelby-manifest": { "main-version": { "os-version": "4.5.6" } } })";
}

// These two and the console version in the devices manifest all differ (3.4.5, 1.2.3 and 4.5.6),
// so a version taken from the wrong manifest shows up as a wrong number.
const char* const startupMainManifest = R"({ "master-version": { "os-version": "3.4.5" } })";
const char* const startupConsoleMiniManifest = R"({ "master-version": { "os-version": "1.2.3" } })";

/** Returns the newest version the known-firmware list holds for a product, as text. */
juce::String startupKnownVersionOf (uint16_t productId)
{
    // The first entry with the product id decides. A missing product gives "absent" rather than an
    // empty text, so a failed comparison tells which of the two went wrong.
    for (const auto& entry : knownFirmwareList())
        if (entry.productId == productId)
            return formatVersion (entry.latestVersion);
    return "absent";
}

/** Shows nothing; counts what it was asked to show. */
struct StartupCountingOpener final : DesktopOpener
{
    // Atomic, so the count holds whichever thread opens something.
    std::atomic<int> calls{0};
    bool openFolder (const juce::File&) override
    {
        ++calls;
        return true;
    }
    bool openWebAddress (const juce::String&) override
    {
        ++calls;
        return true;
    }
};

// Keeps the message texts in the order they were shown. The title is dropped and the callback is
// never run, so whatever a caller hangs on the dismissal of an alert does not happen in these
// tests.
struct RecordingAlert final : ErrorAlert
{
    juce::StringArray messages;
    void show (const juce::String&, const juce::String& message, std::function<void()>) override { messages.add (message); }
};

/** The application object in this process, with a private home (the settings folder) and
    lock folder. */
class CorvaneApplicationTest : public ::testing::Test
{
protected:
    // The order matters: HOME has to point at the private folder before the application exists,
    // and `createInstance` has to be set before its constructor runs. After a skip GoogleTest
    // still calls TearDown, with `app` null and `previousHome` empty.
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "the main window needs a display (run under Xvfb)";

        if (const char* home = std::getenv ("HOME"))
            previousHome = home;
        ::setenv ("HOME", homeDir.dir.getFullPathName().toRawUTF8(), 1);

        juce::JUCEApplicationBase::createInstance = &noApplication;
        app = std::make_unique<CorvaneApplication>();
        // A lock folder of its own keeps programs running on the same machine, or tests running in
        // parallel, from deciding whether this start goes ahead.
        app->environment.lockFolder = locks.dir;
        app->environment.errorAlert = &alert;
        // Replaces the real quit by a count, so a start that gives up cannot end the test process.
        app->environment.quit = [this]
        { ++quits; };
    }

    void TearDown() override
    {
        // Some tests have already called `shutdown` by now, so it has to bear a second call on the
        // same object. A test that destroyed the application itself leaves null here.
        if (app != nullptr)
            app->shutdown();
        app.reset();
        // Cleared only after the application is destroyed, so the process counts as standalone for
        // the object's whole life.
        juce::JUCEApplicationBase::createInstance = nullptr;
        if (!previousHome.empty())
            ::setenv ("HOME", previousHome.c_str(), 1);
    }

    // Follows from HOME pointing at `homeDir`; it has to match the place where the application
    // keeps its settings.
    juce::File settingsFile() const { return homeDir.dir.getChildFile (".config/Velk/Corvane.settings"); }

    /** Waits, bounded, until the start's manifests have been handed over (they are fetched
        off the message thread). */
    bool waitForManifests (int timeoutMs = 10000)
    {
        // The null check covers an application that has no catalogue, for example after a start
        // that was stopped. The result is false when the time runs out, so callers assert it
        // before they rely on manifest contents.
        return testing_support::runMessageLoopUntil ([this]
                                                     { return app->getFirmwareData() != nullptr && !app->getFirmwareData()->areManifestsAwaited(); },
                                                     timeoutMs);
    }

    /** Stores settings as a user would have them before the start. */
    void storeSettings (const std::map<juce::String, juce::String>& values) const
    {
        SettingsFile file (settingsFile(), -1);
        for (const auto& [key, value] : values)
            file.setValue (key, value);
        // A fatal assertion leaves only this helper: the test is marked as failed but its body
        // runs on.
        ASSERT_TRUE (file.save());
    }

    testing_support::TempDirectory homeDir{"corvane-home"};
    testing_support::TempDirectory locks{"corvane-run"};
    std::string previousHome;
    RecordingAlert alert;
    int quits = 0;
    emulators::VirtualHidBackend hid; // for the tests that give the engine their own devices
    // Declared last, so it would be destroyed before `alert` and `hid`, to which its environment
    // may point, even without the reset in TearDown.
    std::unique_ptr<CorvaneApplication> app;
};
} // namespace

TEST_F (CorvaneApplicationTest, RestartRereadsTheSettingsAndBuildsTheWindowAgain)
{
    app->initialise ({});
    ASSERT_NE (app->getSettings(), nullptr);
    ASSERT_NE (app->getMainWindow(), nullptr);
    EXPECT_EQ (app->getSettings()->HalvexPort.get(), 1234);
    ASSERT_NE (app->getEngine(), nullptr);
    // Compares addresses, not values: the engine must work on the application's own settings
    // object, and the window on the application's own engine, or later changes would not reach
    // them.
    EXPECT_EQ (&app->getEngine()->getSettings(), app->getSettings());
    EXPECT_EQ (&app->getMainWindow()->getEngine(), app->getEngine());

    // Both values differ from what the start gave (the port was 1234), so finding them after the
    // restart proves that they went through the file.
    app->getSettings()->HalvexIp.set ("127.0.0.1");
    app->getSettings()->HalvexPort.set (4000);

    app->restartApplication();

    // Everything is fetched again from `app` here, as the restart has replaced the objects behind
    // the earlier pointers.
    ASSERT_NE (app->getSettings(), nullptr);
    EXPECT_EQ (app->getSettings()->HalvexIp.get(), "127.0.0.1") << "the settings are written on shut-down and read again";
    EXPECT_EQ (app->getSettings()->HalvexPort.get(), 4000);
    ASSERT_NE (app->getEngine(), nullptr);
    EXPECT_EQ (&app->getEngine()->getSettings(), app->getSettings()) << "a new engine on the new settings";
    EXPECT_EQ (app->getEngine()->getSession().getConsoleHost(), "127.0.0.1");
    EXPECT_EQ (app->getEngine()->getSession().getConsolePort(), 4000);
    ASSERT_NE (app->getMainWindow(), nullptr);
    EXPECT_TRUE (app->getMainWindow()->isVisible());
    EXPECT_TRUE (app->holdsSingleInstanceLock());
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (quits, 0);
}

// The settings file is read at every start: one that cannot be read (here a value nesting
// 40000 deep, which ended every start) is set aside, the user is told where it went, and the
// program starts on defaults and writes a fresh file.
TEST_F (CorvaneApplicationTest, ADamagedSettingsFileIsSetAsideWithANoticeAndTheStartGoesOn)
{
    // The port comes before the deep value and is well formed by itself. That the start still
    // gives 1234 and not 4000 shows that nothing is salvaged from a damaged file.
    const auto damaged = "<PROPERTIES><VALUE name=\"HalvexPort\" val=\"4000\"/><VALUE name=\"deep\">" + juce::String::repeatedString ("<a>", 40000) + juce::String::repeatedString ("</a>", 40000) + "</VALUE></PROPERTIES>";
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText (damaged));

    app->initialise ({});
    ASSERT_NE (app->getSettings(), nullptr);
    ASSERT_NE (app->getMainWindow(), nullptr);
    EXPECT_EQ (app->getSettings()->HalvexPort.get(), 1234);
    EXPECT_EQ (quits, 0);

    const auto aside = settingsFile().getSiblingFile ("Corvane.settings.bak");
    // Compared inside EXPECT_TRUE so that a failure does not print the texts: the nesting alone is
    // 40000 * 3 + 40000 * 4 = 280000 characters.
    EXPECT_TRUE (aside.loadFileAsString() == damaged);
    ASSERT_EQ (alert.messages.size(), 1);
    EXPECT_TRUE (alert.messages[0].contains (aside.getFullPathName())) << alert.messages[0];

    // The settings are written at shut-down, so the application has to be gone before the file is
    // read back. TearDown then finds `app` null and leaves it alone.
    app->shutdown();
    app.reset();
    SettingsFile written (settingsFile(), -1);
    EXPECT_FALSE (written.wasDamaged());
    EXPECT_EQ (written.getValue ("HalvexPort"), "1234") << "the defaults are written at the quit";
    // Writing the fresh file must not touch the copy set aside, which is all the user has left of
    // the old settings.
    EXPECT_TRUE (aside.loadFileAsString() == damaged);
}

TEST_F (CorvaneApplicationTest, StartBuildsTheMainWindowAroundTheMainComponentAtItsFixedSize)
{
    // Nothing is plugged into this backend, so HID devices attached to the machine that runs the
    // test cannot hide the overlay.
    app->environment.engine.hidBackend = &hid;
    app->initialise ({});
    auto* window = app->getMainWindow();
    ASSERT_NE (window, nullptr);
    // The cast checks the type as well: a window around any other component gives null here.
    auto* content = dynamic_cast<MainComponent*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (&window->getMainComponent(), content);
    EXPECT_EQ (content->getWidth(), MainComponent::standardWidth);
    EXPECT_EQ (content->getHeight(), MainComponent::standardHeight);
    EXPECT_EQ (window->getTitleBarHeight(), CorvaneApplication::MainWindow::titleBarHeight);
    EXPECT_FALSE (window->isResizable());
    EXPECT_EQ (window->getName(), "Corvane");
    EXPECT_TRUE (content->getNoDevicesOverlay().isVisible()) << "no device in the virtual computer";
}

TEST_F (CorvaneApplicationTest, TheEngineSeesTheUsbDevicesOfTheGivenBackend)
{
    // A switcher reached only over USB is listed from the USB backend the application was given.
    emulators::VirtualUsbBackend usb;
    // Plugged in before `initialise`, so the device is already there when the engine first looks.
    usb.plug (Usb::makeDevice ("usbncm", "Desk-0001", juce::String::toHexString (makerUsbVendorId), "006d", "0100"));
    app->environment.engine.hidBackend = &hid;
    app->environment.engine.usbBackend = &usb;
    app->initialise ({});
    ASSERT_NE (app->getEngine(), nullptr);
    // Runs a detection pass at once by calling the timer's callback directly, instead of waiting
    // for the timer to fire.
    app->getEngine()->getUsbWatch().getDetector().timerCallback();

    auto& content = app->getMainWindow()->getMainComponent();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !content.getNoDevicesOverlay().isVisible(); }))
        << "the switcher's USB function counts as a device";
    // The empty HID backend cannot contribute an entry, so the single one expected must come from
    // the USB side.
    const auto list = getConnectedDeviceList (app->getEngine()->getSession(), app->getEngine()->getHidDevices(), app->getEngine()->getUsbWatch());
    ASSERT_EQ (list.size(), 1u);
    // The extra parentheses keep the preprocessor from splitting the braced value at its comma
    // into two macro arguments.
    EXPECT_EQ (list[0], (BaseSessionInfo::UID{-1, DeviceClass::zantor}));
}

TEST_F (CorvaneApplicationTest, RunningSiblingStopsStartBeforeAnythingIsBuilt)
{
    // Takes the sibling's lock in the folder given to the application as `lockFolder`; in any
    // other folder the start would not see it. The lock is held until the end of the test.
    NamedProcessLock zeltra ("Zeltra", locks.dir);
    ASSERT_TRUE (zeltra.enter (0));

    app->initialise ({});

    EXPECT_EQ (alert.messages, juce::StringArray{"Zeltra is running, please close it before running Corvane."});
    EXPECT_EQ (app->getSettings(), nullptr);
    EXPECT_EQ (app->getEngine(), nullptr);
    EXPECT_EQ (app->getMainWindow(), nullptr);
    // The stop comes early enough that not even a settings file with defaults is left on disk.
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (CorvaneApplicationTest, ADeviceThisUserMayNotOpenIsNamedOnceWithTheRuleToInstall)
{
    emulators::VirtualHidDeviceDescription halvex;
    halvex.path = "hid-a";
    halvex.productId = 48;
    auto device = hid.plug (halvex);
    // The fault is set before the start, so the very first scan is already refused.
    device->setFaults ({.permissionDenied = true});
    app->environment.engine.hidBackend = &hid;

    app->initialise ({});
    ASSERT_NE (app->getEngine(), nullptr);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return !alert.messages.isEmpty(); }));
    // Several more scans, which find it refused as well.
    const int enumerations = hid.enumerations();
    // Waits for twice as many further scans as it takes to cause a report. If the report were
    // repeated for the same device, a second message would have been recorded by then.
    testing_support::runMessageLoopUntil ([&]
                                          { return hid.enumerations() >= enumerations + 2 * HidDevices::accessDeniedScansBeforeReport; });

    ASSERT_EQ (alert.messages.size(), 1);
    EXPECT_TRUE (alert.messages[0].contains ("Halvex")) << alert.messages[0];
    EXPECT_TRUE (alert.messages[0].contains (LinuxHidrawBackend::udevRuleFileName)) << alert.messages[0];
    // A refused device must not be listed as if it were usable.
    EXPECT_TRUE (app->getEngine()->getHidDevices().getDeviceIds().empty());
    EXPECT_EQ (quits, 0) << "a warning, not a stop";
}

TEST_F (CorvaneApplicationTest, StartInstallsTheTranslationsAndTheLanguagesTypefaces)
{
    // Mappings and font language belong to the whole process and may be left over from another
    // test. Clearing one and setting the other to a value no start would choose makes sure that
    // what is found below was installed by this start.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    const auto previousLanguage = AppFonts::getLanguage();
    AppFonts::setLanguage ("unset");

    app->initialise ({});
    ASSERT_NE (app->getSettings(), nullptr);

    // Without a mapping `juce::translate` returns the key itself, so these first two checks fail
    // if no translations were installed.
    EXPECT_EQ (juce::translate ("FW_UPDATE_COMPLETE"), "Update complete");
    EXPECT_EQ (juce::translate ("NO_DEVICE_CONNECTED"), "Please connect a Velk device to get started");
    EXPECT_EQ (juce::translate ("Dismiss"), "Dismiss");
    EXPECT_EQ (AppFonts::getLanguage(), app->getSettings()->Language.get());

    // Start-up made the application's own typefaces usable: the Hindi family draws by name.
    AppFonts::setLanguage ("hi");
    const auto family = AppFonts::getFont (14.0f, 0).getTypefaceName();
    EXPECT_EQ (family, "VELK Noto Sans Hindi R");
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (family));
    // The escapes are raw UTF-8 bytes, which a plain `juce::String` constructor would not accept;
    // it expects ASCII. Latin and Hindi letters are mixed because the one family has to draw both.
    EXPECT_EQ (testing_support::missingGlyphs (family, juce::String::fromUTF8 ("Settings \xe0\xa4\xb8\xe0\xa5\x87\xe0\xa4\x9f")), "");

    // Puts the process-wide state back, so later tests do not draw in the Hindi family or read
    // this start's translations.
    AppFonts::setLanguage (previousLanguage);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (CorvaneApplicationTest, ApplicationLookAndFeelIsTheDefaultFromStartToShutdown)
{
    app->initialise ({});
    ASSERT_NE (app->getMainWindow(), nullptr);
    auto* first = dynamic_cast<CorvaneLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first, app->getLookAndFeel());
    EXPECT_FALSE (first->isUsingNativeAlertWindows());
    // The main window draws its own title bar; everything else in it uses the default.
    EXPECT_EQ (&app->getMainWindow()->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&app->getMainWindow()->getTitleBarLookAndFeel()));
    EXPECT_EQ (&app->getMainWindow()->getMainComponent().getLookAndFeel(), &app->getMainWindow()->getLookAndFeel());
    // A component without a parent and without a look-and-feel of its own falls back to the
    // default, so this label shows what the default is, independent of the window.
    juce::Label unparented;
    EXPECT_EQ (&unparented.getLookAndFeel(), static_cast<juce::LookAndFeel*> (first)) << "installed before the window was built";

    app->restartApplication();

    // `first` must not be used from here on, as the restart has dropped the object it pointed to.
    auto* second = dynamic_cast<CorvaneLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    ASSERT_NE (second, nullptr) << "a restart installs a new one after the old default was dropped";
    EXPECT_EQ (second, app->getLookAndFeel());
    EXPECT_FALSE (second->isUsingNativeAlertWindows());
    ASSERT_NE (app->getMainWindow(), nullptr);
    EXPECT_EQ (&app->getMainWindow()->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&app->getMainWindow()->getTitleBarLookAndFeel()));

    app->shutdown();

    EXPECT_EQ (app->getLookAndFeel(), nullptr);
    EXPECT_EQ (dynamic_cast<CorvaneLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr) << "the framework's own default again";
    juce::Label label ("after", "still drawable");
    label.setSize (100, 20);
    // Drawing makes the label really use the default look-and-feel, which would go wrong if the
    // default still referred to the application's destroyed one.
    EXPECT_TRUE (label.createComponentSnapshot (label.getLocalBounds()).isValid());
}

TEST_F (CorvaneApplicationTest, TheServicesManifestsReachTheUpdatersAndANewerProgramIsOffered)
{
    testing_support::TempDirectory served{"corvane-service"};
    // The null last argument keeps line breaks as they are. By default JUCE writes them as "\r\n",
    // and the catalogue's text would then differ from the string it is compared with below.
    served.dir.getChildFile (devicesManifestFileName).replaceWithText (startupDevicesManifestOffering ("2.1.0"), false, false, nullptr);
    served.dir.getChildFile (mainManifestFileName).replaceWithText (startupMainManifest, false, false, nullptr);
    served.dir.getChildFile (consoleMiniManifestFileName).replaceWithText (startupConsoleMiniManifest, false, false, nullptr);
    emulators::LocalPeer service;
    ASSERT_TRUE (service.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles)) << service.getOutput();
    // The server has to run first, because its address contains the port it was given; the
    // settings have to be stored before `initialise`, which reads them.
    storeSettings ({{"UpdateServiceUrl", service.getHttpUrl()}});
    app->environment.manifestFetchBoundMs = 1000;

    app->initialise ({});

    ASSERT_NE (app->getMainWindow(), nullptr);
    EXPECT_EQ (app->getApplicationVersion(), "2.0.56");
    // The three at start, one after the other; the switcher manifest after them, on the
    // switcher updater's own thread.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return service.getRequestedPaths().size() >= 4; },
                                                       10000));
    // The order is part of the check: devices, main and mini manifest one after the other, then
    // the switcher's. A request made twice would fail it too.
    EXPECT_EQ (service.getRequestedPaths(), (juce::StringArray{"/velk-devices-manifest.json", "/manifest.json", "/halvex-mini-manifest.json", "/zantor/zantor-update-manifest.json"}));
    ASSERT_TRUE (waitForManifests());

    auto* updater = app->getAppUpdater();
    ASSERT_NE (updater, nullptr);
    // Versions compare part by part, not as text or by their last number: 2.1.0 is newer than
    // 2.0.56 because 1 > 0 in the second part, although 56 > 0 in the third.
    EXPECT_EQ (formatVersion (updater->getManifestVersion()), "2.1.0");
    EXPECT_TRUE (updater->isUpdateAvailable());
    EXPECT_FALSE (updater->meetsRequiredVersion());
    EXPECT_EQ (updater->getDownloadUrl(), "http://127.0.0.1/Corvane.zip");

    auto* catalogue = app->getFirmwareData();
    ASSERT_NE (catalogue, nullptr);
    EXPECT_FALSE (catalogue->onlineAllowed) << "no online firmware while the program is older than the one on offer";
    EXPECT_EQ (catalogue->devicesManifest, startupDevicesManifestOffering ("2.1.0"));
    EXPECT_EQ (catalogue->consoleManifest, startupMainManifest);
    EXPECT_EQ (catalogue->miniConsoleManifest, startupConsoleMiniManifest);

    // Each console family's version comes from its own manifest.
    EXPECT_EQ (startupKnownVersionOf (48), "3.4.5");
    EXPECT_EQ (startupKnownVersionOf (56), "4.5.6");
    EXPECT_EQ (startupKnownVersionOf (79), "1.2.3");
}

// The whole way from the service to the user: a newer program on offer shows the new-version
// dialog at start; skipping it stores the version, and the next start stays quiet.
TEST_F (CorvaneApplicationTest, ANewerProgramOnOfferAsksOnceUntilSkipped)
{
    testing_support::TempDirectory served{"corvane-offer"};
    served.dir.getChildFile (devicesManifestFileName).replaceWithText (startupDevicesManifestOffering ("2.1.0"), false, false, nullptr);
    served.dir.getChildFile (mainManifestFileName).replaceWithText (startupMainManifest, false, false, nullptr);
    served.dir.getChildFile (consoleMiniManifestFileName).replaceWithText (startupConsoleMiniManifest, false, false, nullptr);
    emulators::LocalPeer service;
    ASSERT_TRUE (service.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles)) << service.getOutput();
    storeSettings ({{"UpdateServiceUrl", service.getHttpUrl()}});
    app->environment.manifestFetchBoundMs = 1000;

    app->initialise ({});
    ASSERT_NE (app->getMainWindow(), nullptr);
    ASSERT_TRUE (waitForManifests());
    auto* dialog = &app->getMainWindow()->getMainComponent().getNewVersionDialog();
    ASSERT_TRUE (dialog->isVisible()) << "2.1.0 is offered to 2.0.56";

    // `triggerClick` only posts a message; the click is handled once the message loop runs, hence
    // the wait that follows.
    dialog->content->getButton (2).triggerClick(); // "Skip This Version"
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([dialog]
                                                       { return !dialog->isVisible(); }));
    EXPECT_EQ (app->getSettings()->SkipCorvaneUpdate.get(), "2.1.0");

    // Destroys the window that `dialog` points into, so the dialog is asked for again below. The
    // restart also carries the skipped version through the settings file.
    app->restartApplication();
    ASSERT_NE (app->getMainWindow(), nullptr);
    // Without this wait the next check would prove nothing, as no dialog is offered before the
    // manifests have arrived.
    ASSERT_TRUE (waitForManifests());
    EXPECT_FALSE (app->getMainWindow()->getMainComponent().getNewVersionDialog().isVisible()) << "the skipped version is not offered again";
    app->shutdown();
}

// "Download Now" clears an older skipped version and starts the update: the update window
// shows while the package comes in, and its Cancel ends the run with nothing left behind.
TEST_F (CorvaneApplicationTest, DownloadNowClearsTheSkippedVersionAndShowsTheUpdateWindow)
{
    testing_support::TempDirectory packages{"corvane-packages"};
    // 8 characters times 40 are 320 bytes; at one byte every 100 ms the download would take about
    // 32 seconds, so Cancel is certain to come while it is still running.
    packages.dir.getChildFile ("Corvane.zip").replaceWithText (juce::String::repeatedString ("package ", 40));
    emulators::LocalPeer packageServer; // one byte every 100 ms: the download outlasts the test
    ASSERT_TRUE (packageServer.startHttpServer (packages.dir, emulators::LocalPeer::HttpMode::trickleBody)) << packageServer.getOutput();

    testing_support::TempDirectory served{"corvane-offer"};
    const auto packageAddress = "127.0.0.1:" + juce::String (packageServer.getPort()) + "/Corvane.zip";
    // Only the devices manifest is served here. The offer depends on nothing else, so the other
    // manifests may be missing.
    served.dir.getChildFile (devicesManifestFileName).replaceWithText (startupDevicesManifestOffering ("2.1.0", packageAddress), false, false, nullptr);
    emulators::LocalPeer service;
    ASSERT_TRUE (service.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles)) << service.getOutput();
    // An older skipped version must not silence a newer offer, and a non-empty value makes its
    // clearing visible later.
    storeSettings ({{"UpdateServiceUrl", service.getHttpUrl()}, {"SkipCorvaneUpdate", "2.0.0"}});
    app->environment.manifestFetchBoundMs = 1000;
    testing_support::TempDirectory desktop{"corvane-desktop"};
    StartupCountingOpener opener;
    // The update is given a folder and an opener of the test's own, so that files left behind and
    // things opened can be counted without touching the user's desktop.
    app->environment.desktopFolder = desktop.dir;
    app->environment.opener = &opener;

    app->initialise ({});
    ASSERT_NE (app->getMainWindow(), nullptr);
    ASSERT_TRUE (waitForManifests());
    auto& mainComponent = app->getMainWindow()->getMainComponent();
    auto* dialog = &mainComponent.getNewVersionDialog();
    ASSERT_TRUE (dialog->isVisible()) << "2.1.0 is offered over the skipped 2.0.0";
    auto* updateWindow = &mainComponent.getUpdateWindow();
    EXPECT_FALSE (updateWindow->isVisible());

    dialog->content->getButton (1).triggerClick(); // "Download Now"
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([updateWindow]
                                                       { return updateWindow->isVisible(); }));
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_EQ (app->getSettings()->SkipCorvaneUpdate.get(), "");
    // Cancelling before the request has reached the server would only test a download that never
    // began.
    ASSERT_TRUE (packageServer.waitForOutput ("GET /Corvane.zip"));

    updateWindow->component->getCancelButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([updateWindow]
                                                       { return !updateWindow->isVisible(); }));
    EXPECT_EQ (app->getAppUpdater()->getStep(), VelkAppUpdater::Step::Idle);
    EXPECT_EQ (desktop.dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "the cancelled run leaves nothing";
    EXPECT_EQ (opener.calls.load(), 0);
    // Shuts down while the opener and both servers, which are local to this test, still exist.
    app->shutdown();
}

TEST_F (CorvaneApplicationTest, DontCheckManifestKeepsOnlyTheFirmwareCatalogueOffline)
{
    struct Case
    {
        const char* offered;
        bool dontCheckManifest;
        bool updateOffered;
        bool onlineFirmware;
    };
    // Online firmware is allowed only when no newer program is on offer and the setting is off,
    // which leaves just the first row. The update offer depends on the version alone: 2.0.56
    // equals the running program and is no update, 2.1.0 is one with the setting on or off.
    const Case cases[] = {
        {"2.0.56", false, false, true},
        {"2.0.56", true, false, false},
        {"2.1.0", true, true, false},
        {"2.1.0", false, true, false},
    };

    juce::StringArray fetched;
    juce::String offered;
    app->environment.manifestFetchBoundMs = 1234;
    // Captures by reference, so changing `offered` decides what the next restart is given. It
    // stands in for the network: the service address is only checked, never contacted.
    app->environment.manifestFetcher = [&] (const juce::String& fileName, const UpdateService& service)
    {
        // Asked for on the switcher updater's thread: not one of the start's manifests.
        if (fileName == ZantorFirmwareUpdater::manifestFileName)
            return juce::String();
        fetched.add (fileName);
        EXPECT_EQ (service.address, "https://updates.example.com");
        EXPECT_EQ (service.fetchBoundMs, 1234);
        return fileName == devicesManifestFileName ? startupDevicesManifestOffering (offered) : juce::String (startupMainManifest);
    };
    storeSettings ({{"UpdateServiceUrl", "https://updates.example.com"}});
    app->initialise ({});
    // The first start runs with no version to offer and its results are thrown away. It has to be
    // finished before the loop changes `offered` and `fetched`, which the fetcher uses off the
    // message thread.
    ASSERT_TRUE (waitForManifests());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.offered) + (c.dontCheckManifest ? ", DontCheckManifest set" : ""));
        offered = c.offered;
        fetched.clear();
        app->getSettings()->DontCheckManifest.set (c.dontCheckManifest);
        app->restartApplication();

        ASSERT_NE (app->getMainWindow(), nullptr);
        ASSERT_TRUE (waitForManifests());
        EXPECT_EQ (fetched, (juce::StringArray{devicesManifestFileName, mainManifestFileName, consoleMiniManifestFileName}))
            << "the manifests are fetched whatever the setting says";
        EXPECT_EQ (formatVersion (app->getAppUpdater()->getManifestVersion()), c.offered);
        EXPECT_EQ (app->getAppUpdater()->isUpdateAvailable(), c.updateOffered);
        EXPECT_EQ (app->getFirmwareData()->onlineAllowed, c.onlineFirmware);
        // The setting only forbids online use; the catalogue still receives the manifest's text.
        EXPECT_EQ (app->getFirmwareData()->devicesManifest, startupDevicesManifestOffering (c.offered));
    }
}

TEST_F (CorvaneApplicationTest, StartReachesTheWindowWhenTheServiceIsMissingOrNeverAnswers)
{
    testing_support::TempDirectory served{"corvane-service"};
    // The stalled server does hold an offer of 2.1.0. Seeing no update and an empty manifest
    // therefore shows that nothing of it came through.
    served.dir.getChildFile (devicesManifestFileName).replaceWithText (startupDevicesManifestOffering ("2.1.0"), false, false, nullptr);
    emulators::LocalPeer stalled;
    ASSERT_TRUE (stalled.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::neverAnswer)) << stalled.getOutput();
    app->environment.manifestFetchBoundMs = 1000;

    app->initialise ({});

    // The start without a service is the anchor: a refused or a stalled service adds at most
    // its three bounded fetches (and some slack for a loaded machine), whatever the build's speed.
    std::optional<double> startWithoutService;
    // The order matters: the first pass sets the time the other two are measured against. The
    // second address has a free port where nothing listens, so the connection is refused; the
    // third accepts requests but never answers.
    for (const auto& address : {juce::String(), "http://127.0.0.1:" + juce::String (emulators::findFreeLoopbackPort()), stalled.getHttpUrl()})
    {
        SCOPED_TRACE ("UpdateServiceUrl \"" + address + "\"");
        app->getSettings()->UpdateServiceUrl.set (address);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The measured time covers the shut-down as well as the start, in every pass alike, so the
        // difference leaves mainly what the service adds. The limit is 3 * 1000 + 3000 = 6000 ms.
        app->restartApplication();
        const auto ms = juce::Time::getMillisecondCounterHiRes() - start;

        ASSERT_NE (app->getMainWindow(), nullptr);
        EXPECT_TRUE (app->getMainWindow()->isVisible());
        if (!startWithoutService.has_value())
            startWithoutService = ms;
        else
            EXPECT_LT (ms - *startWithoutService, 3 * 1000.0 + 3000.0);
        EXPECT_FALSE (app->getAppUpdater()->isUpdateAvailable());
        EXPECT_FALSE (app->getFirmwareData()->onlineAllowed);
        EXPECT_EQ (app->getFirmwareData()->devicesManifest, "");
        EXPECT_EQ (quits, 0);
    }
    // And perhaps, on its own thread, for the switcher manifest after them.
    ASSERT_TRUE (waitForManifests());
    const auto asked = stalled.getRequestedPaths();
    ASSERT_GE (asked.size(), 3) << "the stalled service was asked for each manifest";
    // Takes only the first three paths, because a fourth request may or may not have arrived by
    // now.
    EXPECT_EQ (juce::StringArray (asked.begin(), 3), (juce::StringArray{"/velk-devices-manifest.json", "/manifest.json", "/halvex-mini-manifest.json"}));
}
