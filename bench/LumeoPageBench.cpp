// The Lumeo page over an engine with an emulated Lumeo receiver and its two transmitters:
// what a change of the session's device list costs the page, which rebuilds both of its
// transmitter sub-pages.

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
#include "ui/wireless/LumeoSettings.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"

#include <benchmark/benchmark.h>

namespace
{
/** An engine over the virtual computer with one Lumeo receiver (106) reporting two Lumeo
    transmitters (105), each with its own slot. */
struct LumeoPageBenchRig
{
    LumeoPageBenchRig()
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        folder = juce::File::createTempFile ("corvane-lumeo-bench");
        folder.createDirectory();
        audio->outputs = {{"Speakers"}};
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
        engine->getHidDevices().stopTimer();
        for (uint16_t product : {106})
        {
            emulators::WirelessUnitSpec unit;
            unit.productId = product;
            unit.serialNumber = "WP-" + juce::String (product);
            units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (hid, unit));
        }
        engine->getHidDevices().scan();
        rx = makeDeviceKey (106, units[0]->deviceId());
        auto& receiver = dynamic_cast<WirelessRxDevice&> (*engine->getSession().getDeviceState (rx).device);
        receiver.pollingEnabled.set (false);
        for (auto& relayed : receiver.transmitters)
        {
            dynamic_cast<WirelessTxThruDevice&> (relayed->transmitter()).transmitterType.set (WirelessTxThruDevice::lumeoTransmitterType);
            relayed->connected.set (true);
        }
    }

    ~LumeoPageBenchRig()
    {
        engine.reset();
        units.clear();
        settings.reset();
        watcher.reset();
        folder.deleteRecursively();
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }

    juce::File folder;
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
} // namespace

// One device-list change of the session with the receiver page bound: both transmitter
// sub-pages are destroyed and built again, bound to their keys and laid out.
static void BM_LumeoPage_RebuildSubPagesOnDeviceListChange (benchmark::State& state)
{
    LumeoPageBenchRig rig;
    auto page = makeLumeoSettings (rig.engine->getSession(), rig.startDiagnostics, rig.powerTarget, rig.engine->getPellan2DiskFormatter(), rig.pageHidden);
    page->deviceKey.set (rig.rx);
    page->setSize (700, page->getHeight());
    if (page->getTransmitterPage (0) == nullptr || page->getTransmitterPage (1) == nullptr)
    {
        state.SkipWithError ("the receiver's transmitters have no sub-pages");
        return;
    }
    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        rig.engine->getSession().deviceListChanged (rig.rx);
        page->setSize (700, page->getHeight());
        benchmark::DoNotOptimize (page->getTransmitterPage (1));
        used = allocation_counter::since (before);
    }
    state.counters["allocations"] = (double)used.allocations;
    state.counters["height"] = page->getHeight();
}
BENCHMARK (BM_LumeoPage_RebuildSubPagesOnDeviceListChange)->Unit (benchmark::kMicrosecond);

#endif
