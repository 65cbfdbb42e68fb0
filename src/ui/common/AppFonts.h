#pragma once

// The application's typefaces. All text is drawn in one family of four installed typefaces,
// chosen by weight (0 regular, 1 bold) and by the user-interface language: "hi" has its own
// pair, every other language the CJK SC pair. Each typeface is a family of its own whose only
// style is "Regular"; bold text uses the bold family, never a synthesised bold.

#include <juce_graphics/juce_graphics.h>

class TypefaceRegistry;

namespace AppFonts
{
/** Returns the typeface name for a weight and a language code
    ("VELK Noto Sans CJK SC R"...); a weight other than 0 and 1 gets no weight letter. */
juce::String getTypefaceName (int weight, const juce::String& language);

/** Returns the font of the current language and the weight, style "Regular", at a height in pixels. */
juce::Font getFont (float height, int weight);

/** Returns the font of the current language and the weight at a point height. */
juce::Font getFontWithPointHeight (float points, int weight);

/** Returns the four names the application needs, Hindi regular and bold, then CJK SC regular and bold. */
juce::StringArray getRequiredTypefaceNames();

/** Returns true when every required name is among `installedNames`, compared exactly
    (letter case included); false when the list is empty. */
bool areRequiredFontsInstalled (const juce::StringArray& installedNames);

/** Returns true when the registry lists every required typeface. */
bool areRequiredFontsInstalled (TypefaceRegistry& registry);

/** Replaces the current user-interface language code (set once at start-up). */
void setLanguage (const juce::String& language);

/** Returns the current user-interface language code; empty until start-up sets it. */
juce::String getLanguage();
} // namespace AppFonts
