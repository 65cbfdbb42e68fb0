#pragma once

#include "audio/formats/RecordingFileMetadata.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

/** One chapter of a recording: a 30-minute block (0), a chapter started by a marker (1)
    or by a start marker (2); samples from the start of the recording, end exclusive. */
struct ChapterRange
{
    int32_t kind = 0;
    uint64_t start = 0;
    uint64_t end = 0;

    bool operator== (const ChapterRange&) const = default;
};

/** One show of a console's show storage. */
struct ShowInfo
{
    juce::String uuid;
    juce::String name;
    int32_t icon = 0;
};

/** One listed recording of the contents model; copied and moved as a value. */
struct RecordingEntry
{
    juce::String name;         ///< file name without extension, or the name from "Meta.xml"
    juce::StringArray files;   ///< the recording's parts in playing order
    double length = 0.0;       ///< seconds, over all parts
    int64_t created = 0;       ///< ms since 1970 of the first file; 0 when unreadable
    bool uncompressed = false; ///< PCM audio
    double sampleRate = 0.0;   ///< of the first file; 0 when unreadable
    std::vector<ChapterRange> chapters;
    bool showRecording = false; ///< listed from show storage
    bool float32 = false;       ///< 32-bit floating-point PCM
    int64_t timeReference = -1; ///< broadcast-wave start time in ms; -1 when absent
    juce::String showName;
    int32_t showIcon = 0;
    bool multitrack = false;
    int32_t colour = 0;
    int64_t firstGranule = 0; ///< of the companion ".EGG"
    int64_t lastGranule = 0;
    int64_t totalFrames = 0; ///< samples over all parts
    std::string key;         ///< identity in the names store and the exported list
    MarkerList markers;      ///< markers and dropout ranges
};

/** Returns the chapters of a recording of `total` samples: 30-minute blocks (listed only
    when there are at least two), each followed by the chapters its markers start. */
std::vector<ChapterRange> buildChapters (const RecordingEntry& entry, uint64_t total);

/** Joins consecutive parts of split recordings (REC00001, REC00002, ...) whose ".EGG"
    granules chain, in the order given. */
std::vector<RecordingEntry> mergeSplitRecordings (std::vector<RecordingEntry> entries);

/** Returns the decimal number at the start of the text (0 when there is none); a number
    beyond the 64-bit range gives the largest 64-bit value. */
int64_t leadingDecimalNumber (const juce::String& text);

/** Returns a sample count at a rate in milliseconds, rounded down; the largest 64-bit value
    for a count whose milliseconds do not fit, 0 for a rate under 1 Hz. */
int64_t samplesToMilliseconds (int64_t samples, int64_t rate);

/** Returns the creation time of a file in ms since 1970: its birth time where the file
    system records one, else its modification time; 0 when neither can be read. */
int64_t fileCreationTime (const juce::File& file);
