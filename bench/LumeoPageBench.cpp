// The Lumeo page over an engine with an emulated Lumeo receiver and its two transmitters:
// what a change of the session's device list costs the page, which rebuilds both of its
// transmitter sub-pages.

#if CORVANE_BENCH_HAS_EMULATORS

#include "WirelessPageBenchRig.h"
#include "ui/wireless/LumeoSettings.h"

#include <benchmark/benchmark.h>

// One device-list change of the session with the receiver page bound: both transmitter
// sub-pages are destroyed and built again, bound to their keys and laid out.
static void BM_LumeoPage_RebuildSubPagesOnDeviceListChange (benchmark::State& state)
{
    ReceiverPageBenchRig rig (106, WirelessTxThruDevice::lumeoTransmitterType());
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
