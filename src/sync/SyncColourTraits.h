#pragma once

// Kept apart from SyncValueTraits.h so that only the records holding colours pull in the
// graphics module.
#include "sync/SyncValueTraits.h"

#include <juce_graphics/juce_graphics.h>

/** Colours travel as lower-case hexadecimal ARGB text without leading zeros (ffffffff is opaque white). */
template <>
struct SyncValueTraits<juce::Colour>
{
    static juce::var toVar (juce::Colour v) { return juce::String::toHexString (v.getARGB()); }

    /** Non-hex characters are skipped and only the last eight digits count (getHexValue32's rule). */
    static juce::Colour fromVar (const juce::var& v) { return juce::Colour (static_cast<juce::uint32> (v.toString().getHexValue32())); }
};
