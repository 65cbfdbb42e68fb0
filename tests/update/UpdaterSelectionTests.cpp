#include "FirmwareTestRig.h"
#include "TempDirectory.h"
#include "emulators/LocalPeer.h"
#include "update/HalvexFirmwareUpdater.h"

#include <typeinfo>

using namespace firmware_test;

namespace
{
const char* updaterKindOf (const FirmwareUpdater* u)
{
    if (u == nullptr)
        return "none";
    if (dynamic_cast<const DefaultFirmwareUpdater*> (u) != nullptr)
        return "default";
    if (dynamic_cast<const OtaFirmwareUpdater*> (u) != nullptr)
        return "ota";
    if (dynamic_cast<const Pellan2FirmwareUpdater*> (u) != nullptr)
        return "pellan2";
    if (dynamic_cast<const Pellan3FirmwareUpdater*> (u) != nullptr)
        return "pellan3";
    if (dynamic_cast<const OstrelFirmwareUpdater*> (u) != nullptr)
        return "ostrel";
    if (dynamic_cast<const VarnelFirmwareUpdater*> (u) != nullptr)
        return "varnel";
    if (dynamic_cast<const DolvarFirmwareUpdater*> (u) != nullptr)
        return "dolvar";
    if (dynamic_cast<const GalvoFirmwareUpdater*> (u) != nullptr)
        return "galvo";
    if (dynamic_cast<const LumeoFirmwareUpdater*> (u) != nullptr)
        return "lumeo";
    if (dynamic_cast<const HalvexFirmwareUpdater*> (u) != nullptr)
        return "console";
    return "other";
}

bool isDefaultType (int id)
{
    for (int t : {8, 9, 10, 11, 21, 22, 26, 27, 28, 29, 34, 51, 52, 53, 54, 58, 59, 60, 61, 62, 63, 74, 75, 76, 77, 84, 90, 91, 101, 103, 122, 123})
        if (t == id)
            return true;
    return false;
}
const char* wirelessKindOf (int type)
{
    struct Row
    {
        std::initializer_list<int> types;
        const char* kind;
    };
    const Row rows[] = {{{30, 31, 45, 46, 41, 42}, "pellan2"}, {{95, 97}, "pellan3"}, {{68, 70}, "ostrel"}, {{86, 88}, "varnel"}, {{99}, "dolvar"}, {{110, 112}, "galvo"}, {{105, 106}, "lumeo"}, {{48, 55, 56, 79, 80, 85, 114, 115, 120, 121}, "console"}};
    for (const auto& r : rows)
        if (std::find (r.types.begin(), r.types.end(), type) != r.types.end())
            return r.kind;
    return "none";
}
} // namespace

TEST_F (FirmwareRig, EveryDeviceTypeGetsItsUpdaterAndNoOtherVendorDoes)
{
    for (int type = 0; type < 130; ++type)
    {
        emulators::VirtualHidDeviceDescription identity;
        identity.path = "type-" + juce::String (type);
        identity.productId = (uint16_t)type;
        identity.serialNumber = "S" + juce::String (type);
        backend.plug (identity);
        hid->scan();
        const auto id = HidDevices::makeDeviceId (makerUsbVendorId, (uint16_t)type, identity.serialNumber);
        if (!hid->getDeviceInfo (id))
            continue; // not a supported model: never registered

        updater->deviceId.set (id);
        const char* expected = type == 35 ? "ota" : (isDefaultType (type) ? "default" : wirelessKindOf (type));
        EXPECT_STREQ (updaterKindOf (updater->getConcreteUpdater()), expected) << "type " << type;
        updater->deviceId.set (-1);
        EXPECT_EQ (updater->getConcreteUpdater(), nullptr);
    }

    // Another vendor's device and an id nobody has get none, and the selection ends Failed.
    emulators::VirtualHidDeviceDescription foreign;
    foreign.path = "foreign";
    foreign.vendorId = 0x0403;
    foreign.productId = 35;
    foreign.serialNumber = "X";
    backend.plug (foreign);
    hid->scan();
    for (const int id : {HidDevices::makeDeviceId (0x0403, 35, "X"), 12345})
    {
        finals.clear();
        updater->deviceId.set (id);
        EXPECT_EQ (updater->getConcreteUpdater(), nullptr);
        ASSERT_TRUE (waitForFinal (2000)) << "a selection that cannot lead to an update ends";
        expectEndedOnce (State::Failed);
    }
}

