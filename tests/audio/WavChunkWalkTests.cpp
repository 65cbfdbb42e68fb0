/*
 * Checks how WAV files are walked chunk by chunk, and the code that relies on that walk: the
 * checked reader, the marker and broadcast-wave readers, and the writers that add cue and iXML
 * chunks. The first tests turn a walk into a short text such as "fmt :16,data:8" and compare it
 * with the expected one. The later ones put generated files into a temporary directory and go
 * through the registered formats, often reading one file by two routes to see that they agree.
 * Sizes that claim too much, wrap round or are missing run through all of it.
 */
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/RecordingFileMetadata.h"
#include "audio/formats/WavChunkWalk.h"

#include "AudioPeers.h"
#include "TempDirectory.h"
#include "emulators/audio/HostileWavFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <tuple>
#include <unistd.h>

namespace hostile = emulators::hostile;

namespace
{
juce::String idText (uint32_t id)
{
    // The first character of an id is its lowest byte, whatever the byte order of the machine. The
    // array has no terminator, so the length of 4 has to be passed.
    const char text[4] = {(char)id, (char)(id >> 8), (char)(id >> 16), (char)(id >> 24)};
    return juce::String (text, 4);
}

/** The walk's chunks as "id:bytes in file" in file order; fails the test on a step that does
    not move forward or on a walk longer than the file could hold. */
juce::String walkOf (const juce::MemoryBlock& bytes, bool* isWave = nullptr)
{
    juce::MemoryInputStream stream (bytes, false);
    velk::WavChunkWalk walk (stream);
    if (isWave != nullptr)
        *isWave = walk.isWave();
    juce::StringArray seen;
    velk::WavChunk chunk;
    // Starts below any offset, so that a first chunk passes the check for forward movement.
    juce::int64 last = -1;
    for (size_t steps = 0; walk.next (chunk); ++steps)
    {
        EXPECT_GT (chunk.headerOffset, last) << "a step that does not move forward";
        EXPECT_LE (chunk.bodyOffset + chunk.bytesInFile, (juce::int64)bytes.getSize()) << "a chunk taken past the file's end";
        // The expectations above only record a failure; this break is what ends a walk that loops.
        // A chunk takes at least its 8-byte header, so a file of 80 bytes cannot hold more than
        // 10.
        if (chunk.headerOffset <= last || steps > bytes.getSize() / 8)
            break;
        last = chunk.headerOffset;
        seen.add (idText (chunk.id) + ":" + juce::String (chunk.bytesInFile));
    }
    return seen.joinIntoString (",");
}

/** The sub-chunks walked inside a body, as "id:size". */
juce::String subWalkOf (const std::string& body)
{
    juce::StringArray seen;
    velk::walkSubChunks (reinterpret_cast<const uint8_t*> (body.data()), body.size(), [&] (uint32_t id, const uint8_t* at, size_t size)
                         {
                             // The end may coincide with the body's end, but a child reaching
                             // beyond it would let a callback read foreign memory.
                             EXPECT_LE (at + size, reinterpret_cast<const uint8_t*> (body.data()) + body.size());
                             seen.add (idText (id) + ":" + juce::String ((int)size)); });
    return seen.joinIntoString (",");
}

// Writes the given size whatever the body's length and adds no pad byte, for chunks whose claim is
// false or whose padding is left out. hostile::chunk is used where size and padding should be
// right.
std::string withSize (const char* id, uint32_t size, const std::string& body)
{
    return std::string (id, 4) + hostile::little (size, 4) + body;
}

// Gives each test its own directory and a format manager with the program's formats registered.
// put() replaces a file of the same name, so a loop can reuse one name as long as the reader from
// the previous round is gone.
struct WalkTest : ::testing::Test
{
    WalkTest() { registerProgramAudioFormats (formats); }

