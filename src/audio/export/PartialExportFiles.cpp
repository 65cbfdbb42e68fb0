#include "audio/export/PartialExportFiles.h"

#include <cerrno>

namespace
{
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

std::unique_ptr<HeldFile> createPartialExportFile (const juce::File& finished)
{
    // Another export may take the free name between the look and the make: the next one then.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const auto part = partialExportFile (finished);
        if (part == juce::File())
        {
            errno = EINVAL;
            return nullptr;
        }
        if (auto held = HeldFile::create (part))
            return held;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

int removeStalePartialExports (const juce::File& folder)
{
    return removeUnheldFiles (folder, ".*.partial*", [] (const juce::File& file)
                              {
                                  const auto name = file.getFileName();
                                  if (!isPartialExportName (name))
                                      return juce::File();
                                  // An MP3's side file belongs to its MP3: it stays while that one is written.
                                  auto owner = name;
                                  if (const int tmp = owner.lastIndexOf (".tmp-"); tmp > 0)
                                      owner = owner.substring (0, tmp);
                                  if (owner.endsWith (".rsk"))
                                      owner = owner.dropLastCharacters (4) + ".mp3";
                                  return file.getSiblingFile (owner); });
}
