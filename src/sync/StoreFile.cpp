/*
 * Reads a small file whole under a size bound, and copies or moves one aside on the strength of
 * that same read. The state starts as missing, turns unreadable once something exists, and becomes
 * read only after the complete read is checked, so every early return already carries its answer.
 */
#include "sync/StoreFile.h"

#include "sync/FileWriter.h"
#include "sync/RegularFile.h"

StoreFileText readStoreFile (const juce::File& file, juce::int64 maxBytes)
{
    StoreFileText read;
    if (!file.exists())
        return read;
    read.state = StoreFileText::State::unreadable;
    const auto in = openRegularFile (file);
    if (in == nullptr)
        return read;
    const auto size = in->getTotalLength();
    if (size < 0 || size > maxBytes)
        return read;
    // It may grow while it is read: no more than the bound is taken.
    std::string text ((size_t)size, '\0');
    size_t got = 0;
    while (got < text.size())
    {
        const auto n = in->read (text.data() + got, (int)std::min<size_t> (text.size() - got, 1 << 20));
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    // A short read or a length that changed meanwhile leaves the state unreadable, with no partial
    // text.
    if (got != text.size() || in->getStatus().failed() || in->getTotalLength() != size)
        return read;
    read.state = StoreFileText::State::read;
    read.text = std::move (text);
    return read;
}

bool setStoreFileAside (const juce::File& file, const juce::File& backup, juce::int64 maxBytes, FileWriter& writer)
{
    const auto read = readStoreFile (file, maxBytes);
    if (read.state == StoreFileText::State::read)
        return writer.writeAtomically (backup, read.text.data(), read.text.size());
    // A missing file gives false without a move.
    return read.state == StoreFileText::State::unreadable && writer.move (file, backup);
}
