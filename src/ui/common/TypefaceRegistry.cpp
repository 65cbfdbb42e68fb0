/*
 * Lists the typefaces the framework finds and, on Linux and BSD, has it scan further folders, each
 * at most once per registry.
 */
#include "ui/common/TypefaceRegistry.h"

namespace
{
class FrameworkTypefaceRegistry final : public TypefaceRegistry
{
public:
    juce::StringArray getTypefaceNames() override { return juce::Font::findAllTypefaceNames(); }

    void addFontFolder (const juce::File& folder) override
    {
        // A missing folder is not remembered, so it can still be added once it exists.
        if (!folder.isDirectory() || added.contains (folder))
            return;
        // A restart of the application adds its folders again; the framework would list
        // every face once more.
        added.add (folder);
#if JUCE_LINUX || JUCE_BSD
        juce::Typeface::scanFolderForFonts (folder);
#endif
    }

private:
    juce::Array<juce::File> added;
};
} // namespace

TypefaceRegistry& TypefaceRegistry::system()
{
    // Built on first use and kept until the process ends, as is its list of added folders.
    static FrameworkTypefaceRegistry registry;
    return registry;
}

juce::Array<juce::File> TypefaceRegistry::getApplicationFontFolders()
{
    const auto executableFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    // An executable in /opt/x/bin gives /opt/x/bin/fonts and /opt/x/share/corvane/fonts.
    return {executableFolder.getChildFile ("fonts"),
            executableFolder.getSiblingFile ("share").getChildFile ("corvane").getChildFile ("fonts")};
}
