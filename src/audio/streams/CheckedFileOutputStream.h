#pragma once

#include "sync/HeldFile.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

/** A buffered output stream on a new file that sees every failed write.

    juce::FileOutputStream drops a short write inside its own flush (the one a seek or its
    destructor makes) without a word, and its status dies with it; a format writer's last
    samples and its header rewrite go exactly that way. This stream writes each byte until
    the system took it, and keeps the first failure in an `Outcome` that outlives it, so the
    owner of a format writer (which deletes its stream) can still ask how the file ended.
    Closing flushes, syncs the file to its storage and closes it, each checked.

    Threads: one thread at a time; the outcome may be read from any thread.
*/
class CheckedFileOutputStream : public juce::OutputStream
{
public:
    /** How the file's writes went; shared with whoever watches the stream. */
    struct Outcome
    {
        std::atomic<bool> failed{false};
        std::atomic<int> error{0}; ///< errno of the first failure (0: none known)
        std::atomic<bool> closed{false};
        std::atomic<bool> encoderFailed{false}; ///< the failure was the format's, not the file's
    };

    /** Creates the file, which must not exist yet; nullptr (and errno) when it cannot. */
    static std::unique_ptr<CheckedFileOutputStream> create (const juce::File& file, std::shared_ptr<Outcome> outcome, size_t bufferSize = 65536);
    /** Writes into the file made and held by `held` (its lock stays with it); nullptr (and
        errno) when it cannot. */
    static std::unique_ptr<CheckedFileOutputStream> writeInto (const HeldFile& held, std::shared_ptr<Outcome> outcome, size_t bufferSize = 65536);

    /** Flushes, syncs and closes the file, noting any failure in the outcome. */
    ~CheckedFileOutputStream() override;

    /** Writes out the buffer (no sync). */
    void flush() override;
    juce::int64 getPosition() override { return filePosition + (juce::int64)used; }
    bool setPosition (juce::int64 newPosition) override;
    bool write (const void* data, size_t numBytes) override;

    /** Marks the stream failed because the format writing into it could not encode its
        samples: the file is short of them, though every byte given was written. */
    void markEncoderFailed();

    /** The file written. */
    const juce::File& getFile() const noexcept { return file; }
    /** The descriptor the stream writes to (tests use it to stand in a full disk). */
    int getDescriptor() const noexcept { return fd; }

private:
    CheckedFileOutputStream (const juce::File& file, int fd, std::shared_ptr<Outcome> outcome, size_t bufferSize);
    bool flushBuffer();
    bool writeAll (const char* data, size_t numBytes);
    void noteFailure (int error);

    juce::File file;
    int fd = -1;
    std::shared_ptr<Outcome> outcome;
    std::vector<char> buffer;
    size_t used = 0;
    juce::int64 filePosition = 0; ///< where the buffer's first byte goes

    JUCE_DECLARE_NON_COPYABLE (CheckedFileOutputStream)
};
