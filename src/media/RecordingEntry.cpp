/*
 * Turns facts about recordings into list entries. mergeSplitRecordings folds the parts of a split
 * recording into one entry with its markers on a common time line, and buildChapters cuts an entry
 * into half-hour blocks and marker chapters. The functions share no state. Merging compares an
 * entry with the one just before it, so the caller's order decides what is joined. The small
 * number and time helpers report no errors: input they cannot use gives 0.
 */
#include "media/RecordingEntry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>

int64_t leadingDecimalNumber (const juce::String& text)
{
    // The digits come from files (a show's icon, a colour, a time reference): they saturate.
    constexpr auto largest = std::numeric_limits<int64_t>::max();
    int64_t n = 0;
    for (auto p = text.getCharPointer(); p.isDigit(); ++p)
    {
        const auto digit = (int64_t)(*p - '0');
        // Tested before the multiplication, since signed overflow is undefined. With n at
        // 922337203685477580 a digit 7 still fits and gives exactly the largest value, while an 8
        // saturates.
        if (n > (largest - digit) / 10)
            return largest;
        n = n * 10 + digit;
    }
    return n;
}

int64_t samplesToMilliseconds (int64_t samples, int64_t rate)
{
    if (rate < 1)
        return 0;
    constexpr auto largest = std::numeric_limits<int64_t>::max();
    // Whole seconds and the rest apart, so that no product leaves 64 bits on the way.
    const auto seconds = samples / rate;
    const auto rest = samples % rate;
    if (seconds > largest / 1000 || seconds < -(largest / 1000))
        return seconds > 0 ? largest : -largest;
    // 72000 samples at 48000 are 1 second and a rest of 24000, which gives 500, so 1500 in all.
    // The rest is below the rate, so rest * 1000 fits for rates up to largest / 1000; above that
    // the division is done in double.
    const auto restMs = rate <= largest / 1000 ? rest * 1000 / rate : (int64_t)((double)rest * 1000.0 / (double)rate);
    return seconds * 1000 + restMs;
}

namespace
{
/** A cue marker's place at the entry's rate, and its kind. */
struct Cue
{
    uint64_t position;
    uint8_t kind;
};

/** The cue markers (no dropouts) in the order of their places; of markers at one place the
    first listed. Sorted once, so that chapters cost no more than the markers' sort. */
std::vector<Cue> cuesInOrder (const MarkerList& list, double factor)
{
    std::vector<Cue> cues;
    cues.reserve (list.markers.size());
    // The factor converts from the marker list's rate: at a factor of 2 a marker at 1000 lands on
    // 2000. The fraction is cut off, so close markers can end up at one place.
    for (const auto& m : list.markers)
        if (!m.dropout)
            cues.push_back ({(uint64_t)(m.position * factor), m.kind});
    // Must be stable: unique keeps the first of equal neighbours, which is the first listed only
    // if the sort preserved their order.
    std::stable_sort (cues.begin(), cues.end(), [] (const Cue& a, const Cue& b)
                      { return a.position < b.position; });
    cues.erase (std::unique (cues.begin(), cues.end(), [] (const Cue& a, const Cue& b)
                             { return a.position == b.position; }),
                cues.end());
    return cues;
}
} // namespace

