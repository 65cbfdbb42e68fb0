#pragma once

// AIFF files a user drops on a pad are outside input. The framework's AIFF reader allocates
// an "INST" chunk by its own size, reads as many markers and comments as their counts say
// whatever the chunk holds, and takes a negative or too long sample count as it is: its
// reader is used here only for files whose chunks were checked against the file first.

#include <juce_audio_formats/juce_audio_formats.h>

namespace velk
{
/** The framework's AIFF format ("AIFF file", ".aiff" and ".aif") behind a check of the
    file's chunks: a file whose chunk sizes, counts, channels or sample size do not fit
    the file is refused, and the reader's length is cut to the frames the file holds. */
class CheckedAiffAudioFormat : public juce::AiffAudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    /** None: every read goes through the checked reader. */
    juce::MemoryMappedAudioFormatReader* createMemoryMappedReader (const juce::File&) override { return nullptr; }
    /** None: every read goes through the checked reader. */
    juce::MemoryMappedAudioFormatReader* createMemoryMappedReader (juce::FileInputStream* stream) override;
};
} // namespace velk
