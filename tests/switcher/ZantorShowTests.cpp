/*
 * Checks a show model in three areas: the values of its elements, reading it from XML text or
 * files, and writing it back. Text goes in through loadFromText, load or loadFile and comes out
 * through toXmlText, which several tests also use as a snapshot to prove that a refused text
 * changed nothing. Saving is tested directly through writeXmlFileWithBackup and in the background
 * through saveText, with a replaceable file writer that can fail or delay a write. Tests that
 * touch the disk each work in a temporary folder of their own.
 */
#include "switcher/ZantorShow.h"

#include "sync/BoundedXml.h"

#include "support/TempDirectory.h"
#include "support/TestFileWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace
{
using testing_support::TempDirectory;

// Mixes usable elements with ones the reader must drop: one stream, one MIDI port, one media file
// and one scene have no name, which leaves 2 streams, 1 port, 2 media files and 2 scenes. The
// first layer scatters its border attributes among the others, so the order of those that remain
// can be checked. The index based lookups below rely on these counts.
const char* const layeredShow = R"(<?xml version="1.0"?>
<ZantorShow name="Morning" PvwScene="2" logoFile="logo.png">
  <Streams><Stream name="A" server="rtmp://127.0.0.1/live" stream_key="k1"/><Stream server="no name"/><Stream name="B"/></Streams>
  <VideoSources><VideoSource name="Cam 1" index="0"/></VideoSources>
  <MidiPorts enabled="true"><MidiPort name="pad"/><MidiPort other="x"/></MidiPorts>
  <MediaFiles><File name="clip" path="/m/clip.mp4"/><File path="nameless"/><File name="still"/></MediaFiles>
  <Unknown name="ignored"/>
  <Scenes>
    <Scene name="S1" layout="-1">
      <VideoLayers>
        <Layer source="input" border_enable="true" index="0" border_h="3" transform="1 2 3 4 | 1 2 3 4 | 1 2 3 4" border_v="2" border_colour="ff000000"/>
        <Layer source="media"/>
      </VideoLayers>
    </Scene>
    <Scene name="S2"><Other/><VideoLayers><Layer source="input"/></VideoLayers></Scene>
    <Scene layout="nameless"/>
  </Scenes>
</ZantorShow>)";

/** Returns a show filled with every kind of element, values with characters XML escapes. */
std::unique_ptr<ZantorShow> makeFullShow()
{
    auto show = std::make_unique<ZantorShow>();
    show->setValue ("name", "Evening & <Night>");
    // Added before alpha on purpose: attributes must be written in the order they were set, and a
    // writer that sorted them would swap these two.
    show->setValue ("zeta", "1");
    show->setValue ("alpha", "\"quoted\"");
    ZantorMatch match;
    match.setValue ("name", "m");
    show->matches.push_back (match);
    show->streams.emplace_back ("Main");
    show->streams.back().setValue ("stream_key", "secret");
    // Six sources are what reading pads the list to, so a show read back gains none and its text
    // can be compared whole.
    for (int i = 0; i < 6; ++i)
    {
        ZantorVideoSource source;
        source.setValue ("name", "Input " + juce::String (i + 1));
        source.setValue ("b", "2");
        source.setValue ("a", "1");
        show->videoSources.push_back (source);
    }
    ZantorAudioSource audio;
    audio.setValue ("name", "Mic");
    show->audioSources.push_back (audio);
    show->midiPorts.setValue ("enabled", "false");
    ZantorMidiPort port;
    port.setValue ("name", "Pad");
    show->midiPorts.ports.push_back (port);
    ZantorFile file;
    file.setValue ("name", "clip");
    file.setValue ("path", "/m/clip.mp4");
    show->fileLists[ZantorShow::mediaFiles].files.push_back (file);
    show->fileLists[ZantorShow::slideShowFiles].files.push_back (file);
    ZantorScene scene ("Wide");
    // The first layer keeps its starting values and the second changes only its source, so the
    // listing shows both the defaults and a value replaced in its place.
    scene.layers.emplace_back();
    scene.layers.emplace_back();
    scene.layers.back().setValue ("source", "media");
    show->scenes.push_back (scene);
    return show;
}

