#pragma once

// The user's custom mixes of the streaming console, kept in the custom mixes file: a JSON
// object with one member per profile, each an array of {"key", "value"} objects in the byte
// order of the keys, CR LF line ends, no line end after the last brace, empty when there
// are no profiles.
//
// The file is read once, when the store is made; after that the list in memory is the
// truth and every change rewrites the whole file, atomically. A file that held more than
// the store could read (it was damaged or hand-edited) is copied to the same name plus
// ".bak" before it is first replaced, so nothing the user had is lost.
//
// Message thread only.

#include "core/ApplicationFolders.h"
#include "sync/FileWriter.h"
#include "sync/Signals.h"
#include "ui/console/quelby/MixProfile.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** What reading the file's text gave. */
struct CustomMixesReading
{
    /** The profiles read, in file order. */
    std::vector<MixProfile> profiles;
    /** false when reading stopped at a profile it could not read (the ones before it are kept). */
    bool complete = true;
    /** false when the text held anything the profiles do not keep: a text that is not a
        JSON object, a profile it could not read, a second member of one name, a level name
        it does not know or a level given twice. */
    bool lossless = true;
};

/** Returns the file's bytes for these profiles; empty for none. */
std::string customMixesText (const std::vector<MixProfile>& profiles);

/** Reads the file's bytes. Text that is not a JSON object (an empty file, a member with an
    empty name) gives no profiles; a profile that is not an array of {"key": string,
    "value": number} objects stops the reading there; a missing level reads as 0, unknown
    level names are ignored, and of two members or two levels of one name the first counts. */
CustomMixesReading readCustomMixesText (const std::string& text);

class CustomMixesStore
{
public:
    /** Returns the file's name, in the maker's folder. */
    static juce::String fileName();

    /** Starts empty, reads the file of `folder` and emits `changed` when the load returns
        true. Writes go through `writer`, which outlives the store. */
    explicit CustomMixesStore (const juce::File& folder = getApplicationDataFolder(), FileWriter& writer = FileWriter::system());
    ~CustomMixesStore();

    /** Emitted after every change of the list and after a load that returned true. */
    sigslot::signal<> changed;

    const std::vector<MixProfile>& getProfiles() const noexcept { return profiles; }
    int getNumProfiles() const noexcept { return (int)profiles.size(); }

    /** Returns a copy of the first profile of that name; the built-in custom profile when none. */
    MixProfile findProfile (const juce::String& name) const;

    /** Appends a copy, saves and emits `changed`; returns the save's result. */
    bool addProfile (const MixProfile& profile);

    /** Removes the first profile of that name (if any), saves and emits `changed`; returns
        false, with the list as it was and no `changed`, when the file could not be written. */
    bool removeProfile (const juce::String& name);

    /** Appends a profile under the requested name, made unique by appending 1, 2, ... to it,
        saves and emits `changed`, and returns the name used. An empty name, or a file that
        could not be written, changes nothing and gives an empty result. */
    juce::String saveProfileAs (const juce::String& requestedName, const MixProfile::Levels& levels);

    /** Rewrites the whole file from the list, creating the folder; returns false when the
        file could not be written (the list keeps the change, the old file stays whole). */
    bool save();

    /** Appends the file's profiles to the list. false when there is no file (or a folder in
        its place), when something not read is in its place (no regular file, or one over
        maxFileBytes) or when reading stopped at a profile; true otherwise, also when the
        file is empty or not JSON. Only the constructor calls it. */
    bool load();

    /** Returns the custom mixes file. */
    juce::File getFile() const { return file; }

    /** Returns true while the file held more than the store could read (it was damaged or
        edited by hand) and its copy is not made yet: the user is told at the load. */
    bool holdsUnreadFile() const noexcept { return needsBackup; }

    /** The largest file that is read: some 3,000 profiles (a profile takes about
        1.3 kB), where a user keeps a few dozen. */
    static constexpr juce::int64 maxFileBytes = 4 * 1024 * 1024;

    /** Returns the copy made of a file that held more than the store could read (or where
        what was not read at all is moved). */
    juce::File getBackupFile() const { return file.getSiblingFile (file.getFileName() + ".bak"); }

private:
    juce::File file;
    FileWriter& writer;
    std::vector<MixProfile> profiles;
    /** The bytes of a file that held more than was read, kept until they are backed up. */
    std::string unreadOriginal;
    bool needsBackup = false;
    /** The file was not read at all (see load): it goes to the backup as it is. */
    bool backupByMove = false;

    JUCE_DECLARE_NON_COPYABLE (CustomMixesStore)
};
