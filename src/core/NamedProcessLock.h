#pragma once

#include <juce_core/juce_core.h>

/** Returns the folder that holds the named process locks: $XDG_RUNTIME_DIR when it is a
    directory owned by this user, else the application's settings folder. Either is private
    to the user, so another user can neither block nor fake one of these locks. */
juce::File getProcessLockFolder();

/** A lock named by text, shared by every process of this user.

    Realised as an advisory lock (flock) on a file named after the lock in the lock folder,
    so it is released by the system when its holder exits or crashes. Each object is its own
    holder: two objects of one name exclude each other even inside one process. Entering an
    object that already holds its lock only counts up, like the framework's lock.
*/
class NamedProcessLock final
{
public:
    /** Makes a lock of this name in `folder`; nothing is entered yet. */
    explicit NamedProcessLock (const juce::String& name, const juce::File& folder = getProcessLockFolder());

    /** Releases the lock if held. */
    ~NamedProcessLock();

    /** Tries to take the lock: with a negative time-out waits without limit (a handled
        signal such as Ctrl+C ends the wait), with 0 tries once; returns true when the lock
        is held. A name that cannot be a file name never enters. */
    bool enter (int timeOutMillisecs = -1);

    /** Undoes one enter; the lock is released when every enter has been undone. */
    void exit();

    /** Returns true when the last enter failed because another holder has the lock (and
        not because the lock file could not be opened). */
    bool wasHeldElsewhere() const noexcept { return heldElsewhere; }

    /** Returns true while this object holds the lock. */
    bool isLocked() const noexcept { return reentrancy > 0; }

    /** Returns the lock's name. */
    const juce::String& getName() const noexcept { return name; }

    /** Returns the file the lock is taken on. */
    juce::File getLockFile() const;

private:
    bool openFile();
    void closeFile();

    const juce::String name;
    const juce::File folder;
    int handle = -1;
    int reentrancy = 0;
    bool heldElsewhere = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NamedProcessLock)
};
