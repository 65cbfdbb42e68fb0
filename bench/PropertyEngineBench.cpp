// The property engine relinking after the console selects another channel, on a mirror of
// a console-sized state with the engine's shared console records on the same tree.

#if CORVANE_BENCH_HAS_EMULATORS

#include "PropertyEngineBenchRig.h"

#include <benchmark/benchmark.h>

using PropertyEngineBench = PropertyEngineBenchRig;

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
