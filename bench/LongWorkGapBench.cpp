// The longest gap between two turns of the message loop while long work starts from a
// user's gesture: a click on a two-hour MP3 recording, and an export of it. Argument 0 is
// the anchor (the recording has its ".rsk" side file), 1 the case measured (it has none,
// so its frames must be scanned). The counter "longestGapMs" is the figure to read.
#if CORVANE_BENCH_HAS_EMULATORS
#include "AudioPeers.h"
#include "LoopGapMeter.h"
#include "MessageLoop.h"
#include "TempDirectory.h"
#include "audio/export/AudioExporter.h"
#include "audio/formats/Mp3FrameScan.h"
#include "audio/players/FilePlayer.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace
{
/** A two-hour 128 kbit/s MP3 with an information frame, made in a temporary folder that
    goes with the object: ten seconds encoded by ffmpeg, then looped by stream copy. */
struct TwoHourMp3
{
    explicit TwoHourMp3 (bool withSideFile)
    {
        const auto ten = folder.dir.getChildFile ("ten.mp3");
        ok = testing_support::runPeer ({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=10:sample_rate=48000", "-ac", "2", "-c:a",
                                        "libmp3lame", "-b:a", "128k", ten.getFullPathName()})
                 .ok() &&
             testing_support::runPeer ({"ffmpeg", "-v", "error", "-stream_loop", "719", "-i", ten.getFullPathName(), "-c", "copy", file.getFullPathName()})
                 .ok();
        if (ok && withSideFile)
            ok = velk::writeSeekTable (velk::buildFrameIndex (file.getFullPathName()), velk::getSeekTableFile (file.getFullPathName()));
    }

    testing_support::TempDirectory folder{"corvane-bench-mp3"};
    juce::File file = folder.dir.getChildFile ("show.mp3");
    bool ok = false;
};

/** The engine's formats and its background thread. */
struct Engine
{
    Engine()
    {
        emulators::recordings::registerEngineFormats (formats);
        thread.startThread();
    }
    ~Engine() { thread.stopThread (10000); }

    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread{"Corvane Background"};
};

void report (benchmark::State& state, double gapMs)
{
    state.counters["longestGapMs"] = gapMs;
    state.SetLabel (state.range (0) == 0 ? "side file" : "no side file");
}
} // namespace

// A click on the recording's row: the player opens it, goes to its start and the page reads
// its length, while the player's thread starts reading it.
static void BM_LoopGapMp3RowClick (benchmark::State& state)
{
    TwoHourMp3 mp3 (state.range (0) == 0);
    if (!mp3.ok)
    {
        state.SkipWithError ("ffmpeg could not make the recording");
        return;
    }
    Engine engine;
    double gap = 0;
    uint64_t length = 0;
    for (auto _ : state)
    {
        FilePlayer player (engine.thread, engine.formats);
        gap = longestGapDuring ([&]
                                {
                                    // As the recordings list does on a click.
                                    player.files.set ({mp3.file.getFullPathName()});
                                    player.setPosition (0);
                                    length = player.getLengthInSamples(); },
                                []
                                { return true; },
                                1000);
    }
    state.counters["lengthSeconds"] = (double)length / 48000.0;
    report (state, gap);
}
BENCHMARK (BM_LoopGapMp3RowClick)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The Export button: the exporter opens the recording to make its job and starts writing
// a WAV; the gap is measured until the first progress, then the export is cancelled.
static void BM_LoopGapMp3ExportStart (benchmark::State& state)
{
    TwoHourMp3 mp3 (state.range (0) == 0);
    if (!mp3.ok)
    {
        state.SkipWithError ("ffmpeg could not make the recording");
        return;
    }
    Engine engine;
    testing_support::TempDirectory out{"corvane-bench-mp3-out"};
    double gap = 0;
    for (auto _ : state)
    {
        AudioExporter exporter (engine.thread, engine.formats);
        std::optional<AudioExporter::State> result;
        sigslot::scoped_connection c = exporter.finished.connect ([&result] (AudioExporter::State r)
                                                                  { result = r; });
        AudioExporter::ExportSettings settings;
        settings.extension = ".wav";
        settings.sampleRate = 48000;
        settings.bitDepth = 16;
        exporter.settings.set (settings);
        AudioExporter::ExportItem item;
        item.files = {mp3.file.getFullPathName()};
        item.outputPath = out.dir.getChildFile ("export").getFullPathName();
        gap = longestGapDuring ([&]
                                { exporter.startExport ({item}); },
                                [&]
                                { return exporter.progress.get() > 0.0 || result.has_value(); },
                                60000);
        exporter.cancel();
        testing_support::runMessageLoopUntil ([&result]
                                              { return result.has_value(); },
                                              60000);
    }
    report (state, gap);
}
BENCHMARK (BM_LoopGapMp3ExportStart)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
#endif
