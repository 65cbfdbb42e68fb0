/*
 * Checks console records whose properties hold more than a plain value: storage states and effect
 * presets packed into "|"-separated text, and master settings scaled to real units. Text is first
 * parsed and written on its own, then through typed views on an emulated console's tree, where
 * changes must pass both ways. Most views sit directly on the console and are read at once; one
 * test goes through a client and a link, and has to run the message loop until values arrive.
 * Malformed text never fails: it reads as defaults, zeros or false.
 */
#include "MessageLoop.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"
#include "sync/TdSyncFxPresets.h"
#include "sync/TdSyncMasterChannel.h"
#include "sync/TdSyncStorageVolume.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>

using State = TdSyncTypes::StorageVolume::State_t;
using Preset = TdSyncEffects::ChannelProcessingPreset;

namespace
{
// Fields are filled in the order of the text: capacity, free space, inserted, mounted, formatted.
// Each is wrapped as a Field explicitly, so numbers stay numbers and flags stay flags when two
// states are compared.
State makeState (juce::int64 capacity, juce::int64 freeSpace, bool inserted, bool mounted, bool formatted)
{
    State s;
    s.fields = {State::Field (capacity), State::Field (freeSpace), State::Field (inserted), State::Field (mounted), State::Field (formatted)};
    return s;
}
} // namespace

TEST (StorageVolumeState, ReadsTheTreeText)
{
    struct Case
    {
        const char* text;
        State expected;
    };

    // A text without any "|" gives the default state, so "123456" is not taken as a capacity. With
    // at least one "|", each part is read by itself, and a part that is no number gives 0 or false
    // without affecting the others.
    const Case cases[] = {
        {"512000000000|128000000000|1|1|0", makeState (512000000000, 128000000000, true, true, false)},
        {"-5|7|0|1|1", makeState (-5, 7, false, true, true)},
        {"10|20|2|-1|0", makeState (10, 20, true, true, false)}, // any non-zero integer is true
        {"10|20", makeState (10, 20, false, false, false)},      // missing parts read 0 or false
        {"10|", makeState (10, 0, false, false, false)},
        {"|||1|", makeState (0, 0, false, true, false)},
        {"1|2|1|1|1|99|x", makeState (1, 2, true, true, true)}, // extra parts are ignored
        {"abc|def|ghi|1|0", makeState (0, 0, false, true, false)},
        {"", State{}}, // no "|": the default
        {"123456", State{}},
        {"garbage", State{}},
    };

    for (const auto& c : cases)
        EXPECT_EQ (State::fromText (c.text), c.expected) << "text \"" << c.text << "\"";
}

TEST (StorageVolumeState, WritesTheTreeTextAndReadsItBack)
{
    EXPECT_EQ (State{}.toText(), "0|0|0|0|0");

    const auto s = makeState (-42, 9000000000, true, false, true);
    // The free space of 9000000000 does not fit in 32 bits, so this also shows that sizes keep
    // their 64-bit range in the text.
    EXPECT_EQ (s.toText(), "-42|9000000000|1|0|1");
    EXPECT_EQ (State::fromText (s.toText()), s);
    EXPECT_EQ (s.capacity(), -42);
    EXPECT_EQ (s.freeSpace(), 9000000000);
    EXPECT_TRUE (s.inserted());
    EXPECT_FALSE (s.mounted());
    EXPECT_TRUE (s.formatted());
}

