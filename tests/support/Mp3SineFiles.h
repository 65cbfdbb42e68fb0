#pragma once

#include "audio/formats/LAMEEncoderAudioFormat.h"

#include <cmath>
#include <memory>

namespace testing_support
{
/** Writes `seconds` of a 1 kHz sine at `level` in both channels (48 kHz) as an MP3 without
    its side file, so that a reader has to scan its frames. */
inline bool writeMp3SineWithoutSideFile (const juce::File& file, double seconds, float level)
{
    velk::LAMEEncoderAudioFormat format;
    juce::StringPairArray noSideFile;
    noSideFile.set (velk::ignoreSeekTableKey, "");
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0, 2, 16, noSideFile, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    const int total = (int)(seconds * 48000.0);
    juce::AudioBuffer<float> block (2, total);
    for (int i = 0; i < total; ++i)
        for (int c = 0; c < 2; ++c)
            block.setSample (c, i, level * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 48000.0));
    return writer->writeFromAudioSampleBuffer (block, 0, total);
}
} // namespace testing_support
