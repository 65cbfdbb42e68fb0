#include "ConsoleEngineFixture.h"

#include "core/ConsoleSyncRecords.h"

using testing_support::runMessageLoopUntil;
using State = TdSyncTypes::StorageVolume::State_t;

namespace
{
/** Adds shows, effect presets (two with one key) and storage volumes to a console state. */
void addListsAndVolumes (juce::ValueTree& state)
{
    auto shows = appendChild (state, "SHOWS");
    for (int uid : {7, 3})
    {
        auto show = appendChild (shows, "SHOW");
        show.setProperty ("showUID", uid, nullptr);
        show.setProperty ("showName", "Show " + juce::String (uid), nullptr);
    }

    auto presets = state.getOrCreateChildWithName ("FXPRESETS", nullptr);
    const std::pair<int, const char*> presetChildren[] = {{4, "Warm|0.5"}, {4, "Other|0.9"}, {5, "nonsense"}};
    for (auto [idx, contents] : presetChildren)
    {
        auto preset = appendChild (presets, "FXPRESET");
        preset.setProperty ("fxPresetIdx", idx, nullptr);
        preset.setProperty ("fxPresetContents", contents, nullptr);
    }

    auto system = state.getChildWithName ("SYSTEM");
    for (auto volume = system.getChildWithName ("STORAGEVOLUME"); volume.isValid(); volume = system.getChildWithName ("STORAGEVOLUME"))
        system.removeChild (volume, nullptr);
    for (auto text : {"1000|400|1|1|1", "2000|0|1|0|0", "nonsense"})
        appendChild (system, "STORAGEVOLUME").setProperty ("storageVolumeState", text, nullptr);

    state.getChildWithName ("GUI").setProperty ("selectedBank", 3, nullptr);

    for (int i = 0; i < 16; ++i)
        appendChild (state, "QUELBYSTREAMMIX").setProperty ("streammixmixLevel", i / 16.0, nullptr);
}
} // namespace

