#include "../tests/emulators/wireless/WirelessUnitEmulator.h"
#include "AllocationCounter.h"
#include "devices/CameraGainTable.h"
#include "devices/SmpteTime.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessGainPresets.h"
#include "devices/WirelessTxThruDevice.h"
#include "transport/hid/HidDevices.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace
{
const CameraGainTable& cameraTable()
{
    static const auto table = loadCameraGainTable();
    return table;
}

/** A Varnel receiver with both relayed transmitters answering, on the in-process emulator;
    posted results are queued and run by hand. */
struct VarnelOnEmulator
{
    VarnelOnEmulator()
    {
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
        emulators::WirelessUnitDescription deviceDescription;
        deviceDescription.productId = 88;
        unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, deviceDescription);
        for (uint8_t id : {0, 1, 4, 5, 6, 7, 21, 24, 25, 32})
            unit->setParameter (id, {0});
        for (uint8_t i = 0; i < 2; ++i)
        {
            std::vector<uint8_t> status (34, 0);
            status[0] = 1, status[8] = 0x13, status[9] = 0x02, status[22] = 80, status[23] = 86;
            unit->setParameter ((uint8_t)(11 + i), status);
            unit->setParameter ((uint8_t)(15 + i), {'T', 'x', 0});
        }
        devices->scan();
        rx = std::make_unique<VarnelRx> (*devices, cameraTable(), false);
        const auto queue = [this] (std::function<void()> call)
        { posted.push_back (std::move (call)); };
        rx->setManualPollTimer (true);
        rx->setPoster (queue);
        for (auto& t : rx->transmitters)
            t->transmitter().setPoster (queue);
        rx->commsTarget = unit->deviceId();
    }

    void deliver()
    {
        while (!posted.empty())
        {
            auto call = std::move (posted.front());
            posted.pop_front();
            call();
        }
    }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> devices;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    std::unique_ptr<VarnelRx> rx;
    std::deque<std::function<void()>> posted;
};
} // namespace

// One Varnel receiver poll tick: its own eleven report-9 reads plus the status and name of
// both relayed transmitters, and the delivery of every result on the message thread.
static void BM_VarnelReceiverPollTick (benchmark::State& state)
{
    VarnelOnEmulator r;
    for (auto _ : state)
    {
        r.rx->hiResTimerCallback();
        r.deliver();
        r.unit->clearLog();
    }
}
BENCHMARK (BM_VarnelReceiverPollTick);

// Heap use of one Varnel receiver object with its components and two relayed transmitters.
static void BM_VarnelReceiverObjectHeap (benchmark::State& state)
{
    emulators::VirtualHidBackend backend;
    HidDevices devices (backend);
    devices.stopTimer();
    size_t bytes = 0;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        auto rx = std::make_unique<VarnelRx> (devices, cameraTable(), false);
        bytes = allocation_counter::since (before).bytes;
        benchmark::DoNotOptimize (rx.get());
    }
    state.counters["heap_bytes"] = (double)bytes;
}
BENCHMARK (BM_VarnelReceiverObjectHeap);

// The preset file's text for ten presets, written and read back (no file system).
static void BM_GainPresetJsonRoundTrip (benchmark::State& state)
{
    WirelessGainPresets::GainPresetArray presets;
    resetToDefaults (presets, true);
    for (int i = 1; i < 10; ++i)
        presets[(size_t)i] = {true, i, "CAM" + juce::String (i), "Maker - Model " + juce::String (i)};
    for (auto _ : state)
    {
        WirelessGainPresets::GainPresetArray back;
        benchmark::DoNotOptimize (gainPresetsFromJson (gainPresetsToJson (presets), back));
    }
}
BENCHMARK (BM_GainPresetJsonRoundTrip);

// The running timecode shown on the pages: one tick count converted and formatted.
static void BM_FormatTimecode (benchmark::State& state)
{
    uint64_t ticks = 48048ull * 3600 * 5 + 12345;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (formatTimecode (VarnelRx::fps2997Drop, ticks));
        ticks += 1601;
    }
}
BENCHMARK (BM_FormatTimecode);
