/*
 * Checks gain presets at three levels: the JSON file of ten slots, editing of the array in memory,
 * and a Pellan2 receiver on an emulated unit. The file tests save an array to a temporary folder
 * and load it back, or damage the text and expect the defaults. The receiver tests fill the unit's
 * slots under parameter 8, run a refresh or assign an edited array, then compare the merged
 * presets, the logged writes and the file. The applyingDeviceValues flag separates device values
 * from user edits: in preset mode, an edit made without it goes to both unit and file.
 */
#include "TempDirectory.h"
#include "TestFileWriter.h"
#include "WirelessTestSupport.h"

#include "devices/CameraGainTable.h"
#include "devices/Pellan2Rx.h"
#include "devices/VarnelRx.h"

#include <gtest/gtest.h>

using wireless_testing::AttachedUnitOf;
using wireless_testing::writeHeads;
using Array = WirelessGainPresets::GainPresetArray;
using Preset = WirelessGainPresets::GainPreset;
using Heads = std::vector<std::vector<int>>;

namespace
{
const CameraGainTable& cameraTable()
{
    // Loaded on the first call and kept until the program ends, so the returned reference outlives
    // each receiver built from it.
    static const auto table = loadCameraGainTable();
    return table;
}

std::vector<uint8_t> presetBytes (uint8_t slot, uint8_t value, const char* name)
{
    // Seven bytes: slot, gain step, then five name bytes padded with zeros. A longer name is cut
    // at five, and slot 1, step 2, "GH5" gives {1, 2, 'G', 'H', '5', 0, 0}.
    std::vector<uint8_t> bytes{slot, value, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < 5 && name[i] != 0; ++i)
        bytes[2 + i] = (uint8_t)name[i];
    return bytes;
}

/** A Pellan2 receiver attached to an emulated unit (serial "WL-0001"), presets kept in a
    temporary folder, every preset slot of the unit empty. */
struct PresetFolder
{
    testing_support::TempDirectory folder;
};

// PresetFolder must stay the first base: the second base is constructed from folder.dir, so the
// folder has to exist by then, and it is removed only after the receiver is gone.
struct PresetReceiver : PresetFolder, AttachedUnitOf<Pellan2Rx>
{
    explicit PresetReceiver (FileWriter* writer = nullptr)
        : AttachedUnitOf (31, 0x0300, cameraTable(), WirelessGainPresets::Storage{folder.dir, writer})
    {
        // A 255 in the step byte marks a slot as empty. The slots are filled before attaching, so
        // the receiver cannot meet an unanswered slot.
        for (uint8_t slot = 0; slot < 10; ++slot)
            unit->setParameter (8, {slot, 255}, slot);
        attachQuietly();
    }

    /** Puts the receiver in preset gain mode without any traffic. */
    void presetMode()
    {
        // With the flag set, the new mode counts as a value coming from the device and not as a
        // user's change to be sent out.
        const WirelessDevice::ScopedFlag applying (&device->applyingDeviceValues);
        device->outputGainMode = WirelessDevice::outputGainPreset;
    }

    /** Runs the refresh as the models do, inside their update. */
    void refresh()
    {
        const WirelessDevice::ScopedFlag applying (&device->applyingDeviceValues);
        device->refreshGainPresets();
    }

    // The name is spelled out instead of built with gainPresetFileName, so a change to the naming
    // scheme shows up here as a file that is not found.
    juce::File file() const { return folder.dir.getChildFile ("Velk Corvane Custom Preset WL-0001.settings"); }
};

// Only slot 0 is used in the result, at step 6. Its name is "VELK " when maker is true and "PELL2"
// when it is false; the descriptions stay empty.
Array defaults (bool maker)
{
    Array a;
    resetToDefaults (a, maker);
    return a;
}
} // namespace