// Runs the script with the input's path as sys.argv[1] and returns what it printed. A failed start
// comes back as text too, so the caller's check on the output fails and shows the reason.
juce::String runPython (const juce::String& script, const juce::File& input)
{
    juce::ChildProcess python;
    if (!python.start (juce::StringArray{"python3", "-c", script, input.getFullPathName()}, juce::ChildProcess::wantStdOut))
        return "python3 did not start";
    // Reading comes before waiting: a child that filled the pipe with nobody reading would never
    // finish. The ten seconds below therefore bound only the exit after the output has ended.
    const auto output = python.readAllProcessOutput();
    if (!python.waitForProcessToFinish (10000))
        python.kill();
    return output;
}

// Returns the permission bits alone, or -1 if the file cannot be examined. The mask drops the file
// type: a regular file's 0100600 becomes 0600.
int fileMode (const juce::File& file)
{
    struct stat info
    {
    };
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return -1;
    return (int)(info.st_mode & 0777);
}

/** Counts how often a show reports a full file load. */
class CountingShow : public ZantorShow
{
public:
    void onLoaded() override { ++loads; }
    int loads = 0;
};
} // namespace

// ---- element values ----------------------------------------------------------------

TEST (ZantorShowElements, SetValueKeepsPositionsAndReportsRealChanges)
{
    // The constructor already stores the name as the first property, so server becomes the second.
    // Setting name to B then replaces the value at position 0 instead of appending a third entry,
    // and setting an equal value returns false.
    ZantorStream stream ("A");
    EXPECT_TRUE (stream.setValue ("server", "s"));
    EXPECT_FALSE (stream.setValue ("name", "A"));
    EXPECT_TRUE (stream.setValue ("name", "B"));
    ASSERT_EQ (stream.properties.size(), 2u);
    EXPECT_EQ (stream.properties[0].first, "name");
    EXPECT_EQ (stream.properties[0].second, "B");
    EXPECT_FALSE (stream.setValue ("server", "s"));
}

TEST (ZantorShowElements, BoolsAreTheExactTextTrue)
{
    // The fallback counts only for a missing attribute. Any stored text other than true reads as
    // false, even where the fallback is true, as b and c show.
    ZantorFile file;
    file.setValue ("a", "true");
    file.setValue ("b", "True");
    file.setValue ("c", "1");
    EXPECT_TRUE (file.getBool ("a", false));
    EXPECT_FALSE (file.getBool ("b", true));
    EXPECT_FALSE (file.getBool ("c", true));
    EXPECT_TRUE (file.getBool ("missing", true));
}

TEST (ZantorShowElements, NewElementsHoldTheirStartingValues)
{
    ZantorLayer layer;
    // A new layer starts with source, source_file, video_enabled and transform, in this order,
    // which is also the order in which they are written.
    ASSERT_EQ (layer.properties.size(), 4u);
    EXPECT_EQ (layer.properties[2].first, "video_enabled");
    EXPECT_EQ (layer.getValue ("transform", {}), "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080");
    ZantorScene scene ("S");
    EXPECT_EQ (scene.getValue ("transition", {}), "fade");
    EXPECT_EQ (scene.getLayerCount(), 0);
}

