#include "MessageLoop.h"
#include "devices/KnownFirmware.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"
#include "update/WirelessUpdaterModels.h"

#if CORVANE_BENCH_HAS_EMULATORS
#include "../tests/emulators/wireless/WirelessFlashEmulator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace
{
double wirelessBenchThreadCpuMs (juce::Thread& thread)
{
    clockid_t cpuClock{};
    timespec used{};
    const auto id = (pthread_t)thread.getThreadId();
    if (id == pthread_t{} || pthread_getcpuclockid (id, &cpuClock) != 0 || clock_gettime (cpuClock, &used) != 0)
        return -1;
    return (double)used.tv_sec * 1000.0 + (double)used.tv_nsec / 1.0e6;
}

std::vector<uint8_t> wirelessBenchBytes (size_t size, uint32_t seed)
{
    std::vector<uint8_t> out (size);
    juce::Random ((juce::int64)seed).fillBitsRandomly (out.data(), out.size());
    return out;
}

/** Intel HEX text of the bytes from a base address, 16 data bytes a record. */
juce::MemoryBlock wirelessBenchHex (const std::vector<uint8_t>& bytes, uint32_t base)
{
    juce::MemoryOutputStream text;
    const auto record = [&text] (uint8_t type, uint16_t offset, const uint8_t* data, int n)
    {
        unsigned sum = (unsigned)n + (offset >> 8) + (offset & 0xFF) + type;
        text << juce::String::formatted (":%02X%04X%02X", n, offset, type);
        for (int i = 0; i < n; ++i)
        {
            text << juce::String::formatted ("%02X", data[i]);
            sum += data[i];
        }
        text << juce::String::formatted ("%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    };
    for (size_t at = 0; at < bytes.size(); at += 16)
    {
        const auto address = base + (uint32_t)at;
        if (at == 0 || address % 65536 == 0)
        {
            const uint8_t upper[2] = {(uint8_t)(address >> 24), (uint8_t)(address >> 16)};
            record (4, 0, upper, 2);
        }
        record (0, (uint16_t)address, bytes.data() + at, (int)std::min<size_t> (16, bytes.size() - at));
    }
    record (1, 0, nullptr, 0);
    return text.getMemoryBlock();
}

struct WirelessBenchImages : FirmwareImageProvider
{
    std::map<juce::String, juce::MemoryBlock> blocks;
    const juce::MemoryBlock* findImage (const juce::String& name) const override
    {
        const auto it = blocks.find (name);
        return it != blocks.end() ? &it->second : nullptr;
    }
};

/** The Pellan2 updater over a package held by the benchmark. */
struct BenchPellan2 : Pellan2FirmwareUpdater
{
    BenchPellan2 (HidDevices& h, juce::TimeSliceThread& t, FirmwareDataOTA& d, FirmwareUpdaterTiming timing, const juce::MemoryBlock& p)
        : Pellan2FirmwareUpdater (h, t, d, timing)
        , package (p)
    {
    }
    std::unique_ptr<juce::InputStream> imageFor (const HidDeviceInfo&) override { return std::make_unique<juce::MemoryInputStream> (package, false); }
    const juce::MemoryBlock& package;
};

struct BenchGeneric : GenericFirmwareUpdater
{
    BenchGeneric (HidDevices& h, FirmwareDataOTA& d, FirmwareUpdaterTiming t, const juce::MemoryBlock& p)
        : GenericFirmwareUpdater (h, d, t)
        , hid (h)
        , timing (t)
        , package (p)
    {
    }
    std::unique_ptr<FirmwareUpdater> createUpdaterFor (const HidDeviceInfo&) override
    {
        return std::make_unique<BenchPellan2> (hid, getThread(), getFirmwareData(), timing, package);
    }
    HidDevices& hid;
    FirmwareUpdaterTiming timing;
    const juce::MemoryBlock& package;
};
} // namespace

// One whole Pellan2 pass: 512 KiB main-processor and 512 KiB radio HEX images written
// sector by sector under flow control, 1.1 MB of OTA blocks, against an instant emulator.
// The pauses and limits run on a manual clock moved 20 ms per millisecond, so the wall
// time is the transfer's plus the registry's 250 ms scans of the re-enumerations.
static void BM_WirelessUpdaterFullPass (benchmark::State& state)
{
    setKnownFirmwareList ({});
    SupportedModels::reset();
    WirelessBenchImages images;
    images.blocks[wirelessRamLoaderImages[0].name] = juce::MemoryBlock (wirelessRamLoaderImages[0].size, true);
    images.blocks[wirelessRamLoaderImages[1].name] = juce::MemoryBlock (wirelessRamLoaderImages[1].size, true);
    setFirmwareImageProvider (&images);

    const auto main = wirelessBenchBytes (512 * 1024, 1), radio = wirelessBenchBytes (512 * 1024, 2), ota = wirelessBenchBytes (1100000, 3);
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (wirelessBenchHex (main, 0), true), 0, "MarlaTx_2.5.0.spihex", {});
    builder.addEntry (new juce::MemoryInputStream (wirelessBenchHex (radio, 0x80000), true), 0, "pellan2.5_nordic_tx_2.5.0.hex", {});
    builder.addEntry (new juce::MemoryInputStream (ota.data(), ota.size(), true), 0, "pellan2_tx_2.5.0_ota.bin", {});
    juce::MemoryOutputStream zip;
    builder.writeToStream (zip, nullptr);
    const auto package = zip.getMemoryBlock();

    ManualClock clock;
    std::atomic<bool> stop{false};
    std::thread ticker ([&]
                        {
                            while (!stop.load())
                            {
                                clock.advanceMs (20);
                                std::this_thread::sleep_for (std::chrono::milliseconds (1));
                            } });

    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    FirmwareDataOTA catalogue (false, {}, {}, {}, false, false);
    BenchGeneric updater (hid, catalogue, {&clock, 0.002}, package);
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
        emulators::WirelessUnitDescription description;
        description.productId = 45;
        description.releaseNumber = 0x0210;
        description.serialNumber = "WB-" + juce::String (++serial);
        auto unit = std::make_unique<emulators::WirelessFlashEmulator> (backend, description);
        const int id = unit->deviceId();
        testing_support::runMessageLoopUntil ([&]
                                              { return hid.getDeviceInfo (id).has_value(); });
        const int before = finals;
        const auto cpuBefore = wirelessBenchThreadCpuMs (updater.getThread());
        state.ResumeTiming();

        updater.deviceId.set (id);
        testing_support::runMessageLoopUntil ([&]
                                              { return finals > before; },
                                              120000);

        state.PauseTiming();
        cpuMs += wirelessBenchThreadCpuMs (updater.getThread()) - cpuBefore;
        reports += unit->reportsExchanged();
        unit.reset();
        testing_support::pumpMessages (20);
        state.ResumeTiming();
    }
    stop.store (true);
    ticker.join();
    if (!succeeded || finals != (int)state.iterations())
        state.SkipWithError (("a pass did not succeed: " + updater.statusText.get()).toRawUTF8());
    state.counters["updaterThreadCpuMs"] = cpuMs / (double)state.iterations();
    state.counters["reportsExchanged"] = reports / (double)state.iterations();
    state.counters["packageBytes"] = (double)package.getSize();
    setFirmwareImageProvider (nullptr);
}
BENCHMARK (BM_WirelessUpdaterFullPass)->Unit (benchmark::kMillisecond)->Iterations (2);
#endif
