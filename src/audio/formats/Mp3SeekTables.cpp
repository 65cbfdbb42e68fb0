/*
 * Holds scanned tables in one process-wide list ordered by use: a lookup moves its hit to the
 * front, and a store drops entries from the back once there are more than eight.
 */
#include "audio/formats/Mp3SeekTables.h"

#include <list>
#include <mutex>

namespace velk::mp3SeekTables
{
namespace
{
// A two-hour file's table is about 1 MB; a few cover the files a user moves between.
constexpr size_t kept = 8;

struct Entry
{
    juce::String path;
    juce::int64 size = 0;
    juce::int64 modified = 0;
    std::shared_ptr<const std::vector<uint32_t>> table;
};

std::mutex lock;
std::list<Entry> entries; // most recently used first

Entry describe (const juce::File& file)
{
    return {file.getFullPathName(), file.getSize(), file.getLastModificationTime().toMilliseconds(), nullptr};
}
} // namespace

std::shared_ptr<const std::vector<uint32_t>> find (const juce::File& file)
{
    // The file is queried before the lock is taken, so slow disk access does not hold up other
    // threads.
    const auto now = describe (file);
    std::lock_guard<std::mutex> guard (lock);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->path == now.path && it->size == now.size && it->modified == now.modified)
        {
            entries.splice (entries.begin(), entries, it);
            return entries.front().table;
        }
    return nullptr;
}

void keep (const juce::File& file, std::shared_ptr<const std::vector<uint32_t>> table)
{
    auto entry = describe (file);
    entry.table = std::move (table);
    std::lock_guard<std::mutex> guard (lock);
    // Only the path is compared, so a table for an older size or time of this file is replaced and
    // one path never takes two places.
    entries.remove_if ([&entry] (const Entry& e)
                       { return e.path == entry.path; });
    entries.push_front (std::move (entry));
    while (entries.size() > kept)
        entries.pop_back();
}

void clear()
{
    std::lock_guard<std::mutex> guard (lock);
    entries.clear();
}
} // namespace velk::mp3SeekTables
