/*
 * Drives the export panel through its own controls, with a scripted folder chooser, and checks
 * what arrives on disk and what the recordings model then says. A test writes recordings into a
 * temporary folder, scans them, sets the model's selection and then presses Export or confirms a
 * delete. Results come back as signals, so the message loop has to run before anything is checked.
 * The selected index picks one recording, while -2 stands for the set of ticked ones. Exported
 * marks are checked in the live model and, in some tests, in a second model built over the same
 * names file.
 */
#include "ui/recordings/ExportPanel.h"

#include "audio/export/ExportPresets.h"

#include "FileSizeLimit.h"
#include "RecordingsPageRig.h"
#include "sync/RegularFile.h"

using namespace recordings_rig;

namespace
{
// Puts a panel on top of the rig's exporter, player and model, and records every finished state in
// results. The two delete signals belong to the fixture, so a test can play the part of whoever
// answers the delete question.
struct ExportTest : RecordingsRig
{
    ExportTest()
    {
        panel.setSize (600, 400);
        // Delivered here so that they cannot arrive during a test and overwrite an option it has
        // just set.
        testing_support::deliverPostedMessages(); // the options' first notifications
        finishedConnection = exporter->finished.connect ([this] (AudioExporter::State s)
                                                         { results.push_back (s); });
        // Every export goes to this folder unless a test changes the answer. It exists and is
        // empty from the start, so tests can count its children to prove that nothing was written.
        chooser.answer = temp.dir.getChildFile ("Out");
        chooser.answer.createDirectory();
    }

    /** Clicks Export and waits for the exporter's result. */
    void exportAndWait (AudioExporter::State expected = AudioExporter::Done)
    {
        // Taken before the click, so that a result left by an earlier export in the same test
        // cannot end the wait.
        const auto before = results.size();
        panel.buttonClicked (&panel.getExportButton());
        // A fatal assertion leaves this helper but not the test that called it, so the caller's
        // next checks still run after a timeout. It also keeps back() from being called on an
        // empty vector.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return results.size() > before; },
                                                           20000));
        EXPECT_EQ (results.back(), expected);
    }

    /** Returns a file's length in samples as sox reads it. */
    static juce::int64 soxSamples (const juce::File& file)
    {
        juce::ChildProcess sox;
        // A missing soxi gives -1, which matches no expected length, so the test fails instead of
        // passing unmeasured. Counting with an outside tool keeps the check independent of the
        // code that wrote the file.
        if (!sox.start (juce::StringArray{"soxi", "-s", file.getFullPathName()}, juce::ChildProcess::wantStdOut))
            return -1;
        const auto out = sox.readAllProcessOutput();
        return out.trim().getLargeIntValue();
    }

    /** A new model over the same store and folder, as after a restart, once it has listed
        the folder (nullptr when it does not); stopped as it goes. */
    std::unique_ptr<CorvaneContents, void (*) (CorvaneContents*)> restart (const juce::File& dir)
    {
        // The deleter stops the model before freeing it, and the same happens when reset() is
        // called after a timeout.
        std::unique_ptr<CorvaneContents, void (*) (CorvaneContents*)> restarted (new CorvaneContents (sharedFormats), [] (CorvaneContents* c)
                                                                                 {
                                                                                     c->stop();
                                                                                     delete c; });
        // Sharing the names file is what lets the new model see the marks the first one stored. It
        // is set before the location, so it is in place when the listing begins.
        restarted->setRecordingNamesFile (contents.getRecordingNamesFile());
        int lists = 0;
        // Connected before the location is set so that the first listing cannot be missed.
        // Negative values do not count as a listing. The connection is declared after the counter
        // it captures, so it is cut first when the function returns.
        sigslot::scoped_connection counted = restarted->listChanged.connect ([&] (int32_t n)
                                                                             { lists += n >= 0 ? 1 : 0; });
        restarted->location.set (dir.getFullPathName());
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return lists > 0; },
                                                   10000))
            restarted.reset();
        return restarted;
    }

    // Declared before the panel, which receives them in its constructor: members are built in this
    // order and destroyed in reverse, so the signals outlive the panel.
    sigslot::signal<> deleteRequest, deleteConfirmed;
    ExportPanel panel{*exporter, *player, contents, deleteRequest, deleteConfirmed, chooser};
    std::vector<AudioExporter::State> results;
    // Last member, so it disconnects before results is destroyed and no late signal can write to a
    // dead vector.
    sigslot::scoped_connection finishedConnection;
};
} // namespace

