#pragma once

// Recording files as a damaged or hostile drive may hold them: each one once made the
// framework's WAV reader hang, read out of bounds, allocate gigabytes or overflow its stack.
// Plus a named pipe with a recording's name, whose open never returns, and device recordings
// whose headers claim rates, channels and lengths no recording has.

#include "emulators/audio/UggRecordingBuilder.h"

#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace emulators::hostile
{
/** A RIFF chunk: id, little-endian size and body, padded to an even length. */
inline std::string chunk (const char* id, const std::string& body)
{
    std::string out (id, 4);
    const auto size = (uint32_t)body.size();
    for (int i = 0; i < 4; ++i)
        out += (char)(size >> (8 * i));
    out += body;
    if (body.size() % 2 != 0)
        out += '\0';
    return out;
}

inline std::string little (uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += (char)(value >> (8 * i));
    return out;
}

/** A whole "RIFF" "WAVE" file of the chunks. */
inline std::string riff (const std::string& chunks)
{
    return "RIFF" + little ((uint32_t)chunks.size() + 4, 4) + "WAVE" + chunks;
}

/** A PCM "fmt " chunk. */
inline std::string format (int channels = 1, uint32_t rate = 48000, int bits = 16)
{
    const auto frame = (uint32_t)(channels * bits / 8);
    return chunk ("fmt ", little (1, 2) + little ((uint32_t)channels, 2) + little (rate, 4) + little (rate * frame, 4) + little (frame, 2) + little ((uint32_t)bits, 2));
}

/** A "data" chunk of `frames` 16-bit mono frames counting up. */
inline std::string samples (int frames)
{
    std::string body;
    for (int i = 0; i < frames; ++i)
        body += little ((uint32_t)(i * 64), 2);
    return chunk ("data", body);
}

inline juce::MemoryBlock bytes (const std::string& s)
{
    return juce::MemoryBlock (s.data(), s.size());
}

/** A readable 16-bit mono file of 64 frames whose "iXML" and "axml" chunks hold a
    processing instruction followed by text. */
inline juce::MemoryBlock instructionInIxmlAndAxml()
{
    return bytes (riff (format() + chunk ("iXML", "<BWFXML><?x?>b</BWFXML>") + chunk ("axml", "<a><?x?>b</a>") + samples (64)));
}

/** The 34-byte file: "RIFF", "WAVE" and one such chunk, nothing else. */
inline juce::MemoryBlock instructionOnly (const char* chunkId = "iXML")
{
    return bytes (riff (chunk (chunkId, "<a><?x?>b</a>")));
}

/** A readable file whose "iXML" is not UTF-8 (a lead byte at its very end). */
inline juce::MemoryBlock invalidUtf8Ixml()
{
    return bytes (riff (format() + samples (64) + chunk ("iXML", "<BWFXML><a>\xc3</a>\xff<b>\xe2\x82</b></BWFXML>\xf0")));
}

/** The 52-byte file whose "bext" chunk claims 0xFFFFFFF0 bytes. */
inline juce::MemoryBlock bextClaimingFourGiB()
{
    auto body = format() + "bext" + little (0xFFFFFFF0u, 4) + std::string (8, '\0');
    return bytes ("RIFF" + little ((uint32_t)body.size() + 4, 4) + "WAVE" + body);
}

/** A readable file whose "iXML" nests `depth` elements. */
inline juce::MemoryBlock deeplyNestedIxml (int depth = 200000)
{
    std::string nested = "<BWFXML>";
    for (int i = 0; i < depth; ++i)
        nested += "<a>";
    return bytes (riff (format() + samples (64) + chunk ("iXML", nested)));
}

/** A WAVE_FORMAT_EXTENSIBLE file of `channels` 16-bit channels. */
inline juce::MemoryBlock extensibleChannels (int channels)
{
    const auto frame = (uint32_t)channels * 2;
    const std::string pcmGuid ("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    const auto fmt = chunk ("fmt ", little (0xFFFE, 2) + little ((uint32_t)channels, 2) + little (48000, 4) + little (48000 * frame, 4) + little (frame, 2) + little (16, 2) + little (22, 2) + little (16, 2) + little (0xFFFFFFFFu, 4) + pcmGuid);
    return bytes (riff (fmt + chunk ("data", std::string (frame * 4, '\0'))));
}

/** A 16-bit mono file whose "data" chunk claims `claimedBytes` but holds `frames` frames:
    a recording cut short. */
inline juce::MemoryBlock dataClaimingMore (int frames, uint32_t claimedBytes)
{
    auto file = riff (format() + samples (frames));
    const auto at = file.find ("data");
    file.replace (at + 4, 4, little (claimedBytes, 4));
    return bytes (file);
}

/** A readable file whose cue labels are shorter than their identifier and whose note runs
    far past its list. */
inline juce::MemoryBlock shortCueLabels()
{
    return bytes (riff (format() + samples (64) + chunk ("LIST", "adtl" + std::string ("labl") + little (2, 4) + "ab" + "note" + little (0xFFFFFF00u, 4))));
}

/** The bytes of a text of hex digits, two a byte. */
inline juce::MemoryBlock fromHex (const char* hex)
{
    juce::MemoryBlock block;
    block.loadFromHexString (hex);
    return block;
}

/** The 84-byte RF64 file whose "ds64" claims a data size of 2^64 - 8 and a RIFF size of 0:
    48 kHz stereo 16-bit with one frame there. An older second walk over the chunks took the
    data size unchecked, landed on the chunk's own header and looped for good. */
inline juce::MemoryBlock rf64ClaimingTwoToTheSixtyFour()
{
    return fromHex ("52463634ffffffff57415645647336341c0000000000000000000000f8ffffffffffffff000000000000000000000000"
                    "666d7420100000000100020080bb000000ee02000400100064617461ffffffff00000000");
}

/** An RF64 file of `frames` 16-bit mono frames followed by an "iXML" chunk, whose "ds64"
    data size, added to the data chunk's offset, wraps round to the file's first chunk. */
inline juce::MemoryBlock rf64DataSizeWrappingBack (int frames = 64)
{
    std::string data;
    for (int i = 0; i < frames; ++i)
        data += little ((uint32_t)(i * 64), 2);
    const uint64_t ds64Chunk = 8 + 28;
    const uint64_t dataHeaderAt = 12 + ds64Chunk + format().size();
    // body + size == 12 (mod 2^64): the walk would be sent back to the "ds64" chunk.
    const uint64_t wrapping = 12 - (dataHeaderAt + 8);
    const auto ds64 = chunk ("ds64", little (0, 4) + little (0, 4) + little ((uint32_t)wrapping, 4) + little ((uint32_t)(wrapping >> 32), 4) + std::string (12, '\0'));
    return bytes ("RF64" + little (0xFFFFFFFFu, 4) + "WAVE" + ds64 + format() + "data" + little (0xFFFFFFFFu, 4) + data + chunk ("iXML", "<BWFXML/>"));
}

/** A readable file of 64 frames with an empty chunk of the id after its data. */
inline juce::MemoryBlock emptyChunk (const char* id)
{
    return bytes (riff (format() + samples (64) + chunk (id, {})));
}

/** A readable file of 64 frames with `count` cue points (24 bytes each) in its "cue " chunk,
    the odd ones dropouts (identifier's top bit set), one every 10 frames. */
inline juce::MemoryBlock manyCuePoints (int count)
{
    std::string cues = little ((uint32_t)count, 4);
    cues.reserve (4 + (size_t)count * 24);
    for (int i = 0; i < count; ++i)
    {
        const auto id = (uint32_t)i | (i % 2 != 0 ? 0x80000000u : 0u);
        cues += little (id, 4) + little ((uint32_t)(i * 10), 4) + "data" + little (0, 4) + little (0, 4) + little ((uint32_t)(i * 10), 4);
    }
    return bytes (riff (format() + samples (64) + chunk ("cue ", cues)));
}

/** A readable file of 64 frames whose "LIST" "INFO" chunks (1 MiB each) hold about `total`
    bytes of values, 16 bytes each (an 8-byte text), every one under a key of its own. */
inline juce::MemoryBlock manyInfoValues (size_t total)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string chunks;
    chunks.reserve (total + total / 65536 + 1024);
    size_t key = 0;
    while (chunks.size() < total)
    {
        std::string list = "INFO";
        while (list.size() < 1024 * 1024 && chunks.size() + list.size() < total)
        {
            auto k = key++;
            char id[5] = {};
            for (int c = 3; c >= 0; --c, k /= 36)
                id[c] = letters[k % 36];
            list += std::string (id, 4) + little (8, 4) + "value " + std::string (1, letters[key % 36]) + '\0';
        }
        chunks += chunk ("LIST", list);
    }
    return bytes (riff (format() + samples (64) + chunks));
}

/** A readable 16-bit mono file of 64 frames whose "bext" time reference is 2^63 - 1. */
inline juce::MemoryBlock farTimeReference()
{
    std::string bext (602, '\0');
    bext.replace (338, 8, little (0xFFFFFFFFu, 4) + little (0x7FFFFFFFu, 4));
    return bytes (riff (format() + chunk ("bext", bext) + samples (64)));
}

struct Case
{
    const char* name;
    juce::MemoryBlock bytes;
    /** The frames a reader reports; -1: no reader opens it. */
    juce::int64 frames;
};

/** Every shape above, with a file name of its own (".wav") and what a reader makes of it. */
inline std::vector<Case> cases()
{
    return {
        {"Instruction.wav", instructionInIxmlAndAxml(), 64},
        {"Bare iXML.wav", instructionOnly ("iXML"), -1},
        {"Bare axml.wav", instructionOnly ("axml"), -1},
        {"Not UTF-8.wav", invalidUtf8Ixml(), 64},
        {"Huge bext.wav", bextClaimingFourGiB(), 0},
        {"Deep.wav", deeplyNestedIxml(), 64},
        {"Many channels.wav", extensibleChannels (200), -1},
        {"Cut short.wav", dataClaimingMore (100, 10000000), 100},
        {"Short labels.wav", shortCueLabels(), 64},
        {"Far reference.wav", farTimeReference(), 64},
    };
}

/** A device PCM recording (".UGG") of a header page claiming `rate` and `channels`, one
    data page of 1360 samples and a closing page whose granule is `lastGranule`. */
inline juce::MemoryBlock deviceRecording (uint32_t rate, uint8_t channels, uint64_t lastGranule)
{
    std::vector<uint8_t> header (28, 0);
    std::memcpy (header.data(), "PCM     ", 8);
    for (int i = 0; i < 4; ++i)
        header[(size_t)(16 + i)] = (uint8_t)(rate >> (8 * i));
    header[20] = 1; // granules count samples
    header[21] = channels;
    juce::MemoryOutputStream out;
    out << ugg::page (0x02, 0, 0, {header});
    out << ugg::page (0x00, 1360, 1, {std::vector<uint8_t> (4080, 0)});
    out << ugg::page (0x04, lastGranule, 2, {std::vector<uint8_t> (3, 0)});
    return out.getMemoryBlock();
}

/** Device recordings whose header claims what no recording has: a rate of 2^31 - 1 Hz
    with 255 channels, or 2^59 samples in a few kB. No reader opens them. */
inline std::vector<Case> deviceCases()
{
    return {
        {"REC00091.UGG", deviceRecording (2147483647u, 255, 2720), -1},
        {"REC00092.UGG", deviceRecording (48000, 1, (uint64_t{1} << 59) + 1), -1},
    };
}

/** Makes a named pipe at the file's path (nothing ever writes to it); false when it fails. */
inline bool makePipe (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
}
} // namespace emulators::hostile
