/*
 * Builds typeface names from a weight and a language, makes fonts from those names and checks that
 * the names are installed. The language is shared state behind a mutex and is read anew for each
 * font, so a font made before setLanguage keeps its old family.
 */
#include "ui/common/AppFonts.h"

#include "ui/common/TypefaceRegistry.h"

#include <mutex>

namespace
{
std::mutex languageLock;
juce::String currentLanguage;
} // namespace

juce::String AppFonts::getTypefaceName (int weight, const juce::String& language)
{
    // Weight 1 with "hi" gives "VELK Noto Sans Hindi B"; the match is exact, so "hi-IN" gets the
    // CJK name.
    juce::String name ("VELK Noto Sans ");
    name << (language == "hi" ? "Hindi " : "CJK SC ");
    if (weight == 0)
        name << "R";
    else if (weight == 1)
        name << "B";
    return name;
}

juce::Font AppFonts::getFont (float height, int weight)
{
    return juce::Font (getTypefaceName (weight, getLanguage()), "Regular", height);
}

juce::Font AppFonts::getFontWithPointHeight (float points, int weight)
{
    return getFont (1.0f, weight).withPointHeight (points);
}

juce::StringArray AppFonts::getRequiredTypefaceNames()
{
    // An empty language is not "hi", so it selects the CJK SC pair.
    return {getTypefaceName (0, "hi"), getTypefaceName (1, "hi"), getTypefaceName (0, {}), getTypefaceName (1, {})};
}

bool AppFonts::areRequiredFontsInstalled (const juce::StringArray& installedNames)
{
    if (installedNames.isEmpty())
        return false;
    for (const auto& name : getRequiredTypefaceNames())
        if (!installedNames.contains (name, false))
            return false;
    return true;
}

bool AppFonts::areRequiredFontsInstalled (TypefaceRegistry& registry)
{
    return areRequiredFontsInstalled (registry.getTypefaceNames());
}

void AppFonts::setLanguage (const juce::String& language)
{
    std::lock_guard<std::mutex> guard (languageLock);
    currentLanguage = language;
}

juce::String AppFonts::getLanguage()
{
    std::lock_guard<std::mutex> guard (languageLock);
    return currentLanguage;
}