TEST (ExportNames, ShowRecordingNamesBecomeOneLegalNameInsideTheFolder)
{
    // Separators and the drive colon are dropped while dots stay: "../../Take 1" loses two slashes
    // and becomes "....Take 1". A name that is empty or just "." or ".." would not name a file of
    // its own, so it falls back to "Recording".
    const std::pair<const char*, const char*> cases[] = {
        {"Take 1", "Take 1"},
        {"../../Take 1", "....Take 1"},
        {"..", "Recording"},
        {".", "Recording"},
        {"", "Recording"},
        {"C:\\Windows\\x", "CWindowsx"},
        {"a/b", "ab"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (legalExportName (in), juce::String (out)) << in;
}

TEST_F (ExportTest, ItStartsAs32BitFloatAndPresetsFillTheOptionsWhileCustomKeepsThem)
{
    // Ids in the preset box: 1 is 32-bit float, 2 is CUSTOM, and 3 + i is exportPresets[i]. That
    // is why the box holds two items more than the table.
    EXPECT_EQ (panel.getPresetBox().getSelectedId(), 1);
    EXPECT_EQ (panel.getFormatBox().getSelectedId(), 1);
    EXPECT_EQ (panel.getSampleRateBox().getSelectedId(), 48000);
    EXPECT_EQ (panel.getBitDepthBox().getSelectedId(), 32);
    EXPECT_EQ (panel.getLoudnessBox().getSelectedId(), 1);
    for (auto* box : {&panel.getFormatBox(), &panel.getSampleRateBox(), &panel.getBitDepthBox(), &panel.getLoudnessBox()})
        EXPECT_FALSE (box->isEnabled());
    EXPECT_TRUE (panel.getPresetBox().isEnabled());
    EXPECT_EQ (panel.getExportButton().getButtonText(), "Export 32-bit Float");
    EXPECT_FALSE (panel.getExportButton().isEnabled()) << "nothing selected";
    EXPECT_EQ (panel.getPresetBox().getNumItems(), 2 + (int)exportPresets.size());

    // A preset fills the options in; CUSTOM keeps what it left and makes them editable.
    size_t mp3 = 0;
    // Finds the first MP3 preset by its extension, so the table can be reordered freely. With no
    // match the index ends at size(), which the assertion stops before it is used.
    while (mp3 < exportPresets.size() && exportPresets[mp3].settings.extension != ".mp3")
        ++mp3;
    ASSERT_LT (mp3, exportPresets.size());
    const auto& p = exportPresets[mp3].settings;
    panel.getPresetBox().setSelectedId (3 + (int)mp3, juce::sendNotificationSync);
    // The preset sets every option at once: the format shows it has been applied.
    testing_support::runMessageLoopUntil ([&]
                                          { return panel.getFormatBox().getSelectedId() == 2; });
    testing_support::deliverPostedMessages();
    EXPECT_EQ (panel.getFormatBox().getSelectedId(), 2);
    EXPECT_EQ (panel.getSampleRateBox().getSelectedId(), (int)p.sampleRate);
    // Loudness ids are derived from the target: -10 - target, so a target of -14 would be id 4.
    EXPECT_EQ (panel.getLoudnessBox().getSelectedId(), -10 - p.loudnessTarget);
    if (p.bitRate != 0)
    {
        EXPECT_EQ (panel.getBitRateBox().getSelectedId(), p.bitRate);
    }
    EXPECT_TRUE (panel.getBitRateBox().isVisible());
    EXPECT_FALSE (panel.getBitDepthBox().isVisible());
    EXPECT_EQ (panel.getDepthLabel().getText(), "Bit Rate");
    EXPECT_EQ (panel.getExportButton().getButtonText(), "Export");

    panel.getPresetBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (panel.getFormatBox().getSelectedId(), 2) << "CUSTOM keeps the preset's values";
    EXPECT_EQ (panel.getLoudnessBox().getSelectedId(), -10 - p.loudnessTarget);
    EXPECT_TRUE (panel.getFormatBox().isEnabled());
    EXPECT_TRUE (panel.getBitRateBox().isEnabled());
    EXPECT_TRUE (panel.getLoudnessBox().isEnabled());

    // Format id 1 takes a bit depth where the MP3 format took a bit rate, so the shared label and
    // the visible box must switch back.
    panel.getFormatBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (panel.getBitDepthBox().isVisible());
    EXPECT_EQ (panel.getDepthLabel().getText(), "Bit Depth");
}

TEST_F (ExportTest, AnExportedSelectionHasTheSelectedLength)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("ten.wav"), 48000.0, 10 * 48000);
    scan (dir);
    load (contents.getEntry (0).files);
    contents.selectedIndex.set (0);
    // Selection bounds are in samples: 2 s to 5 s at 48 kHz is 96000 to 240000, which must come
    // out as 144000 samples.
    contents.selectionStart.set (2 * 48000);
    contents.selectionEnd.set (5 * 48000);
    EXPECT_EQ (panel.getExportButton().getButtonText(), "Export Selection");
    EXPECT_TRUE (panel.getExportButton().isEnabled());

    exportAndWait();
    const auto out = chooser.answer.getChildFile ("ten.wav");
    ASSERT_TRUE (out.existsAsFile());
    EXPECT_EQ (soxSamples (out), 3 * 48000);
    EXPECT_TRUE (contents.isExported (contents.getEntry (0).key));
    EXPECT_EQ (panel.getExportDirectory(), chooser.answer);

    // The whole file reads "Export" (here as the preset's "Export 32-bit Float").
    contents.selectionStart.set (0);
    contents.selectionEnd.set (player->getLengthInSamples());
    EXPECT_EQ (panel.getExportButton().getButtonText(), "Export 32-bit Float");
}

