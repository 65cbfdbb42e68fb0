#pragma once

// The registry of connected devices: 32 slots, each holding one device's key, the records
// of properties the pages read and set for it, its device object and its two audio inputs.
// A family's own small record is declared with that family and held by the slot only for a
// device of it (FamilyRecords), so the slot names no model.
// The session follows HID arrivals and removals, switcher discovery, firmware updates in
// progress and the application's suspension; it builds device objects through the device
// factory and announces every change of the device list with the device's key.
//
// Everything here runs on the message thread; the public members and the handlers of other
// objects' signals assert it (sync/ThreadChecks.h). Pages hold keys, never slots or
// indexes, and look records up each time they bind; an unknown key yields a static default
// record.

#include "audio/CommsInputDevice.h"
#include "core/BaseSessionInfo.h"
#include "core/DeviceDefaultRecords.h"
#include "core/FamilyRecord.h"
#include "core/FamilyRecords.h"
#include "devices/CameraGainTable.h"
#include "devices/CommsTargeteable.h"
#include "media/PadAssignerSession.h"
#include "sync/Clock.h"
#include "sync/FirmwareVersion.h"
#include "sync/Property.h"
#include "sync/RecordSignal.h"
#include "sync/Signals.h"
#include "transport/ChangeWatch.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DriveMatcher;
class FirmwareDataOTA;
class FirmwareNeedAnswers;
class GenericFirmwareUpdater;
class HidDevices;
class SyncMultiClient;
class ZantorDevices;
class ZantorLayouts;
class ZantorMetersClient;
class ZantorSFTPClient;
struct ZantorConnectionSettings;
class ZantorFirmwareUpdater;
namespace Usb::Platform
{
class Backend;
}

