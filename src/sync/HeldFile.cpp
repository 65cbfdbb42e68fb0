#include "sync/HeldFile.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool sameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/** Takes the exclusive lock without waiting for long: a clean-up holds a leftover's lock only
    while it removes it. */
bool lockSoon (int fd)
{
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    errno = EWOULDBLOCK;
    return false;
}

/** Made unnamed, locked, then given its name: no one ever sees it unlocked. -1 with errno
    EOPNOTSUPP (or the like) where the file system cannot. */
int createNamedLocked (const juce::File& file, int mode)
{
    const auto folder = file.getParentDirectory().getFullPathName();
    const int fd = ::open (folder.toRawUTF8(), O_TMPFILE | O_WRONLY | O_CLOEXEC, (mode_t)mode);
    if (fd < 0)
        return -1;
    if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        ::close (fd);
        errno = error;
        return -1;
    }
    const auto self = "/proc/self/fd/" + juce::String (fd);
    if (::linkat (AT_FDCWD, self.toRawUTF8(), AT_FDCWD, file.getFullPathName().toRawUTF8(), AT_SYMLINK_FOLLOW) != 0)
    {
        const int error = errno;
        ::close (fd);
        errno = error;
        return -1;
    }
    return fd;
}

/** Made under its name and locked at once; made again when a clean-up took it in between. */
int createThenLock (const juce::File& file, int mode)
{
    const auto path = file.getFullPathName();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (mode_t)mode);
        if (fd < 0)
            return -1;
        struct stat opened = {}, named = {};
        const bool locked = lockSoon (fd);
        const int error = errno;
        const bool known = ::fstat (fd, &opened) == 0;
        const bool stillNamed = known && ::lstat (path.toRawUTF8(), &named) == 0 && sameFile (opened, named);
        if (locked && stillNamed)
            return fd;
        if (stillNamed)
            ::unlink (path.toRawUTF8()); // made here, and never held: nothing of it stays
        ::close (fd);
        if (!locked)
        {
            errno = error;
            return -1;
        }
        if (::lstat (path.toRawUTF8(), &named) == 0)
        {
            errno = EEXIST;
            return -1; // the name is another's now
        }
    }
    errno = EAGAIN;
    return -1;
}

/** Removes the candidate while holding the lock of its holder (the file itself or another);
    false when that lock is another's or the file is no regular file. */
bool removeIfUnheld (const juce::File& candidate, const juce::File& holder)
{
    const auto path = candidate.getFullPathName();
    struct stat named = {};
    if (::lstat (path.toRawUTF8(), &named) != 0 || !S_ISREG (named.st_mode))
        return false;

    // Never waits: a pipe under such a name opens at once, and is no regular file.
    const int fd = ::open (holder.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        // The holder is gone: nothing writes the candidate. (Only another file's holder can be
        // gone; the candidate itself was just seen.)
        return errno == ENOENT && holder != candidate && ::unlink (path.toRawUTF8()) == 0;
    }
    bool removed = false;
    struct stat opened = {};
    if (::fstat (fd, &opened) == 0 && S_ISREG (opened.st_mode) && ::flock (fd, LOCK_EX | LOCK_NB) == 0)
    {
        // Still the file that was locked, not one made under the name meanwhile.
        struct stat now = {};
        const bool same = holder != candidate || (::lstat (path.toRawUTF8(), &now) == 0 && sameFile (opened, now));
        removed = same && ::unlink (path.toRawUTF8()) == 0;
    }
    ::close (fd);
    return removed;
}
} // namespace

std::unique_ptr<HeldFile> HeldFile::create (const juce::File& file, int mode)
{
    if (file == juce::File())
    {
        errno = EINVAL;
        return nullptr;
    }
    int fd = createNamedLocked (file, mode);
    if (fd < 0 && errno != EEXIST)
        fd = createThenLock (file, mode);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<HeldFile> (new HeldFile (file, fd));
}

HeldFile::HeldFile (juce::File f, int descriptor)
    : file (std::move (f))
    , fd (descriptor)
{
}

HeldFile::~HeldFile()
{
    // Nothing was written through this descriptor: its close loses nothing.
    ::close (fd);
}

int HeldFile::duplicateDescriptor() const
{
    return ::fcntl (fd, F_DUPFD_CLOEXEC, 0);
}

int removeUnheldFiles (const juce::File& folder, const juce::String& wildcard, const HolderOf& holderOf)
{
    if (folder == juce::File() || !folder.isDirectory() || holderOf == nullptr)
        return 0;
    juce::Array<juce::File> candidates;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, wildcard, juce::File::findFiles))
        candidates.add (entry.getFile());

    int removed = 0;
    for (const auto& candidate : candidates)
        if (const auto holder = holderOf (candidate); holder != juce::File() && removeIfUnheld (candidate, holder))
            ++removed;
    return removed;
}
