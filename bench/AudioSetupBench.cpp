#if CORVANE_BENCH_HAS_EMULATORS
#include "AllocationCounter.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "devices/KnownFirmware.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/settings/AudioSetupOverlay.h"

#include <benchmark/benchmark.h>

namespace
{
/** The audio set-up open on an emulated Belvix USB, showing page `page`, nothing turned:
    one commit tick (the 50 ms timer's work), its CPU time and its heap allocations. */
void BM_AudioSetupCommitTickUnchanged (benchmark::State& state)
{
    setKnownFirmwareList ({});
    SupportedModels::reset();
    emulators::VirtualHidBackend backend;
    emulators::UsbMicEmulator mic (backend, 74, 0x0100, "BENCH-1");
    HidDevices hid (backend);
    hid.stopTimer();
    Property_Base<bool> suspended{false};
    Session session (hid, suspended, {}, 1);
    hid.scan();
    Property_Base<BaseSessionInfo::UID> key{BaseSessionInfo::UID{mic.deviceId(), DeviceClass::belvixUsb}};

    AudioSetupOverlay overlay (session, key);
    overlay.setBounds (0, 0, 1200, 648);
    overlay.open.set (true);
    auto& setup = overlay.getComponent();
    setup.stopTimer(); // the benchmark drives the ticks
    setup.getMainPanel().pageSelector.set ((InputProcessingPanel::PanelID)state.range (0));

    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        setup.timerCallback();
        used = allocation_counter::since (before);
    }
    state.counters["allocations"] = (double)used.allocations;
    overlay.open.set (false);
}
BENCHMARK (BM_AudioSetupCommitTickUnchanged)->DenseRange (0, 4)->Unit (benchmark::kNanosecond);
} // namespace
#endif