TEST_F (ExportTest, AnEmptySelectionExportsTheWholeRecordingAsTheButtonSays)
{
    const auto dir = temp.dir.getChildFile ("Local");
    // The odd 17 samples make the length 480017, so an export that rounds to whole seconds or
    // drops a short last block shows up in the count.
    rec::wav (dir.getChildFile ("ten.wav"), 48000.0, 10 * 48000 + 17);
    scan (dir);
    load (contents.getEntry (0).files);
    contents.selectedIndex.set (0);
    panel.getPresetBox().setSelectedId (2, juce::sendNotificationSync); // CUSTOM: the plain "Export"
    // Same rate as the source, so no resampling changes the sample count compared below.
    panel.getSampleRateBox().setSelectedId (48000, juce::sendNotificationSync);

    // A right-click without a drag leaves start and end on one sample, anywhere.
    for (const uint64_t at : {uint64_t{0}, uint64_t{3 * 48000}})
    {
        SCOPED_TRACE (at);
        contents.selectionStart.set (at);
        contents.selectionEnd.set (at);
        EXPECT_EQ (panel.getExportButton().getButtonText(), "Export");
        exportAndWait();
        const auto out = chooser.answer.getChildFile ("ten.wav");
        ASSERT_TRUE (out.existsAsFile());
        EXPECT_EQ (soxSamples (out), 10 * 48000 + 17) << "every sample of the recording";
        // Removed so that the second pass, with the empty selection at sample 144000, has to
        // produce the file itself.
        ASSERT_TRUE (out.deleteFile());
    }
}

TEST_F (ExportTest, ACancelledChooserExportsNothing)
{
    rec::wav (temp.dir.getChildFile ("Local/a.wav"), 48000.0, 4800);
    scan (temp.dir.getChildFile ("Local"));
    contents.selectedIndex.set (0);
    // An empty File is how the chooser reports that the user cancelled.
    chooser.answer = juce::File();
    panel.buttonClicked (&panel.getExportButton());
    testing_support::runMessageLoopUntil ([&]
                                          { return chooser.asked >= 1; });
    // Waiting for the question alone is not enough: messages still queued after it are delivered
    // too, so that an export started by mistake has a chance to show.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (chooser.asked, 1);
    EXPECT_TRUE (results.empty());
    EXPECT_FALSE (contents.isExported (contents.getEntry (0).key));
}

