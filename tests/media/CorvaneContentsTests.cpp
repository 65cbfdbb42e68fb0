/*
 * Builds recordings on disk in temporary folders, points one contents model at them and checks
 * what it lists, names, sorts and stores. The tests on the model share a fixture that owns the
 * folders, the model and a count of the lists delivered. Files have to be written before a scan
 * starts, and the message loop has to run until the pass has ended, since the results arrive
 * through it. Further tests check the path rule for show storage and the number helpers without a
 * model.
 */
#include "media/CorvaneContents.h"
#include "media/RecordingNamesStore.h"
#include "sync/RetiredThreads.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/audio/HostileWavFiles.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace rec = emulators::recordings;

namespace
{
// Frames in a minute at 48 kHz, 2 880 000; the chapter test states its lengths in it.
constexpr int64_t minute = 60 * 48000;

/** A contents model over a temporary folder, its names store in another. */
struct ContentsTest : ::testing::Test
{
    // Registers the formats in the manager the model already shares, so this has to come before
    // the first scan. The store sits outside the scanned folder, so its file is not among those a
    // pass goes through.
    ContentsTest()
    {
        rec::registerEngineFormats (formats);
        contents.setRecordingNamesFile (store.dir.getChildFile ("names.settings"));
        contents.listChanged.connect ([this] (int32_t n)
                                      {
                                          // A new location first announces -1 as it empties the
                                          // list. Counting only 0 and above makes a change of this
                                          // counter mean that rows, or an empty result, were
                                          // delivered.
                                          if (n >= 0)
                                              ++lists; });
    }

    /** Points the model at a folder and waits for the pass's result. */
    void scan (const juce::File& folder)
    {
        // The count is taken before the location changes, so a list delivered during the call
        // below is seen as well. A failed wait ends only this helper, not the calling test,
        // because ASSERT_TRUE merely returns from the function it stands in.
        const int before = lists;
        // Forced, because some tests scan the same folder twice and the second call has to start a
        // pass although the path is equal.
        contents.location.forceSet (folder.getFullPathName());
        // The rows found so far are listed while the pass runs: the scan is whole once the
        // pass has ended.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return lists > before && !contents.scanning.get(); },
                                                           10000));
    }

    /** Returns the entry whose name is given; fails the test when there is none. */
    const RecordingEntry& entryNamed (const juce::String& name)
    {
        // The first match in list order wins, so of two recordings with one name only one can be
        // reached here. The reference points into the model's list; a test that scans again copies
        // what it wants to keep.
        for (const auto& e : contents.getEntries())
            if (e.name == name)
                return e;
        ADD_FAILURE() << "no entry " << name;
        // ADD_FAILURE records the failure but lets the test run on, so something has to be
        // returned. Being static, the blank entry outlives the call and the reference stays valid.
        static RecordingEntry none;
        return none;
    }

    /** Returns the listed names in alphabetical order, joined by ",". */
    std::string listedNames()
    {
        juce::StringArray result;
        for (const auto& e : contents.getEntries())
            result.add (e.name);
        // Sorting without regard to case puts "float" before "Interview" and makes the result
        // independent of the model's own sort order.
        result.sort (true);
        return result.joinIntoString (",").toStdString();
    }

    // Finds a recording by the full path of its first file and returns -1 when there is none. The
    // later parts of a joined recording are not found this way.
    int indexOfFile (const juce::File& file)
    {
        const auto& entries = contents.getEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].files[0] == file.getFullPathName())
                return (int)i;
        return -1;
    }

    // Members are destroyed in reverse order, so the model goes before the folders it reads and
    // writes.
    testing_support::TempDirectory temp;
    testing_support::TempDirectory store;
    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    // Bound to the manager that the model is given, so formats registered through it are those the
    // model sees. It has to follow the shared pointer, as members are initialised in the order of
    // declaration.
    juce::AudioFormatManager& formats = *sharedFormats;
    CorvaneContents contents{sharedFormats};
    // Lists delivered so far. It is not reset between scans, so a wait compares it with a value
    // read beforehand.
    int lists = 0;
};
} // namespace

