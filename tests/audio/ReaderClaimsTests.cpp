// What a file claims about itself (its rate, channels, bit depth and length) is checked
// where the program opens it: a claim out of bounds is refused with a reason, a length is
// what the bytes hold, and a reader that runs dry says so.
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "audio/streams/FileInputAudioStream.h"

#include "AudioPeers.h"
#include "Mp3SineFiles.h"
#include "TempDirectory.h"
#include "emulators/audio/HostileLengthFiles.h"
#include "emulators/audio/UggRecordingBuilder.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace reader_claims
{
using Bytes = std::vector<uint8_t>;

void put16be (Bytes& b, uint32_t v)
{
    b.push_back ((uint8_t)(v >> 8));
    b.push_back ((uint8_t)v);
}
void put32be (Bytes& b, uint32_t v)
{
    put16be (b, v >> 16);
    put16be (b, v & 0xffff);
}
void put16le (Bytes& b, uint32_t v)
{
    b.push_back ((uint8_t)v);
    b.push_back ((uint8_t)(v >> 8));
}
void put32le (Bytes& b, uint32_t v)
{
    put16le (b, v & 0xffff);
    put16le (b, v >> 16);
}
void putTag (Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back ((uint8_t)tag[i]);
}

/** An AIFF of 16-bit frames: `claimedFrames` in COMM, `heldFrames` in SSND. */
Bytes aiffFile (double rate, uint16_t channels, uint32_t claimedFrames, uint32_t heldFrames, uint16_t bits = 16)
{
    Bytes comm;
    put16be (comm, channels);
    put32be (comm, claimedFrames);
    put16be (comm, bits);
    // The rate as an 80-bit extended number.
    uint16_t exponent = 0;
    uint64_t mantissa = 0;
    if (rate >= 1.0)
    {
        int e = 0;
        const double m = std::frexp (rate, &e); // rate = m * 2^e, 0.5 <= m < 1
        exponent = (uint16_t)(16383 + e - 1);
        mantissa = (uint64_t)std::ldexp (m, 64);
    }
    put16be (comm, exponent);
    put32be (comm, (uint32_t)(mantissa >> 32));
    put32be (comm, (uint32_t)mantissa);

    Bytes ssnd;
    put32be (ssnd, 0);
    put32be (ssnd, 0);
    ssnd.resize (ssnd.size() + (size_t)heldFrames * juce::jmax<uint16_t> (channels, 1) * (bits / 8), 0x11);

    Bytes body;
    putTag (body, "AIFF");
    putTag (body, "COMM");
    put32be (body, (uint32_t)comm.size());
    body.insert (body.end(), comm.begin(), comm.end());
    putTag (body, "SSND");
    put32be (body, (uint32_t)ssnd.size());
    body.insert (body.end(), ssnd.begin(), ssnd.end());
    if (body.size() % 2 != 0)
        body.push_back (0);

    Bytes file;
    putTag (file, "FORM");
    put32be (file, (uint32_t)body.size());
    file.insert (file.end(), body.begin(), body.end());
    return file;
}

/** A 16-bit PCM WAV holding `heldFrames`, its "data" chunk claiming `claimedBytes`. */
Bytes wavFile (uint32_t rate, uint16_t channels, uint32_t heldFrames, uint32_t claimedBytes)
{
    const uint32_t blockAlign = (uint32_t)juce::jmax<uint16_t> (channels, 1) * 2;
    Bytes file;
    putTag (file, "RIFF");
    put32le (file, 36 + heldFrames * blockAlign);
    putTag (file, "WAVE");
    putTag (file, "fmt ");
    put32le (file, 16);
    put16le (file, 1);
    put16le (file, channels);
    put32le (file, rate);
    put32le (file, rate * blockAlign);
    put16le (file, blockAlign);
    put16le (file, 16);
    putTag (file, "data");
    put32le (file, claimedBytes);
    file.resize (file.size() + (size_t)heldFrames * blockAlign, 0x22);
    return file;
}

constexpr int samplesPerPage = 1360; // a full PCM page of the devices: 4080 bytes

/** A device PCM recording: a header page, `pages` full data pages, and a last page whose
    granule is `lastGranule` (0: the one that follows the pages). */
Bytes uggPcm (uint32_t rate, uint8_t channels, int pages, uint64_t lastGranule = 0)
{
    Bytes header (28, 0);
    std::memcpy (header.data(), "PCM     ", 8);
    for (int i = 0; i < 4; ++i)
        header[(size_t)(16 + i)] = (uint8_t)(rate >> (8 * i));
    header[20] = 1; // granules count samples
    header[21] = channels;

    juce::MemoryOutputStream out;
    out << emulators::ugg::page (0x02, 0, 0, {header});
    for (int p = 1; p <= pages; ++p)
    {
        const bool last = p == pages;
        const uint64_t granule = last && lastGranule != 0 ? lastGranule : (uint64_t)p * samplesPerPage;
        out << emulators::ugg::page (last ? 0x04 : 0x00, granule, (uint32_t)p, {Bytes ((size_t)samplesPerPage * 3, 0x10)});
    }
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

struct ClaimFiles
{
    juce::File write (const juce::String& name, const Bytes& bytes)
    {
        const auto file = temp.dir.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    Bytes bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        const auto* data = static_cast<const uint8_t*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
    ClaimFiles() { registerProgramAudioFormats (formats); }
};

/** What opening a file through the program's opener gave. */
struct Opened
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::String reason;
};

Opened openChecked (ClaimFiles& files, const juce::File& file)
{
    Opened result;
    result.reader = openAudioFileReader (files.formats, file, &result.reason);
    return result;
}

/** A header case: refused when `refusedFor` is set (its reason contains that text), else
    opened with `length` samples. */
struct HeaderCase
{
    const char* name;
    const char* extension;
    std::function<Bytes()> bytes;
    const char* refusedFor;
    juce::int64 length;
};

void expectCases (const std::vector<HeaderCase>& cases)
{
    ClaimFiles files;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto opened = openChecked (files, files.write (juce::String (c.name) + c.extension, c.bytes()));
        if (c.refusedFor != nullptr)
        {
            EXPECT_EQ (opened.reader, nullptr);
            EXPECT_TRUE (opened.reason.containsIgnoreCase (c.refusedFor)) << opened.reason;
        }
        else
        {
            ASSERT_NE (opened.reader, nullptr) << opened.reason;
            EXPECT_EQ (opened.reader->lengthInSamples, c.length);
        }
    }
}
} // namespace reader_claims

