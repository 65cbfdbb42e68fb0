// The Varnel page over an engine with an emulated Varnel receiver and its two Varnel
// transmitters: what binding the receiver costs (build, bind, first paint, both sub-pages
// included), and what a change of the session's device list costs the bound page, which
// rebuilds both sub-pages.

#if CORVANE_BENCH_HAS_EMULATORS

#include "WirelessPageBenchRig.h"
#include "ui/wireless/VarnelSettings.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr uint16_t varnelReceiver = 88, varnelTransmitter = 86;
constexpr int pageWidth = 900;
} // namespace

// A new page, bound to the receiver, laid out and painted once into an image.
static void BM_VarnelPage_BindReceiverWithTwoSubPages (benchmark::State& state)
{
    ReceiverPageBenchRig rig (varnelReceiver, varnelTransmitter);
    allocation_counter::Snapshot used;
    int height = 0;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        auto page = makeVarnelSettings (rig.engine->getSession(), rig.startDiagnostics, rig.powerTarget, rig.engine->getPellan2DiskFormatter(), rig.pageHidden);
        page->deviceKey.set (rig.rx);
        page->setSize (pageWidth, page->getHeight());
        auto image = page->createComponentSnapshot (page->getLocalBounds());
        benchmark::DoNotOptimize (image);
        used = allocation_counter::since (before);
        if (page->getTransmitterPage (0) == nullptr || page->getTransmitterPage (1) == nullptr)
        {
            state.SkipWithError ("the receiver's transmitters have no sub-pages");
            return;
        }
        height = page->getHeight();
    }
    state.counters["allocations"] = (double)used.allocations;
    state.counters["height"] = height;
}
BENCHMARK (BM_VarnelPage_BindReceiverWithTwoSubPages)->Unit (benchmark::kMillisecond);

// One device-list change of the session with the receiver page bound: both sub-pages are
// destroyed and built again, bound to their keys and laid out.
static void BM_VarnelPage_RebuildSubPagesOnDeviceListChange (benchmark::State& state)
{
    ReceiverPageBenchRig rig (varnelReceiver, varnelTransmitter);
    auto page = makeVarnelSettings (rig.engine->getSession(), rig.startDiagnostics, rig.powerTarget, rig.engine->getPellan2DiskFormatter(), rig.pageHidden);
    page->deviceKey.set (rig.rx);
    page->setSize (pageWidth, page->getHeight());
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
        page->setSize (pageWidth, page->getHeight());
        benchmark::DoNotOptimize (page->getTransmitterPage (1));
        used = allocation_counter::since (before);
    }
    state.counters["allocations"] = (double)used.allocations;
    state.counters["height"] = page->getHeight();
}
BENCHMARK (BM_VarnelPage_RebuildSubPagesOnDeviceListChange)->Unit (benchmark::kMillisecond);

#endif
