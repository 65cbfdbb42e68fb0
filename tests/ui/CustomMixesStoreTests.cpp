// The streaming console's custom mixes file: its exact bytes, what each kind of file loads
// as, unique names, and that no write or failed write ever loses what the user had.

#include "ui/console/quelby/CustomMixesStore.h"

#include "support/TempDirectory.h"
#include "support/TestFileWriter.h"
#include "support/UnreadableStoreFiles.h"

#include <gtest/gtest.h>

namespace
{
using Levels = MixProfile::Levels;

// Fills every level with one value, then overwrites single ones by index: levelsWith (0.71f, {{3,
// 0.0f}}) is 0.71 everywhere but at 3. The index is not checked, so it has to stay within 0 to 13.
Levels levelsWith (float all, std::initializer_list<std::pair<int, float>> except = {})
{
    Levels levels;
    levels.fill (all);
    for (const auto& [index, level] : except)
        levels[(size_t)index] = level;
    return levels;
}

// Reads raw bytes without any text conversion, so that line endings and UTF-8 sequences can be
// compared exactly.
std::string fileText (const juce::File& f)
{
    juce::MemoryBlock bytes;
    f.loadFileAsData (bytes);
    return {static_cast<const char*> (bytes.getData()), bytes.getSize()};
}

/** One level entry as a hand-edited file might have it. */
std::string entry (const std::string& key, const std::string& value)
{
    // The value goes in unquoted, which lets a test pass a number or, with quotes of its own, a
    // string: "\"0.5\"" gives a string value where 0.5 gives a number.
    return R"({"key": ")" + key + R"(", "value": )" + value + "}";
}

// Each test gets a fresh temporary directory. The store's folder inside it is named but not
// created, so a test can see whether the store makes it.
struct CustomMixesFile : ::testing::Test
{
    testing_support::TempDirectory temp{"corvane-mixes"};
    juce::File folder = temp.dir.getChildFile ("Velk");
    juce::File file = folder.getChildFile ("Velk Corvane Quelby Custom Mixes.settings");

    // Returns void because the fatal assertions need it. A failed one leaves only this helper; the
    // calling test runs on.
    void writeFile (const std::string& text)
    {
        ASSERT_TRUE (folder.createDirectory());
        // The framework deletes a file replaced with nothing: an empty file is made instead.
        ASSERT_TRUE (text.empty() ? file.deleteFile() && file.create().wasOk() : file.replaceWithData (text.data(), text.size()));
    }

    /** A store of the folder made before the file exists, then loading `text` as its
        constructor would; `changes` counts what the store announces from then on. */
    struct Loaded
    {
        // Held by pointer, so the store stays at one address while this struct is returned.
        std::unique_ptr<CustomMixesStore> store;
        bool result = false;
        int changes = 0;
    };

