/*
 * Drives the recordings list through its panel, as a user does: a folder is set as the location, a
 * background pass scans it, and the rows, the strip of bulk buttons, the shared contents model and
 * the player are compared afterwards. The model's selectedIndex ties them together: a row's index
 * for a single selection, -1 for none, -2 while rows are ticked. Scans and file opens finish
 * later, so a test reads the counters `listed` or `opened` before it acts and waits on that value
 * afterwards. Row components that leave the view go with posted messages, which have to be
 * delivered before components are counted.
 */
#include "ui/recordings/RecordingListPanel.h"

#include "RecordingsPageRig.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "emulators/audio/HostileWavFiles.h"

#include <atomic>

using namespace recordings_rig;

namespace
{
struct ListTest : RecordingsRig
{
    ListTest()
    {
        // The size decides how many rows are in view and so how many have components; at 64 px a
        // row, 600 px holds fewer than ten.
        panel.setSize (450, 600);
    }

    /** Three flat-folder recordings of 1, 2 and 3 s. */
    juce::File flatFolder()
    {
        // The three lengths differ so that a sort by length has one possible order, and so that
        // the selection's end tells which file was loaded: 48000, 96000 or 144000 samples.
        const auto dir = temp.dir.getChildFile ("Local");
        rec::wav (dir.getChildFile ("one.wav"), 48000.0, 48000);
        rec::wav (dir.getChildFile ("two.wav"), 48000.0, 96000);
        rec::wav (dir.getChildFile ("three.wav"), 48000.0, 144000);
        return dir;
    }

    /** Lists a folder through the panel's location, as the page does. */
    void show (const juce::File& folder)
    {
        // Read before the location is set: taken later, the count might already include the
        // listing that the wait is for.
        const int before = listed;
        panel.location.set (folder.getFullPathName());
        ASSERT_TRUE (waitForList (before));
    }

    /** A press in row i at a point of the row. */
    void pressRow (int i, juce::Point<float> at = {100.0f, 20.0f})
    {
        // The press goes to the list, with the row as the event's component and the point in the
        // row's coordinates. The default y of 20 lies inside the 64 px head, above where chapter
        // lines begin.
        auto& row = list().getRow (i);
        list().mouseDown (mouseEvent (row, at, at));
    }

    Recordings& list() { return panel.getList(); }
    RecordingSelectionPanel& strip() { return panel.getSelectionPanel(); }

    // The panel's constructor takes clearSelection and deviceKey, so they are declared, and
    // therefore built, before it. The key's two numbers, 12 and 5, come back in the device tag as
    // 12type5.
    sigslot::signal<> clearSelection;
    Property_Base<BaseSessionInfo::UID> deviceKey{BaseSessionInfo::UID{12, 5}};
    RecordingListPanel panel{contents, *player, clearSelection, deviceKey};
};
/** The program's WAV format, whose next open on the player's thread, once armed, waits
    until the test lets it go: a recording on a drive slow to answer. */
struct PlayerOpenHeldWav final : velk::CheckedWavAudioFormat
{
    std::unique_ptr<juce::AudioFormatReader> createReaderWithMetadata (juce::InputStream* stream, Metadata wanted) override
    {
        // JUCE returns null here on a thread that it did not start itself, which is why the
        // pointer is tested before its name is read.
        const auto* current = juce::Thread::getCurrentThread();
        // The exchange stands last, so an open on another thread leaves the format armed. It also
        // disarms in the same step, so one arming holds one open and a later open passes straight
        // through.
        if (current != nullptr && current->getThreadName() == "Corvane Background" && armed.exchange (false))
        {
            // Signalled before the wait, so the test knows that the player's thread is inside the
            // open and not merely on its way there.
            entered.signal();
            released.wait (20000); // the test lets it go; never for good
        }
        return velk::CheckedWavAudioFormat::createReaderWithMetadata (stream, wanted);
    }

    // Atomic because the test sets it on the message thread while the player's thread reads and
    // clears it.
    std::atomic<bool> armed{false};
    // Both events are manual-reset: once signalled they stay so, and a wait that starts after the
    // signal still returns at once.
    juce::WaitableEvent entered{true}, released{true};
};
} // namespace

