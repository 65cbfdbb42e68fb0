// The firmware update window with 32 rows (24 USB microphones and 8 wireless receivers, every
// slot of the session in use): a refresh of every row from the devices present, as on each
// arrival and removal, and one paint of the window's content and of the whole list of rows.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "MainComponentBenchRig.h"

#include "ui/update/FirmwareUpdateRows.h"
#include "ui/update/FirmwareUpdateWindow.h"

#include <benchmark/benchmark.h>

namespace
{
FirmwareUpdateComponent* openFirmwareWindow (MainComponentBenchRig& rig, benchmark::State& state)
{
    auto& window = rig.component->getFirmwareUpdateWindow();
    window.isOpen.set (true); // the content builds its rows; no desktop window is needed
    auto& content = window.getContent();
    if (content.getRows().size() != 32)
    {
        state.SkipWithError ("not 32 rows");
        return nullptr;
    }
    return &content;
}
} // namespace

// One refresh: the rows exist, each is brought up to date from the registry and the session.
static void BM_FirmwareWindow_Refresh (benchmark::State& state)
{
    MainComponentBenchRig rig;
    auto* content = openFirmwareWindow (rig, state);
    if (content == nullptr)
        return;
    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        content->refresh();
        used = allocation_counter::since (before);
    }
    state.counters["rows"] = (double)content->getRows().size();
    state.counters["allocations"] = (double)used.allocations;
}
BENCHMARK (BM_FirmwareWindow_Refresh)->Unit (benchmark::kMicrosecond);

// One paint of the content as the window shows it (the rows in the viewport's view).
static void BM_FirmwareWindow_Paint (benchmark::State& state)
{
    MainComponentBenchRig rig;
    auto* content = openFirmwareWindow (rig, state);
    if (content == nullptr)
        return;
    juce::Image image (juce::Image::ARGB, content->getWidth(), content->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        content->paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_FirmwareWindow_Paint)->Unit (benchmark::kMicrosecond);

// One paint of all 32 rows, as tall as the list.
static void BM_FirmwareWindow_PaintAllRows (benchmark::State& state)
{
    MainComponentBenchRig rig;
    auto* content = openFirmwareWindow (rig, state);
    if (content == nullptr)
        return;
    auto* list = content->viewport.getViewedComponent();
    juce::Image image (juce::Image::ARGB, list->getWidth(), juce::jmax (1, list->getHeight()), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        list->paintEntireComponent (g, false);
    }
    state.counters["listHeight"] = list->getHeight();
}
BENCHMARK (BM_FirmwareWindow_PaintAllRows)->Unit (benchmark::kMicrosecond);

#endif
