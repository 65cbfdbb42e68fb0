// The engine's start-up and shut-down, and what its timers cost while nothing is connected.
// (The relink after a channel change is BM_PropertyEngine_RelinkAfterChannelChange.)

#if CORVANE_BENCH_HAS_EMULATORS

#include "BenchEngineEnvironment.h"
#include "core/CorvaneEngine.h"

#include "ThreadCpuTime.h"

#include <benchmark/benchmark.h>

namespace
{
/** Settings in a folder of their own, and the engine's arguments. */
struct EngineBench : BenchEngineEnvironment
{
    EngineBench()
        : BenchEngineEnvironment ("corvane-engine-bench", "0.1.0")
    {
    }
};
} // namespace

// Building every service (threads started, the console records made, the first round of
// open attempts scheduled) and tearing it all down again.
static void BM_Engine_StartAndShutdown (benchmark::State& state)
{
    EngineBench bench;
    for (auto _ : state)
    {
        CorvaneEngine engine (*bench.settings, bench.appUpdater, bench.catalogue, bench.suspended, bench.virtualComputer());
        benchmark::DoNotOptimize (&engine);
    }
}
BENCHMARK (BM_Engine_StartAndShutdown)->Unit (benchmark::kMillisecond);

// The whole process's CPU time per second of message loop while the engine idles on this
// computer's own HID, USB and audio layers with nothing connected (the HID scan, the USB
// detector, the session's drive watch), reported as a percentage of one core in the counter
// cpu_percent. With an output device that cannot be opened, the open attempts of the first
// ten seconds add their share.
// Case -1 runs the same loop without an engine (what the loop itself costs), case 0 the idle
// engine, case 1 the engine retrying an output it cannot open.
static void BM_Engine_IdleCpu (benchmark::State& state)
{
    EngineBench bench;
    bench.settings->OutputDevice = state.range (0) > 0 ? "No Such Output" : "";
    std::unique_ptr<CorvaneEngine> engine;
    if (state.range (0) >= 0)
        engine = std::make_unique<CorvaneEngine> (*bench.settings, bench.appUpdater, bench.catalogue, bench.suspended);
    auto* mm = juce::MessageManager::getInstance();

    double cpu = 0.0, wall = 0.0;
    for (auto _ : state)
    {
        const auto cpuBefore = bench_support::processCpuMs() / 1000.0;
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() - wallBefore < 3000.0)
            mm->runDispatchLoopUntil (20);
        cpu += bench_support::processCpuMs() / 1000.0 - cpuBefore;
        wall += (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
    }
    state.counters["cpu_percent"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
}
BENCHMARK (BM_Engine_IdleCpu)->ArgName ("case")->Arg (-1)->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond);

#endif
