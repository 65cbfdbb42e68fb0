#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Returns true when the path names a regular file (following symbolic links). A named pipe,
    a device node or a socket is not one: opening it for reading can wait for good, so a
    folder that a user or a device filled is listed through this check. It is a look at the
    path only: what reads the file opens it with openRegularFile, which checks what it opened. */
bool isRegularFile (const juce::File& file);

/** What tells one state of a file from another without reading it: the file itself
    (device and inode), its size and its last change of content. */
struct FileIdentity
{
    juce::uint64 device = 0;
    juce::uint64 inode = 0;
    juce::int64 size = -1;
    juce::int64 modifiedNs = 0;

    bool operator== (const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
    bool operator!= (const FileIdentity& other) const { return !(*this == other); }
};

/** A regular file opened for reading by openRegularFile: a stream over the very descriptor
    whose type was checked, so the file read is the file checked.

    Threads: used by one thread at a time. */
class RegularFileInputStream final : public juce::InputStream
{
public:
    ~RegularFileInputStream() override;

    /** Returns the path it was opened by. */
    const juce::File& getFile() const noexcept { return file; }
    /** Returns a name that opens this very file while the stream is open (its descriptor's
        name), for a library that opens files only by name. */
    juce::String getDescriptorPath() const { return "/proc/self/fd/" + juce::String (fd); }
    /** Returns the result of the last read or seek: failed after an I/O error. */
    const juce::Result& getStatus() const noexcept { return status; }

    /** Returns the file's size now (it may grow while it is read). */
    juce::int64 getTotalLength() override;
    /** Reads up to `maxBytesToRead` bytes; returns how many were read (0 at the end or on an error). */
    int read (void* destBuffer, int maxBytesToRead) override;
    /** Returns true once the position has reached the file's size. */
    bool isExhausted() override;
    /** Returns the position of the next read. */
    juce::int64 getPosition() override { return position; }
    /** Moves the position of the next read; false when the descriptor refuses it. */
    bool setPosition (juce::int64 newPosition) override;

private:
    friend std::unique_ptr<RegularFileInputStream> openRegularFile (const juce::File& file);
    friend std::unique_ptr<RegularFileInputStream> reopenRegularFile (const RegularFileInputStream& opened);
    friend FileIdentity identityOf (const RegularFileInputStream& opened);
    RegularFileInputStream (juce::File path, int descriptor);

    const juce::File file;
    const int fd;
    juce::int64 position = 0;
    juce::Result status = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE (RegularFileInputStream)
};

/** Opens the path for reading when it names a regular file (following symbolic links);
    returns null otherwise. The open never waits (a named pipe or a device opens at once
    without blocking), and the type is checked on the opened descriptor, so a path swapped
    for a pipe after a listing's check can neither hold the reader nor be read. */
std::unique_ptr<RegularFileInputStream> openRegularFile (const juce::File& file);

/** Opens again the very file that `opened` reads (whatever its path names now), with a
    position of its own and the same path to tell; null when it cannot be opened. */
std::unique_ptr<RegularFileInputStream> reopenRegularFile (const RegularFileInputStream& opened);

/** Returns the opened file's identity now; a size of -1 when it cannot be told. */
FileIdentity identityOf (const RegularFileInputStream& opened);

/** Returns the file a stream reads when it is a file's stream (a RegularFileInputStream or the
    framework's FileInputStream); none otherwise. Readers find side files through it. */
juce::File fileOfStream (const juce::InputStream* stream);

/** Returns true when the stream is a file's stream whose last read or seek failed (an I/O
    error, not the file's end). */
bool fileStreamFailed (const juce::InputStream* stream);
