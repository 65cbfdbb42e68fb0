/*
 * Drives a real WaveformThumbnail with short recordings made by sox and checks both the columns it
 * computes and the pixels it draws. A test configures the thumbnail, assigns its file or file
 * list, then runs the message loop until the background worker has got far enough, and only then
 * reads pages or renders. Positions, page starts and lengths are in samples at the player rate, so
 * at 48 kHz the two-second tone is 96000 units long. The fixture owns the format manager and the
 * temporary recordings, while the free helpers walk the columns and compare pixels. Checks made
 * straight after an assignment, with no wait between, pin down what has to happen before the
 * setter returns.
 */
#include "WaveformFixtures.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::deliverPostedMessages;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using waveform_fixtures::setUpWaveformThumbnail;
using waveform_fixtures::waitForWaveformPages;
using waveform_fixtures::WaveformRecordings;

namespace
{
// These must stay equal to the two colours that setUpWaveformThumbnail gives the thumbnail. If
// only one side changes, the pixel checks fail although the drawing is right.
const juce::Colour thumbTestBackground (0xff202020u), thumbTestBars (0xff30c0ffu);

// Levels of the fixtures on the waveform scale: -6.0 dB (the tone's 0.5012 peaks), -6.02 dB
// (0.5) and -13.98 dB (0.2).
constexpr float thumbTestTonePeak = 0.616f;
// Only 0.0007 below the tone's peak, which is less than the 0.002 tolerance of the column checks,
// so those cannot tell the two levels apart. The fifth is far enough away to be distinguished.
constexpr float thumbTestHalf = 0.6153f;
constexpr float thumbTestFifth = 0.3923f;

// googletest builds a new fixture for each test, so tests share neither recordings nor a format
// manager. Thumbnails are locals of the test body and are therefore destroyed before the fixture's
// members.
class WaveformThumbnailTest : public ::testing::Test
{
protected:
    // The body runs after all members are initialised, so the reference already points at a live
    // manager. Registering here means the formats are known before a test creates its first
    // thumbnail.
    WaveformThumbnailTest() { registerProgramAudioFormats (formats); }

    std::unique_ptr<WaveformThumbnail> makeThumbnail (LevelScale scale = LevelScales::waveform)
    {
        // The thumbnail gets the shared pointer and not the plain reference, because its worker
        // needs the manager to open files.
        return std::make_unique<WaveformThumbnail> (sharedFormats, scale);
    }

    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    // Must be declared after sharedFormats: members are initialised in declaration order, and this
    // reference is bound by dereferencing that pointer.
    juce::AudioFormatManager& formats = *sharedFormats;
    WaveformRecordings recordings;
};

/** Calls check (page, column index, column) for every column that lies inside the recording. */
void forEachRecordedColumn (const WaveformThumbnail& thumbnail, const std::function<void (int, int, WaveformColumn)>& check)
{
    // The value can be fractional (44.1 at a rate of 44100), which is why the total is converted
    // to double and the comparison below is made in floating point.
    const auto perColumn = thumbnail.getUnitsPerColumn();
    const auto total = static_cast<double> (thumbnail.getTotalLength());
    for (int p = 0; p < 3; ++p)
    {
        const auto page = thumbnail.getPage (p);
        // A column counts only if its end is inside the recording. With 48 units a column and a
        // total of 96000, the column starting at 95952 ends exactly at 96000 and is checked, while
        // the next one is skipped. If no column qualifies, check is never called and the caller's
        // expectations pass unseen, so a caller that depends on them has to count the calls.
        for (size_t i = 0; i < page.columns.size(); ++i)
            if (page.start + static_cast<double> (i + 1) * perColumn <= total)
                check (p, static_cast<int> (i), page.columns[i]);
    }
}

/** Counts the pixels that are not the background colour. */
int thumbTestInkedPixels (const juce::Image& image)
{
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += coloursClose (pixelAt (image, x, y), thumbTestBackground) ? 0 : 1;
    return inked;
}

// A macro and not a function, so that a failure is reported at the calling line and the caller can
// stream more text after it. The arguments are expanded several times, so pass expressions without
// side effects. The 3 is the tolerance handed to coloursClose.
#define EXPECT_THUMB_PIXEL(image, x, y, colour)                                      \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour, 3))                    \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) \
        << ", wanted " << argbText (colour)
} // namespace