TEST (ZantorShowLookups, OutOfRangeIndexesGiveTheirOwnAnswers)
{
    ZantorShow show;
    ASSERT_TRUE (show.loadFromText (layeredShow));
    EXPECT_EQ (show.getFileValue (ZantorShow::mediaFiles, 5, "name"), "??");
    EXPECT_EQ (show.getFileValue (ZantorShow::mediaFiles, 0, "missing"), "");
    // The nameless file between clip and still was dropped on reading, so still, third in the
    // text, has index 1.
    EXPECT_EQ (show.getFileValue (ZantorShow::mediaFiles, 1, "name"), "still");
    EXPECT_EQ (show.getLayerValue (0, 9, "source", "dflt"), "");
    EXPECT_EQ (show.getLayerValue (7, 0, "source", "dflt"), "");
    // Layer 1 exists but lacks the attribute, and here the fallback does apply, unlike for the
    // missing layers above.
    EXPECT_EQ (show.getLayerValue (0, 1, "missing", "dflt"), "dflt");
    EXPECT_EQ (show.getSceneValue (9, "name", "dflt"), "dflt");
    EXPECT_EQ (show.getStreamValue (9, "name", "dflt"), "");
    EXPECT_EQ (ZantorShow::getElementValue (show.videoSources, 9, "name", "dflt"), "");
    EXPECT_FALSE (ZantorShow::getElementBool (show.videoSources, 9, "name"));
    EXPECT_EQ (show.getLayerCount (0), 2);
    EXPECT_EQ (show.getLayerCount (5), 0);
    EXPECT_EQ (show.getFileListName (ZantorShow::audioFiles), "AudioFiles");
    EXPECT_EQ (show.getFileListName (8), "");
    EXPECT_EQ (show.getFileListName (9), "");
    // Neither loading from text nor any of the lookups marks the show as modified.
    EXPECT_FALSE (show.takeModified());
}

// ---- reading -----------------------------------------------------------------------

TEST (ZantorShowReading, ReadsEveryListAndSkipsNamelessElements)
{
    ZantorShow show;
    ASSERT_TRUE (show.loadFromText (layeredShow));
    EXPECT_EQ (show.getValue ("name", {}), "Morning");
    ASSERT_EQ (show.streams.size(), 2u);
    // The nameless stream leaves no gap: B moves up from third place in the text to index 1.
    EXPECT_EQ (show.getStreamValue (1, "name", {}), "B");
    ASSERT_EQ (show.midiPorts.ports.size(), 1u);
    EXPECT_TRUE (show.midiPorts.getBool ("enabled", false));
    ASSERT_EQ (show.fileLists[ZantorShow::mediaFiles].files.size(), 2u);
    ASSERT_EQ (show.scenes.size(), 2u);

    // Border attributes belong to the scene: a layer reads back without them, in order.
    const auto& layer = show.scenes[0].layers[0];
    // Four of the layer's seven attributes are border ones, which leaves source, index and
    // transform. Nothing is filled in from a new layer's starting values either, or video_enabled
    // would be counted here.
    ASSERT_EQ (layer.properties.size(), 3u);
    EXPECT_EQ (layer.properties[0].first, "source");
    EXPECT_EQ (layer.properties[1].first, "index");
    EXPECT_EQ (layer.properties[2].first, "transform");

    // A scene whose first child is not its layer list keeps its attributes only.
    EXPECT_EQ (show.getLayerCount (1), 0);
    EXPECT_EQ (show.getSceneValue (1, "name", {}), "S2");
    // A scene made in code starts with the transition fade, but one read from text holds only what
    // the text gave it, so the fallback is returned.
    EXPECT_EQ (show.getSceneValue (1, "transition", "none"), "none");

    // The one video source listed is padded to six with empty names.
    ASSERT_EQ (show.videoSources.size(), 6u);
    EXPECT_EQ (show.videoSources[5].properties.size(), 1u);
    // The fallback x is not returned, which shows that the padded entry really holds a name and
    // that the name is empty.
    EXPECT_EQ (show.videoSources[5].getValue ("name", "x"), "");
}

TEST (ZantorShowReading, RootNamesAreExact)
{
    struct Case
    {
        const char* text;
        bool read;
    };
    // Two root names are accepted, and upper and lower case must match exactly.
    const Case cases[] = {
        {"<ZantorShow name=\"a\"/>", true},
        {"<ZantorProject name=\"a\"/>", true},
        {"<zantorshow name=\"a\"/>", false},
        {"<ZANTORPROJECT name=\"a\"/>", false},
        {"<Other name=\"a\"/>", false},
    };
    for (const auto& c : cases)
    {
        ZantorShow show;
        show.setValue ("name", "before");
        EXPECT_EQ (show.loadFromText (c.text), c.read) << c.text;
        EXPECT_EQ (show.getValue ("name", {}), c.read ? "a" : "before") << c.text;
        // Padding belongs to a successful read: a refused root leaves the list of an empty show at
        // 0 instead of 6.
        EXPECT_EQ (show.videoSources.size(), c.read ? 6u : 0u) << c.text;
    }
}

