/*
 * Shares out a file's bytes as half-open ranges, with each fetcher's position moving from its
 * range's start towards its end. A fetcher is added by cutting another's rest in two, reports its
 * bytes through arrived(), and asks next() for more once bytesLeft() is zero. A cut only lowers
 * the owner's end, which the owner finds out at its next call. At the end written() and whole()
 * settle whether the pieces make up the file. The private helpers take no lock: their callers
 * already hold it, and it is not recursive.
 */
#include "switcher/TransferRanges.h"

#include <algorithm>
#include <chrono>

// A split of 0 is raised to 1: otherwise a rest of one byte would pass the test 1 / 2 >= 0 and be
// handed over from the owner's own position, leaving the owner nothing.
TransferRanges::TransferRanges (uint64_t fileSize, uint64_t split, double quietMs)
    : size (fileSize)
    , minimumSplit (std::max<uint64_t> (1, split))
    , takeOverMs (quietMs)
{
}

int TransferRanges::addFirst (double nowMs)
{
    const std::lock_guard<std::mutex> hold (lock);
    Fetcher first;
    first.lastByteMs = nowMs;
    fetchers.push_back (first);
    // A fetcher's number is its index in fetchers; none is ever erased, so numbers stay valid.
    return (int)fetchers.size() - 1;
}

uint64_t TransferRanges::restOf (const Fetcher& f) const
{
    // When neither the range's end nor the size is known the rest counts as 0, so such a range is
    // never halved, only taken over whole by next().
    if (f.atEnd)
        return 0;
    // A range to the end of the file is judged by the size the server told.
    const auto end = f.range.end == toEnd ? (size == toEnd ? 0 : size) : f.range.end;
    return end > f.position ? end - f.position : 0;
}

bool TransferRanges::rangeDone (const Fetcher& f) const
{
    return f.atEnd || (f.range.end != toEnd && f.position >= f.range.end);
}

int TransferRanges::largestRest (int self) const
{
    int found = -1;
    uint64_t largest = 0;
    // Stopped fetchers are passed over, rests of 0 are never chosen, and of equal rests the lowest
    // number wins. A self of -1 excludes nobody.
    for (int i = 0; i < (int)fetchers.size(); ++i)
        if (i != self && fetchers[(size_t)i].fetching && restOf (fetchers[(size_t)i]) > largest)
        {
            largest = restOf (fetchers[(size_t)i]);
            found = i;
        }
    return found;
}

int TransferRanges::addFetcher (double nowMs, Range& range)
{
    const std::lock_guard<std::mutex> hold (lock);
    const int victim = largestRest (-1);
    if (victim < 0 || endedShort)
        return -1;
    auto& v = fetchers[(size_t)victim];
    const auto rest = restOf (v);
    if (rest / 2 < minimumSplit)
        return -1;
    // With position 100, size 1000 and an open end, the rest is 900: the new range is [550, toEnd)
    // and the victim keeps [100, 550). The open end moves on with the upper half, so one range
    // still reads until the server ends the file.
    range = {v.position + rest / 2, v.range.end};
    v.range.end = range.start;
    Fetcher added;
    added.range = range;
    added.position = range.start;
    added.lastByteMs = nowMs;
    // This may move the vector's elements, so v must not be used from here on.
    fetchers.push_back (added);
    return (int)fetchers.size() - 1;
}

uint64_t TransferRanges::bytesLeft (int fetcher) const
{
    const std::lock_guard<std::mutex> hold (lock);
    const auto& f = fetchers.at ((size_t)fetcher);
    if (f.atEnd)
        return 0;
    // The told size is not used as a limit here, so a file longer than told is still read to its
    // real end.
    if (f.range.end == toEnd)
        return toEnd;
    return f.range.end > f.position ? f.range.end - f.position : 0;
}

uint64_t TransferRanges::positionOf (int fetcher) const
{
    const std::lock_guard<std::mutex> hold (lock);
    return fetchers.at ((size_t)fetcher).position;
}

uint64_t TransferRanges::arrived (int fetcher, uint64_t bytes, double nowMs)
{
    uint64_t taken = 0;
    {
        const std::lock_guard<std::mutex> hold (lock);
        auto& f = fetchers.at ((size_t)fetcher);
        // Bytes past an end that was lowered meanwhile are not counted: at position 500 in a range
        // cut to end at 550, 100 arriving bytes give a room of 50, and 50 is returned.
        const auto room = f.atEnd ? 0 : f.range.end == toEnd ? bytes
                                                             : (f.range.end > f.position ? f.range.end - f.position : 0);
        taken = std::min (bytes, room);
        f.position += taken;
        if (taken > 0)
            f.lastByteMs = nowMs;
    }
    changed.notify_all();
    return taken;
}