TEST (RecordingNames, TheFilterRemovesTheFifteenForbiddenCharactersAndTheEditorsStopAt19)
{
    // The third case holds the fifteen forbidden characters once each and comes out empty; the
    // second shows that a space and digits pass.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b:c", "abc"},
        {"Take 1", "Take 1"},
        {".\"#@,;:<>*^|?\\/", ""},
        {"x.y?z", "xyz"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (RecordingNameFilter::clean (in), juce::String (out)) << in;

    RecordingNameFilter names;
    juce::TextEditor editor;
    // The editor takes ownership of the new filter, which is why nothing deletes it here. The
    // filter is built on `names`, declared before the editor and so destroyed after it.
    editor.setInputFilter (new RecordingNameEditorFilter (names, 19), true);
    editor.insertTextAtCaret ("a/b:c");
    EXPECT_EQ (editor.getText(), "abc");
    editor.insertTextAtCaret ("????");
    EXPECT_EQ (editor.getText(), "abc") << "only forbidden characters leave the text as it was";
    // With abc already there, 16 of these 25 digits fit before the limit of 19 is reached. The
    // limit covers the whole text, not one insertion.
    editor.insertTextAtCaret ("0123456789012345678901234");
    EXPECT_EQ (editor.getText().length(), 19);
}

TEST_F (ListTest, RowsFollowTheScanAndTheStripShowsFromTwoRecordingsWithTheDeviceTag)
{
    show (flatFolder());
    EXPECT_EQ (contents.deviceTag.get(), "12type5");
    ASSERT_EQ (list().getNumRows(), 3);
    EXPECT_TRUE (strip().isVisible());
    EXPECT_EQ (strip().getHeight(), 92);
    EXPECT_EQ (list().getY(), 92);
    EXPECT_EQ (list().getNumShowItems(), 0) << "flat-folder rows have no show";
    EXPECT_EQ (list().getRow (0).getHeight(), 64);
    EXPECT_EQ (list().getRow (1).getY(), 64);

    const auto single = temp.dir.getChildFile ("Single");
    rec::wav (single.getChildFile ("only.wav"), 48000.0, 4800);
    // With a single recording the strip goes and the list takes over its 92 px, so the list's
    // bounds become the panel's again.
    show (single);
    EXPECT_FALSE (strip().isVisible());
    EXPECT_EQ (list().getBounds(), panel.getLocalBounds());
}

TEST_F (ListTest, ARowClickInItsTopPartLoadsThePlayerAndSelectsTheWholeRecording)
{
    show (flatFolder());
    const int i = indexNamed ("two");
    // Stale values from before the click, so that 0 and 96000 further down can come from nothing
    // but the newly opened recording.
    contents.selectionStart.set (5);
    contents.selectionEnd.set (7);
    const int before = opened;
    pressRow (i);
    EXPECT_EQ (contents.selectedIndex.get(), i);
    EXPECT_EQ (player->files.get(), contents.getEntry (i).files);
    // The file opens on the background thread; the selection's end is its length then.
    ASSERT_TRUE (waitForOpen (before));
    EXPECT_EQ (contents.selectionStart.get(), 0u);
    EXPECT_EQ (contents.selectionEnd.get(), 96000u);
    EXPECT_TRUE (list().getRow (i).current.get());

    // A second click on the loaded row changes nothing but the selection.
    contents.selectionEnd.set (1000);
    // The press on the loaded row does not load it again or reset the selection: the end set just
    // before stays at 1000 and does not return to 96000.
    pressRow (i);
    EXPECT_EQ (contents.selectionEnd.get(), 1000u);

    // A press below every row clears the selection and empties the player.
    list().mouseDown (mouseEvent (list(), {100.0f, 500.0f}, {100.0f, 500.0f}));
    // Three rows of 64 px end at 192, so the press at y = 500 hits none of them.
    EXPECT_EQ (contents.selectedIndex.get(), -1);
    EXPECT_TRUE (player->files.get().isEmpty());
}

TEST_F (ListTest, TickingRowsGivesMinusTwoAndTheBulkButtonsTickAndUntick)
{
    show (flatFolder());
    EXPECT_EQ (strip().getNewButton().getButtonText(), "New (3)");
    EXPECT_TRUE (strip().getNewButton().isEnabled());
    EXPECT_EQ (strip().getNewButton().getDescription(), "Select 3 new recordings.");
    EXPECT_FALSE (strip().getNoneButton().isEnabled());

    // The first tick replaces the single-selection index with -2 and writes the row into
    // tickedIndices; the tests read the list's tickedCount as the matching number.
    list().getRow (0).selected.set (true);
    EXPECT_EQ (contents.selectedIndex.get(), -2);
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{0}));
    EXPECT_EQ (list().tickedCount.get(), 1);
    EXPECT_TRUE (strip().getNoneButton().isEnabled());

    pressRow (1);
    EXPECT_EQ (contents.selectedIndex.get(), -2) << "a click while rows are ticked does nothing";

    list().getRow (0).selected.set (false);
    EXPECT_EQ (contents.selectedIndex.get(), -1) << "unticking the last row";

    // No recording here has colour 3, so this filter would leave no row to show. The All button
    // has to drop it as well as tick the rows.
    panel.colourFilter.set (3);
    strip().buttonClicked (&strip().getAllButton());
    EXPECT_EQ (panel.colourFilter.get(), -1) << "All shows every colour again";
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ (contents.selectedIndex.get(), -2);

    strip().buttonClicked (&strip().getNoneButton());
    EXPECT_TRUE (contents.tickedIndices.empty());
    EXPECT_EQ (contents.selectedIndex.get(), -1);
    EXPECT_FALSE (strip().getNoneButton().isEnabled());

    // Exporting is what makes a recording no longer new, and it is recorded by the entry's key,
    // not by its row. The button's count follows at once, from 3 to 2.
    contents.markExported (contents.getEntry (0).key);
    EXPECT_EQ (strip().getNewButton().getButtonText(), "New (2)");
    // Row 0 is exported and so not new; ticked by hand, it shows that New adds rows 1 and 2 to the
    // ticks there are. After None, New alone gives 1 and 2.
    list().getRow (0).selected.set (true);
    strip().buttonClicked (&strip().getNewButton());
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{0, 1, 2})) << "New keeps ticked rows ticked";
    strip().buttonClicked (&strip().getNoneButton());
    strip().buttonClicked (&strip().getNewButton());
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{1, 2}));
}

TEST_F (ListTest, TheSortBoxSetsTheOrderAndFollowsItWithoutSendingBack)
{
    show (flatFolder());
    const int before = listed;
    // The synchronous notification runs the box's handler before the call returns, so the model's
    // sort type can be read on the next line. Id 3 is Longest and, as the end of the test shows,
    // id 2 is Oldest.
    strip().getSortBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (contents.sortType.get(), CorvaneContents::Longest);
    ASSERT_TRUE (waitForList (before));
    EXPECT_EQ (list().getRow (0).getNameLabel().getText(), "three");

    contents.sortType.set (CorvaneContents::Oldest);
    EXPECT_EQ (strip().getSortBox().getSelectedId(), 2);
}

