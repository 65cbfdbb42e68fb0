/*
 * Builds small PCM recordings page by page, writes them to a temporary directory and checks what
 * the reader makes of them: exact samples, the length, and the outcome for damaged or foreign
 * files. Each sample is computed from its position alone, so any range read can be checked without
 * keeping the original. The length expected throughout is the granule of the last page accepted,
 * less that page's own samples.
 */
#include "audio/formats/UGGEncoderAudioFormat.h"

#include "TempDirectory.h"
#include "emulators/audio/UggRecordingBuilder.h"

#include <gtest/gtest.h>

namespace
{
// 4080 is 16 * 255, and Ogg ends a packet with a segment shorter than 255, so a 17th segment of 0
// bytes closes it.
constexpr int samplesPerPage = 1360; // a full PCM page: 4080 bytes in 17 segments

/** The 24-bit value the fixture stores at sample i. */
int32_t valueAt (int64_t i)
{
    // Runs from -4194303 to 4194303, inside 24 bits. Neighbours differ by 977 until the modulo
    // wraps, and no value recurs within these recordings, so a read that is off by even one sample
    // fails.
    return (int32_t)((i * 977) % 0x7fffff) - 0x3fffff;
}

/** One Ogg page of one packet. */
juce::MemoryBlock page (uint8_t type, uint64_t granule, uint32_t sequence, const std::vector<uint8_t>& body, bool badChecksum = false)
{
    return emulators::ugg::page (type, granule, sequence, {body}, badChecksum);
}

std::vector<uint8_t> pcmHeader (uint32_t rate, bool granuleInSamples)
{
    std::vector<uint8_t> h (28, 0);
    std::memcpy (h.data(), "PCM     ", 8);
    // Least significant byte first: 48000 is 0xBB80 and is stored as 80 BB 00 00.
    for (int i = 0; i < 4; ++i)
        h[(size_t)(16 + i)] = (uint8_t)(rate >> (8 * i));
    h[20] = granuleInSamples ? 1 : 0;
    h[21] = 1;
    return h;
}

std::vector<uint8_t> pcmBody (int64_t firstSample, int count)
{
    std::vector<uint8_t> body;
    for (int64_t i = firstSample; i < firstSample + count; ++i)
    {
        // Three bytes, lowest first; the sign's upper byte is dropped, so the reader has to extend
        // bit 23. Sample 0 is -4194303, or 0xFFC00001, and is stored as 01 00 C0.
        const auto v = (uint32_t)valueAt (i);
        body.push_back ((uint8_t)v);
        body.push_back ((uint8_t)(v >> 8));
        body.push_back ((uint8_t)(v >> 16));
    }
    return body;
}

/** A PCM recording of `pages` full data pages, granules counted in samples. */
juce::MemoryBlock pcmRecording (int pages, bool lastPageIsEndOfStream = true, bool spoilLastChecksum = false)
{
    juce::MemoryOutputStream out;
    out << page (0x02, 0, 0, pcmHeader (48000, true));
    for (int p = 1; p <= pages; ++p)
    {
        const bool last = p == pages;
        // The granule is the position after the page's last sample: page 2 holds samples 1360 to
        // 2719 and carries 2720. The header is page 0, so the sequence number equals p.
        out << page (last && lastPageIsEndOfStream ? 0x04 : 0x00, (uint64_t)p * samplesPerPage, (uint32_t)p,
                     pcmBody ((int64_t)(p - 1) * samplesPerPage, samplesPerPage), last && spoilLastChecksum);
    }
    return out.getMemoryBlock();
}

// Keeps the directory and the format alive for the reader it opens. Declare it before the reader,
// so that the reader is destroyed first. A second open() on the same object writes to the same
// file name.
struct UggFile
{
    std::unique_ptr<juce::AudioFormatReader> open (const juce::MemoryBlock& bytes)
    {
        const auto file = temp.dir.getChildFile ("REC0001.UGG");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (new juce::FileInputStream (file), true));
    }

    testing_support::TempDirectory temp;
    velk::UGGEncoderAudioFormat format;
};
} // namespace

