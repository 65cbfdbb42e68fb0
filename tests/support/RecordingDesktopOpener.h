#pragma once

#include "sync/DesktopOpener.h"

namespace testing_support
{
/** A desktop opener that records what it is handed and starts nothing. It accepts only the
    web addresses the real opener would take. */
struct RecordingDesktopOpener final : DesktopOpener
{
    bool openFolder (const juce::File& folder) override
    {
        folders.add (folder.getFullPathName());
        return true;
    }

    bool openWebAddress (const juce::String& address) override
    {
        if (!isOpenableWebAddress (address))
            return false;
        addresses.add (address);
        return true;
    }

    juce::StringArray folders, addresses;
};
} // namespace testing_support
