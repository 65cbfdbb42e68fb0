/*
 * Exercises saving and loading of recording names through files in temporary directories, and the
 * parse step alone through JSON strings. A test fills a Store, saves it through its view, then
 * checks the result with Python's json module, a reader independent of the code under test, or by
 * loading it into a second Store. The damage tests run in a fixed order: a load that fails, a
 * check of what memory still holds, then a save with true as its last argument, which must leave
 * the old file under a backup name. Saves over a good or absent file pass false there.
 */
#include "media/RecordingNamesStore.h"

#include "TempDirectory.h"
#include "TestFileWriter.h"
#include "UnreadableStoreFiles.h"
#include "sync/FileWriter.h"

#include <gtest/gtest.h>

namespace
{
// Owns the three containers that view refers to: a load through view changes them, and a save
// reads them. A copied Store would have a view still tied to the source's containers, so each one
// is built in place.
struct Store
{
    std::map<std::string, std::string> names;
    std::map<std::string, int32_t> colours;
    std::vector<std::string> exported;
    RecordingNames view{names, colours, exported};
};

/** Runs Python's json module over the file; returns what it printed. */
juce::String pythonReads (const juce::File& file, const char* expression)
{
    juce::ChildProcess python;
    // The expression lands inside print(), so the tests compare Python's own notation: single
    // quotes, True, and dictionaries in the order the file lists their members.
    const auto script = juce::String ("import json,sys\nd=json.load(open(sys.argv[1],encoding='utf-8'))\nprint(") + expression + ")";
    juce::StringArray command;
    command.add ("python3");
    command.add ("-c");
    command.add (script);
    // After -c, the first extra argument is sys.argv[1], which the script opens.
    command.add (file.getFullPathName());
    if (!python.start (command))
        return "<python3 did not start>";
    // Reading runs until Python closes its output, so the timed wait after it covers only the
    // exit. Error output is captured too, so a Python traceback shows up in the failed comparison.
    const auto out = python.readAllProcessOutput();
    python.waitForProcessToFinish (10000);
    return out.trim();
}
} // namespace

TEST (RecordingNamesStore, PythonsJsonReadsTheFileWithItsMembersInOrder)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("names.settings");
    Store s;
    // Listed in reverse on purpose: std::map sorts its keys, so "a : key" must come first in the
    // file. The exported list is a vector and keeps "z" ahead of "a : key".
    s.names = {{"b : key", "Second"}, {"a : key", "First"}};
    s.colours = {{"a : key", 3}};
    s.exported = {"z", "a : key"};
    ASSERT_TRUE (saveRecordingNamesFile (file, s.view, FileWriter::system(), false));

    EXPECT_EQ (pythonReads (file, "list(d.keys())"), "['table', 'colours', 'exported']");
    EXPECT_EQ (pythonReads (file, "d['table']"), "[{'key': 'a : key', 'value': 'First'}, {'key': 'b : key', 'value': 'Second'}]");
    EXPECT_EQ (pythonReads (file, "d['colours']"), "[{'key': 'a : key', 'value': 3}]");
    EXPECT_EQ (pythonReads (file, "d['exported']"), "['z', 'a : key']");
    // Parsing discards whitespace, so the indentation is checked on the raw text.
    EXPECT_TRUE (file.loadFileAsString().contains ("\n    \"table\"")) << "indented by four spaces";

    // Empty containers must still be written as empty arrays, because a load fails when a member
    // such as colours is absent.
    Store empty;
    ASSERT_TRUE (saveRecordingNamesFile (file, empty.view, FileWriter::system(), false));
    EXPECT_EQ (pythonReads (file, "d"), "{'table': [], 'colours': [], 'exported': []}");
}

TEST (RecordingNamesStore, NonAsciiKeysAndNamesRoundTrip)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("names.settings");
    const std::string key = "Interview Zoë : 19.12.26, 05:30 : 01:05 : Uncompressed : TotalFrames: 1 7type3";
    Store s;
    s.names = {{key, "Gespräch über Ελληνικά 日本"}};
    s.colours = {{key, 7}};
    s.exported = {key};
    ASSERT_TRUE (saveRecordingNamesFile (file, s.view, FileWriter::system(), false));
    // The doubled backslashes hand Python plain ASCII escapes, and the answer is just True, so
    // neither the command line nor the output encoding can distort the comparison.
    EXPECT_EQ (pythonReads (file, "d['table'][0]['value'] == 'Gespr\\u00e4ch \\u00fcber \\u0395\\u03bb\\u03bb\\u03b7\\u03bd\\u03b9\\u03ba\\u03ac \\u65e5\\u672c'"), "True");

    Store back;
    ASSERT_TRUE (loadRecordingNamesFile (file, back.view));
    EXPECT_EQ (back.names, s.names);
    EXPECT_EQ (back.colours, s.colours);
    EXPECT_EQ (back.exported, s.exported);
}

