// The player's render path on the audio thread, and reading the device recordings and MP3
// files that the player, the exporter and the recordings list open.

#include "AllocationCounter.h"
#include "MessageLoop.h"

#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "audio/players/FilePlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
/** The benchmark's files, in a folder of its own that goes when the program ends. */
juce::File benchFolder()
{
    struct Folder
    {
        Folder()
        {
            auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/corvane-audio-bench-XXXXXX").toStdString();
            if (::mkdtemp (pattern.data()) != nullptr)
                dir = juce::File (pattern);
        }
        ~Folder() { dir.deleteRecursively(); }
        juce::File dir;
    };
    static const Folder folder;
    return folder.dir;
}

/** A stereo 48 kHz sine file of the given length through the given format. */
juce::File writeSine (juce::AudioFormat& format, const juce::String& name, double seconds, int quality)
{
    const auto file = benchFolder().getChildFile (name);
    if (file.existsAsFile())
        return file;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0, 2, 24, {}, quality));
    stream.release();
    juce::AudioBuffer<float> block (2, 4800);
    const int total = (int)(seconds * 48000.0);
    for (int done = 0; done < total; done += 4800)
    {
        for (int i = 0; i < 4800; ++i)
        {
            const auto v = 0.5f * (float)std::sin (0.13 * (done + i));
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
        writer->writeFromAudioSampleBuffer (block, 0, 4800);
    }
    return file;
}

void appendPage (juce::MemoryOutputStream& out, uint8_t type, uint64_t granule, uint32_t serial, uint32_t sequence, const std::vector<uint8_t>& body)
{
    juce::MemoryOutputStream page;
    page.write ("OggS", 4);
    page.writeByte (0);
    page.writeByte ((char)type);
    page.writeInt64 ((juce::int64)granule);
    page.writeInt ((int)serial);
    page.writeInt ((int)sequence);
    page.writeInt (0);
    std::vector<uint8_t> lacing;
    size_t left = body.size();
    for (;;)
    {
        const auto n = (uint8_t)std::min<size_t> (left, 255);
        lacing.push_back (n);
        left -= n;
        if (n < 255)
            break;
    }
    page.writeByte ((char)lacing.size());
    page.write (lacing.data(), lacing.size());
    page.write (body.data(), body.size());
    auto block = page.getMemoryBlock();
    const auto crc = velk::oggPageChecksum (static_cast<const uint8_t*> (block.getData()), block.getSize());
    for (int i = 0; i < 4; ++i)
        block[(size_t)(22 + i)] = (char)(crc >> (8 * i));
    out << block;
}

/** A console PCM track of the given length: full pages of 1360 samples. */
juce::File writePcmUgg (double seconds)
{
    const auto file = benchFolder().getChildFile ("REC" + juce::String ((int)seconds) + ".UGG");
    if (file.existsAsFile())
        return file;
    juce::MemoryOutputStream out;
    std::vector<uint8_t> header (28, 0);
    std::memcpy (header.data(), "PCM     ", 8);
    header[16] = 0x80;
    header[17] = 0xbb;
    header[20] = 1;
    header[21] = 1;
    appendPage (out, 0x02, 0, 1, 0, header);
    const int pages = (int)(seconds * 48000.0 / 1360.0) + 1;
    std::vector<uint8_t> body (4080);
    for (int p = 1; p <= pages; ++p)
    {
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = (uint8_t)(i * 31 + (size_t)p);
        appendPage (out, p == pages ? 0x04 : 0x00, (uint64_t)p * 1360, 1, (uint32_t)p, body);
    }
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** A companion of the given length: envelope pages and one status record per second. */
juce::File writeEgg (double seconds)
{
    const auto file = benchFolder().getChildFile ("PEA" + juce::String ((int)seconds) + ".EGG");
    if (file.existsAsFile())
        return file;
    juce::MemoryOutputStream out;
    appendPage (out, 0x02, 0, 0, 0, {0});
    const int envelope = (int)(seconds * 15.625);
    uint32_t sequence = 1;
    for (int done = 0; done < envelope; done += 1000)
        appendPage (out, 0, (uint64_t)done, 0, sequence++, std::vector<uint8_t> ((size_t)std::min (1000, envelope - done), 100));
    for (int second = 0; second < (int)seconds; second += 60)
    {
        std::vector<uint8_t> records (60 * 16, 0);
        for (size_t r = 0; r < 60; ++r)
        {
            records[r * 16 + 3] = (uint8_t)(r % 7 == 0 ? 0xE3 : 0xE8);
            records[r * 16 + 4] = (uint8_t)(r % 13 == 0 ? 0x07 : 0x03);
        }
        appendPage (out, 0, (uint64_t)second, 1, sequence++, records);
    }
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}
} // namespace

