#pragma once

// Whether the message thread still answers: a call posted now is delivered within the time,
// while a unit's exchange may still be waiting for its reply.

#include "MessageLoop.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace testing_support
{
inline bool messageThreadAnswersWithin (int ms)
{
    // Shared, so a call delivered after a failed wait finds its flag.
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered]
                                     { delivered->store (true); });
    return runMessageLoopUntil ([delivered]
                                { return delivered->load(); },
                                ms);
}
} // namespace testing_support