TEST_F (FirmwareRig, ASelectionWithoutAnImageEndsFailedInsteadOfWaiting)
{
    emulators::BootloaderEmulator::Options options;
    options.productId = 53;
    options.bootloaderProductId = 54;
    emulators::BootloaderEmulator unit (backend, options);
    ASSERT_TRUE (updateAndWait (unit.applicationId(), 3000));
    expectEndedOnce (State::Failed);
    EXPECT_TRUE (updater->statusText.get().contains ("no firmware image")) << updater->statusText.get();
    EXPECT_TRUE (unit.commands().empty());
}

TEST_F (FirmwareRig, DroppingARunningUpdateEndsItFailedAndLeavesNothingBehind)
{
    images.add ({"Application-Belvix_v1.1.8.bin", 43008}, {1, 1, 8});
    emulators::BootloaderEmulator::Options options;
    options.productId = 74;
    options.bootloaderProductId = 75;
    options.pageSize = 256;
    emulators::BootloaderEmulator unit (backend, options);
    ASSERT_TRUE (waitForDevice (unit.applicationId()));

    // Posts of the first update are still on their way when its device is deselected.
    std::atomic<int> pages{0};
    unit.onPage = [&pages]
    { ++pages; };
    updater->deviceId.set (unit.applicationId());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return pages.load() > 20; }));
    updater->deviceId.set (-1);
    EXPECT_EQ (finals, std::vector<State>{State::Failed});
    EXPECT_TRUE (updater->statusText.get().contains ("another device was selected"));
    EXPECT_TRUE (updater->statusText.get().contains ("may be left in its bootloader")) << "pages were written";
    // The dropped updater is off the thread; what it had posted arrives now, or never.
    ASSERT_TRUE (deliverTheUpdatersPosts());
    EXPECT_EQ (finals.size(), 1u) << "the dropped updater's own report never arrives";
}

TEST_F (FirmwareRig, AnUpdateDroppedDuringItsDownloadSaysTheDeviceWasNotChanged)
{
    // The update service takes the request and never answers: the download is still running.
    testing_support::TempDirectory served{"corvane-selection-served"};
    emulators::LocalPeer server;
    ASSERT_TRUE (server.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::neverAnswer)) << server.getOutput();
    const auto host = "127.0.0.1:" + juce::String (server.getPort());
    const auto manifest = R"({ "rimbel-manifest": { "main-version": { "update-version": "1.3.0", "firmware-URL": ")" + host + R"(/rimbel.bin", "firmware-md5": ")" + host + R"(/rimbel.md5" } } })";
    testing_support::TempDirectory cache{"corvane-selection-cache"};
    FirmwareDataOTA::DownloadOptions options;
    options.service = {server.getHttpUrl()};
    options.cacheFolder = cache.dir.getChildFile ("firmware");
    options.clock = &clock;
    makeUpdater (std::make_unique<FirmwareDataOTA> (true, manifest, juce::String(), juce::String(), false, false, options));

    emulators::VirtualHidDeviceDescription rimbel;
    rimbel.path = "rimbel";
    rimbel.productId = 35;
    rimbel.serialNumber = "R-1";
    backend.plug (rimbel);
    hid->scan();
    const auto id = HidDevices::makeDeviceId (makerUsbVendorId, 35, "R-1");
    ASSERT_TRUE (waitForDevice (id));

    std::vector<State> stages;
    watches.emplace_back (updater->stageChanged.connect ([&] (State s)
                                                         { stages.push_back (s); }));
    updater->deviceId.set (id);
    ASSERT_TRUE (server.waitForOutput ("GET /rimbel.md5")) << server.getOutput();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !stages.empty(); }));
    ASSERT_EQ (stages.front(), State::Downloading);

    updater->deviceId.set (-1);
    EXPECT_EQ (finals, std::vector<State>{State::Failed});
    EXPECT_TRUE (updater->statusText.get().contains ("another device was selected")) << updater->statusText.get();
    EXPECT_TRUE (updater->statusText.get().contains ("The device was not changed")) << updater->statusText.get();
    EXPECT_FALSE (updater->statusText.get().contains ("bootloader")) << updater->statusText.get();
    server.stop();
}
