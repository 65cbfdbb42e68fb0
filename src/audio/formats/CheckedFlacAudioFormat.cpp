#include "audio/formats/CheckedFlacAudioFormat.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace velk
{
namespace
{
constexpr int streamInfoLength = 34;
constexpr int longestFrameHeader = 16; // sync to CRC-8 with every optional field at its widest
constexpr int walkChunk = 1 << 16;

const std::array<uint8_t, 256>& crc8Table()
{
    static const auto table = []
    {
        std::array<uint8_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i)
        {
            unsigned r = i;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80u) != 0 ? ((r << 1) ^ 0x07u) : r << 1;
            t[i] = (uint8_t)r;
        }
        return t;
    }();
    return table;
}

const std::array<uint16_t, 256>& crc16Table()
{
    static const auto table = []
    {
        std::array<uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i)
        {
            unsigned r = i << 8;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x8000u) != 0 ? ((r << 1) ^ 0x8005u) : r << 1;
            t[i] = (uint16_t)r;
        }
        return t;
    }();
    return table;
}

/** What a frame header says, as far as the walk needs it. */
struct FrameHeader
{
    int length = 0; ///< bytes from the sync code to the CRC-8, inclusive
    uint32_t blockSize = 0;
    uint64_t number = 0; ///< the frame number, or the first sample's for a variable block size
    bool variable = false;
};

/** Parses a frame header at `b` (`available` bytes there); true when its fields are ones
    the format allows, its channels and bits are the stream's and its CRC-8 holds. */
bool parseFrameHeader (const uint8_t* b, int available, int channels, int bits, FrameHeader& header)
{
    if (available < 6 || b[0] != 0xFF || (b[1] & 0xFE) != 0xF8)
        return false;
    header.variable = (b[1] & 1) != 0;
    const int blockCode = b[2] >> 4, rateCode = b[2] & 15, channelCode = b[3] >> 4, sizeCode = (b[3] >> 1) & 7;
    if (blockCode == 0 || rateCode == 15 || channelCode >= 11 || sizeCode == 3 || (b[3] & 1) != 0)
        return false;
    const int frameChannels = channelCode < 8 ? channelCode + 1 : 2;
    static constexpr int sizeBits[] = {0, 8, 12, 0, 16, 20, 24, 32};
    if (frameChannels != channels || (sizeCode != 0 && sizeBits[sizeCode] != bits))
        return false;

    // The frame or sample number, coded as UTF-8 is (up to 7 bytes for a sample number).
    int at = 4;
    const uint8_t lead = b[at++];
    int extra = 0;
    uint64_t number = 0;
    if (lead < 0x80)
        number = lead;
    else if ((lead & 0xE0) == 0xC0)
        number = lead & 0x1F, extra = 1;
    else if ((lead & 0xF0) == 0xE0)
        number = lead & 0x0F, extra = 2;
    else if ((lead & 0xF8) == 0xF0)
        number = lead & 0x07, extra = 3;
    else if ((lead & 0xFC) == 0xF8)
        number = lead & 0x03, extra = 4;
    else if ((lead & 0xFE) == 0xFC)
        number = lead & 0x01, extra = 5;
    else if (lead == 0xFE && header.variable)
        extra = 6;
    else
        return false;
    int blockBytes = 0, rateBytes = 0;
    if (blockCode == 6 || blockCode == 7)
        blockBytes = blockCode - 5;
    if (rateCode >= 12)
        rateBytes = rateCode == 12 ? 1 : 2;
    if (at + extra + blockBytes + rateBytes + 1 > available)
        return false;
    for (int i = 0; i < extra; ++i)
    {
        const uint8_t c = b[at++];
        if ((c & 0xC0) != 0x80)
            return false;
        number = (number << 6) | (c & 0x3F);
    }
    header.number = number;

    if (blockCode == 1)
        header.blockSize = 192;
    else if (blockCode <= 5)
        header.blockSize = 576u << (blockCode - 2);
    else if (blockCode == 6)
        header.blockSize = (uint32_t)b[at++] + 1;
    else if (blockCode == 7)
    {
        header.blockSize = (((uint32_t)b[at] << 8) | b[at + 1]) + 1;
        at += 2;
    }
    else
        header.blockSize = 256u << (blockCode - 8);
    if (rateCode == 12)
        at += 1;
    else if (rateCode == 13 || rateCode == 14)
        at += 2;

    const auto& table = crc8Table();
    uint8_t crc = 0;
    for (int i = 0; i < at; ++i)
        crc = table[crc ^ b[i]];
    if (crc != b[at])
        return false;
    header.length = at + 1;
    return true;
}

