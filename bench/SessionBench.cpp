#include "AllocationCounter.h"
#include "core/Session.h"
#include "devices/KnownFirmware.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include "../tests/emulators/hid/VirtualHidBackend.h"

#include <benchmark/benchmark.h>

namespace
{
/** The size of one slot (every family's records, the switcher model included) and of the
    switcher model alone. */
void BM_SessionSlotSize (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (sizeof (Session::DeviceSlot));
    state.counters["slotBytes"] = (double)sizeof (Session::DeviceSlot);
    state.counters["zantorInfoBytes"] = (double)sizeof (ZantorInfo);
    state.counters["wirelessStateBytes"] = (double)sizeof (WirelessState);
    state.counters["halvexStateBytes"] = (double)sizeof (HalvexConsoleState);
}
BENCHMARK (BM_SessionSlotSize)->Iterations (1);

/** Heap used by building a session with its 32 slots and no device present. */
void BM_SessionStartUpHeap (benchmark::State& state)
{
    setKnownFirmwareList ({});
    SupportedModels::reset();
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();
    Property_Base<bool> suspended{false};

    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        auto session = std::make_unique<Session> (hid, suspended, Session::AvailableFirmware{}, 1);
        used = allocation_counter::since (before);
        benchmark::DoNotOptimize (session.get());
    }
    state.counters["heapBytes"] = (double)used.bytes;
    state.counters["allocations"] = (double)used.allocations;
}
BENCHMARK (BM_SessionStartUpHeap)->Unit (benchmark::kMillisecond);

/** Time from the registry's arrival signal to the filled slot, for one USB microphone. */
void BM_SessionArrivalToSlot (benchmark::State& state)
{
    setKnownFirmwareList ({});
    SupportedModels::reset();
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();
    Property_Base<bool> suspended{false};
    Session session (hid, suspended, {}, 1);

    emulators::VirtualHidDeviceDescription deviceDescription;
    deviceDescription.path = "bench-mic";
    deviceDescription.productId = 53;
    deviceDescription.serialNumber = "B1";
    backend.plug (deviceDescription);
    hid.scan(); // registered (and added once)
    const int id = HidDevices::makeDeviceId (makerUsbVendorId, 53, "B1");
    const BaseSessionInfo::UID key{id, 24};

    for (auto _ : state)
    {
        state.PauseTiming();
        session.removeDevice (key);
        state.ResumeTiming();
        session.onHidDeviceAdded (id);
        benchmark::DoNotOptimize (session.getDeviceState (key).present.get());
    }
}
BENCHMARK (BM_SessionArrivalToSlot)->Unit (benchmark::kMicrosecond);
} // namespace
