#include "core/Session.h"

#include "core/DeviceClasses.h"
#include "core/DeviceFactory.h"
#include "core/DeviceRegistry.h"
#include "core/PostUpdateReset.h"
#include "core/SessionBindings.h"
#include "core/SessionWirelessBindings.h"
#include "devices/FirmwareNeedAnswers.h"
#include "devices/HidRequests.h"
#include "devices/KnownFirmware.h"
#include "devices/WirelessDevice.h"
#include "devices/WirelessTxThruDevice.h"
#include "devices/console/SyncTreeDevice.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "sync/SyncMultiClient.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"
#include "update/ZantorFirmwareUpdater.h"

#include <algorithm>
#include <ctime>

namespace
{
bool contains (const std::vector<int>& ids, int id)
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}

void addOnce (std::vector<int>& ids, int id)
{
    if (!contains (ids, id))
        ids.push_back (id);
}

bool isPellan2Transmitter (uint16_t deviceTypeId)
{
    return isLineTransmitter (deviceTypeId, WirelessLine::pellan2);
}
} // namespace

//==============================================================================
Session::DeviceSlot::~DeviceSlot()
{
    audioInputs[1].reset();
    audioInputs[0].reset();
    device.reset();
}

//==============================================================================
Session::Session (HidDevices& hid, Property_Base<bool>& suspendedFlag, AvailableFirmware available, uint32_t replyTimeoutMs)
    : Session (hid, suspendedFlag, std::move (available), replyTimeoutMs, nullptr)
{
}

Session::Session (HidDevices& hid, Property_Base<bool>& suspendedFlag, AvailableFirmware available, uint32_t replyTimeoutMs, FirmwareDataOTA* awaitedCatalogue)
    : hidDevices (hid)
    , suspended (suspendedFlag)
    , availableFirmware (std::move (available))
    , catalogue (awaitedCatalogue)
    , unitReplyTimeoutMs (replyTimeoutMs)
    , firmwareNeeds (std::make_unique<FirmwareNeedAnswers> (hid, replyTimeoutMs))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    cameraGainTable = std::make_unique<CameraGainTable> (loadCameraGainTable());
    syncClient = std::make_unique<SyncMultiClient>();
    zantorDevices = std::make_unique<ZantorDevices>();
    zantorUpdater = std::make_unique<ZantorFirmwareUpdater> (*zantorDevices);

    // Every slot is built here, once; the vector may move earlier slots while it grows,
    // which is harmless because nothing is bound to a slot before a device arrives.
    for (int i = 0; i < slotCount; ++i)
    {
        DeviceSlot scratch;
        slots.push_back (std::move (scratch));
        slots.back().audioInputs[0] = std::make_unique<CommsInputDevice> (hidDevices);
        slots.back().audioInputs[1] = std::make_unique<CommsInputDevice> (hidDevices);
        firstSeenMs.push_back (0);
        timerStartMs.push_back (0);
    }
    timerStartMs.push_back (0);
    slotBindings.resize ((size_t)slotCount);
    slotProductIds.resize ((size_t)slotCount, 0);

    connections.emplace_back (ignoredDeviceIds.changed.connect ([this] (const std::vector<int>& ids)
                                                                { onIgnoredIdsChanged (ids); }));
    connections.emplace_back (paused.changed.connect ([this] (bool p)
                                                      { onPausedChanged (p); }));
    connections.emplace_back (devicesPaused.changed.connect ([this] (bool p)
                                                             { onDevicesPausedChanged (p); }));
    connections.emplace_back (hidDevices.deviceAdded.connect ([this] (int id)
                                                              { onHidDeviceAdded (id); }));
    connections.emplace_back (hidDevices.deviceRemoved.connect ([this] (int id)
                                                                {
                                                                    // Its next arrival asks again.
                                                                    firmwareNeeds->forget (id);
                                                                    onHidDeviceRemoved (id); }));
    connections.emplace_back (suspended.changed.connect ([this] (bool s)
                                                         { onApplicationSuspended (s); }));
    if (catalogue != nullptr)
        connections.emplace_back (catalogue->manifestsArrived.connect ([this]
                                                                       { takeInPresentDevices(); }));

    onApplicationSuspended (suspended.get());

    // The drive watch looks first after 500 ms, as always; from then on it polls only while
    // it has something to follow (see driveWatchNeedsPolling).
    followVolumeChanges();
    startTimer (driveWatchTimerId, 500);
    connections.emplace_back (deviceListChanged.connect ([this] (BaseSessionInfo::UID)
                                                         { updateDriveWatchTimer(); }));

    connections.emplace_back (zantorDevices->deviceAdded.connect ([this] (uint32_t k)
                                                                  { onZantorAdded (k); }));
    connections.emplace_back (zantorDevices->deviceRemoved.connect ([this] (uint32_t k)
                                                                    { onZantorRemoved (k); }));
    connections.emplace_back (zantorDevices->nameChanged.connect ([this] (uint32_t k)
                                                                  { onZantorNameChanged (k); }));
    connections.emplace_back (zantorDevices->detailsChanged.connect ([this] (uint32_t k)
                                                                     { onZantorDetailsChanged (k); }));

    addAllHidDevices();
}

