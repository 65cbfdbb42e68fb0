#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <mutex>
#include <optional>

/** A queue of 255-byte sync reports handed between one thread and another. Every
    operation holds the queue's own mutex for that operation only. */
class SyncReportQueue
{
public:
    /** Appends a report at the back. */
    void push (juce::MemoryBlock report);

    /** Takes the oldest report, nothing when the queue is empty. */
    std::optional<juce::MemoryBlock> pop();

    /** Drops every queued report. */
    void clear();

    /** Returns the number of queued reports. */
    size_t size() const;

private:
    mutable std::mutex lock;
    std::deque<juce::MemoryBlock> reports;
};
