#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace testing_support
{
/** A fresh directory under the system's temporary folder, removed with everything in it.

    Created with mkdtemp so that test processes running side by side never share one:
    a name merely checked for absence can be taken by another process in between.
*/
struct TempDirectory
{
    explicit TempDirectory (const char* prefix = "corvane-test")
    {
        auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/" + prefix + "-XXXXXX").toStdString();
        if (::mkdtemp (pattern.data()) != nullptr)
            dir = juce::File (pattern);
    }

    ~TempDirectory()
    {
        if (dir != juce::File())
            dir.deleteRecursively();
    }

    TempDirectory (const TempDirectory&) = delete;
    TempDirectory& operator= (const TempDirectory&) = delete;

    juce::File dir;
};
} // namespace testing_support
