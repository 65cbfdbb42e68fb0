// The exporter against ffmpeg doing the same conversion, side by side in one run on the same
// one-hour 48 kHz stereo recording: a 44.1 kHz 24-bit WAV normalised to -16 LUFS (measured,
// then written with the gain), and an MP3 at 192 kbit/s through libmp3lame in the format's own
// LAME mode (quality 2, stereo; ffmpeg's defaults shown beside it). Also the heap
// allocations the exporter's own slices make once startExport has built the jobs.

#include "AllocationCounter.h"
#include "AudioPeers.h"
#include "MessageLoop.h"

#include "audio/export/AudioExporter.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace export_bench
{
/** An exporter that counts its slices and what they allocate on its thread. */
struct CountingExporter : AudioExporter
{
    using AudioExporter::AudioExporter;

    int useTimeSlice() override
    {
        const auto before = allocation_counter::nowOnThisThread();
        const int result = AudioExporter::useTimeSlice();
        const auto after = allocation_counter::nowOnThisThread();
        allocations += after.allocations - before.allocations;
        ++slices;
        return result;
    }

    std::atomic<std::size_t> allocations{0};
    std::atomic<std::size_t> slices{0};
};

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** Runs one export of the file; returns the wall time in seconds, or -1. */
double runOurExport (CountingExporter& exporter, const AudioExporter::ExportSettings& s, const juce::File& source, const juce::File& output)
{
    std::optional<AudioExporter::State> result;
    sigslot::scoped_connection c = exporter.finished.connect ([&result] (AudioExporter::State r)
                                                              { result = r; });
    exporter.settings.set (s);
    AudioExporter::ExportItem item;
    item.files = {source.getFullPathName()};
    item.outputPath = output.getFullPathName();
    item.applyLoudness = true;
    const auto start = std::chrono::steady_clock::now();
    exporter.startExport ({item});
    if (!testing_support::runMessageLoopUntil ([&result]
                                               { return result.has_value(); },
                                               3600 * 1000) ||
        *result != AudioExporter::Done)
        return -1.0;
    return secondsSince (start);
}

/** The recording's length in seconds: an hour, or CORVANE_EXPORT_BENCH_SECONDS while iterating. */
int benchSeconds()
{
    const char* text = std::getenv ("CORVANE_EXPORT_BENCH_SECONDS");
    const int seconds = text != nullptr ? std::atoi (text) : 0;
    return seconds > 0 ? seconds : 3600;
}

double runTimed (const juce::StringArray& args)
{
    const auto start = std::chrono::steady_clock::now();
    return testing_support::runPeer (args, 3600 * 1000).ok() ? secondsSince (start) : -1.0;
}
} // namespace export_bench

