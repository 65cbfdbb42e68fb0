#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <vector>

/** The markers and dropout ranges of a recording, all counted at `sampleRate`. */
struct MarkerList
{
    /** One marker. */
    struct Marker
    {
        uint8_t kind = 0;     ///< 0 a cue marker, 1 the start marker
        bool dropout = false; ///< where the device lost data
        double position = 0;  ///< samples at the list's sample rate

        bool operator== (const Marker&) const = default;
    };

    /** A stretch covered by dropouts, in samples. */
    struct DropoutRange
    {
        double start = 0;
        double end = 0;

        bool operator== (const DropoutRange&) const = default;
    };

    double sampleRate = 0;
    std::vector<Marker> markers;
    std::vector<DropoutRange> dropoutRanges;
    bool constantDrops = false;
};

/** Returns a position counted at `fromRate` as samples at `toRate`, whole and rounded down
    as the player rounds its length, so the recording's end stays its end. Unchanged while
    either rate is unknown. */
double samplesAtRate (double position, double fromRate, double toRate);

/** Returns the list with every marker and dropout range counted at `rate`, which becomes
    the list's own rate. */
MarkerList markersAtRate (const MarkerList& list, double rate);

/** Returns a duration as "m:ss"-style text: "h:" first when there are hours or forceHours,
    then "mm:ss", then ".t" (tenths) with withTenths. 3725.5 s gives "1:02:05". */
juce::String formatDuration (float seconds, bool withTenths, bool forceHours);

/** Returns the local date of a time (milliseconds since 1970 UTC) in the user's locale:
    the short date for dateStyle 0, the long date for 1; with withTime, followed by ", " and
    the local time without seconds. Every "?" is removed from the text. */
juce::String formatLocalDateTime (juce::int64 millisecondsSince1970, bool withTime, int dateStyle);

/** Returns the text with every character outside ASCII 1..127 replaced by `replacement`
    (dropped when it is empty). */
juce::String asciiOnly (const juce::String& text, const juce::String& replacement);

/** Fills the list with the markers of a recording's files (".WAV" in any case, ".UGG" and
    ".EGG"), read one after another at the list's rate (the first file's when it is 0).
    Reading stops at the first file that is missing, of another type or unreadable; the
    dropout ranges are built only when every file was read. */
void readRecordingMarkers (const juce::StringArray& files, MarkerList& list, juce::AudioFormatManager& formatManager, bool addStartMarker);

/** Appends one file's cue markers from a reader's metadata; `base` is the length in file
    samples of the files before it and moves on by this file's length. With readLabels the
    labels say which markers are dropouts, else the sign of the cue identifier. */
void readCueMarkers (juce::AudioFormatReader& reader, MarkerList& list, juce::int64& base, bool readLabels, bool addStartMarker);

/** Rebuilds the list's dropout ranges: dropout markers less than ten seconds apart join. */
void buildDropoutRanges (MarkerList& list);

/** Adds the markers to an existing ".wav" as a "cue " chunk and a "LIST" "adtl" of labels
    "01", "02", ..., at the file's rate. Gives up silently, leaving the file as it was, for
    an empty path, another extension, no markers, a rate of 0 on either side, or a plain
    RIFF file that the chunks would take past 4 GiB. Returns false when the file could not
    be opened or a write failed (the file is then not to be trusted), else true. */
bool writeWavCueMarkers (const juce::String& path, const MarkerList& list);

/** Adds an "iXML" chunk holding the document to an existing ".wav" (the framework's WAV
    writer does not write one); gives up silently like writeWavCueMarkers, and like it
    returns false only when opening or a write failed. */
bool writeWavIxmlChunk (const juce::String& path, const juce::String& ixml);

/** Gives a finished 32-bit float ".wav" of the framework's writer the standard float form:
    a "fmt " with its extension size and a "fact" chunk with the sample frames, written in
    the space of the "JUNK" chunk that the writer leaves before "fmt ". Other files, and
    files already in that form, are left as they are; returns true when it rewrote. With
    writeFailed given, sets it to whether the rewrite was begun and failed. */
bool writeStandardFloatWavHeader (const juce::String& path, bool* writeFailed = nullptr);

/** Copies the broadcast-wave values and the iXML document of a ".WAV" into `values`;
    returns the number of values copied (0 is failure). */
int readBroadcastWaveMetadata (const juce::String& path, juce::StringPairArray& values, juce::AudioFormatManager& formatManager);

/** Reads the timestamp ("SPEED") and the time reference ("BEXT") sample counts of an iXML
    document; false unless all four words are present and valid. */
bool readIxmlSampleCounts (const juce::String& ixml, juce::int64& timestamp, juce::int64& timeReference);

/** Writes the timestamp and time reference sample counts into an iXML document's existing
    elements and writes the document out again; text that does not parse stays as it is. */
void writeIxmlSampleCounts (juce::String& ixml, juce::int64 timestamp, juce::int64 timeReference);
