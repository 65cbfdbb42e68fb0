#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace velk
{
/** The read-only format of the consoles' ".UGG" track recordings: Ogg pages carrying one
    mono stream of 24-bit PCM or of one of the devices' two compressed codecs.

    The page reader and the decoders are not built yet: the format is registered under its
    name and extension so that files are recognised, and opening one gives no reader;
    getLastError says why. */
class UGGEncoderAudioFormat : public juce::AudioFormat
{
public:
    UGGEncoderAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return {48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {24}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }
    /** Not decodable yet: returns no reader (deleting the stream when asked) and sets the reason. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
    /** The format cannot write: no writer. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }
    using juce::AudioFormat::createWriterFor;

    /** Returns why the last open gave no reader. */
    juce::String getLastError() const { return lastError; }

private:
    juce::String lastError;
};
} // namespace velk
