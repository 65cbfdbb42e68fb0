#include "audio/formats/RecordingCodec.h"
#include "audio/formats/SheersndCodec.h"
#include "audio/formats/UGGEncoderAudioFormat.h"

#include "AudioTestPaths.h"
#include "TempDirectory.h"
#include "emulators/audio/UggRecordingBuilder.h"

#include <gtest/gtest.h>

namespace
{
namespace ugg = emulators::ugg;

struct CodedUggFile
{
    std::unique_ptr<juce::AudioFormatReader> open (const juce::MemoryBlock& bytes)
    {
        const auto file = temp.dir.getChildFile ("REC0002.UGG");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (new juce::FileInputStream (file), true));
    }

    testing_support::TempDirectory temp;
    velk::UGGEncoderAudioFormat format;
};

std::vector<ugg::Bytes> sinePackets()
{
    juce::MemoryBlock data;
    juce::File (CORVANE_AUDIO_FIXTURES).getChildFile ("recording-codec-sine.packets").loadFileAsData (data);
    std::vector<ugg::Bytes> packets;
    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    for (size_t at = 0; at + 245 <= data.getSize(); at += 245)
        packets.emplace_back (bytes + at, bytes + at + 245);
    return packets;
}

/** What a freshly set-up recording codec makes of the given pages, one after another;
    samples it does not produce are zeros at the start of their page. */
std::vector<int32_t> freshCodecDecode (const std::vector<std::vector<ugg::Bytes>>& pages)
{
    std::vector<uint8_t> block ((size_t)velk::recordingCodecStateBytes, 0);
    auto* state = reinterpret_cast<velk::RecordingCodecState*> (block.data());
    const velk::CodecConfig config;
    velk::recordingCodecConfigure (&config, state);
    std::vector<int32_t> all;
    for (const auto& page : pages)
    {
        ugg::Bytes body;
        for (const auto& p : page)
            body.insert (body.end(), p.begin(), p.end());
        std::vector<int32_t> out (body.size() / 49 * 96);
        const auto n = std::max (0, velk::recordingCodecDecode (out.data(), body.data(), (int32_t)body.size(), state));
        all.insert (all.end(), out.size() - (size_t)n, 0);
        all.insert (all.end(), out.begin(), out.begin() + n);
    }
    return all;
}

std::vector<int32_t> sheersndDecode (const std::vector<ugg::Bytes>& packets, uint32_t noise)
{
    velk::setSheersndNoiseValue (noise);
    velk::SheersndState state{};
    velk::sheersndSetUp (state, 48000);
    std::vector<int32_t> all;
    std::vector<int32_t> out (velk::sheersndBlockSamples);
    for (const auto& p : packets)
    {
        const auto n = velk::recordingCodecAdpcmLoop (out.data(), p.data(), (int32_t)p.size(), &state);
        all.insert (all.end(), out.begin(), out.begin() + std::max (0, n));
    }
    return all;
}

std::vector<int32_t> readRange (juce::AudioFormatReader& reader, int64_t start, int count, bool* ok = nullptr)
{
    std::vector<int> samples ((size_t)count, 0x5a5a5a5a);
    int* channels[] = {samples.data()};
    const bool delivered = reader.readSamples (channels, 1, 0, start, count);
    if (ok != nullptr)
        *ok = delivered;
    return {samples.begin(), samples.end()};
}

std::vector<int32_t> slice (const std::vector<int32_t>& v, size_t from, size_t count)
{
    return {v.begin() + (long)from, v.begin() + (long)(from + count)};
}
} // namespace

TEST (UggCodedReader, CodedRecordingsOpenWithTheirLength)
{
    const auto codecPackets = ugg::noisePackets (ugg::Stream::recordingCodec, 6, 3);
    const auto sheersndPackets = ugg::noisePackets (ugg::Stream::sheersnd, 6, 4);
    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        double rate;
        int64_t length;
    };
    const Case cases[] = {
        {"recording codec", ugg::recording (ugg::Stream::recordingCodec, ugg::paged (codecPackets, 2)), 48000.0, 6 * 480},
        {"recording codec at 44.1 kHz", ugg::recording (ugg::Stream::recordingCodec, ugg::paged (codecPackets, 3), {44100}), 44100.0, 6 * 480},
        {"Sheersnd", ugg::recording (ugg::Stream::sheersnd, ugg::paged (sheersndPackets, 2)), 48000.0, 6 * 204},
        {"Sheersnd with a bare header", ugg::recording (ugg::Stream::sheersnd, ugg::paged (sheersndPackets, 3), {48000, 1, true}), 48000.0, 6 * 204},
        {"Sheersnd with page-start granules", ugg::recording (ugg::Stream::sheersnd, ugg::paged (sheersndPackets, 1), {48000, 1, false, true}), 48000.0, 6 * 204},
    };
    for (const auto& c : cases)
    {
        CodedUggFile file;
        auto reader = file.open (c.file);
        ASSERT_NE (reader, nullptr) << c.what;
        EXPECT_EQ (reader->sampleRate, c.rate) << c.what;
        EXPECT_EQ (reader->numChannels, 1u) << c.what;
        EXPECT_EQ (reader->lengthInSamples, c.length) << c.what;
        bool ok = false;
        readRange (*reader, 0, (int)c.length, &ok);
        EXPECT_TRUE (ok) << c.what;
    }
}