TEST_F (ExportTest, AShowRecordingExportsOneFilePerTrackIntoAFolderOfItsOwn)
{
    const auto dir = temp.dir.getChildFile ("Tandrel");
    const auto take = dir.getChildFile ("rec-a");
    rec::wav (take.getChildFile ("Stereo Mix.wav"), 48000.0, 4800);
    rec::wav (take.getChildFile ("Track 1.wav"), 48000.0, 4800);
    rec::wav (take.getChildFile ("Track 2.wav"), 48000.0, 4800);
    // The show's name is written as a path that climbs out of the folder, to prove that the folder
    // created for it stays inside the chosen one.
    rec::meta (take, "../../Take 1", 2, true, "");
    scan (dir);
    // The three files in the take folder make up one entry, which is why a single selected index
    // exports all of them.
    ASSERT_EQ (contents.getEntries().size(), 1u);
    EXPECT_TRUE (panel.getDeleteButton().isVisible()) << "console storage";
    load (contents.getEntry (0).files);
    contents.selectedIndex.set (0);
    contents.selectionStart.set (0);
    contents.selectionEnd.set (player->getLengthInSamples());

    exportAndWait();
    const auto folder = chooser.answer.getChildFile ("....Take 1");
    EXPECT_TRUE (folder.isDirectory());
    for (const auto* name : {"Stereo Mix.wav", "Track 1.wav", "Track 2.wav"})
        EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << name;
    // The search does not descend, so the source tracks under Tandrel and the exported ones under
    // Out are not counted.
    EXPECT_EQ (temp.dir.findChildFiles (juce::File::findFiles, false, "*.wav").size(), 0) << "nothing outside the chosen folder";
}

TEST_F (ExportTest, DeleteRemovesOnlyTheSelectedRecordingsFolders)
{
    const auto dir = temp.dir.getChildFile ("Tandrel");
    rec::wav (dir.getChildFile ("rec-a/Stereo Mix.wav"), 48000.0, 4800);
    rec::wav (dir.getChildFile ("rec-b/Stereo Mix.wav"), 48000.0, 4800);
    scan (dir);
    // The order of the list is not assumed: the index of rec-a is looked up from its file path.
    const int a = contents.getEntry (0).files[0].contains ("rec-a") ? 0 : 1;
    contents.selectedIndex.set (a);
    EXPECT_TRUE (panel.getDeleteButton().isEnabled());

    bool asked = false;
    sigslot::scoped_connection ask = deleteRequest.connect ([&]
                                                            { asked = true; });
    panel.buttonClicked (&panel.getDeleteButton());
    EXPECT_TRUE (asked) << "Delete only asks";
    EXPECT_TRUE (dir.getChildFile ("rec-a").isDirectory());

    // The folder goes on the panel's thread; the list is read again once it has gone.
    int before = listed;
    deleteConfirmed();
    ASSERT_TRUE (waitForList (before));
    EXPECT_FALSE (dir.getChildFile ("rec-a").exists());
    EXPECT_TRUE (dir.getChildFile ("rec-b/Stereo Mix.wav").existsAsFile());
    EXPECT_TRUE (dir.isDirectory());
    EXPECT_EQ (contents.getEntries().size(), 1u);

    // Ticked with none ticked: nothing goes.
    contents.selectedIndex.forceSet (-2);
    contents.tickedIndices.clear();
    before = listed;
    deleteConfirmed();
    ASSERT_TRUE (waitForList (before));
    EXPECT_TRUE (dir.getChildFile ("rec-b").isDirectory());
    EXPECT_EQ (contents.getEntries().size(), 1u);

    const auto flat = temp.dir.getChildFile ("Local");
    rec::wav (flat.getChildFile ("x.wav"), 48000.0, 4800);
    scan (flat);
    EXPECT_FALSE (panel.getDeleteButton().isVisible()) << "only on a console's storage";
}