//==============================================================================
TEST (GainPresetFile, EmptySlotsAreWrittenAsTenObjectsOfFourMembers)
{
    // A default-constructed array holds ten unused slots with step 10 and empty texts.
    const auto text = juce::String (gainPresetsToJson (Array{}));
    // Compares raw text because parsing would hide the indentation and the order of the members,
    // which are part of the format.
    EXPECT_TRUE (text.startsWith ("{\n    \"Presets\": {\n        \"value0\": {\n            \"value0\": false,"));

    const auto root = juce::JSON::parse (text);
    const auto presets = root["Presets"];
    ASSERT_TRUE (presets.isObject());
    EXPECT_EQ (presets.getDynamicObject()->getProperties().size(), 10);
    for (int i = 0; i < 10; ++i)
    {
        // The same names serve at both levels: the outer value0 to value9 are slots, the inner
        // value0 to value3 are the used flag, step, name and description.
        const auto slot = presets[juce::Identifier ("value" + juce::String (i))];
        ASSERT_TRUE (slot.isObject()) << i;
        // The type is checked before the cast, since a number 0 would also convert to false.
        EXPECT_TRUE (slot["value0"].isBool());
        EXPECT_FALSE ((bool)slot["value0"]);
        EXPECT_EQ ((int)slot["value1"], 10);
        EXPECT_EQ (slot["value2"].toString(), "");
        EXPECT_EQ (slot["value3"].toString(), "");
    }
}

TEST (GainPresetFile, SavedPresetsLoadBackUnchanged)
{
    testing_support::TempDirectory folder;
    Array a = defaults (true);
    a[0].description = "Default Preset";
    // The accented letter shows that descriptions survive as UTF-8, although names are limited to
    // plain characters.
    a[1] = {true, 2, "GH5", juce::String::fromUTF8 ("Panasonic - LUMIX GH5 \xc3\xa9")};
    a[9] = {false, 10, "", "kept description"};

    ASSERT_TRUE (saveGainPresets (a, "SN42", folder.dir, FileWriter::system()));
    Array b;
    // Loads with the other maker flag than the one used for the saved array, so falling back to
    // the defaults would give "PELL2" in slot 0 and fail the comparison.
    EXPECT_TRUE (loadGainPresets (b, "SN42", false, folder.dir));
    EXPECT_EQ (a, b);
}

TEST (GainPresetFile, SaveCreatesTheMissingFolder)
{
    testing_support::TempDirectory root;
    const auto folder = root.dir.getChildFile ("Velk");
    ASSERT_TRUE (saveGainPresets (defaults (false), "S1", folder, FileWriter::system()));
    EXPECT_TRUE (folder.getChildFile ("Velk Corvane Custom Preset S1.settings").existsAsFile());
}