Session::Session (HidDevices& hid, GenericFirmwareUpdater& updater, Property_Base<bool>& suspendedFlag, uint32_t replyTimeoutMs)
    : Session (
          hid, suspendedFlag, [&updater] (uint16_t productId)
          { return updater.getFirmwareData().getAvailableVersion (productId); },
          replyTimeoutMs, &updater.getFirmwareData())
{
    // The updater reports a state as it starts and whenever it moves on; holding is
    // idempotent, so every report may hold the device it works on.
    connections.emplace_back (updater.stateChanged.connect ([this, &updater] (FirmwareUpdater::State)
                                                            { onUpdateStarted (updater.deviceId.get()); }));
    connections.emplace_back (updater.finished.connect ([this] (FirmwareUpdater::State)
                                                        { onUpdateFinished(); }));
}

Session::~Session()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    volumeWatch.reset();
    cancelPendingUpdate();
    stopTimer (driveWatchTimerId);
    stopTimer (switcherHoldTimerId);
    connections.clear();
    restartTransmittersOnUsb();

    // Drop the links before the objects on either side go.
    for (size_t i = 0; i < slots.size(); ++i)
        unbindSlot (slots[i], slotBindings[i]);

    cameraGainTable.reset();
    slots.clear();
    zantorUpdater.reset();
    zantorDevices.reset();
    syncClient.reset();
}

//==============================================================================
namespace
{
/** The record every look-up answers for an unknown key, whole or by family: one record, so
    that a page reading a family's block and one reading the whole slot see the same values.
    Its properties refuse every store, those in lists of their own included: a page that
    writes before it is bound, or after its device left, then changes nothing another page
    shows. */
Session::DeviceSlot& sessionDefaultSlot()
{
    static Session::DeviceSlot& slot = []() -> Session::DeviceSlot&
    {
        static Session::DeviceSlot made;
        refuseStoresWithin (&made, sizeof (made));
        // The family blocks made on first use live outside the slot: made here, refused too.
        refuseStoresWithin (&*made.halvex, sizeof (HalvexConsoleState));
        refuseStoresWithin (&*made.quelby, sizeof (QuelbyConsoleState));
        refuseStoresWithin (&*made.zantor, sizeof (ZantorSlotState));
        made.familyRecords.refuseStoresInRecordsMade();
        // The masks live outside the record; their lists are made once and never resized.
        auto& audio = made.zantor->info.audioSettings;
        for (auto* masks : {&audio.sceneAudioMasks, &audio.mediaAudioMasks, &audio.inputAudioMasks})
            refuseStoresWithin (masks->data(), masks->size() * sizeof (masks->front()));
        return made;
    }();
    return slot;
}
} // namespace

Session::DeviceSlot* Session::findSlot (BaseSessionInfo::UID key)
{
    // The empty key is what a free slot holds, not a device: it names no slot, or a page
    // following no device would write into the slot the next device is given.
    if (key == emptySessionKey)
        return nullptr;

    for (auto& slot : slots)
        if (slot.uid.id == key.id && slot.uid.deviceClass == key.deviceClass)
            return &slot;
    return nullptr;
}

const Session::DeviceSlot* Session::findSlot (BaseSessionInfo::UID key) const
{
    return const_cast<Session*> (this)->findSlot (key);
}

int Session::findSlotIndex (BaseSessionInfo::UID key) const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // By key alone: for the empty key this is the first free slot.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].uid == key)
            return (int)i;
    return -1;
}

int Session::findFirstSlotWithId (int deviceId) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].uid.id == deviceId && slots[i].uid != emptySessionKey)
            return (int)i;
    return -1;
}

bool Session::hasConsoleSlot() const
{
    return std::any_of (slots.begin(), slots.end(), [] (const DeviceSlot& slot)
                        { return DeviceClass::isConsole (slot.uid.deviceClass) && slot.uid != emptySessionKey; });
}

int Session::findFreeSlot() const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].uid == emptySessionKey)
            return (int)i;
    return -1;
}

int Session::indexOf (const DeviceSlot& slot) const
{
    return (int)(&slot - slots.data());
}

Session::DeviceSlot& Session::getDeviceState (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        return *slot;
    return sessionDefaultSlot();
}

ConsoleState& Session::getConsoleState (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        return slot->console;
    return sessionDefaultSlot().console;
}

HalvexConsoleState& Session::getHalvexState (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        return *slot->halvex;
    return *sessionDefaultSlot().halvex;
}

QuelbyConsoleState& Session::getQuelbyState (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        return *slot->quelby;
    return *sessionDefaultSlot().quelby;
}

Property_Base<juce::String>& Session::getStorageDrivePath (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        return slot->storageDrivePath;
    return sessionDefaultSlot().storageDrivePath;
}

WirelessState& Session::getWirelessState (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        return slot->wireless;
    return sessionDefaultSlot().wireless;
}

ZantorInfo& Session::getZantorInfo (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        return slot->zantor->info;
    return sessionDefaultSlot().zantor->info;
}

