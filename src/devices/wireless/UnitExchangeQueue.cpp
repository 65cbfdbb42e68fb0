#include "devices/wireless/UnitExchangeQueue.h"

#include <future>

UnitExchangeQueue::UnitExchangeQueue()
    : juce::Thread ("Unit requests")
{
}

UnitExchangeQueue::~UnitExchangeQueue()
{
    finish();
}

void UnitExchangeQueue::add (std::function<void()> job)
{
    const std::lock_guard<std::mutex> hold (lock);
    if (finishing)
        return;
    jobs.push_back (std::move (job));
    if (!isThreadRunning())
        startThread();
    wake.notify_one();
}

void UnitExchangeQueue::runAndWait (const std::function<void()>& job)
{
    if (isQueueThread())
    {
        job();
        return;
    }
    std::promise<void> ran;
    auto done = ran.get_future();
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (finishing)
        {
            job();
            return;
        }
        jobs.push_back ([&job, &ran]
                        {
                            job();
                            ran.set_value(); });
        if (!isThreadRunning())
            startThread();
        wake.notify_one();
    }
    done.wait();
}

bool UnitExchangeQueue::isQueueThread() const
{
    return juce::Thread::getCurrentThread() == this;
}

bool UnitExchangeQueue::isIdle() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return jobs.empty() && !running;
}

void UnitExchangeQueue::finish()
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (finished)
            return;
        finishing = true;
        finished = true;
        wake.notify_one();
    }
    // The jobs are bounded by the exchanges' own time-outs: never cut one off.
    if (isThreadRunning())
        stopThread (-1);
}

void UnitExchangeQueue::run()
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> hold (lock);
            wake.wait (hold, [this]
                       { return !jobs.empty() || finishing; });
            if (jobs.empty())
                return;
            job = std::move (jobs.front());
            jobs.pop_front();
            running = true;
        }
        job();
        const std::lock_guard<std::mutex> hold (lock);
        running = false;
    }
}