    // The store is constructed while the file is missing, which proves it starts empty. Only then
    // is the text written and load called directly, because a constructor could not hand back
    // load's result.
    Loaded loadText (const std::string& text)
    {
        Loaded loaded;
        file.deleteFile();
        loaded.store = std::make_unique<CustomMixesStore> (folder);
        EXPECT_EQ (loaded.store->getNumProfiles(), 0);
        writeFile (text);
        loaded.result = loaded.store->load();
        return loaded;
    }
};

TEST (MixProfiles, PresetsAndTheCustomProfile)
{
    const auto& presets = QuelbyMixPresets();
    EXPECT_EQ (presets[0].name, "Streaming");
    EXPECT_EQ (presets[1].name, "Presentation");
    EXPECT_EQ (presets[2].name, "Video Call");
    EXPECT_EQ (presets[3].name, "Gaming");

    const float v = 0.71f;
    EXPECT_EQ (presets[0].levels, levelsWith (v));
    EXPECT_EQ (presets[1].levels, levelsWith (v, {{3, 0.0f}, {10, 0.0f}}));
    EXPECT_EQ (presets[2].levels, levelsWith (v, {{4, 0.0f}, {5, 0.0f}, {6, 0.0f}, {12, 0.0f}, {13, 0.0f}}));
    EXPECT_EQ (presets[3].levels, levelsWith (v, {{4, 0.0f}, {5, 0.0f}}));
    EXPECT_EQ (QuelbyCustomPreset(), MixProfile ("Custom", levelsWith (v)));

    // Valid indices are 0 to 13, so 14 and -1 lie just outside both ends. Both give 0.71 instead
    // of reading past the levels.
    EXPECT_EQ (QuelbyCustomPreset().getLevel (14), 0.71f);
    EXPECT_EQ (QuelbyCustomPreset().getLevel (-1), 0.71f);
    EXPECT_EQ (presets[1].getLevel (3), 0.0f);

    // Names compare exactly, levels as floats.
    EXPECT_NE (MixProfile ("custom", levelsWith (v)), QuelbyCustomPreset());
    // Equality has no tolerance: 0.70999 in a single level is enough to make two profiles differ.
    EXPECT_NE (MixProfile ("Custom", levelsWith (v, {{13, 0.70999f}})), QuelbyCustomPreset());
}

// ---- The bytes of the file ----

TEST_F (CustomMixesFile, TwoProfilesGiveTheGoldenBytes)
{
    // The name holds a two-byte UTF-8 letter and quotation marks. In the file the letter stays as
    // its raw bytes, while the marks are escaped.
    const juce::String quoted = juce::String::fromUTF8 ("B\xc3\xbcro \"Eck\"");
    // Indices follow the profile's own order, but the file sorts entries by key: index 0 of Desk
    // is micsStream, the sixth entry written. The float 0.71f is written as the double it widens
    // to, hence 0.7099999785423279.
    std::vector<MixProfile> profiles{{quoted, levelsWith (0.71f, {{4, 0.0f}, {12, 0.0f}})},
                                     {"Desk", levelsWith (0.0f, {{0, 1.0f}, {9, 0.5f}})}};

    // Written with LF here for legibility; the file has CR LF.
    std::string golden = R"({
    "B)"
                         "\xc3\xbc"
                         R"(ro \"Eck\"": [
        {
            "key": "hdmiHdphn",
            "value": 0.0
        },
        {
            "key": "hdmiStream",
            "value": 0.7099999785423279
        },
        {
            "key": "hdstHdphn",
            "value": 0.7099999785423279
        },
        {
            "key": "hdstStream",
            "value": 0.7099999785423279
        },
        {
            "key": "micsHdphn",
            "value": 0.7099999785423279
        },
        {
            "key": "micsStream",
            "value": 0.7099999785423279
        },
        {
            "key": "padsHdphn",
            "value": 0.7099999785423279
        },
        {
            "key": "padsStream",
            "value": 0.7099999785423279
        },
        {
            "key": "usb1Hdphn",
            "value": 0.7099999785423279
        },
        {
            "key": "usb1Stream",
            "value": 0.0
        },
        {
            "key": "usb2Hdphn",
            "value": 0.7099999785423279
        },
        {
            "key": "usb2Stream",
            "value": 0.7099999785423279
        },
        {
            "key": "wifiHdphn",
            "value": 0.7099999785423279
        },
        {
            "key": "wifiStream",
            "value": 0.7099999785423279
        }
    ],
    "Desk": [
        {
            "key": "hdmiHdphn",
            "value": 0.0
        },
        {
            "key": "hdmiStream",
            "value": 0.0
        },
        {
            "key": "hdstHdphn",
            "value": 0.0
        },
        {
            "key": "hdstStream",
            "value": 0.0
        },
        {
            "key": "micsHdphn",
            "value": 0.0
        },
        {
            "key": "micsStream",
            "value": 1.0
        },
        {
            "key": "padsHdphn",
            "value": 0.0
        },
        {
            "key": "padsStream",
            "value": 0.0
        },
        {
            "key": "usb1Hdphn",
            "value": 0.0
        },
        {
            "key": "usb1Stream",
            "value": 0.0
        },
        {
            "key": "usb2Hdphn",
            "value": 0.0
        },
        {
            "key": "usb2Stream",
            "value": 0.0
        },
        {
            "key": "wifiHdphn",
            "value": 0.5
        },
        {
            "key": "wifiStream",
            "value": 0.0
        }
    ]
})";
    std::string crlf;
    for (const char c : golden)
    {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }

    {
        // Each addProfile rewrites the file, so after the second call it holds both profiles. The
        // scope ends this store before the file is read back.
        CustomMixesStore store (folder);
        for (const auto& p : profiles)
            EXPECT_TRUE (store.addProfile (p));
    }
    EXPECT_EQ (fileText (file), crlf);
    // The text function alone gives the same bytes as the path through the store and the disk.
    EXPECT_EQ (customMixesText (profiles), crlf);

    // Read back, the same profiles, floats exact.
    CustomMixesStore again (folder);
    EXPECT_EQ (again.getProfiles(), profiles);

    // Another JSON reader agrees.
    juce::ChildProcess python;
    // Needs python3 on the path. Entry 5 of Desk, counted from 0, is micsStream with 1.0, and the
    // first name has to come back with its quotation marks unescaped.
    ASSERT_TRUE (python.start (juce::StringArray{"python3", "-c",
                                                 "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8')); "
                                                 "print('|'.join(d.keys()), d['Desk'][5]['value'])",
                                                 file.getFullPathName()}));
    // Output is drained before waiting for the exit, so the child cannot block on a full pipe.
    const auto output = python.readAllProcessOutput();
    ASSERT_TRUE (python.waitForProcessToFinish (10000));
    EXPECT_EQ (output.trim(), quoted + "|Desk 1.0");
}

