#include "FirmwareUpdaterTestSupport.h"

#include "devices/KnownFirmware.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/FirmwareDataOTA.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

using State = FirmwareUpdater::State;
using FlashMode = FirmwareUpdater::FlashMode;

namespace
{
struct GenericUpdaterFixture : ::testing::Test
{
    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> hid;
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false};
    std::vector<State> states, finals, stages;
    std::vector<sigslot::scoped_connection> watches;

    void SetUp() override
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        hid = std::make_unique<HidDevices> (backend);
        hid->stopTimer();
    }

    void TearDown() override
    {
        watches.clear();
        hid.reset();
    }

    int plug (uint16_t productId, const juce::String& serial)
    {
        emulators::VirtualHidDeviceDescription deviceDescription;
        deviceDescription.path = "hid-" + serial;
        deviceDescription.productId = productId;
        deviceDescription.serialNumber = serial;
        backend.plug (deviceDescription);
        hid->scan();
        return HidDevices::makeDeviceId (makerUsbVendorId, productId, serial);
    }

    void watch (FirmwareUpdater& u)
    {
        watches.emplace_back (u.stateChanged.connect ([this] (State s)
                                                      { states.push_back (s); }));
        watches.emplace_back (u.finished.connect ([this] (State s)
                                                  { finals.push_back (s); }));
        watches.emplace_back (u.stageChanged.connect ([this] (State s)
                                                      { stages.push_back (s); }));
    }
};
} // namespace

//==============================================================================
TEST_F (GenericUpdaterFixture, WithoutAConcreteUpdaterAStartFailsAtOnceAndNothingIsPassedOn)
{
    GenericFirmwareUpdater updater (*hid, catalogue);
    watch (updater);
    EXPECT_EQ (&updater.getFirmwareData(), &catalogue);
    EXPECT_TRUE (updater.getThread().isThreadRunning());
    EXPECT_EQ (updater.getThread().getThreadName(), "Firmware Updater");

    const int id = plug (12, "T");
    updater.deviceId.set (id);
    EXPECT_EQ (updater.getConcreteUpdater(), nullptr);
    EXPECT_EQ (updater.deviceId.get(), id);

    updater.selectDevice (id);
    updater.reset();
    updater.startUpdate();
    EXPECT_EQ (finals, (std::vector<State>{State::Failed}));
    EXPECT_TRUE (states.empty());
}

TEST_F (GenericUpdaterFixture, OnlyAPresentDeviceIsOfferedToTheFactory)
{
    TestGenericUpdater updater (*hid, catalogue, {35});
    const int rimbel = plug (35, "R");

    updater.deviceId.set (HidDevices::makeDeviceId (makerUsbVendorId, 35, "absent"));
    EXPECT_TRUE (updater.askedFor.empty());
    EXPECT_EQ (updater.current(), nullptr);

    updater.deviceId.set (rimbel);
    EXPECT_EQ (updater.askedFor, (std::vector<uint16_t>{35}));
    ASSERT_NE (updater.current(), nullptr);
    EXPECT_EQ (updater.current()->deviceId.get(), rimbel);

    updater.deviceId.set (-1);
    EXPECT_EQ (updater.current(), nullptr);
    EXPECT_EQ (updater.askedFor.size(), 1u);
}

TEST_F (GenericUpdaterFixture, ConcreteUpdaterSignalsAndPropertiesReachTheOwner)
{
    TestGenericUpdater updater (*hid, catalogue, {35});
    watch (updater);
    const int id = plug (35, "R");
    updater.deviceId.set (id);
    auto& concrete = *updater.current();

    concrete.stateChanged (State::Updating);
    concrete.stageChanged (State::Installing);
    concrete.progress.set (0.25);
    concrete.statusText.set ("Writing");
    EXPECT_EQ (states, (std::vector<State>{State::Updating}));
    EXPECT_EQ (stages, (std::vector<State>{State::Installing}));
    EXPECT_EQ (updater.progress.get(), 0.25);
    EXPECT_EQ (updater.statusText.get(), "Writing");

    // The catalogue's download start is a stage of the concrete updater, seen by the owner.
    catalogue.downloadStarted();
    EXPECT_EQ (stages, (std::vector<State>{State::Installing, State::Downloading}));

    // Owner's pause reaches the concrete updater.
    updater.paused.set (true);
    EXPECT_TRUE (concrete.paused.get());
}