TEST (GainPresetFile, MissingOrUnreadableFilesGiveTheDefaults)
{
    testing_support::TempDirectory folder;
    const auto file = folder.dir.getChildFile (gainPresetFileName ("S1"));
    const auto valid = juce::String (gainPresetsToJson (defaults (true)));

    // Works on bytes in a std::string so that sequences which are not valid UTF-8 reach the file
    // unchanged. The 7 covers the five characters of "VELK " and both quotes, so a replacement has
    // to bring its own quotes.
    const auto withRawName = [&valid] (const std::string& name)
    {
        auto text = valid.toStdString();
        text.replace (text.find ("\"VELK \""), 7, name);
        return text;
    };
    // Each entry breaks one rule of an otherwise valid file, mostly in slot 0, whose step is the
    // first value1 equal to 6. The huge value 4294967302 is 2^32 + 6 and would pass as 6 if cut to
    // 32 bits. The name with the accented letter is five bytes long, so it is refused for its
    // characters and not for its length.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", {}},
        {"not json", "{\"Presets\": {"},
        {"used is a number", valid.replaceFirstOccurrenceOf ("\"value0\": true", "\"value0\": 1").toStdString()},
        {"value is a text", valid.replaceFirstOccurrenceOf ("\"value1\": 6", "\"value1\": \"6\"").toStdString()},
        {"value is fractional", valid.replaceFirstOccurrenceOf ("\"value1\": 6", "\"value1\": 6.5").toStdString()},
        {"name is a number", valid.replaceFirstOccurrenceOf ("\"value2\": \"VELK \"", "\"value2\": 5").toStdString()},
        {"name is not UTF-8", withRawName ("\"VE\xff\"")},
        {"nine slots", "{\"Presets\": {" + valid.fromFirstOccurrenceOf ("\"value1\": {", true, false).toStdString()},
        {"value 255", valid.replaceFirstOccurrenceOf ("\"value1\": 6", "\"value1\": 255").toStdString()},
        {"value 11", valid.replaceFirstOccurrenceOf ("\"value1\": 6", "\"value1\": 11").toStdString()},
        {"value negative", valid.replaceFirstOccurrenceOf ("\"value1\": 6", "\"value1\": -1").toStdString()},
        {"value huge", valid.replaceFirstOccurrenceOf ("\"value1\": 6", "\"value1\": 4294967302").toStdString()},
        {"unused slot value 255", valid.replaceFirstOccurrenceOf ("\"value1\": 10", "\"value1\": 255").toStdString()},
        {"name too long", withRawName ("\"VELKOR\"")},
        {"name lower case", withRawName ("\"velk\"")},
        {"name not ASCII", withRawName ("\"V\xc3\x89LK\"")},
        {"deeply nested", std::string (100000, '[')},
        {"empty", " "},
    };
    for (const auto& [what, content] : cases)
    {
        // Removes the previous case's content, and for "missing" leaves no file at all.
        file.deleteFile();
        if (juce::String (what) != "missing")
            file.replaceWithData (content.data(), content.size());
        Array a;
        // Starts from a used slot to show that a failed load resets the flag, step and name
        // instead of leaving old values in place.
        a[3] = {true, 1, "X", "stale"};
        EXPECT_FALSE (loadGainPresets (a, "S1", false, folder.dir)) << what;
        auto expected = defaults (false);
        expected[3].description = "stale"; // descriptions are left as they were
        EXPECT_EQ (a, expected) << what;
    }
}

TEST (GainPresetFile, AFailedSaveKeepsThePreviousFile)
{
    testing_support::TempDirectory folder;
    ASSERT_TRUE (saveGainPresets (defaults (true), "S1", folder.dir, FileWriter::system()));
    const auto file = folder.dir.getChildFile (gainPresetFileName ("S1"));
    const auto before = file.loadFileAsString();

    Array changed = defaults (true);
    changed[1] = {true, 3, "NEW", "changed"};

    // The two writers fail at different points, one while writing the data and the other while
    // moving the finished temporary into place. Neither may touch the existing file.
    testing_support::FailingFileWriter failingWrite;
    failingWrite.failWrite = [] (const juce::File&)
    { return true; };
    EXPECT_FALSE (saveGainPresets (changed, "S1", folder.dir, failingWrite));

    testing_support::FailingFileWriter failingMove;
    failingMove.failMove = [] (const juce::File&)
    { return true; };
    EXPECT_FALSE (saveGainPresets (changed, "S1", folder.dir, failingMove));

    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (folder.dir.getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left behind
}

TEST (GainPresetFile, ASerialTooLongForAFileNameKeepsNoFile)
{
    // 36 bytes of fixed text; file names hold 255 bytes, less room for the save's temporary.
    struct Case
    {
        const char* what;
        juce::String serial;
        bool kept;
    };
    const juce::String e (juce::CharPointer_UTF8 ("\xc3\xa9"));
    // With 36 fixed bytes, 206 characters make a name of 242 bytes, which is the longest one kept;
    // 207 make 243 and are refused. The limit counts bytes: 104 two-byte characters are 208 bytes
    // although they are far fewer than 206 characters.
    const Case cases[] = {
        {"longest", juce::String::repeatedString ("S", 206), true},
        {"one too long", juce::String::repeatedString ("S", 207), false},
        {"two-byte characters", juce::String::repeatedString (e, 104), false},
        {"far too long", juce::String::repeatedString ("S", 4000), false},
    };
    for (const auto& c : cases)
    {
        testing_support::TempDirectory folder;
        EXPECT_EQ (gainPresetFileName (c.serial).isNotEmpty(), c.kept) << c.what;
        // A refused serial gives an empty name and a default File, which callers can test before
        // they touch the disk.
        EXPECT_EQ (gainPresetFile (folder.dir, c.serial) != juce::File(), c.kept) << c.what;

        auto a = defaults (true);
        a[1] = {true, 3, "MINE", "mine"};
        EXPECT_EQ (saveGainPresets (a, c.serial, folder.dir, FileWriter::system()), c.kept) << c.what;
        // Directories are counted too, so a refused save must leave nothing whatsoever in the
        // folder.
        EXPECT_EQ (folder.dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), c.kept ? 1 : 0) << c.what;
        Array back;
        EXPECT_EQ (loadGainPresets (back, c.serial, true, folder.dir), c.kept) << c.what;
        // A refused serial still yields usable presets: loading returns false and fills in the
        // defaults for the maker flag passed, here true.
        EXPECT_EQ (back, c.kept ? a : defaults (true)) << c.what;
    }
}