// The rule works on the path's text alone; none of these folders exists. Only the last component
// counts, compared with its case, after a trailing separator and an extension are set aside:
// "Tandrel.vol" passes as "Tandrel", while "Tandrel/recordings" fails because its last component
// is "recordings".
TEST (ContentsLocation, OnlyAFolderNamedExactlyTandrelIsShowStorage)
{
    struct Case
    {
        const char* path;
        bool showStorage;
    };
    const Case cases[] = {
        {"/media/console/Tandrel", true},
        {"/media/console/Tandrel/", true},
        {"/media/console/Tandrel.vol", true}, // the extension is not part of the name
        {"D:\\Tandrel", true},
        {"/media/console/tandrel", false},
        {"/media/console/TANDREL", false},
        {"/media/console/Tandrel2", false},
        {"/media/console/MyTandrel", false},
        {"/media/console/.Tandrel", false}, // a leading dot is no extension
        {"/media/Tandrel/recordings", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (CorvaneContents::isShowStorage (c.path), c.showStorage) << c.path;
}

// In a flat folder a .UGG needs its numbered .EGG twin, while .wav and .mp3 files stand alone.
// Each file that must stay out has its own reason, so an extra name in the list tells which rule
// broke.
TEST_F (ContentsTest, AFlatFolderListsRecordingsWithTheirTwinsAndLeavesTheRestOut)
{
    const auto dir = temp.dir.getChildFile ("USB");
    // Five seconds at 48 kHz are 240 000 frames, the number that returns in the length, the frame
    // count and the key below.
    rec::put (dir.getChildFile ("REC00001.UGG"), rec::pcmUgg (48000 * 5));
    rec::put (dir.getChildFile ("PEA00001.EGG"), rec::egg (1000, 2000));
    rec::put (dir.getChildFile ("REC00007.UGG"), rec::pcmUgg (48000));         // no ".EGG" twin: not listed
    // The last argument is the time reference in samples, not a length; the audio is 44100 frames,
    // one second.
    rec::wav (dir.getChildFile ("Interview.WAV"), 44100.0, 44100, 16, 441000); // no twin needed
    rec::wav (dir.getChildFile ("float.wav"), 48000.0, 4800, 32);
    rec::mp3 (dir.getChildFile ("song.mp3"), 44100.0, 44100); // extensions match in any case
    dir.getChildFile ("notes.txt").replaceWithText ("not audio");
    rec::put (dir.getChildFile ("broken.wav"), juce::MemoryBlock ("RIFF????", 8)); // no reader: left out
    dir.getChildFile ("sub.WAV").createDirectory();                                // a folder is no recording
    // An export's hidden files before they are whole (or those a crash left): no recordings.
    rec::wav (dir.getChildFile (".Interview.partial.wav"), 44100.0, 44100, 16);
    rec::mp3 (dir.getChildFile (".song.partial2.mp3"), 44100.0, 44100);

    scan (dir);
    EXPECT_EQ (listedNames(), "float,Interview,REC00001,song");
    EXPECT_FALSE (contents.scanning.get());

    const auto& ugg = entryNamed ("REC00001");
    EXPECT_TRUE (ugg.uncompressed) << "a PCM .UGG is uncompressed";
    EXPECT_EQ (ugg.totalFrames, 48000 * 5);
    EXPECT_DOUBLE_EQ (ugg.length, 5.0);
    EXPECT_EQ (ugg.firstGranule, 1000);
    EXPECT_EQ (ugg.lastGranule, 2000);
    // -1 marks a recording without a time reference. It differs from 0, which a .wav with an empty
    // "bext" chunk gets in a later test.
    EXPECT_EQ (ugg.timeReference, -1);
    EXPECT_FALSE (ugg.showRecording);
    EXPECT_TRUE (ugg.chapters.empty());
    // The key begins with the file's name and ends with length, kind and frame count, here 240000
    // / 48000 = 5 s as "00:05". What stands between is left open by these two checks.
    EXPECT_TRUE (juce::String (ugg.key).startsWith ("REC00001 : ")) << ugg.key;
    EXPECT_TRUE (juce::String (ugg.key).endsWith (" : 00:05 : Uncompressed : TotalFrames: 240000")) << ugg.key;

    const auto& wav = entryNamed ("Interview");
    EXPECT_EQ (wav.timeReference, 10000) << "441000 samples at 44.1 kHz are 10 s";
    EXPECT_EQ (wav.sampleRate, 44100.0);
    EXPECT_TRUE (wav.uncompressed);
    EXPECT_FALSE (wav.float32);
    EXPECT_TRUE (entryNamed ("float").float32);
    EXPECT_FALSE (entryNamed ("song").uncompressed);
    EXPECT_GT (wav.created, 0);
    // Nothing has been exported yet, so all four listed recordings count as new.
    EXPECT_EQ (contents.newCount.get(), 4);
}

// Lengths have to come from the bytes present: a header can claim more than a truncated file
// holds, and a file with no audio at all must not appear as an empty recording.
TEST_F (ContentsTest, AWavIsListedAtTheLengthItHoldsNotTheOneItsHeaderClaims)
{
    const auto dir = temp.dir.getChildFile ("Local");
    // Ten seconds by its header, cut off after six.
    const auto cut = rec::wav (dir.getChildFile ("cut.wav"), 48000.0, 10 * 48000, 16);
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (cut.loadFileAsData (bytes));
        // Four seconds of 16-bit mono are 4 * 48000 * 2 = 384 000 bytes. Taking them off the end
        // leaves six seconds of audio under an unchanged header.
        ASSERT_TRUE (cut.replaceWithData (bytes.getData(), bytes.getSize() - 4 * 48000 * 2));
    }
    // Five seconds whose "data" chunk claims some two gigabytes (two hours at this rate).
    const auto claiming = rec::wav (dir.getChildFile ("claiming.wav"), 48000.0, 5 * 48000, 16);
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (claiming.loadFileAsData (bytes));
        const auto* data = static_cast<const char*> (bytes.getData());
        // The search starts at byte 12, past "RIFF", its size and "WAVE", so 0 is free to mean
        // that nothing was found.
        size_t sizeAt = 0;
        // Steps byte by byte rather than from chunk to chunk, so it does not depend on what
        // precedes the audio. The bound keeps both the four-byte id and the four-byte size behind
        // it inside the block.
        for (size_t i = 12; i + 8 <= bytes.getSize() && sizeAt == 0; ++i)
            if (std::memcmp (data + i, "data", 4) == 0)
                sizeAt = i + 4;
        ASSERT_GT (sizeAt, 0u);
        // Opening an existing file keeps its contents and stands at its end, so moving back and
        // writing one little-endian integer replaces just the size field. The stream closes with
        // this block, before the scan reads the file.
        juce::FileOutputStream out (claiming);
        ASSERT_TRUE (out.openedOk());
        out.setPosition ((juce::int64)sizeAt);
        out.writeInt (0x7ffffff0);
    }
    // Cut before its audio begins: no recording at all.
    const auto headerOnly = rec::wav (dir.getChildFile ("header.wav"), 48000.0, 48000, 16);
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (headerOnly.loadFileAsData (bytes));
        // The smallest plain PCM header takes 12 + 24 + 8 = 44 bytes up to the audio, so 30 bytes
        // cannot hold a complete one.
        ASSERT_TRUE (headerOnly.replaceWithData (bytes.getData(), 30));
    }

    scan (dir);
    EXPECT_EQ (listedNames(), "claiming,cut");
    EXPECT_EQ (entryNamed ("cut").totalFrames, 6 * 48000);
    EXPECT_DOUBLE_EQ (entryNamed ("cut").length, 6.0);
    EXPECT_EQ (entryNamed ("claiming").totalFrames, 5 * 48000);
    EXPECT_DOUBLE_EQ (entryNamed ("claiming").length, 5.0);
    EXPECT_TRUE (entryNamed ("claiming").chapters.empty()) << "five seconds have no chapters";
}

