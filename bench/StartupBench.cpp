// The application's start-up in this process, from initialise to the first paint of the main
// window: with no update service configured, and with a local service that answers the three
// manifest fetches; beside them, the same for a plain window of the main window's size (the
// anchor); and the longest gap between message-loop turns while the application starts, and
// quits, with a service that never answers (argument 0 replays the old path: the three
// fetches made on the message thread before the start). Run under a display (xvfb-run).

#if CORVANE_BENCH_HAS_EMULATORS

#include "ui/shell/CorvaneApplication.h"

#include "LoopGapMeter.h"
#include "TempDirectory.h"
#include "core/SettingsFile.h"
#include "emulators/LocalPeer.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/SupportedModels.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace
{
juce::JUCEApplicationBase* noStartupBenchApplication()
{
    return nullptr;
}

/** Runs the message loop until the condition holds or the time-out passes. (The tests' own
    helper sits in an archive member beside their main.) */
bool startupBenchRunLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return true;
}

struct StartupBenchSilentAlert final : ErrorAlert
{
    void show (const juce::String&, const juce::String&, std::function<void()>) override {}
};

/** Draws its component unchanged and notes when that first happened. */
struct StartupBenchPaintProbe final : juce::ImageEffectFilter
{
    void applyEffect (juce::Image& image, juce::Graphics& g, float, float alpha) override
    {
        if (firstPaintMs == 0.0)
            firstPaintMs = juce::Time::getMillisecondCounterHiRes();
        g.setOpacity (alpha);
        g.drawImageAt (image, 0, 0);
    }

    double firstPaintMs = 0.0;
};

/** A private home (the settings folder) and lock folder for the starts; restores HOME. */
struct StartupBenchHome
{
    StartupBenchHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previousHome = home;
        ::setenv ("HOME", homeDir.dir.getFullPathName().toRawUTF8(), 1);
    }

    ~StartupBenchHome()
    {
        if (!previousHome.empty())
            ::setenv ("HOME", previousHome.c_str(), 1);
        // The starts installed their known-firmware list and translations: give the
        // benchmarks that run later the process as it was.
        SupportedModels::reset();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }

    void storeUpdateService (const juce::String& address) const
    {
        SettingsFile file (homeDir.dir.getChildFile (".config/Velk/Corvane.settings"), -1);
        file.setValue ("UpdateServiceUrl", address);
        file.save();
    }

    testing_support::TempDirectory homeDir{"corvane-bench-home"};
    testing_support::TempDirectory locks{"corvane-bench-run"};
    std::string previousHome;
};

/** How long one start took, in milliseconds; negative when it failed. */
struct StartupBenchTimes
{
    double initialiseMs = -1.0;
    double firstPaintMs = -1.0;
};

/** Starts the application, waits for the main window's first paint, and shuts it down. */
StartupBenchTimes startupBenchStartOnce (StartupBenchHome& home, ErrorAlert& alert, HidBackend& hid)
{
    juce::JUCEApplicationBase::createInstance = &noStartupBenchApplication;
    auto app = std::make_unique<CorvaneApplication>();
    app->environment.lockFolder = home.locks.dir;
    app->environment.errorAlert = &alert;
    app->environment.quit = [] {};
    app->environment.engine.hidBackend = &hid;
    app->environment.manifestFetchBoundMs = 1000;

    StartupBenchTimes times;
    StartupBenchPaintProbe probe;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    app->initialise ({});
    times.initialiseMs = juce::Time::getMillisecondCounterHiRes() - start;

    if (auto* window = app->getMainWindow())
    {
        // Nothing has been painted yet: painting happens in the message loop.
        window->setComponentEffect (&probe);
        if (startupBenchRunLoopUntil ([&]
                                      { return probe.firstPaintMs != 0.0; },
                                      10000))
            times.firstPaintMs = probe.firstPaintMs - start;
        window->setComponentEffect (nullptr);
    }

    app->shutdown();
    app.reset();
    juce::JUCEApplicationBase::createInstance = nullptr;
    return times;
}

