#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace testing_support
{
/** Runs the message loop until the condition holds or the time-out passes; returns
    whether the condition held. Call on the message thread (the test's main thread). */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Waits up to timeoutMs, without running the message loop, until the condition (set by
    another thread) holds; returns whether it held. For a test that must leave what is
    posted undelivered, or that runs off the message thread. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop for a short while so posted calls get delivered. */
void pumpMessages (int forMs = 10);

/** Runs the message loop until every message posted before the call has been delivered
    (the queue keeps order, so a message posted last marks the point); returns false when
    that took longer than the time-out. */
bool deliverPostedMessages (int timeoutMs = 5000);

/** Runs the message loop until a timer started now with this interval has fired. The
    framework calls timers in the order they fall due, so by then every timer that was due
    within that interval has been called at least once: the point a test of "no tick did
    anything" waits for. Returns false when it took longer than the time-out. */
bool runTimersDueWithin (int intervalMs, int timeoutMs = 5000);

/** Runs the message loop until `count` (what has arrived so far, e.g. the writes a device
    received) has stayed the same for `quietMs`: the end of a burst that comes in pieces
    over a link, which no fixed pause outlasts on a loaded machine. Returns false when the
    count still changed at the time-out. */
bool runMessageLoopUntilQuiet (const std::function<int()>& count, int quietMs, int timeoutMs = 10000);
} // namespace testing_support
