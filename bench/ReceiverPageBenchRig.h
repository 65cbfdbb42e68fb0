/*
 * Builds an engine on virtual HID, USB and audio backends, plugs in one emulated receiver and
 * scans once, so the device is there when the constructor returns. Transmitter state is then set
 * directly on the receiver's device object, with its polling off. Teardown follows the references
 * between the parts, and the process-wide lists are reset at both ends.
 */
#pragma once

// A receiver page's bench: an engine over the virtual computer with an emulated receiver
// whose two transmitters have slots of their own, as the receiver reports them.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "core/ApplicationSettings.h"
#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "core/DeviceFactoryTable.h"
#include "core/OutputDeviceWatcher.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "devices/KnownFirmware.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxThruDevice.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"

#include <benchmark/benchmark.h>

/** An engine over the virtual computer with one receiver reporting two transmitters of
    one type, each with its own slot. */
struct ReceiverPageBenchRig
{
    // The receiver product must be one that the engine turns into a WirelessRxDevice with
    // WirelessTxThruDevice transmitters; otherwise the reference casts below throw std::bad_cast.
    ReceiverPageBenchRig (uint16_t receiverProduct, uint16_t transmitterType)
    {
        // This list and the supported models live outside the rig, so they are reset here and
        // again in the destructor to keep one rig's state from reaching the next.
        setKnownFirmwareList ({});
        SupportedModels::reset();
        // createTempFile only picks an unused name; the directory has to be created before the
        // settings are given it.
        folder = juce::File::createTempFile ("corvane-receiver-page-bench");
        folder.createDirectory();
        audio->outputs = {{"Speakers"}};
        // The lambda captures the shared pointer by value, so the audio system lives at least as
        // long as the source that makes device types from it.
        OutputDeviceWatcher::DeviceSource source{[s = audio]
                                                 { return std::make_unique<emulators::TestAudioDeviceType> (s); },
                                                 {}};
        watcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{"Ulbrek", "Zeltra"}, source, 0);
        settings = std::make_unique<ApplicationSettings> (*watcher, folder);
        CorvaneEngine::Environment env;
        env.hidBackend = &hid;
        env.usbBackend = &usb;
        env.makeAudioDeviceTypes = emulators::makeTestAudioDeviceTypes (audio);
        engine = std::make_unique<CorvaneEngine> (*settings, appUpdater, catalogue, suspended, env);
        // Stops the periodic scan; the explicit scan below, made once the unit is plugged in, is
        // what finds it.
        engine->getHidDevices().stopTimer();
        emulators::WirelessUnitSpec unit;
        unit.productId = receiverProduct;
        unit.serialNumber = "WP-" + juce::String (receiverProduct);
        units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (hid, unit));
        engine->getHidDevices().scan();
        rx = makeDeviceKey (receiverProduct, units[0]->deviceId());
        auto& receiver = dynamic_cast<WirelessRxDevice&> (*engine->getSession().getDeviceState (rx).device);
        receiver.pollingEnabled.set (false);
        // The type is set before the connected flag, so whatever reacts to the connection already
        // finds the type in place.
        for (auto& relayed : receiver.transmitters)
        {
            dynamic_cast<WirelessTxThruDevice&> (relayed->transmitter()).transmitterType.set (transmitterType);
            relayed->connected.set (true);
        }
    }

    ~ReceiverPageBenchRig()
    {
        // The order matters: units is declared after engine, so default destruction would remove
        // the emulated unit while the engine still ran. The settings were built on the watcher and
        // go before it, and the folder is deleted once nothing here uses it.
        engine.reset();
        units.clear();
        settings.reset();
        watcher.reset();
        folder.deleteRecursively();
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }

    juce::File folder;
    // Initialised here because the constructor body fills in its outputs straight away.
    std::shared_ptr<emulators::TestAudioSystem> audio = std::make_shared<emulators::TestAudioSystem>();
    emulators::VirtualHidBackend hid;
    emulators::VirtualUsbBackend usb;
    std::unique_ptr<OutputDeviceWatcher> watcher;
    std::unique_ptr<ApplicationSettings> settings;
    CorvaneAppUpdater appUpdater{"", "", "2.0.56"};
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false};
    Property_Base<bool> suspended{false};
    std::unique_ptr<CorvaneEngine> engine;
    std::vector<std::unique_ptr<emulators::WirelessUnitEmulator>> units;
    BaseSessionInfo::UID rx;
    sigslot::signal<> startDiagnostics;
    Property_Base<BaseSessionInfo::UID> powerTarget{emptySessionKey};
    Property_Base<bool> pageHidden{false};
};

#endif