/** One 440-sample block of a playing file into a cleared buffer; the background thread keeps
    the ring filled. Reports the process's allocations per block (expected 0). */
static void BM_FilePlayerRenderBlock (benchmark::State& state)
{
    juce::WavAudioFormat wav;
    const auto file = writeSine (wav, "render.wav", 30.0, 0);
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::TimeSliceThread thread ("Corvane Background");
    thread.startThread();
    FilePlayer player (thread, formats);
    player.files.set (juce::StringArray (file.getFullPathName()));
    testing_support::runMessageLoopUntil ([&player]
                                          { return !player.isOpening(); },
                                          10000);
    player.play();

    juce::AudioBuffer<float> buffer (2, 440);
    int64_t rendered = 0;
    std::size_t allocations = 0;
    for (auto _ : state)
    {
        buffer.clear();
        const auto before = allocation_counter::now();
        const auto position = player.getPosition();
        player.renderAudio (buffer);
        allocations += allocation_counter::since (before).allocations;
        if (player.getPosition() == position)
        {
            state.PauseTiming();
            juce::Thread::sleep (1);
            state.ResumeTiming();
        }
        else
        {
            ++rendered;
        }
        if (player.getPosition() >= player.getLengthInSamples())
        {
            state.PauseTiming();
            player.play();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    player.stop();
    thread.stopThread (2000);
    state.counters["audible blocks"] = (double)rendered;
    state.counters["allocations per block"] = benchmark::Counter ((double)allocations, benchmark::Counter::kAvgIterations);
}
// A fixed count: most of the wall time is spent waiting (untimed) for the background thread,
// so a minimum timed duration would take many minutes to reach.
BENCHMARK (BM_FilePlayerRenderBlock)->Iterations (5000);

/** Reads a 60 s console PCM track from the start in 880-sample blocks (the player's read size). */
static void BM_UggSequentialRead (benchmark::State& state)
{
    const auto file = writePcmUgg (60.0);
    velk::UGGEncoderAudioFormat format;
    juce::AudioBuffer<float> block (1, 880);
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
        for (juce::int64 at = 0; at + 880 <= reader->lengthInSamples; at += 880)
            reader->read (&block, 0, 880, at, true, false);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.counters["audio seconds per second"] = benchmark::Counter (60.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_UggSequentialRead)->Unit (benchmark::kMillisecond);

/** Reads 100 samples at a random place of a 60 s console PCM track (a waveform or seek). */
static void BM_UggRandomRead (benchmark::State& state)
{
    const auto file = writePcmUgg (60.0);
    velk::UGGEncoderAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
    juce::AudioBuffer<float> block (1, 100);
    juce::Random random (17);
    for (auto _ : state)
    {
        reader->read (&block, 0, 100, random.nextInt ((int)(reader->lengthInSamples - 100)), true, false);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}
BENCHMARK (BM_UggRandomRead)->Unit (benchmark::kMicrosecond);

/** Decodes a 60 s 192 kbit/s MP3 from the start in 4096-sample blocks. */
static void BM_Mp3SequentialDecode (benchmark::State& state)
{
    velk::LAMEEncoderAudioFormat format;
    const auto file = writeSine (format, "decode.mp3", 60.0, 1);
    juce::AudioBuffer<float> block (2, 4096);
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
        for (juce::int64 at = 0; at + 4096 <= reader->lengthInSamples; at += 4096)
            reader->read (&block, 0, 4096, at, true, true);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.counters["audio seconds per second"] = benchmark::Counter (60.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_Mp3SequentialDecode)->Unit (benchmark::kMillisecond);

/** Reads 1000 samples at a random place of a 60 s MP3 (a seek: ten frames of warm-up). */
static void BM_Mp3Seek (benchmark::State& state)
{
    velk::LAMEEncoderAudioFormat format;
    const auto file = writeSine (format, "decode.mp3", 60.0, 1);
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
    juce::AudioBuffer<float> block (2, 1000);
    juce::Random random (17);
    for (auto _ : state)
    {
        reader->read (&block, 0, 1000, random.nextInt ((int)(reader->lengthInSamples - 1000)), true, true);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}
BENCHMARK (BM_Mp3Seek)->Unit (benchmark::kMicrosecond);

/** Opens the companion of a one-hour recording (envelope and markers read at once). */
static void BM_EggOpenOneHour (benchmark::State& state)
{
    const auto file = writeEgg (3600.0);
    velk::EGGEncoderAudioFormat format;
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
        benchmark::DoNotOptimize (reader->lengthInSamples);
    }
}
BENCHMARK (BM_EggOpenOneHour)->Unit (benchmark::kMillisecond);