class Session : public juce::MultiTimer,
                public PadAssignerSession,
                private juce::AsyncUpdater
{
public:
    /** The state record of one device: the common part, then one block per family, then
        the owned device object and audio inputs. The large blocks of the console and
        switcher families are made on first use (FamilyRecord), the small records of the
        other families too (FamilyRecords). Moved, never copied. */
    struct DeviceSlot : BaseSessionInfo
    {
        WirelessState wireless;
        /** The records of the families without a block here, each made on first use. */
        FamilyRecords familyRecords;
        ConsoleState console;
        /** Root of the device's storage while it is mounted as a USB drive. */
        Property_Base<juce::String> storageDrivePath;
        FamilyRecord<HalvexConsoleState> halvex;
        FamilyRecord<QuelbyConsoleState> quelby;
        FamilyRecord<ZantorSlotState> zantor;
        std::unique_ptr<CommsTargeteable> device;
        /** [0] the device's audio input; [1] the second input of a device that has two. */
        std::array<std::unique_ptr<CommsInputDevice>, 2> audioInputs;

        DeviceSlot() = default;
        DeviceSlot (DeviceSlot&&) noexcept = default;
        DeviceSlot (const DeviceSlot&) = delete;
        DeviceSlot& operator= (const DeviceSlot&) = delete;
        /** Deletes the second audio input, the first, then the device object. */
        ~DeviceSlot();
    };

    /** Returns the newest firmware the catalogue offers for a product id. */
    using AvailableFirmware = std::function<FirmwareVersion (uint16_t productId)>;

    static constexpr int slotCount = 32;
    /** Timer of the transmitter settings check. */
    static constexpr int transmitterCheckTimerId = slotCount;
    /** Timer of the 500 ms drive watch. */
    static constexpr int driveWatchTimerId = 33;
    /** Timer of the check of the switchers held over a lost link. */
    static constexpr int switcherHoldTimerId = 34;
    /** How long the slot of a switcher that discovery lost, with its link down, is kept for
        its return, when it is the switcher named by holdSwitcherOnLinkLoss: long enough for
        a switcher that restarts. */
    static constexpr double switcherLinkHoldMs = 15000.0;

    /** Builds the 32 slots, follows the HID layer and switcher discovery and adds the HID
        devices already present. `suspended` is the application's flag; `availableFirmware`
        answers with the catalogue's newest version (none: updates are never offered);
        `unitReplyTimeoutMs` bounds each question asked of a unit at arrival. */
    Session (HidDevices& hidDevices, Property_Base<bool>& suspended, AvailableFirmware availableFirmware = {}, uint32_t unitReplyTimeoutMs = 2000);
    /** As above, with the catalogue of the engine's firmware updater answering for the
        available versions, and the device under update held from the updater's first
        state report until its end. While the catalogue awaits its manifests no HID device
        is taken in (what a device needs is decided from them); once they have arrived every
        present device without a slot is. */
    Session (HidDevices& hidDevices, GenericFirmwareUpdater& updater, Property_Base<bool>& suspended, uint32_t unitReplyTimeoutMs = 2000);
    ~Session() override;

    /** A device needs a firmware update before it can be used; it gets no slot. */
    sigslot::signal<BaseSessionInfo::UID> updateRequired;
    /** A newer firmware exists for a present device. */
    sigslot::signal<BaseSessionInfo::UID> updateAvailable;
    /** A slot was filled, emptied or re-attached, or its name changed. */
    sigslot::signal<BaseSessionInfo::UID> deviceListChanged;
    /** HID ids the session refuses; setting it removes their slots. */
    Property_Base<std::vector<int>> ignoredDeviceIds;
    /** Who holds the session paused. Each holds and releases only its own hold, so one
        ending (a resume from suspension, say) never lets devices in under another. */
    enum class PauseHolder
    {
        suspension = 0,     ///< the application is suspended
        factoryReset = 1,   ///< the factory reset window has the device to reset
        wirelessDiagnostics ///< the wireless diagnostics wizard has the units under test
    };

    /** True while any holder holds the session paused: arriving devices get no slot and the
        device objects let go of their units. Set through holdPause. */
    Property_Base<bool> paused{false};

    /** Takes or gives back one holder's pause. */
    void holdPause (PauseHolder holder, bool held);
    /** Returns whether the holder holds the session paused now. */
    bool isPauseHeldBy (PauseHolder holder) const;
    /** While true, arriving HID devices get no slot (a tool window or an update has them);
        when it turns false, every present device without a slot is taken in. */
    Property_Base<bool> devicesPaused{false};
    /** Keys of transmitters whose settings differ from their receiver's record. */
    Property_Base<std::vector<BaseSessionInfo::UID>> pendingTransmitterKeys;
    sigslot::signal<BaseSessionInfo::UID> transmitterAdded;
    /** A console arrived while another one has a slot; it gets none (one console at a time). */
    sigslot::signal<> multipleConsolesDetected;
    sigslot::signal<BaseSessionInfo::UID> transmitterRemoved;

    /** Returns the slot of a key, or a static default slot (the empty key, no objects). */
    DeviceSlot& getDeviceState (BaseSessionInfo::UID key);
    /** Returns a slot's console block, or a static default. */
    ConsoleState& getConsoleState (BaseSessionInfo::UID key);
    /** Returns a slot's Halvex and Brisko console block, or a static default. */
    HalvexConsoleState& getHalvexState (BaseSessionInfo::UID key);
    /** Returns a slot's streaming console block, or a static default. */
    QuelbyConsoleState& getQuelbyState (BaseSessionInfo::UID key);
    /** Returns a slot's storage drive path, or a static empty one. */
    Property_Base<juce::String>& getStorageDrivePath (BaseSessionInfo::UID key);
    /** Returns a slot's wireless block, or a static default. */
    WirelessState& getWirelessState (BaseSessionInfo::UID key);
    /** Returns a slot's switcher model, or the model of a static default switcher block. */
    ZantorInfo& getZantorInfo (BaseSessionInfo::UID key);
    /** Returns the picture-in-picture layouts of the switcher in the slot with the key, or
        a shared empty list when no slot holds a switcher under it. */
    const ZantorLayouts& findZantorLayouts (BaseSessionInfo::UID key) const;
    /** Returns the SFTP client of the switcher in the slot with the key, or a shared default
        client that is never enabled. */
    ZantorSFTPClient& findZantorSFTPClient (BaseSessionInfo::UID key);
    /** Returns the meters of the switcher in the slot with the key, or shared default
        meters that stay at zero. */
    ZantorMetersClient& findZantorMetersClient (BaseSessionInfo::UID key);
    /** Sets the ports, waits and login account of the switchers found from now on. */
    void setZantorSettings (const ZantorConnectionSettings& settings);
    /** Returns the switchers' connection settings last set, or the defaults. */
    const ZantorConnectionSettings& getZantorSettings() const;
    /** Names the switcher whose slot outlives a short loss of its link (the selected one;
        the empty key: none). A switcher leaves only when discovery has lost it and its link
        is down (in either order); this one then stays for switcherLinkHoldMs, its slot,
        model and page veiled by its device object's report while that opens the link again.
        Answering over its link, or seen again by discovery, it takes its slot up again. A
        hold already running goes on under another name. */
    void holdSwitcherOnLinkLoss (BaseSessionInfo::UID key);
    /** Ends the holds whose time is up: a switcher connected again meanwhile (a retry) is
        kept, the others leave as discovery said. Timer 34 calls it; tests that step the
        session's clock call it themselves. */
    void checkSwitcherHolds();
    /** Returns true while the key's slot is held over a lost link. */
    bool isSwitcherHeld (BaseSessionInfo::UID key) const;
    /** Returns the family record of the key's slot (made on first use), or the default
        slot's record, at its defaults, when no slot has the key or the key's class is not
        the record's (`Record::deviceClass`). */
    template <typename Record>
    Record& getFamilyRecord (BaseSessionInfo::UID key)
    {
        auto* slot = &getDeviceState (key);
        if (slot->uid.deviceClass != Record::deviceClass)
            slot = &getDeviceState (emptySessionKey);
        return slot->familyRecords.template get<Record>();
    }

    /** Returns the index of a key's slot, -1 when no slot has it (for diagnostics; pages
        hold keys, not indexes). */
    int findSlotIndex (BaseSessionInfo::UID key) const;

    /** Returns the keys of the present slots, by class then id. */
    std::vector<BaseSessionInfo::UID> getConnectedDeviceKeys() const;
    /** Returns true when the device's audio inputs are open (and a console is synced). */
    bool isDeviceReady (BaseSessionInfo::UID key) const;
    /** Returns true when the slot's wireless device object talks to its unit and has read it
        once since it attached (the unit's link is up and its values are known); false for a
        key without a slot or a device object that is not a wireless one. */
    bool isWirelessUnitReady (BaseSessionInfo::UID key) const;

    /** Puts a device into the first free slot and builds its object; nothing when all are used. */
    void addDevice (BaseSessionInfo::UID key);
    /** Empties the slot of a key. */
    void removeDevice (BaseSessionInfo::UID key);
    /** Runs the arrival handling for every HID device present. */
    void addAllHidDevices();

    /** The HID layer's arrival handler. */
    void onHidDeviceAdded (int deviceId);
    /** The HID layer's removal handler. */
    void onHidDeviceRemoved (int deviceId);

    /** Detaches the slot of a HID id (device object and audio inputs to -1) without freeing it. */
    void suspendDeviceId (int deviceId);
    /** Ends the hold of a HID id: re-attaches, re-adds or removes the device as it now is.
        A unit that must say whether it waits for an update stays detached until it has
        answered; then runs once that is done (at once when nobody had to be asked). */
    void resumeDeviceId (int deviceId, std::function<void()> then = {});
    /** Holds a HID id for the whole of a firmware update and detaches its slot. */
    void onUpdateStarted (int deviceId);
    /** Ends the hold of the device being updated. */
    void onUpdateFinished();
    /** Returns the ids held now. */
    const std::vector<int>& getHeldDeviceIds() const { return heldDeviceIds; }
    /** Returns true when the unit is known to need a firmware update before use: from its
        record, or from what it answered at its arrival. Never asks the unit; false while
        its answer is still out. */
    bool isKnownToNeedFirmwareUpdate (int deviceId) const;
    /** Returns true while a unit that arrived is still being asked whether it waits for an
        update (its arrival goes on once it has answered), or a window's question to a unit
        is still out. */
    bool isAskingArrivedUnits() const;
    /** Whether each present unit must be updated before use: the answers the arrivals
        asked for, kept until the unit leaves or is updated. The firmware window and the
        diagnostics ask here too, off the message thread, so that a unit is asked once. */
    FirmwareNeedAnswers& getFirmwareNeedAnswers() { return *firmwareNeeds; }
    /** Returns the ids whose settings are reset when their object is built again. */
    const std::vector<int>& getPostUpdateResetIds() const { return postUpdateResetIds; }

    /** Returns the console sync client the console objects use. */
    SyncMultiClient& getSyncClient() override { return *syncClient; }
    /** Returns the drive-path property of a console's slot by its 64-bit key (the pad assigner's look-up). */
    Property_Base<juce::String>& getConsoleDrivePath (uint64_t deviceKey) override { return getConsoleState (BaseSessionInfo::UID::fromUint64 (deviceKey)).drivePath; }
    /** Returns the switcher discovery. */
    ZantorDevices& getZantorDevices() { return *zantorDevices; }
    /** Returns the switchers' firmware updater. */
    ZantorFirmwareUpdater& getZantorFirmwareUpdater() { return *zantorUpdater; }
    /** Returns the camera gain preset table handed to the receivers. */
    const CameraGainTable& getCameraGainTable() const { return *cameraGainTable; }

    /** Keeps the console's network endpoint from the settings; nothing here depends on it. */
    void setConsoleEndpoint (const juce::String& host, int port);
    /** Returns the console's host as the settings gave it; empty when none was given. */
    const juce::String& getConsoleHost() const noexcept { return consoleHost; }
    /** Returns the console's port as the settings gave it; 0 when none was given. */
    int getConsolePort() const noexcept { return consolePort; }

    /** One look at the mounted drives (timer 33): each console claims its own drive, and every
        other drive with a console folder at its root gets a removable-drive slot (class 4). */
    void watchStorageDrives();
    /** Returns true when the drive watch has something to follow between mount table changes:
        a removable volume was mounted at the last look, or a console or removable-drive slot
        is in use. While it has not and the platform announces mount table changes, the
        watch looks only when told. */
    bool driveWatchNeedsPolling() const;
    /** Replaces the computer's drives and drive matcher with others (not owned; nullptr for
        the computer's own), as tests do. */
    void setStoragePlatform (Usb::Platform::Backend* backend, DriveMatcher* matcher);
    /** Replaces the computer's capture endpoints, which the audio inputs open, with others
        (not owned; nullptr for the computer's own), as tests do. */
    void setCaptureVolumePlatform (CaptureVolume::Platform::Backend* backend);

    /** Adds or removes the entry of a receiver's transmitter (index 0: class 19, 1: class
        20) as the receiver reports it; announced with transmitterAdded or transmitterRemoved. */
    void updateRxTransmitterEntry (bool present, int receiverId, int index);
    /** Returns true when the transmitter of an entry (class 19 or 20) runs firmware older than
        the known-firmware list's; false for any other key. */
    bool isTransmitterUpdateAvailable (BaseSessionInfo::UID key);
    /** Recomputes the keys of the entries whose settings differ from their transmitter's. */
    void updatePendingTransmitterKeys();
    /** The pages' apply: writes the entries' edited settings to their transmitters (empty
        keys: every pending entry) and waits for the transmitters to report back. */
    void syncTransmitterSettings (std::vector<BaseSessionInfo::UID> keys = {});
    /** The pages' discard: reloads the pending entries from their transmitters. */
    void applyReceiverSettingsToTransmitters();
    /** Timer 32: ends the apply of the entries whose transmitter reported back or ran out of time. */
    void checkTransmitterSync();
    /** Returns the keys whose settings are being applied now. */
    const std::vector<BaseSessionInfo::UID>& getApplyingTransmitterKeys() const { return applyingTransmitterKeys; }

    /** Follows the storage state of a USB transmitter's slot: 1 starts the switch to
        mass-storage mode, 0 returns the unit to its normal mode, 2 gives up. */
    void onMassStorageStateChanged (MassStorageState state, int slotIndex);
    /** One step of a slot's switch to mass-storage mode (the slot's 500 ms timer). */
    void onMassStorageTimer (int slotIndex);
    /** Holds a HID id (once): its removals and arrivals are left to whoever holds it. */
    void holdDeviceId (int deviceId);
    /** Replaces the clock that times the apply and storage steps and the switcher objects
        made after the call, as tests do. */
    void setClock (Clock& newClock) { clock = &newClock; }

    /** Runs the per-slot, transmitter-check, drive-watch and switcher-hold timers. */
    void timerCallback (int timerId) override;

    /** Returns the local time as seconds since 1970 (UTC seconds plus the local offset). */
    static uint32_t localTimeSeconds();

private:
    /** A mount table change: one look at the drives. */
    void handleAsyncUpdate() override;
    /** Follows the mount table changes of the current storage platform, if it announces them. */
    void followVolumeChanges();
    /** Starts the drive watch's timer when it needs polling, stops it when it does not. */
    void updateDriveWatchTimer();

    DeviceSlot* findSlot (BaseSessionInfo::UID key);
    const DeviceSlot* findSlot (BaseSessionInfo::UID key) const;
    int findFirstSlotWithId (int deviceId) const;
    /** Returns true when a slot holds a console (classes 1 to 3). */
    bool hasConsoleSlot() const;
    int findFreeSlot() const;
    int indexOf (const DeviceSlot& slot) const;

    /** The steps of resumeDeviceId after the hold is dropped, run again once the unit answered. */
    void continueResume (int deviceId, std::function<void()> then);
    /** Re-attaches, re-adds or removes a unit whose hold ended, by whether it needs an update. */
    void reattach (int deviceId, bool needsUpdate);
    bool createDeviceForSlot (DeviceSlot& slot);
    void bindSlot (DeviceSlot& slot, int slotIndex);
    /** Announces `key` on a later turn of the message loop, when its slot is still present. */
    void announceListChangeLater (BaseSessionInfo::UID key);
    void resetSlot (DeviceSlot& slot);
    void setAttachId (DeviceSlot& slot, int attachId);
    void removeSlotsWithId (int deviceId);
    /** Makes the next drive watch look at every drive afresh, even when none changed. */
    void forgetDriveLists();

    void onIgnoredIdsChanged (const std::vector<int>& ids);
    void onPausedChanged (bool isPaused);
    void onDevicesPausedChanged (bool isPaused);
    /** Takes in every present HID device without a slot, unless arrivals are held. */
    void takeInPresentDevices();
    /** True while arriving HID devices get no slot. */
    bool isIntakeHeld() const;
    Session (HidDevices& hidDevices, Property_Base<bool>& suspended, AvailableFirmware availableFirmware, uint32_t unitReplyTimeoutMs,
             FirmwareDataOTA* awaitedCatalogue);
    void onApplicationSuspended (bool isSuspended);
    void applySuspension (bool isSuspended);
    std::array<bool, 3> pauseHolds{};

    void connectTransmitterEntries (DeviceSlot& receiverSlot, int slotIndex);
    void dropTransmitterEntries (int receiverId);
    void recheckTransmitterFirmware (int receiverId, int index);
    void restartTransmittersOnUsb();
    uint64_t nowMs() const;

    void onButtonModeChanged (int slotIndex, WirelessDevice::ButtonModeType mode);
    void onRecordingModeChanged (int slotIndex, WirelessTxDevice::RecordingModeType mode);
    uint16_t deviceTypeIdOf (int slotIndex) const;

    void onZantorAdded (uint32_t discoveryKey);
    void onZantorRemoved (uint32_t discoveryKey);
    void onZantorNameChanged (uint32_t discoveryKey);
    void onZantorDetailsChanged (uint32_t discoveryKey);
    /** Empties a switcher's slot and reports the change. */
    void removeSwitcherSlot (DeviceSlot& slot);
    /** Forgets the hold of a key, if any. */
    void endSwitcherHold (BaseSessionInfo::UID key);

    HidDevices& hidDevices;
    Property_Base<bool>& suspended;
    AvailableFirmware availableFirmware;
    FirmwareDataOTA* const catalogue; // may await its manifests; null: never
    uint32_t unitReplyTimeoutMs;
    /** Whether each unit waits for an update, asked once per arrival off the message thread. */
    std::unique_ptr<FirmwareNeedAnswers> firmwareNeeds;

    std::vector<int> heldDeviceIds;
    std::vector<int> postUpdateResetIds;
    std::vector<BaseSessionInfo::UID> applyingTransmitterKeys;
    bool quiet = false;
    std::vector<uint64_t> firstSeenMs;
    Clock* clock = &Clock::system();

    std::unique_ptr<CameraGainTable> cameraGainTable;
    std::unique_ptr<SyncMultiClient> syncClient;
    juce::String consoleHost;
    int consolePort = 0;
    std::vector<juce::String> consoleDrives, padsDrives;
    Usb::Platform::Backend* storageBackend = nullptr; ///< nullptr: the computer's
    DriveMatcher* driveMatcher = nullptr;             ///< nullptr: the computer's
    std::unique_ptr<ChangeWatch> volumeWatch;         ///< nullptr: the drive watch polls
    bool removableVolumesMounted = true;              ///< at the last look; true until the first
    std::unique_ptr<ZantorDevices> zantorDevices;
    std::unique_ptr<ZantorConnectionSettings> zantorSettings;
    std::unique_ptr<ZantorFirmwareUpdater> zantorUpdater;
    /** The switcher held over a lost link, and the holds running, each until its time. */
    BaseSessionInfo::UID switcherHeldOnLoss{};
    struct SwitcherHold
    {
        BaseSessionInfo::UID key;
        double untilMs = 0.0;
    };
    std::vector<SwitcherHold> switcherHolds;
    std::vector<DeviceSlot> slots;
    std::vector<uint64_t> timerStartMs;
    int updatingDeviceId = -1;

    /** Per slot: the links between its records and its device object, dropped on reset. */
    std::vector<std::vector<sigslot::scoped_connection>> slotBindings;
    /** Per slot: the USB product id of the device in it (0 for none). */
    std::vector<uint16_t> slotProductIds;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Session)
};
