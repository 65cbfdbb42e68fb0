// The live preview's latency and cost at the switcher's picture size. A live 1080p30 source
// (GStreamer's RTSP server on loopback, x264 at zero latency) stamps the wall-clock time at
// which each frame goes to its encoder into the frame's pixels; the preview's stream thread
// decodes it and a renderer-like loop takes the newest picture every millisecond and reads
// the stamp back: encode, transport, decode and hand-over, the whole way to the texture
// upload. CPU per frame is this process's CPU time over the frames decoded. FFmpeg's own
// command line decodes the same URL in the same run for comparison.
#if CORVANE_BENCH_HAS_EMULATORS

#include "emulators/preview/PreviewStreamServer.h"
#include "ui/switcher/panels/preview/RTSPStreamingThread.h"

extern "C"
{
#include <libavutil/frame.h>
}

#include "ThreadCpuTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace
{
constexpr const char* benchUser = "zpreview";
constexpr const char* benchPassword = "quenched";

/** Reads the 40-bit millisecond stamp from the picture's top band. */
int64_t readStamp (const AVFrame& frame)
{
    int64_t stamp = 0;
    for (int bit = 0; bit < 40; ++bit)
        stamp = (stamp << 1) | (frame.data[0][16 * frame.linesize[0] + bit * 32 + 16] > 128 ? 1 : 0);
    return stamp;
}

/** Milliseconds from the frame's stamp to now. */
double latencyOf (const AVFrame& frame)
{
    const auto now = (int64_t)juce::Time::currentTimeMillis() & ((int64_t (1) << 40) - 1);
    return (double)(now - readStamp (frame));
}

double percentile (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[(size_t)std::min ((double)values.size() - 1, fraction * (double)(values.size() - 1) + 0.5)];
}

/** Runs FFmpeg's command line on the URL for `seconds`; returns its CPU milliseconds per
    frame (0 when it could not run). */
double ffmpegCpuMsPerFrame (const juce::String& url, int seconds)
{
    juce::ChildProcess ffmpeg;
    if (!ffmpeg.start ({"ffmpeg", "-hide_banner", "-benchmark", "-t", juce::String (seconds), "-i", url, "-f", "null", "-"},
                       juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return 0.0;
    const auto output = ffmpeg.readAllProcessOutput();
    ffmpeg.waitForProcessToFinish (30000);

    const auto bench = output.fromLastOccurrenceOf ("bench: utime=", false, false);
    const double user = bench.getDoubleValue();
    const double system = bench.fromFirstOccurrenceOf ("stime=", false, false).getDoubleValue();
    const int frames = output.fromLastOccurrenceOf ("frame=", false, false).trimStart().getIntValue();
    return frames > 0 ? (user + system) * 1000.0 / frames : 0.0;
}
} // namespace

static void BM_PreviewLatency1080p30 (benchmark::State& state)
{
    if (const auto missing = emulators::PreviewStreamServer::missingTools(); missing.isNotEmpty())
    {
        state.SkipWithError (("needed: " + missing).toRawUTF8());
        return;
    }
    emulators::PreviewStreamServer server;
    if (!server.start (emulators::PreviewStreamServer::Mode::live, juce::File ("/1920x1080"), benchUser, benchPassword))
    {
        state.SkipWithError ("the live server did not start (x264enc from gstreamer1.0-plugins-ugly?)");
        return;
    }

    RTSPStreamingThread stream (PreviewStreamSettings{server.getPort(), benchUser, benchPassword});
    stream.address.set ("127.0.0.1");
    stream.startThread();

    // Settle: the server queues the frames made between the media's set-up and the client's
    // PLAY and sends them at the live pace, so the stream starts about a second behind and
    // catches up over the first second or so. Measuring starts once a picture is fresh.
    const auto settleUntil = juce::Time::getMillisecondCounter() + 10000;
    bool settled = false;
    while (!settled && juce::Time::getMillisecondCounter() < settleUntil)
    {
        if (AVFrame* early = stream.takeLatestFrame())
        {
            settled = latencyOf (*early) < 150.0;
            av_frame_free (&early);
        }
        juce::Thread::sleep (1);
    }
    if (!settled)
    {
        state.SkipWithError ("the stream did not catch up with the live source in 10 s");
        stream.signalThreadShouldExit();
        stream.waitForThreadToExit (5000);
        return;
    }

    std::vector<double> latencies;
    const double cpuStart = bench_support::processCpuMs();
    for (auto _ : state)
    {
        AVFrame* picture = nullptr;
        const auto giveUpAt = juce::Time::getMillisecondCounter() + 2000;
        while ((picture = stream.takeLatestFrame()) == nullptr && juce::Time::getMillisecondCounter() < giveUpAt)
            juce::Thread::sleep (1);
        if (picture == nullptr)
        {
            state.SkipWithError ("no picture for 2 s");
            break;
        }
        const auto now = (int64_t)juce::Time::currentTimeMillis() & ((int64_t (1) << 40) - 1);
        latencies.push_back ((double)(now - readStamp (*picture)));
        av_frame_free (&picture);
    }
    const double cpuMs = bench_support::processCpuMs() - cpuStart;

    stream.signalThreadShouldExit();
    stream.waitForThreadToExit (5000);

    state.counters["latency median ms"] = percentile (latencies, 0.5);
    state.counters["latency p95 ms"] = percentile (latencies, 0.95);
    state.counters["CPU ms/frame"] = latencies.empty() ? 0.0 : cpuMs / (double)latencies.size();
    state.counters["ffmpeg CLI CPU ms/frame"] = ffmpegCpuMsPerFrame ("rtsp://" + juce::String (benchUser) + ":" + benchPassword + "@127.0.0.1:" + juce::String (server.getPort()) + "/", 5);
}
BENCHMARK (BM_PreviewLatency1080p30)->Iterations (150)->Unit (benchmark::kMillisecond)->UseRealTime();

#endif
