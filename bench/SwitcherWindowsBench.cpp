// The switcher windows over a switcher in a session slot (the emulator on 127.0.0.1): the
// replay of the switcher's state when a window lets go of it and follows it again (both
// contents and the title bar resubscribe and read it back), and one paint of each content
// into an image, as the window's next frame would draw it.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "ThreadCpuTime.h"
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

// The process's CPU, in percent of one core, over a second of an open window with no
// stream. Case 0 (the anchor): a plain window of the same size over the same session;
// case 1: the scene builder.
static void BM_SwitcherWindows_OpenWindowCpu (benchmark::State& state)
{
    SwitcherWindowsBenchRig rig;
    rig.sceneBuilder->selectedDeviceUID.set (rig.switcher.key);
    std::unique_ptr<juce::DocumentWindow> plain;
    juce::Component* shown = nullptr;
    if (state.range (0) == 0)
    {
        plain = std::make_unique<juce::DocumentWindow> ("Plain", juce::Colours::black, juce::DocumentWindow::allButtons);
        plain->setSize (rig.sceneBuilder->getWidth(), rig.sceneBuilder->getHeight());
        plain->setVisible (true);
        shown = plain.get();
    }
    else
    {
        juce::Component anchor;
        anchor.setBounds (0, 0, 100, 100);
        rig.sceneBuilder->showAndBringToFront (anchor);
        shown = rig.sceneBuilder.get();
    }
    // What opening costs once (the GL context, the first frame) is not idle.
    testing_support::runMessageLoopUntil ([]
                                          { return false; },
                                          2000);
    double percent = 0.0;
    for (auto _ : state)
    {
        const auto cpuBefore = bench_support::processCpuMs() / 1000.0;
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        testing_support::runMessageLoopUntil ([]
                                              { return false; },
                                              1000);
        percent = 100.0 * (bench_support::processCpuMs() / 1000.0 - cpuBefore) / ((juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0);
    }
    state.counters["cpu_percent"] = percent;
    state.counters["showing"] = shown->isShowing() ? 1.0 : 0.0;
    if (plain == nullptr)
        rig.sceneBuilder->closeButtonPressed();
}
BENCHMARK (BM_SwitcherWindows_OpenWindowCpu)->Arg (0)->Arg (1)->Iterations (5)->Unit (benchmark::kMillisecond);

#endif