TEST (RecordingNamesStore, ALoadStopsAtTheFirstFaultKeepingWhatItRead)
{
    struct Case
    {
        const char* what;
        const char* json;
        // The expected return value. False does not mean the store is untouched: the three fields
        // below give what it holds afterwards.
        bool loaded;
        std::map<std::string, std::string> names;
        std::map<std::string, int32_t> colours;
        std::vector<std::string> exported;
    };
    // Before each load the store holds {"old": "Old"}, {"old": 1} and ["e1", "e2", "e3"].
    const Case cases[] = {
        {"whole", R"({"table":[{"key":"k","value":"K"}],"colours":[{"key":"k","value":2}],"exported":["k"]})", true, {{"k", "K"}}, {{"k", 2}}, {"k"}},
        {"no colours: the table is read, colours keep theirs", R"({"table":[{"key":"k","value":"K"}],"exported":[]})", false, {{"k", "K"}}, {{"old", 1}}, {"e1", "e2", "e3"}},
        {"a repeated key keeps its first value",
         R"({"table":[{"key":"k","value":"first"},{"key":"k","value":"second"}],"colours":[],"exported":["e1"]})",
         true,
         {{"k", "first"}},
         {},
         {"e1"}},
        {"a shorter exported list shortens the list", R"({"table":[],"colours":[],"exported":["x"]})", true, {}, {}, {"x"}},
        {"not JSON", "{table: nope", false, {{"old", "Old"}}, {{"old", 1}}, {"e1", "e2", "e3"}},
        {"a name of the wrong type", R"({"table":[{"key":"k","value":5}],"colours":[],"exported":[]})", false, {}, {{"old", 1}}, {"e1", "e2", "e3"}},
        {"no table", R"({"colours":[],"exported":[]})", false, {{"old", "Old"}}, {{"old", 1}}, {"e1", "e2", "e3"}},
    };
    for (const auto& c : cases)
    {
        Store s;
        s.names = {{"old", "Old"}};
        s.colours = {{"old", 1}};
        s.exported = {"e1", "e2", "e3"};
        EXPECT_EQ (recordingNamesFromJson (c.json, s.view), c.loaded) << c.what;
        EXPECT_EQ (s.names, c.names) << c.what;
        EXPECT_EQ (s.colours, c.colours) << c.what;
        EXPECT_EQ (s.exported, c.exported) << c.what;
    }

    Store s;
    testing_support::TempDirectory temp;
    EXPECT_FALSE (loadRecordingNamesFile (temp.dir.getChildFile ("missing.settings"), s.view));
}

TEST (RecordingNamesStore, ADamagedFileIsKeptAsBakBeforeTheNextSave)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("names.settings");
    file.replaceWithText ("{\"table\": [ damaged");
    Store s;
    ASSERT_FALSE (loadRecordingNamesFile (file, s.view));
    s.names = {{"k", "K"}};
    // The true argument goes with the failed load above: the damaged text has to survive under
    // .bak, byte for byte.
    ASSERT_TRUE (saveRecordingNamesFile (file, s.view, FileWriter::system(), true));
    EXPECT_EQ (temp.dir.getChildFile ("names.settings.bak").loadFileAsString(), "{\"table\": [ damaged");

    Store back;
    EXPECT_TRUE (loadRecordingNamesFile (file, back.view));
    EXPECT_EQ (back.names, s.names);
}

TEST (RecordingNamesStore, AFailedWriteLeavesThePreviousFileWhole)
{
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("names.settings");
    Store s;
    s.names = {{"k", "Kept"}};
    ASSERT_TRUE (saveRecordingNamesFile (file, s.view, FileWriter::system(), false));

    testing_support::FailingFileWriter failing;
    // Answers true for whatever file it is given, so the test does not depend on which path the
    // save writes to.
    failing.failWrite = [] (const juce::File&)
    { return true; };
    s.names = {{"k", "Lost"}};
    EXPECT_FALSE (saveRecordingNamesFile (file, s.view, failing, false));

    // Read back from disk, since s itself already holds "Lost".
    Store back;
    ASSERT_TRUE (loadRecordingNamesFile (file, back.view));
    EXPECT_EQ (back.names.at ("k"), "Kept");
}

