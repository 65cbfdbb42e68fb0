#pragma once

#include "sync/RetiredThreads.h"

#include <juce_events/juce_events.h>

#include <memory>

/** How long an updater's end waits for its idle thread: it has nothing left to run. */
constexpr int idleWorkerStopWaitMs = 1000;

/** Stops a time-slice thread of an updater: removes its clients (waiting for a slice that
    runs), then asks it to end and waits a bounded time. It is never killed: a kill (the
    framework's stopThread does that after its time-out) tears the thread down in the middle
    of whatever it was doing, and aborts the process; one that has not ended is let go. */
inline void stopIdleWorker (std::unique_ptr<juce::TimeSliceThread>& worker)
{
    stopSliceThread (worker, idleWorkerStopWaitMs);
}
