#pragma once

#include <juce_graphics/juce_graphics.h>

namespace testing_support
{
/** While alive, a character a typeface lacks stays missing: the framework would otherwise
    draw it from its fallback typeface. */
struct NoFallbackTypeface
{
    juce::String previous = juce::Font::getFallbackFontName();
    NoFallbackTypeface() { juce::Font::setFallbackFontName ("No Such Typeface Anywhere"); }
    ~NoFallbackTypeface() { juce::Font::setFallbackFontName (previous); }
};

/** Returns the characters of `text` that the family's own outlines, as the framework's
    renderer loads them, do not cover. The renderer draws a face's ".notdef" box for a
    character the face lacks, so a character drawn as that box counts as missing. */
inline juce::String missingGlyphs (const juce::String& family, const juce::String& text)
{
    NoFallbackTypeface noFallback;
    auto typeface = juce::Font (family, "Regular", 20.0f).getTypefacePtr();
    juce::Path notDefined;
    typeface->getOutlineForGlyph (0xffff, notDefined); // a non-character: no face maps it

    juce::String missing;
    for (auto c : text)
    {
        juce::Path outline;
        if (juce::CharacterFunctions::isWhitespace (c))
            continue;
        if (!typeface->getOutlineForGlyph ((int)c, outline) || outline.isEmpty() || outline == notDefined)
            missing << juce::String::charToString (c);
    }
    return missing;
}
} // namespace testing_support
