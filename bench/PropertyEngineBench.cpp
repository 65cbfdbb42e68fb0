// The property engine relinking after the console selects another channel, on a mirror of
// a console-sized state with the engine's shared console records on the same tree.

#if CORVANE_BENCH_HAS_EMULATORS

#include "core/ConsoleSyncRecords.h"
#include "core/CorvanePropertyEngine.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"

#include <benchmark/benchmark.h>

namespace
{
struct PropertyEngineBench
{
    PropertyEngineBench()
    {
        hid.stopTimer();
        client.addConnection (link);
        link->connect();
        link->deliverPending();
        client.dispatchPendingMessages();
        records = std::make_unique<ConsoleSyncRecords> (client);
        engine = std::make_unique<CorvanePropertyEngine> (client, session, selectedDevice);
        selectedDevice.set ({1, DeviceClass::halvex});
    }

    ~PropertyEngineBench()
    {
        engine.reset();
        records.reset();
    }

    emulators::ConsoleEmulator console{emulators::ConsoleEmulator::realisticState()};
    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    Property_Base<bool> suspended{false};
    Session session{hid, suspended};
    SyncMultiClient& client = session.getSyncClient();
    std::shared_ptr<emulators::EmulatedSyncLink> link = console.openLink();
    Property_Base<BaseSessionInfo::UID> selectedDevice{BaseSessionInfo::UID{}};
    std::unique_ptr<ConsoleSyncRecords> records;
    std::unique_ptr<CorvanePropertyEngine> engine;
};
} // namespace

// One channel change arriving in the mirror: the current channel moves, the source view is
// rebuilt and every link to the console's records is made again.
static void BM_PropertyEngine_RelinkAfterChannelChange (benchmark::State& state)
{
    PropertyEngineBench bench;
    auto system = bench.client.getRoot().getChildWithName ("SYSTEM");
    int channel = 1;

    for (auto _ : state)
    {
        channel = channel == 1 ? 2 : 1;
        system.setProperty ("systemChannelSelected", channel, nullptr);
        benchmark::DoNotOptimize (bench.engine->selectedChannel.get());
    }

    state.counters["linked"] = bench.engine->isLinked() ? 1.0 : 0.0;
}
BENCHMARK (BM_PropertyEngine_RelinkAfterChannelChange)->Unit (benchmark::kMicrosecond);

#endif