TEST (ReaderClaims, AbsurdAiffHeadersAreRefusedOrCutToTheBytes)
{
    using namespace reader_claims;
    expectCases ({
        {"aiff-good", ".aiff", []
         { return aiffFile (48000, 1, 100, 100); },
         nullptr, 100},
        {"aiff-rate-0", ".aiff", []
         { return aiffFile (0, 1, 100, 100); },
         "", 0},
        {"aiff-rate-1e9", ".aiff", []
         { return aiffFile (1.0e9, 1, 100, 100); },
         "sample rate", 0},
        {"aiff-rate-2-31", ".aiff", []
         { return aiffFile (2147483647.0, 1, 100, 100); },
         "", 0},
        {"aiff-rate-4e6", ".aiff", []
         { return aiffFile (4.0e6, 2, 100, 100); },
         "sample rate", 0},
        {"aiff-channels-0", ".aiff", []
         { return aiffFile (48000, 0, 100, 100); },
         "", 0},
        {"aiff-channels-255", ".aiff", []
         { return aiffFile (48000, 255, 10, 10); },
         "", 0},
        {"aiff-bits-12", ".aiff", []
         { return aiffFile (48000, 1, 100, 100, 12); },
         "", 0},
        {"aiff-claims-past-the-bytes", ".aiff", []
         { return aiffFile (48000, 1, 0x7fffffff, 10); },
         nullptr, 10},
    });
}

TEST (ReaderClaims, AbsurdWavHeadersAreRefusedOrCutToTheBytes)
{
    using namespace reader_claims;
    expectCases ({
        {"wav-good", ".wav", []
         { return wavFile (48000, 2, 50, 200); },
         nullptr, 50},
        {"wav-rate-0", ".wav", []
         { return wavFile (0, 1, 50, 100); },
         "", 0},
        {"wav-rate-1e9", ".wav", []
         { return wavFile (1000000000, 1, 50, 100); },
         "", 0},
        {"wav-channels-0", ".wav", []
         { return wavFile (48000, 0, 50, 100); },
         "", 0},
        {"wav-channels-255", ".wav", []
         { return wavFile (48000, 255, 2, 1020); },
         "", 0},
        {"wav-claims-past-the-bytes", ".wav", []
         { return wavFile (48000, 1, 50, 0xfffffff0u); },
         nullptr, 50},
    });
}