/** Times initialise up to the first paint, once per iteration, after one untimed start (so
    the first benchmark does not alone carry what the process does only once). */
void runStartupBench (benchmark::State& state, StartupBenchHome& home)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        state.SkipWithError ("the main window needs a display (run under xvfb-run)");
        return;
    }

    StartupBenchSilentAlert alert;
    emulators::VirtualHidBackend hid;
    startupBenchStartOnce (home, alert, hid);

    double initialiseMs = 0.0;
    for (auto _ : state)
    {
        const auto times = startupBenchStartOnce (home, alert, hid);
        if (times.firstPaintMs < 0.0)
        {
            state.SkipWithError ("the main window was not painted");
            break;
        }
        state.SetIterationTime (times.firstPaintMs / 1000.0);
        initialiseMs += times.initialiseMs;
    }
    // The part spent in initialise itself (the fetches included); the rest waits for the paint.
    state.counters["initialise_ms"] = benchmark::Counter (initialiseMs, benchmark::Counter::kAvgIterations);
}

/** The anchor: one plain window of the main window's size on the same JUCE build, timed from
    its construction to its first paint, as the application's start is. */
void BM_Startup_FirstPaint_TrivialWindow (benchmark::State& state)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        state.SkipWithError ("the window needs a display (run under xvfb-run)");
        return;
    }

    for (auto _ : state)
    {
        StartupBenchPaintProbe probe;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::Component content;
        juce::DocumentWindow window ("Trivial", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, true);
        window.setUsingNativeTitleBar (false);
        content.setSize (1202, 700);
        window.setContentNonOwned (&content, true);
        window.setResizable (false, false);
        window.centreWithSize (window.getWidth(), window.getHeight());
        window.setComponentEffect (&probe);
        window.setVisible (true);
        if (!startupBenchRunLoopUntil ([&]
                                       { return probe.firstPaintMs != 0.0; },
                                       10000))
        {
            state.SkipWithError ("the window was not painted");
            break;
        }
        state.SetIterationTime ((probe.firstPaintMs - start) / 1000.0);
        window.setComponentEffect (nullptr);
        window.clearContentComponent();
    }
}
BENCHMARK (BM_Startup_FirstPaint_TrivialWindow)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

void BM_Startup_FirstPaint_NoService (benchmark::State& state)
{
    StartupBenchHome home;
    runStartupBench (state, home);
}
BENCHMARK (BM_Startup_FirstPaint_NoService)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

void BM_Startup_FirstPaint_LocalService (benchmark::State& state)
{
    StartupBenchHome home;
    testing_support::TempDirectory served{"corvane-bench-service"};
    // The devices manifest offers this program's own version: nothing is offered, online
    // firmware is allowed, and the catalogue reads every manifest.
    served.dir.getChildFile (devicesManifestFileName)
        .replaceWithText (R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.0.56", "download-URL": "127.0.0.1/Corvane.zip" } } },
                               "quelby-manifest": { "main-version": { "os-version": "4.5.6" } } })",
                          false, false, nullptr);
    served.dir.getChildFile (mainManifestFileName).replaceWithText (R"({ "master-version": { "os-version": "3.4.5" } })", false, false, nullptr);
    served.dir.getChildFile (consoleMiniManifestFileName).replaceWithText (R"({ "master-version": { "os-version": "1.2.3" } })", false, false, nullptr);

    emulators::LocalPeer service;
    if (!service.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles))
    {
        state.SkipWithError ("the local update service did not start");
        return;
    }
    home.storeUpdateService (service.getHttpUrl());
    runStartupBench (state, home);
    state.counters["requests"] = (double)service.getRequestedPaths().size();
}
BENCHMARK (BM_Startup_FirstPaint_LocalService)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