//==============================================================================
// Peaks

TEST_F (WaveformThumbnailTest, ColumnsHoldTheScaledPeaksOfTheRecording)
{
    const auto tone = recordings.tone();
    const auto silence = recordings.silence();
    const auto square = recordings.offsetSquare();
    // The square swings by 0.35 around an offset of 0.15, which gives 0.5 and -0.2. In symmetric
    // mode the larger magnitude is used on both sides, so its minimum becomes the negated 0.5
    // level, while the tone, already balanced, keeps its values.
    const struct
    {
        const char* name;
        juce::String path;
        bool symmetric;
        float minimum, maximum;
    } cases[] = {
        {"tone", tone, false, -thumbTestTonePeak, thumbTestTonePeak},
        {"tone, symmetric", tone, true, -thumbTestTonePeak, thumbTestTonePeak},
        {"silence", silence, false, 0.0f, 0.0f},
        {"square from -0.2 to 0.5", square, false, -thumbTestFifth, thumbTestHalf},
        {"square, symmetric", square, true, -thumbTestHalf, thumbTestHalf},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto thumbnail = makeThumbnail();
        setUpWaveformThumbnail (*thumbnail);
        thumbnail->symmetric = c.symmetric;
        thumbnail->file = c.path;
        ASSERT_TRUE (waitForWaveformPages (*thumbnail));

        // Guards against a walk that visits nothing. Three pages of 100 columns at 48 units cover
        // 14400 units, which fits even in the one-second square of 48000, so all 300 columns have
        // to be visited.
        int checked = 0;
        forEachRecordedColumn (*thumbnail, [&] (int p, int i, WaveformColumn column)
                               {
                                   ++checked;
                                   EXPECT_NEAR (column.minimum, c.minimum, 0.002f) << "page " << p << " column " << i;
                                   EXPECT_NEAR (column.maximum, c.maximum, 0.002f) << "page " << p << " column " << i; });
        EXPECT_EQ (checked, 300);
    }
}

TEST_F (WaveformThumbnailTest, AColumnAcrossTheFileBoundaryTakesItsPeaksFromBothFiles)
{
    // Cut 24 samples into a period: the column of samples 48000 to 48047 has the tone's
    // positive peak (sample 48012) in the first file and its negative peak (48036) in the
    // second, so either file alone gives a one-sided column.
    const auto parts = recordings.splitTone (48024);
    auto thumbnail = makeThumbnail();
    setUpWaveformThumbnail (*thumbnail);
    // Chosen so that the column across the cut is the first of a page. A page spans 4800 units and
    // 48000 is ten spans in. The first page starts one span earlier, at 43200, which puts the
    // start of the second at 48000.
    thumbnail->position = 48000u;
    thumbnail->files = parts;
    ASSERT_TRUE (waitForWaveformPages (*thumbnail));

    EXPECT_EQ (thumbnail->getTotalLength(), 96000u);
    const auto page = thumbnail->getPage (1);
    ASSERT_EQ (page.start, 48000.0);
    EXPECT_NEAR (page.columns[0].maximum, thumbTestTonePeak, 0.002f);
    EXPECT_NEAR (page.columns[0].minimum, -thumbTestTonePeak, 0.002f);

    // Looks at the height of the columns everywhere, so a one-sided column on any page would show.
    // The tolerance is 0.004 because the minimum and the maximum may each be off by 0.002.
    forEachRecordedColumn (*thumbnail, [] (int p, int i, WaveformColumn column)
                           { EXPECT_NEAR (column.maximum - column.minimum, 2 * thumbTestTonePeak, 0.004f) << "page " << p << " column " << i; });
}

//==============================================================================
// Drawing