TEST (StorageVolumeState, ViewFollowsTheNodeAndReadsMalformedTextAsDefault)
{
    // The tree starts empty; making the views is what creates the nodes they look at.
    emulators::ConsoleEmulator console (juce::ValueTree ("CONSOLE"));
    TdSyncTypes::StorageVolume first (console, 0), second (console, 1), third (console, 2);

    auto node = console.findNode ({"SYSTEM", "STORAGEVOLUME"}, 1);
    ASSERT_TRUE (node.isValid()) << "each volume has its own node";
    // Three views give three children under one SYSTEM node, so the parent is shared and not made
    // anew for each volume.
    EXPECT_EQ (console.findNode ({"SYSTEM"}).getNumChildren(), 3);

    node.setProperty ("storageVolumeState", "64|32|1|1|1", nullptr);
    EXPECT_EQ (second.storageVolumeState.get(), makeState (64, 32, true, true, true));
    // The neighbouring volume must not react to a change on node 1.
    EXPECT_EQ (first.storageVolumeState.get(), State{});

    // Stored as a number, not as a string, so the view also has to cope with a property of another
    // type than it writes.
    node.setProperty ("storageVolumeState", 17, nullptr);
    EXPECT_EQ (second.storageVolumeState.get(), State{}) << "a number without \"|\" is no state";

    // setNow() writes at once, so the node can be read on the next line without running the
    // message loop.
    third.storageVolumeState.setNow (makeState (1, 0, false, true, false));
    EXPECT_EQ (console.findNode ({"SYSTEM", "STORAGEVOLUME"}, 2).getProperty ("storageVolumeState").toString(), "1|0|0|1|0");
}

TEST (StorageVolumeViews, FollowTheConsoleThroughItsLinkAndWriteBack)
{
    juce::ValueTree state ("HALVEX");
    juce::ValueTree system ("SYSTEM");
    // Volume 1 is the card and differs from the others in name and flags, so a view bound to the
    // wrong index reads visibly wrong values.
    for (int i = 0; i < 3; ++i)
    {
        juce::ValueTree volume ("STORAGEVOLUME");
        volume.setProperty ("storageVolumeName", i == 1 ? "SD card" : "Internal", nullptr);
        volume.setProperty ("storageVolumeFormatted", i == 1, nullptr);
        volume.setProperty ("storageVolumeRecDestination", i == 1, nullptr);
        volume.setProperty ("storageVolumeErase", false, nullptr);
        volume.setProperty ("storageVolumeEject", false, nullptr);
        system.appendChild (volume, nullptr);
    }
    state.appendChild (system, nullptr);
    emulators::ConsoleEmulator console (state);
    SyncMultiClient client;
    auto link = console.openLink();
    client.addConnection (link);
    // Both views exist before the link connects and are filled in when the console's state comes
    // through.
    TdSyncTypes::StorageVolume internal (client, 0), card (client, 1);
    link->connect();
    // The arrival of the card's name is the sign that the state is there; until then the view does
    // not hold "SD card".
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&] { return card.storageVolumeName.get() == "SD card"; }));

    EXPECT_EQ (internal.storageVolumeName.get(), "Internal");
    EXPECT_TRUE (card.storageVolumeFormatted.get());
    EXPECT_TRUE (card.storageVolumeRecDestination.get());
    EXPECT_FALSE (internal.storageVolumeRecDestination.get());

    // The console moves recording to the internal volume and renames the card.
    auto cardNode = console.findNode ({"SYSTEM", "STORAGEVOLUME"}, 1);
    cardNode.setProperty ("storageVolumeRecDestination", false, nullptr);
    cardNode.setProperty ("storageVolumeName", "Backup", nullptr);
    console.findNode ({"SYSTEM", "STORAGEVOLUME"}, 0).setProperty ("storageVolumeRecDestination", true, nullptr);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&] { return card.storageVolumeName.get() == "Backup"; }));
    EXPECT_FALSE (card.storageVolumeRecDestination.get());
    EXPECT_TRUE (internal.storageVolumeRecDestination.get());

    // Erase and eject are requests the program writes to the console.
    card.storageVolumeEject.setNow (true);
    internal.storageVolumeErase.setNow (true);
    // Each request is awaited on the console's own node, because the write has to travel over the
    // link first.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&] { return (bool)cardNode.getProperty ("storageVolumeEject"); }));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return (bool)console.findNode ({"SYSTEM", "STORAGEVOLUME"}, 0).getProperty ("storageVolumeErase"); }));
    // Eject went to the card and erase to the internal volume, so the card must not carry an erase
    // request as well.
    EXPECT_FALSE ((bool)cardNode.getProperty ("storageVolumeErase"));
    link->disconnect();
}

