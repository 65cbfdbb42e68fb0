#include "switcher/TransferRanges.h"

#include <gtest/gtest.h>

// The bytes of a download or an upload shared between its connections: every byte is counted once, the
// file is whole only when the ranges that arrived tile it up to the end the server told,
// and what a connection that stopped or went quiet left is fetched by the first.
namespace
{
constexpr uint64_t MiB = 1 << 20;
using Next = TransferRanges::Next;

/** Brings the fetcher's range in whole, in pieces of at most 100 kB. */
void fetchAll (TransferRanges& ranges, int fetcher, double nowMs)
{
    while (const auto left = ranges.bytesLeft (fetcher))
        ranges.arrived (fetcher, std::min<uint64_t> (left, 100000), nowMs);
}

/** Brings `bytes` of the fetcher's range to the end of the file, then the server's end. */
void fetchToEnd (TransferRanges& ranges, int fetcher, uint64_t bytes, double nowMs)
{
    ranges.arrived (fetcher, bytes, nowMs);
    ranges.endOfFile (fetcher);
}
} // namespace

TEST (TransferRanges, OneFetcherIsWholeOnlyWhenTheFileEndsWhereItsSizeSaid)
{
    struct Case
    {
        const char* what;
        uint64_t told, arrived;
        bool whole;
    };
    for (const auto& c : {Case{"as told", 5 * MiB, 5 * MiB, true},
                          Case{"shorter", 5 * MiB, 5 * MiB - 1, false},
                          Case{"longer", 5 * MiB, 5 * MiB + 1, false},
                          Case{"empty", 0, 0, true},
                          Case{"no size told", TransferRanges::toEnd, 3 * MiB, true}})
    {
        TransferRanges ranges (c.told, MiB, 500.0);
        const int first = ranges.addFirst (0.0);
        fetchToEnd (ranges, first, c.arrived, 0.0);
        TransferRanges::Range range;
        EXPECT_EQ (ranges.next (first, true, 0.0, range), Next::done) << c.what;
        ranges.written (first, true);
        EXPECT_EQ (ranges.whole(), c.whole) << c.what;
    }
}

TEST (TransferRanges, ASecondFetcherTakesTheUpperHalfAndBytesPastALoweredEndAreDropped)
{
    TransferRanges ranges (64 * MiB, MiB, 500.0);
    const int first = ranges.addFirst (0.0);
    EXPECT_EQ (ranges.arrived (first, 4 * MiB, 0.0), 4 * MiB);
    TransferRanges::Range range;
    const int second = ranges.addFetcher (1.0, range);
    ASSERT_EQ (second, 1);
    EXPECT_EQ (range.start, 34 * MiB) << "the upper half of the 60 MiB left";
    EXPECT_EQ (range.end, TransferRanges::toEnd) << "it reads to the end of the file";
    EXPECT_EQ (ranges.bytesLeft (first), 30 * MiB);
    // A read under way when its end was lowered: only what is still its own counts.
    EXPECT_EQ (ranges.arrived (first, 31 * MiB, 2.0), 30 * MiB);
    EXPECT_EQ (ranges.bytesLeft (first), 0u);
    EXPECT_EQ (ranges.positionOf (first), 34 * MiB);
    EXPECT_EQ (ranges.bytesArrived(), 34 * MiB) << "the dropped MiB is not counted";

    // The first, done, takes the upper half of the second's rest.
    ranges.arrived (second, 10 * MiB, 3.0);
    ASSERT_EQ (ranges.next (first, true, 4.0, range), Next::fetch);
    EXPECT_EQ (range.start, 54 * MiB);
    EXPECT_EQ (ranges.bytesLeft (second), 10 * MiB);
    fetchToEnd (ranges, first, 10 * MiB, 5.0);
    fetchAll (ranges, second, 5.0);
    EXPECT_EQ (ranges.next (second, false, 6.0, range), Next::done);
    EXPECT_EQ (ranges.next (first, true, 6.0, range), Next::done);
    ranges.written (first, true);
    EXPECT_FALSE (ranges.whole()) << "the second's writes are not known yet";
    ranges.written (second, true);
    EXPECT_TRUE (ranges.whole());
    EXPECT_EQ (ranges.bytesArrived(), 64 * MiB) << "each byte once, over both ranges of the first";
}

TEST (TransferRanges, NoSecondFetcherWhenTheRestIsTooSmallToShare)
{
    TransferRanges ranges (10 * MiB, 4 * MiB, 500.0);
    const int first = ranges.addFirst (0.0);
    ranges.arrived (first, 3 * MiB, 0.0);
    TransferRanges::Range range;
    EXPECT_EQ (ranges.addFetcher (1.0, range), -1) << "7 MiB left: halves under 4 MiB";
    EXPECT_EQ (ranges.fetcherCount(), 1);
}

TEST (TransferRanges, TheRestOfAFetcherThatStoppedOrWentQuietIsTakenOverByTheFirst)
{
    struct Case
    {
        const char* what;
        bool stops;
        double askedAtMs;
        Next firstDoes;
    };
    for (const auto& c : {Case{"stopped", true, 10.0, Next::fetch},
                          Case{"quiet", false, 600.0, Next::fetch},
                          Case{"still bringing bytes", false, 100.0, Next::wait}})
    {
        TransferRanges ranges (64 * MiB, 8 * MiB, 500.0);
        const int first = ranges.addFirst (0.0);
        TransferRanges::Range range;
        const int second = ranges.addFetcher (0.0, range);
        ASSERT_EQ (second, 1) << c.what;
        ranges.arrived (second, 26 * MiB, 0.0); // 6 MiB left: too little to halve
        if (c.stops)
            ranges.stopped (second);
        fetchAll (ranges, first, 0.0);

        const auto next = ranges.next (first, true, c.askedAtMs, range);
        EXPECT_EQ (next, c.firstDoes) << c.what;
        EXPECT_EQ (ranges.next (second, false, c.askedAtMs, range) == Next::fetch, false) << "a helper never takes over";
        if (next != Next::fetch)
            continue;
        EXPECT_EQ (range.start, 58 * MiB) << c.what;
        EXPECT_EQ (ranges.arrived (second, MiB, c.askedAtMs), 0u) << c.what << ": a late byte of the second is dropped";
        fetchToEnd (ranges, first, 6 * MiB, c.askedAtMs);
        ranges.written (first, true);
        ranges.written (second, true);
        EXPECT_TRUE (ranges.whole()) << c.what;
    }
}

TEST (TransferRanges, AFileEndingInsideAnotherFetchersRangeOrAFailedWriteIsNotWhole)
{
    for (const bool shortFile : {true, false})
    {
        TransferRanges ranges (64 * MiB, MiB, 500.0);
        const int first = ranges.addFirst (0.0);
        TransferRanges::Range range;
        const int second = ranges.addFetcher (0.0, range);
        if (shortFile)
            fetchToEnd (ranges, first, 10 * MiB, 0.0); // the file ended before the second's part
        else
            fetchAll (ranges, first, 0.0);
        fetchToEnd (ranges, second, shortFile ? 0 : 32 * MiB, 0.0);
        EXPECT_EQ (ranges.next (first, true, 0.0, range), Next::done);
        ranges.written (first, true);
        ranges.written (second, shortFile);
        EXPECT_FALSE (ranges.whole()) << (shortFile ? "short" : "a write failed");
    }
}
