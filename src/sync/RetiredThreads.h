#pragma once

// Threads let go by their owner before their run has ended: one held inside a blocking call
// to a peer that has gone quiet ends by itself once it sees the exit request, but its owner
// (a window closing) must not wait for that. Each retired thread is freed on the holder's
// own thread once its run has ended.
//
// Threads: retire from any thread; the holder's thread frees what has ended; waitUntilEmpty
// at exit (or in a test), bounded. A retired thread must no longer reach its old owner:
// whatever it calls back is cleared before it is handed over.

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class RetiredThreads
{
public:
    RetiredThreads() = default;
    /** Waits a bounded time for what is held, then lets go of what still runs. */
    ~RetiredThreads();

    /** The process's holder. */
    static RetiredThreads& shared();

    /** Asks thread to exit and takes it over; frees it at once when its run has ended. */
    void retire (std::unique_ptr<juce::Thread> thread);

    /** Waits up to timeoutMs until every retired thread has ended and been freed; returns
        whether none is left. */
    bool waitUntilEmpty (int timeoutMs) { return waitUntilAtMost (0, timeoutMs); }

    /** Waits up to timeoutMs until at most `count` retired threads are left unfreed; returns
        whether that holds. */
    bool waitUntilAtMost (size_t count, int timeoutMs);

    /** The number of retired threads not yet freed. */
    size_t heldCount() const;

private:
    void reap();

    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<std::unique_ptr<juce::Thread>> held;
    size_t freeing = 0; // taken out of held, being freed
    bool stopping = false;
    std::thread reaper;

    JUCE_DECLARE_NON_COPYABLE (RetiredThreads)
};

/** Asks the thread to exit and waits for it up to timeoutMs; one still running then is
    handed to the process's RetiredThreads and freed once it ends, never killed (a kill
    aborts the process: the framework's thread entry swallows the unwinding). Leaves
    `thread` empty; returns true when the run ended in time. */
bool stopOrLetGo (std::unique_ptr<juce::Thread>& thread, int timeoutMs);

/** The same for a thread of a class of its own. */
template <typename ThreadType>
bool stopOrLetGo (std::unique_ptr<ThreadType>& thread, int timeoutMs)
{
    std::unique_ptr<juce::Thread> taken (thread.release());
    return stopOrLetGo (taken, timeoutMs);
}

/** Removes every client of a time-slice thread (which waits for a slice that runs to return)
    and then stops it as stopOrLetGo does: once idle it calls nobody, so a thread that a
    starved machine keeps from ending is let go instead of killed (the framework's own
    destructor kills after two seconds). Leaves `thread` empty; returns true when it ended
    in time. */
bool stopSliceThread (std::unique_ptr<juce::TimeSliceThread>& thread, int timeoutMs);
