#include "audio/formats/EGGEncoderAudioFormat.h"

#include "audio/formats/OggPage.h"
#include "sync/RegularFile.h"

#include <cmath>
#include <cstring>
#include <map>

namespace velk
{
namespace
{
constexpr double envelopeRate = 15.625;
using ogg::pageHeaderSize;

/** Leaves the stream at the next capture pattern from `from` on, searched a block at a time
    (not a page header read at every byte); false when none is left. */
bool skipToNextCapturePattern (juce::InputStream& in, juce::int64 from)
{
    constexpr int blockBytes = 4096;
    uint8_t block[blockBytes + 3];
    for (auto position = from;;)
    {
        if (!in.setPosition (position))
            return false;
        const int got = in.read (block, (int)sizeof (block));
        if (got < 4)
            return false;
        for (int i = 0; i + 4 <= got; ++i)
            if (std::memcmp (block + i, "OggS", 4) == 0)
                return in.setPosition (position + i);
        position += got - 3;
    }
}
} // namespace

EGGEncoderAudioFormat::EGGEncoderAudioFormat()
    : juce::AudioFormat ("EGG file", ".EGG")
{
}

juce::AudioFormatReader* EGGEncoderAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool)
{
    if (sourceStream == nullptr)
        return nullptr;
    return new Reader (sourceStream);
}

EGGEncoderAudioFormat::Reader::Reader (juce::InputStream* source)
    : juce::AudioFormatReader (source, "EGG file")
{
    sampleRate = envelopeRate;
    numChannels = 1;
    bitsPerSample = 0;
    usesFloatingPointData = false;
    lengthInSamples = 0;

    if (fileOfStream (input) != juce::File())
        readEnvelopeAndMarkers (*input);
}

void EGGEncoderAudioFormat::Reader::readEnvelopeAndMarkers (juce::InputStream& file)
{
    const juce::int64 fileLength = file.getTotalLength();
    if (fileLength <= 0)
        return;

    juce::BufferedInputStream in (file, (int)juce::jmin<juce::int64> (fileLength, 102400));
    std::vector<Marker> markers;
    uint64_t unitCount = 0; // 8-byte units of serial 1 seen so far
    uint8_t header[pageHeaderSize];

    for (;;)
    {
        const juce::int64 pageStart = in.getPosition();
        if (in.read (header, pageHeaderSize) < pageHeaderSize)
            break;

        const uint64_t granule = juce::ByteOrder::littleEndianInt64 (header + 6);
        if (std::memcmp (header, "OggS", 4) != 0 || granule == ~uint64_t{0})
        {
            if (!skipToNextCapturePattern (in, pageStart + 1))
                break;
            continue;
        }

        const int segments = header[26];
        if (segments == 0)
            continue;

        const uint8_t type = header[5];
        if ((type & 0x02) != 0)
            firstGranule = (int64_t)granule;
        if ((type & 0x04) != 0)
            lastGranule = (int64_t)granule;

        const int bodyLength = ogg::readBodyLength (in, segments);
        if (bodyLength < 0)
            break;

        // The first page's body is not read: the scan finds the next page by its capture pattern.
        if ((type & 0x02) != 0)
            continue;

        const uint32_t serial = juce::ByteOrder::littleEndianInt (header + 14);
        if (serial == 0)
        {
            const size_t old = envelope.size();
            envelope.resize (old + (size_t)bodyLength);
            const int got = in.read (envelope.data() + old, bodyLength);
            envelope.resize (old + (size_t)juce::jmax (0, got));
            if (got < bodyLength)
                break;
        }
        else if (serial == 1)
        {
            recordBuffer.resize ((size_t)bodyLength);
            const int got = in.read (recordBuffer.data(), bodyLength);
            if (got < bodyLength)
                break;
            if (bodyLength >= 16)
            {
                // Records are 16 bytes and continue across pages in 8-byte units: after an odd
                // number of units this page's records start 8 bytes in.
                const int offset = (unitCount % 2) != 0 ? 8 : 0;
                uint64_t k = (unitCount + 1) / 2 + 1; // index of the first record on this page
                for (int at = offset; at + 16 <= bodyLength; at += 16, ++k)
                {
                    const uint8_t* record = recordBuffer.data() + at;
                    if (record[0] > 1)
                        continue;
                    const uint16_t word = (uint16_t)(record[3] | (record[4] << 8));
                    const double time = (double)k * envelopeRate;
                    if ((word & 0x3ff) <= 995)
                        markers.push_back ({true, time});
                    if ((word & 0x400) != 0)
                        markers.push_back ({false, time});
                }
            }
            unitCount += (uint64_t)bodyLength / 8;
        }
        else
        {
            in.skipNextBytes (bodyLength);
        }
    }

    lengthInSamples = (juce::int64)envelope.size();
    if (!markers.empty())
        readMarkers (markers);
}

void EGGEncoderAudioFormat::Reader::readMarkers (const std::vector<Marker>& markers)
{
    // Kept as they are, not as text values: a file can bring hundreds of thousands, and a
    // value each costs far more than the file's bytes justify.
    markerList = markers;
    const auto count = juce::String ((int)markers.size());
    metadataValues.set ("NumCuePoints", count);
    metadataValues.set ("NumCueLabels", count);
}

bool EGGEncoderAudioFormat::Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                                 juce::int64 startSampleInFile, int numSamples)
{
    if (numDestChannels <= 0 || destChannels[0] == nullptr)
        return true;
    int* out = destChannels[0] + startOffsetInDestBuffer;
    for (int i = 0; i < numSamples; ++i)
    {
        const juce::int64 at = startSampleInFile + i;
        out[i] = (at >= 0 && at < (juce::int64)envelope.size()) ? (int)envelope[(size_t)at] << 23 : 0;
    }
    return true;
}
} // namespace velk
