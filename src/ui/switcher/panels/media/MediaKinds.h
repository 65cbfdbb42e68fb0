#pragma once

// Which kind of media file a switcher path names, by its extension compared without regard
// to case against one of the kind lists of the media drags, and when a media or overlay
// button counts as holding no file.

#include "ui/switcher/ZantorMediaDrag.h"

#include <juce_core/juce_core.h>

#include <vector>

/** True when `path` ends with one of `extensions`, compared without regard to case. */
inline bool mediaPathHasExtensionIn (const juce::String& path, const std::vector<juce::String>& extensions)
{
    for (const auto& extension : extensions)
        if (extension.isNotEmpty() && path.endsWithIgnoreCase (extension))
            return true;
    return false;
}

/** A media or overlay button holds no file when its path is empty or exactly "/". */
inline bool isMediaPathEmpty (const juce::String& path)
{
    return path.isEmpty() || path == "/";
}