// The same file must get another key when the device differs, so that names and colours stored by
// key do not pass from one device to another.
TEST_F (ContentsTest, TheDeviceTagEndsEveryFlatFolderKey)
{
    rec::wav (temp.dir.getChildFile ("take.wav"), 48000.0, 480);
    contents.deviceTag.set ("12type3");
    scan (temp.dir);
    // Copied, because the second scan replaces the list that the entry belongs to.
    const auto first = entryNamed ("take").key;
    // The tag follows the frame count with no separator: 480 and "12type3" give "48012type3".
    EXPECT_TRUE (juce::String (first).endsWith ("TotalFrames: 48012type3")) << first;

    contents.deviceTag.set ("99type3");
    scan (temp.dir);
    EXPECT_NE (entryNamed ("take").key, first) << "the same file under another device is another recording";
}

// In show storage each folder holds one recording, its mix. Name, colour and show come from the
// folder's meta file when there is one, and the show's name and icon are found through the id
// given there.
TEST_F (ContentsTest, ShowStorageListsOneRecordingPerFolderWithItsMetaAndShow)
{
    const auto dir = temp.dir.getChildFile ("Tandrel");
    rec::show (dir, "Morning Show", "uuid-1", 7);
    rec::show (dir, "No Icon", "uuid-2", 1);
    dir.getChildFile ("shows/No Icon/icon").deleteFile(); // a show without its icon file is dropped

    const auto both = dir.getChildFile ("rec-a");
    // The two mixes differ in length, 2 s against 0.1 s, so the length checked below also proves
    // that the .wav was the one read.
    rec::wav (both.getChildFile ("Stereo Mix.wav"), 48000.0, 96000);
    rec::mp3 (both.getChildFile ("Stereo Mix.mp3"), 48000.0, 4800);
    rec::meta (both, "Opening", 4, true, "uuid-1");

    const auto mp3Only = dir.getChildFile ("rec-b");
    // There is no meta file here, so the recording goes by its file's name, "Stereo Mix".
    rec::mp3 (mp3Only.getChildFile ("Stereo Mix.mp3"), 48000.0, 4800);

    const auto orphan = dir.getChildFile ("rec-c");
    rec::wav (orphan.getChildFile ("Stereo Mix.wav"), 48000.0, 480);
    rec::meta (orphan, "Orphan", 2, false, "uuid-2");

    dir.getChildFile ("rec-empty").createDirectory(); // no mix: skipped
    // An unreadable mix is still listed in show storage, unlike the broken .wav in the flat folder
    // test.
    rec::put (dir.getChildFile ("rec-broken/Stereo Mix.wav"), juce::MemoryBlock ("junk", 4));

    scan (dir);
    EXPECT_EQ (listedNames(), "Opening,Orphan,Stereo Mix,Stereo Mix");

    const auto& opening = entryNamed ("Opening");
    EXPECT_TRUE (opening.files[0].endsWith ("rec-a/Stereo Mix.wav")) << "the .wav wins over the .mp3";
    EXPECT_TRUE (opening.uncompressed);
    EXPECT_TRUE (opening.showRecording);
    EXPECT_TRUE (opening.multitrack);
    EXPECT_EQ (opening.colour, 4);
    EXPECT_EQ (opening.showName, "Morning Show");
    EXPECT_EQ (opening.showIcon, 7);
    EXPECT_DOUBLE_EQ (opening.length, 2.0);
    // Recordings from show storage carry a length but no frame count, and their key accordingly
    // ends with the kind.
    EXPECT_EQ (opening.totalFrames, 0);
    EXPECT_TRUE (opening.chapters.empty());
    EXPECT_TRUE (juce::String (opening.key).endsWith (" : 00:02 : Multitrack")) << opening.key;
    EXPECT_EQ (contents.getColour (opening), 4);
    EXPECT_EQ (contents.getName (opening), "Opening");

    EXPECT_EQ (entryNamed ("Orphan").showName, "") << "its show has no icon file";

    // Two entries are called "Stereo Mix", so a lookup by name would reach only one of them. They
    // are told apart by folder; the slash in "rec-b/" keeps that test from matching "rec-broken"
    // too.
    int broken = 0;
    for (const auto& e : contents.getEntries())
        if (e.files[0].contains ("rec-broken"))
        {
            ++broken;
            EXPECT_EQ (e.sampleRate, 0.0) << "an unreadable mix is listed without rate and length";
            EXPECT_EQ (e.length, 0.0);
        }
        else if (e.files[0].contains ("rec-b/"))
        {
            EXPECT_FALSE (e.uncompressed);
        }
    // Without this count the checks in the loop would pass unnoticed if the unreadable mix were
    // missing from the list.
    EXPECT_EQ (broken, 1);
}

