/*
 * Reads and builds nested chunks with a stack of the open ones, innermost last. In reading,
 * descend pushes a chunk, ascend pops it and skips past its body, and findChunk repeats the two
 * across siblings. In writing, createChunk puts down a zero size that ascend later goes back to
 * fill in, measured from the current position. Closing unwinds the stack, then rewrites the sizes
 * at the head of the file from what was gathered on the way.
 */
#include "audio/formats/CRiffFile.h"

namespace
{
// This keeps descend from taking zero bytes or most stray binary data for a chunk header.
bool isChunkIdCharacter (uint8_t c) noexcept
{
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/** Chunks whose body starts with a four-character type before their children. */
bool hasFormType (uint32_t id) noexcept
{
    return id == fourCC ("LIST") || id == fourCC ("RIFF") || id == fourCC ("RF64") || id == fourCC ("BW64");
}

uint32_t readLE32 (const uint8_t* p) noexcept
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
} // namespace

CRiffFile::~CRiffFile()
{
    chunks.clear();
}

int CRiffFile::open (const juce::String& path, const juce::String& mode)
{
    chunks.clear();
    const int result = CFile::open (path, mode);
    // Taken from the stream that was really made, so the mode strings are interpreted in one
    // place.
    isWritable = result == riffResult::ok && output != nullptr;
    return result;
}

bool CRiffFile::descend()
{
    if (input == nullptr)
        return false;

    const auto start = getPosition();
    uint8_t header[8];
    if (read (header, 8) != riffResult::ok)
    {
        // Each refusal goes back to where it began, so a failed descend leaves position and stack
        // unchanged.
        setPosition (start);
        return false;
    }

    for (int i = 0; i < 4; ++i)
        if (!isChunkIdCharacter (header[i]))
        {
            setPosition (start);
            return false;
        }

    const uint32_t id = readLE32 (header);
    uint64_t size = readLE32 (header + 4);
    // In a 64-bit file 0xFFFFFFFF stands for a size kept in "ds64". Without the real value ascend
    // would land in the wrong place, so "ds64" must be read before "data" is passed.
    if (is64Bit() && id == fourCC ("data") && size == 0xFFFFFFFFu && dataSize != 0)
        size = dataSize;

    // A child must lie inside its parent's body.
    if (!chunks.empty())
    {
        const auto& parent = chunks.back();
        // With a parent at 12 of size 20, the body ends at 40: a child at 32 fits with size 0 and
        // is refused with size 1. Chunks at the top level are not measured against the file.
        if ((uint64_t)start + 8 + size > (uint64_t)parent.start + 8 + parent.size)
        {
            setPosition (start);
            return false;
        }
    }

    chunks.push_back ({start, id, size});
    return true;
}

void CRiffFile::ascend()
{
    if (chunks.empty())
        return;
    auto chunk = chunks.back();
    chunks.pop_back();

    if (isWritable && output != nullptr)
    {
        // The body is taken to end at the current position, so a writer must stand at the end of
        // the chunk when it calls this.
        const auto length = (uint64_t)juce::jmax<juce::int64> (0, getPosition() - chunk.start - 8);
        if ((length & 1) != 0)
        {
            // The pad byte is written after the length was taken and is not counted: a 5-byte body
            // gets size 5, and the next chunk starts 14 bytes after this one's start.
            const uint8_t pad = 0;
            write (&pad, 1);
        }
        setPosition (chunk.start + 4);
        // In the 64-bit forms the real sizes of the file and of "data" live in "ds64".
        const bool sizeIn64 = is64Bit() && (chunk.id == fourCC ("data") || (chunks.empty() && chunk.id == riffId));
        writeUInt32 (sizeIn64 || length > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)length);
        if (chunk.id == fourCC ("data"))
            dataSize = length;
        chunk.size = length;
    }

    // After the size was filled in, this returns to the end, where the next sibling is written or
    // read.
    setPosition (chunk.start + 8 + (juce::int64) (chunk.size + (chunk.size & 1)));
}

int CRiffFile::createChunk (uint32_t id)
{
    if (output == nullptr)
        return input != nullptr ? riffResult::wrongDirection : riffResult::noStream;

    const auto start = getPosition();
    if (const int r = writeUInt32 (id); r != riffResult::ok)
        return r;
    if (const int r = writeUInt32 (0); r != riffResult::ok)
        return r;

    // The first outermost form id wins. An id already read from a header stays, so appending
    // chunks does not change the form.
    if (chunks.empty() && riffId == 0 && (id == fourCC ("RIFF") || id == fourCC ("RF64") || id == fourCC ("BW64")))
        riffId = id;
    chunks.push_back ({start, id, 0});
    return riffResult::ok;
}

int CRiffFile::createListChunk (uint32_t listType)
{
    if (const int r = createChunk (fourCC ("LIST")); r != riffResult::ok)
        return r;
    // The type belongs to the body, so a list without children ends up with size 4.
    return writeUInt32 (listType);
}

// On success the chunk stays open with the position at its body, and the caller must ascend. On
// failure the position is where the second walk stopped.
bool CRiffFile::findChunk (uint32_t id)
{
    const auto search = [this, id]
    {
        const auto level = chunks.size();
        while (descend())
        {
            if (chunks.back().id == id)
                return true;
            ascend();
            if (chunks.size() != level)
                return false;
        }
        return false;
    };

    if (search())
        return true;

    // The chunk may stand before the current position: once more from the first sibling.
    const juce::int64 firstChild = chunks.empty() ? 12 : chunks.back().start + (hasFormType (chunks.back().id) ? 12 : 8);
    // The 12 bytes skipped are an 8-byte header and a four-character type; chunks without a type
    // have their children right after the header.
    if (setPosition (firstChild) != riffResult::ok)
        return false;
    return search();
}

int CRiffFile::close()
{
    int result = riffResult::ok;
    if (isWritable && output != nullptr)
    {
        // Innermost first: each ascend ends after its padded chunk, which is where the parent's
        // body ends, so the parent's length includes it.
        while (!chunks.empty())
            ascend();

        const auto length = getFileLength();
        if (riffId == fourCC ("RIFF"))
        {
            const auto riffSize = (uint64_t)juce::jmax<juce::int64> (0, length - 8);
            // A plain RIFF file has no field for a larger size, so the old one is left and the
            // failure reported.
            if (riffSize > 0xFFFFFFFFu)
                result = riffResult::writeFailed;
            else if (setPosition (4) == riffResult::ok)
                result = writeUInt32 ((uint32_t)riffSize);
            else
                result = riffResult::writeFailed;
        }
        else if (is64Bit())
        {
            // The values read from "ds64" go back as they were, with the new RIFF size.
            if (setPosition (ds64BodyStart >= 0 ? ds64BodyStart : 20) != riffResult::ok)
                result = riffResult::writeFailed;
            else
                for (const int r : {writeUInt64 ((uint64_t)juce::jmax<juce::int64> (0, length - 8)), writeUInt64 (dataSize),
                                    writeUInt64 (sampleCount), writeUInt32 (ds64TableLength)})
                    if (r != riffResult::ok)
                        result = r;
        }
    }

    // The streams are closed even when the sizes could not be written, and that earlier failure is
    // the one returned.
    chunks.clear();
    const int closed = CFile::close();
    isWritable = false;
    return result != riffResult::ok ? result : closed;
}
