#pragma once

// Which kind of media file a switcher path names, by its extension compared without regard
// to case, and when a media or overlay button counts as holding no file.

#include <juce_core/juce_core.h>

namespace MediaKinds
{
/** The extensions of sounds the media editor and view edit. */
inline const juce::StringArray& audioExtensions()
{
    static const juce::StringArray list{".wav"};
    return list;
}

/** The extensions of videos the media editor and view edit. */
inline const juce::StringArray& videoExtensions()
{
    static const juce::StringArray list{".mp4"};
    return list;
}

/** True when `path` ends with one of `extensions`, compared without regard to case. */
inline bool hasExtensionIn (const juce::String& path, const juce::StringArray& extensions)
{
    for (const auto& extension : extensions)
        if (path.endsWithIgnoreCase (extension))
            return true;
    return false;
}
} // namespace MediaKinds

/** A media or overlay button holds no file when its path is empty or exactly "/". */
inline bool isMediaPathEmpty (const juce::String& path)
{
    return path.isEmpty() || path == "/";
}
