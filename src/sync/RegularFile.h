#pragma once

#include <juce_core/juce_core.h>

/** Returns true when the path names a regular file (following symbolic links). A named pipe,
    a device node or a socket is not one: opening it for reading can wait for good, so a
    folder that a user or a device filled is read through this check. */
bool isRegularFile (const juce::File& file);
