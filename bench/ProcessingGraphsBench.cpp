#include "ui/processing/EqGraph.h"

#include <benchmark/benchmark.h>

// The equaliser graph as the panel shows it, 700 by 205 with all three bands on: what one
// paint costs (701 curve points, each the product of three section responses), and what a
// gain change costs. The counters show the coefficients computed once per change and never
// by a paint.

namespace
{
void eqBenchSetUp (EqGraph& graph)
{
    graph.setSize (700, 205);
    graph.lowFrequency.set (100.0f);
    graph.lowQ.set (0.3f);
    graph.lowGain.set (4.0f);
    graph.midFrequency.set (400.0f);
    graph.midQ.set (0.5f);
    graph.midGain.set (-3.0f);
    graph.highFrequency.set (10000.0f);
    graph.highQ.set (0.3f);
    graph.highGain.set (6.0f);
    graph.lowEnabled.set (true);
    graph.midEnabled.set (true);
    graph.highEnabled.set (true);
}
} // namespace

static void BM_EqGraphPaint (benchmark::State& state)
{
    EqGraph graph (juce::Colour (0xffbdff00u));
    eqBenchSetUp (graph);
    juce::Image image (juce::Image::ARGB, 700, 205, true);
    const int updatesBefore = graph.getCoefficientUpdateCount();
    for (auto _ : state)
    {
        juce::Graphics g (image);
        graph.paintEntireComponent (g, false);
    }
    state.counters["coefficientUpdates"] = (double)(graph.getCoefficientUpdateCount() - updatesBefore);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_EqGraphPaint)->Unit (benchmark::kMicrosecond);

static void BM_EqGraphGainChange (benchmark::State& state)
{
    EqGraph graph (juce::Colour (0xffbdff00u));
    eqBenchSetUp (graph);
    const int updatesBefore = graph.getCoefficientUpdateCount();
    float gain = 0.0f;
    for (auto _ : state)
    {
        gain = gain > 11.0f ? -12.0f : gain + 0.5f;
        graph.midGain.set (gain);
    }
    state.counters["updatesPerChange"] = (double)(graph.getCoefficientUpdateCount() - updatesBefore) / (double)state.iterations();
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_EqGraphGainChange)->Unit (benchmark::kNanosecond);
