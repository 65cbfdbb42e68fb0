// The sidebar with the session's 32 slots filled by emulated devices: a rebuild of every
// tile (run on every arrival, removal and list change) with the paint that follows, and the
// paint of one generic tile.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "MainComponentBenchRig.h"

#include "ui/shell/CorvaneDevice.h"
#include "ui/shell/SidebarPanel.h"

#include <benchmark/benchmark.h>

// One rebuild: every tile built again from the session's records and stacked, and the whole
// column painted into an image as tall as the list (the replaced tiles are deleted by the
// message loop afterwards, outside the timing).
static void BM_Sidebar_RebuildAndPaint (benchmark::State& state)
{
    MainComponentBenchRig rig;
    auto& sidebar = rig.component->getSidebar();
    auto& list = sidebar.getDeviceList();
    juce::Image image (juce::Image::ARGB, 311, juce::jmax (list.getHeight(), 1), true);

    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        list.rebuildTiles();
        juce::Graphics g (image);
        list.paintEntireComponent (g, false);
        used = allocation_counter::since (before);

        // The replaced tiles are deleted once the message is over: let the loop do it.
        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        state.ResumeTiming();
    }
    state.counters["tiles"] = list.getTiles().size();
    state.counters["listHeight"] = list.getHeight();
    state.counters["allocations"] = (double)used.allocations;
}
BENCHMARK (BM_Sidebar_RebuildAndPaint)->Unit (benchmark::kMillisecond);

// One generic tile (a wireless receiver's: picture, name, firmware, battery and badge).
static void BM_Sidebar_TilePaint (benchmark::State& state)
{
    MainComponentBenchRig rig;
    CorvaneDevice* tile = nullptr;
    for (auto* each : rig.component->getSidebar().getDeviceList().getTiles())
        if (each->key.deviceClass == 10)
            tile = dynamic_cast<CorvaneDevice*> (each);
    if (tile == nullptr)
    {
        state.SkipWithError ("no receiver tile");
        return;
    }
    juce::Image image (juce::Image::ARGB, tile->getWidth(), tile->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        tile->paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_Sidebar_TilePaint)->Unit (benchmark::kMicrosecond);

#endif