TEST_F (ListTest, TheColourFilterHidesRowsAndClearsAHiddenSelection)
{
    show (flatFolder());
    const int two = indexNamed ("two");
    pressRow (two);
    contents.selectedColour.set (3); // recolours the selected recording
    EXPECT_EQ (list().getRow (two).getColour(), 3);

    panel.colourFilter.set (3);
    for (int i = 0; i < list().getNumRows(); ++i)
        EXPECT_EQ (list().isRowShown (i), i == two) << i;
    // Hiding a row takes effect at once in isRowShown, but its component goes later, with a posted
    // message.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (list().getRowsWithComponents(), (std::vector<int>{two})) << "a hidden row has no component";
    EXPECT_EQ (contents.selectedIndex.get(), two) << "the selected row stays visible";
    EXPECT_EQ (strip().getColourFilter().filterColour.get(), 3) << "the button mirrors the filter";

    // The filter stands at 3 when the selected row turns to 5. Were the filter left alone, the row
    // would drop out of view under the user's hand, so the filter moves to the new colour.
    contents.selectedColour.set (5);
    EXPECT_EQ (panel.colourFilter.get(), 5) << "recolouring keeps the recoloured row in view";

    // Set from the button's side this time, where the lines above set the panel's. No recording
    // has colour 7, so the selected row is hidden too and its selection cannot stay.
    strip().getColourFilter().filterColour.set (7);
    EXPECT_EQ (panel.colourFilter.get(), 7) << "the button drives the filter";
    EXPECT_FALSE (list().isRowShown (two));
    EXPECT_EQ (contents.selectedIndex.get(), -1) << "a hidden selection is cleared";

    // The pop-up's swatches and "All" set the button's value.
    auto& callout = strip().getColourFilter().getCallout();
    callout.getSwatch (2).onClick();
    EXPECT_EQ (panel.colourFilter.get(), 2);
    callout.getAllButton().onClick();
    EXPECT_EQ (panel.colourFilter.get(), -1);
    for (int i = 0; i < list().getNumRows(); ++i)
    {
        EXPECT_TRUE (list().isRowShown (i));
        EXPECT_TRUE (list().getRow (i).isVisible());
    }
}

TEST_F (ListTest, ShowHeadersGroupTheirRowsAndKeepTheirClosedStateOverARescan)
{
    const auto dir = temp.dir.getChildFile ("Tandrel");
    rec::show (dir, "Morning Show", "uuid-1", 7);
    // Both folders carry the show's id in their metadata, which ties them to one header; rec-c has
    // no metadata and so belongs to no show.
    for (const auto* name : {"rec-a", "rec-b"})
    {
        rec::wav (dir.getChildFile (name).getChildFile ("Stereo Mix.wav"), 48000.0, 4800);
        rec::meta (dir.getChildFile (name), juce::String ("Take ") + name, 1, false, "uuid-1");
    }
    rec::wav (dir.getChildFile ("rec-c/Stereo Mix.wav"), 48000.0, 4800); // no show
    show (dir);
    ASSERT_EQ (list().getNumRows(), 3);
    ASSERT_EQ (list().getNumShowItems(), 1);
    auto& header = list().getShowItem (0);
    EXPECT_EQ (header.getShowName(), "Morning Show");
    EXPECT_TRUE (header.hasIcon());
    EXPECT_EQ (header.getHeight(), 64);

    // The first row of the show is searched for, so the test does not depend on where the row
    // without a show is sorted.
    int showRow = -1;
    for (int i = 0; i < list().getNumRows(); ++i)
        if (list().getRow (i).getShowName().isNotEmpty())
        {
            showRow = i;
            break;
        }
    ASSERT_GE (showRow, 0);
    EXPECT_EQ (list().getRow (showRow).getY(), header.getBottom()) << "no gap and no overlap under the header";
    EXPECT_EQ (list().getRow (showRow).getKindLabel().getText(), "Stereo");

    // Closing the header hides the rows that have a show name and leaves rec-c in place.
    header.expanded.set (false);
    for (int i = 0; i < list().getNumRows(); ++i)
        EXPECT_EQ (list().isRowShown (i), contents.getEntry (i).showName.isEmpty()) << i;

    const int before = listed;
    contents.rescan();
    ASSERT_TRUE (waitForList (before));
    ASSERT_EQ (list().getNumShowItems(), 1);
    EXPECT_FALSE (list().getShowItem (0).expanded.get()) << "a closed show stays closed";

    panel.expandAllShows();
    EXPECT_TRUE (list().getShowItem (0).expanded.get());
}

TEST_F (ListTest, ALocationAlreadyShownIsClearedAndListedAgain)
{
    const auto dir = flatFolder();
    show (dir);
    pressRow (0);
    const int before = listed;
    // The path is the one already shown. No message runs between this call and the next check, so
    // the old rows must go within the call itself, while the new ones wait for the scan.
    panel.location.forceSet (dir.getFullPathName());
    EXPECT_EQ (list().getNumRows(), 0) << "the rows go at once";
    EXPECT_EQ (contents.selectedIndex.get(), -1);
    ASSERT_TRUE (waitForList (before));
    EXPECT_EQ (list().getNumRows(), 3);
}

TEST_F (ListTest, AnEmptyFolderGivesAnEmptyListAsTallAsThePanel)
{
    const auto dir = temp.dir.getChildFile ("Empty");
    dir.createDirectory();
    const int before = listed;
    panel.location.set (dir.getFullPathName());
    ASSERT_TRUE (waitForList (before));
    EXPECT_EQ (list().getNumRows(), 0);
    EXPECT_EQ (list().tickedCount.get(), 0);
    // With no rows the content is still as tall as the list instead of shrinking to nothing.
    EXPECT_EQ (list().getContent().getHeight(), list().getHeight());
}

TEST_F (ListTest, TabMovesTheSingleSelectionFromRowToRow)
{
    show (flatFolder());
    pressRow (0);
    // A leftover end of 10 samples, which the move to row 1 has to replace with that recording's
    // full length.
    contents.selectionEnd.set (10);
    const int before = opened;
    // Focus gained by Tab does what a press does: it selects the row, loads the player and, once
    // the file is open, selects the whole recording.
    list().getRow (1).focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (contents.selectedIndex.get(), 1);
    EXPECT_EQ (player->files.get(), contents.getEntry (1).files);
    ASSERT_TRUE (waitForOpen (before));
    EXPECT_GT (player->getLengthInSamples(), 0u);
    EXPECT_EQ (contents.selectionStart.get(), 0u);
    EXPECT_EQ (contents.selectionEnd.get(), player->getLengthInSamples());

    list().getRow (2).focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_EQ (contents.selectedIndex.get(), 1) << "only the Tab key moves it";
    // A tick sets the index to -2, and Tab must leave it there: a single selection now would
    // contradict the ticks.
    list().getRow (0).selected.set (true);
    list().getRow (2).focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (contents.selectedIndex.get(), -2) << "not while rows are ticked";
}

