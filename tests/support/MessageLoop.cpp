/*
 * Polls a condition against a deadline on the millisecond counter. runMessageLoopUntil dispatches
 * messages between checks, and the marker, timer and quiet waits each hand it a condition of their
 * own; waitUntil sleeps instead, so posted messages stay queued.
 */
#include "MessageLoop.h"

#include <memory>

namespace testing_support
{
bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!condition())
    {
        // One last look, so a condition that came true during the final sleep still counts.
        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return condition();
        juce::Thread::sleep (1);
    }
    return true;
}

bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (!condition())
    {
        const auto left = deadline - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0)
            return condition();
        // Slices of at most 5 ms keep the condition checked often: with 12.7 ms left the loop runs
        // for 5, with 2.7 left for 2.
        mm->runDispatchLoopUntil ((int)juce::jmin (5.0, left));
    }
    return true;
}

void pumpMessages (int forMs)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (forMs);
}

bool deliverPostedMessages (int timeoutMs)
{
    // Shared: a marker delivered after the time-out must not write to a gone flag.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered]
                                     { *delivered = true; });
    return runMessageLoopUntil ([delivered]
                                { return *delivered; },
                                timeoutMs);
}

bool runTimersDueWithin (int intervalMs, int timeoutMs)
{
    struct Marker final : juce::Timer
    {
        bool fired = false;
        void timerCallback() override
        {
            fired = true;
            stopTimer();
        }
    };

    Marker marker;
    marker.startTimer (intervalMs);
    // The interval comes on top of the time-out: 250 and 5000 wait up to 5250 ms.
    return runMessageLoopUntil ([&marker]
                                { return marker.fired; },
                                intervalMs + timeoutMs);
}

bool runMessageLoopUntilQuiet (const std::function<int()>& count, int quietMs, int timeoutMs)
{
    int last = count();
    auto changedAt = juce::Time::getMillisecondCounterHiRes();
    return runMessageLoopUntil ([&]
                                {
        const int now = count();
        // A change down counts like one up and restarts the quiet span: with quietMs 200, a change
        // seen at 150 ms puts the earliest success at 350.
        if (now != last)
            last = now, changedAt = juce::Time::getMillisecondCounterHiRes();
        return juce::Time::getMillisecondCounterHiRes() - changedAt >= quietMs; },
                                timeoutMs);
}
} // namespace testing_support
