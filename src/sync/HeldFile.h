#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** A file that this process writes under a name of its own until it is whole, held with an
    exclusive advisory lock (flock) for as long as this object lives. The lock belongs to the
    open file description, so it holds against every other open of the file (another process,
    or this one through another descriptor), and it goes when its holder dies: a file under
    such a name that can be locked was left by a run that ended without cleaning up, and one
    that cannot is another writer's work in progress (removeUnheldFiles).

    Threads: one thread at a time; the file is neither renamed nor removed by this object. */
class HeldFile
{
public:
    /** Creates the file, which must not exist yet, and locks it; null when it exists or
        cannot be made (errno then says why). The file appears under its name already locked
        where the file system allows; elsewhere it is locked at once and made again should a
        clean-up have taken it in between. `mode` is the file's permission bits (before the
        process's umask). */
    static std::unique_ptr<HeldFile> create (const juce::File& file, int mode = 0666);
    /** Releases the lock; the file stays. */
    ~HeldFile();

    /** Returns the file as it was made (a rename does not change it here). */
    const juce::File& getFile() const noexcept { return file; }
    /** Returns a new descriptor open for writing on the held file, or -1; closing it keeps
        the lock, which only this object's end releases. */
    int duplicateDescriptor() const;

private:
    HeldFile (juce::File file, int descriptor);

    const juce::File file;
    const int fd;

    JUCE_DECLARE_NON_COPYABLE (HeldFile)
};

/** Returns the file whose lock says whether `candidate` is still written: the candidate
    itself, another file it belongs to (a side file to its main file), or none when the
    candidate is no name of this kind. */
using HolderOf = std::function<juce::File (const juce::File& candidate)>;

/** Removes the files in `folder` matching `wildcard` whose holder (see HolderOf) no process
    holds locked: leftovers of a run that ended without cleaning up. A file whose holder is
    locked is another writer's and stays; a holder that is gone holds nothing. Links and
    anything but regular files are left alone. Returns how many went. Any thread. */
int removeUnheldFiles (const juce::File& folder, const juce::String& wildcard, const HolderOf& holderOf);
