#include "audio/formats/LAMEEncoderAudioFormat.h"

namespace velk
{
LAMEEncoderAudioFormat::LAMEEncoderAudioFormat()
    : juce::AudioFormat ("MP3 file", ".mp3")
{
}

juce::AudioFormatReader* LAMEEncoderAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    lastError = "MP3 decoding is not available in this version";
    if (deleteStreamIfOpeningFails)
        delete sourceStream;
    return nullptr;
}

juce::AudioFormatWriter* LAMEEncoderAudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int)
{
    return nullptr;
}
} // namespace velk