TEST_F (WaveformThumbnailTest, SymmetricDrawsEachColumnFromMinusToPlusItsPeak)
{
    // Unscaled: the square's column is 0.5 / -0.2, so on a 100 pixel height it reaches from
    // y = 25 to 60, or to 75 when symmetric.
    const auto square = recordings.offsetSquare();
    // The rows are picked on either side of the expected edges. y = 70 separates the modes: it
    // lies below the plain bar, which ends at 60, but inside the symmetric one, which ends at 75.
    const struct
    {
        bool symmetric;
        int y;
        bool inked;
    } cases[] = {
        {false, 20, false},
        {false, 30, true},
        {false, 55, true},
        {false, 70, false},
        {true, 20, false},
        {true, 30, true},
        {true, 70, true},
        {true, 80, false},
    };
    for (const bool symmetric : {false, true})
    {
        // The empty scale leaves the sample values as they are, so a value v is drawn at y = 50 -
        // 50 * v and the edges can be worked out from the fixture's levels.
        auto thumbnail = makeThumbnail ({});
        setUpWaveformThumbnail (*thumbnail);
        thumbnail->symmetric = symmetric;
        thumbnail->file = square;
        ASSERT_TRUE (waitForWaveformPages (*thumbnail));
        const auto image = renderComponent (*thumbnail);
        KeepRenderOnFailure keep (image, symmetric ? "symmetric" : "plain");

        for (const auto& c : cases)
        {
            // The table holds rows for both modes, but each mode is rendered once, so rows of the
            // other mode are passed over.
            if (c.symmetric != symmetric)
                continue;
            // Column 10 is drawn from x = 40 to 43.
            EXPECT_THUMB_PIXEL (image, 41, c.y, c.inked ? thumbTestBars : thumbTestBackground) << (symmetric ? " symmetric" : " plain");
        }
    }
}

TEST_F (WaveformThumbnailTest, SilenceDrawsACentredDot)
{
    auto thumbnail = makeThumbnail();
    setUpWaveformThumbnail (*thumbnail);
    thumbnail->file = recordings.silence();
    ASSERT_TRUE (waitForWaveformPages (*thumbnail));
    const auto image = renderComponent (*thumbnail);
    KeepRenderOnFailure keep (image);

    // Dot size 3 (0.75 of the column width), centred on y = 50.
    for (const int x : {1, 41, 201})
    {
        // With four-pixel columns, x = 1, 41 and 201 fall in columns 0, 10 and 50, one pixel in
        // from the left edge. The rows at 46 and 54 are four pixels from the centre, beyond the
        // reach of a dot of size 3.
        EXPECT_THUMB_PIXEL (image, x, 50, thumbTestBars);
        EXPECT_THUMB_PIXEL (image, x, 46, thumbTestBackground);
        EXPECT_THUMB_PIXEL (image, x, 54, thumbTestBackground);
    }
}

TEST_F (WaveformThumbnailTest, WhatCannotBeReadDrawsOnlyTheBackground)
{
    // Also puts a real tone.wav in the temporary folder, which the relative path case names
    // without its folder.
    const auto tone = recordings.tone();
    const auto notAudio = recordings.temp.dir.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("this is not a recording"));
    const auto missing = recordings.temp.dir.getChildFile ("missing.wav").getFullPathName();

    // Settled: a list that does not open ends the worker; one that opens has its length.
    const auto notOpened = [] (const WaveformThumbnail& t)
    { return !t.isWorkerRunning(); };
    // Zoom 0 and column width 0 do not stop the files from opening, so these cases wait for the
    // tone's full length of 96000 and not for the worker to end.
    const auto opened = [] (const WaveformThumbnail& t)
    { return t.getTotalLength() == 96000u; };
    const struct
    {
        const char* name;
        std::function<void (WaveformThumbnail&)> apply;
        std::function<bool (const WaveformThumbnail&)> settled;
    } cases[] = {
        {"a missing second file", [&] (WaveformThumbnail& t)
         { t.files = juce::StringArray{tone, missing}; },
         notOpened},
        {"an unreadable format", [&] (WaveformThumbnail& t)
         { t.file = notAudio.getFullPathName(); },
         notOpened},
        {"a folder", [&] (WaveformThumbnail& t)
         { t.file = recordings.temp.dir.getFullPathName(); },
         notOpened},
        {"a relative path", [&] (WaveformThumbnail& t)
         { t.file = "tone.wav"; },
         notOpened},
        {"zoom 0", [&] (WaveformThumbnail& t)
         {
             t.pixelsPerMillisecond = 0.0;
             t.file = tone;
         },
         opened},
        {"column width 0", [&] (WaveformThumbnail& t)
         {
             t.columnWidth = 0;
             t.file = tone;
         },
         opened},
        {"a missing file after a good one", [&] (WaveformThumbnail& t)
         {
             t.file = tone;
             // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
             // lambda, not the test. Waiting for finished pages first makes sure there are columns
             // that the missing file has to clear away.
             ASSERT_TRUE (waitForWaveformPages (t));
             t.file = missing;
         },
         notOpened},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto thumbnail = makeThumbnail();
        setUpWaveformThumbnail (*thumbnail);
        c.apply (*thumbnail);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return c.settled (*thumbnail); }));
        // The condition can become true while calls are still queued, so they are run before the
        // state is read and rendered.
        deliverPostedMessages();

        // Zero units per column means that no pages are laid out. The later layout tests rely on
        // the same meaning when they wait for a value above zero.
        EXPECT_EQ (thumbnail->getUnitsPerColumn(), 0.0);
        const auto image = renderComponent (*thumbnail);
        KeepRenderOnFailure keep (image, c.name);
        EXPECT_EQ (thumbTestInkedPixels (image), 0);
    }
}

