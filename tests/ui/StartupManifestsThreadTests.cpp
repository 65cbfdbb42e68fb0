// The start's manifests are fetched off the message thread: the window is up while the
// service is silent, the devices wait for what the manifests decide, and once the manifests
// are in they reach the program's update offer, the catalogue, the known-firmware list and the
// session. A start abandoned (a restart, a quit) before they are in drops them.

#include "ui/shell/CorvaneApplication.h"

#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "core/SettingsFile.h"
#include "devices/KnownFirmware.h"
#include "emulators/LocalPeer.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/shell/MainComponent.h"
#include "update/ZantorFirmwareUpdater.h"

#include "MessageLoop.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace
{
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

juce::String devicesManifestOffering (const juce::String& offered)
{
    return R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": ")" + offered + R"(", "download-URL": "127.0.0.1/Corvane.zip" } } } })";
}

const char* const consoleManifest = R"({ "master-version": { "os-version": "3.4.5" } })";

/** The keys of the USB devices the session has taken in. A switcher that another test
    program serves on loopback meanwhile may join through discovery; it is not what these
    tests hold back. */
std::vector<BaseSessionInfo::UID> usbDeviceKeys (Session& session)
{
    auto keys = session.getConnectedDeviceKeys();
    std::erase_if (keys, [] (BaseSessionInfo::UID key)
                   { return key.deviceClass == DeviceClass::zantor; });
    return keys;
}

juce::String knownVersionOf (uint16_t productId)
{
    for (const auto& entry : knownFirmwareList())
        if (entry.productId == productId)
            return formatVersion (entry.latestVersion);
    return "absent";
}

/** A service whose answers the test holds back: each start's fetches wait until released or
    given up, and then answer with that start's devices manifest. */
struct HeldService
{
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    juce::String offered = "2.1.0";
    int asked = 0, returned = 0;

    juce::String fetch (const juce::String& fileName, const UpdateService& service)
    {
        if (fileName == ZantorFirmwareUpdater::manifestFileName)
            return {};
        std::unique_lock<std::mutex> guard (lock);
        ++asked;
        changed.notify_all();
        // Polls the start's give-up flag as the HTTP client's call-back does.
        while (!open && !(service.givenUp != nullptr && service.givenUp->load()))
            changed.wait_for (guard, std::chrono::milliseconds (10));
        ++returned;
        changed.notify_all();
        if (!open)
            return {};
        return fileName == devicesManifestFileName ? devicesManifestOffering (offered) : juce::String (consoleManifest);
    }

    void release()
    {
        const std::lock_guard<std::mutex> guard (lock);
        open = true;
        changed.notify_all();
    }

    /** Waits (bounded) until every fetch asked of the service has returned. */
    bool allReturned()
    {
        std::unique_lock<std::mutex> guard (lock);
        return changed.wait_for (guard, std::chrono::seconds (5), [this]
                                 { return returned >= asked; });
    }

    int timesAsked()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return asked;
    }
};

struct NoAlert final : ErrorAlert
{
    void show (const juce::String&, const juce::String&, std::function<void()>) override {}
};

class StartupManifestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "the main window needs a display (run under Xvfb)";
        if (const char* home = std::getenv ("HOME"))
            previousHome = home;
        ::setenv ("HOME", homeDir.dir.getFullPathName().toRawUTF8(), 1);
        juce::JUCEApplicationBase::createInstance = &noApplication;
        app = std::make_unique<CorvaneApplication>();
        app->environment.lockFolder = locks.dir;
        app->environment.errorAlert = &alert;
        app->environment.quit = [] {};
        app->environment.engine.hidBackend = &hid;
        app->environment.manifestFetcher = [this] (const juce::String& fileName, const UpdateService& service)
        { return service_.fetch (fileName, service); };
        SettingsFile file (homeDir.dir.getChildFile (".config/Velk/Corvane.settings"), -1);
        file.setValue ("UpdateServiceUrl", "https://updates.example.com");
        file.save();
    }

    void TearDown() override
    {
        service_.release();
        if (app != nullptr)
            app->shutdown();
        app.reset();
        juce::JUCEApplicationBase::createInstance = nullptr;
        if (!previousHome.empty())
            ::setenv ("HOME", previousHome.c_str(), 1);
    }

    bool waitForManifests()
    {
        return testing_support::runMessageLoopUntil ([this]
                                                     { return app->getFirmwareData() != nullptr && !app->getFirmwareData()->areManifestsAwaited(); },
                                                     10000);
    }

    bool waitUntilAsked()
    {
        return testing_support::runMessageLoopUntil ([this]
                                                     { return service_.timesAsked() > 0; });
    }

    testing_support::TempDirectory homeDir{"corvane-manifest-home"};
    testing_support::TempDirectory locks{"corvane-manifest-locks"};
    std::string previousHome;
    NoAlert alert;
    HeldService service_;
    emulators::VirtualHidBackend hid;
    std::unique_ptr<CorvaneApplication> app;
};
} // namespace