TEST (ZantorShowReading, AttributesOnlyKeepsTheListsAndStillPadsVideoSources)
{
    TempDirectory temp;
    const auto path = temp.dir.getChildFile ("a.zantorx");
    ASSERT_TRUE (path.replaceWithText ("<ZantorShow name=\"new\"><Streams><Stream name=\"X\"/></Streams></ZantorShow>"));

    CountingShow show;
    show.streams.emplace_back ("Kept");
    // With true as second argument only the root's attributes are taken. The stream X in the file
    // is ignored, and onLoaded is not called because this is no full load.
    EXPECT_TRUE (show.load (path.getFullPathName(), true));
    EXPECT_EQ (show.getValue ("name", {}), "new");
    ASSERT_EQ (show.streams.size(), 1u);
    EXPECT_EQ (show.getStreamValue (0, "name", {}), "Kept");
    EXPECT_EQ (show.videoSources.size(), 6u);
    EXPECT_EQ (show.loads, 0);

    // The same file read in full replaces the list: Kept gives way to X, and onLoaded is called
    // once.
    EXPECT_TRUE (show.load (path.getFullPathName(), false));
    EXPECT_EQ (show.getStreamValue (0, "name", {}), "X");
    EXPECT_EQ (show.loads, 1);
}

TEST (ZantorShowReading, OnlyTheExactExtensionIsLoaded)
{
    TempDirectory temp;
    // All three files hold a valid show, so only their names can be the reason for the refusal.
    for (const auto* name : {"a.ZANTORX", "a.xml", "a"})
    {
        const auto file = temp.dir.getChildFile (name);
        ASSERT_TRUE (file.replaceWithText ("<ZantorShow name=\"x\"/>"));
        ZantorShow show;
        EXPECT_FALSE (show.load (file.getFullPathName(), false)) << name;
    }
}

TEST (ZantorShowReading, AMissingFileIsReadFromItsBackup)
{
    TempDirectory temp;
    const auto path = temp.dir.getChildFile ("s.zantorx").getFullPathName();
    CountingShow show;
    // With neither the file nor its backup present, loading fails, as it does for an empty path.
    EXPECT_FALSE (show.loadFile (path, false));
    EXPECT_FALSE (show.loadFile ({}, false));

    // The backup's name is the whole file name with .bak appended, here s.zantorx.bak. The
    // extension check in load looks at the path asked for, so the backup's own ending does no
    // harm.
    ASSERT_TRUE (juce::File (path + ".bak").replaceWithText ("<ZantorShow name=\"backup\"/>"));
    EXPECT_TRUE (show.load (path, false));
    EXPECT_EQ (show.getValue ("name", {}), "backup");
    EXPECT_EQ (show.loads, 1);

    // A folder in the file's place counts as missing too.
    ASSERT_TRUE (juce::File (path).createDirectory());
    EXPECT_TRUE (show.loadFile (path, false));
}