// A part joins the one before it when its first granule equals that part's last and its number is
// higher. Here 500 = 500 and 900 = 900 join the first three; 950 and 0, 1000 and 2000, 3000 and
// 4000 differ. REC1 starts at the 5000 where REC00007 ends, but 1 is below 7, so it stands alone.
TEST_F (ContentsTest, SplitPartsJoinWhenTheirGranulesChain)
{
    struct Part
    {
        const char* number;
        int64_t seconds, first, last;
    };
    // 1 and 2 chain; 3 chains to 2 but 2's successor 4 does not chain (granule 0); 6 after
    // 5 chains but its number is lower, so it starts again.
    const Part parts[] = {
        {"00001", 10, 100, 500},
        {"00002", 20, 500, 900},
        {"00003", 5, 900, 950},
        {"00004", 5, 0, 1000},
        {"00006", 4, 2000, 3000},
        {"00007", 6, 4000, 5000},
    };
    for (const auto& p : parts)
    {
        rec::put (temp.dir.getChildFile (juce::String ("REC") + p.number + ".UGG"), rec::pcmUgg (p.seconds * 48000));
        // The list {7} names the status records that carry a marker, counted from 0, so the marker
        // belongs to the eighth second.
        rec::put (temp.dir.getChildFile (juce::String ("PEA") + p.number + ".EGG"), rec::egg (p.first, p.last, 10, {7}));
    }
    // Listed after REC00007 (by name) with a chaining granule, but numbered lower.
    rec::put (temp.dir.getChildFile ("REC1.UGG"), rec::pcmUgg (48000 * 3));
    rec::put (temp.dir.getChildFile ("PEA1.EGG"), rec::egg (5000, 6000, 3, {1}));

    scan (temp.dir);
    EXPECT_EQ (listedNames(), "REC00001,REC00004,REC00006,REC00007,REC1");

    const auto& joined = entryNamed ("REC00001");
    // Stops the test here if the parts did not join, since the next lines index the second and
    // third file.
    ASSERT_EQ (joined.files.size(), 3);
    EXPECT_TRUE (joined.files[1].endsWith ("REC00002.UGG"));
    EXPECT_TRUE (joined.files[2].endsWith ("REC00003.UGG"));
    EXPECT_DOUBLE_EQ (joined.length, 35.0);
    EXPECT_EQ (joined.totalFrames, 35 * 48000);
    // The third part must therefore be matched against the second part's 900; the joined entry's
    // own last granule is still 500.
    EXPECT_EQ (joined.lastGranule, 500) << "the rest stays the first part's";

    // Each part has a user marker 8 s in (and its own start marker, dropped for the later parts).
    std::vector<double> userMarkers;
    // Kind 0 without the dropout flag is a marker set by the user; kind 1, counted further down,
    // is the start marker.
    for (const auto& m : joined.markers.markers)
        if (m.kind == 0 && !m.dropout)
            userMarkers.push_back (m.position);
    // Each later marker is moved by the length of the parts before it: 8, 10 + 8 = 18 and 30 + 8 =
    // 38 s. The last lies past the 35 s of audio because the third part is only five seconds long;
    // markers are not cut to the length.
    EXPECT_EQ (userMarkers, (std::vector<double>{8 * 48000.0, 18 * 48000.0, 38 * 48000.0}));
    EXPECT_EQ (std::count_if (joined.markers.markers.begin(), joined.markers.markers.end(), [] (const auto& m)
                              { return m.kind == 1; }),
               1);
}

// From 30 minutes on a recording is cut into blocks, and markers cut it further; a shorter one has
// chapters only when it has markers. The lengths of 29, 30 and 31 minutes sit on both sides of
// that limit.
TEST_F (ContentsTest, ChaptersAreThirtyMinuteBlocksSplitAtMarkers)
{
    // The granules of 0 and the gaps in the numbers leave these four as separate recordings.
    rec::put (temp.dir.getChildFile ("REC00001.UGG"), rec::pcmUgg (30 * minute));
    rec::put (temp.dir.getChildFile ("PEA00001.EGG"), rec::egg (0, 0));
    rec::put (temp.dir.getChildFile ("REC00003.UGG"), rec::pcmUgg (29 * minute));
    rec::put (temp.dir.getChildFile ("PEA00003.EGG"), rec::egg (0, 0));
    rec::put (temp.dir.getChildFile ("REC00005.UGG"), rec::pcmUgg (29 * minute));
    rec::put (temp.dir.getChildFile ("PEA00005.EGG"), rec::egg (0, 0, 10, {7}));
    rec::put (temp.dir.getChildFile ("REC00007.UGG"), rec::pcmUgg (31 * minute));
    rec::put (temp.dir.getChildFile ("PEA00007.EGG"), rec::egg (0, 0, 10, {7}));
    scan (temp.dir);

    using C = std::vector<ChapterRange>;
    const uint64_t half = (uint64_t)(30 * minute);
    // Each range is a kind, a start and an end in frames. Kind 0 opens at a block boundary, and
    // exactly 30 minutes already start a second block, which begins and ends at 86 400 000.
    EXPECT_EQ (entryNamed ("REC00001").chapters, (C{{0, 0, half}, {0, half, half}})) << "the second block is empty";
    EXPECT_TRUE (entryNamed ("REC00003").chapters.empty()) << "29 minutes without markers";

    const uint64_t marker = 8 * 48000; // the status record of the eighth second
    // Kind 2 opens the range at the recording's start and kind 1 the one at the user marker, frame
    // 384 000. No range of kind 0 appears, as 29 minutes do not fill a block.
    EXPECT_EQ (entryNamed ("REC00005").chapters, (C{{2, 0, marker}, {1, marker, (uint64_t)(29 * minute)}}));
    // Both rules at once: the first block opens at 0 and is cut there by the start, so its range
    // is empty. The marker then ends the second range at 384 000, the next block ends the third at
    // 86 400 000, and the rest runs to 89 280 000.
    EXPECT_EQ (entryNamed ("REC00007").chapters,
               (C{{0, 0, 0}, {2, 0, marker}, {1, marker, half}, {0, half, (uint64_t)(31 * minute)}}));
}