//==============================================================================
// Layout

TEST_F (WaveformThumbnailTest, PagesAreLaidOutAroundThePosition)
{
    const auto tone = recordings.tone();
    // The number of columns is the width divided by the column width, rounded down, and the
    // columns then share the whole width: 403 / 6 gives 67 columns of 403 / 67 = 6.0149 px, or
    // 288.716 units at 1 px/ms. The first page starts one span before the page holding the
    // position, but not below 0. A span here is 19344, so 60000 lies in span 3 and the pages start
    // at 2 * 19344 = 38688.
    const struct
    {
        int width, columnWidth;
        double zoom;
        std::uint64_t position;
        size_t columns;
        double unitsPerColumn, firstStart;
    } cases[] = {
        {400, 4, 4.0, 0, 100, 48.0, 0.0},
        {400, 4, 4.0, 4800, 100, 48.0, 0.0}, // one page span in: still from 0
        {400, 4, 4.0, 12000, 100, 48.0, 4800.0},
        {400, 4, 2.0, 12000, 100, 96.0, 0.0},
        {660, 11, 0.1, 0, 60, 5280.0, 0.0},
        {403, 6, 1.0, 60000, 67, 288.71642, 38688.0}, // a width that is no multiple of the column
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " px, " << c.columnWidth << " px columns, " << c.zoom << " px/ms at " << c.position);
        auto thumbnail = makeThumbnail();
        setUpWaveformThumbnail (*thumbnail, c.width, 100, c.columnWidth, c.zoom);
        thumbnail->position = c.position;
        thumbnail->file = tone;
        // The pages are laid out once the worker has opened the file.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return thumbnail->getUnitsPerColumn() > 0.0; }));

        EXPECT_NEAR (thumbnail->getUnitsPerColumn(), c.unitsPerColumn, 1.0e-3);
        const double span = c.unitsPerColumn * static_cast<double> (c.columns);
        for (int p = 0; p < 3; ++p)
        {
            const auto page = thumbnail->getPage (p);
            EXPECT_EQ (page.columns.size(), c.columns);
            EXPECT_NEAR (page.start, c.firstStart + p * span, 1.0e-3) << "page " << p;
        }
        // Ties the memory use to eight bytes a column over the three pages, for example 2400 bytes
        // for 100 columns. A larger column type would fail here.
        EXPECT_EQ (thumbnail->getColumnBytes(), 3 * c.columns * sizeof (std::uint64_t));
    }
}

