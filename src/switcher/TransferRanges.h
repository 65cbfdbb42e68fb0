#pragma once

// The bytes of one transfer (a download or an upload) shared out between the connections
// that move them; a "fetcher" is one such connection, reading or sending. Each
// fetcher owns one range at a time; one that has finished takes the upper half of another's
// rest, and the first fetcher (the task's own connection) takes over the whole rest of one
// that stopped or went quiet, so the file is whole whatever becomes of the others. Every
// byte is counted once, in the range that owned it when it arrived.
//
// Threads: any; every call takes the lock. Times are the caller's millisecond counter.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

/** How a fetcher's run through its ranges ended (a download's or an upload's). */
enum class FetchEnd
{
    done,   ///< nothing is left for it to move
    failed, ///< its link failed or went silent, or a write failed
    stopped ///< it was told to stop
};

class TransferRanges
{
public:
    /** A range's end when it reaches the end of the file: its fetcher reads until the
        server says there is no more. */
    static constexpr uint64_t toEnd = UINT64_MAX;

    /** A range of bytes [start, end). */
    struct Range
    {
        uint64_t start = 0;
        uint64_t end = toEnd;
    };

    /** What a fetcher whose range is done does next. */
    enum class Next
    {
        fetch, ///< the range given
        wait,  ///< another still fetches a rest too small to share: ask again soon
        done   ///< nothing is left to fetch
    };

    /** `size` is the file's size as the server told it; a rest is halved only when each
        half holds at least `minimumSplit` bytes; a quiet fetcher's rest is taken over once
        it has brought nothing for `takeOverMs`. */
    TransferRanges (uint64_t size, uint64_t minimumSplit, double takeOverMs);

    /** Adds the first fetcher, owning the whole file; returns its number (0). */
    int addFirst (double nowMs);
    /** Adds a fetcher owning the upper half of the largest rest (put in `range`), or
        returns -1 when no rest is large enough to share. */
    int addFetcher (double nowMs, Range& range);

    /** Returns how many bytes the fetcher may still read in its range (toEnd: no limit). */
    uint64_t bytesLeft (int fetcher) const;
    /** Returns where the fetcher's next byte is. */
    uint64_t positionOf (int fetcher) const;
    /** Counts `bytes` that arrived at the fetcher's position; returns how many of them
        are in its range now (the rest was taken by another meanwhile and is dropped). */
    uint64_t arrived (int fetcher, uint64_t bytes, double nowMs);
    /** Notes that the server said the file ends at the fetcher's position. */
    void endOfFile (int fetcher);
    /** Returns what the fetcher, its range done, does next; `takeOver`: it may take the
        whole rest of a fetcher that stopped or went quiet. */
    Next next (int fetcher, bool takeOver, double nowMs, Range& range);
    /** Notes that the fetcher fetches no more; its rest goes to one that takes over. */
    void stopped (int fetcher);
    /** Notes whether the fetcher's bytes were all written to the file. */
    void written (int fetcher, bool ok);

    /** Returns how many bytes the fetchers brought in their ranges so far. */
    uint64_t bytesArrived() const;

    /** Returns how many fetchers were added. */
    int fetcherCount() const;

    /** Waits up to `ms` for a fetcher's bytes, end or stop. */
    void waitForChange (int ms);

    /** Returns true when the ranges that arrived tile the file from its first byte to the
        end the server told, that end is the size it gave, and every fetcher's bytes were
        written. */
    bool whole() const;

private:
    struct Fetcher
    {
        Range range;
        uint64_t position = 0;
        double lastByteMs = 0.0;
        bool fetching = true;
        /** The server said the file ends at its position. */
        bool atEnd = false;
        bool writtenOk = false;
        bool writeKnown = false;
    };

    uint64_t restOf (const Fetcher& f) const;
    bool rangeDone (const Fetcher& f) const;
    /** Moves the fetcher to a new range, keeping what its last one brought. */
    void moveTo (Fetcher& f, Range range, double nowMs);
    /** The fetcher other than `self` with the largest rest, or -1. */
    int largestRest (int self) const;

    const uint64_t size;
    const uint64_t minimumSplit;
    const double takeOverMs;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<Fetcher> fetchers;
    /** The ranges that arrived whole or in part, as [start, reached). */
    std::vector<Range> arrivedRanges;
    /** Where the server said the file ends; toEnd while it has not said. */
    uint64_t fileEnd = toEnd;
    /** A range ended by the file's end before its own: the file was shorter than told. */
    bool endedShort = false;
};
