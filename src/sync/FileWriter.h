#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Who may read a file the application writes. */
enum class FileAccess
{
    standard, ///< as the user's umask has it
    ownerOnly ///< the user alone (0600): for every file holding a secret
};

/** Every file the application writes goes through a FileWriter, so that tests (which run
    as root, where permissions cannot make a write fail) can make writes fail on purpose.
*/
class FileWriter
{
public:
    virtual ~FileWriter() = default;

    /** Writes the bytes to the file, replacing it; returns false when anything failed. */
    virtual bool write (const juce::File& file, const void* data, size_t numBytes) = 0;

    /** Moves a file over another (a rename where possible); returns false on failure. */
    virtual bool move (const juce::File& from, const juce::File& to) = 0;

    /** Deletes a file or an empty folder; returns true when it is gone. */
    virtual bool remove (const juce::File& file) = 0;

    /** Opens a file for a streamed write (replacing it) through a buffer of bufferSize
        bytes; nullptr when it cannot be opened. Large copies write through this rather
        than holding the whole file in memory. */
    virtual std::unique_ptr<juce::OutputStream> openForWriting (const juce::File& file, size_t bufferSize = 16384);

    /** Asks the system to put what was written to the file on its storage (fsync); returns
        false when that failed, so the data may not be there. */
    virtual bool sync (const juce::File& file);

    /** Writes through a temporary file beside the target and a rename, so a failure or a
        crash mid-write leaves the previous file whole. */
    bool writeAtomically (const juce::File& file, const void* data, size_t numBytes, FileAccess access = FileAccess::standard);

    /** writeAtomically for text, stored as UTF-8 without a byte order mark. */
    bool writeTextAtomically (const juce::File& file, const juce::String& text, FileAccess access = FileAccess::standard);

    /** Returns the process-wide writer that writes to the real file system. */
    static FileWriter& system();
};
