#include "AllocationCounter.h"
#include "ui/common/AppColours.h"

#include <benchmark/benchmark.h>

// Paint routines all over the GUI ask the palette for colours: a table read, never the heap.
static void BM_AppColoursGet (benchmark::State& state)
{
    allocation_counter::Snapshot spent;
    int id = 0;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        for (int i = 0; i < 64; ++i)
        {
            benchmark::DoNotOptimize (AppColours::get (id));
            id = id == 300 ? -10 : id + 1; // ids without a colour and outside the palette too
        }
        const auto used = allocation_counter::since (before);
        spent.allocations += used.allocations;
    }
    state.SetItemsProcessed (state.iterations() * 64);
    state.counters["allocs_per_get"] = benchmark::Counter (static_cast<double> (spent.allocations) / static_cast<double> (state.iterations() * 64));
}
BENCHMARK (BM_AppColoursGet);

// The page dots and on/off buttons make a gradient from a stop list in their paint routines.
static void BM_AppColoursMakeGradient (benchmark::State& state)
{
    const auto& stops = AppColours::getGradientColours (25);
    for (auto _ : state)
        benchmark::DoNotOptimize (AppColours::makeGradient (stops, {0.0f, 0.0f, 10.0f, 100.0f}, true));
}
BENCHMARK (BM_AppColoursMakeGradient);
