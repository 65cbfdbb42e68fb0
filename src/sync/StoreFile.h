#pragma once

// The program's own small files (its stores of names, colours and mixes) are read whole at
// once and parsed in memory; what lies in their place may be anything a user or another
// program put there, so each is read through a regular-file open and under a size bound, and
// one that cannot be read is set aside whole, never read again to do so.

#include <juce_core/juce_core.h>

#include <string>

class FileWriter;

/** What reading one of the program's own files found. */
struct StoreFileText
{
    enum class State
    {
        /** Nothing is there. */
        missing,
        /** `text` holds the file whole. */
        read,
        /** Something is there that was not read: no regular file (a named pipe or a device
            would hold the read for good), a file over the bound, or a failed read. */
        unreadable
    };
    State state = State::missing;
    std::string text;
};

/** Reads the file whole when it is a regular file of at most `maxBytes`. */
StoreFileText readStoreFile (const juce::File& file, juce::int64 maxBytes);

/** Puts a store file that could not be read in use aside at `backup`, nothing of it lost:
    its bytes are copied there when it is a regular file of at most `maxBytes`, otherwise it is
    moved there as it is. Returns false when neither worked (the file then stays). */
bool setStoreFileAside (const juce::File& file, const juce::File& backup, juce::int64 maxBytes, FileWriter& writer);