void TransferRanges::endOfFile (int fetcher)
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        auto& f = fetchers.at ((size_t)fetcher);
        // Only the range with the open end can tell where the file ends. An end met exactly at a
        // bounded range's own end changes neither value.
        if (f.range.end == toEnd)
            fileEnd = f.position;
        else if (f.position < f.range.end)
            endedShort = true; // bytes another fetcher was told of are not there
        f.atEnd = true;
    }
    changed.notify_all();
}

void TransferRanges::moveTo (Fetcher& f, Range range, double nowMs)
{
    // Empty ranges are left out: one sharing its start with a real range could sort after it and
    // break the tiling test in whole().
    if (f.position > f.range.start)
        arrivedRanges.push_back ({f.range.start, f.position});
    f.range = range;
    f.position = range.start;
    f.atEnd = false;
    f.lastByteMs = nowMs;
}

TransferRanges::Next TransferRanges::next (int fetcher, bool takeOver, double nowMs, Range& range)
{
    const std::lock_guard<std::mutex> hold (lock);
    auto& self = fetchers.at ((size_t)fetcher);
    if (endedShort)
        return Next::done;

    // The upper half of the largest rest that can be shared: the other goes on with the
    // lower half, where its requests in flight are.
    if (const int victim = largestRest (fetcher); victim >= 0)
    {
        auto& v = fetchers[(size_t)victim];
        const auto rest = restOf (v);
        if (rest / 2 >= minimumSplit)
        {
            range = {v.position + rest / 2, v.range.end};
            v.range.end = range.start;
            moveTo (self, range, nowMs);
            return Next::fetch;
        }
    }

    bool othersFetch = false;
    for (int i = 0; i < (int)fetchers.size(); ++i)
    {
        auto& other = fetchers[(size_t)i];
        if (i == fetcher || rangeDone (other))
            continue;
        // A rest too small to share is left to its fetcher while it brings bytes; one that
        // stopped or went quiet has it taken from it whole.
        if (takeOver && (!other.fetching || nowMs - other.lastByteMs >= takeOverMs))
        {
            range = {other.position, other.range.end};
            // The former owner now has 0 bytes left, so whatever it still brings is refused by
            // arrived() and no byte counts twice.
            other.range.end = other.position;
            moveTo (self, range, nowMs);
            return Next::fetch;
        }
        othersFetch = true;
    }
    return othersFetch ? Next::wait : Next::done;
}

void TransferRanges::stopped (int fetcher)
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        fetchers.at ((size_t)fetcher).fetching = false;
    }
    changed.notify_all();
}

void TransferRanges::written (int fetcher, bool ok)
{
    const std::lock_guard<std::mutex> hold (lock);
    auto& f = fetchers.at ((size_t)fetcher);
    f.writeKnown = true;
    f.writtenOk = ok;
}

uint64_t TransferRanges::bytesArrived() const
{
    const std::lock_guard<std::mutex> hold (lock);
    uint64_t total = 0;
    for (const auto& r : arrivedRanges)
        total += r.end - r.start;
    for (const auto& f : fetchers)
        total += f.position - f.range.start;
    return total;
}

int TransferRanges::fetcherCount() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return (int)fetchers.size();
}

void TransferRanges::waitForChange (int ms)
{
    std::unique_lock<std::mutex> hold (lock);
    // No condition is tested, so this can return with nothing changed; the caller asks next()
    // again each time.
    changed.wait_for (hold, std::chrono::milliseconds (std::max (0, ms)));
}

bool TransferRanges::whole() const
{
    const std::lock_guard<std::mutex> hold (lock);
    if (endedShort || fileEnd == toEnd || (size != toEnd && fileEnd != size))
        return false;
    auto ranges = arrivedRanges;
    for (const auto& f : fetchers)
    {
        // A fetcher that never reported through written() counts as failed, even if it brought
        // nothing.
        if (!f.writeKnown || !f.writtenOk)
            return false;
        if (f.position > f.range.start)
            ranges.push_back ({f.range.start, f.position});
    }
    std::sort (ranges.begin(), ranges.end(), [] (const Range& a, const Range& b)
               { return a.start < b.start; });
    uint64_t reached = 0;
    for (const auto& r : ranges)
    {
        // A gap or an overlap both fail here: [0, 550) then [550, 1000) passes, while a second
        // range starting at 540 or 560 does not. An empty file has no ranges and passes with 0
        // reached.
        if (r.start != reached)
            return false;
        reached = r.end;
    }
    return reached == fileEnd;
}
