#pragma once

// The firmware update window over real device objects: the HID registry on the virtual
// backend with emulated units, the session, the wireless backup and factory reset jobs on a
// background thread that is never started (the tests run their slices), and either the
// test updater behind the generic updater (its signals played by the test) or the real
// generic updater with a stored Rimbel image. The window is on the desktop, over a parent
// component of its own.

#include "../core/FirmwareUpdaterTestSupport.h"
#include "../update/FirmwareTestRig.h"

#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/Session.h"
#include "core/wireless/Pellan2BackUp.h"
#include "core/wireless/Pellan2FactoryResetter.h"
#include "devices/KnownFirmware.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "emulators/firmware/BootloaderEmulator.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/update/FirmwareUpdateLookAndFeel.h"
#include "ui/update/FirmwareUpdateRows.h"
#include "ui/update/FirmwareUpdateWindow.h"
#include "update/FirmwareDataOTA.h"

#include "support/MessageLoop.h"
#include "support/SessionArrivals.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

class FirmwareWindowRig : public ::testing::Test
{
protected:
    using UID = BaseSessionInfo::UID;
    using Component = FirmwareUpdateComponent;
    using State = FirmwareUpdater::State;

    FirmwareWindowRig()
    {
        SupportedModels::reset();
        setKnownFirmwareList (knownList());
        setFirmwareImageProvider (&images);
        images.add ({"Rimbel_v1.2.1.bin", 106496}, {1, 2, 1});
        hid = std::make_unique<HidDevices> (backend);
        hid->stopTimer(); // the tests scan, or start the timer, when the registry should look
        parent.setSize (900, 700);
        parent.addToDesktop (0);
        parent.setVisible (true);
    }

    ~FirmwareWindowRig() override
    {
        window.reset();
        session.reset();
        resetter.reset();
        backUp.reset();
        updater.reset();
        onlineCatalogue.reset();
        testing_support::deliverPostedMessages();
        mics.clear();
        units.clear();
        rimbels.clear();
        hid.reset();
        setFirmwareImageProvider (nullptr);
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }

    /** Newest firmware known for the products the tests plug: every one of them may be offered. */
    static std::vector<KnownFirmware> knownList()
    {
        std::vector<KnownFirmware> list;
        for (uint16_t p : {35, 74, 46, 45, 90, 105, 106, 86, 88})
            list.push_back ({p, {1, 2, 1}});
        return list;
    }

    /** The test updater serves these products; the others get none. */
    void useTestUpdater (std::vector<uint16_t> served = {35, 74, 46, 45, 90, 105, 106, 88})
    {
        auto u = std::make_unique<TestGenericUpdater> (*hid, catalogue, std::move (served));
        testUpdater = u.get();
        updater = std::move (u);
    }

    /** The real updaters, stepping fast, the Rimbel's stored image 1.2.1. */
    void useRealUpdater()
    {
        updater = std::make_unique<GenericFirmwareUpdater> (*hid, catalogueInUse(), FirmwareUpdaterTiming{&Clock::system(), 0.02});
    }

    /** A catalogue that may download from a local update service with this devices manifest;
        the window and the real updaters use it from now on. */
    void useOnlineCatalogue (const juce::String& serviceUrl, const juce::String& devicesManifest)
    {
        FirmwareDataOTA::DownloadOptions options;
        options.service = {serviceUrl};
        options.cacheFolder = downloads.dir.getChildFile ("firmware");
        options.intervalScale = 0.02;
        onlineCatalogue = std::make_unique<FirmwareDataOTA> (true, devicesManifest, juce::String(), juce::String(), false, false, options);
    }

    FirmwareDataOTA& catalogueInUse() { return onlineCatalogue != nullptr ? *onlineCatalogue : catalogue; }

    /** Builds the session, the jobs and the window (after the devices the test plugs first). */
    Component& build()
    {
        if (updater == nullptr)
            useTestUpdater();
        session = std::make_unique<Session> (*hid, *updater, suspended, 300);
        backUp = std::make_unique<Pellan2BackUp> (*hid, jobThread, clock);
        resetter = std::make_unique<Pellan2FactoryResetter> (*hid, jobThread, clock, presets.dir);
        for (WirelessJob* job : {(WirelessJob*)backUp.get(), (WirelessJob*)resetter.get()})
            job->setPoster ([this] (std::function<void()> call)
                            { posted.push_back (std::move (call)); });
        backUp->setVolumeProvider (&volumes);
        backUp->setDestinationParent (desktop.dir);
        window = std::make_unique<FirmwareUpdateWindow> (*session, *hid, *updater, *backUp, *resetter, catalogueInUse());
        settleArrivals();
        return window->getContent();
    }

