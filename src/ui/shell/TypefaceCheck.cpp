/*
 * Registers the font folders, asks the registry for the required typefaces, and on a miss leaves
 * both the message and the quit callback to the alert.
 */
#include "ui/shell/TypefaceCheck.h"

#include "core/ErrorAlert.h"
#include "ui/common/AppFonts.h"
#include "ui/common/TypefaceRegistry.h"

juce::String missingFontsMessage (const juce::String& applicationName)
{
    return "Missing fonts, please reinstall " + applicationName;
}

bool stopIfTypefacesMissing (TypefaceRegistry& registry, const juce::Array<juce::File>& fontFolders, ErrorAlert& alert,
                             const juce::String& applicationName, std::function<void()> quit)
{
    for (const auto& folder : fontFolders)
        registry.addFontFolder (folder);

    // On this path quit is dropped without having been called.
    if (AppFonts::areRequiredFontsInstalled (registry))
        return false;

    alert.show ("Error", missingFontsMessage (applicationName), std::move (quit));
    return true;
}
