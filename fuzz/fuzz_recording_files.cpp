// Recordings and sounds come from consoles, transmitters, users' folders and drives. Opening
// them the way the program does (the formats it registers, each handed the file) and reading
// their samples, cue markers and broadcast-wave values must neither crash, hang, read out of
// bounds nor allocate by an unchecked size, whatever the bytes.
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/RecordingFileMetadata.h"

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
    named ".wav" so that the path-based readers take it too. Removed when the run ends. */
juce::File scratchFile()
{
    static const juce::File file = []
    {
        const auto made = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("corvane-fuzz-recording-" + juce::String ((int)::getpid()) + ".wav");
        made.getFullPathName().copyToUTF8 (scratchPath, sizeof (scratchPath));
        std::atexit (removeScratchFile);
        return made;
    }();
    return file;
}

juce::AudioFormatManager& programFormats()
{
    static juce::AudioFormatManager formats;
    static const bool registered = []
    { registerProgramAudioFormats (formats); return true; }();
    (void)registered;
    return formats;
}

void readAround (juce::AudioFormatReader& reader, juce::int64 hint)
{
    if (reader.lengthInSamples <= 0 || reader.numChannels == 0 || reader.numChannels > velk::maxWavChannels)
        return;
    juce::AudioBuffer<float> block ((int)reader.numChannels, 300);
    const auto length = reader.lengthInSamples;
    for (auto start : {juce::int64{0}, length / 2, length - 1, hint % length})
        reader.read (&block, 0, 300, start, true, true);
}

void readMarkers (juce::AudioFormatReader& reader, bool labels)
{
    MarkerList markers;
    markers.sampleRate = 48000.0;
    juce::int64 base = 0;
    readCueMarkers (reader, markers, base, labels, true);
    buildDropoutRanges (markers);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = scratchFile();
    file.replaceWithData (data, size);
    const juce::int64 hint = size > 0 ? data[0] * 977 : 0;

    auto& formats = programFormats();
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        // As the format manager does: a file that does not open (an empty input leaves none)
        // is handed to no format.
        auto stream = std::make_unique<juce::FileInputStream> (file);
        if (stream->failedToOpen())
            break;
        std::unique_ptr<juce::AudioFormatReader> reader (formats.getKnownFormat (i)->createReaderFor (stream.release(), true));
        if (reader != nullptr)
        {
            readAround (*reader, hint);
            readMarkers (*reader, i % 2 == 0);
        }
    }

    // The exporter's and the scan's path: the file by its name, its broadcast-wave values
    // and the sample counts of its iXML.
    juce::StringPairArray values;
    if (readBroadcastWaveMetadata (file.getFullPathName(), values, formats) > 0)
    {
        juce::int64 timestamp = 0, reference = 0;
        auto ixml = values.getValue ("IXML", {});
        if (readIxmlSampleCounts (ixml, timestamp, reference))
            writeIxmlSampleCounts (ixml, timestamp + 1, reference + 1);
    }
    return 0;
}
