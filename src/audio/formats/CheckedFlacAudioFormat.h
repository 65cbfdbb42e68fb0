#pragma once

// FLAC files a user drops on a pad or plays are outside input. The framework's FLAC reader
// takes the stream's sample count from its STREAMINFO block as it stands (cut to 32 bits), and
// reads past the real frames as silence: a small file claiming hours would be converted for
// hours. Here the count is checked against the frames before the reader is handed out.

#include <juce_audio_formats/juce_audio_formats.h>

namespace velk
{
/** The framework's FLAC format ("FLAC file", ".flac") behind a check of the stream's length:
    a claimed sample count whose last sample libFLAC cannot reach is replaced by the count of
    samples the frames really decode to. */
class CheckedFlacAudioFormat : public juce::FlacAudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
};

/** Returns the samples the FLAC stream really holds from where the stream stands: its
    STREAMINFO count when its last sample decodes, else the samples its frames decode to;
    -1 when the stream is not FLAC. The stream is left where it was. */
juce::int64 measureFlacLength (juce::InputStream& stream);
} // namespace velk
