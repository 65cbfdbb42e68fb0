#include "devices/wireless/UnitExchangeQueue.h"

#include "devices/HidRequests.h"
#include "sync/RetiredThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <iterator>
#include <mutex>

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

    ~Worker() override { end(); }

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

    /** Runs what is queued, then ends the thread and waits for it. */
    void end()
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            finishing = true;
            wake.notify_one();
        }
        // The jobs are bounded by the exchanges' own time-outs: never cut one off.
        if (isThreadRunning() && juce::Thread::getCurrentThread() != this)
            stopThread (-1);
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

void UnitExchangeQueue::runAndWait (const std::function<void()>& job)
{
    if (worker == nullptr || isQueueThread())
    {
        job();
        return;
    }
    std::promise<void> ran;
    auto done = ran.get_future();
    {
        const std::lock_guard<std::mutex> hold (worker->lock);
        if (worker->finishing)
        {
            job();
            return;
        }
        // The caller waits for it: it may use the owner, which cannot go meanwhile.
        worker->jobs.push_back ({[&job, &ran]
                                 {
                                     job();
                                     ran.set_value();
                                 },
                                 false});
        if (!worker->isThreadRunning())
            worker->startThread();
        worker->wake.notify_one();
    }
    done.wait();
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
    if (worker != nullptr)
        worker->end();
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
        worker->ownerGone = true;
        auto& jobs = worker->jobs;
        const auto owners = std::stable_partition (jobs.begin(), jobs.end(), [] (const Worker::Job& j)
                                                   { return !j.forOwner; });
        std::move (owners, jobs.end(), std::back_inserter (dropped));
        jobs.erase (owners, jobs.end());
        // An owner's job that runs gives up at its next wait for the unit.
        worker->settled.wait (hold, [this]
                              { return !worker->runningForOwner; });
        left = !worker->finishing && (!worker->jobs.empty() || worker->running);
        if (left)
        {
            if (last)
                jobs.push_back ({std::move (last), false});
            worker->finishing = true;
            worker->wake.notify_one();
        }
    }

    if (!left)
    {
        worker->end(); // idle: the thread, if any, ends at once
        worker.reset();
        if (last)
            last();
        return;
    }
    RetiredThreads::shared().retire (std::move (worker));
}