    juce::File put (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = temp.dir.getChildFile (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
};
} // namespace

// Every size in a file is a claim: the walk moves forward past whole chunks, cuts none past
// the file's end and stops where the RIFF size (or the file) ends.
TEST (WavChunkWalk, EveryLayoutEndsWithTheChunksTheFileHolds)
{
    // The format chunk takes 8 + 16 bytes and the four samples 8 + 8, so body is 40 bytes long.
    const auto body = hostile::format() + hostile::samples (4);
    // The expected text gives the bytes the file holds of each chunk, not the size its header
    // claims; the two differ in the cases with oversized claims.
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* chunks;
    };
    // Some of the numbers: in the 84-byte file the data body starts at 80, and 80 + (2^64 - 8)
    // wraps to 72, the data chunk's own header, so unchecked addition would circle there for good.
    // The LIST of size 0xFFFFFFFF takes the rest of the file, 4 bytes of "INFO" and the 16-byte
    // data chunk, hence LIST:20 and no data entry. In the BW64 case the size 4 + 36 + 24 covers
    // "WAVE", ds64 and the format, so the walk stops before "junk".
    const Case cases[] = {
        {"a plain file", hostile::bytes (hostile::riff (body)), "fmt :16,data:8"},
        {"the 84-byte RF64 whose ds64 claims 2^64 - 8 bytes of data", hostile::rf64ClaimingTwoToTheSixtyFour(), "ds64:28,fmt :16,data:4"},
        {"an RF64 data size that wraps round to the first chunk", hostile::rf64DataSizeWrappingBack (64), "ds64:28,fmt :16,data:146"},
        {"chunks past the RIFF size", hostile::bytes ("RIFF" + hostile::little ((uint32_t)body.size() + 4, 4) + "WAVE" + body + hostile::chunk ("junk", "abcd")), "fmt :16,data:8"},
        {"a RIFF size of 0 (an unfinished header)", hostile::bytes ("RIFF" + hostile::little (0, 4) + "WAVE" + body + hostile::chunk ("junk", "abcd")), "fmt :16,data:8,junk:4"},
        {"an odd size and its pad byte", hostile::bytes (hostile::riff (hostile::format() + hostile::chunk ("note", "xyz") + hostile::samples (4))), "fmt :16,note:3,data:8"},
        {"an odd last chunk without its pad byte", hostile::bytes (hostile::riff (body + withSize ("note", 3, "xyz"))), "fmt :16,data:8,note:3"},
        {"a chunk claiming more than the file holds", hostile::bextClaimingFourGiB(), "fmt :16,bext:8"},
        {"a size of 0xFFFFFFFF", hostile::bytes (hostile::riff (hostile::format() + withSize ("LIST", 0xFFFFFFFFu, "INFO") + hostile::samples (4))), "fmt :16,LIST:20"},
        {"a header cut short", hostile::bytes (hostile::riff (body) + "dat"), "fmt :16,data:8"},
        {"empty chunks", hostile::bytes (hostile::riff (hostile::format() + hostile::chunk ("bext", {}) + hostile::chunk ("smpl", {}) + hostile::chunk ("iXML", {}) + hostile::chunk ("axml", {}) + hostile::samples (4))), "fmt :16,bext:0,smpl:0,iXML:0,axml:0,data:8"},
        {"a ds64 RIFF size that ends the walk", hostile::bytes ("BW64" + hostile::little (0xFFFFFFFFu, 4) + "WAVE" + hostile::chunk ("ds64", hostile::little (4 + 36 + 24, 4) + std::string (24, '\0')) + hostile::format() + hostile::chunk ("junk", "abcd")), "ds64:28,fmt :16"},
    };
    for (const auto& c : cases)
    {
        // Starts as the opposite of what is expected, so the walk has to set it; the check after
        // the loop starts from true for the same reason.
        bool isWave = false;
        EXPECT_EQ (walkOf (c.bytes, &isWave), c.chunks) << c.what;
        EXPECT_TRUE (isWave) << c.what;
    }

