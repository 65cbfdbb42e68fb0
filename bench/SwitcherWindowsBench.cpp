// The switcher windows over a switcher in a session slot (the emulator on 127.0.0.1): the
// replay of the switcher's state when a window lets go of it and follows it again (both
// contents and the title bar resubscribe and read it back), and one paint of each content
// into an image, as the window's next frame would draw it.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "WirelessPageBenchRig.h"

#include "support/MessageLoop.h"
#include "support/ZantorSessionRig.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/switcher/ZantorAudioMixerComponent.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"

#include <benchmark/benchmark.h>

namespace
{
struct SwitcherWindowsBenchRig : BenchEngineRig
{
    SwitcherWindowsBenchRig()
        : BenchEngineRig ("corvane-switcher-windows-bench")
        , switcher (engine->getSession())
    {
        connected = switcher.connect();
        chooser = makeSystemDirectoryChooser();
        sceneBuilder = std::make_unique<ZantorSceneBuilderWindow> (engine->getSession(), *chooser, store, showWindowOpen);
        mixer = std::make_unique<ZantorAudioMixerWindow> (engine->getSession(), *chooser);
        for (int i = 0; i < ZantorInfo::numScenes; ++i)
            switcher.model().scenes[(size_t)i].layers[0].index.set (0);
        switcher.model().sceneBuilderSelection.set (2);
    }

    ~SwitcherWindowsBenchRig()
    {
        mixer.reset();
        sceneBuilder.reset();
    }

    switcher_testing::ZantorSessionRig switcher;
    bool connected = false;
    std::unique_ptr<DirectoryChooser> chooser;
    juce::PropertySet store;
    Property_Base<bool> showWindowOpen{false};
    std::unique_ptr<ZantorSceneBuilderWindow> sceneBuilder;
    std::unique_ptr<ZantorAudioMixerWindow> mixer;
};
} // namespace

// Each iteration releases the switcher in both windows and follows it again.
static void BM_SwitcherWindows_StateReplayOnDeviceChange (benchmark::State& state)
{
    SwitcherWindowsBenchRig rig;
    if (!rig.connected)
    {
        state.SkipWithError ("the emulated switcher did not answer");
        return;
    }
    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        for (ZantorWindow* window : {(ZantorWindow*)rig.sceneBuilder.get(), (ZantorWindow*)rig.mixer.get()})
        {
            window->selectedDeviceUID.set (emptySessionKey);
            window->selectedDeviceUID.set (rig.switcher.key);
        }
        used = allocation_counter::since (before);
    }
    state.counters["allocations"] = (double)used.allocations;
    state.counters["followed"] = rig.sceneBuilder->activeDeviceUID.get() == rig.switcher.key ? 1.0 : 0.0;
    testing_support::pumpMessages (20);
}
BENCHMARK (BM_SwitcherWindows_StateReplayOnDeviceChange)->Unit (benchmark::kMicrosecond);

// Case 0: the scene builder's content; case 1: the audio mixer's.
static void BM_SwitcherWindows_PaintContent (benchmark::State& state)
{
    SwitcherWindowsBenchRig rig;
    rig.sceneBuilder->selectedDeviceUID.set (rig.switcher.key);
    rig.mixer->selectedDeviceUID.set (rig.switcher.key);
    juce::Component& content = state.range (0) == 0 ? (juce::Component&)rig.sceneBuilder->getSceneBuilder() : (juce::Component&)rig.mixer->getMixer();
    juce::Image frame (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        content.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_SwitcherWindows_PaintContent)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

#endif
