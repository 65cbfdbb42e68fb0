#include "audio/formats/Mp3FrameScan.h"

#include "sync/JsonTextLimits.h"
#include "sync/RegularFile.h"
#include "sync/StoreFile.h"

#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace velk
{
namespace
{
constexpr int mpeg1Layer3Rates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int mpeg2Layer3Rates[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int baseSampleRates[3] = {44100, 48000, 32000};
} // namespace

int Mp3FrameHeader::bitRateKbps() const noexcept
{
    if (bitRateIndex < 0 || bitRateIndex > 15)
        return 0;
    return isMpeg1() ? mpeg1Layer3Rates[bitRateIndex] : mpeg2Layer3Rates[bitRateIndex];
}

int Mp3FrameHeader::sampleRate() const noexcept
{
    if (sampleRateIndex < 0 || sampleRateIndex > 2)
        return 0;
    const int base = baseSampleRates[sampleRateIndex];
    return version == 3 ? base : version == 2 ? base / 2
                             : version == 0   ? base / 4
                                              : 0;
}

int Mp3FrameHeader::frameLength() const noexcept
{
    const int rate = sampleRate();
    const int kbps = bitRateKbps();
    if (rate == 0 || kbps == 0)
        return 0;
    return (isMpeg1() ? 144000 : 72000) * kbps / rate + padding;
}

bool parseMp3FrameHeader (const uint8_t* b, Mp3FrameHeader& h)
{
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return false;
    h.version = (b[1] >> 3) & 3;
    h.layer = (b[1] >> 1) & 3;
    h.bitRateIndex = (b[2] >> 4) & 15;
    h.sampleRateIndex = (b[2] >> 2) & 3;
    h.padding = (b[2] >> 1) & 1;
    h.mode = (b[3] >> 6) & 3;
    h.emphasis = b[3] & 3;
    // Only Layer III is taken, so the Layer II rate and mode limits never come into play.
    return h.version != 1 && h.layer == 1 && h.bitRateIndex != 15 && h.sampleRateIndex != 3 && h.emphasis != 2;
}

bool findFirstMp3Frame (juce::InputStream& stream)
{
    // Read in blocks: a byte at a time, a file that holds no frame took a system call per
    // byte to be turned down.
    constexpr int blockSize = 64 * 1024;
    const auto total = stream.getTotalLength();
    auto blockStart = stream.getPosition();
    std::vector<uint8_t> block ((size_t)blockSize);
    for (;;)
    {
        if (!stream.setPosition (blockStart))
            return false;
        const int got = stream.read (block.data(), blockSize);
        if (got < 4)
            return false;
        for (int i = 0; i + 4 <= got; ++i)
        {
            Mp3FrameHeader header;
            if (!parseMp3FrameHeader (block.data() + i, header) || header.frameLength() <= 0)
                continue;
            // A header counts only when another one follows the frame it announces.
            const auto start = blockStart + i;
            const auto next = juce::jmin<juce::int64> (start + header.frameLength(), total);
            uint8_t following[4] = {};
            Mp3FrameHeader second;
            if (stream.setPosition (next) && stream.read (following, 4) == 4 && parseMp3FrameHeader (following, second))
                return stream.setPosition (start);
        }
        if (got < blockSize)
            return false;
        // The next block starts at the first offset not looked at: a header across the seam
        // is seen whole.
        blockStart += got - 3;
    }
}

namespace
{
/** The tag an information frame at that offset carries ("Xing", "Info" or "VBRI"); empty
    when the frame carries audio. */
std::string informationFrameTag (juce::InputStream& stream, juce::int64 frameStart)
{
    uint8_t bytes[40] = {};
    if (!stream.setPosition (frameStart) || stream.read (bytes, (int)sizeof (bytes)) != (int)sizeof (bytes))
        return {};
    Mp3FrameHeader header;
    if (!parseMp3FrameHeader (bytes, header))
        return {};
    // The encoder's tag sits right after the side information ("Xing" for VBR, "Info" for
    // CBR); Fraunhofer's "VBRI" sits 32 bytes after the header.
    const bool mono = header.mode == 3;
    const int sideInformation = header.isMpeg1() ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const auto tagAt = [&bytes] (int offset, const char* tag)
    { return std::memcmp (bytes + offset, tag, 4) == 0; };
    for (const auto* tag : {"Xing", "Info"})
        if (tagAt (4 + sideInformation, tag))
            return tag;
    return tagAt (36, "VBRI") ? "VBRI" : "";
}
} // namespace

bool isMp3InformationFrame (juce::InputStream& stream, juce::int64 frameStart)
{
    return !informationFrameTag (stream, frameStart).empty();
}

bool isMp3VariableRateInformationFrame (juce::InputStream& stream, juce::int64 frameStart)
{
    const auto tag = informationFrameTag (stream, frameStart);
    return tag == "Xing" || tag == "VBRI";
}

juce::int64 mp3InformationFrameBytes (juce::InputStream& stream, juce::int64 frameStart)
{
    uint8_t bytes[56] = {};
    if (!stream.setPosition (frameStart) || stream.read (bytes, (int)sizeof (bytes)) != (int)sizeof (bytes))
        return -1;
    Mp3FrameHeader header;
    if (!parseMp3FrameHeader (bytes, header))
        return -1;
    const bool mono = header.mode == 3;
    const int tag = 4 + (header.isMpeg1() ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (std::memcmp (bytes + tag, "Xing", 4) == 0 || std::memcmp (bytes + tag, "Info", 4) == 0)
    {
        // Flags, then the frame count (bit 0) and the byte count (bit 1).
        const auto flags = juce::ByteOrder::bigEndianInt (bytes + tag + 4);
        if ((flags & 2) == 0)
            return -1;
        return (juce::int64)juce::ByteOrder::bigEndianInt (bytes + tag + 8 + ((flags & 1) != 0 ? 4 : 0));
    }
    if (std::memcmp (bytes + 36, "VBRI", 4) == 0)
        return (juce::int64)juce::ByteOrder::bigEndianInt (bytes + 46);
    return -1;
}

bool seekTableMatchesStream (juce::InputStream& stream, const std::vector<uint32_t>& table)
{
    const auto total = stream.getTotalLength();
    for (auto offset : table)
        if ((juce::int64)offset >= total)
            return false;
    if (table.empty())
        return true;

    // Some entries spread over the table, the first and last among them, must each start a
    // frame header; a table of another file fails this at once.
    constexpr size_t samples = 16;
    const size_t step = juce::jmax<size_t> (1, table.size() / samples);
    for (size_t i = 0; i < table.size(); i += step)
        for (size_t index : {i, table.size() - 1})
        {
            uint8_t bytes[4] = {};
            Mp3FrameHeader header;
            if (!stream.setPosition (table[index]) || stream.read (bytes, 4) != 4 || !parseMp3FrameHeader (bytes, header))
                return false;
        }
    return true;
}

bool scanMp3Frames (juce::InputStream& source, bool dropFirst, std::vector<uint32_t>& table, const std::function<bool()>& shouldStop)
{
    table.clear();
    source.setPosition (0);
    // A file stream reads what it is asked for, a syscall for every 4-byte header: read
    // ahead instead, which makes a two-hour file's scan a fraction of a second.
    juce::BufferedInputStream stream (&source, 1 << 16, false);
    if (!findFirstMp3Frame (stream))
        return false;

    const auto total = stream.getTotalLength();
    while (stream.getPosition() < total)
    {
        if (shouldStop != nullptr && (table.size() & 4095) == 0 && shouldStop())
            return false;
        const auto position = stream.getPosition();
        uint8_t bytes[4];
        if (stream.read (bytes, 4) < 4)
            break;
        Mp3FrameHeader header;
        if (!parseMp3FrameHeader (bytes, header))
            break;
        const int length = header.frameLength();
        if (length <= 0)
            return false;
        stream.setPosition (juce::jmin<juce::int64> (position + length, total));
        table.push_back ((uint32_t)position);
    }

    // Only an information frame is left out: an MP3 without one starts with audio.
    if (dropFirst && !table.empty() && isMp3InformationFrame (stream, table.front()))
        table.erase (table.begin());
    return true;
}

juce::String getSeekTableFile (const juce::String& mp3Path)
{
    if (!mp3Path.endsWith (".mp3"))
        return {};
    return mp3Path.dropLastCharacters (4) + ".rsk";
}

bool readSeekTable (std::vector<uint32_t>& table, const juce::String& path, juce::int64 mp3Bytes)
{
    table.clear();
    // A named pipe beside the recording would hold the open for good.
    if (path.isEmpty() || !juce::File::isAbsolutePath (path))
        return false;
    // Read as bytes: a long recording's side file holds megabytes of digits, and a detour
    // through juce::String would copy and convert them twice.
    // A frame takes at least 24 bytes and its entry at most 24 characters as written, so a
    // longer file is not the MP3's table (a sparse one of a gigabyte would be read whole).
    constexpr juce::int64 smallestFrame = 24, longestEntry = 24;
    const auto limit = mp3Bytes >= 0 ? 256 + (mp3Bytes / smallestFrame + 1) * longestEntry : maxSeekTableFileBytes;
    auto read = readStoreFile (juce::File (path), limit);
    if (read.state != StoreFileText::State::read)
        return false;
    const std::string text = std::move (read.text);
    // The side file lies next to the recording and may have been written by anyone: the
    // parser recurses once per nesting level and mishandles extreme numbers, so such
    // text is refused first (and falls back to a scan of the frames).
    if (!jsonNestingWithin (text.data(), text.size(), 4) || !jsonNumbersArePlain (text.data(), text.size()))
        return false;
    rapidjson::Document document;
    document.Parse (text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return false;
    if (!document.HasMember ("table") || !document["table"].IsArray())
        return false;

    const auto& entries = document["table"];
    table.reserve (entries.Size());
    for (const auto& entry : entries.GetArray())
    {
        if (!entry.IsUint())
        {
            table.clear();
            return false;
        }
        table.push_back (entry.GetUint());
    }
    return true;
}

bool writeSeekTable (const std::vector<uint32_t>& table, const juce::String& path, FileWriter& fileWriter)
{
    if (path.isEmpty() || !juce::File::isAbsolutePath (path))
        return false;

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer (buffer);
    writer.SetIndent (' ', 4);
    writer.StartObject();
    writer.Key ("version");
    writer.Uint (0);
    writer.Key ("table");
    writer.StartArray();
    for (auto offset : table)
        writer.Uint (offset);
    writer.EndArray();
    writer.EndObject();
    // Checked and renamed whole: a drive that fills mid-write must not leave a short table
    // under the name, which a reader would take for the file's frames.
    return fileWriter.writeAtomically (juce::File (path), buffer.GetString(), buffer.GetSize());
}

std::vector<uint32_t> buildFrameIndex (const juce::String& mp3Path)
{
    std::vector<uint32_t> table;
    if (!juce::File::isAbsolutePath (mp3Path))
        return table;
    if (const auto stream = openRegularFile (juce::File (mp3Path)))
        scanMp3Frames (*stream, true, table);
    return table;
}
} // namespace velk