const ZantorLayouts& Session::findZantorLayouts (BaseSessionInfo::UID key) const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (const auto* slot = findSlot (key))
        if (const auto* zantor = dynamic_cast<const Zantor*> (slot->device.get()))
            return *zantor;
    static const ZantorLayouts empty;
    return empty;
}

ZantorSFTPClient& Session::findZantorSFTPClient (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        if (auto* zantor = dynamic_cast<Zantor*> (slot->device.get()))
            return *zantor;
    static ZantorSFTPClient unconnected;
    return unconnected;
}

ZantorMetersClient& Session::findZantorMetersClient (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (auto* slot = findSlot (key))
        if (auto* zantor = dynamic_cast<Zantor*> (slot->device.get()))
            return *zantor;
    static ZantorMetersClient silent;
    static const bool refusing = refuseStoresWithin (&silent, sizeof (silent));
    juce::ignoreUnused (refusing);
    return silent;
}

void Session::setZantorSettings (const ZantorConnectionSettings& settings)
{
    zantorSettings = std::make_unique<ZantorConnectionSettings> (settings);
    // The firmware updater reaches switchers the same way, on connections of its own.
    zantorUpdater->setConnectionSettings (settings);
}

const ZantorConnectionSettings& Session::getZantorSettings() const
{
    static const ZantorConnectionSettings defaults;
    return zantorSettings != nullptr ? *zantorSettings : defaults;
}

std::vector<BaseSessionInfo::UID> Session::getConnectedDeviceKeys() const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    std::vector<BaseSessionInfo::UID> keys;
    for (const auto& slot : slots)
        if (slot.present.get())
            keys.push_back (slot.uid);

    std::sort (keys.begin(), keys.end(), [] (const auto& a, const auto& b)
               { return (int32_t)a.deviceClass != (int32_t)b.deviceClass ? (int32_t)a.deviceClass < (int32_t)b.deviceClass
                                                                         : a.id < b.id; });
    return keys;
}

bool Session::isDeviceReady (BaseSessionInfo::UID key) const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto* slot = findSlot (key);
    if (slot == nullptr)
        return false;

    auto inputReady = [] (const CommsInputDevice& input)
    { return input.commsTarget.get() != -1 && input.isOpen(); };

    if (!inputReady (*slot->audioInputs[0]))
        return false;
    if (hasTwoAudioInputs (key.deviceClass) && !inputReady (*slot->audioInputs[1]))
        return false;
    if (DeviceClass::isConsole (key.deviceClass) && !slot->console.connected.get())
        return false;
    return true;
}

bool Session::isWirelessUnitReady (BaseSessionInfo::UID key) const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto* slot = findSlot (key);
    const auto* wireless = slot != nullptr ? dynamic_cast<const WirelessDevice*> (slot->device.get()) : nullptr;
    return wireless != nullptr && wireless->unitId() != -1 && wireless->isInitialUpdateDone();
}

void Session::setCaptureVolumePlatform (CaptureVolume::Platform::Backend* backend)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto& chosen = backend != nullptr ? *backend : CaptureVolume::Platform::Backend::system();
    for (auto& slot : slots)
        for (auto& input : slot.audioInputs)
            input->setBackend (chosen);
}

void Session::setConsoleEndpoint (const juce::String& host, int port)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    consoleHost = host;
    consolePort = port;
}

//==============================================================================
void Session::addAllHidDevices()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (auto id : hidDevices.getDeviceIds())
        onHidDeviceAdded (id);
}

void Session::onHidDeviceAdded (int deviceId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (isIntakeHeld())
        return;

    const auto info = hidDevices.getDeviceInfo (deviceId);
    if (!info.has_value())
        return;

    const int slotIndex = findFirstSlotWithId (deviceId);
    const auto key = makeDeviceKey (info->productId, deviceId);

    if (contains (heldDeviceIds, deviceId))
    {
        // A held transmitter that was exposing its storage and came back without a drive
        // is told to restart into storage mode again.
        if (DeviceClass::isTransmitter (key.deviceClass) && slotIndex >= 0)
        {
            const auto& w = slots[(size_t)slotIndex].wireless;
            if (w.storageState.get() == massStorageMounting && w.storagePath.get().isEmpty() && !w.nestraPresent.get())
                sendRestartCommand (hidDevices, deviceId, true);
        }
        return;
    }

    if (contains (ignoredDeviceIds.get(), deviceId))
        return;

    // A unit that must be asked itself is asked on a thread of its own; its arrival goes on
    // once the answer is back.
    const auto needsUpdate = firmwareNeeds->known (deviceId);
    if (!needsUpdate.has_value())
    {
        firmwareNeeds->ask (deviceId, [this, deviceId]
                            { onHidDeviceAdded (deviceId); });
        return;
    }
    if (*needsUpdate)
    {
        updateRequired (key);
        return;
    }

    const auto current = hidDevices.getDeviceInfo (deviceId);
    if (!current.has_value())
        return;

    FirmwareVersion available{0, 0, 0};
    if (availableFirmware)
        available = availableFirmware (current->productId);

    const auto version = firmwareVersionOf (*current);
    const auto* model = findModel (current->productId);
    const bool comparable = model == nullptr || !model->firstComparableFirmware.has_value() || version >= *model->firstComparableFirmware;
    if (comparable && findKnownFirmware (*current).has_value() && version < available)
        updateAvailable (key);

    if (slotIndex < 0 && findFirstSlotWithId (deviceId) < 0)
    {
        // The pages follow one console; a second one waits, unlisted, until the first leaves
        // (its removal looks at the present devices again).
        if (DeviceClass::isConsole (key.deviceClass) && hasConsoleSlot())
        {
            multipleConsolesDetected();
            return;
        }
        addDevice (key);
    }
}