TEST (ZantorShowReading, BadTextsLeaveTheShowUntouched)
{
    // Well formed, but its name alone is 16777216 characters long, so it has to be refused for its
    // size.
    const juce::String huge = "<ZantorShow name=\"" + juce::String::repeatedString ("x", 16 * 1024 * 1024) + "\"/>";
    // Also well formed, with 100000 elements nested in each other. A reader that recursed without
    // a limit could exhaust the stack here instead of returning false.
    const juce::String deep = "<ZantorShow>" + juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000) + "</ZantorShow>";
    const juce::String texts[] = {"", "not xml", "<ZantorShow name=\"a\"", "<ZantorShow><Streams></ZantorShow>", huge, deep};
    TempDirectory temp;
    for (const auto& text : texts)
    {
        ZantorShow show;
        // Each text meets a freshly filled show, so a change left by one case cannot hide in the
        // next one's snapshot.
        ASSERT_TRUE (show.loadFromText (layeredShow));
        const auto before = show.toXmlText();
        EXPECT_FALSE (show.loadFromText (text)) << text.substring (0, 40);
        EXPECT_EQ (show.toXmlText(), before);

        const auto file = temp.dir.getChildFile ("bad.zantorx");
        // The same text is tried through a file. No backup lies beside it, so load has nothing
        // else to fall back on.
        ASSERT_TRUE (file.replaceWithText (text));
        EXPECT_FALSE (show.load (file.getFullPathName(), false)) << text.substring (0, 40);
        EXPECT_EQ (show.toXmlText(), before);
    }
}

// A switcher's show text is read on the message thread: an element carries at most the peer
// reader's cap of attributes, and those it carries are read in one pass (a name given
// twice keeps its first place and its last value, as setValue has it).
TEST (ZantorShowReading, AttributesAreReadUpToTheCapAndRefusedBeyond)
{
    // Builds numbered attributes, each with a leading space so that the result can follow a tag
    // name directly: a count of 2 with prefix a gives a0="0" a1="1".
    const auto attributes = [] (int count, const char* prefix)
    {
        juce::String text;
        for (int i = 0; i < count; ++i)
            text << " " << prefix << i << "=\"" << i << "\"";
        return text;
    };
    struct Case
    {
        const char* what;
        juce::String text;
        bool read;
        std::vector<std::pair<juce::String, juce::String>> rootProperties; // checked when read: the first ones
        size_t rootCount;
    };
    // The cap itself must pass and one more must fail, which pins the limit from both sides. The
    // layer case puts the excess deep inside the show, so the limit is proven for nested elements
    // as well as for the root.
    const Case cases[] = {
        {"a root of the most attributes", "<ZantorShow" + attributes (maxPeerXmlAttributes, "a") + "/>", true, {{"a0", "0"}, {"a1", "1"}}, (size_t)maxPeerXmlAttributes},
        {"a root of one more", "<ZantorShow" + attributes (maxPeerXmlAttributes + 1, "a") + "/>", false, {}, 0},
        {"a root of 25000 (the switcher's text may hold 400000)", "<ZantorShow" + attributes (25000, "a") + "/>", false, {}, 0},
        {"a layer of one more", "<ZantorShow name=\"s\"><Scenes><Scene name=\"S\"><VideoLayers><Layer" + attributes (maxPeerXmlAttributes + 1, "a") + "/></VideoLayers></Scene></Scenes></ZantorShow>", false, {}, 0},
        {"a name given twice", R"(<ZantorShow a="1" b="2" a="3"/>)", true, {{"a", "3"}, {"b", "2"}}, 2},
    };
    for (const auto& c : cases)
    {
        ZantorShow show;
        ASSERT_TRUE (show.loadFromText (layeredShow));
        const auto before = show.toXmlText();
        EXPECT_EQ (show.loadFromText (c.text), c.read) << c.what;
        if (!c.read)
        {
            EXPECT_EQ (show.toXmlText(), before) << c.what << ": a refused show leaves the show as it was";
            continue;
        }
        // The exact count also proves that the root attributes of the show loaded before, such as
        // PvwScene, are gone and not merged with the new ones.
        ASSERT_EQ (show.properties.size(), c.rootCount) << c.what;
        for (size_t i = 0; i < c.rootProperties.size(); ++i)
            EXPECT_EQ (show.properties[i], c.rootProperties[i]) << c.what << ": " << i;
    }
}

// ---- writing -----------------------------------------------------------------------