// Selection and ticks are held as indices, which mean other rows once the order changes. The model
// has to carry them over to the same recordings, identified by their files.
TEST_F (ContentsTest, ReSortingKeepsTheSelectedRecording)
{
    rec::wav (temp.dir.getChildFile ("a.wav"), 48000.0, 48000 * 3);
    rec::wav (temp.dir.getChildFile ("b.wav"), 48000.0, 48000 * 1);
    rec::wav (temp.dir.getChildFile ("c.wav"), 48000.0, 48000 * 2);
    scan (temp.dir);

    const auto b = temp.dir.getChildFile ("b.wav");
    contents.selectedIndex.set (indexOfFile (b));
    EXPECT_EQ (contents.selectedName.get(), "b");

    // Reads the order straight after setting the type, without running the message loop: a re-sort
    // is complete when the setter returns, and the selected index has already moved with it.
    const auto orderFor = [&] (CorvaneContents::SortType type)
    {
        contents.sortType.set (type);
        juce::StringArray order;
        for (const auto& e : contents.getEntries())
            order.add (e.name);
        EXPECT_EQ (contents.selectedIndex.get(), indexOfFile (b)) << "sort " << (int)type;
        return order.joinIntoString (",");
    };
    EXPECT_EQ (orderFor (CorvaneContents::Longest), "a,c,b");
    EXPECT_EQ (orderFor (CorvaneContents::Shortest), "b,c,a");

    // Rescanning keeps it too: the selected recording is found again by its file.
    const int before = lists;
    contents.rescan();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return lists > before; }));
    EXPECT_EQ (contents.selectedIndex.get(), indexOfFile (b));

    // Ticked recordings stay ticked over a re-sort and a rescan, wherever they stand now.
    const auto a = temp.dir.getChildFile ("a.wav"), c = temp.dir.getChildFile ("c.wav");
    contents.tickedIndices = {indexOfFile (c), indexOfFile (a)}; // b,c,a: 1, 2
    // -2 in the selected index says that the selection is the ticked set rather than one row.
    contents.selectedIndex.set (-2);
    EXPECT_EQ (contents.selectedName.get(), "Multiple recordings");
    contents.sortType.set (CorvaneContents::Longest); // a,c,b
    // In a,c,b the ticked c and a stand at 1 and 0. The indices come back in ascending order, not
    // in the order they were ticked.
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ (contents.selectedIndex.get(), -2);
    EXPECT_EQ (contents.selectedName.get(), "Multiple recordings");
    contents.sortType.set (CorvaneContents::Shortest); // b,c,a
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{1, 2}));

    ASSERT_TRUE (b.deleteFile());
    const int rescanned = lists;
    contents.rescan();
    // The loop has not run since the rescan was asked for, so the old list still stands and the
    // ticks must keep pointing into it.
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{1, 2})) << "kept while the pass runs";
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return lists > rescanned && !contents.scanning.get(); }));
    ASSERT_EQ (contents.getEntries().size(), 2u);
    EXPECT_EQ (indexOfFile (c), 0);
    // With b gone the order is c,a, so the ticks move from 1 and 2 to 0 and 1.
    EXPECT_EQ (contents.tickedIndices, (std::vector<int32_t>{0, 1})) << "found again by their files";
    EXPECT_EQ (contents.selectedIndex.get(), -2);

    contents.tickedIndices = {1};
    contents.selectedIndex.forceSet (-2); // as the list tells a change of its ticks
    EXPECT_EQ (contents.selectedName.get(), contents.getEntry (1).name) << "one ticked recording shows its own name";
}

// Equal lengths fall back to the names, which order as the framework's text comparison
// does, also where they differ only past their first 16 bytes or outside ASCII.
TEST_F (ContentsTest, EqualLengthsSortByTheWholeNameFromTheEnd)
{
    // "recording-of-the" is exactly 16 bytes long, so the names that extend it can be told apart
    // only by what follows.
    const juce::StringArray names = {"recording-of-the-morning-A", "recording-of-the-morning-B", "recording-of-the-morning", "recording-of-the",
                                     juce::String (juce::CharPointer_UTF8 ("\xc3\x84rger")), "Zebra", "zebra", "a"};
    for (const auto& name : names)
        rec::wav (temp.dir.getChildFile (name + ".wav"), 48000.0, 4800);
    scan (temp.dir);
    // Holds only where the file system keeps "Zebra.wav" and "zebra.wav" apart.
    ASSERT_EQ (contents.getEntries().size(), (size_t)names.size());

    auto expected = names;
    // Descending and with regard to case: "Ärger" comes first, its first letter lying beyond
    // ASCII, then "zebra", and "Zebra" comes last, after "a".
    std::sort (expected.begin(), expected.end(), [] (const juce::String& a, const juce::String& b)
               { return b.compare (a) < 0; });
    // Both directions expect the same order: reversing the sort by length does not reverse the
    // names within equal lengths.
    for (const auto type : {CorvaneContents::Shortest, CorvaneContents::Longest})
    {
        contents.sortType.set (type);
        juce::StringArray order;
        for (const auto& e : contents.getEntries())
            order.add (e.name);
        EXPECT_EQ (order, expected) << "sort " << (int)type;
    }
}