TEST (GainPresetFile, FileNameKeepsAPlainSerialAndDefusesAnyOther)
{
    EXPECT_EQ (gainPresetFileName ("0123ABCD-x_9"), "Velk Corvane Custom Preset 0123ABCD-x_9.settings");

    testing_support::TempDirectory folder;
    // The serials hold path separators, parent references, control characters and characters that
    // some file systems reserve.
    const juce::StringArray serials{"../../etc/passwd", "a/b\\c", "..", "x\ny\tz", "a:b*c?d\"e<f>g|h", "\x7f"};
    for (const auto& serial : serials)
    {
        const auto name = gainPresetFileName (serial);
        EXPECT_FALSE (name.containsAnyOf ("/\\:*?\"<>|\n\t\x7f")) << serial;
        // Checked on the whole name, because a serial ending in a dot would form ".." together
        // with the suffix.
        EXPECT_FALSE (name.contains ("..")) << serial;
        EXPECT_TRUE (name.startsWith ("Velk Corvane Custom Preset ") && name.endsWith (".settings"));

        ASSERT_TRUE (saveGainPresets (defaults (true), serial, folder.dir, FileWriter::system())) << serial;
        Array back;
        EXPECT_TRUE (loadGainPresets (back, serial, true, folder.dir)) << serial;
    }
    // The search is recursive, so a separator that survived in a name would show up as a file
    // whose parent is a subfolder.
    juce::Array<juce::File> written;
    folder.dir.findChildFiles (written, juce::File::findFilesAndDirectories, true);
    for (const auto& f : written)
        EXPECT_EQ (f.getParentDirectory(), folder.dir) << f.getFullPathName();
}

//==============================================================================
TEST (GainPresetEditing, DefaultsAndRemoval)
{
    auto a = defaults (true);
    EXPECT_EQ (a[0], (Preset{true, 6, "VELK ", ""}));
    EXPECT_EQ (defaults (false)[0].name, "PELL2");

    // Removing the only used preset restores the default preset.
    Array one;
    // The description differs from the default's empty one, which shows that restoring slot 0
    // replaces the flag, step and name but leaves the text.
    one[0] = {true, 3, "ABC", "mine"};
    removePreset (one, 0, false);
    EXPECT_EQ (one[0], (Preset{true, 6, "PELL2", "mine"}));

    Array three;
    three[0] = {true, 1, "A", "a"};
    three[1] = {true, 2, "B", "b"};
    three[2] = {true, 3, "C", "c"};
    three[9].description = "tail";
    auto untouched = three;
    removePreset (three, 3, false); // not below the number of used presets
    removePreset (three, 12, false);
    EXPECT_EQ (three, untouched);

    // Removal moves every later slot down by one, and slot 9 keeps its content. The description
    // "tail" therefore ends up in slot 8 and also remains in slot 9.
    removePreset (three, 0, false);
    EXPECT_EQ (three[0], (Preset{true, 2, "B", "b"}));
    EXPECT_EQ (three[1], (Preset{true, 3, "C", "c"}));
    EXPECT_EQ (three[2], (Preset{false, 10, "", ""}));
    EXPECT_EQ (three[8], (Preset{false, 10, "", "tail"}));
    EXPECT_EQ (three[9], (Preset{false, 10, "", "tail"}));
}

