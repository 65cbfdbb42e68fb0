#pragma once

#include "devices/console/ConsoleStatusRecords.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "devices/console/TdSyncOutput.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncFxPresets.h"
#include "sync/TdSyncMasterChannel.h"
#include "sync/TdSyncPads.h"
#include "sync/TdSyncShows.h"
#include "sync/TdSyncStorageVolume.h"

#include <array>
#include <memory>

/** The engine's one set of console records that every console page shares: typed views on
    the session's console tree, bound by path, index and identifier, so they serve whichever
    console is active. They read defaults until a console's state arrives.

    Members are built in declaration order and destroyed in reverse. Message thread. */
class ConsoleSyncRecords
{
public:
    /** Builds every record on the console tree, in order. */
    explicit ConsoleSyncRecords (SyncTree& consoleTree);
    ~ConsoleSyncRecords();

    /** Switches a console left in transfer mode back, writing the tree at once so the change
        goes out before the records and the session go; true when it had to. */
    bool leaveTransferMode();

    /** Returns the tree the records view. */
    SyncTree& getTree() const noexcept { return tree; }

private:
    SyncTree& tree;

public:
    std::unique_ptr<TdSyncTypes::CurrentChannel> currentChannel;
    TdSyncTypes::SoundPads soundPads;
    TdSyncTypes::Gui gui;
    TdSyncTypes::Shows shows;
    TdSyncTypes::CurrentShow currentShow;
    TdSyncTypes::PadRecorder padRecorder;
    TdSyncTypes::MiscSystem miscSystem;
    std::array<TdSyncTypes::StorageVolume, 3> storageVolumes;
    TdSyncTypes::SystemUpdate systemUpdate;
    TdSyncTypes::Network network;
    TdSyncTypes::Output output;
    TdSyncTypes::SystemDateTime systemDateTime;
    TdSyncTypes::MasterChannel masterChannel;
    TdSyncTypes::Recorder recorder;
    /** The console's selected pad bank, GUI / selectedBank. */
    SyncProperty<int> selectedBank;
    TdSyncTypes::Radio radio;
    TdSyncTypes::FxPresets fxPresets;
    TdSyncTypes::QuelbyStreamMix streamMixLevels;

    JUCE_DECLARE_NON_COPYABLE (ConsoleSyncRecords)
};
