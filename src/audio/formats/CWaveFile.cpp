/*
 * Reads the header of a WAVE file into fields once, in the constructor, and uses them to work out
 * how much audio is really there. The sizes come first, from the RIFF header and "data" or from
 * "ds64", then the format chunk, each found with findChunk and closed again. The frame count then
 * takes the smaller of the claimed and the present bytes, and the reader's length is cut to it.
 */
#include "audio/formats/CWaveFile.h"

#include <limits>

namespace
{
// Starts at the last byte, the highest: 34 12 gives 0x12, then 0x1234.
uint64_t readWaveLE (const uint8_t* p, int bytes) noexcept
{
    uint64_t v = 0;
    for (int i = bytes; --i >= 0;)
        v = (v << 8) | p[i];
    return v;
}

// A format chunk is 16 to 40 bytes; anything far larger is not one to load.
constexpr uint64_t largestFormatChunk = 65536;
} // namespace

CWaveFile::CWaveFile (const juce::String& path)
{
    openResult = open (path, "rb");
    if (openResult != riffResult::ok)
        return;

    uint8_t header[12];
    // Fewer than 12 bytes count as a failed read, not as a foreign file, so wavFramesHeld answers
    // -1 for them.
    if (read (header, 12) != riffResult::ok)
    {
        openResult = riffResult::readFailed;
        return;
    }
    riffId = (uint32_t)readWaveLE (header, 4);
    if (riffId != fourCC ("RIFF") && !is64Bit())
    {
        // Cleared so that a foreign id is not kept as the form of the file.
        riffId = 0;
        openResult = riffResult::notRiff;
        return;
    }
    if (readWaveLE (header + 8, 4) != fourCC ("WAVE"))
    {
        openResult = riffResult::notRiff;
        return;
    }

    if (riffId == fourCC ("RIFF"))
    {
        riffSize = readWaveLE (header + 4, 4);
        if (findChunk (fourCC ("data")))
        {
            dataSize = currentChunk()->size;
            ascend();
        }
    }
    else if (findChunk (fourCC ("ds64")))
    {
        // This has to come before the format search, which may need dataSize to step over "data".
        const auto bodyStart = currentChunk()->start + 8;
        uint8_t body[28] = {};
        const auto size = currentChunk()->size;
        // The three 64-bit values fill 24 bytes; the table length needs 28 and is otherwise 0. A
        // shorter body leaves ds64BodyStart at -1, so hasDs64 stays false.
        if (size >= 24 && read (body, size >= 28 ? 28 : 24) == riffResult::ok)
        {
            riffSize = readWaveLE (body, 8);
            dataSize = readWaveLE (body + 8, 8);
            sampleCount = readWaveLE (body + 16, 8);
            ds64TableLength = size >= 28 ? (uint32_t)readWaveLE (body + 24, 4) : 0;
            ds64BodyStart = bodyStart;
        }
        ascend();
    }

    // In a RIFF file the position is now past "data", so a format chunk before it is found on
    // findChunk's second pass.
    if (findChunk (fourCC ("fmt ")))
    {
        const auto size = currentChunk()->size;
        // Two bytes are needed for the tag, and the upper limit keeps a damaged size from causing
        // a huge allocation.
        if (size >= 2 && size <= largestFormatChunk)
        {
            formatChunk.resize ((size_t)size);
            if (read (formatChunk.data(), formatChunk.size()) == riffResult::ok)
            {
                formatTag = (uint32_t)readWaveLE (formatChunk.data(), 2);
                // 0xFFFE marks the extensible format, where the actual tag is the first two bytes
                // of the sub-format at offset 24.
                if (formatTag == 0xFFFE && formatChunk.size() == 40)
                    formatTag = (uint32_t)readWaveLE (formatChunk.data() + 24, 2);
            }
            else
            {
                formatChunk.clear();
            }
        }
        ascend();
    }

    hasRiffSize = riffSize != 0;
    setPosition (12);
}

uint32_t CWaveFile::getSampleRate() const noexcept
{
    return formatChunk.size() >= 8 ? (uint32_t)readWaveLE (formatChunk.data() + 4, 4) : 0;
}

std::optional<juce::int64> wavFramesHeld (const juce::String& path)
{
    CWaveFile wave (path);
    if (wave.getOpenResult() != riffResult::ok)
        return wave.getOpenResult() == riffResult::readFailed ? std::optional<juce::int64> (-1) : std::nullopt;
    if (wave.formatChunk.size() < 14)
        return -1;
    const auto blockAlign = (juce::int64)readWaveLE (wave.formatChunk.data() + 12, 2);
    // An open chunk would confine the search below to its children.
    wave.clearChunkStack();
    if (blockAlign <= 0 || wave.setPosition (12) != riffResult::ok || !wave.findChunk (fourCC ("data")))
        return -1;
    const auto* data = wave.currentChunk();
    // With "data" at 36, a file of 1044 bytes holds 1000 bytes of audio; if 4000 are claimed and a
    // frame takes 4, the result is 250.
    const auto held = juce::jmax<juce::int64> (0, juce::File (path).getSize() - (data->start + 8));
    return juce::jmin<juce::int64> (held, (juce::int64)juce::jmin<uint64_t> (data->size, (uint64_t)std::numeric_limits<juce::int64>::max())) / blockAlign;
}

bool limitToHeldLength (juce::AudioFormatReader& reader, const juce::File& file)
{
    if (!file.hasFileExtension (".wav"))
        return true;
    const auto held = wavFramesHeld (file.getFullPathName());
    if (!held.has_value())
        return true;
    if (*held < 0)
        return false;
    // The length is never raised. An empty "data" chunk gives 0 frames and still passes.
    reader.lengthInSamples = juce::jmin (reader.lengthInSamples, *held);
    return true;
}