//==============================================================================
TEST (GainPresetsOnTheReceiver, WritesAndErasesAreRefusedOutsideTheirRange)
{
    PresetReceiver r;
    auto& d = *r.device;
    EXPECT_TRUE (d.writePresetToDevice (4, {true, 7, "AB-1", ""}));
    EXPECT_FALSE (d.writePresetToDevice (10, {true, 7, "AB", ""}));
    EXPECT_FALSE (d.writePresetToDevice (2, {true, 7, "ABCDEF", ""}));
    EXPECT_FALSE (d.writePresetToDevice (2, {true, 7, "ab", ""}));
    // Steps run from 0 to 10. 256 + 7 is 263, which would turn into a valid 7 if it were cut to a
    // byte before the range check.
    for (const int step : {-1, 11, 255, 256 + 7})
        EXPECT_FALSE (d.writePresetToDevice (2, {true, step, "AB", ""})) << step;
    EXPECT_TRUE (d.erasePresetOnDevice (9));
    EXPECT_FALSE (d.erasePresetOnDevice (10));
    // Only the two accepted calls reach the unit. After 8 and 0 come the slot, the step and five
    // name bytes; erasing sends step 255 with an empty name.
    EXPECT_EQ (writeHeads (*r.unit, 9), (Heads{{8, 0, 4, 7, 'A', 'B', '-', '1', 0}, {8, 0, 9, 255, 0, 0, 0, 0, 0}}));
}

TEST (GainPresetsOnTheReceiver, OnlyWellFormedRepliesAreTaken)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> reply;
        bool valid;
    };
    // A reply is taken when it names the requested slot 3, has a step up to 10, and its name holds
    // only capitals, digits, spaces and hyphens.
    const Case cases[] = {
        {"plain", presetBytes (3, 10, "Z9- A"), true},
        {"short name", presetBytes (3, 0, "GH5"), true},
        {"empty slot", {3, 255, 0, 0, 0, 0, 0}, false},
        {"gain above 10", presetBytes (3, 11, "A"), false},
        {"other slot", presetBytes (4, 5, "A"), false},
        {"lower case", presetBytes (3, 5, "Ab"), false},
        {"punctuation", presetBytes (3, 5, "A.B"), false},
        {"high byte", {3, 5, 'A', 0xC3, 0xA9, 0, 0}, false},
    };
    for (const auto& c : cases)
    {
        PresetReceiver r;
        r.unit->setParameter (8, c.reply, 3);
        // Starts with recognisable old content: a good reply sets the used flag and keeps the
        // description, while a refused one must leave all four members alone.
        Preset p{false, 10, "OLD", "desc"};
        EXPECT_EQ (r.device->readPresetFromDevice (3, p), c.valid) << c.what;
        if (c.valid)
            EXPECT_TRUE (p.used && p.description == "desc") << c.what;
        else
            EXPECT_EQ (p, (Preset{false, 10, "OLD", "desc"})) << c.what;
    }
}