TEST_F (CustomMixesFile, NoProfilesIsAnEmptyFileAndOneProfileIsNeverEmpty)
{
    CustomMixesStore store (folder);
    store.saveProfileAs ("A", levelsWith (0.71f));
    EXPECT_GT (file.getSize(), 0);
    EXPECT_TRUE (store.removeProfile ("A"));
    // Removing the last profile leaves a file of zero bytes instead of deleting it. The difference
    // shows on the next load: an empty file succeeds, a missing one fails.
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 0);

    // The empty file reads as an empty list and a load that worked.
    CustomMixesStore next (folder);
    EXPECT_EQ (next.getNumProfiles(), 0);
    EXPECT_TRUE (next.load());
}

TEST_F (CustomMixesFile, SavingMakesTheFolder)
{
    ASSERT_FALSE (folder.exists());
    CustomMixesStore store (folder);
    EXPECT_TRUE (store.addProfile ({"Desk", levelsWith (0.5f)}));
    EXPECT_TRUE (file.existsAsFile());
}

// ---- Loading ----

TEST_F (CustomMixesFile, LoadTable)
{
    const auto one = "[" + entry ("micsStream", "0.25") + "]";
    // Builds an array that gives all the known keys the same value, so the expected profile is
    // simply levelsWith of that value.
    const auto full = [] (const std::string& value)
    {
        std::string s = "[";
        for (size_t i = 0; i < MixSourceKeys.size(); ++i)
            s += (i > 0 ? "," : "") + entry (MixSourceKeys[i], value);
        return s + "]";
    };

    struct Case
    {
        const char* what;
        std::string text;
        // What load returns. True does not mean that profiles were found: text that is not JSON
        // also gives true, with an empty list.
        bool result;
        std::vector<MixProfile> profiles;
    };
    // Two outcomes are told apart. Text that is not JSON, has no object at its root or has a
    // member with an empty name gives no profiles and true, even if another member is good. A
    // malformed profile gives false and ends the load there: profiles before it are kept, while it
    // and those after it are dropped. In the string value case A survives, B is lost despite its
    // good first entry, and C is not reached.
    const std::vector<Case> cases{
        {"empty file", "", true, {}},
        {"not JSON", "{ \"A\": [", true, {}},
        {"root not an object", "[1, 2]", true, {}},
        {"a member with an empty name", "{\"\": " + full ("0.5") + ", \"B\": " + one + "}", true, {}},
        {"missing keys read as 0", "{\"A\": " + one + "}", true, {{"A", levelsWith (0.0f, {{0, 0.25f}})}}},
        {"unknown keys are ignored", "{\"A\": [" + entry ("micsStream", "1") + "," + entry ("tubaStream", "0.3") + "]}", true, {{"A", levelsWith (0.0f, {{0, 1.0f}})}}},
        {"the first of two keys counts", "{\"A\": [" + entry ("usb2Hdphn", "0.1") + "," + entry ("usb2Hdphn", "0.9") + "]}", true, {{"A", levelsWith (0.0f, {{13, 0.1f}})}}},
        {"the first of two members counts, at its place",
         "{\"A\": " + full ("0.5") + ", \"B\": " + one + ", \"A\": " + full ("0.75") + "}",
         true,
         {{"A", levelsWith (0.5f)}, {"B", levelsWith (0.0f, {{0, 0.25f}})}}},
        {"a string value stops at its profile", "{\"A\": " + one + ", \"B\": [" + entry ("micsStream", "0.5") + "," + entry ("hdstStream", "\"0.5\"") + "], \"C\": " + one + "}", false, {{"A", levelsWith (0.0f, {{0, 0.25f}})}}},
        {"a value that is not an array", "{\"A\": " + one + ", \"B\": 3}", false, {{"A", levelsWith (0.0f, {{0, 0.25f}})}}},
        {"an element that is not an object", "{\"A\": [1]}", false, {}},
        {"a missing value member", "{\"A\": [{\"key\": \"micsStream\"}]}", false, {}},
        {"a key that is not a string", "{\"A\": [{\"key\": 4, \"value\": 1}]}", false, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto loaded = loadText (c.text);
        EXPECT_EQ (loaded.result, c.result);
        EXPECT_EQ (loaded.store->getProfiles(), c.profiles);
    }
}

TEST_F (CustomMixesFile, NoFileOrAFolderInItsPlaceLoadsNothing)
{
    CustomMixesStore none (folder);
    EXPECT_FALSE (none.load());
    // Puts a directory at the file's own path, creating the parent folder along with it.
    ASSERT_TRUE (file.createDirectory());
    CustomMixesStore folderInstead (folder);
    EXPECT_FALSE (folderInstead.load());
    EXPECT_EQ (folderInstead.getNumProfiles(), 0);
}

// ---- Names ----

TEST_F (CustomMixesFile, SavedNamesAreMadeUniqueAndCaseSensitive)
{
    CustomMixesStore store (folder);
    int changes = 0;
    store.changed.connect ([&]
                           { ++changes; });

    // A number is appended to the whole requested name and counts up from 1 until the result is
    // free. Desk becomes Desk1, then Desk2; asking for Desk1 when it is taken gives Desk11, since
    // its last digit is treated as part of the name. desk and Desk do not clash.
    EXPECT_EQ (store.saveProfileAs ("desk", levelsWith (0.1f)), "desk");
    EXPECT_EQ (store.saveProfileAs ("Desk", levelsWith (0.2f)), "Desk");
    EXPECT_EQ (store.saveProfileAs ("Desk", levelsWith (0.3f)), "Desk1");
    EXPECT_EQ (store.saveProfileAs ("Desk", levelsWith (0.4f)), "Desk2");
    EXPECT_EQ (store.saveProfileAs ("Desk1", levelsWith (0.5f)), "Desk11");
    EXPECT_EQ (changes, 5);

    // An empty name would make the file unreadable: refused, nothing changes.
    EXPECT_EQ (store.saveProfileAs ({}, levelsWith (0.6f)), juce::String());
    EXPECT_EQ (changes, 5);
    EXPECT_EQ (store.getNumProfiles(), 5);

    EXPECT_EQ (store.findProfile ("Desk2").levels, levelsWith (0.4f));
    // A name that is not found gives the custom preset, not an error, so the result alone does not
    // tell a caller that the lookup missed.
    EXPECT_EQ (store.findProfile ("DESK"), QuelbyCustomPreset());

    // Removing keeps the order of the others; an unknown name still rewrites and announces.
    EXPECT_TRUE (store.removeProfile ("Desk"));
    EXPECT_TRUE (store.removeProfile ("nobody"));
    // Five saves and two removals, the one of an unknown name included; the refused save added
    // nothing.
    EXPECT_EQ (changes, 7);
    CustomMixesStore reread (folder);
    ASSERT_EQ (reread.getNumProfiles(), 4);
    EXPECT_EQ (reread.getProfiles()[0].name, "desk");
    EXPECT_EQ (reread.getProfiles()[1].name, "Desk1");
    EXPECT_EQ (reread.getProfiles()[3].name, "Desk11");
}

// ---- Nothing is lost ----

TEST_F (CustomMixesFile, AFileThatDidNotLoadWhollyIsBackedUpBeforeItIsReplaced)
{
    // A is well formed, but B has a string where a number belongs, so the load keeps A alone and B
    // exists only in this file.
    const std::string original = "{\"A\": [" + entry ("micsStream", "0.5") + "], \"B\": [" + entry ("micsStream", "\"loud\"") + "]}";
    writeFile (original);

    CustomMixesStore store (folder);
    ASSERT_EQ (store.getNumProfiles(), 1);
    const auto backup = file.getSiblingFile (file.getFileName() + ".bak");
    EXPECT_EQ (store.getBackupFile(), backup);
    EXPECT_FALSE (backup.exists()); // loading alone touches nothing

    EXPECT_TRUE (store.saveProfileAs ("C", levelsWith (0.3f)).isNotEmpty());
    EXPECT_EQ (fileText (backup), original);
    // The rewritten file holds A and C. B is now found only in the backup.
    ASSERT_EQ (CustomMixesStore (folder).getNumProfiles(), 2);

    // Only the first rewrite backs up: the copy stays the user's file.
    EXPECT_TRUE (store.removeProfile ("A"));
    // A second backup would copy the store's own output over the user's text and lose B for good.
    EXPECT_EQ (fileText (backup), original);
}

TEST_F (CustomMixesFile, TextThatIsNotJsonIsBackedUpToo)
{
    // LoadTable shows that load returns true for text like this, so the need for a backup cannot
    // be judged from that result alone.
    writeFile ("my notes, not JSON");
    CustomMixesStore store (folder);
    EXPECT_EQ (store.getNumProfiles(), 0);
    store.saveProfileAs ("A", levelsWith (0.3f));
    EXPECT_EQ (fileText (store.getBackupFile()), "my notes, not JSON");

    // A clean file is never copied.
    testing_support::TempDirectory other{"corvane-mixes-clean"};
    // Here the temporary directory itself is the store's folder, which keeps this check apart from
    // the backup made above.
    CustomMixesStore clean (other.dir);
    clean.saveProfileAs ("A", levelsWith (0.3f));
    CustomMixesStore cleanAgain (other.dir);
    cleanAgain.saveProfileAs ("B", levelsWith (0.3f));
    EXPECT_FALSE (cleanAgain.getBackupFile().exists());
}

TEST_F (CustomMixesFile, AFailedWriteKeepsTheOldFileAndTheList)
{
    // Declared before the store that writes through it, so it is still there for as long as the
    // store lives.
    testing_support::FailingFileWriter writer;
    CustomMixesStore store (folder, writer);
    ASSERT_TRUE (store.addProfile ({"A", levelsWith (0.5f)}));
    const auto before = fileText (file);

    // The function is asked about each file to be written; returning true makes that write fail.
    // Here it refuses them all.
    writer.failWrite = [] (const juce::File&)
    { return true; };
    int changes = 0;
    store.changed.connect ([&]
                           { ++changes; });
    // False reports only that the write failed. B still joins the list in memory and the change is
    // announced, so memory is ahead of the disk until a later write succeeds.
    EXPECT_FALSE (store.addProfile ({"B", levelsWith (0.25f)}));
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (store.getNumProfiles(), 2);
    EXPECT_EQ (fileText (file), before);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left behind

    // Once writes work again, the next change stores the whole list.
    writer.failWrite = nullptr;
    EXPECT_TRUE (store.saveProfileAs ("C", levelsWith (0.1f)).isNotEmpty());
    // A, B and C: the profile whose own write failed is stored along with the next one.
    EXPECT_EQ (CustomMixesStore (folder).getNumProfiles(), 3);
}

TEST_F (CustomMixesFile, AFailedBackupLeavesTheUnreadFileAlone)
{
    const std::string original = "{\"A\": 7}";
    writeFile (original);
    testing_support::FailingFileWriter writer;
    CustomMixesStore store (folder, writer);
    // Refuses only the backup. A write of the settings file itself would succeed, so if that file
    // is unchanged, the store held back by its own choice.
    writer.failWrite = [] (const juce::File& f)
    { return f.getFileName().contains (".bak"); };

    EXPECT_FALSE (store.addProfile ({"B", levelsWith (0.25f)}));
    // Without a backup this file is the only copy of what could not be read, so it must not be
    // replaced.
    EXPECT_EQ (fileText (file), original);

    writer.failWrite = nullptr;
    // The failed attempt did not use up the backup: it is tried again before this write.
    EXPECT_TRUE (store.addProfile ({"C", levelsWith (0.25f)}));
    EXPECT_EQ (fileText (store.getBackupFile()), original);
    // B, still held in memory from the failed call, and C. A had no valid levels and was never
    // loaded.
    EXPECT_EQ (CustomMixesStore (folder).getNumProfiles(), 2);
}
} // namespace

