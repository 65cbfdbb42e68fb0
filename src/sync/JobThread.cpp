/*
 * Runs queued functions in order on one thread, started by the first job. add pushes under the
 * lock and wakes the loop in run, which takes out one job at a time and calls it unlocked, so a
 * job may itself add more and add never waits for a running one. On destruction the worker goes to
 * stopOrLetGo with its time bound.
 */
#include "sync/JobThread.h"

#include "sync/RetiredThreads.h"

#include <deque>
#include <mutex>

class JobThread::Worker final : public juce::Thread
{
public:
    explicit Worker (const juce::String& name)
        : juce::Thread (name)
    {
    }

    ~Worker() override
    {
        // Freed only once the run has ended: by the owner's bounded wait or by the holder of
        // retired threads.
        jassert (!isThreadRunning());
    }

    void add (std::function<void()> job)
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            jobs.push_back (std::move (job));
            ++outstanding;
        }
        if (!isThreadRunning() && !threadShouldExit())
            startThread();
        notify();
    }

    bool isBusy() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return outstanding > 0;
    }

private:
    void run() override
    {
        for (;;)
        {
            std::function<void()> job;
            {
                const std::lock_guard<std::mutex> hold (lock);
                if (!jobs.empty())
                {
                    job = std::move (jobs.front());
                    jobs.pop_front();
                }
            }
            if (job == nullptr)
            {
                // Asked to end: only once what was queued has run.
                if (threadShouldExit())
                    return;
                // A notify that arrives between the empty check and this wait is not lost: the
                // thread's event stays signalled until a wait consumes it.
                wait (-1);
                continue;
            }
            job();
            job = nullptr; // what it captured goes before it counts as done
            const std::lock_guard<std::mutex> hold (lock);
            --outstanding;
        }
    }

    mutable std::mutex lock;
    std::deque<std::function<void()>> jobs;
    // Queued jobs plus the running one; an empty queue alone would look idle while the last job
    // still runs.
    int outstanding = 0;
};

JobThread::JobThread (const juce::String& name, int stopWait)
    : worker (std::make_unique<Worker> (name))
    , stopWaitMs (stopWait)
{
}

JobThread::~JobThread()
{
    stopOrLetGo (worker, stopWaitMs);
}

void JobThread::add (std::function<void()> job)
{
    if (job != nullptr)
        worker->add (std::move (job));
}

bool JobThread::isBusy() const
{
    return worker->isBusy();
}