TEST (ZantorShowWriting, WritesTheListsInOrderWithEveryFileList)
{
    ZantorShow show;
    const auto text = show.toXmlText();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\"?>"));
    juce::StringArray order{"<Matches", "<Streams", "<VideoSources", "<AudioSources", "<MidiPorts", "<MovieFiles", "<ImageFiles",
                            "<StingerFiles", "<MediaFiles", "<OverlayFiles", "<AudioFiles", "<HtmlFiles", "<SlideShowFiles", "<Scenes"};
    int last = -1;
    for (const auto& name : order)
    {
        // The character after the name keeps a longer element name from matching. A list that is
        // missing gives -1, which is never greater than last, so even the first one cannot be
        // absent unnoticed.
        const int at = text.indexOf (name + " ") >= 0 ? text.indexOf (name + " ") : text.indexOf (name + "/");
        EXPECT_GT (at, last) << name;
        last = at;
    }
}

TEST (ZantorShowWriting, RoundTripsThroughPythonsElementTreeInAttributeOrder)
{
    TempDirectory temp;
    const auto show = makeFullShow();
    const auto text = show->toXmlText();
    const auto ours = temp.dir.getChildFile ("ours.zantorx");
    ASSERT_TRUE (ours.replaceWithText (text));

    // Python lists every element with its attributes in document order, then writes the
    // tree back out; both must agree with the model.
    const auto listing = runPython ("import sys, xml.etree.ElementTree as ET\n"
                                    "t = ET.parse(sys.argv[1])\n"
                                    "for e in t.getroot().iter():\n"
                                    "    print(e.tag, ' '.join('%s=%s' % kv for kv in e.attrib.items()))\n"
                                    "t.write(sys.argv[1] + '.py', encoding='utf-8', xml_declaration=True)\n",
                                    ours);
    auto lines = juce::StringArray::fromLines (listing.trimEnd());
    // The fixed positions below need enough lines, and a Python that did not start or stopped
    // early prints too few. The output is shown on failure for that reason.
    ASSERT_GE (lines.size(), 20) << listing;
    EXPECT_EQ (lines[0], "ZantorShow name=Evening & <Night> zeta=1 alpha=\"quoted\"");
    EXPECT_EQ (lines[1], "Matches ");
    EXPECT_EQ (lines[2], "Match name=m");
    EXPECT_EQ (lines[4], "Stream name=Main stream_key=secret");
    EXPECT_EQ (lines[6], "VideoSource name=Input 1 b=2 a=1");
    EXPECT_TRUE (lines.contains ("MidiPorts enabled=false"));
    EXPECT_TRUE (lines.contains ("MidiPort name=Pad"));
    // The scenes are written last, so the final two lines are the two layers of the only scene.
    EXPECT_EQ (lines[lines.size() - 2], "Layer source= source_file= video_enabled=true transform=0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080");
    EXPECT_EQ (lines[lines.size() - 1], "Layer source=media source_file= video_enabled=true transform=0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080");

    ZantorShow back;
    // The name now ends in .py, which load would refuse; loadFile does not check the extension.
    // Equal text afterwards means that no value, order or escaped character was lost on the way
    // through Python.
    ASSERT_TRUE (back.loadFile (ours.getFullPathName() + ".py", false));
    EXPECT_EQ (back.toXmlText(), text);
}

TEST (ZantorShowWriting, SavingKeepsTheOldShowAsBackupAndLeavesNoTemporaryFile)
{
    TempDirectory temp;
    const auto path = temp.dir.getChildFile ("s.zantorx");
    const auto full = path.getFullPathName();
    ASSERT_TRUE (path.replaceWithText ("<ZantorShow name=\"old\"/>"));

    EXPECT_TRUE (ZantorShow::writeXmlFileWithBackup (full, "<ZantorShow name=\"new\"/>"));
    EXPECT_TRUE (juce::File (full + ".bak").loadFileAsString().contains ("old"));
    EXPECT_FALSE (juce::File (full + "~").exists());
    const auto written = path.loadFileAsString();
    // The text passed in has no XML declaration, so the writer puts one in front, followed by an
    // empty line with CRLF line ends.
    EXPECT_TRUE (written.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZantorShow name=\"new\"/>"));
    // A local show holds stream keys: only its owner may read it.
    EXPECT_EQ (fileMode (path), 0600);
}

