#include "../tests/emulators/wireless/WirelessUnitEmulator.h"
#include "AllocationCounter.h"
#include "devices/WirelessRxDevice.h"
#include "transport/hid/HidDevices.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace
{
/** A receiver attached to an emulated unit; posted results are queued and run by hand. */
struct ReceiverOnEmulator
{
    ReceiverOnEmulator()
    {
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
        emulators::WirelessUnitDescription deviceDescription;
        deviceDescription.productId = 88;
        unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, deviceDescription);
        unit->setParameter (5, {1, 4});
        unit->setParameter (6, {0});
        devices->scan();
        rx = std::make_unique<WirelessRxDevice> (*devices);
        rx->setManualPollTimer (true);
        rx->setPoster ([this] (std::function<void()> call)
                       { posted.push_back (std::move (call)); });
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
    std::unique_ptr<WirelessRxDevice> rx;
    std::deque<std::function<void()>> posted;
};
} // namespace

// One receiver poll tick (four report-9 exchanges: battery, clock, output gain, output mode)
// and the delivery of its results on the message thread, against the in-process emulator.
static void BM_WirelessReceiverPollTick (benchmark::State& state)
{
    ReceiverOnEmulator r;
    for (auto _ : state)
    {
        r.rx->hiResTimerCallback();
        r.deliver();
    }
    r.unit->clearLog();
}
BENCHMARK (BM_WirelessReceiverPollTick);

// A user's gain change: one parameter-5 write and its reply.
static void BM_WirelessGainWrite (benchmark::State& state)
{
    ReceiverOnEmulator r;
    r.rx->outputGainMode = WirelessDevice::outputGainManual;
    int step = 0;
    for (auto _ : state)
    {
        r.rx->fineGain = WirelessDevice::OutputFineGain (step++ % 11);
        r.unit->clearLog();
    }
}
BENCHMARK (BM_WirelessGainWrite);

// Heap use of one receiver object with its gain component, unattached.
static void BM_WirelessReceiverObjectHeap (benchmark::State& state)
{
    emulators::VirtualHidBackend backend;
    HidDevices devices (backend);
    devices.stopTimer();
    size_t bytes = 0;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        auto rx = std::make_unique<WirelessRxDevice> (devices);
        bytes = allocation_counter::since (before).bytes;
        benchmark::DoNotOptimize (rx.get());
    }
    state.counters["heap_bytes"] = (double)bytes;
}
BENCHMARK (BM_WirelessReceiverObjectHeap);