// A rescan of a long list replaces it whole; the old entries are freed by a thread of their
// own, which ends.
TEST_F (ContentsTest, ARescanOfAThousandTakesReplacesTheListAndTheOldOneIsFreedElsewhere)
{
    for (int i = 0; i < 1200; ++i)
        rec::wav (temp.dir.getChildFile ("take" + juce::String (i) + ".wav"), 48000.0, 480);
    scan (temp.dir);
    ASSERT_EQ (contents.getEntries().size(), 1200u);
    contents.selectedIndex.set (indexOfFile (temp.dir.getChildFile ("take7.wav")));

    ASSERT_TRUE (temp.dir.getChildFile ("take0.wav").deleteFile());
    const int before = lists;
    contents.rescan();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return lists > before; },
                                                       60000));
    EXPECT_EQ (contents.getEntries().size(), 1199u);
    EXPECT_EQ (contents.selectedIndex.get(), indexOfFile (temp.dir.getChildFile ("take7.wav"))) << "the selection is kept";
    EXPECT_EQ (indexOfFile (temp.dir.getChildFile ("take0.wav")), -1);
    // The new list can be in place while the old entries are still being freed, so the end of that
    // thread is waited for separately.
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (20000)) << "the thread that freed the old list ended";
}

// Flat folder recordings have no meta file, so their names and colours are kept in the store under
// the recording's key. The file on disk and its key stay as they are.
TEST_F (ContentsTest, RenamingAndRecolouringAFlatFolderRecordingGoesToTheStore)
{
    rec::wav (temp.dir.getChildFile ("a.wav"), 48000.0, 480);
    rec::wav (temp.dir.getChildFile ("b.wav"), 48000.0, 480);
    scan (temp.dir);
    const auto index = indexOfFile (temp.dir.getChildFile ("a.wav"));
    const auto key = contents.getEntry (index).key;

    // The selection comes first, because the name and colour set next apply to the recording
    // selected at that moment.
    contents.selectedIndex.set (index);
    const auto cafe = juce::String::fromUTF8 ("Café interview");
    contents.selectedName.set (cafe);
    contents.selectedColour.set (5);
    contents.selectedName.set (""); // an empty name never renames

    std::map<std::string, std::string> names;
    std::map<std::string, int32_t> colours;
    std::vector<std::string> exported;
    // Filled through the three containers handed to it, which is why the checks below read those
    // and not this object.
    RecordingNames stored{names, colours, exported};
    // Read back at once, without waiting: the store has been saved by the time the setters return.
    ASSERT_TRUE (loadRecordingNamesFile (contents.getRecordingNamesFile(), stored));
    EXPECT_EQ (names[key], "Café interview");
    EXPECT_EQ (colours[key], 5);
    EXPECT_EQ (contents.getName (contents.getEntry (index)), cafe);

    // The next scan reads the store back; the names follow the keys.
    contents.selectedIndex.set (-1);
    scan (temp.dir);
    const auto again = indexOfFile (temp.dir.getChildFile ("a.wav"));
    EXPECT_EQ (contents.getName (contents.getEntry (again)), cafe);
    EXPECT_EQ (contents.getColour (contents.getEntry (again)), 5);

    EXPECT_EQ (contents.newCount.get(), 2);
    contents.markExported (key);
    EXPECT_TRUE (contents.isExported (key));
    // Two recordings were new and one is now exported. Renaming and recolouring did not lower the
    // count.
    EXPECT_EQ (contents.newCount.get(), 1);
}

// In show storage the name and colour belong to the folder's meta file. The list changes at once
// while the file follows on another thread, so the test has to wait before it reads the file.
TEST_F (ContentsTest, RenamingAndRecolouringAShowRecordingRewritesItsMetaXml)
{
    const auto dir = temp.dir.getChildFile ("Tandrel");
    const auto folder = dir.getChildFile ("rec-a");
    rec::wav (folder.getChildFile ("Stereo Mix.wav"), 48000.0, 480);
    const auto metaFile = rec::meta (folder, "Opening", 1, false, "");
    scan (dir);

    contents.selectedIndex.set (0);
    contents.selectedName.set ("Closing");
    contents.selectedColour.set (9);
    EXPECT_EQ (contents.getEntry (0).name, "Closing") << "the list shows the new name at once";
    // The file is rewritten off the message thread.
    ASSERT_TRUE (testing_support::waitUntil ([&]
                                             { return !contents.isWritingMeta(); }));

    const auto meta = juce::XmlDocument::parse (metaFile);
    ASSERT_NE (meta, nullptr);
    EXPECT_EQ (meta->getChildByName ("value0")->getChildByName ("name")->getAllSubText(), "Closing");
    EXPECT_EQ (meta->getChildByName ("value0")->getChildByName ("colour")->getAllSubText(), "9");
    EXPECT_TRUE (metaFile.loadFileAsString().startsWith ("<?xml")) << "written as a whole document";
    EXPECT_EQ (contents.getEntry (0).name, "Closing");
    EXPECT_FALSE (contents.getRecordingNamesFile().exists()) << "show storage keeps nothing in the store";
    // Naming by key is refused in show storage, where the meta file holds the name.
    EXPECT_FALSE (contents.setName (contents.getEntry (0).key, "x"));
}

