#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Returns true when the path names a regular file (following symbolic links). A named pipe,
    a device node or a socket is not one: opening it for reading can wait for good, so a
    folder that a user or a device filled is listed through this check. It is a look at the
    path only: what reads the file opens it with openRegularFile, which checks what it opened. */
bool isRegularFile (const juce::File& file);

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

/** Returns the file a stream reads when it is a file's stream (a RegularFileInputStream or the
    framework's FileInputStream); none otherwise. Readers find side files through it. */
juce::File fileOfStream (const juce::InputStream* stream);

/** Returns true when the stream is a file's stream whose last read or seek failed (an I/O
    error, not the file's end). */
bool fileStreamFailed (const juce::InputStream* stream);
