#pragma once

// A worker's running value (a job's progress) handed to the message thread with at most
// one posted call on its way: the worker stores each new value, and only a store that
// finds no call pending asks for one; that call reads whatever value is latest when it
// runs. Listeners then see a subsequence of the stored values, in order, that ends with
// the last one, however fast the worker stores.
//
// Threads: store on the one producing thread, take in the posted call (message thread).
// Give each job its own instance (shared with its posted calls), so a call still on its
// way never carries the next job's value.

#include <atomic>

template <typename Value>
class LatestValuePost
{
public:
    /** Stores the value; returns true when the caller must post a call that takes it. */
    bool store (Value v) noexcept
    {
        latest.store (v);
        return !pending.exchange (true);
    }

    /** Returns the latest value and lets the next store post again. */
    Value take() noexcept
    {
        // Cleared first: a store racing with this read posts once more rather than never.
        pending.store (false);
        return latest.load();
    }

private:
    std::atomic<Value> latest{};
    std::atomic<bool> pending{false};
};
