#pragma once

// A local file as a check found it, held open until what reads it next is done: that read
// gets the very file that was checked, whatever its path names by then, and a file whose
// content changed since the check began is refused rather than sent unchecked.
//
// Threads: made on one thread, then shared read only; any thread may reopen it.

#include "sync/RegularFile.h"

#include <juce_core/juce_core.h>

#include <memory>

class CheckedFile
{
public:
    /** Opens the path for a check; null when it names no regular file. */
    static std::shared_ptr<const CheckedFile> open (const juce::File& file);

    /** Returns the path it was opened by (its name and extension are the file's). */
    const juce::File& getFile() const noexcept { return held->getFile(); }
    /** Returns true when the file's size or content time is no longer what they were when
        it was opened. */
    bool changed() const;
    /** Returns a stream over the checked file with a position of its own; null when it
        changed (see changed) or cannot be opened again. */
    std::unique_ptr<RegularFileInputStream> reopen() const;

private:
    explicit CheckedFile (std::unique_ptr<RegularFileInputStream> opened);

    const std::unique_ptr<RegularFileInputStream> held;
    const FileIdentity identity;

    JUCE_DECLARE_NON_COPYABLE (CheckedFile)
};
