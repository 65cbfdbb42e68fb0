/*
 * Checks how RIFF and WAVE files are written, searched and read back. Files come from CRiffFile,
 * from hand-built bytes or from ffmpeg and sox, and the results are read through the file classes
 * or a separate walker's report. Writing nests by createChunk and ascend, with close ending what
 * is still open; reading sets a position first and then goes down with descend or findChunk. Each
 * test works in a temporary directory of its own.
 */
#include "audio/formats/CWaveFile.h"

#include "AudioTestPaths.h"

#include "AudioPeers.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace
{
/** The walker's chunks at one level, by id, in file order. */
juce::StringArray riffChunkIds (const juce::var& chunks)
{
    juce::StringArray ids;
    // A value that is not an array gives an empty list. Nested chunks are left out: the ids of a
    // LIST's children need a call of their own.
    if (auto* list = chunks.getArray())
        for (const auto& c : *list)
            ids.add (c["id"].toString());
    return ids;
}

juce::String riffProblems (const juce::var& report)
{
    // The problems are joined into one text, so that a comparison with "" shows them all when it
    // fails. A report without that list also gives "", which is why the tests assert isObject() or
    // compare other fields as well.
    juce::StringArray texts;
    if (auto* list = report["problems"].getArray())
        for (const auto& p : *list)
            texts.add (p.toString());
    return texts.joinIntoString ("; ");
}

/** Writes a small WAVE through the classes: fmt (48 kHz mono 16-bit), a LIST "adtl" with a
    5-byte "labl", and a 3-byte "data" chunk, in that order; form is "RIFF" or "BW64". */
void writeSmallWave (const juce::File& file, const char (&form)[5])
{
    CRiffFile riff;
    ASSERT_EQ (riff.open (file.getFullPathName(), "wb"), riffResult::ok);
    ASSERT_EQ (riff.createChunk (fourCC (form)), riffResult::ok);
    // The form type is plain data of the outer chunk: it fills bytes 8 to 11, and the first inner
    // chunk starts at offset 12.
    riff.writeUInt32 (fourCC ("WAVE"));
    if (riff.is64Bit())
    {
        riff.createChunk (fourCC ("ds64"));
        // These zeros only reserve the 28 bytes, as the sizes are not known yet; the 64-bit test
        // later finds the data size 3 in this chunk.
        const uint8_t zeros[28] = {};
        riff.write (zeros, sizeof (zeros));
        riff.ascend();
    }
    riff.createChunk (fourCC ("fmt "));
    const uint8_t fmt[16] = {1, 0, 1, 0, 0x80, 0xbb, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0};
    riff.write (fmt, sizeof (fmt));
    riff.ascend();
    // createListChunk writes the list type itself, so the labl can follow at once. Of the two
    // ascends after the labl's bytes, the first ends the labl and the second the LIST.
    riff.createListChunk (fourCC ("adtl"));
    riff.createChunk (fourCC ("labl"));
    riff.write ("abcde", 5);
    riff.ascend();
    riff.ascend();
    riff.createChunk (fourCC ("data"));
    riff.write ("xyz", 3);
    EXPECT_EQ (riff.close(), riffResult::ok) << "close ascends the chunks still open";
}
} // namespace