std::vector<ChapterRange> buildChapters (const RecordingEntry& entry, uint64_t total)
{
    std::vector<ChapterRange> chapters;
    if (entry.sampleRate <= 0.0)
        return chapters;

    // Samples in 30 minutes: 86,400,000 at 48 kHz. A rate so small that this truncates to 0 has to
    // leave here, or the block loop would not advance.
    const auto step = (uint64_t)(entry.sampleRate * 1800.0);
    if (step == 0)
        return chapters;

    std::vector<ChapterRange> blocks;
    for (uint64_t start = 0; start <= total; start += step)
        blocks.push_back ({0, start, std::min (start + step, total)});

    const double factor = entry.markers.sampleRate > 0.0 ? entry.sampleRate / entry.markers.sampleRate : 1.0;
    const auto cues = cuesInOrder (entry.markers, factor);
    for (auto block : blocks)
    {
        // Kept apart because the first cue shortens block.end, while the last marker chapter still
        // runs to the block's original end.
        const auto end = block.end;
        std::vector<ChapterRange> markerChapters;
        // A cue exactly on a block boundary belongs to the later block, as ends are exclusive.
        auto cue = std::lower_bound (cues.begin(), cues.end(), block.start, [] (const Cue& c, uint64_t start)
                                     { return c.position < start; });
        // Each cue closes the range before it and opens one to the block's end. In a block from 0
        // to 86,400,000, cues at 1000 and 5000 give a block 0 to 1000 and chapters 1000 to 5000
        // and 5000 to 86,400,000.
        for (; cue != cues.end() && cue->position < end; ++cue)
        {
            (markerChapters.empty() ? block.end : markerChapters.back().end) = cue->position;
            markerChapters.push_back ({cue->kind == 1 ? 2 : 1, cue->position, end});
        }
        if (blocks.size() >= 2)
            chapters.push_back (block);
        chapters.insert (chapters.end(), markerChapters.begin(), markerChapters.end());
    }
    return chapters;
}

std::vector<RecordingEntry> mergeSplitRecordings (std::vector<RecordingEntry> entries)
{
    std::vector<RecordingEntry> merged;
    int64_t previousNumber = 0;
    juce::String previousExtension;
    int64_t previousLastGranule = 0;

    for (auto& entry : entries)
    {
        // "REC00012" gives 12. A name without leading digits gives 0, and since the number must
        // rise, such an entry is not joined to the one before.
        const auto number = leadingDecimalNumber (entry.name.replace ("REC", ""));
        const auto extension = juce::File (entry.files[0]).getFileExtension();
        const bool continues = !merged.empty() && previousLastGranule != 0 && entry.firstGranule != 0 && entry.firstGranule == previousLastGranule && previousNumber < number && extension.equalsIgnoreCase (previousExtension);
        previousNumber = number;
        previousExtension = extension;
        // Read before the entry is moved from, and updated for joined parts too, so a third part
        // chains to the second and not to the group's first.
        previousLastGranule = entry.lastGranule;

        if (!continues)
        {
            merged.push_back (std::move (entry));
            continue;
        }

        auto& group = merged.back();
        // The group's length so far, taken before this part's frames are added below: after 1000
        // frames, a marker at 50 moves to 1050.
        const auto shift = (double)group.totalFrames;
        group.files.add (entry.files[0]);
        for (size_t i = 1; i < entry.markers.markers.size(); ++i)
        {
            auto m = entry.markers.markers[i];
            m.position += shift;
            group.markers.markers.push_back (m);
        }
        for (auto range : entry.markers.dropoutRanges)
        {
            range.start += shift;
            range.end += shift;
            group.markers.dropoutRanges.push_back (range);
        }
        group.markers.constantDrops = group.markers.constantDrops || entry.markers.constantDrops;
        group.length += entry.length;
        group.totalFrames += entry.totalFrames;
    }
    return merged;
}

int64_t fileCreationTime (const juce::File& file)
{
    struct statx info
    {
    };
    if (statx (AT_FDCWD, file.getFullPathName().toRawUTF8(), 0, STATX_BTIME | STATX_MTIME, &info) != 0)
        return 0;
    // A successful call may still lack the birth time; the mask tells which fields were really
    // filled in.
    if ((info.stx_mask & STATX_BTIME) != 0)
        return (int64_t)info.stx_btime.tv_sec * 1000 + info.stx_btime.tv_nsec / 1000000;
    if ((info.stx_mask & STATX_MTIME) != 0)
        return (int64_t)info.stx_mtime.tv_sec * 1000 + info.stx_mtime.tv_nsec / 1000000;
    return 0;
}
