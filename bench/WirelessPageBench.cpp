// The Pellan2 page over an engine with an emulated Pellan2 receiver and transmitter:
// building and binding the page, one repaint of it, and a polled value's way to the screen.

#if CORVANE_BENCH_HAS_EMULATORS

#include "WirelessPageBenchRig.h"
#include "devices/WirelessDevice.h"
#include "ui/wireless/Pellan2Settings.h"

#include <benchmark/benchmark.h>

namespace
{
/** One Pellan2 receiver (46) and transmitter (45). */
struct WirelessPageBenchRig : BenchEngineRig
{
    WirelessPageBenchRig()
        : BenchEngineRig ("corvane-wireless-bench")
    {
        const auto keys = plug ({46, 45});
        rx = keys[0];
        tx = keys[1];
        engine->getSession().getDeviceState (tx).wireless.storagePath.set (folder.getFullPathName());
    }

    std::unique_ptr<Pellan2Settings> makePage()
    {
        auto page = std::make_unique<Pellan2Settings> (engine->getSession(), startDiagnostics, powerTarget,
                                                       engine->getPellan2DiskFormatter(), pageHidden);
        page->setSize (700, 276);
        return page;
    }

    BaseSessionInfo::UID rx, tx;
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