TEST_F (ListTest, TheColourPopUpOpensInABoxOverTheButtonAndASwatchClosesIt)
{
    show (flatFolder());
    auto& button = strip().getColourFilter();
    // The pop-up is a desktop window placed by the button's screen position, so the panel needs a
    // window of its own for that position to mean something.
    panel.addToDesktop (0);
    panel.setVisible (true);
    // Looks among the desktop's windows for the call-out box by its component ID, as a box of
    // another kind may be open too. Returns null when it is closed, which the last wait relies on.
    auto findBox = []() -> juce::CallOutBox*
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                if (box->getComponentID() == "ColourFilter")
                    return box;
        return nullptr;
    };
    button.mouseDown (mouseEvent (button, {5.0f, 5.0f}, {5.0f, 5.0f}));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return findBox() != nullptr; },
                                                       3000));
    auto& callout = button.getCallout();
    EXPECT_TRUE (findBox()->isParentOf (&callout));
    // The box stands 20 px left of and above the button's corner.
    EXPECT_EQ (findBox()->getScreenPosition(), button.getScreenPosition() - juce::Point<int> (20, 20));

    callout.getSwatch (4).onClick();
    EXPECT_EQ (panel.colourFilter.get(), 4);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return findBox() == nullptr; },
                                                       3000))
        << "the swatch closes the pop-up";
    // The box shows the call-out but does not own it: after closing, the call-out has no parent
    // and the reference taken earlier is still valid.
    EXPECT_EQ (callout.getParentComponent(), nullptr) << "the filter keeps its pop-up for the next opening";
    panel.removeFromDesktop();
}

TEST_F (ListTest, ARowClickOnAHostileRecordingOrOneThatBecameAPipeLoadsWhatItHolds)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("Good.wav"), 48000.0, 48000);
    for (const auto& c : emulators::hostile::cases())
        rec::put (dir.getChildFile (c.name), c.bytes);
    ASSERT_TRUE (emulators::hostile::makePipe (dir.getChildFile ("Pipe.wav")));
    show (dir);
    ASSERT_EQ (indexNamed ("Pipe"), -1) << "a pipe is no recording";

    for (const auto& c : emulators::hostile::cases())
    {
        const int i = indexNamed (juce::File (c.name).getFileNameWithoutExtension());
        // A negative frame count marks a file that must not be listed at all; for the others it is
        // the length that the player must report after opening.
        if (c.frames < 0)
        {
            EXPECT_EQ (i, -1) << c.name;
            continue;
        }
        ASSERT_GE (i, 0) << c.name;
        const int before = opened;
        pressRow (i);
        EXPECT_EQ (contents.selectedIndex.get(), i) << c.name;
        EXPECT_EQ (player->files.get(), contents.getEntry (i).files) << c.name;
        ASSERT_TRUE (waitForOpen (before)) << c.name;
        EXPECT_EQ (contents.selectionEnd.get(), (uint64_t)c.frames) << c.name << ": the whole recording, as long as it is";
    }

    // A listed recording swapped for a pipe before its click: the click returns, with
    // nothing to play.
    const int good = indexNamed ("Good");
    ASSERT_GE (good, 0);
    // The file is exchanged after the scan, so the list still has the row and the press reaches
    // the player with a path that is now a pipe. The pipe has no writer, and an open that waited
    // for one would keep the test from settling.
    ASSERT_TRUE (dir.getChildFile ("Good.wav").deleteFile());
    ASSERT_TRUE (emulators::hostile::makePipe (dir.getChildFile ("Good.wav")));
    const int before = opened;
    pressRow (good);
    EXPECT_EQ (contents.selectedIndex.get(), good);
    ASSERT_TRUE (waitForOpen (before)) << "the open of the pipe settles, refused";
    EXPECT_EQ (player->getLengthInSamples(), 0u);
}

namespace
{
/** Returns the colour the list paints at a point of its own. */
juce::Colour paintedAt (Recordings& list, juce::Point<int> at)
{
    // The snapshot is taken at the default scale of 1, so a pixel of the image has the same
    // coordinates as the point in the list.
    const auto image = list.createComponentSnapshot (list.getLocalBounds(), false);
    return image.getPixelAt (at.x, at.y);
}

/** The blue of a selected or ticked row's background, against the list's own grey. */
bool isRowBlue (juce::Colour c)
{
    // A grey has about equal red and blue, so it cannot have blue above 192 and red below 96 at
    // once.
    return c.getBlue() > 0xc0 && c.getRed() < 0x60;
}
} // namespace

