#pragma once

#include "sync/FileWriter.h"

#include <functional>

namespace testing_support
{
/** A FileWriter over the real file system whose operations can be made to fail. */
class FailingFileWriter final : public FileWriter
{
public:
    /** Decides per target file whether write() fails; nullptr means never. */
    std::function<bool (const juce::File&)> failWrite;
    /** Decides per source file whether move() fails; nullptr means never. */
    std::function<bool (const juce::File&)> failMove;
    int writes = 0;
    int moves = 0;

    bool write (const juce::File& file, const void* data, size_t numBytes) override
    {
        ++writes;
        if (failWrite && failWrite (file))
        {
            // A failed write may leave a partial file behind, as a full disk would.
            FileWriter::system().write (file, data, numBytes / 2);
            return false;
        }
        return FileWriter::system().write (file, data, numBytes);
    }

    bool move (const juce::File& from, const juce::File& to) override
    {
        ++moves;
        if (failMove && failMove (from))
            return false;
        return FileWriter::system().move (from, to);
    }

    bool remove (const juce::File& file) override { return FileWriter::system().remove (file); }
};
} // namespace testing_support