    bool isWave = true;
    EXPECT_EQ (walkOf (hostile::bytes ("RIFF" + hostile::little (4, 4) + "AVI " + body), &isWave), "");
    EXPECT_FALSE (isWave) << "not a WAVE file";
    EXPECT_EQ (walkOf (hostile::bytes ("RIFF" + hostile::little (4, 4))), "") << "a header cut short";
}

TEST (WavChunkWalk, TheDs64ValuesGiveTheDataSizeAndWhereTheRiffSizeIsKept)
{
    const auto file = hostile::rf64ClaimingTwoToTheSixtyFour();
    juce::MemoryInputStream stream (file, false);
    velk::WavChunkWalk walk (stream);
    ASSERT_TRUE (walk.is64Bit());
    velk::WavChunk chunk;
    // The walk reuses one chunk object, so after the loop it still describes the data chunk. The
    // id is checked next, in case the walk ended without finding one.
    while (walk.next (chunk) && chunk.id != velk::fourCC ("data"))
    {
    }
    EXPECT_EQ (chunk.id, velk::fourCC ("data"));
    EXPECT_EQ (chunk.size, ~0ULL - 7) << "the claim stands as the file makes it";
    EXPECT_EQ (chunk.bytesInFile, 4) << "what the file holds of it";
    EXPECT_FALSE (chunk.isWhole());
    // 12 bytes of RIFF header and 8 of chunk header come before the ds64 body. Its first 8 bytes
    // are the RIFF size, which the writers update in place.
    EXPECT_EQ (walk.getDs64().bodyOffset, 20);
    EXPECT_EQ (walk.getDs64().riffSize, 0u);
    juce::MemoryBlock body;
    // Reading is all or nothing: the 4 bytes present are not handed out as a partial body.
    EXPECT_FALSE (walk.readBody (chunk, body, 1 << 20)) << "a body the file does not hold whole";
    EXPECT_EQ (body.getSize(), 0u);
}

// Inside a chunk (a "LIST"), every child lies whole inside its parent.
TEST (WavChunkWalk, SubChunksLieInsideTheirParent)
{
    // Children are treated more strictly than chunks of the file: one that claims too much is left
    // out, where the outer walk reports it with the bytes that are there.
    struct Case
    {
        const char* what;
        std::string body;
        const char* children;
    };
    // With 6 bytes held, a claim of 7 is already too much. A missing pad byte after the last child
    // does no harm, because the child's own bytes are all there. In the odd pair, "labl" takes 8 +
    // 3 + 1 bytes, so "note" is found at offset 12.
    const Case cases[] = {
        {"a child that fits", hostile::chunk ("labl", "123456"), "labl:6"},
        {"a child running past its parent", withSize ("labl", 10, "123456"), ""},
        {"a child 1 byte too long", withSize ("labl", 7, "123456"), ""},
        {"a size of 0xFFFFFFFF", withSize ("labl", 0xFFFFFFFFu, "123456"), ""},
        {"an odd child, its pad byte, then another", hostile::chunk ("labl", "abc") + hostile::chunk ("note", "de"), "labl:3,note:2"},
        {"an odd last child without its pad byte", hostile::chunk ("labl", "ab") + withSize ("note", 3, "xyz"), "labl:2,note:3"},
        {"empty children", hostile::chunk ("labl", {}) + hostile::chunk ("note", {}), "labl:0,note:0"},
        {"a header cut short after a child", hostile::chunk ("labl", "ab") + "not", "labl:2"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (subWalkOf (c.body), c.children) << c.what;
}

// The checked reader takes what the walk found: the frames there, and every metadata chunk
// the file holds whole, empty ones included.
TEST_F (WalkTest, TheReaderTakesItsFramesAndValuesFromTheWalk)
{
    // One key stands for each case. An empty string as value means that the key must be present
    // with nothing in it, which is different from nullptr.
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        juce::int64 frames;
        unsigned int channels;
        const char* key;
        const char* value; ///< nullptr: the key is absent
    };
    // Frames follow from the bytes present: 4 bytes of 16-bit stereo are 1 frame, and 146 bytes of
    // 16-bit mono are 73. Empty chunks differ in their outcome: bext, smpl and iXML still set
    // their key, while axml and cue set none.
    const Case cases[] = {
        {"the 84-byte RF64", hostile::rf64ClaimingTwoToTheSixtyFour(), 1, 2, "MetaDataSource", nullptr},
        {"a data size wrapping back (the data takes the rest of the file)", hostile::rf64DataSizeWrappingBack (64), 73, 1, "IXML", nullptr},
        {"an empty bext", hostile::emptyChunk ("bext"), 64, 1, "bwav time reference", "0"},
        {"an empty smpl", hostile::emptyChunk ("smpl"), 64, 1, "NumSampleLoops", "0"},
        {"an empty iXML", hostile::emptyChunk ("iXML"), 64, 1, "IXML", ""},
        {"an empty axml", hostile::emptyChunk ("axml"), 64, 1, "ISRC", nullptr},
        {"an empty cue chunk", hostile::emptyChunk ("cue "), 64, 1, "NumCuePoints", nullptr},
        {"an odd iXML and its pad byte before the data", hostile::bytes (hostile::riff (hostile::format() + hostile::chunk ("iXML", "<BWFXML/>") + hostile::samples (64))), 64, 1, "IXML", "<BWFXML/>"},
        {"an odd last iXML without its pad byte", hostile::bytes (hostile::riff (hostile::format() + hostile::samples (64) + withSize ("iXML", 9, "<BWFXML/>"))), 64, 1, "IXML", "<BWFXML/>"},
    };
    for (const auto& c : cases)
    {
        const auto file = put ("case.wav", c.bytes);
        const auto reader = openAudioFileReader (formats, file, velk::CheckedWavAudioFormat::Metadata::all);
        ASSERT_NE (reader, nullptr) << c.what;
        EXPECT_EQ (reader->lengthInSamples, c.frames) << c.what;
        EXPECT_EQ (reader->numChannels, c.channels) << c.what;
        if (c.value == nullptr)
            EXPECT_FALSE (reader->metadataValues.containsKey (c.key)) << c.what;
        else
            EXPECT_EQ (reader->metadataValues.getValue (c.key, "missing"), c.value) << c.what;

        // What the scan and the exporter read of it ends, with the same document.
        juce::StringPairArray values;
        readBroadcastWaveMetadata (file.getFullPathName(), values, formats);
        // Both sides fall back to an empty string, so an absent iXML and an empty one count as
        // equal here.
        EXPECT_EQ (values.getValue ("IXML", {}), reader->metadataValues.getValue ("IXML", {})) << c.what;
        MarkerList markers;
        readRecordingMarkers ({file.getFullPathName()}, markers, formats, true);
        EXPECT_TRUE (markers.markers.empty()) << c.what;
    }
}

// The cue points of a file at the reader's cap (1.6 MB) are all read as markers; the
// broadcast-wave values of it come out as well, at a cost linear in the file.
TEST_F (WalkTest, EveryCuePointUpToTheCapBecomesAMarker)
{
    struct Case
    {
        int inFile;
        size_t read;
    };
    // The second file holds 10 cue points more than the cap: the surplus is dropped and the rest
    // is still delivered, rather than the whole list being refused.
    for (const auto c : {Case{3, 3}, Case{velk::maxWavCuePoints + 10, (size_t)velk::maxWavCuePoints}})
    {
        const auto file = put ("cues.wav", hostile::manyCuePoints (c.inFile));
        MarkerList list;
        list.sampleRate = 48000.0;
        readRecordingMarkers ({file.getFullPathName()}, list, formats, false);
        ASSERT_EQ (list.markers.size(), c.read) << c.inFile;
        // Checks a sample of the list to stay quick. The step is odd, so the indices 0, 997, 1994
        // alternate between even and odd and both dropout states are met.
        for (size_t i = 0; i < list.markers.size(); i += 997)
        {
            EXPECT_EQ (list.markers[i].position, (double)i * 10) << i;
            EXPECT_EQ (list.markers[i].dropout, i % 2 != 0) << i;
        }
        // The loop rarely lands on the last marker, so it is checked by itself: with 3 cue points
        // it lies at 20. The size assertion above makes back() valid.
        EXPECT_EQ (list.markers.back().position, (double)(c.read - 1) * 10);
    }
}

// The scan and the exporter ask a file for its broadcast-wave values and iXML: a file of
// many cue points gives them as any other does.
TEST_F (WalkTest, BroadcastWaveValuesOfAFileOfManyCuePoints)
{
    // Zero-filled, so the text copied in without a terminator still ends after 8 characters and
    // the other fields stay blank.
    juce::MemoryBlock bext (602, true);
    std::memcpy (bext.getData(), "take one", 8);
    const uint64_t reference = 123456789012ULL;
    // The time reference follows 256 + 32 + 32 + 10 + 8 = 338 bytes of text fields, lowest byte
    // first. The value is above 2^32 (its upper half is 28), so a reader that took just the lower
    // 32 bits would fail.
    for (int i = 0; i < 8; ++i)
        static_cast<uint8_t*> (bext.getData())[338 + i] = (uint8_t)(reference >> (8 * i));
    auto cues = hostile::manyCuePoints (velk::maxWavCuePoints);
    // 610 is the 8-byte chunk header and the 602-byte body.
    cues.append (hostile::chunk ("bext", std::string (static_cast<const char*> (bext.getData()), bext.getSize())).data(), 610);
    // The document has 31 characters; the 32nd byte is the pad byte, which keeps the file's size
    // even.
    cues.append (hostile::chunk ("iXML", "<BWFXML><NOTE>n</NOTE></BWFXML>").data(), 8 + 32);
    // The appended chunks count in the RIFF size.
    const auto riffSize = (uint32_t)cues.getSize() - 8;
    // Patches the size field at bytes 4 to 7. With the old size the walk would end before the two
    // appended chunks and their values would not be found.
    for (int i = 0; i < 4; ++i)
        static_cast<uint8_t*> (cues.getData())[4 + i] = (uint8_t)(riffSize >> (8 * i));
    const auto file = put ("cues and bext.wav", cues);

    juce::StringPairArray values;
    // The three are the description, the time reference and the iXML; the blank bext fields are
    // not counted.
    EXPECT_EQ (readBroadcastWaveMetadata (file.getFullPathName(), values, formats), 3) << values.getDescription();
    EXPECT_EQ (values.getValue ("bwav description", {}), "take one");
    EXPECT_EQ (values.getValue ("bwav time reference", {}), "123456789012");
    EXPECT_EQ (values.getValue ("IXML", {}), "<BWFXML><NOTE>n</NOTE></BWFXML>");

    // The same values as the whole reader delivers.
    const auto reader = openAudioFileReader (formats, file, velk::CheckedWavAudioFormat::Metadata::all);
    ASSERT_NE (reader, nullptr);
    for (const auto& key : values.getAllKeys())
        EXPECT_EQ (reader->metadataValues.getValue (key, {}), values.getValue (key, {})) << key;
}

TEST_F (WalkTest, InfoValuesAreTakenUpToTheirCap)
{
    // Gives the id of the value at an index by counting in base 36 with the last character
    // changing fastest: 0 is "AAAA", 1 is "AAAB" and 36 is "AABA". The fifth char stays 0 and ends
    // the string.
    const auto keyOf = [] (size_t index)
    {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        char id[5] = {};
        for (int c = 3; c >= 0; --c, index /= 36)
            id[c] = letters[index % 36];
        return juce::String (id);
    };
    // 16 bytes a value: more than twice the cap.
    const auto file = put ("info.wav", hostile::manyInfoValues ((size_t)velk::maxWavInfoValues * 16 * 2 + 1000));
    const auto reader = openAudioFileReader (formats, file, velk::CheckedWavAudioFormat::Metadata::all);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 64);
    EXPECT_EQ (reader->metadataValues.getValue (keyOf (0), {}), "value B");
    EXPECT_EQ (reader->metadataValues.getValue (keyOf ((size_t)velk::maxWavInfoValues - 1), {}).length(), 7) << "the last value taken";
    // Indices start at 0, so the value at the cap itself is the first one left out. The file still
    // opens and its audio length is unaffected.
    EXPECT_FALSE (reader->metadataValues.containsKey (keyOf ((size_t)velk::maxWavInfoValues))) << "the first value past the cap";
}

// The writers that add chunks find the file's form, format and "ds64" through the walk; in
// the 64-bit forms only the RIFF size in "ds64" changes.
TEST_F (WalkTest, ChunksAddedToAnRf64FileKeepItsHeaderAndReadBack)
{
    std::string data;
    // 64 samples of 2 bytes: 128 bytes of audio, which the ds64 below states as its data size
    // along with the 64 samples.
    for (int i = 0; i < 64; ++i)
        data += hostile::little ((uint32_t)(i * 64), 2);
    struct Case
    {
        const char* what;
        int ds64Bytes;
    };
    for (const auto c : {Case{"a 28-byte ds64", 28}, Case{"a 24-byte ds64 (no table length)", 24}})
    {
        // The fields are the RIFF size, the data size and the sample count, each as a lower and an
        // upper 32-bit half, 24 bytes together. The 28-byte form adds 4 zero bytes. The RIFF size
        // starts at 0, so a correct value afterwards must come from the writers.
        const auto ds64 = hostile::chunk ("ds64", hostile::little (0, 4) + hostile::little (0, 4) + hostile::little ((uint32_t)data.size(), 4) + hostile::little (0, 4) + hostile::little (64, 4) + hostile::little (0, 4) + std::string ((size_t)c.ds64Bytes - 24, '\0'));
        const auto original = "RF64" + hostile::little (0xFFFFFFFFu, 4) + "WAVE" + ds64 + hostile::format() + "data" + hostile::little (0xFFFFFFFFu, 4) + data;
        const auto file = put ("rf64.wav", hostile::bytes (original));

        MarkerList list;
        list.sampleRate = 48000.0;
        list.markers = {{0, false, 10}, {0, false, 20}, {0, false, 30}};
        ASSERT_TRUE (writeWavCueMarkers (file.getFullPathName(), list)) << c.what;
        // Runs on the file the cue writer has just extended, so it has to append after those
        // chunks and raise the ds64 RIFF size again; the size checked below covers both additions.
        ASSERT_TRUE (writeWavIxmlChunk (file.getFullPathName(), "<BWFXML><NOTE>x</NOTE></BWFXML>")) << c.what;

        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        const std::string bytes (static_cast<const char*> (after.getData()), after.getSize());
        // Shows that something was appended, and keeps the substr calls below within the string.
        ASSERT_GT (bytes.size(), original.size());
        const auto riffSize = hostile::little ((uint32_t)(bytes.size() - 8), 4) + hostile::little (0, 4);
        EXPECT_EQ (bytes.substr (20, 8), riffSize) << c.what << ": the ds64 RIFF size";
        // Offset 28 is the first byte after the RIFF size field, so this covers the ds64 data
        // size, the format, the data header with its 0xFFFFFFFF and the audio.
        EXPECT_EQ (bytes.substr (28, original.size() - 28), original.substr (28)) << c.what << ": the rest of the file as it was";

        MarkerList back;
        back.sampleRate = 48000.0;
        readRecordingMarkers ({file.getFullPathName()}, back, formats, false);
        ASSERT_EQ (back.markers.size(), 3u) << c.what;
        EXPECT_EQ (back.markers[2].position, 30.0);
        juce::StringPairArray values;
        readBroadcastWaveMetadata (file.getFullPathName(), values, formats);
        EXPECT_EQ (values.getValue ("IXML", {}), "<BWFXML><NOTE>x</NOTE></BWFXML>") << c.what;
        // The chunks added behind the audio must not be taken for samples.
        EXPECT_EQ (openAudioFileReader (formats, file)->lengthInSamples, 64) << c.what;
    }
}

// Here the writers return true although they add nothing, so true means that no error occurred,
// not that the markers or the iXML are in the file.
TEST_F (WalkTest, AWriterLeavesAFileWithoutDs64OrFormatAsItWas)
{
    std::string data (128, '\0');
    MarkerList list;
    list.sampleRate = 48000.0;
    list.markers = {{0, false, 10}};
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Each file lacks something the writers look up first. The short ds64 has 16 bytes, where the
    // shortest one accepted in the test above has 24.
    const Case cases[] = {
        {"an RF64 file without ds64", "RF64" + hostile::little (0xFFFFFFFFu, 4) + "WAVE" + hostile::format() + hostile::chunk ("data", data)},
        {"a file without a format", hostile::riff (hostile::chunk ("data", data))},
        {"the 84-byte RF64's neighbour: a ds64 too short", "RF64" + hostile::little (0xFFFFFFFFu, 4) + "WAVE" + hostile::chunk ("ds64", std::string (16, '\0')) + hostile::format() + hostile::chunk ("data", data)},
    };
    for (const auto& c : cases)
    {
        const auto file = put ("as-it-was.wav", hostile::bytes (c.bytes));
        EXPECT_TRUE (writeWavCueMarkers (file.getFullPathName(), list)) << c.what;
        EXPECT_TRUE (writeWavIxmlChunk (file.getFullPathName(), "<BWFXML/>")) << c.what;
        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        // Compares the whole content, so a change to a size field alone would be noticed too.
        EXPECT_EQ (std::string (static_cast<const char*> (after.getData()), after.getSize()), c.bytes) << c.what;
    }
}

// A named pipe with a recording's name is never opened by the writers (an open of it would
// wait for good for a writer at its other end).
TEST_F (WalkTest, TheWritersNeverOpenANamedPipe)
{
    const auto pipe = temp.dir.getChildFile ("pipe.wav");
    ASSERT_TRUE (hostile::makePipe (pipe));
    MarkerList list;
    list.sampleRate = 48000.0;
    list.markers = {{0, false, 10}};
    // launch::async puts the writers on a thread of their own; a deferred task would run in this
    // one and could block the test itself. The cue writer runs only if the iXML writer returned
    // true.
    auto done = std::async (std::launch::async, [&]
                            { return writeWavIxmlChunk (pipe.getFullPathName(), "<BWFXML/>") && writeWavCueMarkers (pipe.getFullPathName(), list); });
    const bool ended = done.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    // The future of std::async waits for its task when destroyed, so the failing assertion below
    // would hang without this step. Opening the write end completes a blocked open for reading,
    // and O_NONBLOCK makes this open fail at once if no one is reading.
    if (!ended)
    {
        // Lets a writer held in its open go, so that the test ends.
        const int writer = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close (writer);
    }
    ASSERT_TRUE (ended) << "a writer opened the pipe";
    EXPECT_TRUE (done.get()) << "nothing to write to: given up, not failed";
}

// Files of other writers: ffmpeg writes 32-bit float in the extensible form, sox 24-bit.
TEST_F (WalkTest, FilesOfOtherWritersRead)
{
    // Without both tools the test is skipped, not failed.
    if (!testing_support::peerInstalled ("ffmpeg") || !testing_support::peerInstalled ("sox"))
        GTEST_SKIP() << "ffmpeg and sox are needed for the written files";
    const auto floats = temp.dir.getChildFile ("ffmpeg-float.wav");
    const auto ints = temp.dir.getChildFile ("sox-24.wav");
    ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=1000:duration=0.1:sample_rate=44100", "-c:a", "pcm_f32le", floats.getFullPathName()}).ok());
    ASSERT_TRUE (testing_support::runPeer ({"sox", "-D", "-n", "-r", "44100", "-c", "2", "-b", "24", ints.getFullPathName(), "synth", "0.1", "sine", "1000"}).ok());
    for (const auto& [file, isFloat, bits] : {std::tuple{floats, true, 32u}, std::tuple{ints, false, 24u}})
    {
        const auto reader = openAudioFileReader (formats, file);
        ASSERT_NE (reader, nullptr) << file.getFileName();
        EXPECT_EQ (reader->sampleRate, 44100.0);
        EXPECT_EQ (reader->usesFloatingPointData, isFloat) << file.getFileName();
        EXPECT_EQ (reader->bitsPerSample, bits) << file.getFileName();
        // 0.1 s at 44100 Hz is 4410. The length counts frames, so the two channels of the sox file
        // do not double it.
        EXPECT_EQ (reader->lengthInSamples, 4410) << file.getFileName();
    }
}