TEST_F (StartupManifestsTest, TheWindowIsUpWhileTheServiceIsSilentAndTheManifestsFollow)
{
    // A four-channel console older than the version its manifest gives.
    emulators::VirtualHidDeviceDescription console;
    console.path = "hid-console";
    console.productId = 48;
    console.serialNumber = "C-1";
    console.releaseNumber = 0x0100;
    hid.plug (console);

    app->initialise ({});
    ASSERT_NE (app->getMainWindow(), nullptr);
    ASSERT_TRUE (waitUntilAsked());
    ASSERT_TRUE (testing_support::deliverPostedMessages());

    // The window answers while the service is silent; nothing the manifests decide is there yet.
    EXPECT_TRUE (app->getMainWindow()->isVisible());
    EXPECT_TRUE (app->getFirmwareData()->areManifestsAwaited());
    EXPECT_FALSE (app->getAppUpdater()->isUpdateAvailable());
    EXPECT_FALSE (app->getMainWindow()->getMainComponent().getNewVersionDialog().isVisible());
    auto& session = app->getEngine()->getSession();
    std::vector<BaseSessionInfo::UID> required;
    auto watch = session.updateRequired.connect ([&required] (BaseSessionInfo::UID key)
                                                 { required.push_back (key); });
    EXPECT_TRUE (usbDeviceKeys (session).empty()) << "the console waits for what its manifest says";

    service_.release();
    ASSERT_TRUE (waitForManifests());
    EXPECT_TRUE (app->getAppUpdater()->isUpdateAvailable());
    EXPECT_TRUE (app->getMainWindow()->getMainComponent().getNewVersionDialog().isVisible()) << "2.1.0 is offered to 2.0.56";
    EXPECT_EQ (app->getFirmwareData()->consoleManifest, consoleManifest);
    EXPECT_EQ (knownVersionOf (48), "3.4.5");
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !required.empty(); }));
    EXPECT_TRUE (DeviceClass::isConsole (required.front().deviceClass)) << "the console is held for its update, as its manifest says";
    EXPECT_TRUE (usbDeviceKeys (session).empty());
}

TEST_F (StartupManifestsTest, ARestartBeforeTheManifestsAreInDropsThem)
{
    app->initialise ({});
    ASSERT_TRUE (waitUntilAsked());
    auto* firstCatalogue = app->getFirmwareData();

    // The restart gives up the first start's fetch; the manifests it would have brought
    // reach nobody. The second start's do.
    {
        const std::lock_guard<std::mutex> guard (service_.lock);
        service_.offered = "2.2.0";
    }
    app->restartApplication();
    ASSERT_NE (app->getMainWindow(), nullptr);
    EXPECT_NE (app->getFirmwareData(), firstCatalogue);
    EXPECT_TRUE (app->getFirmwareData()->areManifestsAwaited());
    service_.release();
    ASSERT_TRUE (waitForManifests());
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (formatVersion (app->getAppUpdater()->getManifestVersion()), "2.2.0");
    EXPECT_EQ (app->getFirmwareData()->devicesManifest, devicesManifestOffering ("2.2.0"));
}

TEST_F (StartupManifestsTest, AQuitBeforeTheManifestsAreInLosesNothing)
{
    app->initialise ({});
    ASSERT_TRUE (waitUntilAsked());

    // The quit gives up the fetch under way: no answer arrives afterwards, neither at the
    // gone window and engine nor at the updater and catalogue the application keeps.
    app->shutdown();
    service_.release();
    ASSERT_TRUE (service_.allReturned());
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (app->getMainWindow(), nullptr);
    EXPECT_EQ (app->getEngine(), nullptr);
    ASSERT_NE (app->getFirmwareData(), nullptr);
    EXPECT_TRUE (app->getFirmwareData()->areManifestsAwaited());
    EXPECT_EQ (app->getFirmwareData()->devicesManifest, "");
    EXPECT_FALSE (app->getAppUpdater()->isUpdateAvailable());
    app.reset();
}