// A scan result of thousands of takes, one of them with 20000 markers: the list keeps every
// take in the model's order (newest first, a tie by name from the end), one under the other,
// but has components only for the rows in view, which show their own take; the selection and
// the ticks hold for rows out of view and are drawn when they come into it; the marked take
// opens to its chapter lines, of which only those in view exist, and closing it drops them.
TEST_F (ListTest, AScanOfThousandsOfTakesHasComponentsOnlyForTheRowsInViewInTheModelsOrder)
{
    constexpr int takes = 2000, markers = 20000;
    const auto dir = temp.dir.getChildFile ("Many");
    juce::StringArray written;
    for (int i = 0; i < takes; ++i)
    {
        // Padding to four digits makes the order by name the order by number: take0002 comes
        // before take0010, where take2 would come after take10.
        const auto name = "take" + juce::String (i).paddedLeft ('0', 4);
        rec::wav (dir.getChildFile (name + ".wav"), 48000.0, 480);
        written.add (name);
    }
    // One marker every 80 samples: 20000 of them make 1600000 samples, 200 s at 8 kHz. The low
    // rate keeps the file small.
    rec::markedWav (dir.getChildFile ("marked.wav"), 8000.0, markers * 80, markers);
    written.add ("marked");

    const int before = listed;
    panel.location.set (dir.getFullPathName());
    // Both conditions are needed: into an empty list the rows found so far are listed while the
    // pass still runs, so a listing alone does not mean that the result is complete. The limit is
    // long because of the number of files.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return listed > before && !contents.scanning.get(); },
                                                       120000));
    testing_support::deliverPostedMessages();

    const int rows = takes + 1;
    ASSERT_EQ (list().getNumRows(), rows);
    juce::StringArray shown;
    for (int i = 0; i < rows; ++i)
    {
        const auto& entry = contents.getEntry (i);
        ASSERT_EQ (list().getRowName (i), entry.name) << i;
        ASSERT_EQ (list().getRowBounds (i), juce::Rectangle<int> (0, 64 * i, list().getContent().getWidth(), 64)) << i << ": one under the other";
        ASSERT_TRUE (list().isRowShown (i)) << i;
        if (i > 0)
        {
            const auto& previous = contents.getEntry (i - 1);
            // Files written within the same tick of the clock share a creation time, so the name
            // decides between them, from the end of the alphabet.
            ASSERT_TRUE (previous.created > entry.created || (previous.created == entry.created && previous.name.compare (entry.name) > 0))
                << i << ": " << previous.name << " before " << entry.name;
        }
        shown.add (list().getRowName (i));
    }
    // Sorting both sides takes the order out of the comparison; equal arrays then mean that no
    // take is missing and none is listed twice.
    shown.sort (false);
    written.sort (false);
    EXPECT_EQ (shown, written) << "every take once";
    EXPECT_EQ (list().getContent().getHeight(), 64 * rows);

    // The components: the rows in view and one beyond each edge, each showing its own take
    // where the list places it.
    const auto checkComponents = [this] (int viewTop)
    {
        testing_support::deliverPostedMessages(); // the rows that left the view go
        const auto view = list().getViewport().getViewArea();
        EXPECT_EQ (view.getY(), viewTop);
        const auto withComponents = list().getRowsWithComponents();
        ASSERT_FALSE (withComponents.empty());
        // For a view 500 px high this allows 500 / 64 + 4 = 11 components, against 2001 rows.
        EXPECT_LE ((int)withComponents.size(), view.getHeight() / 64 + 4) << "no more components than the view holds";
        // From the row that the view's top edge cuts to the one at its bottom edge. With the view
        // at 0 and 500 px high these are rows 0 to 7, as 500 / 64 + 1 = 8 is the excluded end.
        for (int i = juce::jmax (0, view.getY() / 64); i < juce::jmin (list().getNumRows(), view.getBottom() / 64 + 1); ++i)
        {
            auto* row = list().findRowComponent (i);
            ASSERT_NE (row, nullptr) << i << " is in view";
            EXPECT_EQ (row->getNameLabel().getText(), contents.getEntry (i).name) << i;
            EXPECT_EQ (row->getBounds(), list().getRowBounds (i)) << i;
            EXPECT_TRUE (row->isVisible()) << i;
        }
    };
    checkComponents (0);

    // A click selects the row under it; a tick far down the list holds while out of view.
    pressRow (2);
    EXPECT_EQ (contents.selectedIndex.get(), 2);
    EXPECT_TRUE (list().getRow (2).current.get());
    // Two pixels from the left edge and halfway down the row, well clear of the name, which starts
    // at x = 44.
    EXPECT_TRUE (isRowBlue (paintedAt (list(), {2, 2 * 64 + 32}))) << "the selected row is drawn blue";
    EXPECT_FALSE (isRowBlue (paintedAt (list(), {2, 1 * 64 + 32}))) << "its neighbour is not";

    list().getViewport().setViewPosition (0, 64 * 1500);
    checkComponents (64 * 1500);
    EXPECT_EQ (list().findRowComponent (2), nullptr) << "the rows out of view have gone";
    pressRow (1503);
    EXPECT_EQ (contents.selectedIndex.get(), 1503);
    EXPECT_EQ (player->files.get(), contents.getEntry (1503).files);
    // The snapshot is in the list's coordinates, not the content's: with row 1500 at the top, row
    // 1503 is painted at 3 * 64 + 32.
    EXPECT_TRUE (isRowBlue (paintedAt (list(), {2, 3 * 64 + 32})));

    contents.selectedIndex.set (-1);
    // Row 5 has no component while the view is at row 1500, so the tick has to live in the list
    // and the model. The component built on scrolling back reads it from there.
    list().setRowTicked (5, true);
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{5}));
    EXPECT_EQ (contents.selectedIndex.get(), -2);
    list().getViewport().setViewPosition (0, 0);
    checkComponents (0);
    EXPECT_TRUE (list().getRow (5).getTickBox().getToggleState()) << "the tick comes into view with its row";
    EXPECT_TRUE (isRowBlue (paintedAt (list(), {2, 5 * 64 + 32})));
    strip().buttonClicked (&strip().getAllButton());
    EXPECT_EQ ((int)contents.tickedIndices.size(), rows) << "All ticks the rows out of view too";
    strip().buttonClicked (&strip().getNoneButton());
    EXPECT_TRUE (contents.tickedIndices.empty());
    EXPECT_FALSE (list().getRow (5).getTickBox().getToggleState());

    // A new order: the rows follow the model's, the components show the new first rows.
    const int sorted = listed;
    contents.sortType.set (CorvaneContents::Oldest);
    ASSERT_TRUE (waitForList (sorted));
    for (int i = 1; i < rows; ++i)
    {
        ASSERT_EQ (list().getRowName (i), contents.getEntry (i).name) << i;
        // Equal creation times are allowed, so this checks the order by time and leaves ties to
        // the comparison with the model above.
        ASSERT_LE (contents.getEntry (i - 1).created, contents.getEntry (i).created) << i;
    }
    checkComponents (0);

    // The marked take opens to its lines; only those in view exist.
    const int marked = indexNamed ("marked");
    ASSERT_GE (marked, 0);
    // Scrolled into view first, as a row out of view has no component to click.
    list().scrollToRow (marked);
    auto& row = list().getRow (marked);
    ASSERT_EQ (row.getChapterCount(), markers);
    EXPECT_TRUE (row.getExpandButton().isVisible());
    row.getExpandButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return list().isRowOpen (marked) && !row.isAnimating(); },
                                                       10000));
    const auto top = list().getRowBounds (marked).getY();
    EXPECT_EQ (row.getHeight(), 79 + 30 * markers);
    EXPECT_EQ (list().getRowBounds (marked).getHeight(), 79 + 30 * markers);
    // The marked take was written last and the order is now oldest first, so it may be the last
    // row, with nothing below it to move.
    if (marked + 1 < rows)
    {
        EXPECT_EQ (list().getRowBounds (marked + 1).getY(), top + row.getHeight()) << "the rows below move down";
    }

    const int middle = markers / 2;
    list().getViewport().setViewPosition (0, top + 64 + 30 * middle);
    ASSERT_EQ (list().findRowComponent (marked), &row) << "the open row stays while its lines are in view";
    EXPECT_LE (row.getNumChapterLines(), list().getViewport().getViewHeight() / 30 + 2);
    EXPECT_EQ (row.findChapterLine (0), nullptr) << "a line out of view has no component";
    auto* line = row.findChapterLine (middle);
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (line->getNameLabel().getText(), "Marker " + juce::String (middle)) << "the first cue, at 0, starts the take";
    EXPECT_EQ (line->getY(), 64 + 30 * middle);
    EXPECT_TRUE (line->isVisible());
    ASSERT_NE (row.findChapterLine (middle + 3), nullptr);
    EXPECT_EQ (row.findChapterLine (middle + 3)->getNameLabel().getText(), "Marker " + juce::String (middle + 3));

    list().scrollToRow (marked);
    row.expanded.set (false);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !row.isAnimating(); },
                                                       10000));
    EXPECT_EQ (row.getHeight(), 64);
    EXPECT_EQ (row.getNumChapterLines(), 0) << "closed, the row keeps no lines";
}