// The JSON reader recursed once per level: a file nesting a million deep (2 MB) ended the
// program when the console's audio page was built. It reads as text that is not JSON: no
// profiles, and the first rewrite keeps it beside.
TEST_F (CustomMixesFile, DeeplyNestedFilesReadAsNoProfilesAndAreBackedUp)
{
    // Repeats the opening character, then the closing one: a depth of 3 gives [[[]]].
    const auto deep = [] (int depth, char open, char close)
    { return std::string ((size_t)depth, open) + std::string ((size_t)depth, close); };
    // The first two texts are balanced, so only their depth is at issue; the third opens 50000
    // objects that it does not close. In the last two, a well-formed profile comes before the deep
    // part.
    const std::string texts[] = {
        deep (1000000, '[', ']'),
        "{\"A\": [" + entry ("micsStream", "0.5") + "], \"B\": " + deep (100000, '[', ']') + "}",
        "{\"A\": [" + entry ("micsStream", "0.5") + "], \"B\": " + std::string (50000, '{') + "}",
    };
    for (const auto& text : texts)
    {
        // The backup of the previous round is removed, so the one compared below can only come
        // from this round.
        file.getSiblingFile (file.getFileName() + ".bak").deleteFile();
        auto loaded = loadText (text);
        EXPECT_TRUE (loaded.result) << text.substr (0, 40) << ": as text that is not JSON";
        // A is not kept, although it stands before the deep part. The text counts as not JSON as a
        // whole, unlike a malformed profile, which leaves the earlier ones loaded.
        EXPECT_EQ (loaded.store->getNumProfiles(), 0) << text.substr (0, 40);
        EXPECT_TRUE (loaded.store->saveProfileAs ("C", levelsWith (0.3f)).isNotEmpty());
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of up to two
        // million characters.
        EXPECT_TRUE (fileText (loaded.store->getBackupFile()) == text) << text.substr (0, 40);
        EXPECT_EQ (CustomMixesStore (folder).getNumProfiles(), 1);
    }

    // Brackets inside a name are text, not nesting.
    const auto bracketed = deep (1000, '[', ']');
    // With 1000 opening brackets inside a quoted name, a depth count that ignored strings would
    // see deep nesting here.
    auto loaded = loadText ("{\"" + bracketed + "\": [" + entry ("micsStream", "0.5") + "]}");
    ASSERT_EQ (loaded.store->getNumProfiles(), 1);
    EXPECT_EQ (loaded.store->getProfiles()[0].name, juce::String (bracketed));
}