TEST_F (ConsoleEngineFixture, RecordsReadDefaultsUntilAConsoleArrivesThenFollowItsTree)
{
    ConsoleSyncRecords records (consoleTree());

    // No console yet: defaults and empty lists.
    EXPECT_EQ (records.currentChannel->selected.get(), 0);
    EXPECT_TRUE (records.shows.getElements().empty());
    EXPECT_TRUE (records.fxPresets.getElements().empty());
    EXPECT_EQ (records.storageVolumes[0].storageVolumeState.get(), State{});
    EXPECT_EQ (records.selectedBank.get(), 0);
    EXPECT_NEAR (records.masterChannel.masterLevorantThreshold.getRealValue(), -19.8f, 1e-4f);

    const auto key = plugConsole (48, DeviceClass::halvex, addListsAndVolumes);
    ASSERT_TRUE (switchOn (key));

    EXPECT_EQ (records.currentChannel->selected.get(), 2);
    EXPECT_EQ (records.currentChannel->channel.getIndex(), 2);
    EXPECT_EQ (records.selectedBank.get(), 3);
    EXPECT_EQ (records.output.outputMultiMode.get(), OutputMultiModeType (1));

    ASSERT_EQ (records.shows.getElements().size(), 2u);
    ASSERT_NE (records.shows.get (3), nullptr);
    EXPECT_EQ (records.shows.get (3)->showName.get(), "Show 3");
    EXPECT_EQ (records.shows.get (7)->showName.get(), "Show 7");
    EXPECT_EQ (records.fxPresets.getElements().size(), 2u) << "two presets with one key give one element";
    ASSERT_NE (records.fxPresets.get (4), nullptr);
    EXPECT_EQ (records.fxPresets.get (4)->fxPresetContents.get().name, "Warm");
    EXPECT_EQ (records.fxPresets.get (4)->fxPresetContents.get().slots[0], TdSyncEffects::ChannelProcessingPreset::Slot (0.5f));
    EXPECT_EQ (records.fxPresets.get (5)->fxPresetContents.get(), TdSyncEffects::ChannelProcessingPreset{}) << "malformed text reads as the default";

    EXPECT_EQ (records.storageVolumes[0].storageVolumeState.get().freeSpace(), 400);
    EXPECT_TRUE (records.storageVolumes[0].storageVolumeState.get().formatted());
    EXPECT_EQ (records.storageVolumes[1].storageVolumeState.get().capacity(), 2000);
    EXPECT_FALSE (records.storageVolumes[1].storageVolumeState.get().mounted());
    EXPECT_EQ (records.storageVolumes[2].storageVolumeState.get(), State{}) << "malformed text reads as the default";

    // The console has no master channel node: the records read (and hand it) the defaults.
    EXPECT_FALSE (records.masterChannel.masterLevorantOn.get());
    EXPECT_NEAR (records.masterChannel.masterLevorantRelease.getRealValue(), 20.0f, 1e-3f);
    EXPECT_NEAR (records.masterChannel.masterLevorantGain.get(), 2.0f / 9.0f, 1e-6f);

    EXPECT_FLOAT_EQ (records.streamMixLevels[15].get(), 15.0f / 16.0f);

    // Later console changes follow.
    consoleSets ({"SYSTEM", "STORAGEVOLUME"}, 2, "storageVolumeState", "8|8|1|1|0");
    consoleSets ({"SYSTEM"}, -1, "systemChannelSelected", 5);
    consoleSets ({"FXPRESETS", "FXPRESET"}, 2, "fxPresetContents", "Bright|0.25");
    auto newShow = appendChild (console->findNode ({"SHOWS"}), "SHOW");
    newShow.setProperty ("showUID", 11, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return records.storageVolumes[2].storageVolumeState.get().capacity() == 8 && records.currentChannel->selected.get() == 5 && records.shows.contains (11) && records.fxPresets.get (5)->fxPresetContents.get().name == "Bright"; }));
    EXPECT_EQ (records.currentChannel->channel.getIndex(), 5);

    // Page edits reach the console.
    records.streamMixLevels[15].setAsync (0.5f);
    records.masterChannel.masterLevorantOn.setAsync (true);
    auto renamed = records.fxPresets.get (4)->fxPresetContents.get();
    renamed.name = "Warmer";
    records.fxPresets.get (4)->fxPresetContents.setAsync (renamed);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (double)consoleValue ({"QUELBYSTREAMMIX"}, 15, "streammixmixLevel") == 0.5 && (bool)consoleValue ({"MASTERCHANNEL"}, -1, "masterLevorantOn") && consoleValue ({"FXPRESETS", "FXPRESET"}, 0, "fxPresetContents").toString() == renamed.toText(); },
                                      linkDrainTimeoutMs));
    EXPECT_EQ ((double)consoleValue ({"QUELBYSTREAMMIX"}, 15, "streammixmixLevel"), 0.5);
    EXPECT_TRUE ((bool)consoleValue ({"MASTERCHANNEL"}, -1, "masterLevorantOn"));
    EXPECT_EQ (consoleValue ({"FXPRESETS", "FXPRESET"}, 0, "fxPresetContents").toString(), renamed.toText());
}

TEST_F (ConsoleEngineFixture, LeavingTransferModeReachesTheConsoleBeforeTheRecordsGo)
{
    const auto key = plugConsole (48, DeviceClass::halvex, [] (juce::ValueTree& state)
                                  { state.getChildWithName ("SYSTEM").setProperty ("transferModeType", 1, nullptr); });
    ASSERT_TRUE (switchOn (key));

    {
        ConsoleSyncRecords records (consoleTree());
        ASSERT_EQ (static_cast<int> (records.miscSystem.transferModeType.get()), 1);
        EXPECT_TRUE (records.leaveTransferMode());
        EXPECT_FALSE (records.leaveTransferMode()) << "nothing left to do";
    }

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)consoleValue ({"SYSTEM"}, -1, "transferModeType") == 0; }));
}