TEST_F (GenericUpdaterFixture, DeviceReturningUnderANewIdKeepsTheRunningUpdater)
{
    TestGenericUpdater updater (*hid, catalogue, {27});
    const int first = plug (27, "T");
    const int second = plug (27, "T2");
    updater.deviceId.set (first);
    auto* concrete = updater.current();

    concrete->deviceId.set (second); // the device re-enumerated under another id
    EXPECT_EQ (updater.deviceId.get(), second);
    EXPECT_EQ (updater.current(), concrete);
    EXPECT_EQ (updater.built.size(), 1u);
}

TEST_F (GenericUpdaterFixture, SelectingAnotherDeviceDisconnectsTheFirstUpdater)
{
    TestGenericUpdater updater (*hid, catalogue, {35, 27});
    watch (updater);
    updater.deviceId.set (plug (35, "R"));

    const int second = plug (27, "T");
    updater.deviceId.set (second);
    ASSERT_EQ (updater.built.size(), 2u);
    EXPECT_EQ (updater.current()->deviceId.get(), second);

    // One catalogue answer, for the second device only: the first's links went with it.
    catalogue.noDownload();
    EXPECT_EQ (updater.current()->selectedIds, (std::vector<int>{second}));
    updater.current()->stateChanged (State::Downloading);
    EXPECT_EQ (states, (std::vector<State>{State::Downloading}));
}

TEST_F (GenericUpdaterFixture, CatalogueDecisionLoadsTheImageAndStartsWithTheOwnersFlashMode)
{
    TestGenericUpdater updater (*hid, catalogue, {27});
    const int id = plug (27, "T");
    updater.flashMode.set (FlashMode::StoredAlternate);
    updater.deviceId.set (id);
    auto& concrete = *updater.current();
    EXPECT_EQ (concrete.flashMode.get(), FlashMode::StoredAlternate);

    // The owner changed its mind before the images came: the start copies the current mode.
    updater.flashMode.set (FlashMode::Normal);
    catalogue.downloadFinished();
    EXPECT_EQ (concrete.selectedIds, (std::vector<int>{id}));
    EXPECT_EQ (concrete.starts, 1);
    EXPECT_EQ (concrete.flashModeAtStart, FlashMode::Normal);

    concrete.imagesAvailable = false;
    catalogue.noDownload();
    EXPECT_EQ (concrete.starts, 1);
}

TEST_F (GenericUpdaterFixture, EndOfAnUpdateClearsTheSelectionAndReportsTheFinalStateOnce)
{
    const struct
    {
        State finalState;
    } cases[] = {{State::Succeeded}, {State::Failed}};

    for (auto c : cases)
    {
        TestGenericUpdater updater (*hid, catalogue, {27});
        finals.clear();
        watch (updater);
        updater.flashMode.set (FlashMode::StoredAlternate);
        updater.deviceId.set (plug (27, "T" + FirmwareUpdater::toString (c.finalState)));
        auto& concrete = *updater.current();
        concrete.progress.set (0.5);

        concrete.finish (c.finalState);
        EXPECT_EQ (concrete.cleanUps, 1);
        EXPECT_EQ (concrete.deviceId.get(), -1);
        EXPECT_EQ (concrete.flashMode.get(), FlashMode::Normal);
        EXPECT_EQ (updater.progress.get(), 1.0);
        EXPECT_TRUE (finals.empty()); // posted: the owner hears it on the message loop

        testing_support::deliverPostedMessages();
        EXPECT_EQ (finals, (std::vector<State>{c.finalState}));
        EXPECT_EQ (updater.deviceId.get(), -1);
        EXPECT_EQ (updater.flashMode.get(), FlashMode::Normal);
        // The concrete updater's -1 reached the owner silently, so it stays until the next selection.
        EXPECT_EQ (updater.current(), &concrete);
        watches.clear();
    }
}

TEST_F (GenericUpdaterFixture, FinalReportPendingWhenTheUpdaterIsDestroyedIsDropped)
{
    auto updater = std::make_unique<TestGenericUpdater> (*hid, catalogue, std::vector<uint16_t>{27});
    watch (*updater);
    updater->deviceId.set (plug (27, "T"));
    updater->current()->finish (State::Succeeded);
    watches.clear();
    updater.reset();
    testing_support::deliverPostedMessages(); // must not reach the destroyed updater
}
