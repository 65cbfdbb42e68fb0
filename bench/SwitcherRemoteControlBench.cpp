// Cost per OSC message of the switcher's remote control: a page's change on the slot's
// model until its bytes reach the emulated switcher, a switcher value applied through a
// bridge into both models, and tying and untying the two models.

#if CORVANE_BENCH_HAS_EMULATORS

#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/ZantorOscMediaFileBridges.h"
#include "switcher/ZantorOscRemoteControl.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
/** The device object's model connected to an emulated switcher, and the slot's model
    mirrored from it. */
struct LinkedRemoteControl
{
    LinkedRemoteControl()
    {
        Osc::TcpConnection::Settings settings;
        settings.port = server.getPort();
        remote = std::make_unique<ZantorOscRemoteControl> (settings);
        remote->host = "127.0.0.1";
        connected = remote->connect();
        remote->linkAllWith (pages);
    }

    ~LinkedRemoteControl() { remote->unlinkAllWith (pages); }

    /** Waits (at most 5 s) until the emulator holds `count` messages. */
    bool waitForReceived (size_t count) const
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + 5000.0;
        while (server.getReceived().size() < count)
        {
            if (juce::Time::getMillisecondCounterHiRes() > until)
                return false;
            juce::Thread::sleep (0);
        }
        return true;
    }

    emulators::SwitcherOscServer server;
    std::unique_ptr<ZantorOscRemoteControl> remote;
    ZantorInfo pages;
    bool connected = false;
};

// One page change: the slot's model, the link, the bridge, the frame on the socket, and the
// emulator decoding it.
void pageChangeToBytesAtTheSwitcher (benchmark::State& state)
{
    LinkedRemoteControl rig;
    if (!rig.connected)
    {
        state.SkipWithError ("the emulated switcher could not be reached");
        return;
    }
    size_t sent = rig.server.getReceived().size();
    float value = 0.0f;
    for (auto _ : state)
    {
        value = value >= 0.5f ? 0.0f : value + 0.001f;
        rig.pages.mediaFiles[2].mediaInStart.set (value);
        if (!rig.waitForReceived (++sent))
        {
            state.SkipWithError ("the emulator stopped receiving");
            return;
        }
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (pageChangeToBytesAtTheSwitcher)->UseRealTime();

// One switcher value through a bridge's receive operation into both models (nothing sent).
void switcherValueIntoBothModels (benchmark::State& state)
{
    LinkedRemoteControl rig;
    auto& bridges = rig.remote->getMediaFileBridges (4);
    int i = 0;
    const juce::String names[] = {"Intro", "Outro"};
    for (auto _ : state)
    {
        bridges.name->setFromOther (names[++i & 1]);
        benchmark::DoNotOptimize (rig.pages.mediaFiles[4].name.get());
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (switcherValueIntoBothModels);

// Tying the slot's model to the device object's and untying it again, as a switcher that
// appears and goes.
void linkAndUnlinkTheModels (benchmark::State& state)
{
    ZantorInfo device, pages;
    for (auto _ : state)
    {
        device.linkAllWith (pages);
        device.unlinkAllWith (pages);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (linkAndUnlinkTheModels)->Unit (benchmark::kMicrosecond);
} // namespace

#endif
