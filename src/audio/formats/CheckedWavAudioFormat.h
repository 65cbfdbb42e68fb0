#pragma once

// WAV files come from consoles, transmitters, users' folders and drives: every byte of them
// is outside input. The framework's WAV reader trusts the chunk sizes it finds (it allocates
// by them) and hands "iXML" and "axml" chunks to its own XML parser, which never returns on
// some texts, so the program reads WAV through this reader instead. Writing still goes
// through the framework's writer, which only ever sees the program's own values.

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

#include <memory>

namespace velk
{
/** The most channels a WAV file may have to be read: as many as the framework's channel
    types can name, far more than any recorder writes. */
constexpr unsigned int maxWavChannels = 128;

/** The largest metadata chunk ("bext", "cue ", "smpl", "LIST", "iXML", "axml") that is
    read; a larger one is passed over. */
constexpr juce::int64 maxWavMetadataChunkBytes = 4 * 1024 * 1024;

/** The most cue points, labels, notes and sampler loops taken from one file. */
constexpr int maxWavCuePoints = 65536;

/** The most "LIST" "INFO" values taken from one file (a recorder writes a dozen); the rest
    are passed over. */
constexpr int maxWavInfoValues = 4096;

/** The program's WAV format ("WAV file", ".wav" and ".bwf"): reads RIFF, RF64 and BW64
    files through a reader that checks every chunk against the file's real size, and
    writes through the framework's writer.

    Its reader reports the length the file really holds (a "data" chunk that claims more
    than the file has is cut to what is there) and delivers the metadata the framework's
    reader named the same way: the "bext" values ("bwav description" .. "bwav coding
    history"), the cue points ("NumCuePoints", "Cue<i>Identifier", "Cue<i>Offset", ...),
    their labels and notes ("CueLabel<i>Text", ...), the "smpl" values and loops, the
    "LIST" "INFO" values, the channel mask, the "iXML" document itself under "IXML" with its ASWG values, and the
    ISRC of an "axml" document; iXML and axml are read through the bounded XML reader. */
/** Returns true when the reader is this format's and its file's "data" chunk claims more
    than the file holds (the reader itself reads only what is there). A copy of such a file
    hands on a header that lies about its length. */
bool claimsMoreThanItHolds (const juce::AudioFormatReader& reader);

/** A cue point of a WAV: its identifier and its offset in frames. */
struct WavCuePoint
{
    uint32_t identifier = 0;
    uint32_t offset = 0;
};

/** Returns the cue points of a reader of createReaderWithMetadata with Metadata::cuePoints,
    read straight from the chunk (tens of thousands cost no text values); nullptr for any
    other reader. */
const std::vector<WavCuePoint>* cuePointsOf (const juce::AudioFormatReader& reader);

class CheckedWavAudioFormat : public juce::WavAudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    /** Which metadata a reader of createReaderWithMetadata delivers. */
    enum class Metadata
    {
        all,           ///< as createReaderFor
        broadcastWave, ///< the "bext" values and the "iXML" document (with its ASWG values)
        cuePoints,     ///< "NumCuePoints" and each cue point's "Identifier" and "Offset"
        none           ///< no values: the format and the length only
    };

    /** Returns a reader like createReaderFor's (owning the stream; nullptr, the stream
        deleted, when it does not open) whose metadata holds only what is asked for: a file
        of 65536 cue points brings 400,000 values, which a caller of a few of them need not
        pay for. */
    virtual std::unique_ptr<juce::AudioFormatReader> createReaderWithMetadata (juce::InputStream* sourceStream, Metadata wanted);

    /** None: every read goes through the checked reader. */
    juce::MemoryMappedAudioFormatReader* createMemoryMappedReader (const juce::File&) override { return nullptr; }
    /** None: every read goes through the checked reader. */
    juce::MemoryMappedAudioFormatReader* createMemoryMappedReader (juce::FileInputStream* stream) override;
};
} // namespace velk