TEST (RiffFile, WrittenChunksCarryTheirSizesAndPadBytes)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("small.wav");
    writeSmallWave (file, "RIFF");

    const auto report = testing_support::walkRiffChunks (file);
    ASSERT_TRUE (report.isObject()) << "the walker ran";
    EXPECT_EQ (riffProblems (report), "");
    EXPECT_EQ (riffChunkIds (report["chunks"]).joinIntoString (","), "fmt ,LIST,data");
    const auto list = report["chunks"][1];
    EXPECT_EQ ((int)list["size"], 4 + 8 + 5 + 1) << "the labl's pad byte counts in the LIST";
    EXPECT_EQ ((int)list["children"][0]["size"], 5) << "the size field says 5, the pad follows";
    // The headers start at 12, 36 and 62: 12 + 8 + 16 is 36, and 36 + 8 + 18 is 62. Without the
    // labl's pad byte the data header would fall on 61.
    EXPECT_EQ ((int)report["chunks"][2]["offset"] % 2, 0) << "the next chunk starts even";
    EXPECT_EQ ((int)report["chunks"][2]["size"], 3);

    CWaveFile wave (file.getFullPathName());
    EXPECT_EQ (wave.getOpenResult(), riffResult::ok);
    EXPECT_EQ (wave.riffId, fourCC ("RIFF"));
    EXPECT_EQ (wave.riffSize, (uint64_t)file.getSize() - 8);
    EXPECT_TRUE (wave.hasRiffSize);
    EXPECT_EQ (wave.dataSize, 3u);
    EXPECT_EQ (wave.getSampleRate(), 48000u) << "the format chunk is found behind the data (second pass)";
    EXPECT_EQ (wave.formatTag, 1u);
    EXPECT_EQ (wave.getPosition(), 12);
}

TEST (RiffFile, FindChunkLooksAgainFromTheFirstSibling)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("two-labels.wav");
    {
        CRiffFile riff;
        ASSERT_EQ (riff.open (file.getFullPathName(), "wb"), riffResult::ok);
        riff.createChunk (fourCC ("RIFF"));
        riff.writeUInt32 (fourCC ("WAVE"));
        // This puts the LIST at 12, its type at 20, lab1 at 24, lab2 at 36, lab3 at 48 and data at
        // 60, each label taking 8 + 4 bytes. The offsets used further down rely on this layout.
        riff.createListChunk (fourCC ("adtl"));
        for (const char* id : {"lab1", "lab2", "lab3"})
        {
            riff.createChunk ((uint32_t)id[0] | ((uint32_t)id[1] << 8) | ((uint32_t)id[2] << 16) | ((uint32_t)id[3] << 24));
            riff.write ("1234", 4);
            riff.ascend();
        }
        riff.ascend();
        riff.createChunk (fourCC ("data"));
        riff.write ("ab", 2);
        riff.close();
    }

    CRiffFile riff;
    ASSERT_EQ (riff.open (file.getFullPathName(), "rb"), riffResult::ok);
    // The outer chunk is not opened as a parent here: the search starts behind its header and form
    // type, so the chunks at this level have no open chunk above them.
    riff.setPosition (12);
    ASSERT_TRUE (riff.findChunk (fourCC ("data")));
    riff.ascend();
    ASSERT_TRUE (riff.findChunk (fourCC ("LIST"))) << "top level: from offset 12 again";
    // findChunk leaves the position at the chunk's body, offset 20, so 4 more bytes skip the list
    // type and reach lab1 at 24.
    riff.setPosition (riff.getPosition() + 4);
    ASSERT_TRUE (riff.findChunk (fourCC ("lab3")));
    riff.ascend();
    ASSERT_TRUE (riff.findChunk (fourCC ("lab1"))) << "inside a LIST: from its start + 12";
    EXPECT_EQ (riff.currentChunk()->start, 24);
    riff.ascend();
    // There is a data chunk at 60, but it lies outside the LIST, which stays open after the failed
    // search.
    EXPECT_FALSE (riff.findChunk (fourCC ("data"))) << "a search stays inside its parent";
    EXPECT_EQ (riff.getNumOpenChunks(), 1u);
}

