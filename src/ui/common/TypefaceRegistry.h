#pragma once

// The typefaces this process can draw with, as the renderer sees them. On Linux the
// framework renders through FreeType and lists the fonts of the folders fontconfig's
// configuration names; a folder of the application's own typefaces can be added for this
// process alone, which is how the application carries its typefaces without installing them.

#include <juce_graphics/juce_graphics.h>

class TypefaceRegistry
{
public:
    virtual ~TypefaceRegistry() = default;

    /** Returns the family name of every typeface this process can draw with. */
    virtual juce::StringArray getTypefaceNames() = 0;

    /** Makes the typefaces in a folder usable by this process; other programs do not see
        them. A folder that does not exist adds nothing. */
    virtual void addFontFolder (const juce::File& folder) = 0;

    /** Returns the registry of the framework's renderer. */
    static TypefaceRegistry& system();

    /** Returns where the application keeps its own typefaces: "fonts" beside the executable
        (a build or a folder install) and "share/corvane/fonts" beside its "bin" folder. */
    static juce::Array<juce::File> getApplicationFontFolders();
};
