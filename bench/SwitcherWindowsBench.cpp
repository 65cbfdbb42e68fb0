// The switcher windows over a switcher in a session slot (the emulator on 127.0.0.1): the
// replay of the switcher's state when a window lets go of it and follows it again (both
// contents and the title bar resubscribe and read it back), one paint of each content
// into an image, as the window's next frame would draw it, and the process's CPU with the
// scene builder open, with no stream and with a live 1080p30 stream.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "ThreadCpuTime.h"
#include "WirelessPageBenchRig.h"

#include "emulators/preview/PreviewStreamServer.h"

#include "support/MessageLoop.h"
#include "support/ZantorSessionRig.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/switcher/ZantorAudioMixerComponent.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/panels/VideoPanel.h"
#include "ui/switcher/panels/preview/RTSPComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <optional>

namespace
{
struct SwitcherWindowsBenchRig : BenchEngineRig
{
    /** `preview`: the account and port of the switcher's preview stream (the switcher is
        known at 127.0.0.1, so the stream is pulled from there). */
    explicit SwitcherWindowsBenchRig (std::optional<PreviewStreamSettings> preview = std::nullopt)
        : BenchEngineRig ("corvane-switcher-windows-bench", [&preview] (ApplicationSettings& settings)
                          {
                              // Nothing answers the presence check on loopback here: a
                              // discovery running would drop the switcher, and with it the
                              // stream, within seconds.
                              if (preview.has_value())
                                  settings.ZantorDiscoveryAdapters.set ("off"); })
        , switcher (engine->getSession())
    {
        if (preview.has_value())
        {
            auto settings = engine->getSession().getZantorSettings();
            settings.preview = *preview;
            engine->getSession().setZantorSettings (settings);
        }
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

namespace
{
constexpr const char* streamUser = "zpreview";
constexpr const char* streamPassword = "quenched";

/** Stands between a context and its renderer, counting the frames the context renders. */
struct CountingRenderer : juce::OpenGLRenderer
{
    juce::OpenGLRenderer* inner = nullptr;
    std::atomic<int> renders{0};

    void newOpenGLContextCreated() override { inner->newOpenGLContextCreated(); }
    void renderOpenGL() override
    {
        ++renders;
        inner->renderOpenGL();
    }
    void openGLContextClosing() override { inner->openGLContextClosing(); }
};
} // namespace

// The process's CPU per picture of a live 1080p30 stream (GStreamer's RTSP server on
// loopback, a process of its own), over the same session with the switcher connected.
// Case 0 (the anchor): the preview's stream decoding alone, no window; case 1: the scene
// builder open and showing that stream. The difference is what drawing costs; "draws per
// picture" counts the frames the window's context rendered for each picture decoded (one
// is a draw per picture and nothing else).
static void BM_SwitcherWindows_StreamCpuPerPicture (benchmark::State& state)
{
    if (const auto missing = emulators::PreviewStreamServer::missingTools(); missing.isNotEmpty())
    {
        state.SkipWithError (("needed: " + missing).toRawUTF8());
        return;
    }
    emulators::PreviewStreamServer server;
    if (!server.start (emulators::PreviewStreamServer::Mode::live, juce::File ("/1920x1080"), streamUser, streamPassword))
    {
        state.SkipWithError ("the live server did not start (x264enc from gstreamer1.0-plugins-ugly?)");
        return;
    }
    const PreviewStreamSettings settings{server.getPort(), streamUser, streamPassword};

    // Declared before the rig: the scene builder's context calls it until the window goes.
    CountingRenderer counting;
    SwitcherWindowsBenchRig rig (settings);
    if (!rig.connected)
    {
        state.SkipWithError ("the emulated switcher did not answer");
        return;
    }

    auto pictures = std::make_shared<std::atomic<int>> (0);
    std::unique_ptr<RTSPStreamingThread> alone;
    juce::OpenGLContext* context = nullptr;
    if (state.range (0) == 0)
    {
        alone = std::make_unique<RTSPStreamingThread> (settings);
        alone->address.set ("127.0.0.1");
        alone->setPictureChanged ([pictures]
                                  { ++*pictures; });
        alone->startThread();
    }
    else
    {
        auto& builder = rig.sceneBuilder->getSceneBuilder();
        rig.sceneBuilder->selectedDeviceUID.set (rig.switcher.key);
        juce::Component anchor;
        anchor.setBounds (0, 0, 100, 100);
        rig.sceneBuilder->showAndBringToFront (anchor);
        testing_support::runMessageLoopUntil ([&]
                                              { return juce::OpenGLContext::getContextAttachedTo (builder) != nullptr; },
                                              5000);
        context = juce::OpenGLContext::getContextAttachedTo (builder);
        if (context == nullptr)
        {
            state.SkipWithError ("the scene builder has no OpenGL context");
            return;
        }
        // The same context again, with the counter between it and the scene builder.
        context->detach();
        counting.inner = &builder;
        context->setRenderer (&counting);
        context->attachTo (builder);
        builder.getPreview().getPreview().setRepaintRequest ([pictures, context]
                                                             {
                                                                 ++*pictures;
                                                                 context->triggerRepaint(); });
    }

    // Settle: the connection, the first key frame, the server's catch-up on the live pace
    // and (with the window) the context and its first frames are not the steady cost.
    testing_support::runMessageLoopUntil ([&]
                                          { return pictures->load() >= 60; },
                                          15000);
    if (pictures->load() < 60)
    {
        state.SkipWithError ("fewer than 60 pictures in 15 s");
        if (alone != nullptr)
        {
            alone->signalThreadShouldExit();
            alone->waitForThreadToExit (5000);
        }
        return;
    }
    testing_support::runMessageLoopUntil ([]
                                          { return false; },
                                          1000);

    double cpuMs = 0.0, seconds = 0.0;
    int decoded = 0, drawn = 0;
    for (auto _ : state)
    {
        const auto picturesBefore = pictures->load();
        const auto rendersBefore = counting.renders.load();
        const auto cpuBefore = bench_support::processCpuMs();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        testing_support::runMessageLoopUntil ([]
                                              { return false; },
                                              1000);
        cpuMs += bench_support::processCpuMs() - cpuBefore;
        seconds += (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
        decoded += pictures->load() - picturesBefore;
        drawn += counting.renders.load() - rendersBefore;
    }
    state.counters["CPU ms/picture"] = decoded > 0 ? cpuMs / decoded : 0.0;
    state.counters["CPU percent"] = seconds > 0.0 ? 100.0 * cpuMs / 1000.0 / seconds : 0.0;
    state.counters["pictures/s"] = seconds > 0.0 ? decoded / seconds : 0.0;
    if (context != nullptr)
        state.counters["draws/picture"] = decoded > 0 ? (double)drawn / decoded : 0.0;

    if (alone != nullptr)
    {
        alone->signalThreadShouldExit();
        alone->waitForThreadToExit (5000);
    }
    else
    {
        rig.sceneBuilder->getSceneBuilder().getPreview().getPreview().setRepaintRequest ({});
        rig.sceneBuilder->closeButtonPressed();
    }
}
BENCHMARK (BM_SwitcherWindows_StreamCpuPerPicture)->Arg (0)->Arg (1)->Iterations (5)->Unit (benchmark::kMillisecond)->UseRealTime();

#endif
