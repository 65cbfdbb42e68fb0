#pragma once

// Start-up's typeface check: the application's own typefaces are made usable first, then
// every required typeface must be listed; when one is missing the user is told to reinstall
// and the application quits before anything else is built.

#include <juce_core/juce_core.h>

#include <functional>

class ErrorAlert;
class TypefaceRegistry;

/** Returns the text shown when a required typeface is missing. */
juce::String missingFontsMessage (const juce::String& applicationName);

/** Adds `fontFolders` to the registry, then checks the required typefaces. When one is
    missing, shows "Error" with missingFontsMessage through the alert, whose closing calls
    `quit`, and returns true: start-up must then build nothing else. */
bool stopIfTypefacesMissing (TypefaceRegistry& registry, const juce::Array<juce::File>& fontFolders, ErrorAlert& alert,
                             const juce::String& applicationName, std::function<void()> quit);