void Session::addDevice (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (DeviceClass::isRelayedTransmitter (key.deviceClass) && isTransmitterUpdateAvailable (key))
    {
        updateRequired (key);
        return;
    }

    const int index = findFreeSlot();
    if (index < 0)
        return;

    auto& slot = slots[(size_t)index];
    slot.uid = key;
    if (createDeviceForSlot (slot))
    {
        if (!quiet)
            deviceListChanged (key);
    }
    else
    {
        // The device left before it could be built: free the slot again instead of leaving
        // it taken by a key that nothing will ever remove.
        slot.uid = emptySessionKey;
    }
}

void Session::onHidDeviceRemoved (int deviceId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (contains (heldDeviceIds, deviceId))
        return;
    removeSlotsWithId (deviceId);
}

void Session::removeSlotsWithId (int deviceId)
{
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const auto key = slots[i].uid;
        if (DeviceClass::isRelayedTransmitter (key.deviceClass))
            continue;

        if (key.id == deviceId && key != emptySessionKey)
            removeDevice (key);

        // A console's drive and its HID interface share the device: look again at what is
        // present (devices already in a slot are not added twice).
        if (DeviceClass::isConsole (key.deviceClass))
            addAllHidDevices();
    }
}

void Session::removeDevice (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto* slot = findSlot (key);
    if (slot == nullptr || key == emptySessionKey)
        return;

    resetSlot (*slot);
    if (!quiet)
        deviceListChanged (key);
}

//==============================================================================
bool Session::createDeviceForSlot (DeviceSlot& slot)
{
    const auto info = hidDevices.getDeviceInfo (slot.uid.id);
    if (!info.has_value())
        return false;

    const int index = indexOf (slot);
    const auto deviceClass = slot.uid.deviceClass;

    slot.name.set (info->name);
    slot.serialNumber = info->serialNumber;
    slot.firmwareVersion = firmwareVersionOf (*info);
    unbindSlot (slot, slotBindings[(size_t)index]);
    slot.device.reset();
    slotProductIds[(size_t)index] = info->productId;

    const int attachId = suspended.get() ? -1 : slot.uid.id;

    // A device updated from an old firmware is put back to known settings once: Wendro
    // objects before they attach (the command goes out on attach), the others after.
    const int resetLookupId = postUpdateResetLookupId (deviceClass, slot.uid.id, slot.serialNumber);
    const auto reset = contains (postUpdateResetIds, resetLookupId) ? postUpdateResetFor (deviceClass) : PostUpdateReset::none;

    DeviceFactoryContext context{hidDevices, *syncClient, *cameraGainTable};
    if (auto object = constructDeviceObject (deviceClass, context))
    {
        if (reset == PostUpdateReset::commandOnAttach)
            applyPostUpdateReset (*object, reset);
        object->commsTarget.set (attachId);
        if (reset != PostUpdateReset::commandOnAttach)
            applyPostUpdateReset (*object, reset);
        slot.device = std::move (object);

        // A receiver reads its unit before it is bound, so the slot starts from the unit's
        // values; a transmitter starts polling once bound. Both are bound before the
        // wireless reset below, so the reset's clock reaches the object.
        auto* wireless = dynamic_cast<WirelessDevice*> (slot.device.get());
        if (wireless != nullptr && DeviceClass::isReceiver (deviceClass))
            wireless->pollingEnabled.set (true);
        bindDeviceToSlot (slot, slotBindings[(size_t)index]);
        if (wireless != nullptr && DeviceClass::isTransmitter (deviceClass))
            wireless->pollingEnabled.set (true);

        // A new console may own a drive that is listed already: forget the lists, so the
        // next drive watch looks at every drive again and lets it claim its own.
        if (DeviceClass::isConsole (deviceClass))
        {
            forgetDriveLists();

            // It claims a drive only while active: one switched on later does the same then.
            if (auto* console = dynamic_cast<SyncTreeDevice*> (slot.device.get()))
                slotBindings[(size_t)index].emplace_back (console->active.changed.connect ([this] (bool on)
                                                                                           { if (on) forgetDriveLists(); }));
        }
    }
    else if (DeviceClass::isRelayedTransmitter (deviceClass))
    {
        // A transmitter seen through its receiver mirrors the receiver's transmitter object.
        if (auto* transmitter = findRelayedTransmitter (*this, slot.uid.id, deviceClass == DeviceClass::relayedTx1 ? 0 : 1))
        {
            bindTransmitterEntry (slot, *transmitter, slotBindings[(size_t)index], {pendingTransmitterKeys, applyingTransmitterKeys});
            slot.serialNumber = transmitter->serialText.get();
            slot.firmwareVersion = transmitter->firmwareVersion.get();
        }
    }

    postUpdateResetIds.erase (std::remove (postUpdateResetIds.begin(), postUpdateResetIds.end(), resetLookupId),
                              postUpdateResetIds.end());

    slot.present.set (true);

    if (DeviceClass::isWireless (deviceClass))
    {
        slot.wireless.storageState.set (massStorageNone);
        slot.wireless.storagePath.set ({});
        slot.wireless.storageActive = false;
        slot.wireless.parameter7.set (false);
        slot.wireless.deviceTime.set (localTimeSeconds());
    }

    auto& input1 = *slot.audioInputs[0];
    input1.channel.set (hasTwoAudioInputs (deviceClass) ? 1 : 0);
    input1.commsTarget.set (attachId);
    if (reset == PostUpdateReset::arvolaDefaults)
        input1.levelDb.set (arvolaResetInputLevelDb);
    if (hasTwoAudioInputs (deviceClass))
    {
        auto& input2 = *slot.audioInputs[1];
        input2.channel.set (2);
        input2.commsTarget.set (attachId);
    }

    bindSlot (slot, index);
    return true;
}

