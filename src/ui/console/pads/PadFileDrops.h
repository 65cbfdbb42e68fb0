#pragma once

// The one rule by which the pad tiles and the sound page accept a dragged sound file, and
// the name they show for it while it hovers. Message thread only.

#include <juce_audio_formats/juce_audio_formats.h>

struct ConsoleState;

namespace PadFileDrops
{
/** Returns true when drops are enabled, the console is in transfer mode (2) with its pad
    storage mounted, and exactly one existing, non-empty file of a known audio format is
    dragged. */
bool accepts (const juce::StringArray& files, bool dropsEnabled, const ConsoleState& console, juce::AudioFormatManager& formats);

/** Returns the file's name without its folder and last extension (a name that is only a dot
    and an extension is kept whole). */
juce::String baseName (const juce::String& path);
} // namespace PadFileDrops