TEST (RiffFile, DescendRefusesBadHeaders)
{
    testing_support::TempDirectory temp;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> body; // after "RIFF" size "WAVE"
        bool insideList;
        bool opens;
    };
    // The declared size and the number of body bytes are separate arguments, so that the list
    // helper can write a LIST header with its full size and append the contents itself. The size
    // goes out lowest byte first.
    const auto chunk = [] (const char* id, uint32_t size, size_t bodyBytes)
    {
        std::vector<uint8_t> b (id, id + 4);
        for (int i = 0; i < 4; ++i)
            b.push_back ((uint8_t)(size >> (8 * i)));
        b.resize (b.size() + bodyBytes, 0);
        return b;
    };
    auto list = [&] (uint32_t listSize, const std::vector<uint8_t>& child)
    {
        auto b = chunk ("LIST", listSize, 0);
        for (char c : std::string ("adtl"))
            b.push_back ((uint8_t)c);
        b.insert (b.end(), child.begin(), child.end());
        return b;
    };
    // In the list cases the child's header is at 24 and its body at 32, and the LIST of size 18
    // ends at 12 + 8 + 18 = 38. A child of 6 bytes ends exactly there and opens; one of 7 would
    // end at 39 and is refused.
    const Case cases[] = {
        {"a plain chunk", chunk ("abcd", 4, 4), false, true},
        {"punctuation in the id", chunk ("ab-d", 4, 4), false, false},
        {"a header cut short", std::vector<uint8_t> ({'a', 'b', 'c'}), false, false},
        {"a child that fits its parent", list (4 + 8 + 6, chunk ("labl", 6, 6)), true, true},
        {"a child running past its parent", list (4 + 8 + 6, chunk ("labl", 10, 10)), true, false},
        {"a child 1 byte too long", list (4 + 8 + 6, chunk ("labl", 7, 7)), true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = temp.dir.getChildFile ("case.wav");
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt ((int)(4 + c.body.size()));
        out.write ("WAVE", 4);
        out.write (c.body.data(), c.body.size());
        ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));

        CRiffFile riff;
        ASSERT_EQ (riff.open (file.getFullPathName(), "rb"), riffResult::ok);
        riff.setPosition (12);
        if (c.insideList)
        {
            ASSERT_TRUE (riff.descend());
            riff.setPosition (24);
        }
        // Taken before the call, since descend has to read the header to judge it and a refusal
        // must put the position back.
        const auto before = riff.getPosition();
        EXPECT_EQ (riff.descend(), c.opens);
        if (!c.opens)
        {
            EXPECT_EQ (riff.getPosition(), before) << "a refused header leaves the position";
        }
    }
}

