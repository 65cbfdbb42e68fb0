#include "MessageLoop.h"

namespace testing_support
{
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        const auto left = deadline - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0)
            return condition();
        mm->runDispatchLoopUntil ((int) juce::jmin (5.0, left));
    }
    return true;
}

void pumpMessages (int forMs)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (forMs);
}
} // namespace testing_support