TEST (ReaderClaims, AbsurdDeviceRecordingHeadersAreRefused)
{
    using namespace reader_claims;
    expectCases ({
        {"ugg-good", ".UGG", []
         { return uggPcm (48000, 1, 4); },
         nullptr, 3 * samplesPerPage},
        {"ugg-rate-0", ".UGG", []
         { return uggPcm (0, 1, 4); },
         "sample rate", 0},
        {"ugg-rate-1e9", ".UGG", []
         { return uggPcm (1000000000u, 1, 4); },
         "sample rate", 0},
        {"ugg-rate-2-31", ".UGG", []
         { return uggPcm (2147483647u, 255, 4); },
         "sample rate", 0},
        {"ugg-channels-255", ".UGG", []
         { return uggPcm (48000, 255, 4); },
         "channel count", 0},
        // Its last page claims 2^59 samples: far past what a few pages can hold.
        {"ugg-claims-past-the-bytes", ".UGG", []
         { return uggPcm (48000, 1, 4, uint64_t{1} << 59); },
         "claims more", 0},
    });
}

TEST (ReaderClaims, AFlacLengthIsWhatItsFramesHold)
{
    using namespace reader_claims;
    if (!testing_support::peerInstalled ("sox"))
        GTEST_SKIP() << "sox missing";
    ClaimFiles files;
    const auto made = files.temp.dir.getChildFile ("tone.flac");
    ASSERT_TRUE (testing_support::runPeer ({"sox", "-D", "-n", "-r", "48000", "-c", "1", "-b", "16", made.getFullPathName(), "synth", "1", "sine", "440"}).ok());
    const auto good = files.bytesOf (made);
    ASSERT_GT (good.size(), 42u);
    ASSERT_EQ (std::memcmp (good.data(), "fLaC", 4), 0);

    // STREAMINFO's rate (20 bits), channels, bits and sample count (36 bits) from byte 18.
    const auto withInfo = [&] (uint64_t rate, uint64_t total)
    {
        auto b = good;
        uint64_t packed = 0;
        for (int i = 0; i < 8; ++i)
            packed = (packed << 8) | b[(size_t)(18 + i)];
        packed = (packed & ~(((uint64_t{1} << 20) - 1) << 44)) | (rate << 44);
        packed = (packed & ~((uint64_t{1} << 36) - 1)) | total;
        for (int i = 7; i >= 0; --i, packed >>= 8)
            b[(size_t)(18 + i)] = (uint8_t)packed;
        return b;
    };
    expectCases ({
        {"flac-good", ".flac", [&]
         { return good; },
         nullptr, 48000},
        // 24.9 hours claimed: 2^32 + 1000 samples, which the framework cut to 32 bits.
        {"flac-claims-past-the-frames", ".flac", [&]
         { return withInfo (48000, (uint64_t{1} << 32) + 1000); },
         nullptr, 48000},
        {"flac-claims-2-36", ".flac", [&]
         { return withInfo (48000, (uint64_t{1} << 36) - 1); },
         nullptr, 48000},
        {"flac-rate-1048575", ".flac", [&]
         { return withInfo ((1u << 20) - 1, 48000); },
         "sample rate", 0},
    });

    // Cut short: the length is what the frames left decode to, and the reads hold it.
    const auto cut = files.write ("cut.flac", Bytes (good.begin(), good.begin() + (long)good.size() / 2));
    const auto opened = openChecked (files, cut);
    ASSERT_NE (opened.reader, nullptr) << opened.reason;
    EXPECT_GT (opened.reader->lengthInSamples, 0);
    EXPECT_LT (opened.reader->lengthInSamples, 48000);
    juce::AudioBuffer<float> tail (1, 256);
    ASSERT_TRUE (opened.reader->read (&tail, 0, 256, opened.reader->lengthInSamples - 256, true, false));
    EXPECT_GT (tail.getMagnitude (0, 0, 256), 0.1f) << "the last samples counted are the tone, not silence";
}

namespace reader_claims
{
using emulators::hostile::fixOggChecksums;

/** Returns the offset of the last page's capture pattern. */
size_t lastOggPage (const Bytes& b)
{
    size_t last = 0;
    for (size_t i = 0; i + 4 <= b.size(); ++i)
        if (std::memcmp (&b[i], "OggS", 4) == 0)
            last = i;
    return last;
}
} // namespace reader_claims

