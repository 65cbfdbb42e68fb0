/*
 * A mutex-guarded first-in, first-out queue whose pop returns at once when empty instead of
 * waiting for a report.
 */
#include "transport/hid/SyncReportQueue.h"

void SyncReportQueue::push (juce::MemoryBlock report)
{
    const std::lock_guard<std::mutex> guard (lock);
    reports.push_back (std::move (report));
}

std::optional<juce::MemoryBlock> SyncReportQueue::pop()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Testing and taking under one lock stops another consumer emptying the deque in between.
    if (reports.empty())
        return std::nullopt;

    auto report = std::move (reports.front());
    reports.pop_front();
    return report;
}

void SyncReportQueue::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    reports.clear();
}

size_t SyncReportQueue::size() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return reports.size();
}