void Session::bindSlot (DeviceSlot& slot, int slotIndex)
{
    auto& links = slotBindings[(size_t)slotIndex];
    const auto deviceClass = slot.uid.deviceClass;

    bindAudioInput (slot.audioInput, *slot.audioInputs[0], links);
    if (hasTwoAudioInputs (deviceClass))
        bindAudioInput (slot.audioInput2, *slot.audioInputs[1], links);

    // A USB transmitter follows its storage state (the Ostrel transmitter has no storage);
    // connected after the factory reset the state, so that reset starts nothing.
    if (DeviceClass::hasStorage (deviceClass))
        links.emplace_back (slot.wireless.storageState.changed.connect ([this, slotIndex] (MassStorageState state)
                                                                        { onMassStorageStateChanged (state, slotIndex); }));

    if (DeviceClass::isReceiver (deviceClass))
        connectTransmitterEntries (slot, slotIndex);

    // Whether a unit sits in its charging case is known only once its first read is in,
    // after the unit was announced: where it is listed (in its case's tile, or not at all)
    // and how it is handled (a docked transmitter goes to mass storage) change then, so the
    // list is announced again. On a later turn: never inside the unit's own delivery.
    if (DeviceClass::docksInCase (deviceClass))
        links.emplace_back (slot.wireless.nestraPresent.changed.connect ([this, key = slot.uid] (bool)
                                                                         { announceListChangeLater (key); }));

    // Transmitter entries get these rules from their own binding.
    if (DeviceClass::isTransmitter (deviceClass))
    {
        links.emplace_back (slot.wireless.buttonMode.changed.connect ([this, slotIndex] (WirelessDevice::ButtonModeType m)
                                                                      { onButtonModeChanged (slotIndex, m); }));
        links.emplace_back (slot.wireless.recordingMode.changed.connect ([this, slotIndex] (WirelessTxDevice::RecordingModeType m)
                                                                         { onRecordingModeChanged (slotIndex, m); }));
    }
}

void Session::announceListChangeLater (BaseSessionInfo::UID key)
{
    juce::MessageManager::callAsync ([weak = juce::WeakReference<Session> (this), key]
                                     {
                                         auto* session = weak.get();
                                         auto* slot = session != nullptr ? session->findSlot (key) : nullptr;
                                         if (slot != nullptr && slot->present.get() && !session->quiet)
                                             session->deviceListChanged (key); });
}

void Session::resetSlot (DeviceSlot& slot)
{
    const int index = indexOf (slot);
    const auto deviceClass = slot.uid.deviceClass;

    if (DeviceClass::isConsole (deviceClass))
        forgetDriveLists();

    // Links first, so that nothing writes into the slot while the object goes.
    unbindSlot (slot, slotBindings[(size_t)index]);
    // A receiver's entries are bound to its transmitter objects: they go before the object.
    if (DeviceClass::isReceiver (deviceClass))
        dropTransmitterEntries (slot.uid.id);
    slot.device.reset();
    slot.present.set (false);

    if (DeviceClass::isWireless (deviceClass))
    {
        slot.wireless.storageState.set (massStorageNone);
        slot.wireless.storagePath.set ({});
        slot.wireless.storageActive = false;
        slot.wireless.parameter7.set (false);
    }

    if (DeviceClass::docksAsCaseReceiver (deviceClass))
    {
        slot.wireless.nestraPresent.set (false);
        slot.wireless.nestraId.set ({});
    }

    if (DeviceClass::isConsole (deviceClass))
    {
        // The transfer mode a console reports when it is gone: 5 for the Halvex family,
        // 6 for the streaming console.
        slot.console.driveMode.set (false);
        slot.console.transferMode.set ((TransferModeType)(deviceClass == DeviceClass::quelby ? 6 : 5));
        slot.console.drivePath.set ({});
        if (deviceClass == DeviceClass::quelby)
            slot.console.multitrackMode.set ((OutputMultiModeType)0);
    }

    slot.audioInputs[0]->commsTarget.set (-1);
    if (hasTwoAudioInputs (deviceClass))
        slot.audioInputs[1]->commsTarget.set (-1);

    // A storage switch in progress ends with the slot; the next device starts afresh.
    stopTimer (index);
    firstSeenMs[(size_t)index] = 0;

    slotProductIds[(size_t)index] = 0;
    slot.uid = emptySessionKey;
}

