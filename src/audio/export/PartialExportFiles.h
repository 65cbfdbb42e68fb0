#pragma once

#include <juce_core/juce_core.h>

/** The hidden names an export writes under until its file is whole
    (".<take>.partial.<ext>", numbered ".partial2" on when taken, and the MP3's side file
    beside it), and the clean-up of those a crash or a power loss left behind.

    Threads: the open names are kept in one process-wide set under a lock; any thread. */

/** Returns the name an export writes under until its file is whole: hidden, beside the
    finished file, with the same extension. */
juce::File partialExportFile (const juce::File& finished);

/** Returns true when the file name is one an export writes under until its file is whole,
    or that file's side file, or the temporary name that side file is written under. */
bool isPartialExportName (const juce::String& fileName);

/** Notes that this program writes the partial file now: no clean-up removes it. */
void noteOpenPartialExport (const juce::String& path);
/** Notes that this program has finished with the partial file (renamed or removed). */
void forgetOpenPartialExport (const juce::String& path);

/** Removes the partial files in the folder that no export of this program has open (they
    were left by a run that ended without cleaning up); returns how many went. */
int removeStalePartialExports (const juce::File& folder);