TEST (ZantorShowWriting, AFailedSaveLeavesTheOldFileInPlace)
{
    TempDirectory temp;
    const auto path = temp.dir.getChildFile ("s.zantorx");
    const auto full = path.getFullPathName();
    ASSERT_TRUE (path.replaceWithText ("<ZantorShow name=\"old\"/>"));
    ASSERT_TRUE (juce::File (full + ".bak").replaceWithText ("<ZantorShow name=\"older\"/>"));

    EXPECT_FALSE (ZantorShow::writeXmlFileWithBackup (full, "not xml <"));
    // Opens 201 elements and closes none, so this text is refused as well.
    EXPECT_FALSE (ZantorShow::writeXmlFileWithBackup (full, "<a>" + juce::String::repeatedString ("<a>", 200)));

    testing_support::FailingFileWriter failing;
    // Makes every write fail, so this time a valid text is stopped at the disk and not by the
    // check of its XML.
    failing.failWrite = [] (const juce::File&)
    { return true; };
    EXPECT_FALSE (ZantorShow::writeXmlFileWithBackup (full, "<ZantorShow name=\"new\"/>", failing));

    EXPECT_TRUE (path.loadFileAsString().contains ("\"old\""));
    // The backup must not be touched before the new text is safely written: taking it earlier
    // would have replaced older with old, and a failed save would cost the user one generation.
    EXPECT_TRUE (juce::File (full + ".bak").loadFileAsString().contains ("older"));
    EXPECT_FALSE (juce::File (full + "~").exists());
}

TEST (ZantorShowWriting, TheSaverWritesOnlyTheNewestTextPerPath)
{
    TempDirectory temp;
    const auto a = temp.dir.getChildFile ("a.zantorx").getFullPathName();
    const auto b = temp.dir.getChildFile ("b.zantorx").getFullPathName();

    // The first write waits until the test has queued more texts, so they meet in one pass.
    std::atomic<bool> release{false};
    std::atomic<int> entered{0};
    std::atomic<int> writesOfA{0};
    testing_support::FailingFileWriter writer;
    // Runs for each write and holds it until release is set, for at most 500 times 10 ms, so a
    // failing test cannot hang. It returns false, so the write then goes ahead. Only the temporary
    // name ending in ~ is counted, as new text is written there first.
    writer.failWrite = [&] (const juce::File& file)
    {
        ++entered;
        for (int i = 0; i < 500 && !release; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        if (file.getFullPathName() == a + "~")
            ++writesOfA;
        return false;
    };

    {
        // The show lives in an inner scope so that it is destroyed before the writer and the
        // counters its hook refers to.
        ZantorShow show (writer);
        show.saveText (a, "<ZantorShow name=\"1\"/>");
        // Text 1 must already be in the writer's hands before more is queued; otherwise a newer
        // text could replace it and the counts below would not hold.
        for (int i = 0; i < 500 && entered == 0; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        show.saveText (a, "<ZantorShow name=\"2\"/>");
        show.saveText (b, "<ZantorShow name=\"b\"/>");
        // Text 3 takes the place of the waiting text 2 for the same path, while b, queued between
        // them, is kept because it has a path of its own.
        show.saveText (a, "<ZantorShow name=\"3\"/>");
        release = true;

        for (int i = 0; i < 500 && !(juce::File (a).loadFileAsString().contains ("\"3\"") && juce::File (b).existsAsFile()); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    EXPECT_TRUE (juce::File (a).loadFileAsString().contains ("\"3\""));
    // The backup holds the text before the last one written. It is 1 and not 2, and the two writes
    // of a are those of 1 and 3, so text 2 never reached the disk.
    EXPECT_TRUE (juce::File (a + ".bak").loadFileAsString().contains ("\"1\""));
    EXPECT_EQ (writesOfA.load(), 2);
    EXPECT_TRUE (juce::File (b).existsAsFile());
    EXPECT_FALSE (juce::File (a + "~").exists());
    EXPECT_FALSE (juce::File (b + "~").exists());
}
