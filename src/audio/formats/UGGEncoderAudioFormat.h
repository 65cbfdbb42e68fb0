#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace velk
{
/** Returns the Ogg CRC-32 of a page (polynomial 0x04C11DB7, initial 0, no reflection, no
    final inversion); the page's checksum field must hold zeros. */
uint32_t oggPageChecksum (const uint8_t* data, size_t size);

/** The read-only format of the consoles' ".UGG" track recordings: Ogg pages carrying one
    mono stream of 24-bit PCM or of one of the devices' two compressed codecs.

    The reader finds the stream header, measures the length from the last valid page and
    decodes pages on demand with random access through a small cache of decoded pages. */
class UGGEncoderAudioFormat : public juce::AudioFormat
{
public:
    class Reader : public juce::AudioFormatReader
    {
    public:
        /** Takes ownership of the stream; only a file stream is read (anything else, or an
            unrecognised header, gives length 0). */
        explicit Reader (juce::InputStream* source);

        /** Writes the one stream into every destination channel (PCM as 24-bit values in the
            top bits, coded streams as their codec returns them); true when every requested
            sample was delivered. Serialised, so several threads may share it. */
        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override;

        /** Returns true when a stream header was recognised. */
        bool isHeaderValid() const noexcept { return headerValid; }
        /** Returns true for a stream of one of the compressed codecs. */
        bool isCoded() const noexcept { return headerValid && !isPcm; }
        /** Returns true for a stream of 24-bit PCM. */
        bool isPcmStream() const noexcept { return headerValid && isPcm; }

    private:
        struct PageHeader
        {
            uint8_t type = 0;
            uint64_t granule = 0;
            uint32_t sequence = 0;
            int segments = 0;
            juce::int64 start = 0; ///< file offset of the capture pattern
        };

        struct PageEntry
        {
            int64_t firstSample = 0;
            int64_t bodyPosition = 0;
            uint8_t segmentCount = 0; ///< 0: no scan has filled the entry
            int32_t bodySize = 0;
        };

        struct DecodedSpan
        {
            int32_t ringOffset = 0;
            int64_t firstSample = 0;
            int64_t count = 0;
        };

        enum class Walk
        {
            done,
            gap,
            failed
        };

        /** Reads [a, a + remaining) of the stream into one channel. */
        bool readStream (int* dest, int64_t a, int64_t remaining);
        /** Sets the codec state up afresh; true when the codec is ready. */
        bool initialiseDecoder();
        /** Decodes a coded page body into `out`, writing `count` samples. */
        void decodeCodedBody (int32_t bodySize, int64_t count, int32_t* out);
        /** Decodes and copies from the indexed pages, starting at an entry. */
        Walk decodeFromTable (size_t startIndex, int64_t& a, int64_t& remaining, int*& dest);
        static void decodePageHeader (const uint8_t* bytes, juce::int64 start, PageHeader& page);
        bool findStreamHeader (PageHeader& page, int& headerLength);
        bool readCandidate (juce::int64 position, PageHeader& page, int& bodyLength);
        bool scanForwardForPage (PageHeader& page, int& bodyLength);
        bool scanBackwardForPage (PageHeader& page, int& bodyLength);
        /** Finds the last page that is flagged as the stream's end or whole with a valid
            checksum, searching back from the end; linear in the bytes searched. */
        bool findLastWholePage (PageHeader& page, int& bodyLength);
        int64_t pageFirstSample (const PageHeader& page, int bodySize) const;
        bool decodePage (int64_t firstSample, int64_t count, int64_t bodyPosition, int32_t bodySize);
        bool copyFromCache (int64_t firstSample, int64_t count, int* dest) const;
        bool cacheCovers (int64_t firstSample, int64_t count) const;
        void storeEntry (const PageHeader& page, int bodyLength, int64_t firstSample, int& lastIndex);

        bool isPcm = false;
        bool pcmGranuleInSamples = false;
        bool isRecordingCodec = false;
        bool headerValid = false;
        uint64_t firstGranule = 0;
        uint64_t lastGranule = 0;
        std::vector<uint8_t> decoderState; ///< the codec's own state block
        std::vector<uint8_t> pageBody;
        std::vector<PageEntry> pageTable;
        std::mutex readLock;
        std::deque<DecodedSpan> decodedSpans;
        int32_t spanCounter = 0;
        int32_t ringWriteOffset = 0;
        std::vector<int32_t> sampleRing;
        bool decoderReady = false;
        bool granuleIsPageStart = false;
        int64_t firstSampleGranule = 0;
        int64_t dataStart = 0;
        int64_t fileLength = 0;
        size_t lastDecodedIndex = 0;
        /** The sample the codec's state continues at; -1 while it has decoded nothing. */
        int64_t decoderNextSample = -1;
        std::vector<int32_t> decodeScratch; ///< a page's samples as its codec produces them
    };

    UGGEncoderAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return {48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {24}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }
    /** Always a reader; one for an unrecognised file reports length 0. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
    /** The format cannot write: no writer. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }
    using juce::AudioFormat::createWriterFor;
};
} // namespace velk
