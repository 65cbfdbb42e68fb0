#pragma once

#include "sync/FileWriter.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <thread>

/** A set of text values kept in a file in the framework's properties format (root element
    "PROPERTIES", one "VALUE" element per key with the attributes "name" and "val").

    A change is saved a while after the last change, and at the latest when the object is
    destroyed. Every save writes a temporary file and renames it over the old one through
    the FileWriter, so a crash or a failed write mid-save leaves the previous file whole.
    The delayed save writes on a thread of its own: the write ends in an fsync, which on a
    busy disk takes hundreds of milliseconds, and the window must not stop for it. A write
    that fails leaves the changes pending and is tried again after the delay.
    Key names are compared case-sensitively. A file that cannot be read (not the format,
    nested too deeply, too large) is set aside as "<file>.bak" and the set starts empty.
    Message thread only.
*/
class SettingsFile final : public juce::PropertySet, private juce::Timer
{
public:
    /** Loads `file` (missing or unreadable: no keys); changes are saved `saveDelayMs`
        after the last change (0: at once; negative: only when asked or destroyed). */
    explicit SettingsFile (const juce::File& file, int saveDelayMs = 3000, FileWriter& writer = FileWriter::system());

    /** Saves pending changes. */
    ~SettingsFile() override;

    /** Returns the file the values are kept in. */
    const juce::File& getFile() const noexcept { return file; }

    /** Returns true when the file was there but could not be read, so the set started empty. */
    bool wasDamaged() const noexcept { return damaged; }

    /** Returns where the damaged file was moved; none when it was not damaged or the move failed. */
    const juce::File& getSetAsideFile() const noexcept { return setAsideFile; }

    /** Returns the name a damaged file of that name is moved to. */
    static juce::File setAsideFileFor (const juce::File& settingsFile);

    /** Returns true while changes wait to be saved (or their delayed write has not ended). */
    bool needsToBeSaved() const noexcept { return needsWriting || backgroundWrite.joinable(); }

    /** Saves when changes are pending; returns false when a save was needed and failed. */
    bool saveIfNeeded();

    /** Writes every value now, after any delayed write still running; returns false when the
        write failed (the changes then stay pending). */
    bool save();

    /** Returns true while the delayed save is waiting. */
    bool isSaveScheduled() const { return isTimerRunning(); }

    /** Returns the delay of the delayed save in milliseconds. */
    int getSaveDelayMs() const noexcept { return saveDelayMs; }

    /** Saves now what the delayed save would, and waits for the write. */
    void runDelayedSave();

protected:
    void propertyChanged() override;

private:
    void timerCallback() override;
    void load();
    void setAside();
    juce::String documentText();
    void startBackgroundWrite();
    void backgroundWriteEnded();
    /** Waits for a delayed write still running and takes its outcome. */
    void finishBackgroundWrite();

    const juce::File file;
    const int saveDelayMs;
    FileWriter& writer;
    bool needsWriting = false;
    bool damaged = false;
    juce::File setAsideFile;

    std::thread backgroundWrite;
    std::atomic<bool> backgroundWriteSucceeded{false};
    // Read on the message thread by the write's end notice, which may come after this object.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};
