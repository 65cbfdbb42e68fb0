// The settings container in the main component with every slot of the session in use: a
// change of the selected device, through the page area and the container, up to the next
// paint of the page area (drawn into an image, as the window's next frame would draw it).

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "MainComponentBenchRig.h"

#include "support/MessageLoop.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"

#include <benchmark/benchmark.h>

// Case 0: between a Rimbel (35) and a Marven+ (53), two microphone pages; case 1: between a
// Marven+ and a Varnel receiver (88), a microphone page and a wireless page with its
// pairing rows. Each iteration selects the other device and paints the page area once.
static void BM_SettingsPage_SelectionToPaint (benchmark::State& state)
{
    MainComponentBenchRig rig;
    rig.component->setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    testing_support::pumpMessages (200);
    const auto marven = makeDeviceKey (53, rig.mics[3]->deviceId());
    const auto other = state.range (0) == 0 ? makeDeviceKey (35, rig.mics[0]->deviceId()) : makeDeviceKey (88, rig.units[0]->deviceId());
    auto& panel = rig.component->getRightPanel();
    juce::Image frame (juce::Image::ARGB, juce::jmax (1, panel.getWidth()), juce::jmax (1, panel.getHeight()), true);

    bool toOther = true;
    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        rig.engine->selectedDevice.set (toOther ? other : marven);
        {
            juce::Graphics g (frame);
            panel.paintEntireComponent (g, true);
        }
        used = allocation_counter::since (before);
        toOther = !toOther;
    }
    state.counters["allocations"] = (double)used.allocations;
    state.counters["pageShown"] = panel.getSettingsPage().isVisible() ? 1.0 : 0.0;
}
BENCHMARK (BM_SettingsPage_SelectionToPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

#endif
