#pragma once

#include "audio/formats/CFile.h"

#include <vector>

/** One open chunk: where its id stands, the id, and its size (while writing, 0 until the
    chunk is closed). */
struct ChunkInfo
{
    juce::int64 start = 0;
    uint32_t id = 0;
    uint64_t size = 0;
};

/** Chunk-level reading and writing of RIFF files and their 64-bit forms "RF64" and "BW64",
    whose 32-bit RIFF and "data" sizes are 0xFFFFFFFF with the real ones in "ds64".

    Chunks are opened and closed in nested order. A written file is finished by close, which
    brings the sizes at its head up to date; destroying the object forgets open chunks
    without finishing them. An object that read a 64-bit file's "ds64" keeps its values, so
    chunks appended through it leave the file's data size and sample count as they were.
*/
class CRiffFile : public CFile
{
public:
    CRiffFile() = default;
    ~CRiffFile() override;

    /** Forgets the open chunks, then opens as CFile does; the header values read before stay. */
    int open (const juce::String& path, const juce::String& mode) override;
    /** For a written file: closes every open chunk and brings the RIFF size ("RIFF") or the
        "ds64" body (64-bit forms) up to date; then closes the streams. */
    int close() override;

    /** Reads the chunk header at the current position and opens the chunk; false at the end,
        for an id outside letters, digits and space, or for a chunk running past its parent. */
    bool descend();
    /** Closes the innermost chunk: when writing, pads it to even length and writes its size;
        in every mode moves to the end of the padded chunk. */
    void ascend();
    /** Starts a chunk at the current position. */
    int createChunk (uint32_t id);
    /** Starts a "LIST" chunk of the given list type. */
    int createListChunk (uint32_t listType);
    /** Opens the chunk with that id among the siblings at the current level, looking once
        more from the first sibling when it is not found after the current position. */
    bool findChunk (uint32_t id);
    /** Forgets every open chunk. */
    void clearChunkStack() noexcept { chunks.clear(); }

    /** Returns the innermost open chunk; none when no chunk is open. */
    const ChunkInfo* currentChunk() const noexcept { return chunks.empty() ? nullptr : &chunks.back(); }
    /** Returns the number of open chunks. */
    size_t getNumOpenChunks() const noexcept { return chunks.size(); }

    /** Returns true for the 64-bit forms. */
    bool is64Bit() const noexcept { return riffId == fourCC ("RF64") || riffId == fourCC ("BW64"); }

    /** Size of the "data" chunk, kept for the 64-bit header. */
    uint64_t dataSize = 0;
    /** The file's first four bytes: "RIFF", "RF64" or "BW64". */
    uint32_t riffId = 0;
    /** True while open for writing. */
    bool isWritable = false;

protected:
    /** The "ds64" values read from a 64-bit file, written back by close. */
    uint64_t sampleCount = 0;
    uint32_t ds64TableLength = 0;
    juce::int64 ds64BodyStart = -1;

private:
    std::vector<ChunkInfo> chunks; // innermost last
};