// The file is read as the console's audio page is built: a named pipe in its place held the
// window for good, and a file of any size was read whole. Neither is read now: the page
// starts with no custom mixes, says so, and the first save moves the thing aside whole.
TEST_F (CustomMixesFile, WhatIsNoRegularFileOrOverTheBoundLoadsNothingAndIsMovedAsideAtTheFirstSave)
{
    using testing_support::StoreFileShape;
    const std::string profile = "{\"A\": [" + entry ("micsStream", "0.5") + "]}";
    // Pads with trailing spaces, which JSON permits, so the texts differ in size alone. The size
    // must not be less than the profile's own length, or the unsigned subtraction wraps around.
    const auto padded = [&profile] (juce::int64 size)
    { return profile + std::string ((size_t)size - profile.size(), ' '); };
    struct Case
    {
        const char* what;
        StoreFileShape shape;
        std::string text;
        bool read;
    };
    // The bound is inclusive: a file of exactly maxFileBytes is read, and one more byte leaves it
    // unread.
    const Case cases[] = {
        {"a named pipe", StoreFileShape::pipe, {}, false},
        {"a file one byte over the bound", StoreFileShape::file, padded (CustomMixesStore::maxFileBytes + 1), false},
        {"a file at the bound", StoreFileShape::file, padded (CustomMixesStore::maxFileBytes), true},
    };
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Whatever the previous round left at this path, and its backup, are cleared before the
        // next shape is placed.
        file.deleteFile();
        file.getSiblingFile (file.getFileName() + ".bak").deleteFile();
        ASSERT_TRUE (testing_support::placeStoreFile (file, c.shape, c.text));
        CustomMixesStore store (folder);
        EXPECT_EQ (store.getNumProfiles(), c.read ? 1 : 0);
        // An empty list could also mean that nothing was ever saved; this tells the two apart.
        EXPECT_EQ (store.holdsUnreadFile(), !c.read) << "the page says what it could not read";
        if (c.read)
            continue;

        EXPECT_EQ (store.saveProfileAs ("C", levelsWith (0.3f)), "C");
        EXPECT_TRUE (testing_support::keptWhole (store.getBackupFile(), c.shape, c.text));
        // Once the unread file has been moved aside and a new one written, there is nothing left
        // to report.
        EXPECT_FALSE (store.holdsUnreadFile());
        CustomMixesStore again (folder);
        // Only C is there: the profile inside the oversized file is not merged in, but stays in
        // the backup.
        ASSERT_EQ (again.getNumProfiles(), 1);
        EXPECT_EQ (again.getProfiles()[0].name, "C");
    }
}
