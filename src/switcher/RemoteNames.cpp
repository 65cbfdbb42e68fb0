/*
 * Turns listing lines and typed text into names and paths. parseLongEntry accepts a name only
 * after the same check that childPath applies, and its items hold name and extension apart.
 * makeUniqueRemoteName compares both parts before joining them. The functions share no state.
 */
#include "switcher/RemoteNames.h"

namespace
{
int lastSeparator (const juce::String& path)
{
    return std::max (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
}
} // namespace

bool isSafeRemoteName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.startsWith ("._"))
        return false;
    return !name.containsAnyOf ("/\\");
}

juce::String childPath (const juce::String& folder, const juce::String& name)
{
    return isSafeRemoteName (name) ? folder + name : juce::String();
}

std::optional<ZantorSftpItem> parseLongEntry (const juce::String& longEntry)
{
    if (longEntry.isEmpty())
        return std::nullopt;

    juce::StringArray tokens;
    tokens.addTokens (longEntry, " \n\r\t", "\"");

    // Permissions, then seven non-empty fields: links, owner, group, size, month, day, time.
    int index = 1;
    for (int field = 0; field < 7; ++field)
    {
        // A run of blanks yields empty tokens, which must not count as fields.
        while (index < tokens.size() && tokens[index].isEmpty())
            ++index;
        if (index >= tokens.size())
            return std::nullopt;
        ++index;
    }

    juce::String fileName;
    // Empty tokens are kept here, so a run of blanks inside a name survives.
    for (; index < tokens.size(); ++index)
        fileName << tokens[index] << " ";
    fileName = fileName.trim();

    if (!isSafeRemoteName (fileName) || fileName.containsChar (0))
        return std::nullopt;

    ZantorSftpItem item;
    if (longEntry.startsWithChar ('d'))
    {
        item.name = fileName;
        return item;
    }

    const auto dot = fileName.lastIndexOfChar ('.');
    // A name without a dot goes whole into the extension: README leaves the name empty, while
    // a.tar.gz splits into a.tar and .gz.
    item.extension = dot < 0 ? fileName : fileName.substring (dot);
    item.name = fileName.substring (0, fileName.lastIndexOf (item.extension));
    return item;
}

juce::String makeUniqueRemoteName (const std::vector<ZantorSftpItem>& items, const juce::String& baseName,
                                   const juce::String& extension)
{
    auto taken = [&] (const juce::String& name)
    {
        return std::any_of (items.begin(), items.end(), [&] (const ZantorSftpItem& item)
                            { return item.extension == extension && item.name == name; });
    };

    auto name = baseName;
    for (int n = 1; taken (name); ++n)
        name = baseName + juce::String::formatted (" (%d)", n);
    return extension.isEmpty() ? name : name + extension;
}

juce::String cleanTypedName (const juce::String& typed)
{
    // Separators go first: taking them out of "./." leaves "..", which the loop then removes.
    auto name = typed.removeCharacters (juce::String ("/\\"));
    while (name.contains (".."))
        name = name.replace ("..", "");
    return name.trim();
}

juce::String localExtensionOf (const juce::String& path)
{
    const auto dot = path.lastIndexOfChar ('.');
    // In /a.b/c the dot at 2 lies before the separator at 4, so the result is empty; with neither
    // present, both are -1.
    return dot > lastSeparator (path) ? path.substring (dot) : juce::String();
}

juce::String localNameOf (const juce::String& path)
{
    return path.substring (lastSeparator (path) + 1);
}
