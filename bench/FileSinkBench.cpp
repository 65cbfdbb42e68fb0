// The file sink's write rate: an export pushes blocks into it as fast as it takes them.

#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/streams/FileOutputAudioStream.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
/** Writes `seconds` of stereo 48 kHz audio in 4096-sample blocks through a file sink. */
void writeThroughFileSink (const juce::String& extension, int bits, int quality, double seconds, benchmark::State& state)
{
    auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/corvane-sink-bench-XXXXXX").toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        state.SkipWithError ("no temporary folder");
        return;
    }
    const juce::File folder (pattern);

    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::TimeSliceThread thread ("Corvane Background");
    thread.startThread();

    juce::AudioBuffer<float> block (2, 4096);
    for (int i = 0; i < 4096; ++i)
        for (int c = 0; c < 2; ++c)
            block.setSample (c, i, 0.5f * (float)std::sin (0.07 * i + c));

    const auto total = (juce::int64) (seconds * 48000.0);
    int run = 0;
    for (auto _ : state)
    {
        const auto file = folder.getChildFile ("sink" + juce::String (run++) + extension);
        FileOutputAudioStream sink (thread, formats);
        sink.sampleRate.set (48000.0);
        sink.numChannels.set (2);
        sink.bitDepth.set (bits);
        sink.quality.set (quality);
        sink.blockSize.set (4096);
        sink.path.set (file.getFullPathName());
        for (juce::int64 done = 0; done < total;)
        {
            if (sink.getFreeSpace() < 4096)
            {
                juce::Thread::yield();
                continue;
            }
            sink.write (block);
            done += 4096;
        }
        sink.close(); // the rest is written and the file completed
        state.PauseTiming();
        file.deleteFile();
        file.withFileExtension (".rsk").deleteFile();
        state.ResumeTiming();
    }
    thread.stopThread (2000);
    folder.deleteRecursively();
    state.counters["audio seconds per second"] = benchmark::Counter (seconds * (double)state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

/** 60 s of 24-bit stereo WAV through the sink, file completed. */
static void BM_FileSinkWriteWav24 (benchmark::State& state)
{
    writeThroughFileSink (".wav", 24, 0, 60.0, state);
}
BENCHMARK (BM_FileSinkWriteWav24)->Unit (benchmark::kMillisecond)->UseRealTime();

/** 60 s of 32-bit float stereo WAV through the sink. */
static void BM_FileSinkWriteWavFloat (benchmark::State& state)
{
    writeThroughFileSink (".wav", 32, 0, 60.0, state);
}
BENCHMARK (BM_FileSinkWriteWavFloat)->Unit (benchmark::kMillisecond)->UseRealTime();

/** 60 s of stereo MP3 at 192 kbit/s through the sink (the encoder dominates). */
static void BM_FileSinkWriteMp3 (benchmark::State& state)
{
    writeThroughFileSink (".mp3", 16, 1, 60.0, state);
}
BENCHMARK (BM_FileSinkWriteMp3)->Unit (benchmark::kMillisecond)->UseRealTime();
