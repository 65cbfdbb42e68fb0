/*
 * Follows markers from a file's metadata into a MarkerList, on to dropout ranges, and back into a
 * WAV file's cue and label chunks. Reading is tried first on a bare reader with made-up metadata
 * and then on real files, where a running base shifts each file's markers behind the one before.
 * Written files are checked by an independent chunk walker and, where installed, by outside audio
 * tools. The remaining tests cover duration and ASCII text, broadcast WAV values, and the 64-bit
 * sample counts that iXML stores as two 32-bit words.
 */
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/RecordingFileMetadata.h"

#include "MediaTestPaths.h"

#include "AudioPeers.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace
{
/** A reader that holds nothing but a rate, a length and metadata, as a device format's
    reader hands its markers over. */
struct MarkerMetadataReader : juce::AudioFormatReader
{
    // The base class gets no stream, so there is nothing to read from. The fields set here are all
    // that the marker code can draw on.
    MarkerMetadataReader (double rate, juce::int64 length, const juce::StringPairArray& values)
        : juce::AudioFormatReader (nullptr, "markers")
    {
        sampleRate = rate;
        lengthInSamples = length;
        numChannels = 1;
        bitsPerSample = 16;
        metadataValues = values;
    }

    // Reading fails for each request, so a marker test that passes has not needed audio.
    bool readSamples (int* const*, int, int, juce::int64, int) override { return false; }
};

// StringPairArray ignores the case of its keys by default, which is why a case below can spell the
// count as "numcuepoints" and still be found.
juce::StringPairArray cueMetadata (std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    juce::StringPairArray values;
    for (const auto& [key, value] : pairs)
        values.set (key, value);
    return values;
}

/** A 48 kHz mono 16-bit WAV of `samples` samples with cue points at the given offsets,
    written by the framework's WAV writer. */
juce::File writeCueWav (const juce::File& file, int samples, std::initializer_list<int> offsets, double rate = 48000.0)
{
    juce::StringPairArray meta;
    meta.set ("NumCuePoints", juce::String ((int)offsets.size()));
    int i = 0;
    for (int offset : offsets)
    {
        // Identifiers start at 1 while the key's number starts at 0, so the first cue is Cue0 with
        // identifier 1. An empty offset list gives a count of 0 and no cue keys.
        meta.set ("Cue" + juce::String (i) + "Identifier", juce::String (i + 1));
        meta.set ("Cue" + juce::String (i) + "Offset", juce::String (offset));
        ++i;
    }
    juce::WavAudioFormat wav;
    // FileOutputStream appends to a file that exists, so an old one has to go first or the new
    // header would land behind its data.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 16, meta, 0));
    // The writer now owns the stream and deletes it. Without the release the stream would be
    // deleted twice.
    stream.release();
    juce::AudioBuffer<float> buffer (1, samples);
    for (int s = 0; s < samples; ++s)
        buffer.setSample (0, s, 0.25f * (float)std::sin (0.05 * s));
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    // The writer is destroyed as the function returns, which completes the header and closes the
    // stream, so callers get a finished file.
    return file;
}

std::vector<double> markerPositions (const MarkerList& list)
{
    std::vector<double> positions;
    for (const auto& m : list.markers)
        positions.push_back (m.position);
    return positions;
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// The text is empty when the walker found nothing wrong, but also when the report has no problem
// list at all. That is why the first writing test asserts beforehand that the report is an object.
juce::String walkerProblems (const juce::var& report)
{
    juce::StringArray texts;
    if (auto* list = report["problems"].getArray())
        for (const auto& p : *list)
            texts.add (p.toString());
    return texts.joinIntoString ("; ");
}

/** The walker's top-level chunk with that id; void when there is none. */
juce::var walkerChunk (const juce::var& report, const juce::String& id)
{
    // The first match wins. Chunk ids are four characters long, so a caller asks for "cue " with
    // its trailing space.
    if (auto* list = report["chunks"].getArray())
        for (const auto& c : *list)
            if (c["id"].toString() == id)
                return c;
    return {};
}
} // namespace

TEST (FormatDuration, Cases)
{
    struct Case
    {
        float seconds;
        bool tenths, hours;
        const char* expected;
    };
    // 3725.5 s is 1 h, 2 min and 5.5 s. Fractions are cut, not rounded: 59.99 gives 59.9 and never
    // 60.0. The hours show from one hour on or when asked for, and a negative or NaN length counts
    // as zero.
    const Case cases[] = {
        {3725.5f, false, false, "1:02:05"},
        {3725.5f, true, false, "1:02:05.5"},
        {65.0f, false, false, "01:05"},
        {59.99f, true, false, "00:59.9"},
        {0.0f, false, true, "0:00:00"},
        {36000.0f, false, false, "10:00:00"},
        {-4.0f, false, false, "00:00"},
        {std::nanf (""), true, false, "00:00.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatDuration (c.seconds, c.tenths, c.hours), c.expected) << c.seconds;
}

TEST (AsciiOnly, Cases)
{
    // The literal is split before the 5 because a hex escape takes every hex digit that follows,
    // so "\xac5" would be read as one escape. The accented letter has two bytes and the currency
    // sign three, yet each is replaced once, as one character.
    const juce::String accented = juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x82\xac"
                                                          "5");
    EXPECT_EQ (asciiOnly (accented, "_"), "Caf_ _5");
    EXPECT_EQ (asciiOnly (accented, ""), "Caf 5");
    EXPECT_EQ (asciiOnly ("plain text", "?"), "plain text");
    EXPECT_EQ (asciiOnly ("", "?"), "");
}

TEST (ReadCueMarkers, OneFilesMetadataBecomesMarkers)
{
    struct Case
    {
        const char* what;
        juce::StringPairArray metadata;
        // When this is false the label texts are ignored: the second case labels a cue "Dropout"
        // and still expects an ordinary marker from its identifier 7.
        bool readLabels;
        bool startMarker;
        double listRate; // 0: the reader's
        std::vector<MarkerList::Marker> expected;
    };
    // In the identifier case 4294967295 and -2 both have bit 31 set, so both are dropouts. In the
    // rate case offset 48000 at 48 kHz becomes 44100 in a 44.1 kHz list. In the last case two
    // metadata entries limit the count of four billion to two markers, and the second, having no
    // offset, sits at 0. With constant drops the count stays three, no start marker is added, and
    // the markers other than the second are blank.
    const std::vector<Case> cases = {
        {"labels: missing means User, Dropout in any case",
         cueMetadata ({{"NumCuePoints", "3"}, {"Cue0Offset", "10"}, {"Cue1Offset", "20"}, {"CueLabel1Text", "dropout"}, {"Cue2Offset", "30"}, {"CueLabel2Text", "User"}}),
         true,
         false,
         0,
         {{0, false, 10}, {0, true, 20}, {0, false, 30}}},
        {"without labels the identifier's top bit marks a dropout",
         cueMetadata ({{"numcuepoints", "3"}, {"Cue0Offset", "10"}, {"Cue0Identifier", "4294967295"}, {"Cue1Offset", "20"}, {"Cue1Identifier", "-2"}, {"Cue2Offset", "30"}, {"Cue2Identifier", "7"}, {"CueLabel2Text", "Dropout"}}),
         false,
         false,
         0,
         {{0, true, 10}, {0, true, 20}, {0, false, 30}}},
        {"a start marker goes in front when a user marker exists",
         cueMetadata ({{"NumCuePoints", "1"}, {"Cue0Offset", "96000"}}),
         true,
         true,
         0,
         {{1, false, 0}, {0, false, 96000}}},
        {"no start marker for dropouts alone",
         cueMetadata ({{"NumCuePoints", "1"}, {"Cue0Offset", "5"}, {"CueLabel0Text", "Dropout"}}),
         true,
         true,
         0,
         {{0, true, 5}}},
        {"positions follow the list's rate",
         cueMetadata ({{"NumCuePoints", "1"}, {"Cue0Offset", "48000"}}),
         false,
         false,
         44100,
         {{0, false, 44100}}},
        {"constant drops: only the second marker, as a dropout",
         cueMetadata ({{"NumCuePoints", "3"}, {"ConstantDropCues", "1"}, {"Cue0Offset", "1"}, {"Cue1Offset", "500"}, {"Cue2Offset", "900"}}),
         true,
         true,
         0,
         {{0, false, 0}, {0, true, 500}, {0, false, 0}}},
        {"a count the metadata cannot hold is cut to its size",
         cueMetadata ({{"NumCuePoints", "4000000000"}, {"Cue0Offset", "3"}}),
         true,
         false,
         0,
         {{0, false, 3}, {0, false, 0}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The length of 1000 does not limit the cues: the start marker case expects its marker at
        // 96000.
        MarkerMetadataReader reader (48000.0, 1000, c.metadata);
        MarkerList list;
        list.sampleRate = c.listRate;
        juce::int64 base = 0;
        readCueMarkers (reader, list, base, c.readLabels, c.startMarker);
        EXPECT_EQ (list.markers, c.expected);
        // The base moves on by the reader's length in the reader's own samples, also when the list
        // runs at 44.1 kHz.
        EXPECT_EQ (base, 1000);
        // A list rate of 0 is filled in from the reader, while a rate already set is kept and
        // positions are converted to it.
        EXPECT_EQ (list.sampleRate, c.listRate == 0 ? 48000.0 : c.listRate);
    }

    MarkerMetadataReader rateless (0.0, 1000, cueMetadata ({{"NumCuePoints", "1"}}));
    MarkerList list;
    juce::int64 base = 7;
    readCueMarkers (rateless, list, base, true, true);
    EXPECT_TRUE (list.markers.empty());
    EXPECT_EQ (base, 7) << "a reader without a rate adds nothing and does not move the base";
}

TEST (ReadRecordingMarkers, FilesFollowOneAnother)
{
    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    // The upper case extension is read like the lower case one. The second file's cue at 100 ends
    // up at 1100, since the first file is 1000 samples long.
    const auto a = writeCueWav (temp.dir.getChildFile ("A.WAV"), 1000, {100});
    const auto b = writeCueWav (temp.dir.getChildFile ("b.wav"), 2000, {100});

    MarkerList list;
    list.sampleRate = 48000.0;
    readRecordingMarkers ({a.getFullPathName(), b.getFullPathName()}, list, formats, false);
    EXPECT_EQ (markerPositions (list), (std::vector<double>{100, 1100}));

    // Stops at a file it cannot use, keeping what it read, without building ranges.
    struct Case
    {
        const char* what;
        juce::String second;
    };
    const Case stops[] = {
        {"missing", temp.dir.getChildFile ("gone.wav").getFullPathName()},
        {"a folder", temp.dir.getFullPathName()},
        {"empty", ""},
        {"another extension", b.withFileExtension (".Ugg").getFullPathName()},
    };
    // The copy makes the file with the other extension real, so that case stops because of its
    // name and not because the file is missing. It must exist before the loop below runs.
    b.copyFileTo (b.withFileExtension (".Ugg"));
    for (const auto& c : stops)
    {
        SCOPED_TRACE (c.what);
        MarkerList partial;
        partial.sampleRate = 48000.0;
        // A range left over from earlier use must be gone afterwards, even though reading stopped
        // early.
        partial.dropoutRanges.push_back ({1, 2});
        // A good file follows the bad one. Its marker would show up if reading skipped the bad
        // entry instead of stopping there.
        readRecordingMarkers ({a.getFullPathName(), c.second, b.getFullPathName()}, partial, formats, false);
        EXPECT_EQ (markerPositions (partial), (std::vector<double>{100}));
        EXPECT_TRUE (partial.dropoutRanges.empty());
    }
}

TEST (BuildDropoutRanges, Cases)
{
    const auto dropout = [] (double seconds)
    { return MarkerList::Marker{0, true, seconds * 48000.0}; };
    const auto user = [] (double seconds)
    { return MarkerList::Marker{0, false, seconds * 48000.0}; };
    struct Case
    {
        const char* what;
        std::vector<MarkerList::Marker> markers;
        bool constant;
        std::vector<MarkerList::DropoutRange> expected;
    };
    // Ten seconds are 480000 samples at 48 kHz. Dropouts at 1 s and 11 s lie exactly that far
    // apart and form 48000 to 528000. The dropout at 20 s is 15 s from its neighbour, so it opens
    // a range of its own, and a range with a single dropout has equal ends.
    const std::vector<Case> cases = {
        {"dropouts within ten seconds join", {dropout (0), dropout (5), dropout (20)}, false, {{0, 240000}, {960000, 960000}}},
        {"exactly ten seconds still joins", {dropout (1), dropout (11)}, false, {{48000, 528000}}},
        {"user markers are skipped", {dropout (1), user (3), dropout (4)}, false, {{48000, 192000}}},
        {"no dropouts, no ranges", {user (1), user (2)}, false, {}},
        {"constant drops: 0 to the second marker", {user (0), dropout (7), user (9)}, true, {{0, 336000}}},
        {"constant drops with one marker", {dropout (7)}, true, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MarkerList list;
        list.sampleRate = 48000.0;
        list.markers = c.markers;
        list.constantDrops = c.constant;
        // The stale range has to be replaced, also in the cases that expect no range at all.
        list.dropoutRanges.push_back ({5, 6});
        buildDropoutRanges (list);
        EXPECT_EQ (list.dropoutRanges, c.expected);
    }
}

TEST (WriteWavCueMarkers, ThreeMarkersMakeCueAndLabelChunks)
{
    testing_support::TempDirectory temp;
    const auto file = writeCueWav (temp.dir.getChildFile ("take.wav"), 44100, {}, 44100.0);
    const auto lengthBefore = testing_support::soxInfo (file).samples;

    MarkerList list;
    list.sampleRate = 48000.0;
    // The list counts at 48 kHz and the file at 44.1 kHz, so 48000 becomes 44100. 24000.9 becomes
    // 22050.83, and the fraction is cut to give 22050.
    list.markers = {{1, false, 0}, {0, false, 48000}, {0, true, 24000.9}};
    writeWavCueMarkers (file.getFullPathName(), list);

    const auto report = testing_support::walkRiffChunks (file);
    ASSERT_TRUE (report.isObject());
    EXPECT_EQ (walkerProblems (report), "");
    const auto cue = walkerChunk (report, "cue ");
    ASSERT_TRUE (cue.isObject());
    // A cue chunk holds a 4-byte count and 24 bytes for each point, here 76 bytes.
    EXPECT_EQ ((int)cue["size"], 4 + 3 * 24);
    const std::vector<int> expectedPositions{0, 44100, 22050};
    for (int i = 0; i < 3; ++i)
    {
        // Ids count from 0 in list order. The points are not sorted, so the marker at 22050 stays
        // behind the one at 44100.
        EXPECT_EQ ((int)cue["points"][i]["id"], i);
        EXPECT_EQ ((int)cue["points"][i]["position"], expectedPositions[(size_t)i]) << "48 kHz positions at the file's 44.1 kHz";
        EXPECT_EQ ((int)cue["points"][i]["offset"], expectedPositions[(size_t)i]);
        EXPECT_EQ (cue["points"][i]["chunk"].toString(), "data");
    }

    const auto list64 = walkerChunk (report, "LIST");
    ASSERT_TRUE (list64.isObject());
    EXPECT_EQ (list64["list"].toString(), "adtl");
    // The 4 bytes are the list type. Each label takes 20 bytes: an 8-byte chunk header, a 4-byte
    // cue id and 8 bytes of text.
    EXPECT_EQ ((int)list64["size"], 4 + 3 * 20);
    for (int i = 0; i < 3; ++i)
    {
        const auto label = list64["children"][i];
        EXPECT_EQ (label["id"].toString(), "labl");
        EXPECT_EQ ((int)label["cueId"], i);
        // The label's number is one above its cue id. Two digits and four spaces make six
        // characters, and two zero bytes fill the text up to eight.
        EXPECT_EQ (label["text"].toString(), juce::String::formatted ("%02d    ", i + 1));
        EXPECT_EQ (label["hex"].toString(), juce::String::toHexString (juce::String::formatted ("%02d    ", i + 1).toRawUTF8(), 6, 0) + "0000") << "zero filled";
    }

    if (testing_support::peerInstalled ("sox"))
    {
        EXPECT_EQ (testing_support::soxInfo (file).samples, lengthBefore) << "sox still reads the same audio";
    }

    // The framework reads the markers back as cue points.
    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    MarkerList back;
    // With the list at the file's own rate no conversion takes place, so the positions read back
    // are the very ones stored.
    back.sampleRate = 44100.0;
    readRecordingMarkers ({file.getFullPathName()}, back, formats, false);
    EXPECT_EQ (markerPositions (back), (std::vector<double>{0, 44100, 22050}));
}

TEST (WriteWavCueMarkers, LabelsPastNinetyNineUseThreeDigits)
{
    testing_support::TempDirectory temp;
    const auto file = writeCueWav (temp.dir.getChildFile ("many.wav"), 480, {});
    MarkerList list;
    list.sampleRate = 48000.0;
    // The markers keep their default values, since this test looks at nothing but the label
    // numbers.
    list.markers.resize (100);
    writeWavCueMarkers (file.getFullPathName(), list);

    const auto labels = walkerChunk (testing_support::walkRiffChunks (file), "LIST")["children"];
    ASSERT_EQ (labels.size(), 100);
    // The index starts at 0 and the labels at 1, so entry 98 reads 99. The number's width is a
    // minimum: entry 99 grows to three digits and keeps its four spaces.
    EXPECT_EQ (labels[98]["text"].toString(), "99    ");
    EXPECT_EQ (labels[99]["text"].toString(), "100    ");
}

TEST (WriteWavCueMarkers, BadInputLeavesTheFileAsItWas)
{
    testing_support::TempDirectory temp;
    // This list can be written, so where a case pairs it with a bad file or path, the list is not
    // what stops the write.
    MarkerList good;
    good.sampleRate = 48000.0;
    good.markers = {{0, false, 100}};

    const auto wav = writeCueWav (temp.dir.getChildFile ("plain.wav"), 480, {});
    // Writing asks for a lower case extension, unlike reading, which accepted A.WAV above.
    const auto upper = writeCueWav (temp.dir.getChildFile ("upper.WAV"), 480, {});
    const auto text = temp.dir.getChildFile ("notes.txt");
    text.replaceWithText ("RIFF....WAVE");
    const auto rateless = writeCueWav (temp.dir.getChildFile ("rateless.wav"), 480, {});
    {
        // A format chunk whose sample rate reads 0.
        juce::MemoryBlock bytes = fileBytes (rateless);
        auto* begin = static_cast<char*> (bytes.getData());
        const char id[] = "fmt ";
        // The search ends after four characters because the array also holds a terminating zero,
        // which the file need not have behind the id.
        auto* fmt = std::search (begin, begin + bytes.getSize(), id, id + 4);
        ASSERT_NE (fmt, begin + bytes.getSize());
        // The sample rate starts 12 bytes into the chunk, after the id and the size of 4 bytes
        // each and the format tag and channel count of 2 bytes each.
        std::memset (fmt + 12, 0, 4);
        rateless.replaceWithData (bytes.getData(), bytes.getSize());
    }

    MarkerList rateZero = good;
    rateZero.sampleRate = 0.0;
    MarkerList empty;
    empty.sampleRate = 48000.0;

    struct Case
    {
        const char* what;
        juce::File file;
        juce::String path;
        // The cases refer to the lists instead of copying them, so the lists above must outlive
        // this array.
        const MarkerList& list;
    };
    const Case cases[] = {
        {"empty path", wav, "", good},
        {"another extension (case counts)", upper, upper.getFullPathName(), good},
        {"not a wav", text, text.getFullPathName(), good},
        {"a list rate of 0", wav, wav.getFullPathName(), rateZero},
        {"a file rate of 0", rateless, rateless.getFullPathName(), good},
        {"no markers", wav, wav.getFullPathName(), empty},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The file to compare is named apart from the path, which lets the empty path case still
        // check a real file.
        const auto before = fileBytes (c.file);
        writeWavCueMarkers (c.path, c.list);
        EXPECT_TRUE (fileBytes (c.file) == before);
    }
}

TEST (WriteWavCueMarkers, APlainRiffFileIsNotTakenPastFourGigabytes)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("huge.wav");
    // A sparse 4 GiB file whose header says so: the markers (156 bytes) would take its
    // RIFF size past 32 bits.
    const uint32_t dataBytes = 0xFFFFFFC0u;
    juce::MemoryOutputStream head;
    head.write ("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so a 44-byte header adds 36 to the audio.
    // That gives 4294967268, only 27 below the largest 32-bit value. The cast to int keeps the bit
    // pattern.
    head.writeInt ((int)(dataBytes + 36));
    head.write ("WAVEfmt ", 8);
    head.writeInt (16);
    head.writeShort (1);
    head.writeShort (1);
    head.writeInt (48000);
    head.writeInt (96000);
    head.writeShort (2);
    head.writeShort (16);
    head.write ("data", 4);
    head.writeInt ((int)dataBytes);
    ASSERT_TRUE (file.replaceWithData (head.getData(), head.getDataSize()));
    // Growing the file this way leaves a hole that reads as zeros, so the 4 GiB need not be
    // written. Where the file system refuses, the test is skipped.
    if (::truncate (file.getFullPathName().toRawUTF8(), (off_t)(44 + (juce::int64)dataBytes)) != 0)
        GTEST_SKIP() << "no sparse files here";
    const auto sizeBefore = file.getSize();

    MarkerList list;
    list.sampleRate = 48000.0;
    list.markers = {{0, false, 100}, {0, false, 200}, {0, false, 300}};
    // Three markers need a cue chunk of 8 + 76 bytes and a label list of 8 + 64, together 156,
    // which would wrap the RIFF size to a small number.
    writeWavCueMarkers (file.getFullPathName(), list);

    // The length would show chunks that were appended, and the header comparison below would show
    // a changed RIFF size. Reading back 44 bytes is enough for that.
    EXPECT_EQ (file.getSize(), sizeBefore);
    juce::FileInputStream in (file);
    juce::MemoryBlock headAfter;
    in.readIntoMemoryBlock (headAfter, 44);
    EXPECT_TRUE (headAfter == head.getMemoryBlock()) << "the header is untouched";
}

TEST (WriteWavCueMarkers, AnRf64FileKeepsItsDataSize)
{
    if (!testing_support::peerInstalled ("ffmpeg") || !testing_support::peerInstalled ("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed";
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("long.wav");
    // The option forces the RF64 layout on a one-second file, so its 64-bit size chunk can be
    // tested without gigabytes of audio.
    ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1:sample_rate=48000",
                                            "-rf64", "always", file.getFullPathName()})
                     .ok());
    const auto before = testing_support::walkRiffChunks (file);
    const auto probeBefore = testing_support::probeAudioStream (file);

    MarkerList list;
    list.sampleRate = 48000.0;
    list.markers = {{0, false, 1000}, {0, false, 2000}};
    writeWavCueMarkers (file.getFullPathName(), list);

    const auto after = testing_support::walkRiffChunks (file);
    EXPECT_EQ (walkerProblems (after), "");
    EXPECT_EQ (after["ds64"]["dataSize"], before["ds64"]["dataSize"]);
    // One second of mono 16-bit sound at 48 kHz is 48000 * 2 bytes.
    EXPECT_EQ ((int)after["ds64"]["dataSize"], 96000);
    EXPECT_EQ (after["ds64"]["sampleCount"], before["ds64"]["sampleCount"]);
    EXPECT_TRUE (walkerChunk (after, "cue ").isObject());
    // The length that ffprobe reports must stay the same, so the added chunks are not taken for
    // sound.
    EXPECT_EQ (testing_support::probeAudioStream (file)["duration_ts"], probeBefore["duration_ts"]);
}

TEST (ReadBroadcastWaveMetadata, ValuesOfAFileMadeByFfmpeg)
{
    if (!testing_support::peerInstalled ("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is needed";
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("bwf.WAV");
    // The time reference of 172800000000 samples is 1000 hours at 48 kHz. It does not fit in 32
    // bits, so a reader that dropped the high word would fail the check below.
    ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=1000:duration=0.5:sample_rate=48000",
                                            "-write_bext", "1", "-metadata", "description=Interview take 3", "-metadata", "originator=Corvane",
                                            "-metadata", "originator_reference=REF123", "-metadata", "origination_date=2026-12-18",
                                            "-metadata", "origination_time=13:45:10", "-metadata", "time_reference=172800000000",
                                            "-metadata", "coding_history=A=PCM,F=48000", "-f", "wav", file.getFullPathName()})
                     .ok());

    // An iXML document added after the audio, as a recorder's is.
    const juce::String ixml ("<?xml version=\"1.0\"?><BWFXML><SPEED><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>1</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
                             "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>2</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></SPEED></BWFXML>");
    {
        juce::MemoryBlock bytes = fileBytes (file);
        // The second argument makes the stream append to the block instead of starting it afresh.
        juce::MemoryOutputStream out (bytes, true);
        out.write ("iXML", 4);
        out.writeInt ((int)ixml.getNumBytesAsUTF8());
        out.write (ixml.toRawUTF8(), ixml.getNumBytesAsUTF8());
        // RIFF chunks start at even offsets, so an odd length gets a padding byte. The chunk's
        // size field written above does not count it.
        if ((ixml.getNumBytesAsUTF8() & 1) != 0)
            out.writeByte (0);
        // The stream may have enlarged the block beyond what it wrote. The flush trims it, so the
        // size used for the header below is exact, and the data pointer is fetched only afterwards
        // because growing can move the block.
        out.flush();
        auto* data = static_cast<uint8_t*> (bytes.getData());
        const auto riffSize = (uint32_t)bytes.getSize() - 8;
        // The RIFF size sits in bytes 4 to 7, lowest byte first, and has to cover the chunk just
        // added.
        for (int i = 0; i < 4; ++i)
            data[4 + i] = (uint8_t)(riffSize >> (8 * i));
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::StringPairArray values;
    values.set ("stale", "x");
    const int count = readBroadcastWaveMetadata (file.getFullPathName(), values, formats);
    // The returned count is the number of values in the array, and the stale entry put in
    // beforehand is not among them.
    EXPECT_EQ (count, values.size());
    EXPECT_FALSE (values.containsKey ("stale"));
    EXPECT_EQ (values["bwav description"], "Interview take 3");
    EXPECT_EQ (values["bwav originator"], "Corvane");
    EXPECT_EQ (values["bwav originator ref"], "REF123");
    EXPECT_EQ (values["bwav origination date"], "2026-12-18");
    EXPECT_EQ (values["bwav origination time"], "13:45:10");
    EXPECT_EQ (values["bwav time reference"], "172800000000");
    EXPECT_EQ (values["bwav coding history"].trim(), "A=PCM,F=48000");
    EXPECT_EQ (values["IXML"], ixml);

    juce::int64 stamp = 0, reference = 0;
    EXPECT_FALSE (readIxmlSampleCounts (values["IXML"], stamp, reference)) << "no BEXT pair in this document";

    // An empty path, a missing file and a folder each give 0, and the array is emptied there too,
    // so old values cannot be mistaken for this file's.
    for (const auto& bad : {juce::String(), temp.dir.getChildFile ("missing.wav").getFullPathName(), temp.dir.getFullPathName()})
    {
        values.set ("stale", "x");
        EXPECT_EQ (readBroadcastWaveMetadata (bad, values, formats), 0) << bad;
        EXPECT_EQ (values.size(), 0);
    }
}

TEST (IxmlSampleCounts, RoundTrip)
{
    const juce::String document (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BWFXML><IXML_VERSION>1.5</IXML_VERSION>"
        "<SPEED><NOTE>keep</NOTE><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>0</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
        "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>0</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></SPEED>"
        "<BEXT><BWF_TIME_REFERENCE_HIGH>0</BWF_TIME_REFERENCE_HIGH><BWF_TIME_REFERENCE_LOW>0</BWF_TIME_REFERENCE_LOW></BEXT></BWFXML>");

    // The first value fits in the low word but sets its top bit, which a signed reading would turn
    // negative. The second needs both words: high 7 and low 4000000000. In the last row the
    // reference has all 64 bits set.
    const juce::int64 values[][2] = {
        {4000000000LL, 1},
        {(juce::int64)7 << 32 | 4000000000LL, 4294967295LL},
        {0, (juce::int64)0xFFFFFFFF << 32 | 0xFFFFFFFFLL},
    };
    for (const auto& v : values)
    {
        // Writing changes the text in place, so each round starts from a fresh copy.
        auto text = document;
        writeIxmlSampleCounts (text, v[0], v[1]);
        EXPECT_TRUE (text.contains ("<NOTE>keep</NOTE>"));
        EXPECT_TRUE (text.startsWith ("<?xml")) << text;
        // The source text has a bare line feed, so this line ending shows that the document was
        // written out anew.
        EXPECT_TRUE (text.contains ("\r\n"));
        juce::int64 stamp = -1, reference = -1;
        ASSERT_TRUE (readIxmlSampleCounts (text, stamp, reference)) << text;
        EXPECT_EQ (stamp, v[0]);
        EXPECT_EQ (reference, v[1]);
    }

    juce::int64 stamp = 0, reference = 0;
    // The pattern fits the timestamp's low element alone, since the other low element's tag ends
    // in _LOW.
    ASSERT_TRUE (readIxmlSampleCounts (document.replace ("_LO>0<", "_LO>4000000000<"), stamp, reference));
    EXPECT_EQ (stamp, 4000000000LL) << "a low word past 2^31 stays unsigned";
}

TEST (IxmlSampleCounts, DocumentsItCannotUse)
{
    // With 2 in place of %LO% the pairs are readable, as the root name check below shows. The
    // cases that put in another value therefore fail because of that one word.
    const juce::String pairs ("<SPEED><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>1</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
                              "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>%LO%</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></SPEED>"
                              "<BEXT><BWF_TIME_REFERENCE_HIGH>0</BWF_TIME_REFERENCE_HIGH><BWF_TIME_REFERENCE_LOW>5</BWF_TIME_REFERENCE_LOW></BEXT>");
    struct Case
    {
        const char* what;
        juce::String text;
    };
    const Case cases[] = {
        {"not XML", "<BWFXML><SPEED>"},
        {"another root", "<OTHER>" + pairs.replace ("%LO%", "2") + "</OTHER>"},
        {"a word missing", "<BWFXML>" + pairs.replace ("%LO%", "") + "</BWFXML>"},
        {"a word past 32 bits", "<BWFXML>" + pairs.replace ("%LO%", "4294967296") + "</BWFXML>"},
        {"a word that is no number", "<BWFXML>" + pairs.replace ("%LO%", "12ab") + "</BWFXML>"},
        {"a negative word", "<BWFXML>" + pairs.replace ("%LO%", "-1") + "</BWFXML>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both numbers must keep these values on failure. The BEXT pair is sound in several cases,
        // so nothing may be stored before each word has been accepted.
        juce::int64 stamp = 11, reference = 12;
        EXPECT_FALSE (readIxmlSampleCounts (c.text, stamp, reference));
        EXPECT_EQ (stamp, 11);
        EXPECT_EQ (reference, 12);
    }
    // The pointers merely provide somewhere to write the results. They live until the end of the
    // full expression, so the references stay valid during the call.
    EXPECT_TRUE (readIxmlSampleCounts ("<bwfxml>" + pairs.replace ("%LO%", "2") + "</bwfxml>", *std::make_unique<juce::int64>(), *std::make_unique<juce::int64>()))
        << "the root's name ignores case";

    juce::String broken ("<BWFXML><SPEED>");
    writeIxmlSampleCounts (broken, 1, 2);
    EXPECT_EQ (broken, "<BWFXML><SPEED>") << "text that does not parse stays";

    // An element without a text node is left as it is; the others are written.
    juce::String childless ("<BWFXML><SPEED><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI/><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>0</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></SPEED></BWFXML>");
    // The value splits into high 3 and low 9. The high element has no text to replace, so 3 is not
    // stored, while 9 still reaches the low element. The missing BEXT pair does not stop the
    // write.
    writeIxmlSampleCounts (childless, (juce::int64)3 << 32 | 9, 0);
    EXPECT_TRUE (childless.contains ("<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI/>")) << childless;
    EXPECT_TRUE (childless.contains (">9</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>")) << childless;
}
