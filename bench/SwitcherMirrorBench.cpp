// The switcher's whole state mirrored into a new remote control: from connecting to the
// emulated switcher until the model holds its largest show (7 scenes of 10 layers, 25
// stream profiles, every media and overlay slot, the full audio mixer) and its device
// state. Reported: wall time, the message thread's CPU time, and the messages sent back to
// the switcher after the four connect requests (must be 0).

#if CORVANE_BENCH_HAS_EMULATORS

#include "MessageLoop.h"
#include "MixerDocument.h"
#include "ShowDocument.h"
#include "ThreadCpuTime.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/ZantorOscRemoteControl.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
juce::String largestShowText()
{
    testing_support::ShowDocument show;
    show.rootAttributes = "name=\"Largest\" transition=\"wipe\" transition_data=\"corners\" frameRate=\"30\" logoFile=\"logo.png\" logoEnable=\"true\" logoPosition=\"bottomRight\"";
    show.layersPerScene = std::vector<int> (7, 10);
    show.streamRates = std::vector<juce::String> (25, "stream_high");
    show.mediaFiles = 7;
    show.overlayFiles = 7;
    show.videoSources = 6;
    show.mixer = testing_support::MixerDocument().text();
    return show.text();
}

bool holdsTheShow (const ZantorInfo& m)
{
    return m.pipLayouts.get().isNotEmpty() && m.scenes[6].layers[9].index.get() == 9 && m.streams[24].index.get() == 24 && m.overlayFiles[6].name.get() == "logo6" && m.audioSources[26].name.get() == "Host mic";
}

void fullStateMirror (benchmark::State& state)
{
    emulators::SwitcherOscServer server;
    server.setReplyText ("/show", largestShowText());
    Osc::TcpConnection::Settings settings;
    settings.port = server.getPort();

    double messageThreadMs = 0.0;
    size_t sentBack = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto remote = std::make_unique<ZantorOscRemoteControl> (settings);
        remote->host = "127.0.0.1";
        state.ResumeTiming();

        const double cpuBefore = bench_support::threadCpuMs();
        if (!remote->connect())
        {
            state.SkipWithError ("the emulated switcher could not be reached");
            return;
        }
        const auto mark = server.getReceived().size();
        remote->device.refresh();
        remote->device.timeGet();
        remote->requestShow();
        remote->requestPipLayouts();
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return holdsTheShow (*remote); },
                                                   10000))
        {
            state.SkipWithError ("the model never held the switcher's show");
            return;
        }
        messageThreadMs += bench_support::threadCpuMs() - cpuBefore;

        state.PauseTiming();
        testing_support::pumpMessages (20);
        sentBack += server.getReceived().size() - mark - 4;
        remote->disconnect();
        remote.reset();
        state.ResumeTiming();
    }
    state.counters["messageThreadMs"] = benchmark::Counter (messageThreadMs / (double)state.iterations());
    state.counters["sentBack"] = benchmark::Counter ((double)sentBack);
}
BENCHMARK (fullStateMirror)->UseRealTime()->Unit (benchmark::kMillisecond);
} // namespace

#endif
