// Cost per OSC message of the switcher's remote control: a page's change on the slot's
// model until its bytes reach the emulated switcher, a switcher value applied through a
// bridge into both models, tying and untying the two models, the dispatch of a typical mix
// of replies, and the meters client's replies at full rate with every meter asked for.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "ThreadCpuTime.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/ZantorOscMediaFileBridges.h"
#include "switcher/ZantorOscMetersClient.h"
#include "switcher/ZantorOscRemoteControl.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <ctime>
#include <memory>
#include <vector>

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

juce::OSCMessage reply (const char* address, std::initializer_list<juce::OSCArgument> args)
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (const auto& a : args)
        m.addArgument (a);
    return m;
}

// What a switcher sends after a refresh and while it runs, in two variants whose values
// differ, so that every message stores a change (and the link copies it to the pages'
// model) as in real traffic.
std::vector<juce::OSCMessage> typicalReplies (int variant)
{
    using A = juce::OSCArgument;
    const juce::String v (variant);
    return {
        reply ("/device/name", {A ("ZANTOR " + v)}),
        reply ("/device/language", {A (variant == 0 ? "en" : "de")}),
        reply ("/device/timeDateTime", {A (19), A (11), A (2026), A (12), A (variant), A (0)}),
        reply ("/device/brightness/buttons", {A (40 + variant)}),
        reply ("/device/wired/status", {A ((int)0xC0A8010Au + variant), A ((int)0xFFFFFF00u), A ((int)0xC0A80101u)}),
        reply ("/device/wifi/status", {A (0), A (0), A (0), A (0), A (0), A (variant), A (""), A (1)}),
        reply ("/device/buttons/12/colour", {A (255 - variant)}),
        reply ("/device/buttons/12/flash", {A (variant)}),
        reply ("/device/pipLayout/2/element", {A ("mediaFile"), A ("clip" + v)}),
        reply ("/diskStatus/1/disk", {A ("uSD"), A ("CARD"), A ("64000000000"), A (juce::String (1200 + variant))}),
        reply ("/videoIn/1/name", {A ("Cam " + v)}),
        reply ("/videoIn/1/source", {A (variant == 0 ? "hdmi" : "uvc")}),
        reply ("/videoIn/1/sub_source", {A ("2")}),
        reply ("/videoIn/2/eng_a", {A (variant == 0 ? "0.25" : "0.5")}),
        reply ("/videoIn/2/chroma_key_colour", {A (variant == 0 ? "00ff00" : "0000ff")}),
        reply ("/videoIn/3/standard", {A (variant == 0 ? "1080p50" : "720p60")}),
        reply ("/menuSelected", {A (variant == 0 ? "audio" : "scenes")}),
        reply ("/mediameta", {A ("clip.mp4"), A ("{\"duration\":" + juce::String (12 + variant) + "}")}),
        reply ("/selectScene", {A (2)}),
        reply ("/ch/01/mix/fader", {A (0.5f)}),
    };
}

// The dispatcher over a typical mix of replies into the device's model and, through the
// link, the pages' model; nothing is sent back. Time and allocations per message.
void dispatchTypicalReplies (benchmark::State& state)
{
    ZantorOscRemoteControl remote;
    ZantorInfo pages;
    remote.linkAllWith (pages);
    const std::vector<juce::OSCMessage> mixes[2] = {typicalReplies (0), typicalReplies (1)};
    int variant = 0;
    size_t messages = 0;
    const auto before = allocation_counter::now();
    for (auto _ : state)
    {
        for (const auto& m : mixes[variant])
            benchmark::DoNotOptimize (remote.handleMessage (m));
        messages += mixes[variant].size();
        variant ^= 1;
    }
    const auto allocated = allocation_counter::since (before);
    remote.unlinkAllWith (pages);
    state.SetItemsProcessed ((int64_t)messages);
    state.counters["allocs/msg"] = messages == 0 ? 0.0 : (double)allocated.allocations / (double)messages;
    state.counters["bytes/msg"] = messages == 0 ? 0.0 : (double)allocated.bytes / (double)messages;
}
BENCHMARK (dispatchTypicalReplies)->Unit (benchmark::kMicrosecond);

juce::OSCMessage fullMetersReply()
{
    juce::OSCMessage request ("/meters/request");
    juce::MemoryOutputStream masks;
    masks.writeInt64 ((1 << 27) - 1);
    masks.writeInt64 ((1 << 27) - 1);
    request.addBlob (masks.getMemoryBlock());
    emulators::SwitcherOscServer table; // its meter table answers the request
    return table.metersReply (request);
}

// Decoding one reply with every strip and processing meter (55 entries, 896 bytes), as
// the message thread does 30 times a second. The counter sees operator new only: the
// framework's arrays and blocks (the reply's copy) take malloc.
void decodeFullMetersReply (benchmark::State& state)
{
    ZantorOscMetersClient meters;
    const auto message = fullMetersReply();
    size_t replies = 0;
    const auto before = allocation_counter::now();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (meters.handleReply (message));
        ++replies;
    }
    const auto allocated = allocation_counter::since (before);
    state.SetItemsProcessed ((int64_t)replies);
    state.counters["allocs/reply"] = replies == 0 ? 0.0 : (double)allocated.allocations / (double)replies;
}
BENCHMARK (decodeFullMetersReply);

using bench_support::threadCpuMs;

// Metering on against the emulated switcher with every bit set, for a second per
// iteration: the message thread's CPU time and allocations per reply it handled (the
// connection's delivery included), and replies per second. Argument 0 runs the same loop
// with metering off: the message loop's own cost, to subtract.
void metersAtFullRate (benchmark::State& state)
{
    const bool metering = state.range (0) != 0;
    emulators::SwitcherOscServer server;
    Osc::TcpConnection::Settings settings;
    settings.port = server.getPort();
    ZantorOscMetersClient meters (settings);
    meters.stripMeterMask = (1u << 27) - 1;
    meters.processingMeterMask = (1u << 27) - 1;
    int replies = 0;
    sigslot::scoped_connection counter = meters.connection.messageReceived.connect ([&] (const juce::OSCMessage&)
                                                                                    { ++replies; });
    meters.host.set ("127.0.0.1");
    meters.meteringEnabled.set (metering);

    double cpuMs = 0.0, wallMs = 0.0;
    size_t allocations = 0;
    int counted = 0;
    auto* mm = juce::MessageManager::getInstance();
    for (auto _ : state)
    {
        const int first = replies;
        const auto allocatedBefore = allocation_counter::nowOnThisThread();
        const auto cpuBefore = threadCpuMs();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() - wallBefore < 1000.0)
            mm->runDispatchLoopUntil (5);
        wallMs += juce::Time::getMillisecondCounterHiRes() - wallBefore;
        cpuMs += threadCpuMs() - cpuBefore;
        allocations += allocation_counter::nowOnThisThread().allocations - allocatedBefore.allocations;
        counted += replies - first;
    }
    meters.meteringEnabled.set (false);
    state.counters["cpu_ms/s"] = cpuMs * 1000.0 / wallMs;
    state.counters["replies/s"] = (double)counted * 1000.0 / wallMs;
    if (!metering)
        return;
    if (counted == 0)
    {
        state.SkipWithError ("no meter reply arrived");
        return;
    }
    state.counters["cpu_us/reply"] = cpuMs * 1000.0 / counted;
    state.counters["allocs/reply"] = (double)allocations / counted;
}
BENCHMARK (metersAtFullRate)->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace

#endif
