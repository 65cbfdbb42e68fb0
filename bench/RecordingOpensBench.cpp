// Opening a recording or a sound costs what its bytes justify. Each open is measured against
// the file's size beside its anchors at the same size: a plain read of the same bytes and a
// well-formed file of that format. The hostile shapes: a device recording (".UGG") full of
// false page starts, searched back from its end for its last whole page; a FLAC of constant
// 8-channel frames of 65536 samples whose STREAMINFO count is 0; an MP3 of varying bit rate
// cut after its information frame was written (its frames walked at the open, beside the
// same file of one rate, whose length is reckoned). A device recording is also read whole,
// as an export reads it, PCM and Sheersnd-coded.

#if CORVANE_BENCH_HAS_EMULATORS
#include "TempDirectory.h"
#include "audio/formats/Mp3SeekTables.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "emulators/audio/HostileLengthFiles.h"
#include "emulators/audio/UggRecordingBuilder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

namespace
{
namespace hostile = emulators::hostile;

/** Opens the file as the program does, once per iteration, `beforeEach` (timed with it)
    first; reports its length and size. */
void openRepeatedly (benchmark::State& state, const char* name, const hostile::Bytes& bytes, const std::function<void()>& beforeEach = {})
{
    testing_support::TempDirectory folder ("corvane-bench-opens");
    const auto file = folder.dir.getChildFile (name);
    file.replaceWithData (bytes.data(), bytes.size());
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::int64 length = -1;
    for (auto _ : state)
    {
        if (beforeEach)
            beforeEach();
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

/** An MPEG-1 Layer III stream at 44.1 kHz of about `size` bytes: an information frame
    ("Xing" at 64 kbit/s for varying rates, "Info" at the one rate) recording twice the frames
    and bytes there are (the file was cut), then silent frames, their bit rates cycling
    through 64 to 320 kbit/s or all at 128. */
hostile::Bytes cutMp3 (size_t size, bool varyingRate)
{
    const auto frameOf = [] (int rateIndex)
    {
        static constexpr int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
        hostile::Bytes frame ((size_t)(144000 * kbps[rateIndex] / 44100), 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = (uint8_t)(rateIndex << 4);
        frame[3] = 0xC0; // mono
        return frame;
    };
    auto bytes = frameOf (varyingRate ? 5 : 9);
    std::memcpy (bytes.data() + 4 + 17, varyingRate ? "Xing" : "Info", 4);
    const uint8_t flags[4] = {0, 0, 0, 3};
    std::memcpy (bytes.data() + 4 + 17 + 4, flags, 4);
    const auto putBig = [&bytes] (size_t at, uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            bytes[at + (size_t)k] = (uint8_t)(v >> (24 - 8 * k));
    };
    const int cycle[] = {5, 9, 11, 14, 10, 7};
    size_t frames = 0;
    while (bytes.size() < size)
    {
        const auto frame = frameOf (varyingRate ? cycle[frames % 6] : 9);
        bytes.insert (bytes.end(), frame.begin(), frame.end());
        ++frames;
    }
    putBig (4 + 17 + 8, (uint32_t)(frames * 2));
    putBig (4 + 17 + 12, (uint32_t)(bytes.size() * 2));
    return bytes;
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

/** Opens the file and reads its whole length in the exporter's blocks, once per iteration. */
void readWholeRepeatedly (benchmark::State& state, const char* name, const hostile::Bytes& bytes)
{
    testing_support::TempDirectory folder ("corvane-bench-opens");
    const auto file = folder.dir.getChildFile (name);
    file.replaceWithData (bytes.data(), bytes.size());
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::AudioBuffer<float> block (2, 4096);
    juce::int64 length = -1;
    bool whole = true;
    for (auto _ : state)
    {
        const auto reader = openAudioFileReader (formats, file);
        length = reader != nullptr ? reader->lengthInSamples : -1;
        for (juce::int64 at = 0; at < length; at += block.getNumSamples())
            whole = reader->read (&block, 0, (int)juce::jmin<juce::int64> (block.getNumSamples(), length - at), at, true, true) && whole;
        benchmark::ClobberMemory();
    }
    if (!whole)
        state.SkipWithError ("a read fell short");
    state.counters["length"] = (double)length;
    state.counters["kB"] = (double)bytes.size() / 1024.0;
    state.SetBytesProcessed ((int64_t)state.iterations() * (int64_t)bytes.size());
}

/** A Sheersnd device recording of about `size` bytes: pages of 255 packets of silence. */
hostile::Bytes sheersndRecording (size_t size)
{
    namespace ugg = emulators::ugg;
    const auto packets = (size_t)juce::jmax<size_t> (1, size / (size_t)velk::sheersndBlockBytes);
    const std::vector<ugg::Bytes> silence (packets, ugg::Bytes ((size_t)velk::sheersndBlockBytes, 0));
    const auto block = ugg::recording (ugg::Stream::sheersnd, ugg::paged (silence, 255));
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return hostile::Bytes (data, data + block.getSize());
}

static void BM_ReadUggWholeWellFormed (benchmark::State& state)
{
    readWholeRepeatedly (state, "REC0001.UGG", hostile::uggWellFormed (kilobytes (state)));
}
BENCHMARK (BM_ReadUggWholeWellFormed)->Arg (256)->Arg (1024)->Arg (4096)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_ReadUggWholeSheersnd (benchmark::State& state)
{
    readWholeRepeatedly (state, "REC0001.UGG", sheersndRecording (kilobytes (state)));
}
BENCHMARK (BM_ReadUggWholeSheersnd)->Arg (256)->Arg (1024)->Arg (4096)->Unit (benchmark::kMillisecond)->UseRealTime();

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

static void BM_OpenMp3OfVaryingRateCut (benchmark::State& state)
{
    // No scan kept from an earlier open: each one walks the frames.
    openRepeatedly (state, "cut.mp3", cutMp3 (kilobytes (state), true), velk::mp3SeekTables::clear);
}
BENCHMARK (BM_OpenMp3OfVaryingRateCut)->Arg (256)->Arg (1024)->Arg (4096)->Arg (16384)->Unit (benchmark::kMillisecond)->UseRealTime();

/** The same cut at one rate: reckoned from its first frame, nothing walked. */
static void BM_OpenMp3OfOneRateCut (benchmark::State& state)
{
    openRepeatedly (state, "cut.mp3", cutMp3 (kilobytes (state), false), velk::mp3SeekTables::clear);
}
BENCHMARK (BM_OpenMp3OfOneRateCut)->Arg (256)->Arg (1024)->Arg (4096)->Arg (16384)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_ReadTheSameBytes (benchmark::State& state)
{
    readRepeatedly (state, kilobytes (state));
}
BENCHMARK (BM_ReadTheSameBytes)->Arg (16)->Arg (64)->Arg (256)->Arg (1024)->Arg (4096)->Arg (16384)->Unit (benchmark::kMillisecond)->UseRealTime();
#endif
