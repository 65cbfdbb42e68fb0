// The recordings page's waveform: how fast the thumbnail's worker fills its three pages of
// columns on a one-hour recording in two files, and what it holds while playback moves
// through the recording.

#include "audio/formats/ProgramAudioFormats.h"
#include "ui/common/LevelScales.h"
#include "ui/common/WaveformThumbnail.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
constexpr double thumbBenchRate = 48000.0;
constexpr juce::int64 thumbBenchHalfHour = 30 * 60 * 48000;

/** Half an hour of a 1 kHz tone at -6 dBFS, 48 kHz mono 16-bit, written with JUCE. */
void thumbBenchWriteHalfHour (const juce::File& file)
{
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), thumbBenchRate, 1, 16, {}, 0));
    if (writer == nullptr)
        return;
    stream.release();
    juce::AudioBuffer<float> block (1, 48000);
    for (int i = 0; i < block.getNumSamples(); ++i)
        block.setSample (0, i, 0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * i / 48.0)));
    for (juce::int64 done = 0; done < thumbBenchHalfHour; done += block.getNumSamples())
        writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples());
}

/** The one-hour recording in two files, written once into a folder that goes when the
    program ends. */
const juce::StringArray& thumbBenchRecording()
{
    struct Recording
    {
        Recording()
        {
            auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/corvane-waveform-bench-XXXXXX").toStdString();
            if (::mkdtemp (pattern.data()) == nullptr)
                return;
            dir = juce::File (pattern);
            for (const auto* name : {"part1.wav", "part2.wav"})
            {
                const auto file = dir.getChildFile (name);
                thumbBenchWriteHalfHour (file);
                files.add (file.getFullPathName());
            }
        }
        ~Recording() { dir.deleteRecursively(); }
        juce::File dir;
        juce::StringArray files;
    };
    static const Recording recording;
    return recording.files;
}

/** How the owners size the thumbnail, by name. */
struct ThumbBenchView
{
    const char* name;
    int width, columnWidth;
    double pixelsPerMillisecond;
};

const ThumbBenchView thumbBenchViews[] = {
    {"panel", 1100, 11, 0.1},                  // 11 s a screen, 5280 samples a column
    {"panel zoomed in", 1100, 11, 1.0},        // 1.1 s a screen, 528 samples a column
    {"overview", 1200, 6, 1200.0 / 3600000.0}, // the whole hour on one screen, 864000 samples a column
};

bool thumbBenchRunUntil (const std::function<bool()>& condition, int timeoutMs = 60000)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return true;
}

int thumbBenchComputedColumns (const WaveformThumbnail& thumbnail)
{
    int count = 0;
    for (int p = 0; p < 3; ++p)
        for (const auto& column : thumbnail.getPage (p).columns)
            count += column.isComputed() ? 1 : 0;
    return count;
}

void thumbBenchSetUp (WaveformThumbnail& thumbnail, const ThumbBenchView& view)
{
    thumbnail.symmetric = true;
    thumbnail.columnWidth = view.columnWidth;
    thumbnail.setSize (view.width, 120);
    thumbnail.sampleRate = thumbBenchRate;
    thumbnail.pixelsPerMillisecond = view.pixelsPerMillisecond;
    thumbnail.playheadX = view.width / 2;
}
} // namespace

/** Fills three pages from scratch, 40 minutes in; each iteration nudges the zoom by a
    millionth, which rebuilds every page. Argument: the view. Rate counter: columns per
    second of wall time; CPU time is the whole process's, the worker's included. */
static void BM_WaveformThumbnailFillPages (benchmark::State& state)
{
    const auto& view = thumbBenchViews[state.range (0)];
    state.SetLabel (view.name);
    auto formats = std::make_shared<juce::AudioFormatManager>();
    registerProgramAudioFormats (*formats);
    WaveformThumbnail thumbnail (formats, LevelScales::waveform);
    thumbBenchSetUp (thumbnail, view);
    thumbnail.position = static_cast<std::uint64_t> (40 * 60 * thumbBenchRate);
    thumbnail.files = thumbBenchRecording();
    if (!thumbBenchRunUntil ([&]
                             { return thumbnail.isComplete(); }))
    {
        state.SkipWithError ("the pages never completed");
        return;
    }

    std::int64_t columns = 0;
    bool nudged = false;
    for (auto _ : state)
    {
        nudged = !nudged;
        thumbnail.pixelsPerMillisecond = view.pixelsPerMillisecond * (nudged ? 1.000001 : 1.0);
        if (!thumbBenchRunUntil ([&]
                                 { return thumbnail.isComplete(); }))
        {
            state.SkipWithError ("the pages never completed");
            return;
        }
        columns += thumbBenchComputedColumns (thumbnail);
    }
    state.counters["columns_per_second"] = benchmark::Counter (static_cast<double> (columns), benchmark::Counter::kIsRate);
    state.counters["columns"] = static_cast<double> (columns) / static_cast<double> (state.iterations());
    state.counters["column_bytes"] = static_cast<double> (thumbnail.getColumnBytes());
}
BENCHMARK (BM_WaveformThumbnailFillPages)->DenseRange (0, 2)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations (6);

/** Plays through the file boundary in steps of a quarter screen, waiting at each step until
    the worker has caught up; the column storage must stay that of three pages. */
static void BM_WaveformThumbnailPlayback (benchmark::State& state)
{
    const auto& view = thumbBenchViews[0];
    auto formats = std::make_shared<juce::AudioFormatManager>();
    registerProgramAudioFormats (*formats);
    WaveformThumbnail thumbnail (formats, LevelScales::waveform);
    thumbBenchSetUp (thumbnail, view);
    const auto start = static_cast<std::uint64_t> (29 * 60 * thumbBenchRate);
    thumbnail.position = start;
    thumbnail.files = thumbBenchRecording();
    const auto heldAtStart = thumbnail.getColumnBytes();
    const auto step = static_cast<std::uint64_t> (view.width / view.pixelsPerMillisecond * thumbBenchRate / 1000.0 / 4.0);

    std::size_t mostHeld = 0;
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        // Two minutes of playback across the boundary at 30:00, then back to the start.
        for (auto position = start; position < start + static_cast<std::uint64_t> (120 * thumbBenchRate); position += step)
        {
            thumbnail.position = position;
            if (!thumbBenchRunUntil ([&]
                                     { return thumbnail.isComplete(); }))
            {
                state.SkipWithError ("the pages never completed");
                return;
            }
            mostHeld = std::max (mostHeld, thumbnail.getColumnBytes());
            ++steps;
        }
        thumbnail.position = start;
    }
    state.counters["steps_per_second"] = benchmark::Counter (static_cast<double> (steps), benchmark::Counter::kIsRate);
    state.counters["column_bytes_at_start"] = static_cast<double> (heldAtStart);
    state.counters["column_bytes_most"] = static_cast<double> (mostHeld);
}
BENCHMARK (BM_WaveformThumbnailPlayback)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations (2);
