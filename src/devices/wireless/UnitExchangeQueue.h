#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

/** One wireless unit's exchanges that the message thread asks for, run on a thread of the
    unit's own in the order they were asked, so that a page never waits for the unit's reply
    and a unit that has gone quiet holds up only its own requests.

    Threads: add and runAndWait from any thread; jobs run on the queue's thread, which starts
    with the first job; finish from the owner's thread, before what the jobs use goes. */
class UnitExchangeQueue : private juce::Thread
{
public:
    UnitExchangeQueue();
    /** Runs what is still queued, then ends the thread. */
    ~UnitExchangeQueue() override;

    /** Queues job after those queued before it; dropped once finish has begun. */
    void add (std::function<void()> job);
    /** Runs job after those queued before it and returns when it has run (at once when
        called from a job, or after finish). */
    void runAndWait (const std::function<void()>& job);
    /** Whether the calling thread is the queue's. */
    bool isQueueThread() const;
    /** Whether no job is queued or running. */
    bool isIdle() const;
    /** Runs what is queued, then ends the thread and waits for it. Later jobs are dropped. */
    void finish();

private:
    void run() override;

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool finishing = false;
    bool finished = false;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (UnitExchangeQueue)
};