/** Reads a stream forwards a chunk at a time, keeping a frame header's worth ahead of the
    byte it stands at, so that every byte is read once. */
class ForwardBytes
{
public:
    ForwardBytes (juce::InputStream& in, juce::int64 from)
        : in (in)
        , bufferStart (from)
    {
        in.setPosition (from);
        buffer.reserve (walkChunk + longestFrameHeader);
    }

    /** Makes sure `longestFrameHeader` bytes from the position are held, or all that remain;
        returns how many are held from there (0 at the end). */
    int ensure (juce::int64 position)
    {
        auto held = (juce::int64)buffer.size() - (position - bufferStart);
        if (held >= longestFrameHeader || ended)
            return (int)juce::jmax<juce::int64> (0, held);
        const auto keep = (size_t)juce::jmax<juce::int64> (0, held);
        std::memmove (buffer.data(), buffer.data() + (buffer.size() - keep), keep);
        buffer.resize (keep + walkChunk);
        const int got = in.read (buffer.data() + keep, walkChunk);
        buffer.resize (keep + (size_t)juce::jmax (0, got));
        bufferStart = position;
        if (got < walkChunk)
            ended = true;
        return (int)buffer.size();
    }

    const uint8_t* at (juce::int64 position) const { return buffer.data() + (position - bufferStart); }

private:
    juce::InputStream& in;
    std::vector<uint8_t> buffer;
    juce::int64 bufferStart = 0;
    bool ended = false;
};

/** The stream's STREAMINFO and where its frames start. */
struct StreamLayout
{
    juce::int64 streamInfoAt = 0; ///< offset of the STREAMINFO block's data
    juce::int64 framesAt = 0;
    uint64_t claimed = 0;
    int channels = 0;
    int bits = 0;
};

/** Reads the tags and metadata blocks from where the stream stands; false when it is not a
    FLAC stream the walk can follow. */
bool readLayout (juce::InputStream& in, juce::int64 start, StreamLayout& layout)
{
    const auto total = in.getTotalLength();
    auto position = start;
    uint8_t head[10] = {};
    // An ID3v2 tag may come first, as libFLAC allows.
    if (!in.setPosition (position) || in.read (head, 10) < 10)
        return false;
    if (std::memcmp (head, "ID3", 3) == 0)
    {
        if (((head[6] | head[7] | head[8] | head[9]) & 0x80) != 0)
            return false;
        const juce::int64 size = ((juce::int64)head[6] << 21) | ((juce::int64)head[7] << 14) | ((juce::int64)head[8] << 7) | head[9];
        position += 10 + size + ((head[5] & 0x10) != 0 ? 10 : 0);
        if (!in.setPosition (position) || in.read (head, 4) < 4)
            return false;
    }
    if (std::memcmp (head, "fLaC", 4) != 0)
        return false;
    position += 4;

    for (bool first = true;; first = false)
    {
        uint8_t block[4] = {};
        if (!in.setPosition (position) || in.read (block, 4) < 4)
            return false;
        const bool last = (block[0] & 0x80) != 0;
        const int type = block[0] & 0x7F;
        const juce::int64 length = ((juce::int64)block[1] << 16) | ((juce::int64)block[2] << 8) | block[3];
        position += 4;
        if (first)
        {
            uint8_t info[streamInfoLength] = {};
            if (type != 0 || length != streamInfoLength || in.read (info, streamInfoLength) < streamInfoLength)
                return false;
            layout.streamInfoAt = position;
            layout.channels = ((info[12] >> 1) & 7) + 1;
            layout.bits = (((info[12] & 1) << 4) | (info[13] >> 4)) + 1;
            layout.claimed = ((uint64_t)(info[13] & 0x0F) << 32) | juce::ByteOrder::bigEndianInt (info + 14);
        }
        position += length;
        if (position > total)
            return false;
        if (last)
            break;
    }
    layout.framesAt = position;
    return true;
}

/** Adds up the block sizes of the frames from `from` to the end: a frame starts at a header
    whose CRC-8 holds, and ends where the next starts with the CRC-16 of the bytes between
    zero (or, for a damaged frame, where the next frame by its number starts). The last one
    counts when its CRC-16 closes at the end of the file, or where an ID3v1 tag ends it: a
    zero met by chance inside a cut frame must not count it, so one followed by anything
    else is left out. No audio is decoded and every byte is read once. */
