#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace velk
{
/** The ".mp3" format: written through the LAME encoder and read through LAME's decoder. */
class LAMEEncoderAudioFormat : public juce::AudioFormat
{
public:
    LAMEEncoderAudioFormat();

    /** True: the writer leaves a frame-offset side file next to the MP3. */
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

    /** Returns why the last open gave no reader. */
    juce::String getLastError() const { return lastError; }

private:
    juce::String lastError;
};
} // namespace velk
