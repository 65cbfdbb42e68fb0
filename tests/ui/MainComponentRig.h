#pragma once

// The main component over a real engine: virtual HID and USB backends with emulated devices
// plugged in, the test audio device type, settings in a folder of their own and a manual
// clock for the selection watchdog.

#include "ui/shell/CorvaneDevice.h"
#include "ui/shell/DeviceComponent.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/MainComponent.h"
#include "ui/shell/SidebarPanel.h"

#include "core/ApplicationSettings.h"
#include "core/ConsoleSyncRecords.h"
#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/OutputDeviceWatcher.h"
#include "core/UsbDeviceWatch.h"
#include "devices/KnownFirmware.h"
#include "devices/WirelessDevice.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxDevice.h"
#include "devices/usbmic/UsbParameterDevice.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "switcher/ZantorDevices.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/shell/DeviceComponent.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/SidebarPanel.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"

#include "support/ComponentClicks.h"
#include "support/DeviceRequests.h"
#include "support/MessageLoop.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** Clicks the sidebar tile of `key` with the mouse; false when there is none. */
inline bool clickSidebarTile (MainComponent& main, BaseSessionInfo::UID key)
{
    DeviceComponent* tile = nullptr;
    for (auto* t : main.getSidebar().getDeviceList().getTiles())
        if (t->key == key)
            tile = t;
    if (tile == nullptr)
        return false;
    testing_support::pressAndRelease (*tile);
    testing_support::deliverPostedMessages();
    return true;
}

/** Presses the settings button of the selected transmitter's tile, which opens its settings
    page; false when the tile shows no settings button. */
inline bool clickTileSettingsButton (MainComponent& main, BaseSessionInfo::UID key)
{
    for (auto* t : main.getSidebar().getDeviceList().getTiles())
        if (auto* tile = dynamic_cast<CorvaneDevice*> (t); tile != nullptr && tile->key == key)
        {
            if (!tile->getSettingsButton().isVisible())
                return false;
            testing_support::pressAndRelease (tile->getSettingsButton());
            testing_support::deliverPostedMessages();
            return true;
        }
    return false;
}

/** Returns true when a component and every parent below `top` are visible (`top` itself
    need not be on the desktop). */
inline bool isShownWithin (const juce::Component& top, const juce::Component& c)
{
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
    {
        if (p == &top)
            return true;
        if (!p->isVisible())
            return false;
    }
    return false;
}

/** Builds the engine at once and the main component on request (tests plug devices first). */
class MainComponentRig : public ::testing::Test
{
protected:
    using UID = BaseSessionInfo::UID;

