/*
 * Collects written bytes in a memory buffer and passes them to a POSIX descriptor, which the
 * destructor flushes, syncs and closes. The first error from any of these steps is kept in a
 * shared Outcome, which can outlive the stream. Errors met while closing can therefore be read
 * only there, once closed is set.
 */
#include "audio/streams/CheckedFileOutputStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::unique_ptr<CheckedFileOutputStream> CheckedFileOutputStream::create (const juce::File& file, std::shared_ptr<Outcome> outcome, size_t bufferSize)
{
    // The other methods use outcome without a null check, so one is made even if the caller wants
    // none.
    if (outcome == nullptr)
        outcome = std::make_shared<Outcome>();
    // O_EXCL: a file of someone else's is never written over or appended to.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<CheckedFileOutputStream> (new CheckedFileOutputStream (file, fd, std::move (outcome), bufferSize));
}

std::unique_ptr<CheckedFileOutputStream> CheckedFileOutputStream::writeInto (const HeldFile& held, std::shared_ptr<Outcome> outcome, size_t bufferSize)
{
    if (outcome == nullptr)
        outcome = std::make_shared<Outcome>();
    const int fd = held.duplicateDescriptor();
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<CheckedFileOutputStream> (new CheckedFileOutputStream (held.getFile(), fd, std::move (outcome), bufferSize));
}

// Takes over the descriptor, which the destructor closes. A bufferSize below 512 is raised to 512.
CheckedFileOutputStream::CheckedFileOutputStream (const juce::File& f, int descriptor, std::shared_ptr<Outcome> o, size_t bufferSize)
    : file (f)
    , fd (descriptor)
    , outcome (std::move (o))
    , buffer (juce::jmax<size_t> (bufferSize, 512))
{
}

CheckedFileOutputStream::~CheckedFileOutputStream()
{
    flushBuffer();
    // A disk that fills may only say so when the data goes to it, or when the file closes.
    if (!outcome->failed && ::fsync (fd) != 0 && errno != EINVAL && errno != EROFS)
        noteFailure (errno);
    if (::close (fd) != 0 && errno != EINTR)
        noteFailure (errno);
    // Set last, so the failures of the flush, sync and close are already noted by then.
    outcome->closed = true;
}

void CheckedFileOutputStream::markEncoderFailed()
{
    outcome->encoderFailed = true;
    noteFailure (EIO);
}

// The exchange lets just the first failure store its code; later ones, often mere consequences,
// leave it alone.
void CheckedFileOutputStream::noteFailure (int error)
{
    if (!outcome->failed.exchange (true))
        outcome->error = error;
}

bool CheckedFileOutputStream::writeAll (const char* data, size_t numBytes)
{
    while (numBytes > 0)
    {
        const auto n = ::write (fd, data, numBytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write the system took none of: a full disk, a file size limit, a lost drive.
            noteFailure (n < 0 ? errno : ENOSPC);
            return false;
        }
        // The system may take part of a block: of 1000 bytes with 600 taken, the loop goes on with
        // the last 400.
        data += n;
        numBytes -= (size_t)n;
        filePosition += n;
    }
    return true;
}

bool CheckedFileOutputStream::flushBuffer()
{
    if (used == 0)
        return !outcome->failed;
    const auto n = used;
    // Emptied before the write, so bytes of a failed flush are dropped and the destructor does not
    // send them again.
    used = 0;
    return writeAll (buffer.data(), n) && !outcome->failed;
}

void CheckedFileOutputStream::flush()
{
    flushBuffer();
}

bool CheckedFileOutputStream::setPosition (juce::int64 newPosition)
{
    if (newPosition == getPosition())
        return true;
    // Buffered bytes belong at the old offset, so they must go out before the seek.
    if (!flushBuffer())
        return false;
    if (::lseek (fd, (off_t)newPosition, SEEK_SET) < 0)
    {
        noteFailure (errno);
        return false;
    }
    filePosition = newPosition;
    return true;
}

bool CheckedFileOutputStream::write (const void* data, size_t numBytes)
{
    if (outcome->failed)
        return false;
    const auto* bytes = static_cast<const char*> (data);
    if (used + numBytes <= buffer.size())
    {
        std::memcpy (buffer.data() + used, bytes, numBytes);
        used += numBytes;
        return true;
    }
    if (!flushBuffer())
        return false;
    // The buffer is empty here, so writing a large block directly keeps the order. With a 512-byte
    // buffer holding 500, a write of 20 flushes the 500 and buffers the 20, while one of 600 goes
    // straight out.
    if (numBytes >= buffer.size())
        return writeAll (bytes, numBytes);
    std::memcpy (buffer.data(), bytes, numBytes);
    used = numBytes;
    return true;
}
