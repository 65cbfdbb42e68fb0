#pragma once

#include <juce_core/juce_core.h>

/** Returns the program's version text ("2.0.56"), the one the application object reports
    and the settings page and the video switcher windows show. */
const juce::String& getAppVersionString();
