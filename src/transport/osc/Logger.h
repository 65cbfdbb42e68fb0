#pragma once

#include "sync/Clock.h"

#include <juce_osc/juce_osc.h>

#include <memory>
#include <mutex>

namespace Osc
{
/** Returns the time prefix of a log line: "3:07:09pm.41: " (12-hour clock, then milliseconds). */
juce::String formatLogTimePrefix (juce::Time time);

/** Returns true for the frequent addresses ("/diskStatus", "/meters", "/inputPresent"
    and everything below them by prefix) that are never logged. */
bool isUnloggedAddress (const juce::String& address);

/** Returns true for addresses whose arguments are secrets and are never logged. */
bool isSecretAddress (const juce::String& address);

/** Returns the text of a message's log line without the time prefix, e.g.
    "[Send] /x 5 0.5"; empty for addresses that are not logged. */
juce::String formatMessageLine (const juce::OSCMessage& message, bool sent);

/** Formats OSC traffic into lines and hands them to an optional sink; the logging base
    of every OSC connection. Without a sink nothing is formatted. */
class Logger
{
public:
    /** The clock gives the wall time of each line. */
    explicit Logger (Clock& clock = Clock::system());
    virtual ~Logger();

    /** Logs one message as sent or received (arguments of secret addresses redacted). */
    void logMessage (const juce::OSCMessage& message, bool sent);

    /** Logs a bundle as one line; its content is not logged. */
    void logBundle (const juce::OSCBundle& bundle, bool sent);

    /** Adds the time prefix and hands the line to the sink; does nothing without one. */
    void write (const juce::String& text);

    /** Installs (or with nullptr removes) the sink; the logger owns it. Sinks get lines
        from every sending thread, one at a time. */
    void setLogSink (std::unique_ptr<juce::Logger> sink);

    /** Returns true when a sink is installed. */
    bool hasLogSink() const;

private:
    Clock& clock;
    mutable std::mutex sinkLock;
    std::unique_ptr<juce::Logger> sink;

    JUCE_DECLARE_NON_COPYABLE (Logger)
};
} // namespace Osc
