// Recordings come from consoles, transmitters and users' folders. Opening and reading them
// through the three device and MP3 formats must neither crash nor read out of bounds,
// whatever the bytes.
#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/UGGEncoderAudioFormat.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
// The scratch file's path as plain bytes, for its removal when the run ends (the
// framework's own statics may be gone by then).
char scratchPath[1024] = {};

void removeScratchFile()
{
    std::remove (scratchPath);
}

/** A file of this process that holds the current input (the device formats read files only);
    removed when the run ends. */
juce::File scratchFile()
{
    static const juce::File file = []
    {
        const auto made = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("corvane-fuzz-recording-" + juce::String ((int)::getpid()));
        made.getFullPathName().copyToUTF8 (scratchPath, sizeof (scratchPath));
        std::atexit (removeScratchFile);
        return made;
    }();
    return file;
}

void readAround (juce::AudioFormatReader& reader, juce::int64 hint)
{
    if (reader.lengthInSamples <= 0 || reader.numChannels == 0 || reader.numChannels > 8)
        return;
    juce::AudioBuffer<float> block ((int)reader.numChannels, 300);
    const auto length = reader.lengthInSamples;
    for (auto start : {juce::int64{0}, length / 2, length - 1, hint % length})
        reader.read (&block, 0, 300, start, true, true);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = scratchFile();
    file.replaceWithData (data, size);
    const juce::int64 hint = size > 0 ? data[0] * 977 : 0;

    velk::UGGEncoderAudioFormat ugg;
    velk::EGGEncoderAudioFormat egg;
    velk::LAMEEncoderAudioFormat mp3;
    for (juce::AudioFormat* format : std::initializer_list<juce::AudioFormat*>{&ugg, &egg, &mp3})
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (new juce::FileInputStream (file), true));
        if (reader != nullptr)
            readAround (*reader, hint);
    }
    return 0;
}
