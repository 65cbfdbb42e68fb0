#pragma once

// The meter of the message-loop gap benchmarks: the longest time between two turns of the
// message loop, which is the time the window cannot answer.

#include "MessageLoop.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>

/** Records the longest time between two turns of the message loop: a 1 ms timer, whose
    callbacks are messages like any other, notes when each arrives. Message thread. */
class LoopGapMeter : private juce::Timer
{
public:
    LoopGapMeter()
    {
        reset();
        startTimer (1);
    }
    ~LoopGapMeter() override { stopTimer(); }

    /** Forgets the gaps seen so far. */
    void reset()
    {
        longestMs = 0;
        lastMs = juce::Time::getMillisecondCounterHiRes();
    }

    /** The longest gap since the last reset, the time since the last turn included. */
    double longestGapMs() const { return std::max (longestMs, juce::Time::getMillisecondCounterHiRes() - lastMs); }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longestMs = std::max (longestMs, now - lastMs);
        lastMs = now;
    }

    double lastMs = 0;
    double longestMs = 0;
};

/** Runs the gesture from the message loop, then the loop until done() holds (at most
    boundMs) and returns the longest gap seen meanwhile. */
inline double longestGapDuring (const std::function<void()>& gesture, const std::function<bool()>& done, int boundMs)
{
    LoopGapMeter meter;
    testing_support::deliverPostedMessages();
    meter.reset();
    bool ran = false;
    juce::MessageManager::callAsync ([&ran, gesture]
                                     {
                                         gesture();
                                         ran = true; });
    testing_support::runMessageLoopUntil ([&]
                                          { return ran && done(); },
                                          boundMs);
    // A few more turns, so a wait that started last is seen too.
    testing_support::deliverPostedMessages();
    return meter.longestGapMs();
}
