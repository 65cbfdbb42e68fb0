#if CORVANE_BENCH_HAS_EMULATORS
#include "devices/Rimbel.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/DepthSparklePunch.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "transport/hid/HidDevices.h"

#include <benchmark/benchmark.h>

namespace
{
struct MicRig
{
    explicit MicRig (uint16_t productId)
        : mic (backend, productId)
    {
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
        devices->scan();
        for (uint8_t index : {3, 4})
            mic.setRegister32 (1, index, (int32_t)(2147483648.0 / 48000.0));
    }

    emulators::VirtualHidBackend backend;
    emulators::UsbMicEmulator mic;
    std::unique_ptr<HidDevices> devices;
};
} // namespace

// The tone worker's conversions for a burst of 100 amount changes: each of the three
// amounts converted and set on the records (signals only for a changed record).
static void BM_ToneWorkerConversionBurst (benchmark::State& state)
{
    MicProcessingParams processing;
    CompressorParams c;
    c.kind = 2;
    processing.compressor.set (c);
    int changes = 0;
    auto watch = processing.noiseGate.changed.connect ([&] (const NoiseGateParams&)
                                                       { ++changes; });
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
        {
            const auto v = (uint8_t)(i % 101);
            processing.bassEnhancer.set (DepthSparklePunch::depthToBassEnhancer (processing.bassEnhancer.get(), v));
            processing.exciter.set (DepthSparklePunch::sparkleToExciter (processing.exciter.get(), v));
            processing.compressor.set (DepthSparklePunch::punchToCompressor (processing.compressor.get(), v));
            processing.noiseGate.set (DepthSparklePunch::punchToNoiseGate (processing.noiseGate.get(), v, true));
        }
    }
    benchmark::DoNotOptimize (changes);
    state.SetItemsProcessed (state.iterations() * 100);
}
BENCHMARK (BM_ToneWorkerConversionBurst);

// One full attach and refresh of a Belvix USB over the virtual backend: the tone worker's
// five reads, four parameter reads and the processing block's 20 parameter reads.
static void BM_MicrophoneFullRefresh (benchmark::State& state)
{
    MicRig rig (74);
    BelvixUsb belvix (*rig.devices, true, -1);
    belvix.setSteppedByHand (true);
    for (auto _ : state)
    {
        belvix.commsTarget.set (rig.mic.deviceId());
        belvix.commsTarget.set (-1);
    }
    state.counters["requests"] = benchmark::Counter ((double)rig.mic.requests().size() / (double)state.iterations());
}
BENCHMARK (BM_MicrophoneFullRefresh)->Unit (benchmark::kMicrosecond);

// How long one parameter write holds the message thread when the device never answers: the
// write is queued on the object's request thread, so only the queueing (the reply waits,
// 2000 ms and the Rimbel's 250 ms, are the request thread's).
static void BM_SilentDeviceWriteHold (benchmark::State& state)
{
    MicRig rig (74);
    BelvixUsb belvix (*rig.devices, false, -1);
    belvix.setSteppedByHand (true);
    belvix.commsTarget.set (rig.mic.deviceId());
    rig.mic.setSilent (true);
    for (auto _ : state)
        benchmark::DoNotOptimize (belvix.writeParameter (3, 1));
}
BENCHMARK (BM_SilentDeviceWriteHold)->Iterations (2)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_SilentRimbelWriteHold (benchmark::State& state)
{
    MicRig rig (35);
    Rimbel rimbel (*rig.devices, false, -1);
    rimbel.setSteppedByHand (true);
    rimbel.commsTarget.set (rig.mic.deviceId());
    rig.mic.setSilent (true);
    for (auto _ : state)
        benchmark::DoNotOptimize (rimbel.writeParameter (0, 1));
}
BENCHMARK (BM_SilentRimbelWriteHold)->Iterations (4)->Unit (benchmark::kMillisecond)->UseRealTime();
#endif