TEST_F (ContentsTest, ANewLocationEmptiesTheListFirst)
{
    rec::wav (temp.dir.getChildFile ("a.wav"), 48000.0, 480);
    scan (temp.dir);
    ASSERT_EQ (contents.getEntries().size(), 1u);

    std::vector<int32_t> signals;
    // A second listener beside the fixture's, this one keeping the -1 that the fixture leaves out.
    contents.listChanged.connect ([&] (int32_t n)
                                  { signals.push_back (n); });
    const auto empty = temp.dir.getChildFile ("empty");
    empty.createDirectory();
    scan (empty);
    // The old rows go at once with -1, before the pass over the new folder reports its result,
    // here 0 recordings.
    EXPECT_EQ (signals, (std::vector<int32_t>{-1, 0}));
    EXPECT_TRUE (contents.getEntries().empty());
    EXPECT_FALSE (contents.scanning.get());
    EXPECT_EQ (contents.getEntry (3).name, "") << "outside the list: the empty entry";
}

// A store that cannot be read must not be lost when the model next writes its own, so the first
// save puts the damaged text aside under the same name with ".bak" added.
TEST_F (ContentsTest, ADamagedStoreIsKeptAsBakWhenTheModelFirstSaves)
{
    const auto namesFile = contents.getRecordingNamesFile();
    namesFile.replaceWithText ("{\"table\": [ not json");
    rec::wav (temp.dir.getChildFile ("a.wav"), 48000.0, 480);
    scan (temp.dir); // the load after the scan fails

    contents.selectedIndex.set (0);
    contents.selectedName.set ("Renamed");
    EXPECT_EQ (namesFile.getSiblingFile (namesFile.getFileName() + ".bak").loadFileAsString(), "{\"table\": [ not json");
    EXPECT_TRUE (contents.loadRecordingNames()) << "the store itself is whole again";
}

TEST_F (ContentsTest, EveryScanOfAFolderIsAnnouncedUntilItsResultArrives)
{
    const auto shows = temp.dir.getChildFile ("Tandrel"); // folders only, no file at its top
    rec::wav (shows.getChildFile ("rec-a/Stereo Mix.wav"), 48000.0, 4800);
    const auto flat = temp.dir.getChildFile ("Flat");
    rec::wav (flat.getChildFile ("a.wav"), 48000.0, 4800);
    const auto empty = temp.dir.getChildFile ("Empty");
    ASSERT_TRUE (empty.createDirectory());

    const struct
    {
        const char* name;
        juce::String location;
        bool announced;
    } cases[] = {
        {"show storage", shows.getFullPathName(), true},
        {"flat folder", flat.getFullPathName(), true},
        {"empty folder", empty.getFullPathName(), true},
        {"missing folder", temp.dir.getChildFile ("Gone").getFullPathName(), false},
        {"no location", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<bool> seen;
        // Declared after the vector it fills, so it disconnects before the vector goes at the end
        // of each round.
        sigslot::scoped_connection watch = contents.scanning.changed.connect ([&] (bool on)
                                                                              { seen.push_back (on); });
        const int before = lists;
        contents.location.forceSet (c.location);
        // The list is delivered in all five cases, also without a folder to scan, so this wait
        // ends although the last two raise no scanning signal.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return lists > before; },
                                                           10000));
        const auto expected = c.announced ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ (seen, expected) << "raised for the pass, lowered with its result";
        EXPECT_FALSE (contents.scanning.get());
    }
    EXPECT_EQ (contents.getEntries().size(), 0u);

    // A rescan of the show storage announces itself again.
    scan (shows);
    // Connected after the scan above has ended, so only the signals of the rescan are recorded.
    std::vector<bool> seen;
    sigslot::scoped_connection watch = contents.scanning.changed.connect ([&] (bool on)
                                                                          { seen.push_back (on); });
    const int before = lists;
    contents.rescan();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return lists > before; },
                                                       10000));
    EXPECT_EQ (seen, (std::vector<bool>{true, false}));
    EXPECT_EQ (contents.getEntries().size(), 1u);
}

TEST_F (ContentsTest, HostileFilesAndANamedPipeEndTheScanWithTheReadableRecordingsListed)
{
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("Good.wav"), 48000.0, 48000, 24, 48000);
    juce::StringArray expected ("Good");
    for (const auto& c : emulators::hostile::cases())
    {
        rec::put (dir.getChildFile (c.name), c.bytes);
        // A negative frame count marks a case that has to stay off the list; the others are
        // expected under their file names.
        if (c.frames >= 0)
            expected.add (juce::File (c.name).getFileNameWithoutExtension());
    }
    // With their twins, so that only their readers keep them off the list.
    for (const auto& c : emulators::hostile::deviceCases())
    {
        rec::put (dir.getChildFile (c.name), c.bytes);
        rec::put (dir.getChildFile (juce::String (c.name).replace ("REC", "PEA").replace (".UGG", ".EGG")), rec::egg (0, 0));
    }
    // Opening a named pipe for reading blocks until something opens it for writing, so a scan that
    // tried to read one would not come to its end.
    ASSERT_TRUE (emulators::hostile::makePipe (dir.getChildFile ("Pipe.wav")));
    ASSERT_TRUE (emulators::hostile::makePipe (dir.getChildFile ("Pipe.UGG")));

    scan (dir);
    expected.sort (true);
    EXPECT_EQ (listedNames(), expected.joinIntoString (",").toStdString());
    EXPECT_DOUBLE_EQ (entryNamed ("Good").length, 1.0);
    // The time reference of 48000 samples at 48 kHz is one second, given in milliseconds.
    EXPECT_EQ (entryNamed ("Good").timeReference, 1000);
    EXPECT_EQ (entryNamed ("Far reference").timeReference, 192153584101141162) << "(2^63 - 1) samples at 48 kHz, in ms";
    EXPECT_EQ (entryNamed ("Cut short").totalFrames, 100) << "a recording cut short is listed at the length it has";
    EXPECT_FALSE (contents.scanning.get());
}