TEST (ReaderClaims, AbsurdOggVorbisHeadersAreRefused)
{
    using namespace reader_claims;
    if (!testing_support::peerInstalled ("sox"))
        GTEST_SKIP() << "sox missing";
    ClaimFiles files;
    const auto made = files.temp.dir.getChildFile ("tone.ogg");
    ASSERT_TRUE (testing_support::runPeer ({"sox", "-n", "-r", "48000", "-c", "2", made.getFullPathName(), "synth", "0.5", "sine", "440", "gain", "-3"}).ok());
    const auto good = files.bytesOf (made);
    const auto ident = std::search (good.begin(), good.end(), std::begin ("\x01vorbis"), std::end ("\x01vorbis") - 1) - good.begin();
    ASSERT_LT ((size_t)ident, good.size());

    const auto withRate = [&] (uint32_t rate)
    {
        auto b = good;
        for (int i = 0; i < 4; ++i)
            b[(size_t)ident + 12 + (size_t)i] = (uint8_t)(rate >> (8 * i));
        fixOggChecksums (b);
        return b;
    };
    const auto withLastGranule = [&] (uint64_t granule)
    {
        auto b = good;
        const auto at = lastOggPage (b);
        for (int i = 0; i < 8; ++i)
            b[at + 6 + (size_t)i] = (uint8_t)(granule >> (8 * i));
        fixOggChecksums (b);
        return b;
    };
    expectCases ({
        {"ogg-good", ".ogg", [&]
         { return good; },
         nullptr, 24000},
        {"ogg-rate-1e9", ".ogg", [&]
         { return withRate (1000000000u); },
         "sample rate", 0},
        {"ogg-rate-2-31", ".ogg", [&]
         { return withRate (2147483647u); },
         "sample rate", 0},
    });

    // A last page's granule far past the pages: refused, or the length is what the pages
    // decode to (half a second, the last packet's block untrimmed).
    const auto claims = openChecked (files, files.write ("claims.ogg", withLastGranule (uint64_t{1} << 31)));
    if (claims.reader == nullptr)
        EXPECT_TRUE (claims.reason.containsIgnoreCase ("claims more")) << claims.reason;
    else
        EXPECT_LE (claims.reader->lengthInSamples, 24000 + 4096) << "the pages hold half a second";
}

namespace reader_claims
{
/** Returns the offset of the frame count in the MP3's information frame, 0 without one. */
size_t infoFrameCountOffset (const Bytes& b)
{
    for (size_t i = 0; i + 12 < b.size() && i < 4096; ++i)
        if ((std::memcmp (&b[i], "Info", 4) == 0 || std::memcmp (&b[i], "Xing", 4) == 0) && (b[i + 7] & 1) != 0)
            return i + 8;
    return 0;
}
} // namespace reader_claims

TEST (ReaderClaims, AnMp3InformationFrameCountBeyondTheBytesIsNotTaken)
{
    using namespace reader_claims;
    ClaimFiles files;
    const auto made = files.temp.dir.getChildFile ("sine.mp3");
    ASSERT_TRUE (testing_support::writeMp3SineWithoutSideFile (made, 1.0, 0.5f));
    auto bytes = files.bytesOf (made);
    const auto at = infoFrameCountOffset (bytes);
    ASSERT_GT (at, 0u) << "the encoder writes an information frame";

    // The honest count: every sample it counts is read back, and reading on past the frames
    // says that it fell short.
    {
        const auto opened = openChecked (files, made);
        ASSERT_NE (opened.reader, nullptr) << opened.reason;
        const auto length = opened.reader->lengthInSamples;
        EXPECT_GE (length, 48000);
        EXPECT_LT (length, 48000 + 3 * 1152);
        juce::AudioBuffer<float> block (2, 1000);
        EXPECT_TRUE (opened.reader->read (&block, 0, 1000, length - 1000, true, true));
        EXPECT_FALSE (opened.reader->read (&block, 0, 1000, length + 5 * 1152, true, true));
    }

    // 6.7 hours claimed in about 16 kB.
    bytes[at] = 0x00;
    bytes[at + 1] = 0x10;
    bytes[at + 2] = 0x00;
    bytes[at + 3] = 0x00;
    const auto patched = files.write ("claims.mp3", bytes);
    const auto opened = openChecked (files, patched);
    ASSERT_NE (opened.reader, nullptr) << opened.reason;
    const auto holdable = (juce::int64)bytes.size() / 24 * 1152;
    EXPECT_LT (opened.reader->lengthInSamples, holdable);
    EXPECT_LT (opened.reader->lengthInSamples, 60 * 48000);

    // Reading at the claimed end falls short and says so.
    juce::AudioBuffer<float> block (2, 1152);
    EXPECT_FALSE (opened.reader->read (&block, 0, 1152, 3 * 48000, true, true));
}

