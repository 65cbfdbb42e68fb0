#include "AllocationCounter.h"
#include "core/ApplicationSettings.h"
#include "core/CorvaneAudioCallback.h"
#include "core/OutputDeviceWatcher.h"
#include "core/SettingsFile.h"
#include "sync/BoundedXml.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#if CORVANE_BENCH_HAS_EMULATORS
#include "emulators/audio/TestAudioDeviceType.h"
#endif

namespace
{
/** A player with nothing loaded: the callback's own cost is what is measured. */
struct SilentPlayer
{
    void renderAudio (juce::AudioBuffer<float>& buffer) { benchmark::DoNotOptimize (buffer.getReadPointer (0)); }
};
} // namespace

// One output block of 1024 stereo samples: runs on the audio thread, so it must allocate nothing.
static void BM_AudioCallbackBlock (benchmark::State& state)
{
    OutputDeviceInfo info;
    SilentPlayer player;
    CorvaneAudioCallback<SilentPlayer> callback (info, player);
    std::vector<float> left (1024), right (1024);
    float* outputs[] = {left.data(), right.data()};

    allocation_counter::Snapshot spent;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        callback.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, 1024, {});
        const auto used = allocation_counter::since (before);
        spent.allocations += used.allocations;
        benchmark::DoNotOptimize (left.data());
    }
    state.counters["allocs_per_block"] = benchmark::Counter (static_cast<double> (spent.allocations) / static_cast<double> (state.iterations()));
}
BENCHMARK (BM_AudioCallbackBlock);

// Loading the settings file at start-up (all keys present) and its atomic save.
static void BM_SettingsLoadAndSave (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("corvane-bench-settings");
    folder.createDirectory();
    OutputDeviceWatcher watcher ({"Ulbrek", "Zeltra"}, {[]
                                                        { return std::unique_ptr<juce::AudioIODeviceType>(); },
                                                        {}},
                                 0);
    {
        ApplicationSettings first (watcher, folder);
        first.HalvexIp.set ("127.0.0.1");
        first.LocalContentsPath.set ("/home/user/Recordings");
    }

    for (auto _ : state)
    {
        ApplicationSettings settings (watcher, folder);
        settings.HalvexPort.set (settings.HalvexPort.get() == 1234 ? 1235 : 1234);
        settings.getSettingsFile().runDelayedSave();
    }
    folder.deleteRecursively();
}
BENCHMARK (BM_SettingsLoadAndSave)->Unit (benchmark::kMicrosecond);

namespace
{
/** A settings file of `count` plain values, each of its own key, in a folder of its own. */
struct ManyValuesSettingsFile
{
    explicit ManyValuesSettingsFile (int count)
    {
        folder.createDirectory();
        std::string text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n");
        for (int i = 0; i < count; ++i)
            text += "  <VALUE name=\"key" + std::to_string (i) + "\" val=\"value " + std::to_string (i) + "\"/>\n";
        text += "</PROPERTIES>\n";
        file.replaceWithData (text.data(), text.size());
    }
    ~ManyValuesSettingsFile() { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("corvane-bench-settings");
    juce::File file = folder.getChildFile ("Corvane.settings");
};
} // namespace

// The settings file read as at start, of `range(0)` values; beside it its anchor, the same
// file parsed into elements alone: a linear load stays a small multiple of it.
static void BM_SettingsFileReadManyValues (benchmark::State& state)
{
    const auto count = (int)state.range (0);
    ManyValuesSettingsFile settings (count);
    for (auto _ : state)
    {
        SettingsFile file (settings.file, -1);
        if (file.getAllProperties().size() != count)
        {
            state.SkipWithError ("the values did not read");
            return;
        }
    }
    state.counters["bytes"] = (double)settings.file.getSize();
}
BENCHMARK (BM_SettingsFileReadManyValues)->Arg (10000)->Arg (40000)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_SettingsFileReadManyValuesAnchor (benchmark::State& state)
{
    ManyValuesSettingsFile settings ((int)state.range (0));
    for (auto _ : state)
    {
        const auto root = parseBoundedXmlFile (settings.file);
        if (root == nullptr)
        {
            state.SkipWithError ("the file did not parse");
            return;
        }
        benchmark::DoNotOptimize (root->getNumChildElements());
    }
    state.counters["bytes"] = (double)settings.file.getSize();
}
BENCHMARK (BM_SettingsFileReadManyValuesAnchor)->Arg (10000)->Arg (40000)->Unit (benchmark::kMillisecond)->UseRealTime();

// One device-list poll as the message thread runs it every two seconds while nothing changes
// (the fingerprint check), and a full scan of the platform's device type.
static void BM_OutputDevicePollPlatform (benchmark::State& state)
{
    OutputDeviceWatcher watcher ({"Ulbrek", "Zeltra"}, OutputDeviceWatcher::DeviceSource::system(), 0);
    for (auto _ : state)
        watcher.pollDevices();
    state.counters["devices"] = static_cast<double> (watcher.getOutputDeviceNames().size());
}
BENCHMARK (BM_OutputDevicePollPlatform)->Unit (benchmark::kMicrosecond);

static void BM_OutputDeviceFullScanPlatform (benchmark::State& state)
{
    auto source = OutputDeviceWatcher::DeviceSource::system();
    source.fingerprint = nullptr;
    OutputDeviceWatcher watcher ({"Ulbrek", "Zeltra"}, source, 0);
    for (auto _ : state)
        watcher.pollDevices();
}
BENCHMARK (BM_OutputDeviceFullScanPlatform)->Unit (benchmark::kMicrosecond);

#if CORVANE_BENCH_HAS_EMULATORS
// The watcher's own work per poll over a system of eight output devices.
static void BM_OutputDevicePollEightDevices (benchmark::State& state)
{
    auto system = std::make_shared<emulators::TestAudioSystem>();
    for (int i = 0; i < 8; ++i)
        system->outputs.push_back ({"Output " + juce::String (i)});
    OutputDeviceWatcher watcher ({"Ulbrek", "Zeltra"}, {[system]
                                                        { return std::make_unique<emulators::TestAudioDeviceType> (system); },
                                                        {}},
                                 0);
    for (auto _ : state)
        watcher.pollDevices();
}
BENCHMARK (BM_OutputDevicePollEightDevices)->Unit (benchmark::kMicrosecond);
#endif