TEST (RiffFile, ExtensibleFormatTakesItsTagFromTheSubFormat)
{
    testing_support::TempDirectory temp;
    // A "fmt " body of `size` bytes for 48 kHz stereo; from 18 bytes with its extension size,
    // and at 40 bytes with a sub-format identifier whose first two bytes are `subFormat`.
    const auto formatBody = [] (uint16_t tag, size_t size, uint16_t subFormat)
    {
        std::vector<uint8_t> b (size, 0);
        const auto put = [&b] (size_t at, uint32_t value, int bytes)
        {
            for (int i = 0; i < bytes; ++i)
                b[at + (size_t)i] = (uint8_t)(value >> (8 * i));
        };
        put (0, tag, 2);
        put (2, 2, 2);
        put (4, 48000, 4);
        put (8, 48000 * 8, 4);
        put (12, 8, 2);
        put (14, 32, 2);
        // The extension size counts the bytes after itself: 0 for a body of 18 and 22 for one of
        // 40. A 16-byte body has no such field.
        if (size >= 18)
            put (16, (uint32_t)(size - 18), 2);
        if (size == 40)
        {
            put (18, 32, 2);
            put (20, 3, 4); // front left and right
            put (24, subFormat, 2);
            const uint8_t guidTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
            std::copy (std::begin (guidTail), std::end (guidTail), b.begin() + 26);
        }
        return b;
    };
    // The sub-format replaces the tag only when the tag is 0xFFFE and the body has the 40 bytes
    // that hold it. The last two rows meet one condition each and keep their own tag.
    const struct
    {
        const char* what;
        uint16_t tag;
        size_t size;
        uint16_t subFormat;
        uint32_t expected;
    } cases[] = {
        {"plain PCM", 1, 16, 0, 1},
        {"extensible PCM", 0xFFFE, 40, 1, 1},
        {"extensible float", 0xFFFE, 40, 3, 3},
        {"the extensible tag without the 40-byte extension", 0xFFFE, 18, 3, 0xFFFE},
        {"40 bytes under another tag", 3, 40, 1, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto body = formatBody (c.tag, c.size, c.subFormat);
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt ((int)(4 + 8 + body.size() + 8 + 8));
        out.write ("WAVE", 4);
        out.write ("fmt ", 4);
        out.writeInt ((int)body.size());
        out.write (body.data(), body.size());
        out.write ("data", 4);
        out.writeInt (8);
        out.writeRepeatedByte (0, 8);
        const auto file = temp.dir.getChildFile ("format.wav");
        ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));

        CWaveFile wave (file.getFullPathName());
        ASSERT_EQ (wave.getOpenResult(), riffResult::ok);
        EXPECT_EQ (wave.formatChunk.size(), c.size);
        EXPECT_EQ (wave.formatTag, c.expected);
        EXPECT_EQ (wave.getSampleRate(), 48000u);
        EXPECT_EQ (wave.dataSize, 8u);
    }

    // Files of other writers: ffmpeg writes 32-bit float in the extensible form, sox 24-bit.
    if (!testing_support::peerInstalled ("ffmpeg") || !testing_support::peerInstalled ("sox"))
        GTEST_SKIP() << "ffmpeg and sox are needed for the written files";
    // Reached only with both programs present. The table cases above have run by then, and their
    // failures count even when the rest is skipped.
    const auto floats = temp.dir.getChildFile ("ffmpeg-float.wav");
    const auto ints = temp.dir.getChildFile ("sox-24.wav");
    ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=1000:duration=0.1:sample_rate=44100", "-c:a", "pcm_f32le", floats.getFullPathName()}).ok());
    ASSERT_TRUE (testing_support::runPeer ({"sox", "-D", "-n", "-r", "44100", "-c", "2", "-b", "24", ints.getFullPathName(), "synth", "0.1", "sine", "1000"}).ok());
    for (const auto& [file, expected] : {std::pair{floats, 3u}, std::pair{ints, 1u}})
    {
        SCOPED_TRACE (file.getFileName());
        CWaveFile wave (file.getFullPathName());
        ASSERT_EQ (wave.formatChunk.size(), 40u) << "written in the extensible form";
        EXPECT_EQ (wave.formatChunk[0] | (wave.formatChunk[1] << 8), 0xFFFE);
        EXPECT_EQ (wave.formatTag, expected);
        EXPECT_EQ (wave.getSampleRate(), 44100u);
    }
}

TEST (RiffFile, SixtyFourBitFormsKeepTheirSizesInDs64)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("small64.wav");
    writeSmallWave (file, "BW64");

    auto report = testing_support::walkRiffChunks (file);
    ASSERT_TRUE (report.isObject());
    EXPECT_EQ (report["form"].toString(), "BW64");
    // The walker checks the 0xFFFFFFFF fields and the ds64 RIFF size.
    EXPECT_EQ (riffProblems (report), "");
    EXPECT_EQ ((int)report["ds64"]["dataSize"], 3);

    CWaveFile wave (file.getFullPathName());
    EXPECT_TRUE (wave.hasDs64());
    EXPECT_EQ (wave.dataSize, 3u);
    // The 32-bit RIFF size field holds 0xFFFFFFFF in this form, so the value has to come from
    // ds64.
    EXPECT_EQ (wave.riffSize, (uint64_t)file.getSize() - 8);
    EXPECT_EQ (wave.getSampleRate(), 48000u);
}

