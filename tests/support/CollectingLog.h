#pragma once

// A log sink that keeps every line it is given (a connection's traffic log, or the
// application's log), safe to fill from any thread.

#include <juce_core/juce_core.h>

#include <mutex>

namespace testing_support
{
struct CollectingLog : juce::Logger
{
    void logMessage (const juce::String& line) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.add (line);
    }

    /** Returns every line so far, joined by newlines. */
    juce::String text()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return lines.joinIntoString ("\n");
    }

    juce::StringArray lines;
    std::mutex lock;
};
} // namespace testing_support
