#pragma once

// FLAC files a user drops on a pad or plays are outside input. The framework's FLAC reader
// takes the stream's sample count from its STREAMINFO block as it stands (cut to 32 bits), and
// reads past the real frames as silence: a small file claiming hours would be converted for
// hours; a count of 0 makes it decode the whole file to count. Here the samples are counted
// from the frame headers, once, before the reader is handed out.

#include <juce_audio_formats/juce_audio_formats.h>

namespace velk
{
/** The framework's FLAC format ("FLAC file", ".flac") behind a check of the stream's length:
    the length is the sum of the frames' block sizes (never more than a claimed count), and
    a stream without frames is refused. */
class CheckedFlacAudioFormat : public juce::FlacAudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
};

/** Returns the samples the FLAC stream holds from where the stream stands: the block sizes
    of its whole frames added up (found by their headers' CRC-8 and their CRC-16, nothing
    decoded), at most its STREAMINFO count when that is set; -1 when the stream is not
    FLAC. Linear in the stream's bytes; the stream is left where it was. */
juce::int64 measureFlacLength (juce::InputStream& stream);
} // namespace velk