TEST_F (ExportTest, TwoDeletesDuringAHeldScanLeaveNeitherListed)
{
    const auto dir = temp.dir.getChildFile ("Tandrel");
    for (const auto* name : {"rec-a", "rec-b", "rec-c"})
        rec::wav (dir.getChildFile (juce::String (name) + "/Stereo Mix.wav"), 48000.0, 4800);
    // Read last, and by no format but the one that holds it.
    rec::put (dir.getChildFile ("rec-z/Stereo Mix.wav"), juce::MemoryBlock ("not a recording", 15));
    // The format manager owns the format once it is registered; this pointer is kept to arm and
    // release it. It is not armed yet, so the first scan passes rec-z without stopping.
    auto* hold = new HeldRead ("rec-z");
    formats.registerFormat (hold, false);
    scan (dir);
    ASSERT_EQ (contents.getEntries().size(), 4u);
    // Looks a recording up by its folder, with a slash on both sides so that a whole path
    // component has to match. Indices shift as entries go, so callers ask again each time instead
    // of keeping one.
    const auto indexOf = [&] (const char* folder)
    {
        const auto& entries = contents.getEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].files[0].contains (juce::String ("/") + folder + "/"))
                return (int)i;
        return -1;
    };

    // A pass that has read rec-a and rec-b waits at rec-z while both are deleted.
    hold->armed = true;
    hold->released.reset();
    contents.rescan();
    // Once this returns, the pass is inside rec-z and has already read the other folders, so its
    // result is stale as soon as they are deleted.
    ASSERT_TRUE (hold->held.wait (10000));
    for (const auto* folder : {"rec-a", "rec-b"})
    {
        contents.selectedIndex.set (indexOf (folder));
        deleteConfirmed();
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !dir.getChildFile (folder).exists(); }));
    }
    testing_support::deliverPostedMessages(); // the rescans the deletes asked for
    // Disarmed before the release, so that a later pass asked for by the deletes is not held at
    // rec-z in turn.
    hold->armed = false;
    hold->released.signal();

    // The stale pass and the rescans after it must all have ended, since a late result could still
    // put a deleted recording back. What remains is rec-c and rec-z, hence two entries.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !contents.scanning.get(); }));
    EXPECT_EQ (indexOf ("rec-a"), -1);
    EXPECT_EQ (indexOf ("rec-b"), -1);
    EXPECT_NE (indexOf ("rec-c"), -1);
    EXPECT_EQ (contents.getEntries().size(), 2u);
}