TEST_F (ListTest, ARowClickReturnsWhileTheRecordingOpensAndSelectsItsLengthOnceItHas)
{
    // The held format reads the page's WAV files before the program's own.
    auto* held = new PlayerOpenHeldWav();
    // Formats are asked in the order in which they were registered, so the manager is emptied and
    // the held one goes in first. The manager owns it from then on; `held` is a plain pointer into
    // it.
    formats.clearFormats();
    formats.registerFormat (held, true);
    rec::registerEngineFormats (formats);
    show (flatFolder());
    const int i = indexNamed ("three");
    ASSERT_GE (i, 0);

    // Armed after the listing, so the next open on the player's thread is the one that the click
    // starts.
    held->armed = true;
    const int before = opened;
    pressRow (i);
    ASSERT_TRUE (held->entered.wait (10000)) << "the player's thread opens the file";
    EXPECT_EQ (contents.selectedIndex.get(), i) << "the click has returned";
    EXPECT_TRUE (player->isOpening());
    // A callback posted now can be delivered only if the message loop runs, which proves that the
    // click left the message thread free.
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered]
                                     { delivered = true; });
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&delivered]
                                                       { return delivered; }))
        << "the window answers while the open is held";

    held->released.signal();
    ASSERT_TRUE (waitForOpen (before));
    EXPECT_EQ (player->getLengthInSamples(), 144000u);
    EXPECT_EQ (contents.selectionStart.get(), 0u);
    EXPECT_EQ (contents.selectionEnd.get(), 144000u) << "the whole recording, once its length is known";
}

// A tick closes every open row: ticking the row under a long open one moves it up out of the
// view from inside its own tick's handlers, and its component goes only after they return.
TEST_F (ListTest, TickingTheRowUnderALongOpenRowClosesItAndMovesTheTickedRowUp)
{
    const auto dir = temp.dir.getChildFile ("Two");
    rec::wav (dir.getChildFile ("plain.wav"), 48000.0, 4800);
    rec::markedWav (dir.getChildFile ("zmarked.wav"), 8000.0, 1000 * 80, 1000); // newer, and later by name
    show (dir);
    const int marked = indexNamed ("zmarked"), plain = indexNamed ("plain");
    ASSERT_EQ (marked, 0);
    ASSERT_EQ (plain, 1);

    list().setRowOpen (marked, true);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !list().getRow (marked).isAnimating(); },
                                                       10000));
    // The open row is 79 + 30 * 1000 = 30079 px tall, so closing it moves the next row from there
    // up to 64.
    ASSERT_EQ (list().getRowBounds (plain).getY(), 79 + 30 * 1000);
    list().scrollToRow (plain);
    testing_support::deliverPostedMessages();
    auto& row = list().getRow (plain);
    // The synchronous notification runs the whole chain inside this call, closing the rows and
    // moving this one. Its component must outlive the call, since its own tick box is still on the
    // stack.
    row.getTickBox().setToggleState (true, juce::sendNotificationSync);

    EXPECT_TRUE (list().isRowTicked (plain));
    EXPECT_FALSE (list().isRowOpen (marked)) << "a tick closes every row";
    EXPECT_EQ (contents.selectedIndex.get(), -2);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       {
                                                           // Looked up again on each turn: the closing row may
                                                           // lose its component during the wait, which counts
                                                           // as finished.
                                                           auto* open = list().findRowComponent (marked);
                                                           return open == nullptr || !open->isAnimating(); },
                                                       10000));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (list().getRowBounds (plain).getY(), 64) << "the ticked row stands under the closed one";
    // `row` is not used again, as its component may have gone when the row left the view; the list
    // may have built another since.
    auto* ticked = list().findRowComponent (plain);
    ASSERT_NE (ticked, nullptr) << "back in view";
    EXPECT_TRUE (ticked->getTickBox().getToggleState());
    EXPECT_EQ (ticked->getBounds(), list().getRowBounds (plain));
}

