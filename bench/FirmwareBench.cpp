#include "AllocationCounter.h"
#include "MessageLoop.h"
#include "devices/KnownFirmware.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"
#include "update/HalvexFirmwareUpdater.h"
#include "update/IntelHexFile.h"

#if CORVANE_BENCH_HAS_EMULATORS
#include "../tests/emulators/firmware/BootloaderEmulator.h"
#endif

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include <malloc.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace
{
/** Returns the process's peak resident size in KiB (VmHWM). */
long firmwareBenchPeakRssKiB()
{
    // Not through the framework's file stream: /proc files report a length of 0, so it
    // would read nothing.
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmHWM:", 0) == 0)
            return std::stol (line.substr (6));
    return -1;
}

/** Hands freed heap back to the system, then lowers the peak resident size to the present
    one (Linux 4.0 on), so that a benchmark's growth is hidden neither by an earlier
    benchmark's peak nor by heap it reuses; false when the kernel refused. */
bool firmwareBenchResetPeakRss()
{
    malloc_trim (0);
    auto* file = std::fopen ("/proc/self/clear_refs", "w");
    if (file == nullptr)
        return false;
    const bool written = std::fputs ("5", file) >= 0;
    return std::fclose (file) == 0 && written;
}

/** Returns the CPU time in milliseconds a thread has used so far, -1 when it cannot be read. */
double firmwareBenchThreadCpuMs (juce::Thread& thread)
{
    clockid_t cpuClock{};
    const auto id = (pthread_t)thread.getThreadId();
    timespec used{};
    if (id == pthread_t{} || pthread_getcpuclockid (id, &cpuClock) != 0 || clock_gettime (cpuClock, &used) != 0)
        return -1;
    return (double)used.tv_sec * 1000.0 + (double)used.tv_nsec / 1.0e6;
}

juce::MemoryBlock firmwareBenchImage (size_t size, uint32_t seed)
{
    juce::MemoryBlock block (size);
    juce::Random ((juce::int64)seed).fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

struct FirmwareBenchImages : FirmwareImageProvider
{
    std::map<juce::String, juce::MemoryBlock> blocks;
    const juce::MemoryBlock* findImage (const juce::String& name) const override
    {
        const auto it = blocks.find (name);
        return it != blocks.end() ? &it->second : nullptr;
    }
};
} // namespace

// The digest check of a downloaded archive: 256 MiB streamed from disk, in MB/s, with the
// growth of the peak resident size (flat: the archive is never held in memory).
static void BM_ArchiveDigest256MiB (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("corvane-digest-bench");
    folder.createDirectory();
    const auto archive = folder.getChildFile ("archive.tar.gz");
    {
        juce::FileOutputStream out (archive);
        const auto chunk = firmwareBenchImage (1 << 20, 7);
        for (int i = 0; i < 256; ++i)
            out.write (chunk.getData(), chunk.getSize());
    }
    const auto checksum = folder.getChildFile ("archive.md5");
    {
        juce::FileInputStream in (archive);
        checksum.replaceWithText (md5HexOf (in));
    }

    firmwareBenchResetPeakRss();
    const auto peakBefore = firmwareBenchPeakRssKiB();
    const auto heapBefore = allocation_counter::now();
    for (auto _ : state)
        if (!archiveMatchesChecksum (checksum, archive))
            state.SkipWithError ("the digest did not match");
    const auto heap = allocation_counter::since (heapBefore);
    state.SetBytesProcessed ((int64_t)state.iterations() * (256LL << 20));
    state.counters["peakRssGrowthKiB"] = (double)(firmwareBenchPeakRssKiB() - peakBefore);
    state.counters["heapBytesPerCheck"] = (double)heap.bytes / (double)state.iterations();
    folder.deleteRecursively();
}
BENCHMARK (BM_ArchiveDigest256MiB)->Unit (benchmark::kMillisecond)->Iterations (3);

// Reading a 2 MiB image's Intel HEX text (16 data bytes a record, as objcopy writes it).
static void BM_IntelHexRead2MiB (benchmark::State& state)
{
    const auto image = firmwareBenchImage (2 << 20, 3);
    const auto* bytes = static_cast<const uint8_t*> (image.getData());
    std::string text;
    const auto record = [&text] (uint8_t type, uint16_t offset, const uint8_t* data, int n)
    {
        unsigned sum = (unsigned)n + (offset >> 8) + (offset & 0xFF) + type;
        text += juce::String::formatted (":%02X%04X%02X", n, offset, type).toStdString();
        for (int i = 0; i < n; ++i)
        {
            text += juce::String::formatted ("%02X", data[i]).toStdString();
            sum += data[i];
        }
        text += juce::String::formatted ("%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF).toStdString();
    };
    for (size_t at = 0; at < image.getSize(); at += 16)
    {
        if (at % 65536 == 0)
        {
            const uint8_t upper[2] = {(uint8_t)(at >> 24), (uint8_t)(at >> 16)};
            record (4, 0, upper, 2);
        }
        record (0, (uint16_t)at, bytes + at, 16);
    }
    record (1, 0, nullptr, 0);

    // The peak counts the map the text becomes (and the reader's own buffers), not the text.
    firmwareBenchResetPeakRss();
    const auto peakBefore = firmwareBenchPeakRssKiB();
    size_t heapBytes = 0, peakHeld = 0;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        std::istringstream in (text);
        IntelHexFile file;
        in >> file;
        heapBytes = allocation_counter::since (before).bytes;
        peakHeld = file.size();
        if (!file.errors.isEmpty() || file.size() != image.getSize())
            state.SkipWithError ("the text did not read back");
    }
    state.SetBytesProcessed ((int64_t)state.iterations() * (int64_t)text.size());
    state.counters["heapBytesPerRead"] = (double)heapBytes;
    state.counters["bytesHeld"] = (double)peakHeld;
    state.counters["hexTextBytes"] = (double)text.size();
    state.counters["peakRssGrowthKiB"] = (double)(firmwareBenchPeakRssKiB() - peakBefore);
}
BENCHMARK (BM_IntelHexRead2MiB)->Unit (benchmark::kMillisecond);

#if CORVANE_BENCH_HAS_EMULATORS
namespace
{
/** One whole update against an instant emulator, with the updater thread's CPU time and the
    reports the two exchanged. Step pauses are scaled down; the registry's 250 ms scan still
    paces the unit's re-enumerations. */
template <typename Unit, typename MakeUnit>
void firmwareBenchUpdate (benchmark::State& state, const juce::String& imageName, size_t imageSize, MakeUnit makeUnit,
                          std::function<int (Unit&)> reportsOf)
{
    setKnownFirmwareList ({});
    SupportedModels::reset();
    FirmwareBenchImages images;
    images.blocks[imageName] = firmwareBenchImage (imageSize, 11);
    setFirmwareImageProvider (&images);
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    FirmwareDataOTA catalogue (false, {}, {}, {}, false, false);
    GenericFirmwareUpdater updater (hid, catalogue, {&Clock::system(), 0.002});
    int finals = 0;
    bool succeeded = true;
    auto connection = updater.finished.connect ([&] (FirmwareUpdater::State s)
                                                {
                                                    ++finals;
                                                    succeeded = succeeded && s == FirmwareUpdater::State::Succeeded; });
    double cpuMs = 0, reports = 0;
    int serial = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto unit = makeUnit (backend, "BENCH-" + juce::String (++serial));
        const int id = unit->deviceId();
        testing_support::runMessageLoopUntil ([&]
                                              { return hid.getDeviceInfo (id).has_value(); });
        const int before = finals;
        const auto cpuBefore = firmwareBenchThreadCpuMs (updater.getThread());
        state.ResumeTiming();

        updater.deviceId.set (id);
        testing_support::runMessageLoopUntil ([&]
                                              { return finals > before; },
                                              60000);

        state.PauseTiming();
        cpuMs += firmwareBenchThreadCpuMs (updater.getThread()) - cpuBefore;
        reports += reportsOf (*unit);
        unit.reset();
        testing_support::pumpMessages (20);
        state.ResumeTiming();
    }
    if (!succeeded)
        state.SkipWithError ("an update did not succeed");
    state.counters["updaterThreadCpuMs"] = cpuMs / (double)state.iterations();
    state.counters["reportsExchanged"] = reports / (double)state.iterations();
    state.counters["busTimeFloorMs"] = reports / (double)state.iterations();
    setFirmwareImageProvider (nullptr);
}
} // namespace

