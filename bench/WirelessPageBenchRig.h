#pragma once

// The wireless pages' benchmarks: an engine over the virtual computer with emulated wireless
// units, and a receiver whose two transmitters have slots of their own, as it reports them.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "BenchEngineEnvironment.h"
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

#include <functional>
#include <initializer_list>
#include <vector>

/** An engine over the virtual computer (virtual HID and USB, the test audio system, settings
    in a folder of their own) into which wireless units are plugged. */
struct BenchEngineRig : BenchEngineEnvironment
{
    /** `beforeStart` may change the settings the engine starts with. */
    explicit BenchEngineRig (const char* folderName, const std::function<void (ApplicationSettings&)>& beforeStart = {})
        : BenchEngineEnvironment (folderName, "2.0.56")
    {
        if (beforeStart)
            beforeStart (*settings);
        SupportedModels::reset();
        engine = std::make_unique<CorvaneEngine> (*settings, appUpdater, catalogue, suspended, virtualComputer());
        engine->getHidDevices().stopTimer();
    }

    ~BenchEngineRig()
    {
        engine.reset();
        units.clear();
        setKnownFirmwareList ({});
    }

    /** Plugs emulated wireless units of these products, scans once and returns their keys. */
    std::vector<BaseSessionInfo::UID> plug (std::initializer_list<uint16_t> products)
    {
        for (auto product : products)
        {
            emulators::WirelessUnitDescription unit;
            unit.productId = product;
            unit.serialNumber = "WP-" + juce::String (product);
            units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (hid, unit));
        }
        engine->getHidDevices().scan();
        std::vector<BaseSessionInfo::UID> keys;
        auto i = units.size() - products.size();
        for (auto product : products)
            keys.push_back (makeDeviceKey (product, units[i++]->deviceId()));
        return keys;
    }

    std::unique_ptr<CorvaneEngine> engine;
    std::vector<std::unique_ptr<emulators::WirelessUnitEmulator>> units;
    sigslot::signal<> startDiagnostics;
    Property_Base<BaseSessionInfo::UID> powerTarget{emptySessionKey};
    Property_Base<bool> pageHidden{false};
};

/** One receiver reporting two transmitters of one type, each with its own slot. */
struct ReceiverPageBenchRig : BenchEngineRig
{
    ReceiverPageBenchRig (uint16_t receiverProduct, uint16_t transmitterType)
        : BenchEngineRig ("corvane-receiver-page-bench")
    {
        rx = plug ({receiverProduct}).front();
        auto& receiver = dynamic_cast<WirelessRxDevice&> (*engine->getSession().getDeviceState (rx).device);
        receiver.pollingEnabled.set (false);
        for (auto& relayed : receiver.transmitters)
        {
            dynamic_cast<WirelessTxThruDevice&> (relayed->transmitter()).transmitterType.set (transmitterType);
            relayed->connected.set (true);
        }
    }

    BaseSessionInfo::UID rx;
};

#endif