TEST (MasterChannel, ReadsItsDefaultsInRealUnitsAndTexts)
{
    emulators::ConsoleEmulator console (juce::ValueTree ("CONSOLE"));
    TdSyncTypes::MasterChannel master (console);

    EXPECT_FALSE (master.masterLevorantOn.get());
    EXPECT_FALSE (master.masterDelayOn.get());

    // The gain class counts stored values to the nearest hundredth: 2/3 reads 0.67.
    EXPECT_NEAR (master.masterLevorantThreshold.get(), 2.0f / 3.0f, 1e-6f);
    // The threshold runs linearly from -60 dB at 0 to 0 dB at 1, so the counted 0.67 gives -60 +
    // 60 * 0.67 = -19.8.
    EXPECT_NEAR (master.masterLevorantThreshold.getRealValue(), -19.8f, 1e-4f);
    EXPECT_EQ (master.masterLevorantThreshold.getText (false), "-19.8dB");
    EXPECT_NEAR (master.masterLevorantAttack.getRealValue(), 1.0f, 1e-4f);
    // Times are shown with two decimals at 1 ms, but with one at 20 ms below.
    EXPECT_EQ (master.masterLevorantAttack.getText (false), "1.00ms");
    // Two decades mean that the range spans a factor of 100.
    EXPECT_NEAR (master.masterLevorantAttack.decades, 2.0f, 1e-6f);
    EXPECT_NEAR (master.masterLevorantRelease.getRealValue(), 20.0f, 1e-3f);
    EXPECT_EQ (master.masterLevorantRelease.getText (false), "20.0ms");
    // The same measure for a range whose ends differ by a factor of 40, about 1.6 decades.
    EXPECT_NEAR (master.masterLevorantRelease.decades, std::log10 (40.0f), 1e-6f);
    EXPECT_NEAR (master.masterLevorantGain.getRealValue(), 1.98f, 1e-4f);
    // The text is rounded to one decimal, so 1.98 shows as 2.0 while the real value above keeps
    // both digits.
    EXPECT_EQ (master.masterLevorantGain.getText (false), "2.0dB");
    EXPECT_FLOAT_EQ (master.masterDelaySeconds.getRealValue(), 0.0f);
    // The step is in seconds, so 0.0005 is half a millisecond.
    EXPECT_FLOAT_EQ (master.masterDelaySeconds.step, 0.0005f);

    // The defaults reached the console's node.
    EXPECT_NEAR ((double)console.findNode ({"MASTERCHANNEL"}).getProperty ("masterLevorantThreshold"), 2.0 / 3.0, 1e-6);

    console.findNode ({"MASTERCHANNEL"}).setProperty ("masterLevorantThreshold", 0.5, nullptr);
    // Halfway along the -60 to 0 dB range is -30.
    EXPECT_FLOAT_EQ (master.masterLevorantThreshold.getRealValue(), -30.0f);
    // The reverse direction: (-15 + 60) / 60 = 0.75.
    EXPECT_FLOAT_EQ (master.masterLevorantThreshold.toNormalised (-15.0f), 0.75f);
}

TEST (QuelbyStreamMix, HasSixteenLevelsEachOnItsOwnNode)
{
    emulators::ConsoleEmulator console (juce::ValueTree ("CONSOLE"));
    TdSyncTypes::QuelbyStreamMix mix (console);

    // Writes the two ends of the range, 15 and 0, with different values, so levels sharing a node
    // would overwrite each other and fail below.
    mix[15].setNow (0.75f);
    mix[0].setNow (0.25f);
    EXPECT_DOUBLE_EQ ((double)console.findNode ({"QUELBYSTREAMMIX"}, 15).getProperty ("streammixmixLevel"), 0.75);
    EXPECT_DOUBLE_EQ ((double)console.findNode ({"QUELBYSTREAMMIX"}, 0).getProperty ("streammixmixLevel"), 0.25);
    EXPECT_FALSE (console.findNode ({"QUELBYSTREAMMIX"}, 16).isValid()) << "there is no index 16";
    // Indexing is bounds checked and throws, so a wrong index cannot create a seventeenth node.
    EXPECT_THROW (mix[16], std::out_of_range);

    console.findNode ({"QUELBYSTREAMMIX"}, 7).setProperty ("streammixmixLevel", 0.5, nullptr);
    // A change made on the console's node reaches the level with that index, and the next one
    // keeps its 0.
    EXPECT_FLOAT_EQ (mix[7].get(), 0.5f);
    EXPECT_FLOAT_EQ (mix[8].get(), 0.0f);
}

