#pragma once

// Jobs run one after the other on a thread of their own, for work that may take long on a
// slow drive (deleting a folder, decoding a picture). The owner never waits for them past a
// bound: when it goes, the jobs still queued get that long to end, then the thread is let go
// and finishes them alone, so a delete the user confirmed still happens.
//
// Threads: add from any thread. A job must not reach its owner directly (it may run after
// the owner has gone): it captures what it needs and posts back through a guard.

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

class JobThread
{
public:
    /** name: the thread's name (at most 15 characters show). stopWaitMs: how long the owner's
        destruction waits for the queued jobs before letting the thread go on alone. */
    JobThread (const juce::String& name, int stopWaitMs);
    ~JobThread();

    /** Queues a job; the thread starts with the first one. */
    void add (std::function<void()> job);

    /** Returns true while a job is queued or running. */
    bool isBusy() const;

private:
    class Worker;
    std::unique_ptr<Worker> worker;
    const int stopWaitMs;

    JUCE_DECLARE_NON_COPYABLE (JobThread)
};
