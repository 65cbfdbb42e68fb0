/*
 * Cuts messages into 255-byte reports and joins them again, checking the exact bytes in between.
 * The first report starts with a 4-byte little-endian length and has room for 251 message bytes;
 * later ones carry up to 255, and zeros fill the rest of the last. The tests get reports from the
 * packetiser through cut and feed them to an assembler through Joiner, which keeps what comes out.
 * An expectedLength of 0 after a message means that the next report is read as a header.
 */
#include "sync/SyncTree.h"
#include "transport/hid/SyncReportAssembler.h"
#include "transport/hid/SyncReportPacketiser.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
juce::MemoryBlock patternMessage (size_t size, uint8_t seed = 1)
{
    juce::MemoryBlock m (size);
    auto* p = static_cast<uint8_t*> (m.getData());
    // i * 7 alone repeats after 256 bytes, so i >> 8 is added to tell the blocks apart. With seed
    // 1, byte 0 is 1 and byte 256 is 2, and a block joined in the wrong place shows.
    for (size_t i = 0; i < size; ++i)
        p[i] = (uint8_t)(seed + i * 7 + (i >> 8));
    return m;
}

std::vector<juce::MemoryBlock> cut (const juce::MemoryBlock& message)
{
    std::vector<juce::MemoryBlock> reports;
    SyncReportPacketiser packetiser;
    packetiser.onReport = [&] (juce::MemoryBlock r)
    { reports.push_back (std::move (r)); };
    // onReport has run for the whole message when write returns, so the list is complete without a
    // flush.
    packetiser.write (message);
    return reports;
}

const uint8_t* bytes (const juce::MemoryBlock& b)
{
    return static_cast<const uint8_t*> (b.getData());
}

/** An assembler that collects what it delivers. */
struct Joiner
{
    // The callbacks hold this, so a Joiner must not be copied or moved after construction.
    explicit Joiner (size_t maxLength = SyncReportAssembler::defaultMaxMessageLength)
        : assembler (maxLength)
    {
        assembler.onMessage = [this] (juce::MemoryBlock m)
        { messages.push_back (std::move (m)); };
        assembler.onOversized = [this] (uint32_t announced)
        { oversized.push_back (announced); };
    }

    void add (const std::vector<juce::MemoryBlock>& reports)
    {
        for (const auto& r : reports)
            assembler.addReport (r);
    }

    SyncReportAssembler assembler;
    std::vector<juce::MemoryBlock> messages;
    std::vector<uint32_t> oversized;
};
} // namespace

TEST (SyncReportPacketiser, FullStateRequestIsOneGoldenReport)
{
    const auto reports = cut (fullStateRequestMessage());

    ASSERT_EQ (reports.size(), 1u);
    ASSERT_EQ (reports[0].getSize(), 255u);

    // The length 4, then the four bytes of the request itself.
    const uint8_t head[] = {0x04, 0x00, 0x00, 0x00, 0xAD, 0x10, 0xA7, 0xB0};
    EXPECT_EQ (std::memcmp (bytes (reports[0]), head, sizeof (head)), 0);
    for (size_t i = sizeof (head); i < 255; ++i)
        ASSERT_EQ (bytes (reports[0])[i], 0) << "byte " << i;
}