TEST (ReaderClaims, ADeviceRecordingCutShortEndsAtItsLastWholePageAndSaysSoPastIt)
{
    using namespace reader_claims;
    ClaimFiles files;
    // Six pages written, the file cut in the middle of the fourth data page.
    auto bytes = uggPcm (48000, 1, 6);
    const auto pageBytes = bytes.size() / 7; // about: the header page is smaller
    bytes.resize (bytes.size() - (size_t)(2.5 * (double)pageBytes));
    const auto opened = openChecked (files, files.write ("REC0001.UGG", bytes));
    ASSERT_NE (opened.reader, nullptr) << opened.reason;
    const auto length = opened.reader->lengthInSamples;
    EXPECT_GT (length, 0);
    EXPECT_LT (length, 5 * samplesPerPage);
    std::vector<int> samples (1000);
    int* channels[] = {samples.data()};
    EXPECT_TRUE (opened.reader->read (channels, 1, length - 1000, 1000, false));
    EXPECT_FALSE (opened.reader->read (channels, 1, length + 2 * samplesPerPage, 1000, false)) << "no page holds these samples";
}

TEST (ReaderClaims, AStreamOfAFarHigherRateReadsInBoundedBlocks)
{
    using namespace reader_claims;
    ClaimFiles files;
    // 8 channels at 768 kHz, a constant level, played at 8 kHz with the exporter's block:
    // the rate ratio (96) no longer multiplies the read block.
    constexpr int channels = 8, frames = 38400;
    const auto source = files.temp.dir.getChildFile ("fast.wav");
    {
        juce::WavAudioFormat wavFormat;
        auto out = std::make_unique<juce::FileOutputStream> (source);
        std::unique_ptr<juce::AudioFormatWriter> writer (wavFormat.createWriterFor (out.get(), 768000.0, channels, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        out.release();
        juce::AudioBuffer<float> level (channels, frames);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (level.getWritePointer (c), 0.25f, frames);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (level, 0, frames));
    }

    juce::TimeSliceThread thread{"not started"};
    const auto before = mallinfo2();
    FileInputAudioStream stream (thread, files.formats, true);
    stream.sampleRate.set (8000.0);
    stream.blockSize.set (32768);
    stream.files.set ({source.getFullPathName()});
    stream.useTimeSlice(); // opens the file, sizes the blocks and reads the first
    const auto after = mallinfo2();
    const auto grown = (double)(after.uordblks + after.hblkhd) - (double)(before.uordblks + before.hblkhd);
    EXPECT_LT (grown, 64.0 * 1024 * 1024) << "a read block sized by the ratio takes about 200 MB";

    ASSERT_EQ (stream.getLengthInOutputSamples(), 400u);
    juce::AudioBuffer<float> out (channels, 400);
    for (int slice = 0; slice < 10 && stream.getNumReady() < 400; ++slice)
        stream.useTimeSlice();
    ASSERT_GE (stream.getNumReady(), 400);
    stream.read (out);
    for (int c = 0; c < channels; ++c)
        EXPECT_NEAR (out.getSample (c, 200), 0.25f, 0.01f) << "channel " << c;
}

namespace reader_claims
{
/** A stream made in the test: the two-channel tone sox writes, as a multi-page Ogg. */
Bytes soxOgg (ClaimFiles& files, const char* seconds)
{
    const auto made = files.temp.dir.getChildFile (juce::String ("tone-") + seconds + ".ogg");
    if (!testing_support::runPeer ({"sox", "-n", "-r", "48000", "-c", "2", made.getFullPathName(), "synth", seconds, "sine", "440", "gain", "-3"}).ok())
        return {};
    return files.bytesOf (made);
}

using emulators::hostile::oggPages;
using emulators::hostile::withGranuleAt;

uint64_t granuleAt (const Bytes& b, size_t page)
{
    uint64_t g = 0;
    for (int i = 7; i >= 0; --i)
        g = (g << 8) | b[page + 6 + (size_t)i];
    return g;
}
} // namespace reader_claims

TEST (ReaderClaims, AnOggLengthIsNeverMoreThanItsPacketsHold)
{
    using namespace reader_claims;
    if (!testing_support::peerInstalled ("sox"))
        GTEST_SKIP() << "sox missing";
    ClaimFiles files;
    const auto good = soxOgg (files, "20");
    const auto pages = oggPages (good);
    ASSERT_GT (pages.size(), 10u) << "a file of many audio pages";
    const auto last = pages.back(), beforeLast = pages[pages.size() - 2];
    const auto goodOpen = openChecked (files, files.write ("good.ogg", good));
    ASSERT_NE (goodOpen.reader, nullptr) << goodOpen.reason;
    const auto held = goodOpen.reader->lengthInSamples;
    EXPECT_EQ (held, 20 * 48000);

    // The packets hold the last one's block untrimmed: a little more than the good
    // granule's count, never more than a long block.
    const auto bound = held + 2048;
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        // 10.1 hours, and the 364 s a smaller patch made the exporter write.
        {"last-granule-2-31", withGranuleAt (good, last, uint64_t{1} << 31)},
        {"last-granule-364-s", withGranuleAt (good, last, 364 * 48000)},
        {"last-granule-2-40", withGranuleAt (good, last, uint64_t{1} << 40)},
        // The framework cuts its count to 32 bits: 0 here.
        {"last-granule-2-32", withGranuleAt (good, last, uint64_t{1} << 32)},
        // Both of the last two pages raised alike: the granules agree, the packets do not.
        {"last-two-granules-raised", withGranuleAt (withGranuleAt (good, beforeLast, granuleAt (good, beforeLast) + 1000000), last, granuleAt (good, last) + 1000000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto opened = openChecked (files, files.write (juce::String (c.name) + ".ogg", c.bytes));
        if (opened.reader == nullptr)
            continue; // refused: nothing is read at all
        EXPECT_LE (opened.reader->lengthInSamples, bound);

        // What the player and the exporter take the length to be, at the output rate.
        juce::TimeSliceThread thread{"not started"};
        FileInputAudioStream stream (thread, files.formats, true);
        stream.sampleRate.set (48000.0);
        stream.blockSize.set (4096);
        stream.files.set ({files.temp.dir.getChildFile (juce::String (c.name) + ".ogg").getFullPathName()});
        stream.useTimeSlice();
        EXPECT_LE (stream.getLengthInOutputSamples(), (uint64_t)bound);
    }
}

namespace reader_claims
{
using emulators::hostile::flacFrame;
using emulators::hostile::flacOfConstantFrames;
} // namespace reader_claims

TEST (ReaderClaims, AFlacLengthIsCountedFromItsFrameHeaders)
{
    using namespace reader_claims;
    constexpr int frames = 20;
    constexpr uint32_t block = 4096;
    constexpr juce::int64 held = frames * (juce::int64)block;
    const auto good = flacOfConstantFrames (2, frames, block, held);
    const auto frameBytes = flacFrame (0, block, 2, 8000).size();

    // The last frame renumbered beside a STREAMINFO that claims what that number says.
    const auto renumbered = [&]
    { return emulators::hostile::flacWithLastFrameRenumbered (frames, block); };
    const auto withTail = [&] (Bytes b, const Bytes& tail)
    {
        b.insert (b.end(), tail.begin(), tail.end());
        return b;
    };
    Bytes id3v1 (128, 0x20);
    std::memcpy (id3v1.data(), "TAG", 3);
    const auto damagedInTheMiddle = [&]
    {
        auto b = good;
        b[b.size() - 10 * frameBytes - 3] ^= 0x40; // a level byte of frame 10: its CRC-16 fails
        return b;
    };

    expectCases ({
        {"flac-constant-good", ".flac", [&]
         { return good; },
         nullptr, held},
        // No count: the framework's reader would decode the whole file to count it.
        {"flac-constant-total-0", ".flac", [&]
         { return flacOfConstantFrames (2, frames, block, 0); },
         nullptr, held},
        {"flac-constant-claims-2-36", ".flac", [&]
         { return flacOfConstantFrames (2, frames, block, (uint64_t{1} << 36) - 1); },
         nullptr, held},
        {"flac-last-frame-renumbered", ".flac", renumbered, nullptr, held},
        {"flac-last-frame-cut", ".flac", [&]
         { auto b = good; b.resize (b.size() - 3); return b; },
         nullptr, held - block},
        {"flac-id3v1-after-the-frames", ".flac", [&]
         { return withTail (good, id3v1); },
         nullptr, held},
        // Where the last frame ends is known only from its CRC-16 at the end of the file
        // (or before an ID3v1 tag): followed by anything else, it is left out.
        {"flac-junk-after-the-frames", ".flac", [&]
         { return withTail (good, Bytes (5000, 0xFF)); },
         nullptr, held - block},
        // libFLAC gives a frame whose CRC-16 fails as silence of its block size.
        {"flac-frame-damaged-in-the-middle", ".flac", damagedInTheMiddle, nullptr, held},
        {"flac-8-channels-65536-total-0", ".flac", [&]
         { return flacOfConstantFrames (8, frames, 65536, 0); },
         nullptr, frames * juce::int64{65536}},
        {"flac-no-frames", ".flac", [&]
         { return flacOfConstantFrames (2, 0, block, held); },
         "", 0},
    });

    // The count of 0 read through the framework's reader: the level to the last sample.
    ClaimFiles files;
    const auto opened = openChecked (files, files.write ("total-0.flac", flacOfConstantFrames (2, frames, block, 0)));
    ASSERT_NE (opened.reader, nullptr) << opened.reason;
    juce::AudioBuffer<float> tail (2, 256);
    ASSERT_TRUE (opened.reader->read (&tail, 0, 256, held - 256, true, true));
    EXPECT_NEAR (tail.getSample (1, 255), 8000.0f / 32768.0f, 1.0e-4f);
}

namespace reader_claims
{
/** A page whose capture pattern and segment table claim the longest page there is, with a
    checksum that does not hold. */
Bytes falseLongestPage()
{
    Bytes b (27 + 255 + 255 * 255, 0x5A);
    std::memcpy (b.data(), "OggS", 4);
    b[4] = 0;
    b[5] = 0;
    b[26] = 255;
    std::fill (b.begin() + 27, b.begin() + 27 + 255, (uint8_t)255);
    return b;
}
} // namespace reader_claims

TEST (ReaderClaims, ADeviceRecordingsLastWholePageIsFoundPastFalseOnes)
{
    using namespace reader_claims;
    // A recording whose last page carries no end flag, followed by what a damaged drive or
    // a hostile file holds: capture patterns at every few bytes, each claiming a whole page.
    const auto recording = [] (bool endFlag)
    {
        auto b = uggPcm (48000, 1, 4);
        if (!endFlag)
        {
            const auto at = lastOggPage (b);
            b[at + 5] = 0;
            fixOggChecksums (b);
        }
        return b;
    };
    const auto followedBy = [] (Bytes b, const Bytes& tail)
    {
        b.insert (b.end(), tail.begin(), tail.end());
        return b;
    };
    Bytes dense;
    for (int i = 0; i < 40000; ++i)
        dense.insert (dense.end(), {'O', 'g', 'g', 'S', 0, 0, 0, 0});
    const auto longest = falseLongestPage();
    Bytes manyLongest;
    for (int i = 0; i < 6; ++i)
        manyLongest.insert (manyLongest.end(), longest.begin(), longest.end());

    expectCases ({
        {"ugg-good-no-end-flag", ".UGG", [&]
         { return recording (false); },
         nullptr, 3 * samplesPerPage},
        {"ugg-dense-false-patterns-after", ".UGG", [&]
         { return followedBy (recording (false), dense); },
         nullptr, 3 * samplesPerPage},
        // Several windows of false longest pages: the last whole page lies far back.
        {"ugg-false-longest-pages-after", ".UGG", [&]
         { return followedBy (recording (false), manyLongest); },
         nullptr, 3 * samplesPerPage},
        // The last whole page starts in one window of the search and ends in the next (the
        // search reads back 8 kB, then 64 kB at a time).
        {"ugg-last-page-across-the-first-window-edge", ".UGG", [&]
         { return followedBy (recording (false), Bytes (8192 - 2000, 0)); },
         nullptr, 3 * samplesPerPage},
        {"ugg-last-page-across-the-second-window-edge", ".UGG", [&]
         { return followedBy (recording (false), Bytes (8192 + 65536 - 2000, 0)); },
         nullptr, 3 * samplesPerPage},
        {"ugg-last-page-windows-back", ".UGG", [&]
         { return followedBy (recording (false), Bytes (300000, 0)); },
         nullptr, 3 * samplesPerPage},
        {"ugg-flagged-end-then-false-pages", ".UGG", [&]
         { return followedBy (recording (true), manyLongest); },
         nullptr, 3 * samplesPerPage},
        // Nothing whole: an empty recording.
        {"ugg-only-false-pages", ".UGG", [&]
         { return followedBy (Bytes (uggPcm (48000, 1, 0)), manyLongest); },
         nullptr, 0},
    });
}

TEST (ReaderClaims, AnMp3CutShortListsAtWhatItsFramesHold)
{
    using namespace reader_claims;
    ClaimFiles files;
    const auto made = files.temp.dir.getChildFile ("ten.mp3");
    ASSERT_TRUE (testing_support::writeMp3SineWithoutSideFile (made, 10.0, 0.5f));
    auto bytes = files.bytesOf (made);
    bytes.resize (bytes.size() / 2);
    const auto opened = openChecked (files, files.write ("half.mp3", bytes));
    ASSERT_NE (opened.reader, nullptr) << opened.reason;
    const auto length = opened.reader->lengthInSamples;
    EXPECT_GT (length, 5 * 48000 - 4 * 1152);
    EXPECT_LT (length, 5 * 48000 + 4 * 1152) << "the information frame counts 10 s";

    // Read to the length as an export does: every block is there.
    juce::AudioBuffer<float> block (2, 4096);
    for (juce::int64 at = 0; at < length; at += 4096)
        ASSERT_TRUE (opened.reader->read (&block, 0, (int)juce::jmin<juce::int64> (4096, length - at), at, true, true)) << at;
}

// A stream of varying bit rate cut after its information frame was written, with no side
// file: no one frame's rate tells its length (here the information frame's own 64 kbit/s
// against some 160 of the audio, so the old reckoning listed the half at more than the whole
// and its export failed). It lists at what its frames hold, and reads to the end of them.
TEST (ReaderClaims, AVariableRateMp3CutShortListsAtWhatItsFramesHold)
{
    using namespace reader_claims;
    ClaimFiles files;
    const auto made = files.temp.dir.getChildFile ("noise.mp3");
    if (!testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "anoisesrc=duration=10:sample_rate=44100:amplitude=0.8:seed=7",
                                    "-ac", "2", "-c:a", "libmp3lame", "-q:a", "0", made.getFullPathName()})
             .ok())
        GTEST_SKIP() << "ffmpeg with libmp3lame is needed";
    const auto whole = files.bytesOf (made);
    ASSERT_NE (std::search (whole.begin(), whole.begin() + 200, "Xing", "Xing" + 4), whole.begin() + 200) << "a variable-rate information frame";

    /** The samples ffmpeg decodes from the file, its own walk of the frames. */
    const auto decodedByFfmpeg = [&files] (const juce::File& file) -> juce::int64
    {
        const auto raw = files.temp.dir.getChildFile (file.getFileNameWithoutExtension() + ".raw");
        if (!testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-i", file.getFullPathName(), "-f", "s16le", "-ac", "1", raw.getFullPathName()}).ok())
            return -1;
        return raw.getSize() / 2;
    };
    struct Case
    {
        const char* name;
        size_t keptBytes;
    };
    const Case cases[] = {
        {"whole.mp3", whole.size()},
        {"half.mp3", whole.size() / 2},
        {"third.mp3", whole.size() / 3},
        {"cut-mid-frame.mp3", whole.size() / 2 + 101},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = files.write (c.name, Bytes (whole.begin(), whole.begin() + (std::ptrdiff_t)c.keptBytes));
        const auto expected = decodedByFfmpeg (file);
        ASSERT_GT (expected, 0);
        const auto opened = openChecked (files, file);
        ASSERT_NE (opened.reader, nullptr) << opened.reason;
        const auto length = opened.reader->lengthInSamples;
        EXPECT_NEAR ((double)length, (double)expected, 3 * 1152.0) << "the encoder's delay and padding aside, what the frames hold";

        // Read to the length as an export does: every block is there.
        juce::AudioBuffer<float> block (2, 4096);
        for (juce::int64 at = 0; at < length; at += 4096)
            ASSERT_TRUE (opened.reader->read (&block, 0, (int)juce::jmin<juce::int64> (4096, length - at), at, true, true)) << at;
    }
}

TEST (ReaderClaims, AnMp3SideFileLongerThanItsFramesNeedIsNotRead)
{
    using namespace reader_claims;
    ClaimFiles files;
    const auto made = files.temp.dir.getChildFile ("take.mp3");
    ASSERT_TRUE (testing_support::writeMp3SineWithoutSideFile (made, 1.0, 0.5f));
    // A sparse gigabyte: the old read took 2.1 GB.
    const auto side = files.temp.dir.getChildFile ("take.rsk");
    {
        juce::FileOutputStream out (side);
        ASSERT_TRUE (out.openedOk());
        out.write ("{\"version\": 0, \"table\": [0", 26);
    }
    ASSERT_EQ (::truncate (side.getFullPathName().toRawUTF8(), 1LL << 30), 0);
    std::vector<uint32_t> table;
    EXPECT_FALSE (velk::readSeekTable (table, side.getFullPathName(), made.getSize()));
    EXPECT_FALSE (velk::readSeekTable (table, side.getFullPathName()));
    EXPECT_TRUE (table.empty());

    // The recording itself opens at what its frames hold.
    const auto opened = openChecked (files, made);
    ASSERT_NE (opened.reader, nullptr) << opened.reason;
    EXPECT_GE (opened.reader->lengthInSamples, 48000);
    EXPECT_LT (opened.reader->lengthInSamples, 48000 + 3 * 1152);
}
