#include "MessageLoop.h"

#include <memory>

namespace testing_support
{
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (!condition())
    {
        const auto left = deadline - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0)
            return condition();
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

bool letTimersTick (int periodMs, int timeoutMs)
{
    struct Probe final : juce::Timer
    {
        void timerCallback() override
        {
            ticked = true;
            stopTimer();
        }
        bool ticked = false;
    } probe;
    probe.startTimer (periodMs);
    return runMessageLoopUntil ([&probe]
                                { return probe.ticked; },
                                timeoutMs);
}
} // namespace testing_support