    MainComponentRig()
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        audio->outputs = {{"Speakers"}};
        watcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{"Ulbrek", "Zeltra"}, audioSource(), 0);
        settings = std::make_unique<ApplicationSettings> (*watcher, folder.dir);
        // Switchers arrive through discoverSwitcher only: live discovery would drop them.
        settings->ZantorDiscoveryAdapters.set ("off");
    }

    ~MainComponentRig() override
    {
        component.reset();
        engine.reset();
        consoleHids.clear();
        consoles.clear();
        mics.clear();
        units.clear();
        settings.reset();
        watcher.reset();
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }

    OutputDeviceWatcher::DeviceSource audioSource()
    {
        return {[s = audio]
                { return std::make_unique<emulators::TestAudioDeviceType> (s); },
                {}};
    }

    /** Builds the engine (with `updater` as its application updater) over the virtual computer. */
    CorvaneEngine& startEngine (CorvaneAppUpdater* updater = nullptr)
    {
        CorvaneEngine::Environment env;
        env.hidBackend = &hidBackend;
        env.usbBackend = &usbBackend;
        env.makeAudioDeviceTypes = emulators::makeTestAudioDeviceTypes (audio);
        env.makeFirmwareUpdater = makeFirmwareUpdater;
        env.wirelessJobClock = wirelessJobClock;
        engine = std::make_unique<CorvaneEngine> (*settings, updater != nullptr ? *updater : appUpdater, catalogue, suspended, env);
        hid().stopTimer(); // the tests scan when they want the registry to look
        return *engine;
    }

    /** Returns a new application updater that lives as long as the rig; an update it runs
        stays in the rig's folder and shows nothing. */
    CorvaneAppUpdater& makeUpdater (const juce::String& manifest, const juce::String& skipped)
    {
        AppUpdaterEnvironment environment;
        environment.desktopFolder = folder.dir.getChildFile ("Desktop");
        environment.opener = &updateOpener;
        updaters.push_back (std::make_unique<CorvaneAppUpdater> (manifest, skipped, "2.0.56", environment));
        return *updaters.back();
    }

    MainComponent& makeComponent()
    {
        if (engine == nullptr)
            startEngine();
        component = std::make_unique<MainComponent> (*engine, engine->getSession(), *settings, *watcher, modalWindowShown, restart,
                                                     engine->getConsoleRecords(), frameColour, clock);
        return *component;
    }

    /** The engine's registry (the engine is built first when needed). */
    HidDevices& hid()
    {
        if (engine == nullptr)
            startEngine();
        return engine->getHidDevices();
    }
    CorvaneSession& session() { return engine->getSession(); }

    /** Plugs a USB microphone and scans; returns its key. */
    UID plugMic (uint16_t productId, const juce::String& serial)
    {
        hid();
        mics.push_back (std::make_unique<emulators::UsbMicEmulator> (hidBackend, productId, 0x0100, serial));
        hid().scan();
        settleDeviceRequests();
        return makeDeviceKey (productId, mics.back()->deviceId());
    }

    /** Plugs a wireless unit and scans; returns its key. */
    UID plugUnit (uint16_t productId, const juce::String& serial, bool scan = true)
    {
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = productId;
        unitDescription.serialNumber = serial;
        hid();
        units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (hidBackend, unitDescription));
        if (scan)
        {
            hid().scan();
            settleDeviceRequests();
        }
        return makeDeviceKey (productId, units.back()->deviceId());
    }

    /** Plugs an emulated console and scans; returns its key. */
    UID plugConsole (uint16_t productId, const juce::String& serial, uint16_t version = 0x0100)
    {
        hid();
        consoles.push_back (std::make_unique<emulators::ConsoleEmulator> (emulators::consoleShapedState()));
        consoleHids.push_back (std::make_unique<emulators::HidConsoleEmulator> (
            hidBackend, *consoles.back(), emulators::HidConsoleEmulator::Options{"virtual-" + serial, productId, serial, version, 125, 32}));
        hid().scan();
        return makeDeviceKey (productId, consoleHids.back()->deviceId());
    }

    /** Starts the engine, plugs a console, builds the main component at its standard size and
        selects the console by its sidebar tile, as a user would; returns its key once the
        console is synchronised, or nothing when the tile or the console never answered. */
    std::optional<UID> openConsoleFromSidebar (uint16_t productId, const juce::String& serial, uint16_t version = 0x0100)
    {
        startEngine();
        const auto key = plugConsole (productId, serial, version);
        auto& main = makeComponent();
        main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
        testing_support::deliverPostedMessages();
        if (!clickSidebarTile (main, key))
            return std::nullopt;
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return session().getDeviceState (key).console.connected.get(); },
                                                   10000))
            return std::nullopt;
        testing_support::deliverPostedMessages();
        return key;
    }

    /** Starts the engine, plugs a console, builds the main component at its standard size
        with that console selected and synchronised, and opens the configuration of
        `channel`; false when the console never synchronised. */
    bool openConsoleChannel (uint16_t productId, const juce::String& serial, int channel)
    {
        startEngine();
        const auto key = plugConsole (productId, serial);
        auto& c = makeComponent();
        c.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
        engine->selectedDevice.set (key);
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return session().getDeviceState (key).console.connected.get(); },
                                                   10000))
            return false;
        testing_support::deliverPostedMessages();
        c.openChannelConfig (channel);
        return true;
    }

    /** Waits until everything the application sent the last console so far has arrived and
        returns the changes it heard since the last call, then forgets them. A pause in what
        arrives says nothing under load; the wait is a marker written last on the session's
        side, and the link keeps order. */
    std::vector<juce::String> takeConsoleChanges()
    {
        auto& console = *consoles.back();
        // Writes still queued on the message loop reach the session's tree first.
        EXPECT_TRUE (testing_support::deliverPostedMessages());
        const auto marker = ++deliveryMarkers;
        session().getSyncClient().getRoot().setProperty (deliveryMarkerId, marker, nullptr);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return (int)console.getRoot().getProperty (deliveryMarkerId, 0) == marker; },
                                                           consoleDrainTimeoutMs))
            << "the console never heard the marker";

        std::vector<juce::String> changes;
        for (const auto& change : console.receivedChanges)
            if (!change.contains (deliveryMarkerId.toString() + "="))
                changes.push_back (change);
        console.receivedChanges.clear();
        return changes;
    }

    /** Waits until what the application wrote to the last console so far has arrived (at
        start-up the records hand it the defaults of the properties it lacks, a burst the link
        spreads over seconds), then forgets what it heard. */
    void waitUntilTheConsoleIsQuiet() { juce::ignoreUnused (takeConsoleChanges()); }

    /** Waits, bounded, until the devices have what was asked of them so far: the session
        asks no arrived unit any more whether it waits for an update, and no device object
        (a receiver's relayed transmitters included) has requests queued or running. Every
        read of what a device received, and every look at a slot after an arrival, comes
        after it. */
    void settleDeviceRequests()
    {
        if (engine == nullptr)
            return;
        auto settled = [this]
        { return testing_support::deviceRequestsSettled (session()); };
        // What the requests posted back reaches the records before the test looks; an
        // arrival's posted step may start the objects' reads, so look again after it.
        bool done = false;
        for (int round = 0; round < 10 && !done; ++round)
        {
            EXPECT_TRUE (testing_support::runMessageLoopUntil (settled, 10000)) << "the devices' requests settle";
            testing_support::deliverPostedMessages();
            done = settled();
        }
        EXPECT_TRUE (done) << "the devices' requests settle";
    }

    bool anyDeviceRequestsLeft() { return testing_support::deviceRequestsLeft (session()); }

    /** Returns the key a device will have once plugged. */
    static UID keyFor (uint16_t productId, const juce::String& serial)
    {
        return makeDeviceKey (productId, HidDevices::makeDeviceId (makerUsbVendorId, productId, serial));
    }

    /** Announces a switcher on the network, as discovery would. */
    void discoverSwitcher (const juce::String& address, const juce::String& name, const juce::String& version)
    {
        session().getZantorDevices().applyReplies (
            {{address, "<zantor name=\"" + name + "\" serial_no=\"S-" + name + "\" sw_version=\"" + version + "\"/>", ZantorDevices::wiredLinkLocal}});
    }

    /** Plugs a USB device of the maker's watched product and lets the detector look. */
    void plugUsb (const juce::String& description, const juce::String& serial)
    {
        usbBackend.plug (Usb::makeDevice (description, serial, juce::String::toHexString (makerUsbVendorId), "006d", "0100"));
        engine->getUsbWatch().getDetector().timerCallback();
    }

    std::vector<UID> listed() { return getConnectedDeviceList (session(), hid(), engine->getUsbWatch()); }

    testing_support::TempDirectory folder{"corvane-main"};
    std::shared_ptr<emulators::TestAudioSystem> audio = std::make_shared<emulators::TestAudioSystem>();
    emulators::VirtualHidBackend hidBackend;
    emulators::VirtualUsbBackend usbBackend;
    std::unique_ptr<OutputDeviceWatcher> watcher;
    std::unique_ptr<ApplicationSettings> settings;
    CorvaneAppUpdater appUpdater{"", "", "2.0.56"};
    /** Shows nothing of what the rig's updaters unpack. */
    struct SilentOpener final : DesktopOpener
    {
        bool openFolder (const juce::File&) override { return true; }
        bool openWebAddress (const juce::String&) override { return true; }
    } updateOpener;
    std::vector<std::unique_ptr<CorvaneAppUpdater>> updaters;
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false};
    Property_Base<bool> suspended{false};
    std::vector<std::unique_ptr<emulators::UsbMicEmulator>> mics;
    std::vector<std::unique_ptr<emulators::WirelessUnitEmulator>> units;
    std::vector<std::unique_ptr<emulators::ConsoleEmulator>> consoles;
    std::vector<std::unique_ptr<emulators::HidConsoleEmulator>> consoleHids;
    /** Builds the engine's firmware updater (empty: the standard one). */
    std::function<std::unique_ptr<GenericFirmwareUpdater> (HidDevices&, FirmwareDataOTA&)> makeFirmwareUpdater;
    std::unique_ptr<CorvaneEngine> engine;

    /** The longest wait for what was sent to reach the console. */
    static constexpr int consoleDrainTimeoutMs = 10000;
    const juce::Identifier deliveryMarkerId{"testDeliveryMarker"};
    int deliveryMarkers = 0;

    ManualClock clock;
    /** The wireless jobs' clock, set before the engine is built (nullptr: the system's). */
    Clock* wirelessJobClock = nullptr;
    Property_Base<bool> modalWindowShown{false};
    Property_Base<juce::Colour> frameColour;
    sigslot::signal<> restart;
    std::unique_ptr<MainComponent> component;
};