TEST_F (ExportTest, TickedStateWithNoTickedRowsHandsOverNothing)
{
    rec::wav (temp.dir.getChildFile ("Local/a.wav"), 48000.0, 4800);
    scan (temp.dir.getChildFile ("Local"));
    contents.tickedIndices.clear();
    contents.selectedIndex.forceSet (-2);
    // The button stays enabled in the ticked state even with no ticks. Pressing it still has to
    // end in Done, with neither a file nor a folder written.
    EXPECT_TRUE (panel.getExportButton().isEnabled());
    EXPECT_TRUE (panel.getEditNameButton().isVisible()) << "at most one ticked: the name can be edited";
    exportAndWait();
    EXPECT_EQ (chooser.answer.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (contents.isExported (contents.getEntry (0).key));
}

TEST_F (ExportTest, OnlyAFinishedExportMarksItsRecordingsAndTheStoreKeepsItAfterARestart)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("good.wav"), 48000.0, 48000);
    rec::wav (dir.getChildFile ("other.wav"), 48000.0, 24000);
    rec::wav (dir.getChildFile ("empty.wav"), 48000.0, 0); // a recording without audio
    scan (dir);
    ASSERT_EQ (contents.getEntries().size(), 3u);
    ASSERT_EQ (contents.newCount.get(), 3);
    // Looked up once and reused for the whole test, which holds because this model's folder is not
    // scanned again.
    const auto good = indexNamed ("good"), other = indexNamed ("other"), empty = indexNamed ("empty");
    const auto key = [this] (int index)
    { return contents.getEntry (index).key; };

    // Cancelled by the user as soon as it starts: nothing written, nothing marked.
    contents.selectedIndex.set (good);
    {
        // Cancels from inside the started signal, the earliest point a user could. The block ends
        // the connection, so the exports that follow are not cancelled as well.
        sigslot::scoped_connection cancelAtOnce = exporter->started.connect ([this] (AudioExporter::State)
                                                                             { exporter->cancel(); });
        exportAndWait (AudioExporter::Cancelled);
    }
    EXPECT_FALSE (contents.isExported (key (good)));
    EXPECT_EQ (chooser.answer.getNumberOfChildFiles (juce::File::findFiles), 0);

    // Failed: the recording without audio gives no file, so it is not exported either.
    contents.selectedIndex.set (empty);
    exportAndWait (AudioExporter::Failed);
    EXPECT_FALSE (contents.isExported (key (empty)));
    EXPECT_EQ (contents.newCount.get(), 3) << "all three still new";

    // Two ticked recordings that come out whole are both marked.
    contents.tickedIndices = {good, other};
    contents.selectedIndex.forceSet (-2);
    exportAndWait();
    EXPECT_TRUE (chooser.answer.getChildFile ("good.wav").existsAsFile());
    EXPECT_TRUE (chooser.answer.getChildFile ("other.wav").existsAsFile());
    EXPECT_TRUE (contents.isExported (key (good)));
    EXPECT_TRUE (contents.isExported (key (other)));
    EXPECT_EQ (contents.newCount.get(), 1);

    // After a restart the store says the same: a new model over the same store and folder.
    const auto restarted = restart (dir);
    ASSERT_NE (restarted, nullptr);
    EXPECT_EQ (restarted->newCount.get(), 1);
    for (const auto& entry : restarted->getEntries())
        EXPECT_EQ (restarted->isExported (entry.key), entry.name != "empty") << entry.name;
}

// The drive fills in the middle of the export: the export fails, the file goes, and the
// recording stays new, after a restart too (the store never heard of it as exported).
TEST_F (ExportTest, AnExportToADriveThatFillsLeavesTheRecordingNewAfterARestart)
{
    const auto dir = temp.dir.getChildFile ("Local");
    // Twenty seconds are 960000 samples. At four bytes each, the float file needs at least 3840000
    // bytes for one channel, so the limit below strikes part-way through the writing.
    rec::wav (dir.getChildFile ("take.wav"), 48000.0, 20 * 48000);
    scan (dir);
    ASSERT_EQ (contents.newCount.get(), 1);
    const auto key = contents.getEntry (0).key;

    size_t mp3 = 0;
    while (mp3 < exportPresets.size() && exportPresets[mp3].settings.extension != ".mp3")
        ++mp3;
    ASSERT_LT (mp3, exportPresets.size());
    // Ids for the preset box: 1 is the float preset, and 3 + index selects an entry of the table.
    // The two cover an uncompressed and an encoded file.
    const std::pair<const char*, int> presets[] = {{"32-bit float WAV", 1}, {"MP3", 3 + (int)mp3}};
    for (const auto& [label, preset] : presets)
    {
        SCOPED_TRACE (label);
        panel.getPresetBox().setSelectedId (preset, juce::sendNotificationSync);
        contents.selectedIndex.set (0);
        {
            // Well short of what either file needs.
            testing_support::FileSizeLimit full (200000);
            ASSERT_TRUE (full.isSet());
            exportAndWait (AudioExporter::Failed);
        }
        EXPECT_EQ (chooser.answer.getNumberOfChildFiles (juce::File::findFiles), 0) << "nothing stays, under any name";
        EXPECT_FALSE (contents.isExported (key));
        EXPECT_EQ (contents.newCount.get(), 1);
    }

    {
        const auto restarted = restart (dir);
        ASSERT_NE (restarted, nullptr);
        EXPECT_EQ (restarted->newCount.get(), 1);
        EXPECT_FALSE (restarted->isExported (key));
    }

    // The same export to a drive with room comes out whole and marks it.
    contents.selectedIndex.set (0);
    // The MP3 preset is still selected from the last pass of the loop. Success here shows that the
    // failures came from the limit and left nothing behind that blocks a new try.
    exportAndWait();
    EXPECT_TRUE (contents.isExported (key));
}