// The JSON reader recursed once per level: a file nesting a million deep (2 MB) ended the
// program when a scan delivered its rows. Such a file is damaged like any other: nothing is
// read from it and the next save keeps it beside.
TEST (RecordingNamesStore, DeeplyNestedFilesAreDamagedAndKept)
{
    // Builds balanced nesting: deep (2, '[', ']') gives "[[]]", so a depth of 1000000 makes
    // 2000000 bytes.
    const auto deep = [] (int depth, char open, char close)
    { return std::string ((size_t)depth, open) + std::string ((size_t)depth, close); };
    struct Case
    {
        const char* what;
        std::string json;
        bool loaded;
        std::map<std::string, std::string> names;
    };
    // The second case has a valid first row, yet "old" must stay: excessive depth is refused
    // before any row is stored, unlike a wrong type, which empties the names first. The last case
    // shows that brackets within a string don't count as depth.
    const Case cases[] = {
        {"arrays a million deep", deep (1000000, '[', ']'), false, {{"old", "Old"}}},
        {"deep inside the table", R"({"table":[{"key":"k","value":"K"},)" + deep (100000, '[', ']') + R"(],"colours":[],"exported":[]})", false, {{"old", "Old"}}},
        {"objects deep in an unknown member", R"({"x":)" + std::string (50000, '{') + R"(})" + R"(,"table":[],"colours":[],"exported":[]})", false, {{"old", "Old"}}},
        {"brackets inside a name are text", R"({"table":[{"key":"k","value":")" + deep (1000, '[', ']') + R"("}],"colours":[],"exported":[]})", true, {{"k", deep (1000, '[', ']')}}},
    };
    for (const auto& c : cases)
    {
        testing_support::TempDirectory temp;
        const auto file = temp.dir.getChildFile ("names.settings");
        ASSERT_TRUE (file.replaceWithData (c.json.data(), c.json.size()));
        Store s;
        s.names = {{"old", "Old"}};
        EXPECT_EQ (loadRecordingNamesFile (file, s.view), c.loaded) << c.what;
        EXPECT_EQ (s.names, c.names) << c.what;
        if (c.loaded)
            continue;

        ASSERT_TRUE (saveRecordingNamesFile (file, s.view, FileWriter::system(), true)) << c.what;
        juce::MemoryBlock kept;
        ASSERT_TRUE (temp.dir.getChildFile ("names.settings.bak").loadFileAsData (kept)) << c.what;
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print both strings, which can be
        // 2 MB each.
        EXPECT_TRUE (std::string (static_cast<const char*> (kept.getData()), kept.getSize()) == c.json) << c.what;
        Store back;
        EXPECT_TRUE (loadRecordingNamesFile (file, back.view)) << c.what;
        // The failed load left "old" in memory, so that is what the save wrote.
        EXPECT_EQ (back.names, c.names) << c.what;
    }
}

// The store is read when a scan ends, on the message thread: a named pipe in its place held
// the read for good, and a file of any size was read whole. Neither is read now; the next
// save moves it aside whole (a pipe as a pipe) and writes the store anew.
TEST (RecordingNamesStore, WhatIsNoRegularFileOrOverTheBoundIsNotReadAndIsMovedAside)
{
    using testing_support::StoreFileShape;
    const std::string good = R"({"table":[{"key":"k","value":"K"}],"colours":[],"exported":[]})";
    // Trailing spaces are legal JSON whitespace, so only the size changes. The good text has 62
    // characters, so padded (64) adds two spaces; a size below 62 would wrap the unsigned
    // subtraction.
    const auto padded = [&good] (juce::int64 size)
    { return good + std::string ((size_t)size - good.size(), ' '); };
    struct Case
    {
        const char* what;
        StoreFileShape shape;
        std::string text;
        bool loaded;
    };
    // The bound is inclusive: a file of exactly this size loads, one byte more is refused.
    const auto bound = maxRecordingNamesFileBytes();
    const Case cases[] = {
        {"a named pipe", StoreFileShape::pipe, {}, false},
        {"a file one byte over the bound", StoreFileShape::file, padded (bound + 1), false},
        {"a file at the bound", StoreFileShape::file, padded (bound), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testing_support::TempDirectory temp;
        const auto file = temp.dir.getChildFile ("names.settings");
        ASSERT_TRUE (testing_support::placeStoreFile (file, c.shape, c.text));
        Store s;
        s.names = {{"old", "Old"}};
        EXPECT_EQ (loadRecordingNamesFile (file, s.view), c.loaded);
        using Names = std::map<std::string, std::string>;
        const Names expected = c.loaded ? Names{{"k", "K"}} : Names{{"old", "Old"}};
        EXPECT_EQ (s.names, expected);
        if (c.loaded)
            continue;

        // A new name, so that the last load can only match if the save really wrote a fresh file.
        s.names = {{"new", "New"}};
        ASSERT_TRUE (saveRecordingNamesFile (file, s.view, FileWriter::system(), true));
        EXPECT_TRUE (testing_support::keptWhole (recordingNamesBackupFile (file), c.shape, c.text));
        Store back;
        EXPECT_TRUE (loadRecordingNamesFile (file, back.view));
        EXPECT_EQ (back.names, s.names);
    }
}