TEST (UggCodedReader, ReadsEqualADecodeFromWhereTheyStart)
{
    // Pages of three packets: 1440 samples, five whole blocks, so each page can be decoded
    // from its start.
    const auto packets = sinePackets();
    ASSERT_EQ (packets.size(), 12u);
    const auto pages = ugg::paged (packets, 3);
    CodedUggFile file;
    auto reader = file.open (ugg::recording (ugg::Stream::recordingCodec, pages));
    ASSERT_EQ (reader->lengthInSamples, 4 * 1440);

    const auto fromStart = freshCodecDecode (pages);
    std::vector<int32_t> sequential;
    for (int64_t at = 0; at < reader->lengthInSamples; at += 700)
    {
        bool ok = false;
        const auto part = readRange (*reader, at, (int)std::min<int64_t> (700, reader->lengthInSamples - at), &ok);
        ASSERT_TRUE (ok) << at;
        sequential.insert (sequential.end(), part.begin(), part.end());
    }
    EXPECT_EQ (sequential, fromStart);

    // Those reads left the last four pages decoded: reading them again takes them as they are.
    EXPECT_EQ (readRange (*reader, 3 * 1440, 1440), slice (fromStart, 3 * 1440, 1440));
}

TEST (UggCodedReader, AJumpSetsTheCodecUpAfresh)
{
    // The device's packets carry no state, so a decode from a later page differs from the
    // sequential one; a read after a jump equals a decode that starts at its page.
    const auto packets = sinePackets();
    const auto pages = ugg::paged (packets, 3);
    CodedUggFile file;
    auto reader = file.open (ugg::recording (ugg::Stream::recordingCodec, pages));
    const auto fromStart = freshCodecDecode (pages);
    const auto lastPageAlone = freshCodecDecode ({pages[3]});
    ASSERT_NE (lastPageAlone, slice (fromStart, 3 * 1440, 1440));

    // The first page, a far page, then the first page again.
    EXPECT_EQ (readRange (*reader, 0, 1440), slice (fromStart, 0, 1440));
    EXPECT_EQ (readRange (*reader, 3 * 1440, 1440), lastPageAlone);
    EXPECT_EQ (readRange (*reader, 0, 1440), slice (fromStart, 0, 1440));

    // A read that starts inside a page after a jump, and one that carries on from it.
    const auto fromPage2 = freshCodecDecode ({pages[2], pages[3]});
    EXPECT_EQ (readRange (*reader, 2 * 1440 + 100, 500), slice (fromPage2, 100, 500));
    EXPECT_EQ (readRange (*reader, 2 * 1440 + 600, 1500), slice (fromPage2, 600, 1500));
}

TEST (UggCodedReader, SamplesBeforeTheCodecSynchronisesReadAsSilence)
{
    // Pages of two packets (960 samples) do not start on block boundaries: after a jump
    // to the second page the codec waits 192 samples for the next block.
    const auto packets = sinePackets();
    const auto pages = ugg::paged (packets, 2);
    CodedUggFile file;
    auto reader = file.open (ugg::recording (ugg::Stream::recordingCodec, pages));
    readRange (*reader, 4 * 960, 10); // somewhere else first

    const auto page1 = readRange (*reader, 960, 960);
    const auto alone = freshCodecDecode ({pages[1]});
    EXPECT_EQ (page1, alone);
    for (size_t i = 0; i < 192; ++i)
        ASSERT_EQ (page1[i], 0) << i;
    EXPECT_NE (page1[192], 0);
}

TEST (UggCodedReader, SheersndReadsEqualASequentialDecode)
{
    const auto packets = ugg::noisePackets (ugg::Stream::sheersnd, 10, 9);
    CodedUggFile file;
    auto reader = file.open (ugg::recording (ugg::Stream::sheersnd, ugg::paged (packets, 2)));
    ASSERT_EQ (reader->lengthInSamples, 10 * 204);

    // The dither comes from one generator for the whole process, so the order of reads
    // decides it: both decodes start from the same value.
    const auto expected = sheersndDecode (packets, 77);
    velk::setSheersndNoiseValue (77);
    std::vector<int32_t> sequential;
    for (int64_t at = 0; at < reader->lengthInSamples; at += 333)
    {
        const auto part = readRange (*reader, at, (int)std::min<int64_t> (333, reader->lengthInSamples - at));
        sequential.insert (sequential.end(), part.begin(), part.end());
    }
    EXPECT_EQ (sequential, expected);
    // The last four pages are held decoded: reading them again gives the same samples.
    EXPECT_EQ (readRange (*reader, 2 * 408, 3 * 408), slice (expected, 2 * 408, 3 * 408));
}