// 51,200 bytes (a TalvoPro image) through the bootloader page protocol, 64-byte pages.
static void BM_DefaultUpdaterFullTransfer (benchmark::State& state)
{
    firmwareBenchUpdate<emulators::BootloaderEmulator> (
        state, "TALVO_PRO v2.1.2.bin", 51200, [] (emulators::VirtualHidBackend& backend, juce::String serial)
        {
            emulators::BootloaderEmulator::Options o;
            o.productId = 26;
            o.bootloaderProductId = 27;
            o.bootloaderRelease = 0x0103;
            o.pageSize = 64;
            o.serial = serial;
            return std::make_unique<emulators::BootloaderEmulator> (backend, o); },
        // Every command is one report out and one reply in.
        [] (emulators::BootloaderEmulator& u)
        { return (int)u.commands().size() * 2; });
}
BENCHMARK (BM_DefaultUpdaterFullTransfer)->Unit (benchmark::kMillisecond)->Iterations (3);

// 106,496 bytes (the Rimbel's image) streamed in 1,024-byte chunks.
static void BM_OtaUpdaterFullTransfer (benchmark::State& state)
{
    firmwareBenchUpdate<emulators::RimbelOtaEmulator> (
        state, "Rimbel_v1.2.1.bin", 106496, [] (emulators::VirtualHidBackend& backend, juce::String serial)
        { return std::make_unique<emulators::RimbelOtaEmulator> (backend, serial); },
        // 'W' and its reply, the chunks, their acknowledgements, the confirmation, 'R'.
        [] (emulators::RimbelOtaEmulator& u)
        { return 2 + (int)u.chunkSizes().size() + u.acknowledgements() + 1 + 1; });
}
BENCHMARK (BM_OtaUpdaterFullTransfer)->Unit (benchmark::kMillisecond)->Iterations (3);
#endif