namespace
{
/** The default preset with some slots and the name changed. */
Preset presetWith (std::function<void (Preset&)> change)
{
    // Starts from the defaults, so a test case states only what differs, and slots it leaves alone
    // are still compared.
    Preset p;
    change (p);
    return p;
}

/** The default preset's slots, six significant digits each, after an empty name. */
const char* const defaultPresetText =
    "|0.75|0.8|0.7|0.7|0.75|0.7|0"
    "|1|0.811844|0.55|0.345033|0.55"
    "|1|0.666667|0.408248|0.422549|0.38903|0.222222"
    "|1|0.755929|0.666667|0.471405|0.422549|0.38903|0"
    "|1|0.25|0.61928|0|0.375804|0.7|0.2"
    "|1|1|0.666667|0.020202|0.5|1|0.333333|0.040404|0.5|1|0.894427|0.020202|0.5"
    "|1|0.527046|0.333333"
    "|1|0.5|0|1";
} // namespace

TEST (ChannelProcessingPreset, DefaultHasEveryParameterInItsText)
{
    const Preset p;
    EXPECT_TRUE (p.name.isEmpty());
    EXPECT_EQ (p.toText(), defaultPresetText);
    // Six digits are all the text keeps, so a text read back gives the same text.
    EXPECT_EQ (Preset::fromText (p.toText()).toText(), p.toText());

    // Slots keep their kinds: the advanced flag and the on switches are bools.
    for (size_t k : {6u, 7u, 12u, 18u, 25u, 32u, 33u, 37u, 41u, 45u, 48u})
        EXPECT_TRUE (std::holds_alternative<bool> (p.slots[k])) << "slot " << k;
    EXPECT_TRUE (std::holds_alternative<float> (p.slots[0]));
    // The slot holds more digits than the six written here, hence the tolerance.
    EXPECT_NEAR (std::get<float> (p.slots[27]), 0.61928f, 1e-5f);
}

