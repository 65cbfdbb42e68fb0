#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** One wireless unit's exchanges that the message thread asks for, run on a thread of the
    unit's own in the order they were asked, so that a page never waits for the unit's reply
    and a unit that has gone quiet holds up only its own requests.

    Two kinds of job: those that need only what outlives the owner (a write: the registry,
    the unit's id, the request) and those that use the owner itself (a read whose result it
    stores). When the owner goes it retires the queue: its own jobs are dropped, the rest
    still reach the unit, on the queue's thread, without anybody waiting for them.

    Threads: add, addForOwner and runAndWait from any thread; jobs run on the queue's thread,
    which starts with the first job; finish and retire from the owner's thread, before what
    the owner's jobs use goes. */
class UnitExchangeQueue
{
public:
    UnitExchangeQueue();
    /** As finish (unless retired: then nothing). */
    ~UnitExchangeQueue();

    /** Queues job after those queued before it; dropped once finish or retire has begun.
        The job must not use the owner: it may run after the owner has gone. */
    void add (std::function<void()> job);
    /** Queues a job that uses the owner: like add, but dropped when the queue is retired,
        and run while exchanges that wait for the unit give up once retire has begun
        (AbandonableExchanges). */
    void addForOwner (std::function<void()> job);
    /** Runs job after those queued before it and waits for it at most timeoutMs; returns
        whether it ran to its end in that time (it runs here, at once, when called from a
        job or after finish or retire). One not yet begun when the time is up is dropped;
        one that has begun runs on: the job must own all it uses, since the caller may have
        gone by then. */
    bool runAndWait (std::function<void()> job, int timeoutMs);
    /** Whether the calling thread is the queue's. */
    bool isQueueThread() const;
    /** Whether no job is queued or running (always true once retired). */
    bool isIdle() const;
    /** Runs what is queued, then ends the thread and waits for it, a bounded time: a thread
        still running then (a unit that stays quiet) is let go like a retired one, its owner's
        jobs dropped or given up, the others still run. Later jobs are dropped. */
    void finish();
    /** Lets the queue go with its owner, without waiting for the unit: the owner's jobs
        still queued are dropped and one that runs gives up (this waits for it to return),
        then the other jobs still run in order on the queue's thread, and last after them;
        the process's RetiredThreads frees that thread once it has run them. With nothing
        left to run, last runs here, now. Later jobs are dropped. */
    void retire (std::function<void()> last);

private:
    class Worker;
    std::unique_ptr<Worker> worker;

    JUCE_DECLARE_NON_COPYABLE (UnitExchangeQueue)
};
