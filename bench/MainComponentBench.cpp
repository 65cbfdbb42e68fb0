// The main component's device-list refresh (run on every arrival, removal and list change)
// with the session's 32 slots filled by emulated devices.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "MainComponentBenchRig.h"

#include <benchmark/benchmark.h>

// One refresh: the list built from the session, the HID registry, the switchers and the USB
// watch, the selection checked against it, the overlay and the frame colour set. Case 0 with
// nothing selected; case 1 with a microphone selected and shown (its firmware checked against
// the known-firmware list, without asking the device).
static void BM_MainComponent_RefreshDeviceList (benchmark::State& state)
{
    MainComponentBenchRig rig;
    const int listed = rig.listed();
    if (state.range (0) == 1)
        rig.engine->selectedDevice.set (makeDeviceKey (53, rig.mics[3]->deviceId()));

    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        rig.component->refreshDeviceList();
        used = allocation_counter::since (before);
    }
    state.counters["listed"] = listed;
    state.counters["allocations"] = (double)used.allocations;
    state.counters["selectionKept"] = rig.engine->selectedDevice.get() != MainComponent::noDeviceKey ? 1.0 : 0.0;
}
BENCHMARK (BM_MainComponent_RefreshDeviceList)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

#endif
