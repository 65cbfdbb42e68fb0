#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velk
{
/** The ".mp3" format: written through the LAME encoder, read through LAME's decoder with
    sample-accurate random access from a table of frame offsets, which comes from a ".rsk"
    side file next to the MP3 when there is one and from a scan of the frames otherwise. */
class LAMEEncoderAudioFormat : public juce::AudioFormat
{
public:
    /** Encodes 32-bit integer samples (taken at 16-bit resolution) into MP3. */
    class Writer : public juce::AudioFormatWriter
    {
    public:
        /** Sets the encoder up and writes the ID3v2 tag; quality 0-3 constant 128/192/256/320
            kbit/s, 4-7 the same average rates. */
        Writer (juce::OutputStream* stream, double sampleRate, unsigned int numChannels, int bitsPerSample,
                const juce::StringPairArray& metadata, int qualityIndex, bool useSeekTable);
        /** Flushes, writes the ID3v1 tag and the final information frame, then the side file. */
        ~Writer() override;

        /** Encodes in chunks of at most 1024 samples; false as soon as the encoder fails. */
        bool write (const int** samplesToWrite, int numSamples) override;

        /** Returns whether the side file is written when the writer closes. */
        bool writesSeekTableOnClose() const noexcept { return writeSeekTableOnClose; }

        /** For tests: when set, stands in for the result of the encoder's flush of its last
            frames (bytes made, or the encoder's negative error); the flush runs in the
            destructor, where no override is called. */
        std::optional<int> flushResult;

    protected:
        /** Encodes one chunk of 16-bit samples into `out`; returns the bytes made, or a
            negative number (the encoder's error) when it failed. */
        virtual int encodeChunk (const short* left, const short* right, int numSamples, unsigned char* out, int outSize);

    private:
        /** Returns true, after noting the failure, when the flush's result is an error. */
        bool flushFailed (int flushed);
        void noteEncoderFailure();

        void* encoder = nullptr;
        std::vector<unsigned char> outputBuffer;
        std::vector<short> left, right;
        juce::int64 positionAfterTag = 0;
        bool writeSeekTableOnClose = false;
        bool failed = false;
    };

    /** Decodes frame by frame into two rings of 16-bit samples, starting a few frames before
        a requested position so that the decoder has settled there. The seek table (the side
        file, or else a scan of the frames) is made at the first read, on the reading thread,
        not when the reader is made (often on the message thread); a file's scan is shared
        by its later readers. */
    class Reader : public juce::AudioFormatReader
    {
    public:
        /** Takes ownership of the stream; sample rate 0 when no frame was found. */
        Reader (juce::InputStream* stream, bool useSeekTable);
        ~Reader() override;

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override;

        /** Returns the frame offsets used for seeking, scanning the frames first when that
            has not been done yet. */
        const std::vector<uint32_t>& getSeekTable();

    private:
        void restartAt (juce::int64 sample);
        bool decodeNextFrame();
        bool loadSeekTable();
        void ensureSeekTable();

        std::shared_ptr<const std::vector<uint32_t>> seekTable;
        /** The file whose scan is shared; none for other streams. */
        juce::File sourceFile;
        bool seekTablePending = false;
        /** True when reads end with the frames of the seek table (it is made). */
        bool framesBoundReads = false;
        juce::int64 nextExpectedSample = -1;
        juce::int64 decodedStart = 0, decodedEnd = 0;
        int ringOffset = 0, ringWrite = 0;
        int frameIndex = 0;
        int samplesPerFrame = 1152;
        int ringSize = 294912;
        void* decoder = nullptr;
        std::vector<short> leftRing, rightRing;
        std::vector<uint8_t> frameBytes;
        std::vector<short> pcmLeft, pcmRight;
    };

    LAMEEncoderAudioFormat();

    /** True: writers leave a side file next to the MP3. */
    bool useSeekTable = true;

    juce::Array<int> getPossibleSampleRates() override { return {32000, 44100, 48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {16, 24}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }
    /** Quality is chosen by index (0 to 7), so no option texts. */
    juce::StringArray getQualityOptions() override { return {}; }
    /** A reader, or none when the stream holds no MP3 frame. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
    /** A writer for 1 or 2 channels and a quality index of at most 7; else none. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse, unsigned int numberOfChannels,
                                              int bitsPerSample, const juce::StringPairArray& metadataValues, int qualityOptionIndex) override;
    using juce::AudioFormat::createWriterFor;
};

/** The metadata key that keeps the MP3 writer from writing its side file. */
inline constexpr const char* ignoreSeekTableKey = "ignoreSeekTableKey";
} // namespace velk
