#pragma once

#include "audio/formats/CRiffFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>
#include <vector>

/** A WAVE file opened for reading, with what its header says: the RIFF and data sizes
    (from "ds64" in the 64-bit forms) and the format chunk. A file that cannot be read leaves
    the sizes 0 and the format empty. */
class CWaveFile : public CRiffFile
{
public:
    /** Opens the file for reading and reads its header; stands at the first chunk after it. */
    explicit CWaveFile (const juce::String& path);

    /** Returns the result of reading the header (riffResult). */
    int getOpenResult() const noexcept { return openResult; }
    /** Returns the sample rate of the format chunk; 0 when there is none. */
    uint32_t getSampleRate() const noexcept;
    /** Returns true when a 64-bit file's "ds64" was read. */
    bool hasDs64() const noexcept { return ds64BodyStart >= 0; }
    /** Returns the sample count of "ds64"; 0 for a plain RIFF file. */
    uint64_t getDs64SampleCount() const noexcept { return sampleCount; }

    bool hasRiffSize = false;
    uint64_t riffSize = 0;
    uint32_t formatTag = 0;
    std::vector<uint8_t> formatChunk;

private:
    int openResult = riffResult::noStream;
};

/** Returns the whole frames of audio a WAVE file (RIFF, RF64 or BW64) holds: what its
    "data" chunk claims, but no more than lies in the file; -1 when the file has no format
    or no "data" chunk (a header cut short); nothing when it is no WAVE file. */
std::optional<juce::int64> wavFramesHeld (const juce::String& path);

/** For a WAVE file, shortens the reader's length to the frames the file holds (the
    framework's WAV reader believes the header and reads on as silence); returns false when
    the file holds no audio at all, so that no reader should be made. Other files pass. */
bool limitToHeldLength (juce::AudioFormatReader& reader, const juce::File& file);
