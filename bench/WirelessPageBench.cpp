// The Pellan2 page over an engine with an emulated Pellan2 receiver and transmitter:
// building and binding the page, one repaint of it, and a polled value's way to the screen.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "core/ApplicationSettings.h"
#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "core/DeviceFactoryTable.h"
#include "core/OutputDeviceWatcher.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "devices/KnownFirmware.h"
#include "devices/WirelessDevice.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/wireless/Pellan2Settings.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"

#include <benchmark/benchmark.h>

namespace
{
/** An engine over the virtual computer with one Pellan2 receiver (46) and transmitter (45). */
struct WirelessPageBenchRig
{
    WirelessPageBenchRig()
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        folder = juce::File::createTempFile ("corvane-wireless-bench");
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
        for (uint16_t product : {46, 45})
        {
            emulators::WirelessUnitSpec unit;
            unit.productId = product;
            unit.serialNumber = "WP-" + juce::String (product);
            units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (hid, unit));
        }
        engine->getHidDevices().scan();
        rx = makeDeviceKey (46, units[0]->deviceId());
        tx = makeDeviceKey (45, units[1]->deviceId());
        engine->getSession().getDeviceState (tx).wireless.storagePath.set (folder.getFullPathName());
    }

    ~WirelessPageBenchRig()
    {
        engine.reset();
        units.clear();
        settings.reset();
        watcher.reset();
        folder.deleteRecursively();
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }

    std::unique_ptr<Pellan2Settings> makePage()
    {
        auto page = std::make_unique<Pellan2Settings> (engine->getSession(), startDiagnostics, powerTarget,
                                                       engine->getPellan2DiskFormatter(), pageHidden);
        page->setSize (700, 276);
        return page;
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
    BaseSessionInfo::UID rx, tx;
    sigslot::signal<> startDiagnostics;
    Property_Base<BaseSessionInfo::UID> powerTarget{emptySessionKey};
    Property_Base<bool> pageHidden{false};
};
} // namespace

// Building the page and binding it to a receiver (case 0) or a transmitter (case 1), then
// letting it go: what a first selection of a Pellan2 unit costs.
static void BM_Pellan2Page_BuildAndBind (benchmark::State& state)
{
    WirelessPageBenchRig rig;
    const auto key = state.range (0) == 0 ? rig.rx : rig.tx;
    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        auto page = rig.makePage();
        page->deviceKey.set (key);
        benchmark::DoNotOptimize (page->getHeight());
        page.reset();
        used = allocation_counter::since (before);
    }
    state.counters["allocations"] = (double)used.allocations;
}
BENCHMARK (BM_Pellan2Page_BuildAndBind)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// One full repaint of the bound page at 700 pixels wide, into an image.
static void BM_Pellan2Page_Repaint (benchmark::State& state)
{
    WirelessPageBenchRig rig;
    auto page = rig.makePage();
    page->deviceKey.set (state.range (0) == 0 ? rig.rx : rig.tx);
    page->setSize (700, page->getHeight());
    for (auto _ : state)
    {
        auto image = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_Pellan2Page_Repaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// A battery value stored by the device object's poll, through the slot to the indicator,
// and the indicator drawn.
static void BM_Pellan2Page_PolledValueToScreen (benchmark::State& state)
{
    WirelessPageBenchRig rig;
    auto page = rig.makePage();
    page->deviceKey.set (rig.rx);
    page->setSize (700, page->getHeight());
    auto& device = dynamic_cast<WirelessDevice&> (*rig.engine->getSession().getDeviceState (rig.rx).device);
    auto& indicator = page->getBatteryIndicator();
    uint8_t level = 10;
    for (auto _ : state)
    {
        level = (uint8_t)(level == 90 ? 10 : level + 1);
        device.batteryLevel.set (level);
        auto image = indicator.createComponentSnapshot (indicator.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.counters["shown"] = indicator.level.get();
}
BENCHMARK (BM_Pellan2Page_PolledValueToScreen)->Unit (benchmark::kMicrosecond);

#endif
