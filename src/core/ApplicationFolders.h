#pragma once

#include <juce_core/juce_core.h>

/** The maker's name, which names the settings folder. */
inline constexpr const char* makerName = "Velk";

/** The application's name, which names the settings file and the locks. */
inline constexpr const char* applicationName = "Corvane";

/** Returns the folder holding the settings file and every other store of the application:
    a folder named after the maker under the user's application-data folder (~/.config on
    Linux). */
juce::File getApplicationDataFolder();
