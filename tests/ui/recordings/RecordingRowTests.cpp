/*
 * Checks what a single recording row shows and does, mostly on rows built from a hand-made entry
 * with no scan behind them. A row is given the list, its entry, the contents model and the player,
 * so a test sets state on one and reads the effect on another: a ticked count on the list closes
 * the row, a chapter click reaches the player and the model's selection. Clicks and animations
 * settle through the message loop, which has to run before the result is read. The rename test
 * goes through a scanned folder and the list's own row instead.
 */
#include "ui/recordings/Recordings.h"

#include "RecordingsPageRig.h"

using namespace recordings_rig;

namespace
{
struct RowTest : RecordingsRig
{
    /** An entry of a 60 s recording at 48 kHz; `chapters` as the scanner would build them. */
    static RecordingEntry entry (std::vector<ChapterRange> chapters = {})
    {
        RecordingEntry e;
        e.name = "Take";
        e.files = {"/nowhere/take.wav"};
        e.length = 60.0;
        e.sampleRate = 48000.0;
        e.created = juce::Time::currentTimeMillis();
        e.uncompressed = true;
        e.chapters = std::move (chapters);
        e.key = "take";
        return e;
    }

    // The list's constructor takes filter and expandAll, and members are built in declaration
    // order, so both have to stand above it.
    Property_Base<int32_t> filter{-1};
    sigslot::signal<> expandAll;
    Recordings list{contents, *player, filter, expandAll};
};
} // namespace

TEST_F (RowTest, TheKindTextFollowsTheFirstRuleThatHolds)
{
    struct Case
    {
        bool show, multitrack, float32, uncompressed;
        const char* text;
    };
    // The cases run from the strongest rule to the weakest and leave weaker flags set, to show
    // which one wins: the second still has float32 and uncompressed, yet reads Stereo. Multitrack
    // counts for a show recording alone, so the third case, with show false, reads 32-bit.
    const Case cases[] = {
        {true, true, true, true, "Multitrack"},
        {true, false, true, true, "Stereo"},
        {false, true, true, true, "32-bit"},
        {false, false, false, true, "Uncompressed"},
        {false, false, false, false, "Compressed"},
    };
    for (const auto& c : cases)
    {
        auto e = entry();
        e.showRecording = c.show;
        e.multitrack = c.multitrack;
        e.float32 = c.float32;
        e.uncompressed = c.uncompressed;
        Recordings::RecordingItem row (list, e, contents, *player);
        EXPECT_EQ (row.getKindLabel().getText(), c.text);
    }
}

TEST_F (RowTest, ChapterLinesAreNamedByKindAndTheDateOfTodayReadsToday)
{
    // The first number of a range is its kind: 2 gives the start line, 0 a chapter, 1 a marker.
    // The start counts as the first chapter, so the next chapter line is number 2; the marker has
    // its own count and uses up no chapter number, so the last line is Chapter 3.
    Recordings::RecordingItem row (list, entry ({{2, 0, 100}, {0, 100, 200}, {1, 200, 300}, {0, 300, 400}}), contents, *player);
    ASSERT_EQ (row.getChapterCount(), 4);
    const char* names[] = {"Start", "Chapter 2", "Marker 1", "Chapter 3"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (row.getChapter (i).getNameLabel().getText(), names[i]);
    EXPECT_TRUE (row.getDateLabel().getText().startsWith ("TODAY")) << row.getDateLabel().getText();
    EXPECT_FALSE (row.getDateLabel().getText().containsAnyOf (juce::CharPointer_UTF8 ("\xe2\x80\xaf")));

    auto older = entry();
    // juce::Time counts months from 0, so this is 15 January 2020, 10:30.
    older.created = juce::Time (2020, 0, 15, 10, 30).toMilliseconds();
    Recordings::RecordingItem old (list, older, contents, *player);
    EXPECT_FALSE (old.getDateLabel().getText().contains ("TODAY"));
    EXPECT_FALSE (old.getExpandButton().isVisible()) << "no chapters: no arrow";
    old.setSize (450, 64);
    EXPECT_EQ (old.getNameLabel().getX(), 44);
}

TEST_F (RowTest, OpeningARowWithThreeChaptersAnimatesTo169)
{
    Recordings::RecordingItem row (list, entry ({{0, 0, 100}, {0, 100, 200}, {0, 200, 300}}), contents, *player);
    row.setBounds (0, 0, 450, 64);
    EXPECT_TRUE (row.getExpandButton().isVisible());
    row.getExpandButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return row.expanded.get(); },
                                                       2000));
    // An open row is 79 + 30 px per chapter, here 79 + 3 * 30 = 169. The lines start under the 64
    // px head, so the third stands at 64 + 2 * 30 = 124.
    EXPECT_EQ (row.getTargetHeight(), 169);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !row.isAnimating(); },
                                                       3000));
    EXPECT_EQ (row.getHeight(), 169);
    EXPECT_EQ (row.getChapter (2).getBounds(), juce::Rectangle<int> (44, 124, 406, 30));
}