TEST (GainPresetsOnTheReceiver, RefreshMergesFileAndReceiverAndDescribesPresets)
{
    PresetReceiver r;
    // Slot 0 has no description, so the refresh has to supply one; slots 1 and 2 have texts of
    // their own that must survive.
    Array inFile;
    inFile[0] = {true, 6, "PELL2", ""};
    inFile[1] = {true, 4, "OLD", "from the file"};
    inFile[2] = {true, 5, "KEEP", "kept"};
    ASSERT_TRUE (saveGainPresets (inFile, "WL-0001", r.folder.dir, FileWriter::system()));

    r.unit->setParameter (8, presetBytes (1, 2, "GH5"), 1);   // overrides the file, keeps its text
    r.unit->setParameter (8, presetBytes (3, 2, "GH5"), 3);   // a camera preset
    r.unit->setParameter (8, presetBytes (4, 6, "PELL2"), 4); // the default name, but not slot 0
    r.refresh();

    // A slot the unit holds wins over the file, and one reading 255 falls back to the file. An
    // existing text stays. An empty one becomes the default text in slot 0, the camera's name when
    // step and name match the camera table, as step 2 with "GH5" does, or else the text for user
    // presets.
    const auto& p = r.device->gainPresets.get();
    EXPECT_EQ (p[0], (Preset{true, 6, "PELL2", "Default Preset"}));
    EXPECT_EQ (p[1], (Preset{true, 2, "GH5", "from the file"}));
    EXPECT_EQ (p[2], (Preset{true, 5, "KEEP", "kept"})); // the unit's slot reads 255
    EXPECT_EQ (p[3], (Preset{true, 2, "GH5", "Panasonic - LUMIX GH5"}));
    EXPECT_EQ (p[4], (Preset{true, 6, "PELL2", "User-created preset"}));
    EXPECT_EQ (p[5], (Preset{false, 10, "", ""}));
}

TEST (GainPresetsOnTheReceiver, ADamagedFileIsNotOverwrittenUntilTheUserChangesAPreset)
{
    PresetReceiver r;
    // Preset mode is on so that a write or save caused by the refresh would really happen and be
    // noticed.
    r.presetMode();
    r.file().replaceWithText ("{ damaged");
    r.unit->clearLog();

    r.refresh();
    EXPECT_EQ (r.device->gainPresets.get()[0].name, "PELL2");
    EXPECT_EQ (r.file().loadFileAsString(), "{ damaged");
    EXPECT_TRUE (r.unit->parameterWrites().empty());

    // Assigned without the flag, this counts as the user's change, and it replaces the damaged
    // file with the complete edited array.
    auto edited = r.device->gainPresets.get();
    edited[1] = {true, 8, "MINE", "mine"};
    r.device->gainPresets = edited;

    Array back;
    EXPECT_TRUE (loadGainPresets (back, "WL-0001", false, r.folder.dir));
    EXPECT_EQ (back, edited);
}

