// The console pages in the main component over an emulated four-channel console: selecting
// the console until its home page is painted (drawn into an image, as the window's next
// frame would draw it), the channel configuration pop-up's first opening and its first
// processor view until painted, and one previous/next step of the pop-up, which rebinds the
// active model page while the two others stay idle.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "MainComponentBenchRig.h"

#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"
#include "support/MessageLoop.h"
#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"

#include <benchmark/benchmark.h>

namespace
{
/** The main component's rig with an emulated, synchronised console selected. */
struct ConsolePagesBenchRig
{
    ConsolePagesBenchRig()
        : rig (0, 0)
        , console (emulators::consoleShapedState())
        , consoleHid (rig.hid, console, emulators::HidConsoleEmulator::Options{"virtual-BENCH", 48, "BENCH-1", 0x0100, 125, 32})
    {
        rig.engine->getHidDevices().scan();
        key = makeDeviceKey (48, consoleHid.deviceId());
        rig.component->setSize (MainComponent::standardWidth, MainComponent::standardHeight);
        rig.engine->selectedDevice.set (key);
        synced = testing_support::runMessageLoopUntil ([this]
                                                       { return rig.engine->getSession().getDeviceState (key).console.connected.get(); });
        testing_support::pumpMessages (50);
    }

    /** Builds the main component afresh over the same engine and synchronised console, as a
        window opened now would have it: no channel editor built yet. */
    void rebuildComponent()
    {
        rig.component.reset();
        rig.component = std::make_unique<MainComponent> (*rig.engine, rig.engine->getSession(), *rig.settings, *rig.watcher, rig.modalWindowShown,
                                                         rig.restart, rig.engine->getConsoleRecords(), rig.frameColour);
        rig.component->setSize (MainComponent::standardWidth, MainComponent::standardHeight);
        testing_support::pumpMessages (20);
    }

    /** Paints the channel configuration pop-up into `frame`, as the window's next frame would. */
    void paintPopup (juce::Image& frame)
    {
        juce::Graphics g (frame);
        rig.component->getChannelConfigPopup().paintEntireComponent (g, true);
    }

    MainComponentBenchRig rig;
    emulators::ConsoleEmulator console;
    emulators::HidConsoleEmulator consoleHid;
    BaseSessionInfo::UID key;
    bool synced = false;
};
} // namespace

// Each iteration leaves the console (no device selected), selects it again, which rebuilds
// its home, audio setup and pads pages, and paints the page area once.
static void BM_ConsolePages_SelectionToHomePainted (benchmark::State& state)
{
    ConsolePagesBenchRig bench;
    auto& panel = bench.rig.component->getRightPanel();
    auto& container = panel.getSettingsPage().getConsolePage();
    juce::Image frame (juce::Image::ARGB, juce::jmax (1, panel.getWidth()), juce::jmax (1, panel.getHeight()), true);

    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        bench.rig.engine->selectedDevice.set (emptySessionKey);
        bench.rig.engine->selectedDevice.set (bench.key);
        {
            juce::Graphics g (frame);
            panel.paintEntireComponent (g, true);
        }
        used = allocation_counter::since (before);
    }
    state.counters["allocations"] = (double)used.allocations;
    state.counters["homeShown"] = container.isVisible() && container.getHomePanel() != nullptr && container.getHomePanel()->isVisible() ? 1.0 : 0.0;
    state.counters["synced"] = bench.synced ? 1.0 : 0.0;
}
BENCHMARK (BM_ConsolePages_SelectionToHomePainted)->Unit (benchmark::kMillisecond);

// Each iteration opens channel 0 on a main component built afresh (not measured), as the
// first opening after start-up does: the shown model page's editors are built, bound to the
// channel, and the pop-up is painted once.
static void BM_ConsolePages_ChannelPopupFirstOpening (benchmark::State& state)
{
    ConsolePagesBenchRig bench;
    allocation_counter::Snapshot used;
    bool shown = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.rebuildComponent();
        auto& popup = bench.rig.component->getChannelConfigPopup();
        juce::Image frame (juce::Image::ARGB, juce::jmax (1, popup.getWidth()), juce::jmax (1, popup.getHeight()), true);
        state.ResumeTiming();

        const auto before = allocation_counter::now();
        bench.rig.component->openChannelConfig (0);
        bench.paintPopup (frame);
        used = allocation_counter::since (before);

        state.PauseTiming();
        shown = popup.isVisible() && popup.getCurrentPage() != nullptr && popup.getCurrentPage()->isMainView();
        popup.showRequest (false);
        state.ResumeTiming();
    }
    state.counters["allocations"] = (double)used.allocations;
    state.counters["shown"] = shown ? 1.0 : 0.0;
    state.counters["synced"] = bench.synced ? 1.0 : 0.0;
}
BENCHMARK (BM_ConsolePages_ChannelPopupFirstOpening)->Unit (benchmark::kMillisecond)->Iterations (12);

// Each iteration opens channel 0 on a main component built afresh and then (measured) its
// first processor, the high-pass filter, as the source processing page's unit button does,
// until the pop-up is painted.
static void BM_ConsolePages_ProcessorViewFirstOpening (benchmark::State& state)
{
    ConsolePagesBenchRig bench;
    allocation_counter::Snapshot used;
    bool shown = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.rebuildComponent();
        auto& popup = bench.rig.component->getChannelConfigPopup();
        juce::Image frame (juce::Image::ARGB, juce::jmax (1, popup.getWidth()), juce::jmax (1, popup.getHeight()), true);
        bench.rig.component->openChannelConfig (0);
        bench.paintPopup (frame);
        auto* page = popup.getCurrentPage();
        state.ResumeTiming();

        const auto before = allocation_counter::now();
        page->processorType.set (highPassProcessor);
        bench.paintPopup (frame);
        used = allocation_counter::since (before);

        state.PauseTiming();
        shown = page->getProcessorSlot().isVisible() && page->getProcessorSlot().getContent() != nullptr;
        popup.showRequest (false);
        state.ResumeTiming();
    }
    state.counters["allocations"] = (double)used.allocations;
    state.counters["shown"] = shown ? 1.0 : 0.0;
}
BENCHMARK (BM_ConsolePages_ProcessorViewFirstOpening)->Unit (benchmark::kMillisecond)->Iterations (12);

// Each iteration steps to the next channel (every channel of the shaped state has a source):
// the active page rebinds its records and icon, the colour controls re-read the colour, the
// idle pages ignore it; the console gets the new channel.
static void BM_ConsolePages_ChannelStep (benchmark::State& state)
{
    ConsolePagesBenchRig bench;
    auto& popup = bench.rig.component->getChannelConfigPopup();
    bench.rig.component->openChannelConfig (0);
    auto* page = popup.getCurrentPage();

    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        page->nextChannel();
        used = allocation_counter::since (before);
    }
    testing_support::pumpMessages (20);
    state.counters["allocations"] = (double)used.allocations;
    state.counters["channel"] = (double)popup.selectedChannel.get();
}
BENCHMARK (BM_ConsolePages_ChannelStep)->Unit (benchmark::kMicrosecond);

#endif