void Session::setAttachId (DeviceSlot& slot, int attachId)
{
    if (slot.device != nullptr)
        slot.device->commsTarget.set (attachId);
    slot.audioInputs[0]->commsTarget.set (attachId);
    if (hasTwoAudioInputs (slot.uid.deviceClass))
        slot.audioInputs[1]->commsTarget.set (attachId);
}

//==============================================================================
void Session::suspendDeviceId (int deviceId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const int index = findFirstSlotWithId (deviceId);
    if (index < 0)
        return;
    // Property sets that change nothing emit nothing, so "only when not already -1" holds.
    setAttachId (slots[(size_t)index], -1);
}

void Session::resumeDeviceId (int deviceId, std::function<void()> then)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    heldDeviceIds.erase (std::remove (heldDeviceIds.begin(), heldDeviceIds.end(), deviceId), heldDeviceIds.end());
    // The unit comes back from an update: what it said before no longer holds.
    firmwareNeeds->forget (deviceId);
    continueResume (deviceId, std::move (then));
}

void Session::continueResume (int deviceId, std::function<void()> then)
{
    const auto needsUpdate = contains (hidDevices.getDeviceIds(), deviceId) ? firmwareNeeds->known (deviceId) : std::optional<bool>{false};
    if (!needsUpdate.has_value())
    {
        // The unit stays detached until it has answered.
        firmwareNeeds->ask (deviceId, [this, deviceId, then = std::move (then)]() mutable
                            { continueResume (deviceId, std::move (then)); });
        return;
    }
    reattach (deviceId, *needsUpdate);
    if (then)
        then();
}

void Session::reattach (int deviceId, bool needsUpdate)
{
    if (!contains (hidDevices.getDeviceIds(), deviceId))
    {
        onHidDeviceRemoved (deviceId);
        return;
    }

    if (needsUpdate)
    {
        onHidDeviceRemoved (deviceId);
        onHidDeviceAdded (deviceId);
        return;
    }

    const int index = findFirstSlotWithId (deviceId);
    if (index < 0)
    {
        onHidDeviceAdded (deviceId);
        return;
    }

    auto& slot = slots[(size_t)index];
    // A Wendro that comes back from its hold reads its unit again on attach.
    if (slot.device != nullptr)
        applyPostUpdateReset (*slot.device, PostUpdateReset::commandOnAttach);
    setAttachId (slot, deviceId);
    if (auto info = hidDevices.getDeviceInfo (deviceId))
        slot.firmwareVersion = firmwareVersionOf (*info);
    deviceListChanged (slot.uid);
}

bool Session::isKnownToNeedFirmwareUpdate (int deviceId) const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    return firmwareNeeds->known (deviceId).value_or (false);
}

bool Session::isAskingArrivedUnits() const
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    return firmwareNeeds->isAsking();
}

void Session::onUpdateStarted (int deviceId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (paused.get())
        return;

    // An answer still out, or a resume waiting for one, belongs to the unit before this update.
    firmwareNeeds->forget (deviceId);
    addOnce (heldDeviceIds, deviceId);
    updatingDeviceId = deviceId;
    if (auto info = hidDevices.getDeviceInfo (deviceId))
        if (needsPostUpdateReset (info->productId, firmwareVersionOf (*info)))
            addOnce (postUpdateResetIds, deviceId);
    suspendDeviceId (deviceId);
}

void Session::onUpdateFinished()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (paused.get())
        return;
    resumeDeviceId (updatingDeviceId);
    updatingDeviceId = -1;
}

//==============================================================================
void Session::onIgnoredIdsChanged (const std::vector<int>& ids)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (auto id : ids)
        if (!contains (heldDeviceIds, id))
            removeSlotsWithId (id);
}

void Session::onPausedChanged (bool isPaused)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (isPaused)
        return;

    const auto held = heldDeviceIds;
    for (auto id : hidDevices.getDeviceIds())
        if (findFirstSlotWithId (id) < 0)
            onHidDeviceAdded (id);

    for (auto id : held)
        resumeDeviceId (id);
}

void Session::onDevicesPausedChanged (bool isPaused)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (!isPaused)
        takeInPresentDevices();
}

bool Session::isIntakeHeld() const
{
    return paused.get() || devicesPaused.get() || (catalogue != nullptr && catalogue->areManifestsAwaited());
}

void Session::takeInPresentDevices()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (isIntakeHeld())
        return;
    for (auto id : hidDevices.getDeviceIds())
        if (findFirstSlotWithId (id) < 0)
            onHidDeviceAdded (id);
}

void Session::onApplicationSuspended (bool isSuspended)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Never inside the property's own notification: the step runs on a later turn.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<Session> (this), isSuspended]
                                     {
                                         if (auto* session = weak.get())
                                             session->applySuspension (isSuspended); });
}

