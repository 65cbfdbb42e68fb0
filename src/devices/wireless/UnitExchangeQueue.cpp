#include "devices/wireless/UnitExchangeQueue.h"

#include "devices/HidRequests.h"
#include "sync/RetiredThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <chrono>
#include <iterator>
#include <mutex>

namespace
{
/** How long finishing waits for the queued exchanges before their thread is let go: each
    is bounded by its own time-outs, but a unit that never answers holds a queue of them. */
constexpr int finishWaitMs = 1000;
} // namespace

/** The queue's thread and everything it runs on: kept apart from the queue, so that a
    retired queue's writes can still run after their owner (and the queue) have gone. */
class UnitExchangeQueue::Worker : public juce::Thread
{
public:
    struct Job
    {
        std::function<void()> run;
        bool forOwner = false;
    };

    Worker()
        : juce::Thread ("Unit requests")
    {
    }

    // Freed once its run has ended (finish or retire saw to that).
    ~Worker() override { requestEnd(); }

    void add (Job job)
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (finishing)
            return;
        jobs.push_back (std::move (job));
        if (!isThreadRunning())
            startThread();
        wake.notify_one();
    }

    /** Later jobs are dropped; the thread ends once it has run what is queued. */
    void requestEnd()
    {
        const std::lock_guard<std::mutex> hold (lock);
        finishing = true;
        wake.notify_one();
    }

    /** Drops the owner's jobs still queued and waits until one that runs has given up: an
        exchange looks at the flag at each poll for the reply and at the transaction lock,
        so that is a few milliseconds. The other jobs still run. */
    void dropOwnersJobs (std::unique_lock<std::mutex>& hold, std::deque<Job>& dropped)
    {
        ownerGone = true;
        const auto owners = std::stable_partition (jobs.begin(), jobs.end(), [] (const Job& j)
                                                   { return !j.forOwner; });
        std::move (owners, jobs.end(), std::back_inserter (dropped));
        jobs.erase (owners, jobs.end());
        settled.wait (hold, [this]
                      { return !runningForOwner; });
    }

    mutable std::mutex lock;
    std::condition_variable wake;
    std::condition_variable settled; // a job has returned
    std::deque<Job> jobs;
    bool finishing = false;
    bool running = false;
    bool runningForOwner = false;
    std::atomic<bool> ownerGone{false};

private:
    void run() override
    {
        for (;;)
        {
            Job job;
            {
                std::unique_lock<std::mutex> hold (lock);
                wake.wait (hold, [this]
                           { return !jobs.empty() || finishing; });
                if (jobs.empty())
                    return;
                job = std::move (jobs.front());
                jobs.pop_front();
                running = true;
                runningForOwner = job.forOwner;
            }
            if (job.forOwner)
            {
                const AbandonableExchanges givesUpWhenOwnerGoes (ownerGone);
                if (!ownerGone)
                    job.run();
            }
            else
            {
                job.run();
            }
            job = {};

            const std::lock_guard<std::mutex> hold (lock);
            running = false;
            runningForOwner = false;
            settled.notify_all();
        }
    }
};

UnitExchangeQueue::UnitExchangeQueue()
    : worker (std::make_unique<Worker>())
{
}

UnitExchangeQueue::~UnitExchangeQueue()
{
    finish();
}

void UnitExchangeQueue::add (std::function<void()> job)
{
    if (worker != nullptr)
        worker->add ({std::move (job), false});
}

void UnitExchangeQueue::addForOwner (std::function<void()> job)
{
    if (worker != nullptr)
        worker->add ({std::move (job), true});
}

namespace
{
/** A job that its caller waits for, a bounded time: a job whose caller has given up before it
    began is skipped. */
struct WaitedJob
{
    std::mutex lock;
    std::condition_variable changed;
    bool begun = false, ended = false, abandoned = false;
};
} // namespace

bool UnitExchangeQueue::runAndWait (std::function<void()> job, int timeoutMs)
{
    if (worker == nullptr || isQueueThread())
    {
        job();
        return true;
    }
    auto waited = std::make_shared<WaitedJob>();
    {
        const std::lock_guard<std::mutex> hold (worker->lock);
        if (worker->finishing)
        {
            job();
            return true;
        }
        worker->jobs.push_back ({[waited, job = std::move (job)]
                                 {
                                     {
                                         const std::lock_guard<std::mutex> guard (waited->lock);
                                         if (waited->abandoned)
                                             return;
                                         waited->begun = true;
                                     }
                                     job();
                                     {
                                         const std::lock_guard<std::mutex> guard (waited->lock);
                                         waited->ended = true;
                                     }
                                     waited->changed.notify_all();
                                 },
                                 false});
        if (!worker->isThreadRunning())
            worker->startThread();
        worker->wake.notify_one();
    }
    std::unique_lock<std::mutex> guard (waited->lock);
    if (waited->changed.wait_for (guard, std::chrono::milliseconds (std::max (0, timeoutMs)), [&]
                                  { return waited->ended; }))
        return true;
    // Behind exchanges with a unit that has gone quiet: the caller goes on without it.
    waited->abandoned = true;
    return false;
}

bool UnitExchangeQueue::isQueueThread() const
{
    return worker != nullptr && juce::Thread::getCurrentThread() == worker.get();
}

bool UnitExchangeQueue::isIdle() const
{
    if (worker == nullptr)
        return true;
    const std::lock_guard<std::mutex> hold (worker->lock);
    return worker->jobs.empty() && !worker->running;
}

void UnitExchangeQueue::finish()
{
    if (worker == nullptr)
        return;
    worker->requestEnd();
    if (isQueueThread())
        return;
    // The jobs are never cut off: what a unit that stays quiet still holds after the wait
    // runs on without the owner, which may go.
    if (worker->waitForThreadToExit (finishWaitMs))
        return;
    std::deque<Worker::Job> dropped; // freed once the lock is let go
    {
        std::unique_lock<std::mutex> hold (worker->lock);
        worker->dropOwnersJobs (hold, dropped);
    }
    RetiredThreads::shared().retire (std::move (worker));
}

void UnitExchangeQueue::retire (std::function<void()> last)
{
    if (worker == nullptr)
    {
        if (last)
            last();
        return;
    }
    jassert (!isQueueThread());

    bool left = false;
    std::deque<Worker::Job> dropped; // freed once the lock is let go
    {
        std::unique_lock<std::mutex> hold (worker->lock);
        worker->dropOwnersJobs (hold, dropped);
        left = !worker->finishing && (!worker->jobs.empty() || worker->running);
        if (left)
        {
            if (last)
                worker->jobs.push_back ({std::move (last), false});
            worker->finishing = true;
            worker->wake.notify_one();
        }
    }

    if (!left)
    {
        worker->requestEnd(); // idle: the thread, if any, ends at once
        stopOrLetGo (worker, finishWaitMs);
        if (last)
            last();
        return;
    }
    RetiredThreads::shared().retire (std::move (worker));
}
