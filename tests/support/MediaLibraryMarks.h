#pragma once

// Tells which items of a media library panel were built since a mark: the panel must keep
// every item whose listing entry is unchanged, so a test or benchmark marks the items, lets
// a listing arrive and asks which ones carry no mark.

#include "ui/switcher/panels/media/MediaFileItem.h"
#include "ui/switcher/panels/media/MediaLibraryPanel.h"

namespace testing_support
{
/** Marks every item the panel holds now. */
inline void markMediaItems (const MediaLibraryPanel& panel)
{
    for (const auto& name : panel.getItemNames())
        panel.findItem (name)->getProperties().set ("built before", true);
}

/** Returns the full names of the items built since the last mark, in list order. */
inline juce::StringArray mediaItemsBuiltSinceMark (const MediaLibraryPanel& panel)
{
    juce::StringArray built;
    for (const auto& name : panel.getItemNames())
        if (!panel.findItem (name)->getProperties().contains ("built before"))
            built.add (name);
    return built;
}
} // namespace testing_support
