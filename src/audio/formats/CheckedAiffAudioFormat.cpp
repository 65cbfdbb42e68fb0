#include "audio/formats/CheckedAiffAudioFormat.h"

#include "audio/formats/CheckedWavAudioFormat.h"

#include <algorithm>

namespace velk
{
namespace
{
constexpr uint32_t bigFourCC (const char (&name)[5]) noexcept
{
    return ((uint32_t)(uint8_t)name[0] << 24) | ((uint32_t)(uint8_t)name[1] << 16) | ((uint32_t)(uint8_t)name[2] << 8) | (uint32_t)(uint8_t)name[3];
}

uint16_t big16 (const uint8_t* p) noexcept
{
    return (uint16_t)((p[0] << 8) | p[1]);
}
uint32_t big32 (const uint8_t* p) noexcept
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}

/** The largest "INST", "cate" or "basc" chunk read; instrument and category chunks are a few
    dozen bytes. */
constexpr uint64_t maxAiffSmallChunkBytes = 64 * 1024;

/** What the check found: the frames the file really holds, or -1 when it is refused. */
juce::int64 checkAiffChunks (juce::InputStream& in)
{
    const auto start = in.getPosition();
    const auto fileEnd = in.getTotalLength();
    uint8_t header[12];
    if (start < 0 || fileEnd < 0 || fileEnd - start < 12 || in.read (header, 12) != 12)
        return -1;
    const auto form = big32 (header + 8);
    if (big32 (header) != bigFourCC ("FORM") || (form != bigFourCC ("AIFF") && form != bigFourCC ("AIFC")))
        return -1;

    // The chunks end with the form (what follows it is not read), or with the file.
    const auto end = std::min<juce::int64> (fileEnd, start + 8 + (juce::int64)big32 (header + 4));
    int bytesPerFrame = 0;
    uint32_t declaredFrames = 0;
    juce::int64 framesPresent = -1;
    auto position = start + 12;
    while (position < end && fileEnd - position >= 8)
    {
        uint8_t chunk[8];
        if (!in.setPosition (position) || in.read (chunk, 8) != 8)
            return -1;
        const auto id = big32 (chunk);
        const uint64_t size = big32 (chunk + 4);
        const auto body = position + 8;
        const auto present = (uint64_t)(fileEnd - body);
        if (id == bigFourCC ("SSND"))
        {
            uint8_t offsets[8];
            if (size < 8 || present < 8 || in.read (offsets, 8) != 8 || bytesPerFrame == 0)
                return -1;
            const uint64_t skip = 8 + (uint64_t)big32 (offsets);
            const auto held = std::min (size, present);
            framesPresent = held > skip ? (juce::int64) ((held - skip) / (uint64_t)bytesPerFrame) : 0;
            framesPresent = std::min<juce::int64> (framesPresent, declaredFrames);
            // The sound data may be cut short; nothing is looked for after it then.
            if (size > present)
                break;
        }
        else
        {
            // Every chunk the framework's reader takes apart must be whole and sized like one.
            if (size > present)
                return -1;
            juce::MemoryBlock block ((size_t)std::min<uint64_t> (size, 64), true);
            const auto* p = static_cast<const uint8_t*> (block.getData());
            const auto headBytes = (int)block.getSize();
            if (headBytes > 0 && in.read (block.getData(), headBytes) != headBytes)
                return -1;
            if (id == bigFourCC ("COMM"))
            {
                if (size < 18)
                    return -1;
                const auto channels = big16 (p);
                declaredFrames = big32 (p + 2);
                const auto bits = big16 (p + 6);
                if (channels == 0 || channels > maxWavChannels || declaredFrames > 0x7FFFFFFFu || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                    return -1;
                bytesPerFrame = channels * bits / 8;
            }
            else if (id == bigFourCC ("MARK") || id == bigFourCC ("COMT"))
            {
                // A marker takes at least 8 bytes (id, position, an empty name and its pad),
                // a comment at least 8 (time, marker, length).
                if (size < 2 || (uint64_t)big16 (p) * 8 > size - 2)
                    return -1;
            }
            else if (id == bigFourCC ("INST") || id == bigFourCC ("basc") || id == bigFourCC ("cate"))
            {
                if (size > maxAiffSmallChunkBytes || (id == bigFourCC ("cate") && size < 4))
                    return -1;
            }
        }
        if (size + (size & 1) > present)
            break;
        position = body + (juce::int64) (size + (size & 1));
    }
    return bytesPerFrame > 0 ? std::max<juce::int64> (framesPresent, 0) : -1;
}
} // namespace

juce::AudioFormatReader* CheckedAiffAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;
    const auto start = sourceStream->getPosition();
    const auto frames = checkAiffChunks (*sourceStream);
    sourceStream->setPosition (start);
    if (frames < 0)
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    auto* reader = juce::AiffAudioFormat::createReaderFor (sourceStream, deleteStreamIfOpeningFails);
    if (reader != nullptr)
        reader->lengthInSamples = std::clamp<juce::int64> (reader->lengthInSamples, 0, frames);
    return reader;
}

juce::MemoryMappedAudioFormatReader* CheckedAiffAudioFormat::createMemoryMappedReader (juce::FileInputStream* stream)
{
    delete stream;
    return nullptr;
}
} // namespace velk