#if CORVANE_BENCH_HAS_EMULATORS
// A 300 MB operating-system archive copied onto a console's drive (a folder here) as the
// console update copies it: 4096-byte blocks through a 16 KiB buffered writer, a progress
// post after every block, taken by the message thread meanwhile.
static void BM_ConsoleArchiveCopy300MB (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("console-copy-bench");
    folder.createDirectory();
    const auto archive = folder.getChildFile ("archive.tar.gz");
    {
        const auto chunk = firmwareBenchImage (1 << 20, 21);
        juce::FileOutputStream out (archive);
        for (int i = 0; i < 300; ++i)
            out.write (chunk.getData(), chunk.getSize());
    }
    const auto destination = folder.getChildFile ("drive").getChildFile ("archive.tar.gz");

    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    FirmwareDataOTA catalogue (false, {}, {}, {}, false, false);
    juce::TimeSliceThread thread ("Firmware Updater");
    HalvexFirmwareUpdater updater (hid, thread, catalogue);
    int posts = 0;
    auto counting = updater.progress.changed.connect ([&] (double)
                                                      { ++posts; });

    firmwareBenchResetPeakRss();
    const auto peakBefore = firmwareBenchPeakRssKiB();
    bool copied = true;
    for (auto _ : state)
    {
        // On a thread of its own, as on the updater's, while this (message) thread takes
        // the progress posts as they come.
        std::atomic<bool> done{false};
        std::thread copier ([&]
                            {
                                copied = updater.copyFileInBlocks (archive, destination) && copied;
                                done.store (true); });
        testing_support::runMessageLoopUntil ([&]
                                              { return done.load(); },
                                              120000);
        copier.join();
    }
    const auto peak = firmwareBenchPeakRssKiB() - peakBefore;
    testing_support::runMessageLoopUntil ([&]
                                          { return posts >= 300 * 256 * (int)state.iterations(); },
                                          10000);
    if (!copied || destination.getSize() != archive.getSize())
        state.SkipWithError ("the archive was not copied whole");
    state.SetBytesProcessed ((int64_t)state.iterations() * archive.getSize());
    state.counters["peakRssGrowthKiB"] = (double)peak;
    state.counters["progressUpdatesPerCopy"] = (double)posts / (double)state.iterations();
    folder.deleteRecursively();
}
BENCHMARK (BM_ConsoleArchiveCopy300MB)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
#endif