/** A start, and then a quit, while the update service never answers (the fetches keep
    their default bound); argument 0 first makes the three fetches on the message thread, as
    the start did before. The counters "longestGapMs" (the start, until the window is there)
    and "quitGapMs" (the quit, while a fetch waits for the service) are the figures to read.
    Argument 2, the anchor, sets no service: the start and the quit are one turn each of the
    message loop, so what they cost on their own is read there. */
void BM_LoopGapStartWithSilentService (benchmark::State& state)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        state.SkipWithError ("the main window needs a display (run under xvfb-run)");
        return;
    }
    StartupBenchHome home;
    testing_support::TempDirectory served{"corvane-bench-silent"};
    emulators::LocalPeer silent;
    const bool oldPath = state.range (0) == 0;
    const bool noService = state.range (0) == 2;
    if (!silent.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::neverAnswer))
    {
        state.SkipWithError ("the silent service did not start");
        return;
    }
    if (!noService)
        home.storeUpdateService (silent.getHttpUrl());
    const UpdateService service{silent.getHttpUrl(), UpdateService::defaultFetchBoundMs};

    StartupBenchSilentAlert alert;
    emulators::VirtualHidBackend hid;
    double startGap = 0, quitGap = 0;
    for (auto _ : state)
    {
        juce::JUCEApplicationBase::createInstance = &noStartupBenchApplication;
        auto app = std::make_unique<CorvaneApplication>();
        app->environment.lockFolder = home.locks.dir;
        app->environment.errorAlert = &alert;
        app->environment.quit = [] {};
        app->environment.engine.hidBackend = &hid;
        startGap = longestGapDuring ([&]
                                     {
                                         if (oldPath)
                                             for (const char* name : {devicesManifestFileName, mainManifestFileName, consoleMiniManifestFileName})
                                                 benchmark::DoNotOptimize (fetchManifest (name, service));
                                         app->initialise ({}); },
                                     [&]
                                     { return app->getMainWindow() != nullptr; },
                                     60000);
        // The quit comes while a fetch waits for the service.
        if (!noService)
            testing_support::runMessageLoopUntil ([&]
                                                  { return app->getFirmwareData()->areManifestsAwaited(); },
                                                  1000);
        testing_support::pumpMessages (200);
        quitGap = longestGapDuring ([&]
                                    { app->shutdown(); },
                                    []
                                    { return true; },
                                    60000);
        app.reset();
        juce::JUCEApplicationBase::createInstance = nullptr;
    }
    state.counters["longestGapMs"] = startGap;
    state.counters["quitGapMs"] = quitGap;
    state.SetLabel (oldPath     ? "old path: fetched on the message thread"
                    : noService ? "anchor: no service set"
                                : "fetched on a thread of their own");
}
BENCHMARK (BM_LoopGapStartWithSilentService)->Arg (0)->Arg (1)->Arg (2)->Iterations (1)->Unit (benchmark::kMillisecond);

/** Start-up's share for the service alone: the three manifests from the local service. */
void BM_Startup_ThreeManifestFetches_LocalService (benchmark::State& state)
{
    testing_support::TempDirectory served{"corvane-bench-service"};
    for (const char* name : {devicesManifestFileName, mainManifestFileName, consoleMiniManifestFileName})
        served.dir.getChildFile (name).replaceWithText (R"({ "master-version": { "os-version": "1.2.3" } })", false, false, nullptr);
    emulators::LocalPeer service;
    if (!service.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles))
    {
        state.SkipWithError ("the local update service did not start");
        return;
    }
    const UpdateService address{service.getHttpUrl(), 1000};
    for (auto _ : state)
        for (const char* name : {devicesManifestFileName, mainManifestFileName, consoleMiniManifestFileName})
            benchmark::DoNotOptimize (fetchManifest (name, address));
}
BENCHMARK (BM_Startup_ThreeManifestFetches_LocalService)->Unit (benchmark::kMillisecond);
} // namespace

#endif