TEST_F (RowTest, TickingClosesRowsDisablesTheArrowAndStopsRenaming)
{
    auto e = entry ({{0, 0, 100}});
    e.showRecording = true;
    Recordings::RecordingItem row (list, e, contents, *player);
    EXPECT_TRUE (row.getNameLabel().isEditableOnDoubleClick()) << "show recordings are renamed in place";
    row.expanded.set (true);
    // The count on the list is enough to close the row; no row is really ticked here.
    list.tickedCount.set (2);
    EXPECT_FALSE (row.expanded.get());
    EXPECT_FALSE (row.getExpandButton().isEnabled());
    EXPECT_FALSE (row.getNameLabel().isEditableOnDoubleClick());
    list.tickedCount.set (0);
    EXPECT_TRUE (row.getExpandButton().isEnabled());
    EXPECT_FALSE (row.expanded.get()) << "rows stay closed";

    auto flat = entry();
    Recordings::RecordingItem flatRow (list, flat, contents, *player);
    EXPECT_FALSE (flatRow.getNameLabel().isEditableOnDoubleClick());
}

TEST_F (RowTest, AChapterClickSelectsItsRangeAndShiftWidensIt)
{
    const auto file = rec::wav (temp.dir.getChildFile ("take.wav"), 48000.0, 60 * 48000);
    auto e = entry ({{0, 0, 480000}, {0, 480000, 960000}, {0, 960000, 1440000}, {0, 1440000, 1920000}});
    e.files = {file.getFullPathName()};
    Recordings::RecordingItem row (list, e, contents, *player);
    row.current.set (true);

    // The modifiers are global to the process, so a plain click has to clear what an earlier test
    // may have left.
    juce::ModifierKeys::currentModifiers = {};
    row.getChapter (1).triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (player->files.get(), e.files);
    EXPECT_EQ (player->getPosition(), 480000u);
    EXPECT_EQ (contents.selectionStart.get(), 480000u);
    EXPECT_EQ (contents.selectionEnd.get(), 960000u);
    EXPECT_TRUE (row.getChapter (1).isHighlighted());
    EXPECT_FALSE (row.getChapter (2).isHighlighted());

    int notified = 0;
    sigslot::scoped_connection count = contents.selectionEnd.changed.connect ([&] (uint64_t)
                                                                              { ++notified; });
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    row.getChapter (3).triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (contents.selectionStart.get(), 480000u);
    // The selection grows from the start of chapter 1 to the end of chapter 3, taking in chapter 2
    // between them.
    EXPECT_EQ (contents.selectionEnd.get(), 1920000u);
    EXPECT_TRUE (row.getChapter (2).isHighlighted());

    notified = 0;
    row.getChapter (2).triggerClick(); // inside the selection: unchanged, still told
    testing_support::deliverPostedMessages();
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (contents.selectionEnd.get(), 1920000u);
    EXPECT_GE (notified, 1);

    row.current.set (false);
    EXPECT_FALSE (row.getChapter (2).isHighlighted()) << "only the current row's lines are bold";
}

TEST_F (RowTest, ARenameSetsTheSelectedNameAndTheListCopiesItIntoTheRow)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("a.wav"), 48000.0, 4800);
    scan (dir);
    list.rebuild();
    ASSERT_EQ (list.getNumRows(), 1);
    contents.selectedIndex.set (0);
    contents.selectedName.set ("New name");
    EXPECT_EQ (list.getRow (0).getNameLabel().getText(), "New name");
    EXPECT_TRUE (list.getRow (0).getDescription().startsWith ("New name "));
}
