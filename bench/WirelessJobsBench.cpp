#include "../tests/emulators/wireless/WirelessUnitEmulator.h"
#include "core/wireless/Pellan2BackUp.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "sync/Clock.h"
#include "transport/hid/HidDevices.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <deque>

namespace
{
struct OneVolume : VolumeSerialProvider
{
    std::vector<DriveVolume> listDriveVolumes() override { return volumes; }
    std::vector<DriveVolume> volumes;
};

juce::File makeTempFolder (const char* prefix)
{
    auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/" + prefix + "-XXXXXX").toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (pattern);
}

/** A drive of generated recordings: count files of fileBytes each. */
juce::File makeDrive (int count, size_t fileBytes)
{
    auto root = makeTempFolder ("corvane-bench-drive");
    root.getChildFile ("REC").createDirectory();
    std::vector<char> data (fileBytes);
    juce::Random random (42);
    for (auto& b : data)
        b = (char)random.nextInt (256);
    for (int i = 0; i < count; ++i)
        root.getChildFile ("REC/TX" + juce::String (i).paddedLeft ('0', 4) + ".WAV").replaceWithData (data.data(), data.size());
    return root;
}
} // namespace

// The longest time slice the backup takes from the shared background thread while it
// copies a 320 MB drive (32 files of 10 MB), and the copy's throughput.
static void BM_WirelessBackupLongestSlice (benchmark::State& state)
{
    const auto drive = makeDrive (32, 10 * 1024 * 1024);
    const auto desktop = makeTempFolder ("corvane-bench-desktop");

    for (auto _ : state)
    {
        emulators::VirtualHidBackend backend;
        HidDevices devices (backend);
        devices.stopTimer();
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = 86;
        unitDescription.serialNumber = "1A2B3C4D";
        auto unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription);
        devices.scan();

        ManualClock clock;
        juce::TimeSliceThread thread ("Corvane Background");
        OneVolume volumes;
        std::deque<std::function<void()>> posted;
        Pellan2BackUp backup (devices, thread, clock);
        backup.setPoster ([&] (std::function<void()> call)
                          { posted.push_back (std::move (call)); });
        backup.setVolumeProvider (&volumes);
        backup.setDestinationParent (desktop);
        backup.deviceId = unit->deviceId();
        auto finalState = Pellan2BackUp::idle;
        backup.finished.connect ([&] (Pellan2BackUp::State s)
                                 { finalState = s; });
        backup.start();
        backup.useTimeSlice();
        backup.useTimeSlice();
        unit.reset();
        devices.scan();
        volumes.volumes.push_back ({drive.getFullPathName(), 0x1A2B3C4D});
        clock.advanceMs (3000);
        backup.useTimeSlice();
        backup.useTimeSlice();

        double longestMs = 0, totalMs = 0;
        int slices = 0, slicesOver25Ms = 0;
        while (backup.isRegistered())
        {
            const auto t0 = std::chrono::steady_clock::now();
            backup.useTimeSlice();
            const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - t0).count();
            longestMs = std::max (longestMs, ms);
            slicesOver25Ms += ms > 25.0 ? 1 : 0;
            totalMs += ms;
            ++slices;
            while (!posted.empty())
            {
                auto call = std::move (posted.front());
                posted.pop_front();
                call();
            }
            clock.advanceMs (10);
        }
        if (finalState != Pellan2BackUp::finishedOk)
            state.SkipWithError ("the backup did not finish");
        state.counters["longest_slice_ms"] = longestMs;
        state.counters["slices"] = slices;
        state.counters["slices_over_25ms"] = slicesOver25Ms;
        state.counters["copy_MB_per_s"] = 320.0 / (totalMs / 1000.0);
        backup.getDestination().deleteRecursively();
    }

    drive.deleteRecursively();
    desktop.deleteRecursively();
}
BENCHMARK (BM_WirelessBackupLongestSlice)->Iterations (1)->Unit (benchmark::kMillisecond);