TEST (SyncReportPacketiser, SplitsAtTheFirstReportsTwoHundredFiftyOneBytes)
{
    struct Case
    {
        size_t length;
        std::vector<size_t> bytesPerReport; // message bytes each report carries
    };
    // The cases sit on both sides of the report borders. 251 + 255 = 506 fills two reports, so 507
    // needs a third for one byte, and 600 leaves 94 for it.
    const Case cases[] = {
        {1, {1}},
        {251, {251}},
        {252, {251, 1}},
        {506, {251, 255}},
        {507, {251, 255, 1}},
        {600, {251, 255, 94}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("length " + std::to_string (c.length));
        const auto message = patternMessage (c.length);
        const auto reports = cut (message);

        ASSERT_EQ (reports.size(), c.bytesPerReport.size());
        EXPECT_EQ (reports.size(), SyncReportFormat::reportsForMessage (c.length));

        // Length header, little-endian.
        EXPECT_EQ (bytes (reports[0])[0], (uint8_t)(c.length & 0xFF));
        // 600 is 0x0258, so the header starts 0x58, 0x02. The two upper bytes are 0 because the
        // lengths here stay below 65536.
        EXPECT_EQ (bytes (reports[0])[1], (uint8_t)(c.length >> 8));
        EXPECT_EQ (bytes (reports[0])[2], 0);
        EXPECT_EQ (bytes (reports[0])[3], 0);

        size_t offset = 0;
        for (size_t r = 0; r < reports.size(); ++r)
        {
            ASSERT_EQ (reports[r].getSize(), 255u);
            // The length header takes the first four bytes of report 0; later reports have no
            // header.
            const size_t start = r == 0 ? 4 : 0;
            const size_t carried = c.bytesPerReport[r];
            EXPECT_EQ (std::memcmp (bytes (reports[r]) + start, bytes (message) + offset, carried), 0) << "report " << r;
            for (size_t i = start + carried; i < 255; ++i)
                ASSERT_EQ (bytes (reports[r])[i], 0) << "padding of report " << r << " at " << i;
            offset += carried;
        }
        EXPECT_EQ (offset, c.length);
    }
}

TEST (SyncReportPacketiser, EmptyOrUnframeableMessagesProduceNothing)
{
    // An empty message is not sent as a bare header, although the assembler accepts one.
    EXPECT_TRUE (cut (juce::MemoryBlock()).empty());

    // Longer than the 32-bit length field: refused before a byte is read.
    int reports = 0;
    SyncReportPacketiser packetiser;
    packetiser.onReport = [&] (juce::MemoryBlock)
    { ++reports; };
    const uint8_t oneByte = 0;
    // 0x100000000 is one more than 32 bits can hold, and cut to 32 bits it would look like an
    // empty message. A 32-bit size_t cannot express it, so the call is left out there.
    if constexpr (sizeof (size_t) > 4)
        packetiser.write (&oneByte, (size_t)0x100000000ull);
    EXPECT_EQ (reports, 0);
}

TEST (SyncReportAssembler, ReassemblesWhatThePacketiserCut)
{
    // 250 to 252 surround the border of the first report. 65536 is the first length that uses the
    // third header byte, and it takes 258 reports.
    for (size_t length : {(size_t)1, (size_t)250, (size_t)251, (size_t)252, (size_t)600, (size_t)65536})
    {
        SCOPED_TRACE ("length " + std::to_string (length));
        Joiner joiner;
        const auto message = patternMessage (length, (uint8_t)length);
        joiner.add (cut (message));

        ASSERT_EQ (joiner.messages.size(), 1u);
        EXPECT_EQ (joiner.messages[0], message);
        EXPECT_EQ (joiner.assembler.expectedLength, 0u);
    }
}

TEST (SyncReportAssembler, BackToBackMessagesArriveSeparately)
{
    // The zero padding that ends the first message's last report must never be read as a
    // header of the next message.
    Joiner joiner;
    // 252 bytes leave one for the second report, which then ends in 254 zeros.
    const auto first = patternMessage (252, 3);
    const auto second = patternMessage (600, 9);
    const auto third = patternMessage (4, 5);
    joiner.add (cut (first));
    joiner.add (cut (second));
    joiner.add (cut (third));

    ASSERT_EQ (joiner.messages.size(), 3u);
    EXPECT_EQ (joiner.messages[0], first);
    EXPECT_EQ (joiner.messages[1], second);
    EXPECT_EQ (joiner.messages[2], third);
}

TEST (SyncReportAssembler, ZeroLengthHeaderDeliversAnEmptyMessage)
{
    Joiner joiner;
    // A report of zeros reads as a header with length 0. The message is complete at once, so the
    // assembler does not wait for a body.
    joiner.assembler.addReport (juce::MemoryBlock (255, true));

    ASSERT_EQ (joiner.messages.size(), 1u);
    EXPECT_EQ (joiner.messages[0].getSize(), 0u);
    EXPECT_EQ (joiner.assembler.expectedLength, 0u);
}

TEST (SyncReportAssembler, RefusesAnnouncedLengthsAboveTheLimitAndStartsAfresh)
{
    Joiner joiner (1000);

    // A device announcing 4 GiB must not make us reserve it.
    juce::MemoryBlock huge (255, true);
    // Sets the four length bytes to 0xFF, which announces 4294967295 bytes.
    std::memset (huge.getData(), 0xFF, 4);
    joiner.assembler.addReport (huge);

    ASSERT_EQ (joiner.oversized.size(), 1u);
    EXPECT_EQ (joiner.oversized[0], 0xFFFFFFFFu);
    EXPECT_TRUE (joiner.messages.empty());
    EXPECT_EQ (joiner.assembler.expectedLength, 0u);

    // At the limit is fine; the next report is read as a fresh header.
    const auto atLimit = patternMessage (1000);
    // The limit is inclusive: 1000 bytes pass, and 1001 are refused below.
    joiner.add (cut (atLimit));
    ASSERT_EQ (joiner.messages.size(), 1u);
    EXPECT_EQ (joiner.messages[0], atLimit);

    juce::MemoryBlock justOver (255, true);
    // 1001 is 0x03E9, so the bytes are 0xE9 and 0x03.
    static_cast<uint8_t*> (justOver.getData())[0] = (uint8_t)(1001 & 0xFF);
    static_cast<uint8_t*> (justOver.getData())[1] = (uint8_t)(1001 >> 8);
    joiner.assembler.addReport (justOver);
    EXPECT_EQ (joiner.oversized.size(), 2u);
}

TEST (SyncReportAssembler, DefaultLimitIsFarAboveAConsoleState)
{
    EXPECT_EQ (SyncReportAssembler().getMaxMessageLength(), 16u * 1024u * 1024u);
}

TEST (SyncReportAssembler, ResetForgetsTheMessageInProgress)
{
    Joiner joiner;
    const auto reports = cut (patternMessage (600));
    // Feeds the first of three reports, so the assembler stops at 251 of 600 bytes.
    joiner.assembler.addReport (reports[0]);
    EXPECT_EQ (joiner.assembler.expectedLength, 600u);
    EXPECT_EQ (joiner.assembler.bytesJoined(), 251u);

    // Without the reset the next report would be taken as more of the 600-byte body, and its
    // header would end up inside that message.
    joiner.assembler.reset();
    const auto next = patternMessage (10);
    joiner.add (cut (next));

    ASSERT_EQ (joiner.messages.size(), 1u);
    EXPECT_EQ (joiner.messages[0], next);
}