    /** Lets the registry look, then waits for the session's arrivals (see settleArrivals). */
    void scanAndSettle()
    {
        hid->scan();
        settleArrivals();
    }

    /** Waits, bounded, until the session has asked every unit that arrived whether it waits
        for an update and has gone on with its arrival; nothing before the session exists. */
    void settleArrivals() { testing_support::settleSessionArrivals (session.get()); }

    Component& content() { return window->getContent(); }

    void openWindow() { window->open (parent); }

    /** Runs the jobs' posted calls. */
    void deliverJobCalls()
    {
        while (!posted.empty())
        {
            auto call = std::move (posted.front());
            posted.pop_front();
            call();
        }
    }

    /** Plugs a bare HID device and scans. */
    int plugBare (uint16_t productId, const juce::String& serial, uint16_t release = 0x0100)
    {
        emulators::VirtualHidDeviceDescription deviceDescription;
        deviceDescription.path = "bare-" + serial;
        deviceDescription.productId = productId;
        deviceDescription.serialNumber = serial;
        deviceDescription.releaseNumber = release;
        backend.plug (deviceDescription);
        scanAndSettle();
        return HidDevices::makeDeviceId (makerUsbVendorId, productId, serial);
    }

    void unplugBare (const juce::String& serial)
    {
        backend.unplug ("bare-" + serial);
        hid->scan();
    }

    UID plugMic (uint16_t productId, const juce::String& serial, uint16_t release = 0x0100)
    {
        mics.push_back (std::make_unique<emulators::UsbMicEmulator> (backend, productId, release, serial));
        scanAndSettle();
        return makeDeviceKey (productId, mics.back()->deviceId());
    }

    UID plugUnit (uint16_t productId, const juce::String& serial, uint16_t release = 0x0100)
    {
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = productId;
        unitDescription.serialNumber = serial;
        unitDescription.releaseNumber = release;
        units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription));
        scanAndSettle();
        return makeDeviceKey (productId, units.back()->deviceId());
    }

    UID plugRimbel (const juce::String& serial = "RB-1")
    {
        rimbels.push_back (std::make_unique<emulators::RimbelOtaEmulator> (backend, serial));
        scanAndSettle();
        return makeDeviceKey (35, rimbels.back()->deviceId());
    }

    Component::Item& row (UID key)
    {
        auto* r = content().findRow (key);
        if (r == nullptr)
            throw std::runtime_error ("no row for the key");
        return *r;
    }

    std::vector<UID> rowKeys()
    {
        std::vector<UID> keys;
        for (auto& r : content().getRows())
            keys.push_back (r->deviceKey);
        return keys;
    }

    /** Plays a whole update on the test updater: the image decision, a state report, the end. */
    void playUpdate (State finalState)
    {
        catalogue.noDownload();
        ASSERT_NE (testUpdater->current(), nullptr);
        testUpdater->current()->stateChanged (State::Updating);
        testUpdater->current()->finish (finalState);
        testing_support::deliverPostedMessages();
    }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> hid;
    firmware_test::SyntheticFirmwareImages images;
    // The service answered (with nothing on offer online): the rows' offers are known.
    FirmwareDataOTA catalogue{false, "{}", {}, {}, false, false};
    testing_support::TempDirectory downloads{"fw-window-downloads"};
    std::unique_ptr<FirmwareDataOTA> onlineCatalogue;
    Property_Base<bool> suspended{false};
    std::unique_ptr<GenericFirmwareUpdater> updater;
    TestGenericUpdater* testUpdater = nullptr;
    std::unique_ptr<Session> session;
    ManualClock clock{1000.0};
    juce::TimeSliceThread jobThread{"Corvane Background"};
    std::deque<std::function<void()>> posted;
    struct Volumes : VolumeSerialProvider
    {
        std::vector<DriveVolume> listDriveVolumes() override { return volumes; }
        std::vector<DriveVolume> volumes;
    } volumes;
    testing_support::TempDirectory desktop{"fw-window-desktop"};
    testing_support::TempDirectory presets{"fw-window-presets"};
    std::unique_ptr<Pellan2BackUp> backUp;
    std::unique_ptr<Pellan2FactoryResetter> resetter;
    juce::Component parent;
    std::unique_ptr<FirmwareUpdateWindow> window;
    std::vector<std::unique_ptr<emulators::UsbMicEmulator>> mics;
    std::vector<std::unique_ptr<emulators::WirelessUnitEmulator>> units;
    std::vector<std::unique_ptr<emulators::RimbelOtaEmulator>> rimbels;
};
