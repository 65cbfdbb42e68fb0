#include "audio/formats/UGGEncoderAudioFormat.h"

namespace velk
{
UGGEncoderAudioFormat::UGGEncoderAudioFormat()
    : juce::AudioFormat ("UGG file", ".UGG")
{
}

juce::AudioFormatReader* UGGEncoderAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    lastError = "UGG recordings cannot be decoded by this version";
    if (deleteStreamIfOpeningFails)
        delete sourceStream;
    return nullptr;
}
} // namespace velk
