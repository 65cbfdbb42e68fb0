#pragma once

// Names that come from the switcher's listings become local and remote paths; every
// such path is built here, so a name can never leave the folder it was listed in.

#include "switcher/ZantorSftpItem.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** Returns true when a listed name may be used as one path component: not empty, not "."
    or "..", no "/" or "\\" or NUL, and not one of the "._" side files. */
bool isSafeRemoteName (const juce::String& name);

/** Returns folder + name when the name is safe, else an empty text. `folder` ends with "/". */
juce::String childPath (const juce::String& folder, const juce::String& name);

/** Reads one long entry of a remote listing (the "ls -l" style line); empty when the
    entry is skipped (".", "..", "._" files, unsafe names, too few fields). */
std::optional<ZantorSftpItem> parseLongEntry (const juce::String& longEntry);

/** Returns the base name, made unique against the items with the extension by " (n)",
    followed by the extension. */
juce::String makeUniqueRemoteName (const std::vector<ZantorSftpItem>& items, const juce::String& baseName,
                                   const juce::String& extension);

/** Returns a name typed by the user with every path separator, NUL and ".." removed. */
juce::String cleanTypedName (const juce::String& typed);

/** Returns the extension of a local path: from its last "." when that dot follows the
    last separator, else empty. */
juce::String localExtensionOf (const juce::String& path);

/** Returns the file name of a local path (the text after its last separator). */
juce::String localNameOf (const juce::String& path);
