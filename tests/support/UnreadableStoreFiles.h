#pragma once

// What may stand where the program keeps one of its own files, for the tests of its stores:
// a named pipe (a read of it waits for good) or a file of the bytes given, and the check
// that what was set aside is that thing whole.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace testing_support
{
enum class StoreFileShape
{
    pipe,
    file
};

/** Puts a named pipe, or a file holding `text`, at `file`; false when that failed. */
inline bool placeStoreFile (const juce::File& file, StoreFileShape shape, const std::string& text)
{
    if (shape == StoreFileShape::pipe)
        return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
    return file.replaceWithData (text.data(), text.size());
}

/** Succeeds when `kept` is what placeStoreFile put there: the pipe itself, or a file of the
    text's size. */
inline ::testing::AssertionResult keptWhole (const juce::File& kept, StoreFileShape shape, const std::string& text)
{
    struct stat info = {};
    if (::stat (kept.getFullPathName().toRawUTF8(), &info) != 0)
        return ::testing::AssertionFailure() << kept.getFullPathName() << " is missing";
    if (shape == StoreFileShape::pipe)
        return S_ISFIFO (info.st_mode) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the pipe itself is not what was kept";
    if ((size_t)info.st_size != text.size())
        return ::testing::AssertionFailure() << "kept " << (long long)info.st_size << " bytes of " << text.size();
    return ::testing::AssertionSuccess();
}
} // namespace testing_support
