#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FileWriter;

/** What the user attached to recordings in ordinary folders, kept across runs in one JSON
    file per user: a name and a colour per recording key, and the keys of the recordings
    that have been exported. The collections belong to the contents model; these functions
    read and write the file. */
struct RecordingNames
{
    std::map<std::string, std::string>& names;
    std::map<std::string, int32_t>& colours;
    std::vector<std::string>& exported;
};

/** Returns the store's file: "Velk/Velk Corvane Recording Names.settings" in the user's
    application-data folder. */
juce::File getRecordingNamesFile();

/** Returns the store's document: "table", "colours" and "exported", indented by four spaces. */
std::string recordingNamesToJson (const RecordingNames& store);

/** Reads a document into the collections; false when it is not JSON or lacks a member.
    A collection whose member was reached is replaced or partly filled by then. */
bool recordingNamesFromJson (const std::string& json, RecordingNames& store);

/** Returns the largest store file that is read (a larger one counts as damaged). */
juce::int64 maxRecordingNamesFileBytes();

/** Reads the file into the collections; false when it is missing or damaged (see above), or
    when no regular file of at most maxRecordingNamesFileBytes is there. */
bool loadRecordingNamesFile (const juce::File& file, RecordingNames& store);

/** Returns where a damaged store is kept: "<file>.bak". */
juce::File recordingNamesBackupFile (const juce::File& file);

/** Writes the collections to the file through a temporary file and a rename; when
    `keepDamaged` is set, the file as it is goes to "<file>.bak" first (a damaged store
    is not lost to the next save: copied, or moved when it is too large or no regular
    file). Returns false when writing failed. */
bool saveRecordingNamesFile (const juce::File& file, const RecordingNames& store, FileWriter& writer, bool keepDamaged);
