#include "audio/formats/WavChunkWalk.h"

#include <algorithm>
#include <limits>

namespace velk
{
namespace
{
uint32_t little32 (const uint8_t* p) noexcept
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

uint64_t little64 (const uint8_t* p) noexcept
{
    return (uint64_t)little32 (p) | ((uint64_t)little32 (p + 4) << 32);
}

/** The bytes of "ds64" that hold the RIFF size, the data size and the sample count. */
constexpr int ds64Bytes = 24;

constexpr int walkBufferBytes = 64 * 1024;
} // namespace

WavChunkWalk::WavChunkWalk (juce::InputStream& stream)
    : input (stream, walkBufferBytes)
{
    start = input.getPosition();
    fileEnd = input.getTotalLength();
    if (start < 0 || fileEnd < 0 || fileEnd - start < 12)
        return;

    uint8_t header[12];
    if (!readAt (start, header, 12) || little32 (header + 8) != fourCC ("WAVE"))
        return;
    const auto id = little32 (header);
    if (id != fourCC ("RIFF") && id != fourCC ("RF64") && id != fourCC ("BW64"))
        return;
    form = id;

    end = fileEnd;
    const auto riffSize = (juce::int64)little32 (header + 4);
    if (!is64Bit() && riffSize >= 4 && riffSize != 0xFFFFFFFF)
        end = std::min (end, start + 8 + riffSize);
    position = start + 12;
    finished = false;
}

bool WavChunkWalk::readAt (juce::int64 at, void* into, int size)
{
    return input.setPosition (at) && input.read (into, size) == size;
}

bool WavChunkWalk::next (WavChunk& chunk)
{
    if (finished || position >= end || fileEnd - position < 8)
    {
        finished = true;
        return false;
    }
    uint8_t header[8];
    if (!readAt (position, header, 8))
    {
        finished = true;
        return false;
    }

    chunk.id = little32 (header);
    chunk.headerOffset = position;
    chunk.bodyOffset = position + 8;
    chunk.size = little32 (header + 4);
    const auto present = (uint64_t)(fileEnd - chunk.bodyOffset);
    if (is64Bit() && chunk.id == fourCC ("data") && chunk.size == 0xFFFFFFFF)
        chunk.size = ds64.bodyOffset >= 0 ? ds64.dataSize : present;
    chunk.bytesInFile = (juce::int64)std::min (chunk.size, present);

    // The first "ds64" of a 64-bit file holds the real sizes; the RIFF size it gives bounds
    // the walk as the 32-bit one does in a plain file.
    if (chunk.id == fourCC ("ds64") && is64Bit() && ds64.bodyOffset < 0 && chunk.bytesInFile >= ds64Bytes && chunk.size >= ds64Bytes)
    {
        uint8_t body[ds64Bytes];
        if (readAt (chunk.bodyOffset, body, ds64Bytes))
        {
            ds64.bodyOffset = chunk.bodyOffset;
            ds64.riffSize = little64 (body);
            ds64.dataSize = little64 (body + 8);
            ds64.sampleCount = little64 (body + 16);
            if (ds64.riffSize >= 4 && ds64.riffSize < (uint64_t)(fileEnd - start - 8))
                end = std::min (end, start + 8 + (juce::int64)ds64.riffSize);
        }
    }

    // Each step moves past the whole chunk and its pad byte; one the file cannot hold ends
    // the walk (written without overflow, whatever the size claims).
    const auto pad = chunk.size & 1;
    if (chunk.size > present || pad > present - chunk.size)
        finished = true;
    else
        position = chunk.bodyOffset + (juce::int64) (chunk.size + pad);
    return true;
}

bool WavChunkWalk::readBody (const WavChunk& chunk, juce::MemoryBlock& body, juce::int64 maxBytes)
{
    body.reset();
    if (!chunk.isWhole() || chunk.bytesInFile > std::min<juce::int64> (maxBytes, std::numeric_limits<int>::max()))
        return false;
    if (chunk.bytesInFile == 0)
        return true;
    body.setSize ((size_t)chunk.bytesInFile);
    if (!readAt (chunk.bodyOffset, body.getData(), (int)chunk.bytesInFile))
    {
        body.reset();
        return false;
    }
    return true;
}
} // namespace velk
