// Rebuilding every bridge of a console object after a full state: every switch of `synced`
// tears down and remakes all links and pulls every record value from the tree.

#if CORVANE_BENCH_HAS_EMULATORS

#include "devices/console/Halvex.h"
#include "devices/console/Quelby.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/EmulatedSyncLink.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"

#include <benchmark/benchmark.h>

namespace
{
/** A console-shaped state mirrored into a client over the in-memory link, and a console
    object on that client (its own HID link is never used here). */
template <typename Console>
struct BridgeBench
{
    BridgeBench()
    {
        devices.stopTimer();
        client.addConnection (link);
        link->connect();
        settle();
    }

    void settle()
    {
        link->deliverPending();
        client.dispatchPendingMessages();
    }

    /** The console sends its whole state again; the mirror's root is replaced. */
    void fullState()
    {
        console.receive (fullStateRequestMessage());
        settle();
    }

    /** What the console object does when `synced` changes after a full state. */
    void rebuildBridges()
    {
        object.synced = false;
        object.synced = true;
    }

    emulators::ConsoleEmulator console{emulators::consoleShapedState()};
    SyncMultiClient client;
    std::shared_ptr<emulators::EmulatedSyncLink> link = console.openLink();
    emulators::VirtualHidBackend backend;
    HidDevices devices{backend};
    Console object{client, devices};
};

template <typename Console>
void rebuildOnly (benchmark::State& state)
{
    BridgeBench<Console> bench;
    bench.rebuildBridges();

    for (auto _ : state)
        bench.rebuildBridges();
}

template <typename Console>
void fullStateThenRebuild (benchmark::State& state)
{
    BridgeBench<Console> bench;
    bench.rebuildBridges();

    for (auto _ : state)
    {
        bench.fullState();
        bench.rebuildBridges();
    }
}
} // namespace

// Four-channel console: 16 source, 9 channel, hosted source and channel, GUI bridge.
static void BM_ConsoleBridgesRebuildHalvex (benchmark::State& state)
{
    rebuildOnly<Halvex> (state);
}
BENCHMARK (BM_ConsoleBridgesRebuildHalvex)->Unit (benchmark::kMillisecond);

// Streaming console: 6 source, 6 channel and the GUI bridge, plus its six mirrored states.
static void BM_ConsoleBridgesRebuildQuelby (benchmark::State& state)
{
    rebuildOnly<Quelby> (state);
}
BENCHMARK (BM_ConsoleBridgesRebuildQuelby)->Unit (benchmark::kMillisecond);

// The whole step: the full state replaces the root (every view rebinds), then all bridges are rebuilt.
static void BM_ConsoleBridgesFullStateHalvex (benchmark::State& state)
{
    fullStateThenRebuild<Halvex> (state);
}
BENCHMARK (BM_ConsoleBridgesFullStateHalvex)->Unit (benchmark::kMillisecond);

#endif