// Ticks, open rows and the selection belong to the takes: a new order and a rescan's result
// (one take gone, one new) keep them on the same takes, wherever those stand now, and the
// rows are drawn so. Nothing changes while the pass runs.
TEST_F (ListTest, TicksOpenRowsAndTheSelectionStayWithTheirTakesOverASortAndARescan)
{
    const auto dir = temp.dir.getChildFile ("Kept");
    const auto plain = [&dir] (const char* name, double seconds)
    { rec::wav (dir.getChildFile (juce::String (name) + ".wav"), 48000.0, (int)(48000.0 * seconds)); };
    const auto marked = [&dir] (const char* name, double seconds, int markers)
    { rec::markedWav (dir.getChildFile (juce::String (name) + ".wav"), 8000.0, (int)(8000.0 * seconds), markers); };
    // Five different lengths give one possible order by length, and the lengths written later, 2.5
    // and 3.5 s, fall between these. The two marked takes, b and d, are those with chapter lines
    // to open.
    plain ("a", 1.0);
    marked ("b", 2.0, 4);
    plain ("c", 3.0);
    marked ("d", 4.0, 3);
    plain ("e", 5.0);
    show (dir);

    const auto names = [this]
    {
        juce::StringArray order;
        for (int i = 0; i < list().getNumRows(); ++i)
            order.add (list().getRowName (i));
        return order.joinIntoString (",");
    };
    // Takes one of the list's row predicates, such as isRowOpen, and returns the names of the rows
    // for which it holds, in list order. Comparing names instead of indices shows that state
    // stayed with its take.
    const auto state = [this] (bool (Recordings::*of) (int) const)
    {
        juce::StringArray which;
        for (int i = 0; i < list().getNumRows(); ++i)
            if ((list().*of) (i))
                which.add (list().getRowName (i));
        return which.joinIntoString (",");
    };
    // The rows stand one under the other at the height their state gives, and every row in
    // view has a component that shows its take, its tick and its open state.
    const auto checkDrawn = [this]
    {
        testing_support::deliverPostedMessages();
        int y = 0;
        for (int i = 0; i < list().getNumRows(); ++i)
        {
            const auto bounds = list().getRowBounds (i);
            const auto chapters = (int)contents.getEntry (i).chapters.size();
            EXPECT_EQ (bounds.getY(), y) << i;
            // An open row with three chapters is 79 + 90 = 169 px tall, a closed one 64. The
            // running y checks this for rows below the view as well, before the loop skips their
            // components.
            EXPECT_EQ (bounds.getHeight(), list().isRowOpen (i) ? 79 + 30 * chapters : 64) << i;
            y = bounds.getBottom();
            if (bounds.getY() >= list().getViewport().getViewArea().getBottom())
                continue;
            auto* row = list().findRowComponent (i);
            ASSERT_NE (row, nullptr) << i << " is in view";
            EXPECT_EQ (row->getNameLabel().getText(), list().getRowName (i)) << i;
            EXPECT_EQ (row->getBounds(), bounds) << i;
            EXPECT_EQ (row->getTickBox().getToggleState(), list().isRowTicked (i)) << i;
            EXPECT_EQ (row->expanded.get(), list().isRowOpen (i)) << i;
            EXPECT_EQ (row->findChapterLine (0) != nullptr, list().isRowOpen (i)) << i << ": its first line";
            EXPECT_EQ (row->current.get(), i == contents.selectedIndex.get()) << i;
            // The row's bounds are in the content's coordinates and the snapshot is in the list's,
            // so the scroll position is taken off.
            EXPECT_EQ (isRowBlue (paintedAt (list(), {2, bounds.getY() + 32 - list().getViewport().getViewPositionY()})),
                       list().isRowTicked (i) || i == contents.selectedIndex.get())
                << i << ": drawn blue when ticked or selected";
        }
    };
    const auto rescan = [this]
    {
        const int before = listed;
        contents.rescan();
        ASSERT_TRUE (waitForList (before));
    };
    const auto open = [this] (int i)
    {
        list().setRowOpen (i, true);
        // An opening row grows over time; the drawn heights are compared once it has stopped.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !list().getRow (i).isAnimating(); },
                                                           10000));
    };

    contents.sortType.set (CorvaneContents::Longest);
    // Read straight after the new sort type, with no messages run: the rows are reordered within
    // the call, without waiting for a scan.
    ASSERT_EQ (names(), "e,d,c,b,a");
    pressRow (indexNamed ("c"));
    open (indexNamed ("d"));
    open (indexNamed ("b"));
    ASSERT_EQ (state (&Recordings::isRowOpen), "d,b");
    checkDrawn();

    contents.sortType.set (CorvaneContents::Shortest);
    EXPECT_EQ (names(), "a,b,c,d,e");
    EXPECT_EQ (state (&Recordings::isRowOpen), "b,d") << "the open rows moved with their takes";
    EXPECT_EQ (contents.selectedIndex.get(), indexNamed ("c"));
    checkDrawn();

    ASSERT_TRUE (dir.getChildFile ("e.wav").deleteFile());
    // At 2.5 s the new take sorts between b with 2 s and c with 3 s, so c and d keep their state
    // while the rows around them change.
    plain ("f", 2.5);
    {
        const int before = listed;
        contents.rescan();
        // Checked before any message is delivered: the old result stays listed until the new one
        // is ready, so the state must not be dropped when the pass starts.
        EXPECT_EQ (state (&Recordings::isRowOpen), "b,d") << "kept while the pass runs";
        EXPECT_EQ (contents.selectedIndex.get(), indexNamed ("c"));
        ASSERT_TRUE (waitForList (before));
    }
    EXPECT_EQ (names(), "a,b,f,c,d") << "the gone take went, the new one stands in its place";
    EXPECT_EQ (state (&Recordings::isRowOpen), "b,d");
    EXPECT_EQ (contents.selectedIndex.get(), indexNamed ("c"));
    checkDrawn();

    // Ticks close every row; they follow their takes the same way.
    list().setRowTicked (indexNamed ("a"), true);
    // The ticks are set on a and d, which stand at opposite ends under Longest: d becomes row 0
    // and a row 4, so tickedIndices has to be rebuilt from the takes.
    list().setRowTicked (indexNamed ("d"), true);
    EXPECT_EQ (state (&Recordings::isRowOpen), "");
    contents.sortType.set (CorvaneContents::Longest);
    EXPECT_EQ (names(), "d,c,f,b,a");
    EXPECT_EQ (state (&Recordings::isRowTicked), "d,a");
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ (contents.selectedIndex.get(), -2);
    EXPECT_EQ (list().tickedCount.get(), 2);
    checkDrawn();

    ASSERT_TRUE (dir.getChildFile ("a.wav").deleteFile());
    // Sorts between d with 4 s and c with 3 s. With a gone, d is the one ticked take left, still
    // at row 0.
    plain ("g", 3.5);
    {
        const int before = listed;
        contents.rescan();
        EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{0, 4})) << "kept while the pass runs";
        EXPECT_EQ (state (&Recordings::isRowTicked), "d,a");
        ASSERT_TRUE (waitForList (before));
    }
    EXPECT_EQ (names(), "d,g,c,f,b");
    EXPECT_EQ (state (&Recordings::isRowTicked), "d") << "the gone take took its tick with it";
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{0}));
    EXPECT_EQ (contents.selectedIndex.get(), -2);
    EXPECT_EQ (list().tickedCount.get(), 1);
    EXPECT_EQ (strip().getNoneButton().isEnabled(), true);
    checkDrawn();

    // With its last ticked take gone, nothing is selected.
    ASSERT_TRUE (dir.getChildFile ("d.wav").deleteFile());
    rescan();
    EXPECT_EQ (names(), "g,c,f,b");
    EXPECT_EQ (state (&Recordings::isRowTicked), "");
    EXPECT_TRUE (contents.tickedIndices.empty());
    // The index falls from -2 to -1 by itself when the last ticked take disappears; left at -2 it
    // would promise ticks that tickedIndices no longer has.
    EXPECT_EQ (contents.selectedIndex.get(), -1);
    EXPECT_EQ (list().tickedCount.get(), 0);
    checkDrawn();
}

