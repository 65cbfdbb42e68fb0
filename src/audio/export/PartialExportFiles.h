#pragma once

#include "sync/HeldFile.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The hidden names an export writes under until its file is whole
    (".<take>.partial.<ext>", numbered ".partial2" on when taken, and the MP3's side file
    beside it), and the clean-up of those a crash or a power loss left behind.

    An export holds its partial file locked (HeldFile) while it writes it, so a clean-up in
    any process takes only what no one writes.

    Threads: any thread. */

/** Returns the name an export writes under until its file is whole: hidden, beside the
    finished file, with the same extension. */
juce::File partialExportFile (const juce::File& finished);

/** Returns true when the file name is one an export writes under until its file is whole,
    or that file's side file, or the temporary name that side file is written under. */
bool isPartialExportName (const juce::String& fileName);

/** Creates the partial file of `finished` under a free name, held locked for as long as the
    result lives; null when none could be made (errno says why). */
std::unique_ptr<HeldFile> createPartialExportFile (const juce::File& finished);

/** Removes the partial files in the folder that no export, of this process or another, holds
    (they were left by a run that ended without cleaning up); returns how many went. An MP3's
    side file goes with its MP3's partial file. */
int removeStalePartialExports (const juce::File& folder);
