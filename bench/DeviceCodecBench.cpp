// Decode speed of the consoles' two recording codecs, and the cost of a random read in a
// long coded recording (a seek of the player or a waveform strip).
#include "audio/formats/RecordingCodec.h"
#include "audio/formats/SheersndCodec.h"
#include "audio/formats/UGGEncoderAudioFormat.h"

#if CORVANE_BENCH_HAS_EMULATORS
#include "emulators/audio/UggRecordingBuilder.h"

#include <benchmark/benchmark.h>

namespace
{
namespace ugg = emulators::ugg;

juce::File codecBenchFolder()
{
    static const auto folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("corvane-codec-bench");
        f.createDirectory();
        return f;
    }();
    return folder;
}

/** A coded recording of `seconds` at 48 kHz in pages of 16 packets, written once per run. */
juce::File longCodedRecording (ugg::Stream stream, double seconds)
{
    const bool codec = stream == ugg::Stream::recordingCodec;
    const auto file = codecBenchFolder().getChildFile (juce::String (codec ? "VELKC" : "SHEERSND") + juce::String ((int)seconds) + ".UGG");
    if (file.existsAsFile())
        return file;
    const int perPacket = ugg::samplesPerPacket (stream);
    const auto packets = ugg::noisePackets (stream, 16, 11);
    const auto pages = (int64_t)(seconds * 48000.0) / (16 * perPacket) + 1;
    juce::FileOutputStream out (file);
    out << ugg::page (0x02, 0, 0, {ugg::header (stream)});
    for (int64_t p = 0; p < pages; ++p)
    {
        const auto end = (uint64_t)((p + 1) * 16 * perPacket);
        out << ugg::page (p + 1 == pages ? 0x04 : 0x00, codec ? end - 480 : end, (uint32_t)(p + 1), packets);
    }
    return file;
}

std::vector<uint8_t> packetBytes (ugg::Stream stream, size_t count)
{
    std::vector<uint8_t> body;
    for (const auto& p : ugg::noisePackets (stream, count, 5))
        body.insert (body.end(), p.begin(), p.end());
    return body;
}
} // namespace

/** Decodes ten seconds of one 48 kHz track with the recording codec, page by page. */
static void BM_RecordingCodecDecode (benchmark::State& state)
{
    const auto body = packetBytes (ugg::Stream::recordingCodec, 16);
    std::vector<int32_t> out (16 * 480);
    std::vector<uint8_t> block ((size_t)velk::recordingCodecStateBytes, 0);
    auto* codec = reinterpret_cast<velk::RecordingCodecState*> (block.data());
    const velk::CodecConfig config;
    velk::recordingCodecConfigure (&config, codec);
    const int pages = 10 * 48000 / (16 * 480) + 1;
    for (auto _ : state)
    {
        for (int p = 0; p < pages; ++p)
            velk::recordingCodecDecode (out.data(), body.data(), (int32_t)body.size(), codec);
        benchmark::DoNotOptimize (out.data());
    }
    state.counters["x real time"] = benchmark::Counter (pages * 16 * 480 / 48000.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_RecordingCodecDecode)->Unit (benchmark::kMillisecond);

/** Decodes ten seconds of one 48 kHz track with the Sheersnd codec, page by page. */
static void BM_SheersndDecode (benchmark::State& state)
{
    const auto body = packetBytes (ugg::Stream::sheersnd, 16);
    std::vector<int32_t> out (16 * 204);
    velk::SheersndState sheersnd{};
    velk::sheersndSetUp (sheersnd, 48000);
    const int pages = 10 * 48000 / (16 * 204) + 1;
    for (auto _ : state)
    {
        for (int p = 0; p < pages; ++p)
            velk::recordingCodecAdpcmLoop (out.data(), body.data(), (int32_t)body.size(), &sheersnd);
        benchmark::DoNotOptimize (out.data());
    }
    state.counters["x real time"] = benchmark::Counter (pages * 16 * 204 / 48000.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_SheersndDecode)->Unit (benchmark::kMillisecond);

/** Reads 4096 samples at a random place of a two-hour coded recording: each read lands
    away from the last, so it scans for its page and decodes it with a fresh codec. */
static void BM_UggCodedRandomRead (benchmark::State& state)
{
    const auto stream = state.range (0) == 0 ? ugg::Stream::recordingCodec : ugg::Stream::sheersnd;
    const auto file = longCodedRecording (stream, 2 * 3600.0);
    velk::UGGEncoderAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
    juce::AudioBuffer<float> block (1, 4096);
    juce::Random random (23);
    for (auto _ : state)
    {
        reader->read (&block, 0, 4096, (juce::int64) (random.nextDouble() * (double)(reader->lengthInSamples - 4096)), true, false);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.SetLabel (state.range (0) == 0 ? "recording codec" : "Sheersnd");
}
BENCHMARK (BM_UggCodedRandomRead)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
#endif
