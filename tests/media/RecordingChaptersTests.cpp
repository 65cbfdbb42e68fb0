/*
 * Feeds marker lists to buildChapters and compares the chapters that come back with hand-worked
 * sample ranges. The helpers turn seconds into sample positions at 48 kHz and wrap the markers in
 * an entry, whose marker list may run at a rate of its own. The cases cover order, duplicates,
 * dropouts, the recording's end, half-hour blocks, rate conversion and a very long list.
 */
#include "media/RecordingEntry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Chapters = std::vector<ChapterRange>;
constexpr double rate = 48000.0;
constexpr uint64_t second = 48000;
constexpr uint64_t halfHour = 1800 * second;

RecordingEntry entryWith (std::vector<MarkerList::Marker> markers, double markerRate = rate)
{
    RecordingEntry entry;
    entry.sampleRate = rate;
    entry.markers.sampleRate = markerRate;
    entry.markers.markers = std::move (markers);
    return entry;
}

MarkerList::Marker cue (double seconds, uint8_t kind = 0, bool dropout = false)
{
    return {kind, dropout, seconds * rate};
}
} // namespace

TEST (RecordingChapters, EachMarkerStartsAChapterInTimeOrderWithinItsHalfHourBlock)
{
    struct Case
    {
        const char* what;
        std::vector<MarkerList::Marker> markers;
        uint64_t total;
        Chapters expected;
    };
    // A chapter's first number is the marker's kind plus one, or 0 where a block's start opens it.
    // In the last case the total is exactly two blocks, which adds an empty chapter at the very
    // end.
    const Case cases[] = {
        {"in time order", {cue (0, 1), cue (10), cue (20)}, 60 * second, {{2, 0, 10 * second}, {1, 10 * second, 20 * second}, {1, 20 * second, 60 * second}}},
        {"listed out of order, all are kept, by time", {cue (20), cue (0, 1), cue (10)}, 60 * second,
         {{2, 0, 10 * second}, {1, 10 * second, 20 * second}, {1, 20 * second, 60 * second}}},
        {"two at one place make one chapter, of the first listed", {cue (10, 1), cue (10)}, 60 * second, {{2, 10 * second, 60 * second}}},
        {"a dropout starts none", {cue (10, 0, true), cue (20)}, 60 * second, {{1, 20 * second, 60 * second}}},
        {"past the end starts none", {cue (10), cue (70)}, 60 * second, {{1, 10 * second, 60 * second}}},
        {"blocks of half an hour split at their markers", {cue (1900), cue (10)}, 2 * halfHour,
         {{0, 0, 10 * second}, {1, 10 * second, halfHour}, {0, halfHour, 1900 * second}, {1, 1900 * second, 2 * halfHour}, {0, 2 * halfHour, 2 * halfHour}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (buildChapters (entryWith (c.markers), c.total), c.expected) << c.what;
}

TEST (RecordingChapters, MarkersAtAnotherRateArePlacedAtTheEntrysRate)
{
    // Markers counted at 15.625 Hz (a peak file's rate) on a 48 kHz recording.
    const auto entry = entryWith ({{0, false, 156.25}}, 15.625);
    // 156.25 / 15.625 is 10 s, which is sample 480000 at the entry's rate.
    EXPECT_EQ (buildChapters (entry, 60 * second), (Chapters{{1, 10 * second, 60 * second}}));
}

TEST (RecordingChapters, TensOfThousandsOfMarkersGiveAChapterEach)
{
    // Listed last to first: a search from the list's start for each chapter would take
    // billions of steps at this count.
    std::vector<MarkerList::Marker> markers;
    constexpr int count = 65536;
    // Positions run from 655360 down to 10 and the total is 655370, about 14 s, so no half-hour
    // boundary adds a chapter. Chapter 0 covers 10 to 20, and the last one ends at the total.
    for (int i = count; i >= 1; --i)
        markers.push_back ({0, false, (double)i * 10.0});
    const auto chapters = buildChapters (entryWith (markers), (uint64_t)(count + 1) * 10);
    ASSERT_EQ (chapters.size(), (size_t)count);
    for (size_t i = 0; i < chapters.size(); ++i)
    {
        ASSERT_EQ (chapters[i].start, (i + 1) * 10) << i;
        ASSERT_EQ (chapters[i].end, (i + 2) * 10) << i;
    }
}