TEST (ChannelProcessingPreset, ReadsTheTreeText)
{
    struct Case
    {
        juce::String text;
        Preset expected;
    };

    // One "|" follows the name and 51 separate the 52 slots, so 52 of them make every slot present
    // but empty.
    const juce::String allSlotsEmpty = juce::String::repeatedString ("|", 52);

    // Missing and empty items differ: "Warm|0.5" ends after slot 0 and leaves slots 1 to 51 at
    // their defaults, while an item that is there but holds no number overwrites its slot with 0
    // or false.
    const Case cases[] = {
        {"", Preset{}},
        {"Warm", Preset{}}, // no "|": the default, not even the name
        {"Warm|0.5", presetWith ([] (Preset& p)
                                 { p.name = "Warm";
                                   p.slots[0] = 0.5f; })},
        {"|abc", presetWith ([] (Preset& p)
                             { p.slots[0] = 0.0f; })}, // no leading number reads 0
        {"| -1.5e1dB|+.25|7.|nan|inf|0x10", presetWith ([] (Preset& p)
                                                        { p.slots[0] = -15.0f;
                                                          // Reading skips leading blanks and stops at the
                                                          // first character that no longer fits, so "
                                                          // -1.5e1dB" gives -15. A sign, a missing digit
                                                          // before the point and a missing one after it are
                                                          // accepted.
                                                          p.slots[1] = 0.25f;
                                                          p.slots[2] = 7.0f;
                                                          // The words nan and inf are not read as numbers, and
                                                          // 0x10 stops at the x with just its leading 0, so no
                                                          // slot becomes NaN or infinite.
                                                          p.slots[3] = 0.0f;
                                                          p.slots[4] = 0.0f;
                                                          p.slots[5] = 0.0f; })},
        {"|1e999|-1e999|1e-50", presetWith ([] (Preset& p)
                                            { p.slots[0] = FLT_MAX;
                                              // Values too large for a float are held at the
                                              // largest finite one with their sign, and 1e-50, too
                                              // small for a float, becomes 0.
                                              p.slots[1] = -FLT_MAX;
                                              p.slots[2] = 0.0f; })},
        {"|0|0|0|0|0|0|2|0.9| -3|00", presetWith ([] (Preset& p)
                                                  {
                                                       // The six leading zeros fill the float slots 0 to 5,
                                                       // which puts the "2" on slot 6, the first bool.
                                                       for (size_t k = 0; k < 6; ++k)
                                                           p.slots[k] = 0.0f;
                                                       p.slots[6] = true;   // 2 is true
                                                       p.slots[7] = false;  // the integer before ".9" is 0
                                                       p.slots[8] = -3.0f;  // a float slot
                                                       p.slots[9] = 0.0f; })},
        {"|||||||99999999999999999999999|x", presetWith ([] (Preset& p)
                                                         {
                                                              // Seven bars come before the digits: the first ends
                                                              // the empty name and the others leave slots 0 to 5
                                                              // empty, so the long number belongs to slot 6.
                                                              for (size_t k = 0; k < 6; ++k)
                                                                  p.slots[k] = 0.0f;
                                                              p.slots[6] = true; // any length of digits
                                                              // The "x" has no leading integer and reads false,
                                                              // where the default for this slot is true.
                                                              p.slots[7] = false; })},
        {"Empty" + allSlotsEmpty, presetWith ([] (Preset& p)
                                              {
                                                  p.name = "Empty";
                                                  // Each slot keeps its own kind, because a float 0
                                                  // and a bool false are different values to the
                                                  // variant and would not compare equal.
                                                  for (auto& slot : p.slots)
                                                      slot = std::holds_alternative<bool> (slot) ? Preset::Slot (false) : Preset::Slot (0.0f); })},
        {juce::String ("Long") + defaultPresetText + "|0.1|junk", []
         {
             // Starts from the parsed default text and not from Preset{}, whose slots have more
             // than six digits and would differ slightly from what the text gives back.
             auto p = Preset::fromText (defaultPresetText);
             p.name = "Long";
             return p;
         }()}, // items past the last slot are ignored
    };

    for (const auto& c : cases)
        EXPECT_EQ (Preset::fromText (c.text), c.expected) << "text \"" << c.text << "\"";
}

TEST (ChannelProcessingPreset, WritesChangedSlotsAndReadsThemBack)
{
    const auto p = presetWith ([] (Preset& preset)
                               {
                                   preset.name = "Voice 2";
                                   preset.slots[0] = 0.125f;
                                   preset.slots[6] = true;
                                   preset.slots[12] = false;
                                   // This value and the next are too small and too large for plain
                                   // notation at six digits, so the text switches to exponents:
                                   // 1e-05 and 1.23457e+06.
                                   preset.slots[50] = 1.0e-5f;
                                   preset.slots[51] = 1234567.0f; });

    const auto text = p.toText();
    EXPECT_TRUE (text.startsWith ("Voice 2|0.125|0.8|0.7|0.7|0.75|0.7|1|1|"));
    EXPECT_TRUE (text.endsWith ("|1|0.5|1e-05|1.23457e+06"));
    // Slot 12 stands between 0.55 in slot 11 and 0.666667 in slot 13, so the 0 is found by its
    // neighbours.
    EXPECT_TRUE (text.contains ("|0.55|0|0.666667|")) << "slot 12 off";

    const auto back = Preset::fromText (text);
    EXPECT_EQ (back.name, "Voice 2");
    EXPECT_EQ (back.slots[6], Preset::Slot (true));
    EXPECT_EQ (back.slots[12], Preset::Slot (false));
    // 0.125 is exact in binary and needs three digits, so it survives the text unchanged; slot 51
    // would come back as 1234570 and is not compared.
    EXPECT_EQ (back.slots[0], Preset::Slot (0.125f));
}

