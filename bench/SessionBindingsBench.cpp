// Binding and unbinding a console slot (the largest set of links), a change travelling
// through a binding, and parsing the device pictures.

#include "core/DeviceImages.h"
#include "core/SessionBindings.h"
#include "core/SessionConsoleBindings.h"
#include "devices/console/Halvex.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"

#include <benchmark/benchmark.h>

namespace
{
struct ConsoleBindingBench
{
    ConsoleBindingBench() { hid.stopTimer(); }

    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    SyncMultiClient client;
    Halvex halvex{client, hid};
    ConsoleState console;
    HalvexConsoleState state;
};
} // namespace

static void BM_SessionBindings_HalvexBindAndUnbind (benchmark::State& s)
{
    ConsoleBindingBench b;
    BindingLinks links;
    for (auto _ : s)
    {
        bindConsole (b.console, b.halvex, links);
        bindHalvex (b.state, b.halvex, links);
        s.counters["links"] = (double)links.size();
        links.clear();
        unbindConsoleProcessing (b.state);
    }
}
BENCHMARK (BM_SessionBindings_HalvexBindAndUnbind)->Unit (benchmark::kMicrosecond);

static void BM_SessionBindings_ChangeThroughABinding (benchmark::State& s)
{
    ConsoleBindingBench b;
    BindingLinks links;
    bindHalvex (b.state, b.halvex, links);
    float gain = 0.0f;
    for (auto _ : s)
    {
        gain = gain > 10.0f ? 0.0f : gain + 0.5f;
        b.state.channels[3].eqMidGain.set (gain); // page to device and its echo back
        benchmark::DoNotOptimize (b.halvex.channels[3].equaliser.midGain.get());
    }
}
BENCHMARK (BM_SessionBindings_ChangeThroughABinding);

static void BM_DeviceImages_Parse (benchmark::State& s)
{
    const auto id = (uint16_t)s.range (0);
    for (auto _ : s)
    {
        auto drawable = getDeviceTypeImage (id);
        benchmark::DoNotOptimize (drawable.get());
    }
}
// 74: an SVG picture; 48: a small PNG; 101: the largest PNG (1682 x 1682).
BENCHMARK (BM_DeviceImages_Parse)->Arg (74)->Arg (48)->Arg (101)->Unit (benchmark::kMicrosecond);
