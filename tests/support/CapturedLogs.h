#pragma once

// What a test's gestures wrote to the logs: the application log (the framework's current
// logger, replaced while this lives) and, once `watch` is called, a remote control
// connection's OSC traffic log. For checking that secrets never reach either.

#include "transport/osc/Connection.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

namespace testing_support
{
class CapturedLogs
{
public:
    CapturedLogs()
        : previous (juce::Logger::getCurrentLogger())
    {
        juce::Logger::setCurrentLogger (&application);
    }

    ~CapturedLogs() { juce::Logger::setCurrentLogger (previous); }

    /** Takes the connection's traffic log over (the connection owns the sink; its lines
        land here). */
    void watch (Osc::Connection& connection) { connection.setLogSink (std::make_unique<Forward> (traffic)); }

    /** Every line so far: the application log, then the traffic log. */
    juce::String text() const { return application.text() + "\n" + traffic.text(); }
    juce::String trafficText() const { return traffic.text(); }

private:
    struct Lines : juce::Logger
    {
        void logMessage (const juce::String& line) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            lines.add (line);
        }
        juce::String text() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return lines.joinIntoString ("\n");
        }
        mutable std::mutex lock;
        juce::StringArray lines;
    };

    struct Forward : juce::Logger
    {
        explicit Forward (Lines& l)
            : target (l)
        {
        }
        void logMessage (const juce::String& line) override { target.logMessage (line); }
        Lines& target;
    };

    juce::Logger* previous;
    Lines application, traffic;
};
} // namespace testing_support
