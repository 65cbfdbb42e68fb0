#pragma once

// A file check held as a stalled drive would hold its read: `hold` (handed to a seam that
// runs on the checking thread) waits until the test releases it, bounded, so a check made
// on the message thread fails the test rather than hanging it. The destructor releases,
// so a test that fails early leaves no thread waiting.

#include "MessageLoop.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace testing_support
{
struct HeldCheck
{
    struct Gate
    {
        juce::WaitableEvent entered{true};
        juce::WaitableEvent released{true};
        std::atomic<bool> onMessageThread{false};
    };

    ~HeldCheck() { gate->released.signal(); }

    /** What the seam calls on the checking thread: waits for release (20 s at most). */
    std::function<void()> hold() const
    {
        return [g = gate]
        {
            if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                g->onMessageThread = true;
            g->entered.signal();
            g->released.wait (20000);
        };
    }

    /** Waits until a check has reached the hold. */
    bool waitUntilHeld (int timeoutMs = 10000) { return gate->entered.wait (timeoutMs); }
    void release() { gate->released.signal(); }
    bool heldOnMessageThread() const { return gate->onMessageThread.load(); }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

/** Returns true once a message posted now has been delivered: the window answers. */
inline bool windowAnswers()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered]
                                     { *delivered = true; });
    return runMessageLoopUntil ([delivered]
                                { return *delivered; });
}
} // namespace testing_support
