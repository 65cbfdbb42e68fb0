#pragma once

// The names the sidebar and the settings page give a wireless device when it has none of
// its own.

#include <juce_core/juce_core.h>

#include <cstdint>

/** Returns `name`, or when it is empty the family name of a wireless device class ("Varnel"
    for 10 and 11...); empty for the classes without one. */
juce::String getWirelessFamilyName (const juce::String& name, uint32_t deviceClass);

/** Returns "RX" for the receiver classes, "TX" for the transmitters 6, 8, 11, 12 and 14,
    empty for the rest. */
juce::String getWirelessRoleText (uint32_t deviceClass);
