// The engine's start-up and shut-down, and what its timers cost while nothing is connected.
// (The relink after a channel change is BM_PropertyEngine_RelinkAfterChannelChange.)

#if CORVANE_BENCH_HAS_EMULATORS

#include "core/ApplicationSettings.h"
#include "core/CorvaneEngine.h"
#include "core/OutputDeviceWatcher.h"
#include "devices/KnownFirmware.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "transport/hid/SupportedModels.h"
#include "update/CorvaneAppUpdater.h"
#include "update/FirmwareDataOTA.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{
/** Settings in a folder of their own, and the engine's arguments. */
struct EngineBench
{
    EngineBench()
    {
        setKnownFirmwareList ({});
        folder = juce::File::createTempFile ("corvane-engine-bench");
        folder.createDirectory();
        audio->outputs = {{"Speakers"}};
        OutputDeviceWatcher::DeviceSource source{[s = audio]
                                                 { return std::make_unique<emulators::TestAudioDeviceType> (s); },
                                                 {}};
        watcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{"Ulbrek", "Zeltra"}, source, 0);
        settings = std::make_unique<ApplicationSettings> (*watcher, folder);
    }

    ~EngineBench()
    {
        settings.reset();
        watcher.reset();
        folder.deleteRecursively();
        // Installing a known-firmware list narrows the process-wide supported models: give the
        // benchmarks that run after this one every model back.
        SupportedModels::reset();
    }

    /** The virtual computer: no HID or USB device, the test device type's outputs. */
    CorvaneEngine::Environment virtualComputer()
    {
        CorvaneEngine::Environment env;
        env.hidBackend = &hid;
        env.usbBackend = &usb;
        env.makeAudioDeviceTypes = emulators::makeTestAudioDeviceTypes (audio);
        return env;
    }

    juce::File folder;
    std::shared_ptr<emulators::TestAudioSystem> audio = std::make_shared<emulators::TestAudioSystem>();
    emulators::VirtualHidBackend hid;
    emulators::VirtualUsbBackend usb;
    std::unique_ptr<OutputDeviceWatcher> watcher;
    std::unique_ptr<ApplicationSettings> settings;
    CorvaneAppUpdater appUpdater{"", "", "0.1.0"};
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false};
    Property_Base<bool> suspended{false};
};

double processCpuSeconds()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return static_cast<double> (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + static_cast<double> (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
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
        const auto cpuBefore = processCpuSeconds();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() - wallBefore < 3000.0)
            mm->runDispatchLoopUntil (20);
        cpu += processCpuSeconds() - cpuBefore;
        wall += (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
    }
    state.counters["cpu_percent"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
}
BENCHMARK (BM_Engine_IdleCpu)->ArgName ("case")->Arg (-1)->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond);

#endif