uint64_t countFrameSamples (juce::InputStream& in, const StreamLayout& layout)
{
    const auto& table = crc16Table();
    ForwardBytes bytes (in, layout.framesAt);
    uint64_t samples = 0;
    bool inFrame = false;
    FrameHeader current, next;
    juce::int64 bodyFrom = 0;
    bool closed = false; // the current frame's CRC-16 came to zero just before an ID3v1 tag
    uint16_t crc = 0;
    const auto tagAt = in.getTotalLength() - 128;

    auto end = layout.framesAt;
    for (auto position = layout.framesAt;; ++position)
    {
        const int held = bytes.ensure (position);
        end = position;
        if (held <= 0)
            break;
        const auto* b = bytes.at (position);
        if (b[0] == 0xFF && held >= 2 && (b[1] & 0xFE) == 0xF8 && (!inFrame || position >= bodyFrom) && parseFrameHeader (b, held, layout.channels, layout.bits, next))
        {
            const bool follows = !inFrame || crc == 0 || next.number == (current.variable ? current.number + current.blockSize : current.number + 1);
            if (follows)
            {
                if (inFrame)
                    samples += current.blockSize;
                current = next;
                inFrame = true;
                closed = false;
                crc = 0;
                bodyFrom = position + current.length;
            }
        }
        if (inFrame)
        {
            crc = (uint16_t)((crc << 8) ^ table[(crc >> 8) ^ b[0]]);
            // A frame holds at least one subframe byte and its CRC-16 after the header.
            if (crc == 0 && position + 1 >= bodyFrom + 3 && position + 1 == tagAt && held >= 4 && std::memcmp (b + 1, "TAG", 3) == 0)
                closed = true;
        }
    }
    if (inFrame && (closed || (crc == 0 && end >= bodyFrom + 3)))
        samples += current.blockSize;
    return samples;
}

/** The source stream, with STREAMINFO's sample count read as the one the frames hold: the
    framework's reader decodes the whole file to count them itself when the field is 0. */
class CountedStream : public juce::InputStream
{
public:
    CountedStream (juce::InputStream* source, juce::int64 streamInfoAt, uint64_t total)
        : source (source)
        , at (streamInfoAt + 13)
    {
        const auto back = source->getPosition();
        source->setPosition (at);
        uint8_t original = 0;
        source->read (&original, 1);
        source->setPosition (back);
        patch[0] = (uint8_t)((original & 0xF0) | ((total >> 32) & 0x0F));
        for (int i = 0; i < 4; ++i)
            patch[1 + i] = (uint8_t)(total >> (8 * (3 - i)));
    }

    /** Gives the source back, for a caller that keeps it. */
    juce::InputStream* release() { return source.release(); }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

    int read (void* destination, int bytes) override
    {
        const auto from = source->getPosition();
        const int got = source->read (destination, bytes);
        for (int i = 0; i < (int)sizeof (patch); ++i)
        {
            const auto offset = at + i - from;
            if (offset >= 0 && offset < got)
                static_cast<uint8_t*> (destination)[offset] = patch[i];
        }
        return got;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    juce::int64 at;
    uint8_t patch[5] = {};
};

/** The length from where the stream stands, and its layout; -1 when it is not FLAC. */
juce::int64 measure (juce::InputStream& stream, StreamLayout& layout)
{
    const auto start = stream.getPosition();
    juce::int64 result = -1;
    if (readLayout (stream, start, layout))
    {
        const auto counted = countFrameSamples (stream, layout);
        result = (juce::int64) (layout.claimed > 0 ? juce::jmin<uint64_t> (counted, layout.claimed) : counted);
    }
    stream.setPosition (start);
    return result;
}
} // namespace

juce::int64 measureFlacLength (juce::InputStream& stream)
{
    StreamLayout layout;
    return measure (stream, layout);
}

juce::AudioFormatReader* CheckedFlacAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;
    StreamLayout layout;
    const auto length = measure (*sourceStream, layout);
    if (length <= 0)
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    juce::InputStream* stream = sourceStream;
    if (layout.claimed == 0)
        stream = new CountedStream (sourceStream, layout.streamInfoAt, (uint64_t)length);
    auto* reader = juce::FlacAudioFormat::createReaderFor (stream, deleteStreamIfOpeningFails);
    if (reader == nullptr && !deleteStreamIfOpeningFails && stream != sourceStream)
    {
        // The caller keeps its stream: only the view over it goes.
        static_cast<CountedStream*> (stream)->release();
        delete stream;
    }
    if (reader != nullptr)
        reader->lengthInSamples = length;
    return reader;
}
} // namespace velk
