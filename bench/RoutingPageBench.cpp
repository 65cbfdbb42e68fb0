// The routing page over an emulated, synchronised four-channel console with the selected mix
// in custom mode: switching the selected mix with nine bound strips (each unbinds the old
// send, binds the new one and refreshes its fader and link button; the mode panel refreshes).

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "MainComponentBenchRig.h"

#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"
#include "support/MessageLoop.h"
#include "core/Session.h"
#include "sync/SyncMultiClient.h"
#include "sync/SyncTreePaths.h"
#include "ui/console/config/RoutingConfig.h"

#include <benchmark/benchmark.h>

// Everything up to the loop is untimed set-up; an iteration covers one mix switch plus the two
// allocation snapshots around it.
static void BM_RoutingPage_SwitchSelectedMix (benchmark::State& state)
{
    MainComponentBenchRig rig (0, 0);
    auto shaped = emulators::consoleShapedState();
    // Runs before the emulator is built from this state, and covers mixes 0 to 9, the same ten the
    // loop steps through, so no switch lands on a mix left in another mode.
    for (int m = 0; m < 10; ++m)
        getChildOfTypeAt (shaped, "MIXMINUSES", m).setProperty ("outputMixMinus", 2, nullptr);
    emulators::ConsoleEmulator console (shaped);
    emulators::HidConsoleEmulator consoleHid (rig.hid, console, emulators::HidConsoleEmulator::Options{"virtual-BENCH", 48, "BENCH-1", 0x0100, 125, 32});
    rig.engine->getHidDevices().scan();
    // The 48 here repeats the one in the emulator's options; change both together, or the key no
    // longer matches the emulated device.
    const auto key = makeDeviceKey (48, consoleHid.deviceId());
    rig.engine->selectedDevice.set (key);
    // A failed wait does not stop the benchmark: the result ends up in the "synced" counter, and 0
    // there means the timings were taken without a connected console.
    const bool synced = testing_support::runMessageLoopUntil ([&]
                                                              { return rig.engine->getSession().getDeviceState (key).console.connected.get(); });
    testing_support::pumpMessages (50);

    Property_Base<int> selectedMix{0};
    RoutingConfig page (rig.engine->getSession().getSyncClient(), rig.engine->selectedDevice, rig.engine->getHidDevices(), selectedMix);
    page.setSize (700, 640);
    page.active.set (true);

    int mix = 0;
    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        // Starts from the property's initial 0, so the first pass selects 1 and 9 wraps to 0: each
        // set is a real change.
        mix = (mix + 1) % 10;
        selectedMix.set (mix);
        // Overwritten on each pass, so the counter reports the last switch alone, not a sum or
        // average.
        used = allocation_counter::since (before);
    }

    int stripsShown = 0;
    for (int c = 0; c < RoutingConfig::MixesPanel::numStrips; ++c)
        stripsShown += page.getModePanel().getStrip (c).isVisible() ? 1 : 0;

    state.counters["allocations"] = (double)used.allocations;
    state.counters["stripsShown"] = stripsShown;
    state.counters["synced"] = synced ? 1.0 : 0.0;
}
BENCHMARK (BM_RoutingPage_SwitchSelectedMix)->Unit (benchmark::kMicrosecond);

#endif
