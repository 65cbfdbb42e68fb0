/*
 * Holds a named lock as an exclusive flock on a file in a per-user folder. enter opens the file
 * and either blocks or polls for the lock; the last exit, or the destructor, unlocks and closes
 * it. The descriptor stays open only while the lock is held, and the file is left on disk:
 * deleting it could let two holders lock different files of one name.
 */
#include "core/NamedProcessLock.h"

#include "core/ApplicationFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

juce::File getProcessLockFolder()
{
    // The framework's own lock lives in /var/tmp, where any user could take the name first.
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    {
        struct stat info
        {
        };
        if (::stat (runtime, &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::geteuid())
            return juce::File (juce::String::fromUTF8 (runtime));
    }

    return getApplicationDataFolder();
}

namespace
{
bool isUsableLockName (const juce::String& name)
{
    // A name with a slash is changed by createLegalFileName, so it fails the comparison and can't
    // lead out of the folder.
    return name.isNotEmpty() && name != "." && name != ".." && juce::File::createLegalFileName (name) == name;
}
} // namespace

NamedProcessLock::NamedProcessLock (const juce::String& lockName, const juce::File& lockFolder)
    : name (lockName)
    , folder (lockFolder)
{
}

NamedProcessLock::~NamedProcessLock()
{
    reentrancy = 0;
    closeFile();
}

juce::File NamedProcessLock::getLockFile() const
{
    return folder.getChildFile (name);
}

bool NamedProcessLock::enter (int timeOutMillisecs)
{
    if (reentrancy > 0)
    {
        ++reentrancy;
        return true;
    }

    heldElsewhere = false;
    if (!openFile())
        return false;

    if (timeOutMillisecs < 0)
    {
        if (::flock (handle, LOCK_EX) == 0)
        {
            reentrancy = 1;
            return true;
        }

        // A handled signal (the user's Ctrl+C) ends the wait: the caller gives up.
        heldElsewhere = errno == EINTR;
        closeFile();
        return false;
    }
    else
    {
        // With a time-out of 0 the deadline has passed after the first try. With 25, tries fall at
        // about 0, 10, 20 and 30 ms, so the wait can overrun by one sleep.
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeOutMillisecs;
        for (;;)
        {
            if (::flock (handle, LOCK_EX | LOCK_NB) == 0)
            {
                reentrancy = 1;
                return true;
            }

            if (errno != EWOULDBLOCK && errno != EINTR)
            {
                closeFile();
                return false;
            }
            if (juce::Time::getMillisecondCounterHiRes() >= deadline)
                break;
            juce::Thread::sleep (10);
        }
    }

    // Reached only when time ran out; other errors returned above with the flag still false.
    heldElsewhere = true;
    closeFile();
    return false;
}

void NamedProcessLock::exit()
{
    jassert (reentrancy > 0);
    if (reentrancy > 0 && --reentrancy == 0)
        closeFile();
}

bool NamedProcessLock::openFile()
{
    if (!isUsableLockName (name) || !folder.createDirectory())
        return false;

    // Close-on-exec, so a child process never inherits (and keeps) the lock.
    handle = ::open (getLockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return handle >= 0;
}

void NamedProcessLock::closeFile()
{
    // The reset to -1 makes a second call harmless, as when the destructor follows exit.
    if (handle >= 0)
    {
        ::flock (handle, LOCK_UN);
        ::close (handle);
        handle = -1;
    }
}
