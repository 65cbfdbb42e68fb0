#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <vector>

namespace velk
{
/** The read-only format of the consoles' ".EGG" companions: Ogg pages carrying a level
    envelope (serial 0, one byte per 64 ms) and one-second status records (serial 1) from
    which the "User" and "Dropout" markers come. The reader presents the envelope as mono
    audio at 15.625 Hz and the markers through getMarkers (their counts as WAV cue metadata). */
class EGGEncoderAudioFormat : public juce::AudioFormat
{
public:
    /** Reads the whole file when opened; another kind of stream gives an empty reader. */
    class Reader : public juce::AudioFormatReader
    {
    public:
        /** Takes ownership of the stream. */
        explicit Reader (juce::InputStream* source);

        /** Envelope byte x 2^23 into the first channel; zeros beyond the envelope; always true. */
        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override;

        /** Returns the granule position of the page flagged first (0 when none). */
        int64_t getFirstGranule() const noexcept { return firstGranule; }
        /** Returns the granule position of the page flagged last (0 when none). */
        int64_t getLastGranule() const noexcept { return lastGranule; }

        /** A "User" or "Dropout" marker and its time in samples of the recording. */
        struct Marker
        {
            bool isDropout;
            double time;
        };

        /** Returns the markers in the file's order. The metadata holds only their counts
            ("NumCuePoints", "NumCueLabels"): a file can bring hundreds of thousands. */
        const std::vector<Marker>& getMarkers() const noexcept { return markerList; }

    private:
        void readEnvelopeAndMarkers (juce::InputStream& file);
        void readMarkers (const std::vector<Marker>& markers);

        std::vector<Marker> markerList;
        std::vector<uint8_t> envelope;
        std::vector<uint8_t> recordBuffer;
        int64_t firstGranule = 0;
        int64_t lastGranule = 0;
    };

    EGGEncoderAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return {48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {24}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }
    /** Always a reader owning the stream (empty when the stream is not a file). */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
    /** The format cannot write: no writer. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }
    using juce::AudioFormat::createWriterFor;
};
} // namespace velk