// Without a rate (no sound device open, so the player has none) the file is drawn in its
// own samples at its own rate (the tone's is 48 kHz); once a rate arrives it is laid out
// again in that rate's units.
TEST_F (WaveformThumbnailTest, FilesSetBeforeTheRateAreDrawnAtTheirOwnRateAndAgainOnceTheRateArrives)
{
    const auto tone = recordings.tone();
    const struct
    {
        double rate;
        std::uint64_t totalLength;
        double unitsPerColumn;
    } cases[] = {
        {48000.0, 96000, 48.0},
        {96000.0, 192000, 96.0},
        {44100.0, 88200, 44.1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto thumbnail = makeThumbnail();
        setUpWaveformThumbnail (*thumbnail);
        // Overrides the 48 kHz set by setUpWaveformThumbnail, and does so before the file is
        // assigned, so the first load happens without a player rate.
        thumbnail->sampleRate = 0.0;
        thumbnail->file = tone;
        ASSERT_TRUE (waitForWaveformPages (*thumbnail));
        EXPECT_EQ (thumbnail->getTotalLength(), 96000u);
        EXPECT_NEAR (thumbnail->getUnitsPerColumn(), 48.0, 1.0e-9);
        EXPECT_GT (thumbTestInkedPixels (renderComponent (*thumbnail)), 0);

        // Only the units change: the two-second tone becomes 192000 units at 96 kHz and 88200 at
        // 44.1 kHz. A column still covers one millisecond, a whole period of the tone, so the
        // peaks checked below must not move.
        thumbnail->sampleRate = c.rate;
        ASSERT_TRUE (waitForWaveformPages (*thumbnail));
        EXPECT_EQ (thumbnail->getTotalLength(), c.totalLength);
        EXPECT_NEAR (thumbnail->getUnitsPerColumn(), c.unitsPerColumn, 1.0e-9);
        forEachRecordedColumn (*thumbnail, [] (int p, int i, WaveformColumn column)
                               { EXPECT_NEAR (column.maximum, thumbTestTonePeak, 0.002f) << "page " << p << " column " << i; });
        const auto image = renderComponent (*thumbnail);
        KeepRenderOnFailure keep (image, juce::String (c.rate));
        EXPECT_THUMB_PIXEL (image, 41, 30, thumbTestBars);
    }
}

//==============================================================================
// Scrolling

TEST_F (WaveformThumbnailTest, MovingWithinThePagesKeepsOrRecyclesThem)
{
    auto thumbnail = makeThumbnail();
    setUpWaveformThumbnail (*thumbnail); // pages of 4800 units
    thumbnail->file = recordings.tone();
    ASSERT_TRUE (waitForWaveformPages (*thumbnail));
    const auto first = thumbnail->getPage (0), second = thumbnail->getPage (1), third = thumbnail->getPage (2);

    // Within the first two pages nothing moves and nothing is computed again.
    for (const std::uint64_t position : {2000u, 4800u, 9000u})
    {
        thumbnail->position = position;
        EXPECT_TRUE (thumbnail->isComplete()) << position;
        EXPECT_EQ (thumbnail->getPage (0).start, 0.0) << position;
        EXPECT_EQ (thumbnail->getPage (2).start, 9600.0) << position;
    }

    // Into the last page: the first page is reused after it, the other two keep their columns.
    thumbnail->position = 10000u;
    // Read directly after the assignment, so the pages have to be rearranged by the setter itself.
    // The two kept pages must already be done, and only the recycled third one still needs the
    // worker.
    EXPECT_EQ (thumbnail->getPage (0).start, 4800.0);
    EXPECT_EQ (thumbnail->getPage (1).start, 9600.0);
    EXPECT_EQ (thumbnail->getPage (2).start, 14400.0);
    EXPECT_TRUE (thumbnail->getPage (0).done);
    EXPECT_TRUE (thumbnail->getPage (1).done);
    for (size_t i = 0; i < second.columns.size(); ++i)
    {
        EXPECT_EQ (thumbnail->getPage (0).columns[i].maximum, second.columns[i].maximum);
        EXPECT_EQ (thumbnail->getPage (1).columns[i].maximum, third.columns[i].maximum);
    }
    ASSERT_TRUE (waitForWaveformPages (*thumbnail));
    EXPECT_NEAR (thumbnail->getPage (2).columns.back().maximum, thumbTestTonePeak, 0.002f);

    // Back into the first page: the last page is reused before it.
    thumbnail->position = 5000u;
    EXPECT_EQ (thumbnail->getPage (0).start, 0.0);
    EXPECT_EQ (thumbnail->getPage (1).start, 4800.0);
    EXPECT_EQ (thumbnail->getPage (2).start, 9600.0);
    ASSERT_TRUE (waitForWaveformPages (*thumbnail));
    EXPECT_EQ (thumbnail->getPage (0).columns.size(), first.columns.size());
    EXPECT_NEAR (thumbnail->getPage (0).columns[5].maximum, first.columns[5].maximum, 1.0e-6f);
}

TEST_F (WaveformThumbnailTest, AJumpOutsideTheCoveredRangeRebuildsThePages)
{
    // Tone then silence: pages rebuilt in the second file can only come out silent.
    const juce::StringArray toneThenSilence{recordings.tone(), recordings.silence()};
    auto thumbnail = makeThumbnail();
    setUpWaveformThumbnail (*thumbnail, 1000, 100, 1, 1.0); // 48 units a column, 1000 columns a page
    thumbnail->files = toneThenSilence;
    // Waits for a single early column only, so that the jump comes soon after the worker has begun
    // and not after all three pages are finished.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return waveform_fixtures::isColumnComputed (*thumbnail, 0, 3); }));

    // Jump while the worker is still busy with the first pages.
    thumbnail->position = 150000u;
    ASSERT_TRUE (waitForWaveformPages (*thumbnail));
    EXPECT_EQ (thumbnail->getPage (0).start, 96000.0);
    EXPECT_EQ (thumbnail->getPage (1).start, 144000.0);
    // The third page starts at 192000, where the recording ends, so this walk reaches only the
    // first two pages. Both lie in the silent file, which begins at 96000, so any non-zero peak
    // would be left over from the tone.
    forEachRecordedColumn (*thumbnail, [] (int p, int i, WaveformColumn column)
                           {
                               EXPECT_EQ (column.maximum, 0.0f) << "page " << p << " column " << i;
                               EXPECT_EQ (column.minimum, 0.0f) << "page " << p << " column " << i; });

    // The recording ends at 192000, at x = 875 from 150000: nothing is drawn after it.
    deliverPostedMessages();
    const auto image = renderComponent (*thumbnail);
    KeepRenderOnFailure keep (image);
    // x = 860 stands for unit 150000 + 860 * 48 = 191280, still inside the recording, and x = 880
    // for 192240, just past it. The first check asks only for something other than the background,
    // not for the exact bar colour.
    EXPECT_FALSE (coloursClose (pixelAt (image, 860, 50), thumbTestBackground)) << argbText (pixelAt (image, 860, 50));
    EXPECT_THUMB_PIXEL (image, 880, 50, thumbTestBackground);
    EXPECT_THUMB_PIXEL (image, 950, 50, thumbTestBackground);
}

//==============================================================================
// Reloading

TEST_F (WaveformThumbnailTest, ANewFileListStopsTheWorkerAndReloads)
{
    const auto tone = recordings.tone();
    const auto silence = recordings.silence();
    auto thumbnail = makeThumbnail();
    setUpWaveformThumbnail (*thumbnail, 1000, 100, 1, 1.0);
    thumbnail->file = tone;
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return waveform_fixtures::isColumnComputed (*thumbnail, 0, 3); }));
    // Makes sure the new list arrives while the tone is still being computed. Were the pages
    // already finished, the test would no longer cover stopping a busy worker.
    ASSERT_FALSE (thumbnail->isComplete());

    // The columns are read next without a wait, so the tone's results have to be gone when the
    // assignment returns. The limit of 0.1 is well below the tone's 0.616, and an empty page
    // passes too.
    thumbnail->files = juce::StringArray{silence};
    // Not yet laid out, computed or already silent, but never the tone's any more.
    for (const auto& column : thumbnail->getPage (0).columns)
        EXPECT_LT (column.maximum, 0.1f);
    ASSERT_TRUE (waitForWaveformPages (*thumbnail));
    // The worker stays alive after finishing the pages, so isWorkerRunning cannot be used to tell
    // whether the work is done; isComplete is for that.
    EXPECT_TRUE (thumbnail->isWorkerRunning());
    forEachRecordedColumn (*thumbnail, [] (int p, int i, WaveformColumn column)
                           { EXPECT_EQ (column.maximum, 0.0f) << "page " << p << " column " << i; });

    // Setting the file reloads even when the list already holds just that file.
    thumbnail->file = silence;
    // Has to be read before the message loop runs again. It shows that the assignment dropped the
    // finished pages, where a comparison with the old list would have kept them.
    EXPECT_FALSE (thumbnail->isComplete());
    EXPECT_TRUE (waitForWaveformPages (*thumbnail));

    // An empty list ends the worker within the assignment, as the next check does not wait, and
    // leaves nothing to draw.
    thumbnail->files = juce::StringArray();
    EXPECT_FALSE (thumbnail->isWorkerRunning());
    EXPECT_EQ (thumbTestInkedPixels (renderComponent (*thumbnail)), 0);
}
