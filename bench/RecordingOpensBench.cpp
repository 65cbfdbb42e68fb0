// Opening a recording or a sound costs what its bytes justify. Each open is measured against
// the file's size beside its anchors at the same size: a plain read of the same bytes and a
// well-formed file of that format. The hostile shapes: a device recording (".UGG") full of
// false page starts, searched back from its end for its last whole page; a FLAC of constant
// 8-channel frames of 65536 samples whose STREAMINFO count is 0.

#if CORVANE_BENCH_HAS_EMULATORS
#include "TempDirectory.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "emulators/audio/HostileLengthFiles.h"

#include <benchmark/benchmark.h>

namespace
{
namespace hostile = emulators::hostile;

/** Opens the file as the program does, once per iteration; reports its length and size. */
void openRepeatedly (benchmark::State& state, const char* name, const hostile::Bytes& bytes)
{
    testing_support::TempDirectory folder ("corvane-bench-opens");
    const auto file = folder.dir.getChildFile (name);
    file.replaceWithData (bytes.data(), bytes.size());
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::int64 length = -1;
    for (auto _ : state)
    {
        const auto reader = openAudioFileReader (formats, file);
        length = reader != nullptr ? reader->lengthInSamples : -1;
        benchmark::DoNotOptimize (length);
    }
    state.counters["length"] = (double)length;
    state.counters["kB"] = (double)bytes.size() / 1024.0;
    state.SetBytesProcessed ((int64_t)state.iterations() * (int64_t)bytes.size());
}

/** The anchor: the same number of bytes read from a file in 64 kB blocks. */
void readRepeatedly (benchmark::State& state, size_t size)
{
    testing_support::TempDirectory folder ("corvane-bench-opens");
    const auto file = folder.dir.getChildFile ("plain.bin");
    const hostile::Bytes bytes (size, 0x5A);
    file.replaceWithData (bytes.data(), bytes.size());
    std::vector<char> block (1 << 16);
    for (auto _ : state)
    {
        juce::FileInputStream in (file);
        while (in.read (block.data(), (int)block.size()) > 0)
            benchmark::ClobberMemory();
    }
    state.counters["kB"] = (double)size / 1024.0;
    state.SetBytesProcessed ((int64_t)state.iterations() * (int64_t)size);
}

size_t kilobytes (const benchmark::State& state)
{
    return (size_t)state.range (0) * 1024;
}
} // namespace

static void BM_OpenUggOfFalsePageStarts (benchmark::State& state)
{
    openRepeatedly (state, "REC0001.UGG", hostile::uggOfFalsePages (kilobytes (state)));
}
BENCHMARK (BM_OpenUggOfFalsePageStarts)->Arg (256)->Arg (1024)->Arg (4096)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_OpenUggWellFormed (benchmark::State& state)
{
    openRepeatedly (state, "REC0001.UGG", hostile::uggWellFormed (kilobytes (state)));
}
BENCHMARK (BM_OpenUggWellFormed)->Arg (256)->Arg (1024)->Arg (4096)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_OpenFlacOfConstantFramesWithCountZero (benchmark::State& state)
{
    openRepeatedly (state, "sound.flac", hostile::flacBomb (kilobytes (state)));
}
BENCHMARK (BM_OpenFlacOfConstantFramesWithCountZero)->Arg (16)->Arg (64)->Arg (256)->Arg (1024)->Unit (benchmark::kMillisecond)->UseRealTime();

/** The same frames with their count set: what a well-formed file of that size costs. */
static void BM_OpenFlacOfConstantFramesWithTheirCount (benchmark::State& state)
{
    const auto frames = (uint64_t)juce::jmin<size_t> (kilobytes (state) / 36, 0xFFFF);
    openRepeatedly (state, "sound.flac", hostile::flacBomb (kilobytes (state), frames * 65536));
}
BENCHMARK (BM_OpenFlacOfConstantFramesWithTheirCount)->Arg (16)->Arg (64)->Arg (256)->Arg (1024)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_ReadTheSameBytes (benchmark::State& state)
{
    readRepeatedly (state, kilobytes (state));
}
BENCHMARK (BM_ReadTheSameBytes)->Arg (16)->Arg (64)->Arg (256)->Arg (1024)->Arg (4096)->Unit (benchmark::kMillisecond)->UseRealTime();
#endif