TEST (FxPresets, ContentsFollowTheNodeAndMalformedTextReadsAsDefault)
{
    juce::ValueTree state ("CONSOLE");
    auto list = juce::ValueTree ("FXPRESETS");
    state.appendChild (list, nullptr);

    // Pairs of key and contents, appended in this order. A child's position in the list is not its
    // key: key 4 is at position 0 and key 6 at position 2.
    const std::pair<int, juce::var> children[] = {
        {4, "Warm|0.5"},
        {5, "nonsense"},
        {6, juce::var()}, // no contents yet
        {4, "Other|0.9"}, // a second child with a known key adds nothing
    };

    for (const auto& [idx, contents] : children)
    {
        juce::ValueTree child ("FXPRESET");
        child.setProperty ("fxPresetIdx", idx, nullptr);
        // A void entry leaves the property off the node altogether, which is a different case from
        // an empty or malformed text.
        if (!contents.isVoid())
            child.setProperty ("fxPresetContents", contents, nullptr);
        list.appendChild (child, nullptr);
    }

    emulators::ConsoleEmulator console (state);
    TdSyncTypes::FxPresets presets (console);

    // Four children give three elements, since key 4 occurs twice. Ending the test here also
    // protects the lookups that follow.
    ASSERT_EQ (presets.getElements().size(), 3u);
    ASSERT_NE (presets.get (4), nullptr);
    // The first child with key 4 supplies the contents; "Other|0.9" from the later one must not
    // replace them.
    EXPECT_EQ (presets.get (4)->fxPresetContents.get(), presetWith ([] (Preset& p)
                                                                    { p.name = "Warm";
                                                                      p.slots[0] = 0.5f; }));
    EXPECT_EQ (presets.get (5)->fxPresetContents.get(), Preset{});
    // A missing property gets the default written to the node and reads it back as text.
    EXPECT_EQ (presets.get (6)->fxPresetContents.get().toText(), Preset{}.toText());
    // Nodes are found by position, so 2 is the child with key 6.
    EXPECT_EQ (console.findNode ({"FXPRESETS", "FXPRESET"}, 2).getProperty ("fxPresetContents").toString(), Preset{}.toText());

    // The console renames preset 5; a page edits preset 6.
    console.findNode ({"FXPRESETS", "FXPRESET"}, 1).setProperty ("fxPresetContents", "Bright|0.1|0.2", nullptr);
    // The element obtained by key 5 follows the node at position 1, which had read as the default
    // until now.
    EXPECT_EQ (presets.get (5)->fxPresetContents.get().name, "Bright");
    EXPECT_FLOAT_EQ (std::get<float> (presets.get (5)->fxPresetContents.get().slots[1]), 0.2f);

    // Slot 7 is true by default, so switching it off gives a text that differs in a slot as well
    // as in the name.
    const auto edited = presetWith ([] (Preset& p)
                                    { p.name = "Mine";
                                      p.slots[7] = false; });
    presets.get (6)->fxPresetContents.setNow (edited);
    // The edit must reach the node of that very preset at once, in the same text form that the
    // console uses.
    EXPECT_EQ (console.findNode ({"FXPRESETS", "FXPRESET"}, 2).getProperty ("fxPresetContents").toString(), edited.toText());

    // A preset a page creates starts from the default contents.
    const auto created = presets.getOrCreate (9);
    EXPECT_EQ (created->fxPresetContents.get().toText(), Preset{}.toText());
    // The new element already carries the key it was asked for; the caller does not set it.
    EXPECT_EQ (created->fxPresetIdx.get(), 9);
}