// Into an empty list the rows found so far are listed while the pass runs; a row opened and
// a row selected among them stay so when the whole result replaces them.
TEST_F (ListTest, ARowOpenedWhileTheFirstPassRunsStaysOpenOnceItsResultArrives)
{
    const auto dir = temp.dir.getChildFile ("Slow");
    rec::wav (dir.getChildFile ("a.wav"), 48000.0, 48000);
    rec::markedWav (dir.getChildFile ("b.wav"), 8000.0, 16000, 4);
    // Read last, and by no format but the one that holds it.
    rec::put (dir.getChildFile ("z.wav"), juce::MemoryBlock ("not a recording", 15));
    // Holds the scan at the last file, so the pass stays unfinished for as long as the test needs.
    // The manager takes ownership when the format is registered.
    auto* hold = new HeldRead ("z.wav");
    formats.registerFormat (hold, false);
    // Armed and reset before the location is set, as the scan starts with that and could otherwise
    // pass the file unheld.
    hold->armed = true;
    hold->released.reset();
    panel.location.set (dir.getFullPathName());
    ASSERT_TRUE (hold->held.wait (10000));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return list().getNumRows() == 2; },
                                                       10000))
        << "the rows before the slow file are listed";
    EXPECT_TRUE (contents.scanning.get());

    const int b = indexNamed ("b");
    pressRow (indexNamed ("a"));
    list().setRowOpen (b, true);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !list().getRow (b).isAnimating(); },
                                                       10000));
    // Disarmed before the release, so a further read of the file is not held again.
    hold->armed = false;
    hold->released.signal();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents.scanning.get(); },
                                                       10000));
    testing_support::deliverPostedMessages();

    ASSERT_EQ (list().getNumRows(), 2);
    // The indices are looked up again, since the final result replaces the rows and need not keep
    // the order of the partial list. Two rows remain because the last file is not a readable
    // recording.
    const int a = indexNamed ("a");
    EXPECT_EQ (contents.selectedIndex.get(), a);
    EXPECT_TRUE (list().isRowOpen (indexNamed ("b")));
    EXPECT_FALSE (list().isRowOpen (a));
    auto* open = list().findRowComponent (indexNamed ("b"));
    ASSERT_NE (open, nullptr);
    EXPECT_TRUE (open->expanded.get());
    EXPECT_EQ (open->getHeight(), 79 + 30 * open->getChapterCount());
    EXPECT_NE (open->findChapterLine (0), nullptr) << "its lines are drawn";
    ASSERT_NE (list().findRowComponent (a), nullptr);
    EXPECT_TRUE (list().findRowComponent (a)->current.get());
}

// The selection's colour is shown in the model's `selectedColour`, which a user sets to
// recolour: showing the first ticked take's colour, after a tick or a new order, recolours
// neither the other ticked takes nor their rows, and writes no store.
TEST_F (ListTest, TicksOverTakesOfTwoColoursAndANewOrderRecolourNothing)
{
    show (flatFolder());
    const auto colourOf = [this] (const char* name)
    { return contents.getColour (contents.getEntry (indexNamed (name))); };
    pressRow (indexNamed ("one"));
    contents.selectedColour.set (3); // the user recolours it
    pressRow (indexNamed ("two"));
    contents.selectedColour.set (5);
    // Ends the single selection, so that the ticks below start from nothing selected.
    contents.selectedIndex.set (-1);
    ASSERT_EQ (colourOf ("one"), 3);
    ASSERT_EQ (colourOf ("two"), 5);
    const auto store = contents.getRecordingNamesFile();
    // The names file as it stands after the two wanted recolours; the comparison at the end shows
    // that ticking and sorting did not touch it.
    const auto saved = store.loadFileAsString();

    list().setRowTicked (indexNamed ("two"), true);
    list().setRowTicked (indexNamed ("one"), true);
    // The orders change which ticked take comes first: under Longest it is two, with colour 5,
    // under Shortest one, with colour 3. So selectedColour really changes in the loop, and taking
    // that change for a user's choice would paint both takes alike.
    for (const auto order : {CorvaneContents::Oldest, CorvaneContents::Longest, CorvaneContents::Shortest})
    {
        contents.sortType.set (order);
        ASSERT_EQ (contents.tickedIndices.size(), 2u) << (int)order;
        EXPECT_EQ (colourOf ("one"), 3) << (int)order;
        EXPECT_EQ (colourOf ("two"), 5) << (int)order;
        EXPECT_EQ (list().getRowColour (indexNamed ("one")), 3) << (int)order;
        EXPECT_EQ (list().getRowColour (indexNamed ("two")), 5) << (int)order;
        EXPECT_EQ (contents.selectedColour.get(), contents.getColour (contents.getEntry (contents.tickedIndices.front())))
            << "the first ticked take's colour is shown";
    }
    EXPECT_EQ (store.loadFileAsString(), saved) << "nothing was written";

    // The same property set from outside is a recolour, and it applies to both ticked takes, not
    // just the first whose colour was shown.
    contents.selectedColour.set (7); // a recolour of the ticked takes
    EXPECT_EQ (colourOf ("one"), 7);
    EXPECT_EQ (colourOf ("two"), 7);
    EXPECT_EQ (list().getRowColour (indexNamed ("one")), 7);
    EXPECT_EQ (colourOf ("three"), 0) << "only the ticked ones";
}