// Chunk layouts that once held the scan for good (a ds64 size of 2^64 - 8, a data size that
// wraps round to the file's start) or for minutes (tens of thousands of cue points, megabytes
// of "INFO" values), and empty metadata chunks: the scan ends with each listed at what it holds.
TEST_F (ContentsTest, HostileChunkLayoutsEndTheScanWithWhatTheFilesHold)
{
    namespace hostile = emulators::hostile;
    const auto dir = temp.dir.getChildFile ("Local");
    rec::wav (dir.getChildFile ("Good.wav"), 48000.0, 48000, 24, 48000);
    rec::put (dir.getChildFile ("RF64 claiming 2^64.wav"), hostile::rf64ClaimingTwoToTheSixtyFour());
    rec::put (dir.getChildFile ("Wraps back.wav"), hostile::rf64DataSizeWrappingBack());
    rec::put (dir.getChildFile ("Cue heavy.wav"), hostile::manyCuePoints (20000));
    rec::put (dir.getChildFile ("Big INFO.wav"), hostile::manyInfoValues (1000 * 1000));
    for (const char* id : {"bext", "smpl", "iXML", "axml"})
        rec::put (dir.getChildFile ("Empty " + juce::String (id) + ".wav"), hostile::emptyChunk (id));

    scan (dir);
    EXPECT_EQ (listedNames(), "Big INFO,Cue heavy,Empty axml,Empty bext,Empty iXML,Empty smpl,Good,RF64 claiming 2^64,Wraps back");
    EXPECT_EQ (entryNamed ("Good").totalFrames, 48000);
    EXPECT_EQ (entryNamed ("Good").timeReference, 1000);
    EXPECT_EQ (entryNamed ("RF64 claiming 2^64").totalFrames, 1) << "the one frame the file holds";
    EXPECT_EQ (entryNamed ("Wraps back").totalFrames, 73) << "the data takes the rest of the file";
    const auto& cues = entryNamed ("Cue heavy");
    // Asserted rather than expected, because back() on an empty vector would be undefined.
    ASSERT_EQ (cues.markers.markers.size(), 20001u) << "every cue point and the start marker";
    EXPECT_EQ (cues.markers.markers.back().position, 199990.0);
    EXPECT_EQ (entryNamed ("Empty bext").timeReference, 0);
    EXPECT_FALSE (contents.scanning.get());
}

TEST_F (ContentsTest, ShowStorageWithAPipeForAMixOrAMetaFileIsScannedToItsEnd)
{
    const auto show = temp.dir.getChildFile ("Tandrel");
    rec::wav (show.getChildFile ("Take 1").getChildFile ("Stereo Mix.wav"), 48000.0, 4800);
    ASSERT_TRUE (emulators::hostile::makePipe (show.getChildFile ("Take 1").getChildFile ("Meta.xml")));
    ASSERT_TRUE (emulators::hostile::makePipe (show.getChildFile ("Take 2").getChildFile ("Stereo Mix.wav")));
    rec::put (show.getChildFile ("Take 3").getChildFile ("Stereo Mix.wav"), emulators::hostile::instructionInIxmlAndAxml());

    scan (show);
    // Two of the three folders are listed, both under the file's name, since neither takes a name
    // from a meta file.
    EXPECT_EQ (listedNames(), "Stereo Mix,Stereo Mix");
    EXPECT_FALSE (contents.scanning.get());
}

// Numbers read from files may exceed 64 bits. They stop at the largest value, as signed overflow
// would be undefined and could turn a huge number into a negative one.
TEST (RecordingNumbers, NumbersFromFilesSaturateInsteadOfOverflowing)
{
    constexpr auto largest = std::numeric_limits<int64_t>::max();
    const struct
    {
        const char* text;
        int64_t number;
    } numbers[] = {
        {"", 0},
        {"42 red", 42},
        {"00017", 17},
        {"9223372036854775807", largest},
        {"9223372036854775808", largest},
        {"99999999999999999999", largest}, // 20 digits in a show's icon file
    };
    // Digits are taken from the front up to the first other character: "42 red" gives 42, leading
    // zeros add nothing, and no digits give 0.
    for (const auto& c : numbers)
        EXPECT_EQ (leadingDecimalNumber (c.text), c.number) << c.text;

    // Results are rounded down: 47999 * 1000 / 48000 = 999.98 gives 999. The largest count at 48
    // kHz has a result that fits although the product with 1000 does not, so multiplying first in
    // 64 bits would fail there. A rate of 0 gives 0 instead of a division by zero.
    const struct
    {
        int64_t samples, rate, milliseconds;
    } times[] = {
        {48000, 48000, 1000},
        {441000, 44100, 10000},
        {47999, 48000, 999},
        {largest, 48000, 192153584101141162},
        {largest, 1, largest}, // its milliseconds do not fit
        {5, 0, 0},
    };
    for (const auto& c : times)
        EXPECT_EQ (samplesToMilliseconds (c.samples, c.rate), c.milliseconds) << c.samples << " at " << c.rate;
}