TEST (RiffFile, AppendingToAnRf64FileKeepsItsDataSizeAndSampleCount)
{
    if (!testing_support::peerInstalled ("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is needed";
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("ffmpeg-rf64.wav");
    ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=1000:duration=0.5:sample_rate=48000",
                                            "-rf64", "always", file.getFullPathName()})
                     .ok());
    // This report is taken before the append and is the reference for both ds64 comparisons at the
    // end.
    const auto original = testing_support::walkRiffChunks (file);
    ASSERT_EQ (original["form"].toString(), "RF64");

    // Appended through the object that read the header, as the marker writer does.
    CWaveFile wave (file.getFullPathName());
    ASSERT_EQ (wave.dataSize, (uint64_t)(int)original["ds64"]["dataSize"]);
    ASSERT_EQ (wave.open (file.getFullPathName(), "wb"), riffResult::ok);
    uint8_t header[8];
    // The header is read back from the file just opened for writing, so opening it must have kept
    // the earlier contents. The new chunk then goes behind them, which is why its id is expected
    // last.
    ASSERT_EQ (wave.reopenAndReadHeader (header), riffResult::ok);
    ASSERT_EQ (wave.createChunk (fourCC ("junk")), riffResult::ok);
    // Five bytes make an odd chunk, so the new RIFF size has to take in a pad byte as well.
    wave.write ("12345", 5);
    wave.ascend();
    EXPECT_EQ (wave.close(), riffResult::ok);

    const auto after = testing_support::walkRiffChunks (file);
    EXPECT_EQ (riffProblems (after), "");
    EXPECT_EQ (after["ds64"]["dataSize"], original["ds64"]["dataSize"]);
    EXPECT_EQ (after["ds64"]["sampleCount"], original["ds64"]["sampleCount"]);
    EXPECT_EQ ((juce::int64)after["ds64"]["riffSize"], file.getSize() - 8);
    // Takes the text behind the last comma, so only the last chunk's id is compared.
    EXPECT_EQ (riffChunkIds (after["chunks"]).joinIntoString (",").fromLastOccurrenceOf (",", false, false), "junk");
}

TEST (RiffFile, ErrorCodes)
{
    testing_support::TempDirectory temp;
    const auto text = temp.dir.getChildFile ("text.wav");
    text.replaceWithText ("not a riff file at all");

    CFile f;
    // An empty path, a folder and a relative path give noStream, whereas a full path to a missing
    // file gives readFailed.
    EXPECT_EQ (f.open ("", "rb"), riffResult::noStream);
    EXPECT_EQ (f.open (temp.dir.getFullPathName(), "rb"), riffResult::noStream) << "a folder";
    EXPECT_EQ (f.open ("relative.wav", "rb"), riffResult::noStream);
    EXPECT_EQ (f.open (temp.dir.getChildFile ("missing.wav").getFullPathName(), "rb"), riffResult::readFailed);

    uint8_t bytes[8];
    EXPECT_EQ (f.read (bytes, 1), riffResult::noStream) << "nothing open";
    ASSERT_EQ (f.open (text.getFullPathName(), "rb"), riffResult::ok);
    EXPECT_EQ (f.write ("x", 1), riffResult::wrongDirection);
    EXPECT_EQ (f.reopenAndReadHeader (bytes), riffResult::notRiff);
    // The text has 22 bytes, so two are left at position 20 and a read of eight comes up short.
    f.setPosition (20);
    EXPECT_EQ (f.read (bytes, 8), riffResult::readFailed) << "a short read";

    CRiffFile riff;
    ASSERT_EQ (riff.open (text.getFullPathName(), "rb"), riffResult::ok);
    EXPECT_EQ (riff.createChunk (fourCC ("abcd")), riffResult::wrongDirection);

    CWaveFile wave (text.getFullPathName());
    EXPECT_EQ (wave.getOpenResult(), riffResult::notRiff);
    EXPECT_EQ (wave.dataSize, 0u);
    EXPECT_TRUE (wave.formatChunk.empty());
    EXPECT_EQ (text.loadFileAsString(), "not a riff file at all") << "reading changes nothing";
}