TEST (UggReader, PcmPagesReadBackExactlyWithRandomAccess)
{
    UggFile ugg;
    auto reader = ugg.open (pcmRecording (12));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->lengthInSamples, 11 * samplesPerPage); // the last page's own samples are not counted

    struct Range
    {
        int64_t start;
        int count;
    };
    // The ranges jump back and forth. 1350 + 20 crosses the first page boundary at 1360, 9000 +
    // 5000 spans several pages, and 14900 + 60 ends exactly at the length, 14960.
    const Range ranges[] = {{0, 100}, {1350, 20}, {9000, 5000}, {500, 1}, {14900, 60}, {0, 11 * samplesPerPage}};
    for (const auto& r : ranges)
    {
        std::vector<int> samples ((size_t)r.count, 0);
        int* channels[] = {samples.data()};
        ASSERT_TRUE (reader->readSamples (channels, 1, 0, r.start, r.count)) << r.start;
        // The reader delivers 24-bit values in the upper bits of a 32-bit int, hence the factor
        // 256.
        for (int i = 0; i < r.count; ++i)
            ASSERT_EQ (samples[(size_t)i], valueAt (r.start + i) * 256) << "sample " << r.start + i;
    }
}

TEST (UggReader, TheLengthEndsAtTheLastWholePage)
{
    // With five pages, an accepted last page gives 6800 - 1360 = 5440 samples. If it is passed
    // over, page 4 is the last and gives 5440 - 1360 = 4080.
    struct Case
    {
        bool endOfStream;
        bool spoilChecksum;
        int64_t expectedLength;
    };
    const Case cases[] = {
        {true, true, 4 * samplesPerPage},   // flagged last: taken without a checksum
        {false, false, 4 * samplesPerPage}, // a valid checksum is enough
        {false, true, 3 * samplesPerPage},  // a damaged last page is passed over
    };
    for (const auto& c : cases)
    {
        UggFile ugg;
        auto reader = ugg.open (pcmRecording (5, c.endOfStream, c.spoilChecksum));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, c.expectedLength) << c.endOfStream << c.spoilChecksum;
    }
}

TEST (UggReader, UnknownFilesOpenEmpty)
{
    UggFile ugg;
    juce::MemoryBlock text ("not a recording at all, just text", 33);
    auto reader = ugg.open (text);
    // An unrecognised file still yields a reader, so a caller has to look at the length or the
    // rate, not just for null.
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 0);
    EXPECT_EQ (reader->sampleRate, 0.0);
    std::vector<int> samples (10);
    int* channels[] = {samples.data()};
    EXPECT_FALSE (reader->readSamples (channels, 1, 0, 0, 10));
}

TEST (UggReader, ADamagedSequenceNumberDoesNotSizeThePageTable)
{
    juce::MemoryOutputStream out;
    out << page (0x02, 0, 0, pcmHeader (48000, true));
    out << page (0x00, samplesPerPage, 1, pcmBody (0, samplesPerPage));
    out << page (0x04, 2 * samplesPerPage, 0xfffffff0u, pcmBody (samplesPerPage, samplesPerPage));

    UggFile ugg;
    auto reader = ugg.open (out.getMemoryBlock()); // would ask for about 100 GB if the number sized the table
    ASSERT_NE (reader, nullptr);
    // The last page still sets the length, 2720 - 1360, although its sequence number is wrong.
    EXPECT_EQ (reader->lengthInSamples, samplesPerPage);
    std::vector<int> samples (100);
    int* channels[] = {samples.data()};
    EXPECT_FALSE (reader->readSamples (channels, 1, 0, 0, 100)); // the damaged page ends the read
}

TEST (UggReader, AGranuleNoRecordingCanReachMarksTheLastPageAsDamaged)
{
    // Positions are the granule less the page's own samples and the first page's offset:
    // with such a granule the subtraction would leave 64 bits.
    for (const uint64_t granule : {0x8000000000000000ull, 0x7fffffffffffffffull, 0xe000000000000000ull})
    {
        juce::MemoryOutputStream out;
        out << page (0x02, 0, 0, pcmHeader (48000, true));
        out << page (0x00, samplesPerPage, 1, pcmBody (0, samplesPerPage));
        out << page (0x00, 2 * samplesPerPage, 2, pcmBody (samplesPerPage, samplesPerPage));
        // The checksum is valid and the page is flagged as the last, so the granule alone gives
        // the damage away. Page 2 then sets the length: 2720 - 1360.
        out << page (0x04, granule, 3, pcmBody (2 * samplesPerPage, samplesPerPage));

        UggFile ugg;
        auto reader = ugg.open (out.getMemoryBlock());
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, samplesPerPage) << granule; // up to the last sound page

        std::vector<int> samples (samplesPerPage);
        int* channels[] = {samples.data()};
        ASSERT_TRUE (reader->readSamples (channels, 1, 0, 0, samplesPerPage)) << granule;
        EXPECT_EQ (samples.back(), valueAt (samplesPerPage - 1) * 256) << granule;
    }
}