// A hand-edited file with a step or name the receiver cannot take is refused whole: the
// receiver gets the defaults once the user changes something, never the edited slot.
TEST (GainPresetsOnTheReceiver, AnEditedFileNeverSendsWhatTheReceiverCannotTake)
{
    struct Case
    {
        const char* what;
        Preset edited;
    };
    // 256 + 4 is 260, which would arrive as a harmless-looking 4 if only its low byte were
    // compared.
    const Case cases[] = {
        {"step 255 erases the slot", {true, 255, "CAM", "edited"}},
        {"step above 10", {true, 11, "CAM", "edited"}},
        {"negative step", {true, -3, "CAM", "edited"}},
        {"step beyond a byte", {true, 256 + 4, "CAM", "edited"}},
        {"name too long", {true, 4, "CAMERA", "edited"}},
        {"name lower case", {true, 4, "cam", "edited"}},
    };
    for (const auto& c : cases)
    {
        PresetReceiver r;
        r.presetMode();
        auto inFile = defaults (false);
        inFile[1] = c.edited;
        // Written straight to disk, so the bad slot is in the file whether or not saveGainPresets
        // would have accepted it.
        const auto text = gainPresetsToJson (inFile);
        ASSERT_TRUE (r.file().replaceWithData (text.data(), text.size())) << c.what;

        r.refresh();
        auto shown = r.device->gainPresets.get();
        // The unit's slots are empty as well, so once the file is refused nothing can fill slot 1.
        EXPECT_EQ (shown[1], (Preset{false, 10, "", ""})) << c.what;

        r.unit->clearLog();
        // Changes slot 2, not the bad slot 1, because a single edit sends all ten slots. Slot 1
        // must then go out as an erase with 255, with no trace of the edited content.
        shown[2] = {true, 8, "MINE", "mine"};
        r.device->gainPresets = shown;
        EXPECT_EQ (writeHeads (*r.unit, 9),
                   (Heads{{8, 0, 0, 6, 'P', 'E', 'L', 'L', '2'}, {8, 0, 1, 255, 0, 0, 0, 0, 0}, {8, 0, 2, 8, 'M', 'I', 'N', 'E', 0}, {8, 0, 3, 255, 0, 0, 0, 0, 0}, {8, 0, 4, 255, 0, 0, 0, 0, 0}, {8, 0, 5, 255, 0, 0, 0, 0, 0}, {8, 0, 6, 255, 0, 0, 0, 0, 0}, {8, 0, 7, 255, 0, 0, 0, 0, 0}, {8, 0, 8, 255, 0, 0, 0, 0, 0}, {8, 0, 9, 255, 0, 0, 0, 0, 0}}))
            << c.what;
    }
}

TEST (GainPresetsOnTheReceiver, ChangesReachTheReceiverAndTheFileOnlyInPresetMode)
{
    PresetReceiver r;
    Array edited = defaults (false);
    edited[1] = {true, 8, "MINE", "mine"};

    r.device->gainPresets = edited; // coarse gain mode
    EXPECT_TRUE (r.unit->parameterWrites().empty());
    EXPECT_FALSE (r.file().exists());

    r.presetMode();
    // The step takes a new value before every assignment, 8, then 9, then 7, so each one is a real
    // change and silence cannot come from equal values.
    edited[1].value = 9;
    {
        const WirelessDevice::ScopedFlag applying (&r.device->applyingDeviceValues);
        r.device->gainPresets = edited;
    }
    EXPECT_TRUE (r.unit->parameterWrites().empty());
    EXPECT_FALSE (r.file().exists());

    edited[1].value = 7;
    r.device->gainPresets = edited;
    // Used slots are sent with their content and the unused ones, 2 to 9, as erases, in slot
    // order.
    Heads expected{{8, 0, 0, 6, 'P', 'E', 'L', 'L', '2'}, {8, 0, 1, 7, 'M', 'I', 'N', 'E', 0}};
    for (int slot = 2; slot < 10; ++slot)
        expected.push_back ({8, 0, slot, 255, 0, 0, 0, 0, 0});
    EXPECT_EQ (writeHeads (*r.unit, 9), expected);
    EXPECT_TRUE (r.file().existsAsFile());
}

TEST (GainPresetsOnTheReceiver, AFailedSaveOnAChangeKeepsThePreviousFile)
{
    testing_support::FailingFileWriter writer;
    // The receiver keeps using the writer by pointer, so the writer is declared first and
    // destroyed last.
    PresetReceiver r (&writer);
    r.presetMode();
    auto first = defaults (false);
    first[1] = {true, 3, "ONE", ""};
    r.device->gainPresets = first;
    const auto before = r.file().loadFileAsString();
    ASSERT_TRUE (before.contains ("ONE"));

    // Armed only after the first save has succeeded, so there is an earlier file to keep.
    writer.failWrite = [] (const juce::File&)
    { return true; };
    auto second = first;
    second[1].name = "TWO";
    r.device->gainPresets = second;
    EXPECT_EQ (r.file().loadFileAsString(), before);
}
