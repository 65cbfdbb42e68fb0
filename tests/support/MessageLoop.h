#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace testing_support
{
/** Runs the message loop until the condition holds or the time-out passes; returns
    whether the condition held. Call on the message thread (the test's main thread). */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop for a short while so posted calls get delivered. */
void pumpMessages (int forMs = 10);

/** Runs the message loop until every message posted before the call has been delivered
    (the queue keeps order, so a message posted last marks the point); returns false when
    that took longer than the time-out. */
bool deliverPostedMessages (int timeoutMs = 5000);

/** Runs the message loop until every juce::Timer running now with a period of at most
    `periodMs` has ticked at least once since the call; returns false when that took longer
    than the time-out. A probe timer of that period ticks after them: the timer queue is
    ordered by when each timer is due, and a new timer goes behind those due as soon. */
bool letTimersTick (int periodMs, int timeoutMs = 5000);
} // namespace testing_support