void Session::applySuspension (bool isSuspended)
{
    for (auto& slot : slots)
        if (slot.present.get())
            setAttachId (slot, isSuspended ? -1 : slot.uid.id);
    holdPause (PauseHolder::suspension, isSuspended);
}

void Session::holdPause (PauseHolder holder, bool held)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    pauseHolds[(size_t)holder] = held;
    paused.set (std::any_of (pauseHolds.begin(), pauseHolds.end(), [] (bool h)
                             { return h; }));
}

bool Session::isPauseHeldBy (PauseHolder holder) const
{
    return pauseHolds[(size_t)holder];
}

//==============================================================================
uint16_t Session::deviceTypeIdOf (int slotIndex) const
{
    const auto& slot = slots[(size_t)slotIndex];
    if (DeviceClass::isRelayedTransmitter (slot.uid.deviceClass))
        return slot.wireless.transmitterTypeId.get();
    return slotProductIds[(size_t)slotIndex];
}

void Session::onButtonModeChanged (int slotIndex, WirelessDevice::ButtonModeType mode)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto& wireless = slots[(size_t)slotIndex].wireless;

    if (wireless.recordingMode.get() == WirelessTxDevice::recordingAlways || wireless.recordingMode.get() == WirelessTxDevice::recordingButton)
        wireless.recordEnable.set (1);

    if (!isPellan2Transmitter (deviceTypeIdOf (slotIndex)))
        return;

    if (mode == WirelessDevice::buttonRecord)
        wireless.recordingMode.set (WirelessTxDevice::recordingButton);
    else if (wireless.recordingMode.get() == WirelessTxDevice::recordingButton)
        wireless.recordingMode.set (WirelessTxDevice::recordingOff);
}

void Session::onRecordingModeChanged (int slotIndex, WirelessTxDevice::RecordingModeType mode)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto& wireless = slots[(size_t)slotIndex].wireless;

    if (mode == WirelessTxDevice::recordingAlways || mode == WirelessTxDevice::recordingButton)
        wireless.recordEnable.set (1);

    if (!isPellan2Transmitter (deviceTypeIdOf (slotIndex)))
        return;

    if (mode == WirelessTxDevice::recordingButton)
        wireless.buttonMode.set (WirelessDevice::buttonRecord);
    else if (wireless.buttonMode.get() == WirelessDevice::buttonRecord)
        wireless.buttonMode.set (WirelessDevice::buttonNone);
}

//==============================================================================
void Session::onZantorAdded (uint32_t discoveryKey)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const BaseSessionInfo::UID key{(int32_t)discoveryKey, DeviceClass::zantor};
    const auto record = zantorDevices->getDevice (discoveryKey);
    if (!record.has_value())
        return;

    if (auto* known = findSlot (key))
    {
        // Back from a lost link: it takes its slot, model and page up again.
        endSwitcherHold (key);
        if (!record->simulator && isZantorFirmwareOutdated (record->softwareVersion))
        {
            removeSwitcherSlot (*known);
            updateRequired (key);
            return;
        }
        known->name.set (record->name);
        known->zantor->ipAddress.set (record->address);
        known->zantor->transport.set ((ZantorTransportType)record->connectionKind);
        known->zantor->softwareVersion.set (record->softwareVersion);
        known->serialNumber = record->serialNumber;
        // Seen again: a lost link that is being opened again is tried at once; the selected
        // switcher that has no link is asked to connect again (the windows that follow it
        // hear of the connection through its flag).
        if (auto* switcher = dynamic_cast<Zantor*> (known->device.get()); switcher != nullptr && switcher->isRelinking())
            switcher->relinkNow();
        else if (key == switcherHeldOnLoss && !known->zantor->connected.get())
            known->zantor->connectRequested();
        return;
    }

    if (!record->simulator && isZantorFirmwareOutdated (record->softwareVersion))
    {
        updateRequired (key);
        return;
    }

    const int index = findFreeSlot();
    if (index < 0)
        return;
    auto& slot = slots[(size_t)index];
    slot.uid = key;
    slot.present.set (true);
    slot.name.set (record->name);
    slot.zantor->ipAddress.set (record->address);
    slot.zantor->transport.set ((ZantorTransportType)record->connectionKind);
    slot.zantor->softwareVersion.set (record->softwareVersion);
    slot.serialNumber = record->serialNumber;

    auto zantor = std::make_unique<Zantor> (hidDevices, zantorDevices.get(), zantorSettings != nullptr ? *zantorSettings : ZantorConnectionSettings{}, *clock);
    zantor->commsTarget.set (suspended.get() ? -1 : (int)discoveryKey);

    // Until the switcher answers, its model has no name; the link below copies the model's
    // name to the slot, so seed it with the name discovery reported instead of a blank tile.
    if (zantor->device.deviceName.get().isEmpty())
        zantor->device.deviceName.set (record->name);

    slot.device = std::move (zantor);
    bindDeviceToSlot (slot, slotBindings[(size_t)index]);
    // A switcher that discovery lost while its link was up goes once the link is down too;
    // the flag changes inside the device object's own report, so the slot is left after it.
    slotBindings[(size_t)index].emplace_back (slot.zantor->connected.changed.connect ([this, discoveryKey] (bool on)
                                                                                      {
        if (on)
        {
            endSwitcherHold ({(int32_t)discoveryKey, DeviceClass::zantor}); // it is there: nothing to hold
            return;
        }
        if (zantorDevices->getDevice (discoveryKey).has_value())
            return;
        juce::MessageManager::callAsync ([weak = juce::WeakReference<Session> (this), discoveryKey]
                                         {
            if (auto* session = weak.get(); session != nullptr && !session->zantorDevices->getDevice (discoveryKey).has_value())
                session->onZantorRemoved (discoveryKey); }); }));
    deviceListChanged (key);
}

