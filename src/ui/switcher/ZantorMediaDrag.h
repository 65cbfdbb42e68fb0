#pragma once

// The one form of a media file dragged out of the switcher's media library, and the one
// check every media drop target makes of it. A drag carries "ZANTORMEDIA#" followed by the
// file's full name; the prefix is matched exactly, the extension without regard to case,
// against the list of kinds the target takes.

#include <juce_core/juce_core.h>

#include <vector>

/** The prefix of every media drag description. */
inline constexpr const char* zantorMediaDragPrefix = "ZANTORMEDIA#";

/** Returns the drag description for the file with this full name (name and extension). */
juce::String makeZantorMediaDragText (const juce::String& fullName);

/** Returns the file name a media drag carries: the text after the prefix when the
    description is a text that begins exactly with it and names something; else empty. */
juce::String zantorMediaDraggedName (const juce::var& description);

/** Returns true when the description is a media drag whose file name ends, ignoring case,
    with one of `acceptedExtensions` (each with its dot). */
bool isZantorMediaDrop (const juce::var& description, const std::vector<juce::String>& acceptedExtensions);

/** Returns true when the description is a media drag of any kind. */
bool isZantorMediaDrop (const juce::var& description);

/** The media kinds, each list built once: videos ".mp4"; graphics ".png", ".jpg",
    ".jpeg"; sounds ".wav". */
const std::vector<juce::String>& zantorVideoExtensions();
const std::vector<juce::String>& zantorGraphicsExtensions();
const std::vector<juce::String>& zantorSoundExtensions();
/** Videos and graphics, in that order: what a picture target takes. */
const std::vector<juce::String>& zantorPictureExtensions();
