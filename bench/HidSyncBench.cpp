#if CORVANE_BENCH_HAS_EMULATORS

#include "emulators/ConsoleEmulator.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidSyncMultiClientConnection.h"

#include "ThreadCpuTime.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// A console's state reaches the application as one synchroniser message cut into 255-byte
// reports; changes travel as single reports both ways. These measure the HID sync link with
// the protocol's own pacing (100 ms transmit wait, 10 ms read window) against the emulated
// console behind the virtual HID backend.

namespace juce
{
// The framework's own step of its message loop (juce_linux_Messaging.cpp): dispatches one
// message, sleeping until one comes.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

/** Runs the message loop until the condition holds; false after timeoutMs. */
bool dispatchUntil (const std::function<bool()>& condition, int timeoutMs = 30000)
{
    // As the program's own loop waits: asleep until a message is posted, so the figure is
    // the link's and not a 1 ms nap of the loop (runDispatchLoopUntil naps when it finds
    // nothing). The ticker makes sure the deadline is looked at.
    struct Ticker : juce::Timer
    {
        void timerCallback() override {}
    } ticker;
    ticker.startTimer (100);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::dispatchNextMessageOnSystemQueue (false);
    }
    return true;
}

size_t fullStateSize (const juce::ValueTree& state)
{
    juce::MemoryOutputStream out;
    state.writeToStream (out);
    return out.getDataSize() + 1; // plus the message kind
}

/** A console state whose full-state message is at least targetBytes long. */
juce::ValueTree stateOfSize (size_t targetBytes)
{
    juce::ValueTree root ("CONSOLE");
    for (int n = 0; fullStateSize (root) < targetBytes; ++n)
    {
        juce::ValueTree node ("CHANNEL");
        for (int i = 0; i < 12; ++i)
            node.setProperty ("channelLevel" + juce::String (i), (double)((n + i) % 10) / 10.0, nullptr);
        for (int i = 0; i < 8; ++i)
            node.setProperty ("channelSetting" + juce::String (i), (n * 3 + i) % 100, nullptr);
        node.setProperty ("channelName", "Channel " + juce::String (n + 1), nullptr);
        root.appendChild (node, nullptr);
    }
    return root;
}

/** The application's client, linked to an emulated console over the virtual HID backend. */
struct Link
{
    Link (juce::ValueTree state, int reportIntervalUs)
    {
        console = std::make_unique<emulators::ConsoleEmulator> (state);
        emulators::HidConsoleEmulator::Options options;
        options.reportIntervalUs = reportIntervalUs;
        hidConsole = std::make_unique<emulators::HidConsoleEmulator> (backend, *console, options);
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
        lease = std::make_unique<HidDeviceLease> (*devices, hidConsole->deviceId());
        connection = std::make_shared<HidSyncMultiClientConnection> (*devices, hidConsole->deviceId());
        client = std::make_unique<SyncMultiClient>();
        client->addConnection (connection);
    }

    ~Link()
    {
        client.reset();
        connection.reset();
        lease.reset();
        hidConsole.reset();
        devices.reset();
    }

    bool resync()
    {
        connection->stop();
        connection->start();
        return dispatchUntil ([this]
                              { return client->isSynced(); });
    }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<emulators::ConsoleEmulator> console;
    std::unique_ptr<emulators::HidConsoleEmulator> hidConsole;
    std::unique_ptr<HidDevices> devices;
    std::unique_ptr<HidDeviceLease> lease;
    std::shared_ptr<HidSyncMultiClientConnection> connection;
    std::unique_ptr<SyncMultiClient> client;
};
} // namespace

// Full-state request out, 64 KiB state in, mirror replaced. Arg: the emulated console's pause
// between input reports in microseconds (0: as fast as the host takes them; 125: a
// high-speed interrupt endpoint).
static void BM_HidSyncFullState64KiB (benchmark::State& state)
{
    const auto consoleState = stateOfSize (64 * 1024);
    Link link (consoleState, (int)state.range (0));
    if (!link.resync())
    {
        state.SkipWithError ("no initial sync");
        return;
    }

    double cpuMs = 0;
    for (auto _ : state)
    {
        const auto cpuBefore = bench_support::processCpuMs();
        const auto before = juce::Time::getMillisecondCounterHiRes();
        if (!link.resync())
        {
            state.SkipWithError ("sync timed out");
            return;
        }
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - before) / 1000.0);
        cpuMs += bench_support::processCpuMs() - cpuBefore;
    }

    const auto bytes = fullStateSize (consoleState);
    state.counters["state_bytes"] = (double)bytes;
    state.counters["reports"] = (double)SyncReportFormat::reportsForMessage (bytes);
    state.counters["process_cpu_ms"] = cpuMs / (double)state.iterations();
    state.SetBytesProcessed ((int64_t)bytes * state.iterations());
}
BENCHMARK (BM_HidSyncFullState64KiB)->Arg (0)->Arg (125)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);

// One small change made in the application, applied by the console, answered by a change of
// the console, seen in the mirror.
static void BM_HidSyncSmallChangeRoundTrip (benchmark::State& state)
{
    Link link (emulators::ConsoleEmulator::realisticState(), 125);
    if (!link.resync())
    {
        state.SkipWithError ("no initial sync");
        return;
    }

    struct Responder : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& id) override
        {
            if (id == juce::Identifier ("benchPing"))
                node.setProperty ("benchPong", node["benchPing"], nullptr);
        }
    } responder;
    auto consoleRoot = link.console->getRoot();
    consoleRoot.addListener (&responder);

    auto mirrorNode = link.client->getRoot().getChild (0);
    double cpuMs = 0;
    int value = 0;
    for (auto _ : state)
    {
        ++value;
        const auto cpuBefore = bench_support::processCpuMs();
        const auto before = juce::Time::getMillisecondCounterHiRes();
        mirrorNode.setProperty ("benchPing", value, nullptr);
        if (!dispatchUntil ([&]
                            { return (int)mirrorNode["benchPong"] == value; },
                            5000))
        {
            state.SkipWithError ("no answer");
            break;
        }
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - before) / 1000.0);
        cpuMs += bench_support::processCpuMs() - cpuBefore;
    }
    consoleRoot.removeListener (&responder);
    state.counters["process_cpu_ms"] = cpuMs / (double)std::max<int64_t> (1, state.iterations());
}
BENCHMARK (BM_HidSyncSmallChangeRoundTrip)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (50);

// The transmit pacing: one message from the application to the console. Wake-ups do not
// queue up, so after the first reports the rest go one per 100 ms transmit wait.
static void BM_HidSyncTransmitMessage (benchmark::State& state)
{
    Link link (emulators::ConsoleEmulator::realisticState(), 125);
    if (!link.resync())
    {
        state.SkipWithError ("no initial sync");
        return;
    }

    const auto size = (size_t)state.range (0);
    for (auto _ : state)
    {
        const int before = link.hidConsole->messagesFromHost();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::MemoryBlock message (size, true);
        link.connection->send (message);
        if (!dispatchUntil ([&]
                            { return link.hidConsole->messagesFromHost() > before; },
                            60000))
        {
            state.SkipWithError ("message not delivered");
            break;
        }
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    }
    state.counters["reports"] = (double)SyncReportFormat::reportsForMessage (size);
}
BENCHMARK (BM_HidSyncTransmitMessage)->Arg (200)->Arg (600)->Arg (4096)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);

#endif
