#pragma once

#include <juce_events/juce_events.h>

/** Stops a time-slice thread whose clients have all been removed (so it is idle) by
    asking it to end and waiting for it. It is never killed: a kill on a starved machine
    (the framework's stopThread does that after its time-out) tears the thread down in the
    middle of whatever it was doing. */
inline void stopIdleWorker (juce::TimeSliceThread& worker)
{
    worker.removeAllClients();
    worker.signalThreadShouldExit();
    worker.notify();
    worker.waitForThreadToExit (-1);
}
