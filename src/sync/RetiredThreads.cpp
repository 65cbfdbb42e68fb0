#include "sync/RetiredThreads.h"

#include <algorithm>
#include <chrono>

namespace
{
/** How often the holder's thread looks whether a retired run has ended. */
constexpr auto reapInterval = std::chrono::milliseconds (10);
/** The longest the holder waits for retired runs when it goes (at exit). */
constexpr int finalWaitMs = 2000;
} // namespace

RetiredThreads::~RetiredThreads()
{
    waitUntilEmpty (finalWaitMs);
    {
        const std::lock_guard<std::mutex> hold (lock);
        stopping = true;
        changed.notify_all();
    }
    if (reaper.joinable())
        reaper.join();
    // A run that still has not ended cannot be freed under its own feet: it is left to the
    // end of the process.
    for (auto& thread : held)
        thread.release();
}

RetiredThreads& RetiredThreads::shared()
{
    static RetiredThreads holder;
    return holder;
}

void RetiredThreads::retire (std::unique_ptr<juce::Thread> thread)
{
    if (thread == nullptr)
        return;
    thread->signalThreadShouldExit();
    if (!thread->isThreadRunning())
        return; // ended: freed here, which costs nothing

    const std::lock_guard<std::mutex> hold (lock);
    held.push_back (std::move (thread));
    if (!reaper.joinable())
        reaper = std::thread ([this]
                              { reap(); });
    changed.notify_all();
}

bool RetiredThreads::waitUntilAtMost (size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> hold (lock);
    return changed.wait_for (hold, std::chrono::milliseconds (std::max (0, timeoutMs)), [this, count]
                             { return held.size() + freeing <= count; });
}

size_t RetiredThreads::heldCount() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return held.size() + freeing;
}

void RetiredThreads::reap()
{
    juce::Thread::setCurrentThreadName ("Retired threads");
    std::unique_lock<std::mutex> hold (lock);
    while (!stopping)
    {
        if (held.empty())
        {
            changed.wait (hold);
            continue;
        }

        std::vector<std::unique_ptr<juce::Thread>> ended;
        for (auto& thread : held)
            if (!thread->isThreadRunning())
                ended.push_back (std::move (thread));
        held.erase (std::remove (held.begin(), held.end(), nullptr), held.end());

        if (!ended.empty())
        {
            // Freed outside the lock: a thread's own clean-up may take a moment.
            freeing += ended.size();
            hold.unlock();
            ended.clear();
            hold.lock();
            freeing = 0;
            changed.notify_all();
            continue;
        }
        changed.wait_for (hold, reapInterval);
    }
}

bool stopOrLetGo (std::unique_ptr<juce::Thread>& thread, int timeoutMs)
{
    if (thread == nullptr)
        return true;
    thread->signalThreadShouldExit();
    thread->notify();
    const bool ended = thread->waitForThreadToExit (std::max (0, timeoutMs));
    if (ended)
        thread.reset();
    else
        RetiredThreads::shared().retire (std::move (thread));
    return ended;
}

bool stopSliceThread (std::unique_ptr<juce::TimeSliceThread>& thread, int timeoutMs)
{
    if (thread == nullptr)
        return true;
    thread->removeAllClients();
    return stopOrLetGo (thread, timeoutMs);
}