/** One hour of 48 kHz stereo through our exporter and through ffmpeg, both conversions. */
static void BM_ExportHourAgainstFfmpeg (benchmark::State& state)
{
    using namespace std::chrono;
    if (!testing_support::peerInstalled ("sox") || !testing_support::peerInstalled ("ffmpeg"))
    {
        state.SkipWithError ("sox or ffmpeg missing");
        return;
    }
    auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/corvane-export-bench-XXXXXX").toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        state.SkipWithError ("no temporary folder");
        return;
    }
    const juce::File folder (pattern);
    const auto source = folder.getChildFile ("hour.wav");
    const juce::String seconds (export_bench::benchSeconds());
    // Speech-like material: a tone under pink noise, 24-bit.
    if (!testing_support::runPeer ({"sox", "-D", "-n", "-r", "48000", "-c", "2", "-b", "24", source.getFullPathName(), "synth", seconds, "pinknoise", "synth", seconds, "sine", "mix", "220", "vol", "0.2"}, 3600 * 1000).ok())
    {
        state.SkipWithError ("sox could not make the recording");
        folder.deleteRecursively();
        return;
    }

    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::TimeSliceThread thread ("Corvane Background");
    thread.startThread();
    export_bench::CountingExporter exporter (thread, formats);

    AudioExporter::ExportSettings wav;
    wav.extension = ".wav";
    wav.sampleRate = 44100;
    wav.bitDepth = 24;
    wav.loudnessTarget = -16;
    AudioExporter::ExportSettings mp3;
    mp3.extension = ".mp3";
    mp3.sampleRate = 44100;
    mp3.bitRate = 192;
    mp3.bitDepth = 0;

    for (auto _ : state)
    {
        const double oursWav = export_bench::runOurExport (exporter, wav, source, folder.getChildFile ("ours"));
        const auto wavAllocations = exporter.allocations.load();
        const auto wavSlices = exporter.slices.load();

        // ffmpeg: a measuring pass, then the gain with the rate conversion to 24-bit.
        const auto ffStart = steady_clock::now();
        const auto measure = testing_support::runPeer ({"ffmpeg", "-nostats", "-hide_banner", "-i", source.getFullPathName(), "-af", "ebur128=peak=true", "-f", "null", "-"}, 3600 * 1000);
        const auto integrated = measure.output.fromLastOccurrenceOf ("I:", false, false).trim().getDoubleValue();
        const bool ffWavOk = measure.ok() && testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-i", source.getFullPathName(), "-af", "volume=" + juce::String (-16.0 - integrated, 2) + "dB,aresample=44100",
                                                                        "-c:a", "pcm_s24le", folder.getChildFile ("ffmpeg.wav").getFullPathName()},
                                                                       3600 * 1000)
                                                 .ok();
        const double ffmpegWav = ffWavOk ? export_bench::secondsSince (ffStart) : -1.0;

        exporter.allocations = 0;
        exporter.slices = 0;
        const double oursMp3 = export_bench::runOurExport (exporter, mp3, source, folder.getChildFile ("ours"));
        const double ffmpegMp3 = export_bench::runTimed ({"ffmpeg", "-v", "error", "-y", "-i", source.getFullPathName(), "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "192k",
                                                          folder.getChildFile ("ffmpeg.mp3").getFullPathName()});

        // The format asks LAME for its quality 2; ffmpeg's default is a faster setting.
        const double ffmpegMp3Q2 = export_bench::runTimed ({"ffmpeg", "-v", "error", "-y", "-i", source.getFullPathName(), "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "192k",
                                                            "-compression_level", "2", folder.getChildFile ("ffmpeg-q2.mp3").getFullPathName()});
        // The format's own mode: quality 2 and plain stereo. ffmpeg's default is joint stereo,
        // which on this material needs about a third less of LAME's time: not the same work.
        const double ffmpegMp3Same = export_bench::runTimed ({"ffmpeg", "-v", "error", "-y", "-i", source.getFullPathName(), "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "192k",
                                                              "-compression_level", "2", "-joint_stereo", "0", folder.getChildFile ("ffmpeg-same.mp3").getFullPathName()});

        state.counters["ours WAV s"] = oursWav;
        state.counters["ffmpeg MP3 q2 s"] = ffmpegMp3Q2;
        state.counters["ffmpeg WAV s"] = ffmpegWav;
        state.counters["ours MP3 s"] = oursMp3;
        state.counters["ffmpeg MP3 s"] = ffmpegMp3;
        state.counters["ffmpeg MP3 same mode s"] = ffmpegMp3Same;
        state.counters["WAV ratio"] = ffmpegWav > 0.0 ? oursWav / ffmpegWav : 0.0;
        state.counters["MP3 ratio same mode"] = ffmpegMp3Same > 0.0 ? oursMp3 / ffmpegMp3Same : 0.0;
        state.counters["WAV slices"] = (double)wavSlices;
        state.counters["WAV allocs per slice"] = wavSlices > 0 ? (double)wavAllocations / (double)wavSlices : 0.0;
        state.counters["MP3 allocs per slice"] = exporter.slices > 0 ? (double)exporter.allocations.load() / (double)exporter.slices.load() : 0.0;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
            if (f != source)
                f.deleteFile();
    }
    thread.stopThread (5000);
    folder.deleteRecursively();
}
BENCHMARK (BM_ExportHourAgainstFfmpeg)->Unit (benchmark::kSecond)->Iterations (1)->UseRealTime();
