#include "audio/formats/UGGEncoderAudioFormat.h"

#include "audio/formats/OggPage.h"
#include "audio/formats/RecordingCodec.h"
#include "audio/formats/SheersndCodec.h"
#include "sync/RegularFile.h"

#include <array>
#include <cstring>
#include <limits>

namespace velk
{
namespace
{
using ogg::pageHeaderSize;
constexpr int ringCapacity = 65536;
constexpr int maxSpans = 4;
constexpr int fullPcmSegments = 17;
constexpr int fullPcmBody = 4080;
constexpr int scanChunk = 4096;
// Sample positions are worked out from granules by subtraction. A granule beyond 2^60 is
// centuries of audio at any rate the devices record, so such a page is damage, and
// refusing it keeps every position and difference within 64 bits.
constexpr int64_t maxGranuleMagnitude = int64_t{1} << 60;

const std::array<uint32_t, 256>& crcTable()
{
    static const auto table = []
    {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

/** Returns r * x mod the CRC polynomial. */
uint32_t timesX (uint32_t r)
{
    return (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
}

/** Returns a * b mod the CRC polynomial (both residues). */
uint32_t multiplyResidues (uint32_t a, uint32_t b)
{
    // Four bits of b at a time: a times each nibble, and the checksum table (which holds
    // k * x^32 mod the polynomial) to reduce the four bits shifted out.
    uint32_t times[16];
    times[0] = 0;
    times[1] = a;
    for (int i = 2; i < 16; i += 2)
    {
        times[i] = timesX (times[i / 2]);
        times[i + 1] = times[i] ^ a;
    }
    const auto& table = crcTable();
    uint32_t result = 0;
    for (int shift = 28; shift >= 0; shift -= 4)
        result = (result << 4) ^ table[result >> 28] ^ times[(b >> shift) & 15];
    return result;
}

constexpr int longestPage = pageHeaderSize + 255 + 255 * 255;
// A window holds more than the longest page, so a page starting in one ends in it or in
// the window above.
constexpr int searchWindow = 65536;
static_assert (searchWindow >= longestPage);
// The last window ends the file, so no page from below can end beyond it: it may be
// smaller, and the last page of a recording cut as the devices write it is in it.
constexpr int lastSearchWindow = 8192;

/** x^(8n) mod the CRC polynomial for n up to a window: what appending n bytes does to a
    checksum. */
uint32_t shiftByBytes (int64_t n)
{
    static const auto table = []
    {
        std::vector<uint32_t> t ((size_t)searchWindow + 1);
        uint32_t r = 1;
        for (auto& entry : t)
        {
            entry = r;
            for (int bit = 0; bit < 8; ++bit)
                r = timesX (r);
        }
        return t;
    }();
    return table[(size_t)n];
}

bool streamFailed (juce::InputStream& stream)
{
    return fileStreamFailed (&stream);
}
} // namespace

uint32_t oggPageChecksum (const uint8_t* data, size_t size)
{
    const auto& table = crcTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

UGGEncoderAudioFormat::UGGEncoderAudioFormat()
    : juce::AudioFormat ("UGG file", ".UGG")
{
}

juce::AudioFormatReader* UGGEncoderAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool)
{
    if (sourceStream == nullptr)
        return nullptr;
    return new Reader (sourceStream);
}

//==============================================================================
UGGEncoderAudioFormat::Reader::Reader (juce::InputStream* source)
    : juce::AudioFormatReader (source, "UGG file")
{
    sampleRate = 0.0;
    numChannels = 0;
    lengthInSamples = 0;
    bitsPerSample = 0;
    usesFloatingPointData = false;

    if (fileOfStream (input) == juce::File())
        return;

    PageHeader page;
    int headerLength = 0;
    if (!findStreamHeader (page, headerLength) || headerLength < 8)
        return;

    std::vector<uint8_t> header ((size_t)headerLength);
    if (input->read (header.data(), headerLength) < headerLength)
        return;

    const auto tagIs = [&] (const char* tag, size_t length, size_t needed)
    { return header.size() >= needed && std::memcmp (header.data(), tag, length) == 0; };

    if (tagIs ("Sheersnd", 8, 14))
    {
        numChannels = header[9];
        sampleRate = juce::ByteOrder::littleEndianInt (&header[10]);
    }
    else if (tagIs ("VELKC   ", 8, 21))
    {
        numChannels = header[20];
        sampleRate = juce::ByteOrder::littleEndianInt (&header[16]);
        isRecordingCodec = true;
    }
    else if (tagIs ("PCM     ", 8, 22))
    {
        numChannels = header[21];
        sampleRate = juce::ByteOrder::littleEndianInt (&header[16]);
        pcmGranuleInSamples = header[20] != 0;
        isPcm = true;
    }
    else if (tagIs ("PCM ", 4, 18))
    {
        numChannels = header[17];
        sampleRate = juce::ByteOrder::littleEndianInt (&header[12]);
        isPcm = true;
    }
    else
    {
        return;
    }
    if (sampleRate <= 0.0 || numChannels == 0)
    {
        isPcm = isRecordingCodec = false;
        sampleRate = 0.0;
        numChannels = 0;
        return;
    }
    headerValid = true;
    fileLength = input->getTotalLength();

    int bodyLength = 0;
    if (!scanForwardForPage (page, bodyLength))
        return;
    dataStart = page.start;
    firstGranule = page.granule;
    granuleIsPageStart = !isPcm && page.granule == 0;

    const auto g = (int64_t)page.granule;
    if (isPcm)
        firstSampleGranule = (pcmGranuleInSamples ? g : g / (int64_t)sampleRate) - bodyLength / 3;
    else if (isRecordingCodec)
        firstSampleGranule = g - 480 * page.segments + 480;
    else if (!granuleIsPageStart)
        firstSampleGranule = g - 204 * page.segments;

    // The length runs to the first sample of the last page that is whole: flagged as the
    // end of the stream, or carrying a valid checksum.
    if (findLastWholePage (page, bodyLength))
    {
        lengthInSamples = juce::jmax<juce::int64> (0, pageFirstSample (page, bodyLength));
        // A page takes at least its 27-byte header, so a sequence number beyond what the
        // file can hold is damage and must not size the table.
        pageTable.resize ((size_t)juce::jmin<int64_t> (page.sequence, fileLength / pageHeaderSize + 1));
        lastGranule = page.granule;
    }

    sampleRing.assign (ringCapacity, 0);
}

bool UGGEncoderAudioFormat::Reader::findLastWholePage (PageHeader& page, int& bodyLength)
{
    // Searched back from the end a window at a time. Each window is read and checksummed
    // once, as prefix checksums (that of the bytes from the window's start to each offset);
    // the checksum is linear, so that of any page follows from the prefixes at its two ends
    // in a few steps, whatever the page's length: a file of false capture patterns costs no
    // more than a plain read of it.
    const auto& table = crcTable();
    std::vector<uint8_t> bytes, aboveBytes;
    std::vector<uint32_t> prefix, abovePrefix;
    const auto end = fileLength;
    for (auto windowEnd = end; windowEnd > 0;)
    {
        const auto windowStart = juce::jmax<juce::int64> (0, windowEnd - (windowEnd == end ? lastSearchWindow : searchWindow));
        const auto size = (size_t)(windowEnd - windowStart);
        std::swap (bytes, aboveBytes);
        std::swap (prefix, abovePrefix);
        bytes.resize (size);
        if (!input->setPosition (windowStart) || input->read (bytes.data(), (int)size) < (int)size || streamFailed (*input))
            return false;
        prefix.resize (size + 1);
        prefix[0] = 0;
        for (size_t i = 0; i < size; ++i)
            prefix[i + 1] = (prefix[i] << 8) ^ table[((prefix[i] >> 24) ^ bytes[i]) & 0xff];

        const auto byteAt = [&] (juce::int64 position) -> uint8_t
        { return position < windowEnd ? bytes[(size_t)(position - windowStart)] : aboveBytes[(size_t)(position - windowEnd)]; };
        // The checksum of [windowStart, position) for a position up to the window above's end.
        const auto prefixAt = [&] (juce::int64 position)
        {
            if (position <= windowEnd)
                return prefix[(size_t)(position - windowStart)];
            return multiplyResidues (prefix[size], shiftByBytes (position - windowEnd)) ^ abovePrefix[(size_t)(position - windowEnd)];
        };

        for (auto p = juce::jmin (windowEnd - 1, end - pageHeaderSize); p >= windowStart; --p)
        {
            if (byteAt (p) != 'O' || byteAt (p + 1) != 'g' || byteAt (p + 2) != 'g' || byteAt (p + 3) != 'S')
                continue;
            uint8_t head[pageHeaderSize];
            for (int i = 0; i < pageHeaderSize; ++i)
                head[i] = byteAt (p + i);
            decodePageHeader (head, p, page);
            const auto granule = (int64_t)page.granule;
            if (granule > maxGranuleMagnitude || granule < -maxGranuleMagnitude)
                continue;
            if (isPcm && page.type == 0 && page.segments != fullPcmSegments)
                bodyLength = 0; // a PCM page without a usable segment table: no body
            else
            {
                if (p + pageHeaderSize + page.segments > end)
                    continue;
                bodyLength = 0;
                for (int i = 0; i < page.segments; ++i)
                    bodyLength += byteAt (p + pageHeaderSize + i);
            }
            if ((page.type & 0x04) != 0)
                return true;
            const auto pageSize = (juce::int64)pageHeaderSize + page.segments + bodyLength;
            const auto pageEnd = p + pageSize;
            if (pageEnd > end)
                continue;
            // The stored checksum was made with its own field as zeros.
            uint8_t stored[4];
            uint32_t storedCrc = 0;
            for (int i = 0; i < 4; ++i)
            {
                stored[i] = head[22 + i];
                storedCrc = (storedCrc << 8) ^ table[((storedCrc >> 24) ^ stored[i]) & 0xff];
            }
            const auto whole = prefixAt (pageEnd) ^ multiplyResidues (prefixAt (p), shiftByBytes (pageSize));
            const auto zeroed = whole ^ multiplyResidues (storedCrc, shiftByBytes (pageSize - 26));
            if (zeroed == juce::ByteOrder::littleEndianInt (stored))
                return true;
        }
        windowEnd = windowStart;
    }
    return false;
}

void UGGEncoderAudioFormat::Reader::decodePageHeader (const uint8_t* bytes, juce::int64 start, PageHeader& page)
{
    page.type = bytes[5];
    page.granule = juce::ByteOrder::littleEndianInt64 (bytes + 6);
    page.sequence = juce::ByteOrder::littleEndianInt (bytes + 18);
    page.segments = bytes[26];
    page.start = start;
}

bool UGGEncoderAudioFormat::Reader::findStreamHeader (PageHeader& page, int& headerLength)
{
    uint8_t bytes[55] = {};
    input->setPosition (0);
    if (input->read (bytes, pageHeaderSize) < pageHeaderSize)
        return false;

    if (std::memcmp (bytes, "OggS", 4) == 0)
    {
        decodePageHeader (bytes, 0, page);
        headerLength = ogg::readBodyLength (*input, page.segments);
        return headerLength >= 0;
    }

    if (input->read (bytes + pageHeaderSize, 28) < 28)
        return false;
    for (const auto& [tag, length] : {std::pair<const char*, int>{"Sheersnd", 15}, {"PCM     ", 28}})
    {
        for (int offset = 0; offset <= 46; ++offset)
        {
            if (std::memcmp (bytes + offset, tag, 8) == 0)
            {
                headerLength = length;
                input->setPosition (offset);
                return true;
            }
        }
    }
    return false;
}

bool UGGEncoderAudioFormat::Reader::readCandidate (juce::int64 position, PageHeader& page, int& bodyLength)
{
    uint8_t bytes[pageHeaderSize];
    if (!input->setPosition (position) || input->read (bytes, pageHeaderSize) < pageHeaderSize || std::memcmp (bytes, "OggS", 4) != 0)
        return false;

    decodePageHeader (bytes, position, page);
    const auto granule = (int64_t)page.granule;
    if (granule > maxGranuleMagnitude || granule < -maxGranuleMagnitude)
        return false;

    if (isPcm && page.type == 0 && page.segments != fullPcmSegments)
    {
        // A PCM page without a usable segment table: no body.
        bodyLength = 0;
        input->setPosition (position + 4);
        return true;
    }

    bodyLength = ogg::readBodyLength (*input, page.segments);
    return bodyLength >= 0;
}

bool UGGEncoderAudioFormat::Reader::scanForwardForPage (PageHeader& page, int& bodyLength)
{
    // Candidates start with the capture pattern, so the bytes are searched for it a chunk
    // at a time rather than read again at every offset.
    std::array<uint8_t, scanChunk + 3> bytes{};
    for (auto position = input->getPosition(); position <= fileLength - pageHeaderSize;)
    {
        if (!input->setPosition (position) || streamFailed (*input))
            return false;
        const int got = input->read (bytes.data(), (int)bytes.size());
        if (got < 4)
            return false;
        const auto last = juce::jmin<juce::int64> (position + got - 4, fileLength - pageHeaderSize);
        for (auto p = position; p <= last; ++p)
            if (std::memcmp (bytes.data() + (p - position), "OggS", 4) == 0 && readCandidate (p, page, bodyLength))
                return true;
        position = last + 1;
    }
    return false;
}

bool UGGEncoderAudioFormat::Reader::scanBackwardForPage (PageHeader& page, int& bodyLength)
{
    std::array<uint8_t, scanChunk + 3> bytes{};
    for (auto position = input->getPosition(); position >= 0;)
    {
        const auto chunkStart = juce::jmax<juce::int64> (0, position - scanChunk + 1);
        if (!input->setPosition (chunkStart) || streamFailed (*input))
            return false;
        const int got = input->read (bytes.data(), (int)(position - chunkStart + 4));
        for (auto p = position; p >= chunkStart; --p)
            if (p - chunkStart + 4 <= got && std::memcmp (bytes.data() + (p - chunkStart), "OggS", 4) == 0 && readCandidate (p, page, bodyLength))
                return true;
        position = chunkStart - 1;
    }
    return false;
}

int64_t UGGEncoderAudioFormat::Reader::pageFirstSample (const PageHeader& page, int bodySize) const
{
    const auto g = (int64_t)page.granule;
    const int64_t s = firstSampleGranule;
    if (isPcm)
    {
        const int64_t granule = pcmGranuleInSamples ? g : g / (int64_t)sampleRate;
        const int64_t bodyBytes = (bodySize == 0 && page.type == 0) ? fullPcmBody : bodySize;
        return granule - bodyBytes / 3 - s;
    }
    if (granuleIsPageStart)
        return g - s;
    if (isRecordingCodec)
        return bodySize != 0 ? g - 480 * page.segments - s + 480 : g - s;
    return bodySize != 0 ? g - 204 * page.segments - s : g - s;
}

void UGGEncoderAudioFormat::Reader::storeEntry (const PageHeader& page, int bodyLength, int64_t firstSample, int& lastIndex)
{
    const auto index = (int64_t)page.sequence - 1;
    if (index < 0 || index >= (int64_t)pageTable.size())
        return;
    auto& entry = pageTable[(size_t)index];
    entry.firstSample = firstSample;
    entry.bodyPosition = page.start + pageHeaderSize + page.segments;
    entry.segmentCount = (uint8_t)page.segments;
    entry.bodySize = bodyLength;
    lastIndex = (int)index;
}

bool UGGEncoderAudioFormat::Reader::cacheCovers (int64_t first, int64_t count) const
{
    if (decodedSpans.empty())
        return false;
    const auto& oldest = decodedSpans.front();
    const auto& newest = decodedSpans.back();
    return oldest.firstSample <= first && newest.firstSample + newest.count >= first + count;
}

bool UGGEncoderAudioFormat::Reader::copyFromCache (int64_t first, int64_t count, int* dest) const
{
    while (count > 0)
    {
        const DecodedSpan* span = nullptr;
        for (const auto& s : decodedSpans)
            if (s.firstSample <= first && first < s.firstSample + s.count)
                span = &s;
        if (span == nullptr)
            return false;

        const int64_t n = std::min (span->firstSample + span->count - first, count);
        const int64_t from = span->ringOffset + (first - span->firstSample);
        if (from < 0 || from + n > ringCapacity)
            return false;
        std::memcpy (dest, sampleRing.data() + from, (size_t)n * sizeof (int32_t));
        dest += n;
        first += n;
        count -= n;
    }
    return true;
}

bool UGGEncoderAudioFormat::Reader::initialiseDecoder()
{
    decoderReady = false;
    decoderNextSample = -1;
    // The header's rate is an unsigned 32-bit field; one beyond the codecs' range reaches
    // them as 0, which both refuse.
    const int32_t rate = sampleRate > 0.0 && sampleRate <= (double)std::numeric_limits<int32_t>::max() ? (int32_t)sampleRate : 0;
    if (isRecordingCodec)
    {
        decoderState.assign (recordingCodecStateBytes, 0);
        const CodecConfig config{1, 0, rate, 4};
        decoderReady = recordingCodecConfigure (&config, reinterpret_cast<RecordingCodecState*> (decoderState.data())) == 0;
    }
    else if (!isPcm)
    {
        decoderState.assign (sheersndStateBytes, 0);
        sheersndSetUp (*reinterpret_cast<SheersndState*> (decoderState.data()), rate);
        decoderReady = rate != 0;
    }
    else
    {
        decoderReady = true;
    }
    return decoderReady;
}

void UGGEncoderAudioFormat::Reader::decodeCodedBody (int32_t bodySize, int64_t count, int32_t* out)
{
    // The codecs write what the body holds, whatever the granules claim: 96 samples per
    // 49-byte unit, 204 per 105-byte block. They decode into scratch sized from the body,
    // and at most the page's count reaches the ring.
    const int64_t capacity = isRecordingCodec ? (int64_t)(bodySize / recordingCodecUnitBytes) * recordingCodecUnitSamples
                                              : (int64_t)((bodySize + sheersndBlockBytes - 1) / sheersndBlockBytes) * sheersndBlockSamples;
    decodeScratch.assign ((size_t)juce::jmax<int64_t> (capacity, 1), 0);
    int32_t produced = isRecordingCodec
                           ? recordingCodecDecode (decodeScratch.data(), pageBody.data(), bodySize, reinterpret_cast<RecordingCodecState*> (decoderState.data()))
                           : recordingCodecAdpcmLoop (decodeScratch.data(), pageBody.data(), bodySize, reinterpret_cast<SheersndState*> (decoderState.data()));
    produced = (int32_t)juce::jlimit<int64_t> (0, capacity, produced);
    if (isRecordingCodec && produced < capacity)
    {
        // Before it synchronises the codec skips the page's first groups: what it does
        // produce is the end of the page, and the samples before it are silence.
        std::move_backward (decodeScratch.begin(), decodeScratch.begin() + produced, decodeScratch.begin() + capacity);
        std::fill (decodeScratch.begin(), decodeScratch.begin() + (capacity - produced), 0);
    }
    const int64_t n = std::min (count, capacity);
    std::copy (decodeScratch.begin(), decodeScratch.begin() + n, out);
    std::fill (out + n, out + count, 0);
}

bool UGGEncoderAudioFormat::Reader::decodePage (int64_t first, int64_t count, int64_t bodyPosition, int32_t bodySize)
{
    if (cacheCovers (first, count))
        return true;

    const bool continues = !decodedSpans.empty() && first == decodedSpans.back().firstSample + decodedSpans.back().count;
    // A page that would run past the end of the ring starts the cache afresh, so a damaged
    // page count can never write outside it.
    if ((!decodedSpans.empty() && !continues) || ringWriteOffset + count > ringCapacity)
    {
        decodedSpans.clear();
        spanCounter = 0;
        ringWriteOffset = 0;
    }
    // The recording codec's predictor comes from the samples before: a page that does not
    // follow the last one decoded needs the codec set up afresh.
    if (isRecordingCodec && decoderNextSample >= 0 && first != decoderNextSample && !initialiseDecoder())
        return false;
    if ((int)decodedSpans.size() == maxSpans)
        decodedSpans.pop_front();
    decodedSpans.push_back ({ringWriteOffset, first, count});

    int32_t* out = sampleRing.data() + ringWriteOffset;
    if (bodySize > 0)
    {
        pageBody.resize ((size_t)bodySize);
        if (!input->setPosition (bodyPosition) || input->read (pageBody.data(), bodySize) < bodySize)
        {
            decodedSpans.pop_back();
            return false;
        }
        if (isPcm)
        {
            const int64_t available = bodySize / 3;
            for (int64_t i = 0; i < count; ++i)
            {
                if (i < available)
                {
                    const uint8_t* b = pageBody.data() + i * 3;
                    out[i] = (int32_t)(((uint32_t)b[0] << 8) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 24));
                }
                else
                {
                    out[i] = 0;
                }
            }
        }
        else
        {
            decodeCodedBody (bodySize, count, out);
        }
    }
    else
    {
        std::fill (out, out + count, 0); // a page without a body plays as silence
    }
    if (!isPcm)
        decoderNextSample = first + count;

    spanCounter = (spanCounter + 1) % maxSpans;
    ringWriteOffset = spanCounter == 0 ? 0 : ringWriteOffset + (int32_t)count;
    return true;
}

UGGEncoderAudioFormat::Reader::Walk UGGEncoderAudioFormat::Reader::decodeFromTable (size_t startIndex, int64_t& a, int64_t& remaining, int*& dest)
{
    for (size_t i = startIndex; i + 1 < pageTable.size() && remaining > 0; ++i)
    {
        const auto& q = pageTable[i];
        const auto& r = pageTable[i + 1];
        if (q.segmentCount == 0 || r.segmentCount == 0)
            return Walk::gap;
        if (a < q.firstSample)
            return Walk::failed;
        if (a >= r.firstSample)
            continue;

        const int64_t k = r.firstSample - q.firstSample;
        if (k <= 0 || k > ringCapacity)
            return Walk::failed;
        if (!decodePage (q.firstSample, k, q.bodyPosition, q.bodySize))
            return Walk::failed;
        const int64_t n = std::min (r.firstSample - a, remaining);
        if (!copyFromCache (a, n, dest))
            return Walk::failed;
        a += n;
        dest += n;
        remaining -= n;
        lastDecodedIndex = i;
    }
    return remaining == 0 ? Walk::done : Walk::gap;
}

bool UGGEncoderAudioFormat::Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                                 juce::int64 startSampleInFile, int numSamples)
{
    std::lock_guard<std::mutex> guard (readLock);
    if (numSamples <= 0)
        return true;
    int primary = 0;
    while (primary < numDestChannels && destChannels[primary] == nullptr)
        ++primary;
    if (!headerValid || primary == numDestChannels || lengthInSamples <= 0)
        return false;
    if (!decoderReady && !initialiseDecoder())
        return false;

    int* dest = destChannels[primary] + startOffsetInDestBuffer;
    const bool delivered = readStream (dest, startSampleInFile, numSamples);
    // The file holds one stream even when its header counts two channels: every channel
    // gets it, so none plays or exports whatever the buffer held before.
    for (int c = primary + 1; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            std::memcpy (destChannels[c] + startOffsetInDestBuffer, dest, (size_t)numSamples * sizeof (int));
    return delivered;
}

bool UGGEncoderAudioFormat::Reader::readStream (int* dest, int64_t a, int64_t remaining)
{
    if (cacheCovers (a, remaining))
        return copyFromCache (a, remaining, dest);

    // Reading on from the last decoded page needs no search while the pages ahead are
    // already indexed.
    if (lastDecodedIndex + 1 < pageTable.size())
    {
        const auto& q = pageTable[lastDecodedIndex];
        if (q.segmentCount != 0 && q.firstSample <= a)
        {
            const auto walk = decodeFromTable (lastDecodedIndex, a, remaining, dest);
            if (walk == Walk::done)
                return true;
            if (walk == Walk::failed)
                return false;
        }
    }

    // Estimate where the sample lies, find the page that holds it going backwards, then
    // index the pages forwards up to the end of the request.
    const auto estimate = dataStart + (int64_t)((double)(fileLength - dataStart) * ((double)a / (double)lengthInSamples));
    input->setPosition (juce::jlimit<int64_t> (0, juce::jmax<int64_t> (0, fileLength - pageHeaderSize), estimate));

    PageHeader page;
    int bodyLength = 0;
    int startIndex = 0;
    bool found = false;
    while (scanBackwardForPage (page, bodyLength))
    {
        found = true;
        const auto first = pageFirstSample (page, bodyLength);
        storeEntry (page, bodyLength, first, startIndex);
        if (first <= a || page.start == 0)
            break;
        input->setPosition (juce::jmax<juce::int64> (0, page.start - pageHeaderSize));
    }
    if (!found)
        input->setPosition (0);

    for (;;)
    {
        if (found)
            input->setPosition (page.start + pageHeaderSize + page.segments + bodyLength);
        if (!scanForwardForPage (page, bodyLength))
            break;
        found = true;
        const auto first = pageFirstSample (page, bodyLength);
        if ((int64_t)page.sequence - 1 >= (int64_t)pageTable.size())
            return false;
        int ignored = 0;
        storeEntry (page, bodyLength, first, ignored);
        if (first >= a + remaining)
            break;
    }

    return decodeFromTable ((size_t)startIndex, a, remaining, dest) == Walk::done;
}
} // namespace velk