TEST (UggCodedReader, AFullSizePageWritesOnlyItsOwnSamples)
{
    // 255 segments of 255 bytes but the last: 65023 bytes, which the codecs would turn into
    // 127392 (or 126480) samples, while the granules give the page 480 (or 204).
    ugg::Bytes lacing (255, 255);
    lacing.back() = 253;
    struct Case
    {
        ugg::Stream stream;
        int perPacket;
    };
    for (const auto& c : {Case{ugg::Stream::recordingCodec, 480}, Case{ugg::Stream::sheersnd, 204}})
    {
        ugg::Bytes body;
        const auto filler = ugg::noisePackets (c.stream, 700, 5);
        for (const auto& p : filler)
            body.insert (body.end(), p.begin(), p.end());
        body.resize (65023);
        const auto small = ugg::noisePackets (c.stream, 1, 6).front();
        const uint64_t k = (uint64_t)c.perPacket;
        juce::MemoryOutputStream out;
        out << ugg::page (0x02, 0, 0, {ugg::header (c.stream)});
        out << ugg::rawPage (0x00, 255 * k, 1, lacing, body);
        const bool codec = c.stream == ugg::Stream::recordingCodec;
        out << ugg::page (0x00, codec ? 2 * k : 2 * k, 2, {small});
        out << ugg::page (0x04, codec ? 3 * k : 3 * k, 3, {small});

        CodedUggFile file;
        auto reader = file.open (out.getMemoryBlock());
        ASSERT_EQ (reader->lengthInSamples, 2 * (int64_t)k);
        velk::setSheersndNoiseValue (1);
        bool ok = false;
        const auto first = readRange (*reader, 0, (int)k, &ok);
        ASSERT_TRUE (ok);

        std::vector<int32_t> expected;
        if (codec)
            expected = slice (freshCodecDecode ({{ugg::Bytes (body.begin(), body.begin() + 245)}}), 0, k);
        else
            expected = sheersndDecode ({ugg::Bytes (body.begin(), body.begin() + 105)}, 1);
        EXPECT_EQ (first, expected);
        // The page after it still decodes where it belongs.
        EXPECT_TRUE (readRange (*reader, (int64_t)k, (int)k) != std::vector<int32_t> ((size_t)k, 0x5a5a5a5a));
    }
}

TEST (UggCodedReader, EveryDestinationChannelGetsTheStream)
{
    const auto packets = ugg::noisePackets (ugg::Stream::sheersnd, 4, 2);
    CodedUggFile file;
    auto reader = file.open (ugg::recording (ugg::Stream::sheersnd, ugg::paged (packets, 2), {48000, 2}));
    ASSERT_EQ (reader->numChannels, 2u);

    std::vector<int> left (300, 12345), right (300, 12345);
    int* channels[] = {left.data(), right.data()};
    ASSERT_TRUE (reader->readSamples (channels, 2, 10, 100, 290));
    EXPECT_EQ (left[0], 12345); // before the offset: untouched
    EXPECT_EQ (right[0], 12345);
    EXPECT_EQ (left, right);
    EXPECT_NE (right[200], 12345);

    // Through the framework's own read, which hands over a channel per declared channel.
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    buffer.setSample (1, 50, 0.75f);
    ASSERT_TRUE (reader->read (&buffer, 0, 256, 0, true, true));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << i;
}

TEST (UggCodedReader, ACodecThatCannotBeSetUpFailsItsReads)
{
    struct Case
    {
        const char* what;
        ugg::Stream stream;
        uint32_t rate;
        const char* printed;
    };
    const Case cases[] = {
        {"recording codec at 32 kHz", ugg::Stream::recordingCodec, 32000, "error - wrong config!\n"},
        {"recording codec at a rate beyond 31 bits", ugg::Stream::recordingCodec, 3130690000u, "error - wrong config!\n"},
        {"Sheersnd at a rate beyond 31 bits", ugg::Stream::sheersnd, 3130690000u, ""},
    };
    for (const auto& c : cases)
    {
        const auto packets = ugg::noisePackets (c.stream, 4, 2);
        CodedUggFile file;
        auto reader = file.open (ugg::recording (c.stream, ugg::paged (packets, 2), {c.rate}));
        ASSERT_EQ (reader->lengthInSamples, 4 * ugg::samplesPerPacket (c.stream)) << c.what;
        testing::internal::CaptureStdout();
        bool ok = true;
        readRange (*reader, 0, 100, &ok);
        EXPECT_EQ (testing::internal::GetCapturedStdout(), c.printed) << c.what;
        EXPECT_FALSE (ok) << c.what;
    }
}
