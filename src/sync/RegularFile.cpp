/*
 * Reads regular files through POSIX descriptors behind the framework's input stream interface.
 * Opening goes through one helper that checks the type on the descriptor it has just opened, and a
 * stream is built only from a descriptor that passed. The stream then owns that descriptor, keeps
 * its own count of the offset beside the kernel's, and records I/O errors in a status. The free
 * functions at the end recover the path or the failure state from a plain stream pointer by trying
 * both file stream types.
 */
#include "sync/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** Opens the path for reading when it is a regular file; -1 otherwise. */
int openRegularDescriptor (const char* path)
{
    // O_NONBLOCK: the open of a pipe with no writer (or of a device) returns at once. It
    // changes nothing for a regular file's reads.
    const int fd = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info = {};
    if (::fstat (fd, &info) != 0 || !S_ISREG (info.st_mode))
    {
        ::close (fd);
        return -1;
    }
    return fd;
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return false;
    struct stat info = {};
    return ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

// Takes over the descriptor, which must be freshly opened: `position` starts at 0 and has to match
// the kernel's offset.
RegularFileInputStream::RegularFileInputStream (juce::File path, int descriptor)
    : file (std::move (path))
    , fd (descriptor)
{
}

RegularFileInputStream::~RegularFileInputStream()
{
    // Read only: a failed close loses nothing.
    ::close (fd);
}

juce::int64 RegularFileInputStream::getTotalLength()
{
    struct stat info = {};
    return ::fstat (fd, &info) == 0 ? (juce::int64)info.st_size : -1;
}

int RegularFileInputStream::read (void* destBuffer, int maxBytesToRead)
{
    // A negative count would turn into a huge size_t in the call below.
    if (maxBytesToRead <= 0 || destBuffer == nullptr)
        return 0;
    for (;;)
    {
        const auto got = ::read (fd, destBuffer, (size_t)maxBytesToRead);
        if (got >= 0)
        {
            position += got;
            return (int)got;
        }
        // A signal arrived before any byte was read, so nothing is lost by trying again.
        if (errno == EINTR)
            continue;
        status = juce::Result::fail (std::strerror (errno));
        return 0;
    }
}

bool RegularFileInputStream::isExhausted()
{
    // When the size cannot be told it is -1, so the stream counts as exhausted and a read loop
    // ends.
    return position >= getTotalLength();
}

bool RegularFileInputStream::setPosition (juce::int64 newPosition)
{
    if (newPosition < 0)
        return false;
    // `position` mirrors the descriptor's offset, so no seek is needed.
    if (newPosition == position)
        return true;
    if (::lseek (fd, (off_t)newPosition, SEEK_SET) != (off_t)newPosition)
    {
        status = juce::Result::fail (std::strerror (errno));
        return false;
    }
    position = newPosition;
    return true;
}

std::unique_ptr<RegularFileInputStream> openRegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return nullptr;
    const int fd = openRegularDescriptor (path.toRawUTF8());
    if (fd < 0)
        return nullptr;
    // The constructor is private and open to this friend only, so std::make_unique could not call
    // it.
    return std::unique_ptr<RegularFileInputStream> (new RegularFileInputStream (file, fd));
}

std::unique_ptr<RegularFileInputStream> reopenRegularFile (const RegularFileInputStream& opened)
{
    // The descriptor's name opens the file it holds, not whatever the path names now.
    const int fd = openRegularDescriptor (opened.getDescriptorPath().toRawUTF8());
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<RegularFileInputStream> (new RegularFileInputStream (opened.getFile(), fd));
}

FileIdentity identityOf (const RegularFileInputStream& opened)
{
    FileIdentity identity;
    struct stat info = {};
    if (::fstat (opened.fd, &info) != 0)
        return identity;
    identity.device = (juce::uint64)info.st_dev;
    identity.inode = (juce::uint64)info.st_ino;
    identity.size = (juce::int64)info.st_size;
    // Widened before multiplying: 5 s and 20 ns give 5000000020, beyond 32 bits.
    identity.modifiedNs = (juce::int64)info.st_mtim.tv_sec * 1000000000 + (juce::int64)info.st_mtim.tv_nsec;
    return identity;
}

juce::File fileOfStream (const juce::InputStream* stream)
{
    // A null stream fails both casts and falls through to the empty file.
    if (const auto* checked = dynamic_cast<const RegularFileInputStream*> (stream))
        return checked->getFile();
    if (const auto* file = dynamic_cast<const juce::FileInputStream*> (stream))
        return file->getFile();
    return {};
}

bool fileStreamFailed (const juce::InputStream* stream)
{
    if (const auto* checked = dynamic_cast<const RegularFileInputStream*> (stream))
        return checked->getStatus().failed();
    if (const auto* file = dynamic_cast<const juce::FileInputStream*> (stream))
        return file->getStatus().failed();
    return false;
}
