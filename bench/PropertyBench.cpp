#include "AllocationCounter.h"
#include "sync/Property.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// Thousands of properties live at once (device objects, 32 session slots of state records):
// an unobserved one must cost its value and two pointers, and no heap at all.
template <typename T>
static void BM_PropertyUnconnected (benchmark::State& state)
{
    allocation_counter::Snapshot spent;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        {
            Property_Base<T> property;
            benchmark::DoNotOptimize (&property);
            property.set (T{});
            benchmark::DoNotOptimize (property.get());
        }
        const auto used = allocation_counter::since (before);
        spent.allocations += used.allocations;
        spent.bytes += used.bytes;
    }
    state.counters["allocs_per_property"] = benchmark::Counter (static_cast<double> (spent.allocations) / static_cast<double> (state.iterations()));
    state.counters["heap_bytes_per_property"] = benchmark::Counter (static_cast<double> (spent.bytes) / static_cast<double> (state.iterations()));
    state.counters["sizeof"] = static_cast<double> (sizeof (Property_Base<T>));
}
BENCHMARK_TEMPLATE (BM_PropertyUnconnected, int);
BENCHMARK_TEMPLATE (BM_PropertyUnconnected, float);
BENCHMARK_TEMPLATE (BM_PropertyUnconnected, juce::String);

// What the first observer of a property costs: the signal is made then.
static void BM_PropertyFirstConnect (benchmark::State& state)
{
    allocation_counter::Snapshot spent;
    for (auto _ : state)
    {
        Property_Base<int> property;
        const auto before = allocation_counter::now();
        sigslot::scoped_connection c = property.changed.connect ([] (int v)
                                                                 { benchmark::DoNotOptimize (v); });
        const auto used = allocation_counter::since (before);
        spent.allocations += used.allocations;
        spent.bytes += used.bytes;
    }
    state.counters["allocs"] = benchmark::Counter (static_cast<double> (spent.allocations) / static_cast<double> (state.iterations()));
    state.counters["heap_bytes"] = benchmark::Counter (static_cast<double> (spent.bytes) / static_cast<double> (state.iterations()));
}
BENCHMARK (BM_PropertyFirstConnect);

// A set that changes the value, with 0, 1 and 8 slots on `changed` (none on aboutToChange).
static void BM_PropertySet (benchmark::State& state)
{
    Property_Base<int> property;
    std::vector<sigslot::scoped_connection> slots;
    for (int i = 0; i < state.range (0); ++i)
        slots.emplace_back (property.changed.connect ([] (int v)
                                                      { benchmark::DoNotOptimize (v); }));

    int next = 0;
    const auto before = allocation_counter::now();
    for (auto _ : state)
        property.set (++next);
    const auto used = allocation_counter::since (before);
    state.counters["allocs_per_set"] = benchmark::Counter (static_cast<double> (used.allocations) / static_cast<double> (state.iterations()));
}
BENCHMARK (BM_PropertySet)->Arg (0)->Arg (1)->Arg (8);

// A set of an equal value: the comparison alone.
static void BM_PropertySetEqual (benchmark::State& state)
{
    Property_Base<juce::String> property{"Camera 1"};
    sigslot::scoped_connection c = property.changed.connect ([] (const juce::String& v)
                                                             { benchmark::DoNotOptimize (v); });
    const juce::String same ("Camera 1");
    for (auto _ : state)
        property.set (same);
}
BENCHMARK (BM_PropertySetEqual);

// A change of a linked source: the mirror takes it and the source announces it again.
static void BM_PropertyLinkedSet (benchmark::State& state)
{
    Property_Base<float> source, mirror;
    linkProperty (source, mirror);
    float next = 0.0f;
    for (auto _ : state)
        source.set (next += 1.0f);
    unlinkProperty (source, mirror);
}
BENCHMARK (BM_PropertyLinkedSet);
