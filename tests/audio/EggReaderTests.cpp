/*
 * Builds small Ogg streams in memory, one page at a time, and checks what the EGG format's reader
 * makes of them. The helpers frame page bodies and 16-byte status records, and EggFile gathers the
 * pages, writes them to a temporary file and opens it. Pages of serial 0 carry the envelope, one
 * byte a sample, and pages of serial 1 carry the status records that become markers. The tests
 * cover both streams, damaged bytes between pages, and input that does not come from a file.
 */
#include "audio/formats/EGGEncoderAudioFormat.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** One Ogg page (checksum left 0: the reader does not check it). */
juce::MemoryBlock oggPage (uint8_t type, uint64_t granule, uint32_t serial, const std::vector<uint8_t>& body)
{
    juce::MemoryOutputStream out;
    out.write ("OggS", 4);
    out.writeByte (0);
    out.writeByte ((char)type);
    out.writeInt64 ((juce::int64)granule);
    out.writeInt ((int)serial);
    out.writeInt (0);
    out.writeInt (0);
    // Each lacing value counts up to 255 body bytes, and a value below 255 ends the packet. So 300
    // bytes give 255 and 45, exactly 255 give 255 and 0, and an empty body gives a single 0. The
    // number of values goes into one byte, so a body must stay under 65025 bytes.
    std::vector<uint8_t> lacing;
    size_t left = body.size();
    do
    {
        const auto n = (uint8_t)std::min<size_t> (left, 255);
        lacing.push_back (n);
        left -= n;
        if (n < 255)
            break;
    } while (true);
    out.writeByte ((char)lacing.size());
    out.write (lacing.data(), lacing.size());
    out.write (body.data(), body.size());
    return out.getMemoryBlock();
}

/** A 16-byte status record of the given type and status word. */
std::vector<uint8_t> record (uint8_t type, uint16_t word)
{
    std::vector<uint8_t> r (16, 0);
    r[0] = type;
    // The word is stored low byte first: 0x03E8 becomes E8 in byte 3 and 03 in byte 4.
    r[3] = (uint8_t)(word & 0xff);
    r[4] = (uint8_t)(word >> 8);
    return r;
}

// The reader from open() streams from the file in temp, so declare it after the EggFile, as the
// tests do: it is then destroyed first.
struct EggFile
{
    testing_support::TempDirectory temp;
    juce::MemoryOutputStream bytes;

    EggFile& page (uint8_t type, uint64_t granule, uint32_t serial, const std::vector<uint8_t>& body)
    {
        bytes << oggPage (type, granule, serial, body);
        return *this;
    }

    std::unique_ptr<velk::EGGEncoderAudioFormat::Reader> open()
    {
        const auto file = temp.dir.getChildFile ("PEA0001.EGG");
        file.replaceWithData (bytes.getData(), bytes.getDataSize());
        velk::EGGEncoderAudioFormat format;
        // Passing true hands the stream to the format, so nothing here deletes it. A null result
        // stays null through the cast, for the caller to assert on.
        auto* reader = format.createReaderFor (new juce::FileInputStream (file), true);
        return std::unique_ptr<velk::EGGEncoderAudioFormat::Reader> (dynamic_cast<velk::EGGEncoderAudioFormat::Reader*> (reader));
    }
};
} // namespace

TEST (EggReader, TheEnvelopeReadsAsMonoAudioAtItsOwnRate)
{
    EggFile egg;
    egg.page (0x02, 0, 0, {1, 2, 3}) // first page: its body is not envelope
        .page (0x00, 10, 0, {128, 255, 0})
        .page (0x00, 20, 7, {9, 9}) // another stream: ignored
        .page (0x04, 30, 0, {64});
    auto reader = egg.open();
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 15.625);
    EXPECT_EQ (reader->numChannels, 1u);
    // Three bytes from the second page and one from the last. The first page adds no samples, yet
    // its granule of 0 is still the first one reported.
    EXPECT_EQ (reader->lengthInSamples, 4);
    EXPECT_EQ (reader->getFirstGranule(), 0);
    EXPECT_EQ (reader->getLastGranule(), 30);

    int samples[6] = {};
    int* channels[] = {samples};
    EXPECT_TRUE (reader->readSamples (channels, 1, 0, 0, 6));
    // A byte is shifted left by 23 bits, so 128 becomes 0x40000000 and 255 still fits a positive
    // int.
    EXPECT_EQ (samples[0], 0x40000000);
    EXPECT_EQ (samples[1], 255 << 23);
    EXPECT_EQ (samples[3], 64 << 23);
    EXPECT_EQ (samples[4], 0); // beyond the envelope
    EXPECT_FALSE (reader->metadataValues.containsKey ("NumCuePoints"));
}

TEST (EggReader, StatusWordsGiveDropoutAndUserMarkersOnePerSecond)
{
    // The low bits hold the count and 0x0400 is the user bit: 0x07E4 is 0x0400 plus 996. The pair
    // 995 and 996 pins the dropout limit from both sides.
    std::vector<uint8_t> body;
    for (auto r : {record (0, 0x03E8),  // 1: 1000 good units, no marker
                   record (1, 0x03E3),  // 2: 995: dropout
                   record (0, 0x07E4),  // 3: 996 with the user bit: user marker
                   record (2, 0x0000),  // 4: another record type adds nothing but counts
                   record (0, 0x0464)}) // 5: 100 with the user bit: dropout then user
        body.insert (body.end(), r.begin(), r.end());

    EggFile egg;
    egg.page (0x00, 1, 0, {10, 20}).page (0x00, 1, 1, body);
    auto reader = egg.open();
    ASSERT_NE (reader, nullptr);

    const auto& m = reader->metadataValues;
    EXPECT_EQ (m["NumCuePoints"], "4");
    EXPECT_EQ (m["NumCueLabels"], "4");
    struct Expected
    {
        const char* text;
        const char* offset;
    };
    // Record n is placed at n × 15.625 envelope samples, rounded: 31.25 gives 31, 46.875 gives 47
    // and 78.125 gives 78. The type 2 record yields no marker but still takes up its second, so
    // the last pair sits at 78 and not at 63.
    const Expected expected[] = {{"Dropout", "31"}, {"User", "47"}, {"Dropout", "78"}, {"User", "78"}};
    const auto& markers = reader->getMarkers();
    ASSERT_EQ (markers.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (markers[(size_t)i].isDropout ? "Dropout" : "User", juce::String (expected[i].text)) << i;
        EXPECT_EQ (juce::String ((juce::int64)std::llround (markers[(size_t)i].time)), expected[i].offset) << i;
    }
}

TEST (EggReader, DamagedBytesBetweenPagesAreSkipped)
{
    EggFile egg;
    egg.page (0x00, 1, 0, {1, 2});
    // The trailing "Ogg" runs straight into the next page's "OggS", so the search meets a near
    // miss just before a real page start.
    egg.bytes << "garbage Ogg";
    egg.page (0x00, ~uint64_t{0}, 0, {99}); // a granule of all ones is no page
    egg.page (0x00, 2, 0, {3});
    auto reader = egg.open();
    ASSERT_NE (reader, nullptr);
    // Two samples from the first page and one from the last; the 99 is left out.
    EXPECT_EQ (reader->lengthInSamples, 3);
}

TEST (EggReader, AStreamThatIsNoFileGivesAnEmptyReader)
{
    velk::EGGEncoderAudioFormat format;
    auto page = oggPage (0, 1, 0, {1, 2, 3});
    // The page itself is well formed; only the kind of stream differs. The result has to be an
    // empty reader, not null.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::MemoryInputStream (page, true), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 0);
}
