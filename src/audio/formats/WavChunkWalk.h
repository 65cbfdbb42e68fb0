#pragma once

// The chunks of a WAVE file are walked here and nowhere else: the checked reader takes its
// samples and metadata from this walk, and the writers that add chunks to a finished file
// find its form, "ds64" and format through it. Every size in the file is a claim: each step
// moves forward past a whole chunk, no chunk is taken past the file's real end, a child
// never past its parent, so a walk ends after at most one step per 8 bytes of the file.

#include <juce_core/juce_core.h>

#include <cstdint>

namespace velk
{
/** Returns the four characters of a chunk id as the little-endian number stored on disk. */
constexpr uint32_t fourCC (const char (&id)[5]) noexcept
{
    return (uint32_t)(uint8_t)id[0] | ((uint32_t)(uint8_t)id[1] << 8) | ((uint32_t)(uint8_t)id[2] << 16) | ((uint32_t)(uint8_t)id[3] << 24);
}

/** One top-level chunk of a WAVE file as the walk found it. */
struct WavChunk
{
    uint32_t id = 0;
    juce::int64 headerOffset = 0; ///< where its id stands
    juce::int64 bodyOffset = 0;   ///< where its body starts
    /** Its size as the file claims it; for "data" in the 64-bit forms, the "ds64" size (or
        the rest of the file when there is none). */
    uint64_t size = 0;
    /** How much of the body the file really holds: at most size. */
    juce::int64 bytesInFile = 0;

    /** Returns true when the file holds the whole body. */
    bool isWhole() const noexcept { return (uint64_t)bytesInFile == size; }
};

/** The "ds64" values of a 64-bit file ("RF64", "BW64"). */
struct WavDs64
{
    juce::int64 bodyOffset = -1; ///< where its body starts; -1 when the file has none
    uint64_t riffSize = 0;
    uint64_t dataSize = 0;
    uint64_t sampleCount = 0;
};

/** The walk over the top-level chunks of a "RIFF", "RF64" or "BW64" "WAVE" file, from the
    stream's position at construction (the file's first byte). Chunks are looked for up to
    the RIFF size (in the 64-bit forms the "ds64" one), never past the file's real end; the
    placeholders 0 and 0xFFFFFFFF of an unfinished header mean "to the end". A chunk whose
    body (with its pad byte) runs past the file's end is the last one.

    Used by one thread at a time, with the stream it reads. */
class WavChunkWalk
{
public:
    /** Reads the file's header; the walk is empty unless it is a WAVE file. */
    explicit WavChunkWalk (juce::InputStream& stream);

    /** Returns true when the header is that of a "RIFF", "RF64" or "BW64" "WAVE" file. */
    bool isWave() const noexcept { return form != 0; }
    /** Returns the file's first four bytes as a chunk id: "RIFF", "RF64" or "BW64"; 0 otherwise. */
    uint32_t getForm() const noexcept { return form; }
    /** Returns true for the 64-bit forms. */
    bool is64Bit() const noexcept { return form == fourCC ("RF64") || form == fourCC ("BW64"); }
    /** Returns the "ds64" values once the walk has passed that chunk. */
    const WavDs64& getDs64() const noexcept { return ds64; }
    /** Returns the file's length. */
    juce::int64 getFileLength() const noexcept { return fileEnd - start; }

    /** Moves to the next chunk and describes it; false when there is none. */
    bool next (WavChunk& chunk);

    /** Reads the whole body of a chunk; false when the file does not hold it all, it is
        larger than maxBytes or the read fails. An empty body reads as an empty block. */
    bool readBody (const WavChunk& chunk, juce::MemoryBlock& body, juce::int64 maxBytes);

private:
    // Chunk headers are read through a buffer: a file of many small chunks would otherwise
    // cost a seek and a read of the drive per 8 bytes.
    juce::BufferedInputStream input;
    juce::int64 start = 0, fileEnd = 0, end = 0, position = 0;
    uint32_t form = 0;
    WavDs64 ds64;
    bool finished = true;

    bool readAt (juce::int64 at, void* into, int size);
};

/** Walks the sub-chunks inside a chunk's body in memory (a "LIST"'s after its 4-byte type),
    calling visit (id, body, bodySize) for each: every one must lie whole inside the parent
    and each step moves past it and its pad byte; the walk ends at the first that does not fit. */
template <typename Visit>
void walkSubChunks (const uint8_t* data, size_t size, Visit&& visit)
{
    size_t at = 0;
    while (size - at >= 8)
    {
        const auto* header = data + at;
        const auto id = (uint32_t)header[0] | ((uint32_t)header[1] << 8) | ((uint32_t)header[2] << 16) | ((uint32_t)header[3] << 24);
        const auto bodySize = (size_t)((uint32_t)header[4] | ((uint32_t)header[5] << 8) | ((uint32_t)header[6] << 16) | ((uint32_t)header[7] << 24));
        if (bodySize > size - at - 8)
            return;
        visit (id, header + 8, bodySize);
        // A last child whose pad byte the parent lacks still counts; nothing follows it.
        const auto step = 8 + bodySize + (bodySize & 1);
        if (step > size - at)
            return;
        at += step;
    }
}
} // namespace velk