void Session::onZantorRemoved (uint32_t discoveryKey)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const BaseSessionInfo::UID key{(int32_t)discoveryKey, DeviceClass::zantor};
    auto* slot = findSlot (key);
    if (slot == nullptr || isSwitcherHeld (key))
        return;

    // The link's state is the link's: a lost broadcast or presence answer alone never ends
    // a working remote control. Should the link go down too, the switcher goes then.
    if (slot->zantor->connected.get())
        return;

    // The selected switcher's link may be gone for moments only (a restart, a cable): its
    // slot, model and page stay a while, veiled by its device object's report of the loss,
    // while the device object opens the link again.
    if (key == switcherHeldOnLoss)
    {
        switcherHolds.push_back ({key, clock->monotonicMs() + switcherLinkHoldMs});
        if (!isTimerRunning (switcherHoldTimerId))
            startTimer (switcherHoldTimerId, 100);
        return;
    }
    removeSwitcherSlot (*slot);
}

void Session::removeSwitcherSlot (DeviceSlot& slot)
{
    const auto key = slot.uid;
    const int index = indexOf (slot);
    unbindSlot (slot, slotBindings[(size_t)index]);
    slot.device.reset();
    slot.present.set (false);
    slot.uid = emptySessionKey;
    deviceListChanged (key);
}

void Session::holdSwitcherOnLinkLoss (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    switcherHeldOnLoss = key;
}

bool Session::isSwitcherHeld (BaseSessionInfo::UID key) const
{
    return std::any_of (switcherHolds.begin(), switcherHolds.end(), [&] (const SwitcherHold& h)
                        { return h.key == key; });
}

void Session::endSwitcherHold (BaseSessionInfo::UID key)
{
    switcherHolds.erase (std::remove_if (switcherHolds.begin(), switcherHolds.end(), [&] (const SwitcherHold& h)
                                         { return h.key == key; }),
                         switcherHolds.end());
    if (switcherHolds.empty())
        stopTimer (switcherHoldTimerId);
}

void Session::checkSwitcherHolds()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto now = clock->monotonicMs();
    std::vector<BaseSessionInfo::UID> ended;
    for (auto& hold : switcherHolds)
    {
        if (now < hold.untilMs)
            continue;
        // Connected again over its own link (a retry): it is there, discovery will see it.
        if (const auto* slot = findSlot (hold.key); slot != nullptr && slot->zantor->connected.get())
            hold.untilMs = now + switcherLinkHoldMs;
        else
            ended.push_back (hold.key);
    }
    for (const auto& key : ended)
    {
        endSwitcherHold (key);
        if (auto* slot = findSlot (key))
            removeSwitcherSlot (*slot);
    }
}

void Session::onZantorNameChanged (uint32_t discoveryKey)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto* slot = findSlot ({(int32_t)discoveryKey, DeviceClass::zantor});
    if (slot == nullptr)
        return;
    if (auto record = zantorDevices->getDevice (discoveryKey))
        slot->name.set (record->name);
}

void Session::onZantorDetailsChanged (uint32_t discoveryKey)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto* slot = findSlot ({(int32_t)discoveryKey, DeviceClass::zantor});
    if (slot == nullptr)
        return;
    if (auto record = zantorDevices->getDevice (discoveryKey))
    {
        slot->zantor->softwareVersion.set (record->softwareVersion);
        slot->zantor->transport.set ((ZantorTransportType)record->connectionKind);
        slot->serialNumber = record->serialNumber;
    }
}

//==============================================================================
void Session::timerCallback (int timerId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (timerId == driveWatchTimerId)
    {
        watchStorageDrives();
        updateDriveWatchTimer();
        return;
    }
    if (timerId == switcherHoldTimerId)
    {
        checkSwitcherHolds();
        return;
    }
    if (timerId == transmitterCheckTimerId)
        checkTransmitterSync();
    else
        onMassStorageTimer (timerId);
}

uint32_t Session::localTimeSeconds()
{
    const auto t = std::time (nullptr);
    std::tm utc{};
    long offset = 0;
    if (gmtime_r (&t, &utc) != nullptr)
    {
        utc.tm_isdst = -1;
        const auto asLocal = std::mktime (&utc);
        if (asLocal != (std::time_t)-1)
            offset = (long)(t - asLocal);
    }
    return (uint32_t)(std::time (nullptr) + offset);
}
