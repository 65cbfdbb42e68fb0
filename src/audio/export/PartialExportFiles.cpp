#include "audio/export/PartialExportFiles.h"

#include <mutex>
#include <set>

namespace
{
std::mutex openPartialsLock;
std::set<juce::String> openPartials; // full paths, guarded by openPartialsLock

bool isOpenPartial (const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (openPartialsLock);
    return openPartials.count (path) != 0;
}

/** Returns the part of the text from `from` on that is a run of digits (possibly empty). */
int digitsAt (const juce::String& text, int from)
{
    int end = from;
    while (end < text.length() && juce::CharacterFunctions::isDigit (text[end]))
        ++end;
    return end - from;
}
} // namespace

juce::File partialExportFile (const juce::File& finished)
{
    if (finished == juce::File())
        return {};
    const auto part = finished.getSiblingFile ("." + finished.getFileNameWithoutExtension() + ".partial" + finished.getFileExtension());
    // One left by a run that ended without cleaning up is not ours to write into.
    return part.exists() ? part.getNonexistentSibling (false) : part;
}

bool isPartialExportName (const juce::String& fileName)
{
    // ".<take>.partial[N].<wav|mp3|rsk>", the side file's write adding ".tmp-<hex>".
    if (!fileName.startsWithChar ('.'))
        return false;
    const int at = fileName.lastIndexOf (".partial");
    if (at <= 1)
        return false;
    int rest = at + 8;
    rest += digitsAt (fileName, rest);
    auto tail = fileName.substring (rest);
    if (const int tmp = tail.indexOf (".tmp-"); tmp >= 0)
    {
        if (!tail.substring (tmp + 5).containsOnly ("0123456789abcdefABCDEF") || tail.length() == tmp + 5)
            return false;
        tail = tail.substring (0, tmp);
    }
    return tail == ".wav" || tail == ".mp3" || tail == ".rsk";
}

void noteOpenPartialExport (const juce::String& path)
{
    if (path.isEmpty())
        return;
    const std::lock_guard<std::mutex> guard (openPartialsLock);
    openPartials.insert (path);
}

void forgetOpenPartialExport (const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (openPartialsLock);
    openPartials.erase (path);
}

int removeStalePartialExports (const juce::File& folder)
{
    if (folder == juce::File() || !folder.isDirectory())
        return 0;
    juce::Array<juce::File> stale;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*.partial*", juce::File::findFiles))
        if (isPartialExportName (entry.getFile().getFileName()))
            stale.add (entry.getFile());

    int removed = 0;
    for (const auto& file : stale)
    {
        // An MP3's side file belongs to its MP3: it stays while that one is open.
        auto owner = file.getFullPathName();
        if (const int tmp = owner.lastIndexOf (".tmp-"); tmp > 0)
            owner = owner.substring (0, tmp);
        if (owner.endsWith (".rsk"))
            owner = owner.dropLastCharacters (4) + ".mp3";
        if (isOpenPartial (file.getFullPathName()) || isOpenPartial (owner))
            continue;
        if (file.deleteFile())
            ++removed;
    }
    return removed;
}
