// The session's handling of wireless transmitters: the entries a receiver reports for its
// two transmitters (classes 19 and 20) with the apply-and-confirm of their edited
// settings, and the switch of a USB transmitter into mass-storage mode.

#include "core/Session.h"

#include "transport/hid/SupportedModels.h"

#include "core/DeviceClasses.h"
#include "core/SessionBindings.h"
#include "core/SessionWirelessBindings.h"
#include "devices/HidRequests.h"
#include "devices/KnownFirmware.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxThruDevice.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDeviceInfo.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>

namespace
{
using UID = BaseSessionInfo::UID;

/** Until this long after an apply the transmitter cannot have taken the settings. */
constexpr uint64_t applySettleMs = 2000;
/** An apply the transmitter has not confirmed by then is given up. */
constexpr uint64_t applyLimitMs = 23000;
constexpr int checkPeriodMs = 500;

/** How long a transmitter stays present after it was asked to switch before it is told again. */
constexpr uint64_t switchGraceMs = 3000;
/** How long the mount phase waits for the interface to come back. */
constexpr uint64_t absentLimitMs = 5000;
/** How long after the interface is back the drive is looked for. */
constexpr uint64_t mountSettleMs = 3000;
/** No drive by then: mounting failed. */
constexpr uint64_t mountLimitMs = 23000;

bool contains (const std::vector<UID>& keys, UID key)
{
    return std::find (keys.begin(), keys.end(), key) != keys.end();
}

void eraseAll (std::vector<UID>& keys, UID key)
{
    keys.erase (std::remove (keys.begin(), keys.end(), key), keys.end());
}

int transmitterIndexOf (UID key)
{
    return key.deviceClass == DeviceClass::relayedTx1 ? 0 : 1;
}

/** The product id a transmitter's firmware is listed under: its own device-type id for the
    models the list names, the Pellan2 transmitter's otherwise. */
uint16_t firmwareProductIdOf (uint16_t transmitterType)
{
    return firmwareListingIdOf (transmitterType);
}

/** Sets a property with its signals even when the value is unchanged. */
template <typename T>
void storeWithSignals (Property_Base<T>& property, const T& value)
{
    property.forceSet (value);
}
} // namespace

//==============================================================================
uint64_t Session::nowMs() const
{
    // 0 stands for "not seen yet" in firstSeenMs: never hand it out as a time.
    return std::max<uint64_t> (1, (uint64_t)clock->monotonicMs());
}

void Session::holdDeviceId (int deviceId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (std::find (heldDeviceIds.begin(), heldDeviceIds.end(), deviceId) == heldDeviceIds.end())
        heldDeviceIds.push_back (deviceId);
}

//==============================================================================
void Session::connectTransmitterEntries (DeviceSlot& receiverSlot, int slotIndex)
{
    auto* receiver = dynamic_cast<WirelessRxDevice*> (receiverSlot.device.get());
    if (receiver == nullptr)
        return;

    auto& links = slotBindings[(size_t)slotIndex];
    const int receiverId = receiverSlot.uid.id;

    const bool wasQuiet = quiet;
    quiet = true;
    for (int index = 0; index < 2; ++index)
    {
        auto& relayed = receiver->transmitters[(size_t)index];
        if (relayed == nullptr)
            continue;
        links.emplace_back (relayed->connected.changed.connect ([this, receiverId, index] (bool present)
                                                                { updateRxTransmitterEntry (present, receiverId, index); }));
        if (auto* thru = dynamic_cast<WirelessTxThruDevice*> (relayed.get()))
            links.emplace_back (thru->firmwareVersion.changed.connect ([this, receiverId, index] (FirmwareVersion)
                                                                       { recheckTransmitterFirmware (receiverId, index); }));
        updateRxTransmitterEntry (relayed->connected.get(), receiverId, index);
    }
    quiet = wasQuiet;
}

void Session::dropTransmitterEntries (int receiverId)
{
    // The entries leave with their receiver's objects, whatever is being applied to them.
    for (auto deviceClass : {DeviceClass::relayedTx1, DeviceClass::relayedTx2})
        eraseAll (applyingTransmitterKeys, {receiverId, deviceClass});

    const bool wasQuiet = quiet;
    quiet = true;
    updateRxTransmitterEntry (false, receiverId, 0);
    updateRxTransmitterEntry (false, receiverId, 1);
    quiet = wasQuiet;

    if (applyingTransmitterKeys.empty())
        stopTimer (transmitterCheckTimerId);
}

void Session::updateRxTransmitterEntry (bool present, int receiverId, int index)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const UID key{receiverId, index == 0 ? DeviceClass::relayedTx1 : DeviceClass::relayedTx2};

    // While its settings are applied the transmitter drops out and comes back: keep the entry.
    if (hidDevices.getDeviceInfo (receiverId).has_value() && contains (applyingTransmitterKeys, key))
        return;

    if (present)
    {
        // Only one entry per key, even when the receiver reports the transmitter again.
        if (findSlot (key) == nullptr)
            addDevice (key);
        transmitterAdded (key);
    }
    else
    {
        removeDevice (key);
        transmitterRemoved (key);
    }

    updatePendingTransmitterKeys();
}

void Session::recheckTransmitterFirmware (int receiverId, int index)
{
    // An entry made before its transmitter's version was read could not be judged then; an
    // outdated transmitter leaves again once its version is known.
    const UID key{receiverId, index == 0 ? DeviceClass::relayedTx1 : DeviceClass::relayedTx2};
    if (findSlot (key) == nullptr || contains (applyingTransmitterKeys, key) || !isTransmitterUpdateAvailable (key))
        return;

    removeDevice (key);
    transmitterRemoved (key);
    updateRequired (key);
    updatePendingTransmitterKeys();
}

bool Session::isTransmitterUpdateAvailable (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (!DeviceClass::isRelayedTransmitter (key.deviceClass))
        return false;

    auto* transmitter = findRelayedTransmitter (*this, key.id, transmitterIndexOf (key));
    if (transmitter == nullptr)
        return false;
    auto record = hidDevices.getDeviceInfo (key.id);
    if (!record.has_value())
        return false;

    auto asTransmitter = *record;
    asTransmitter.productId = firmwareProductIdOf (transmitter->transmitterType.get());

    // A receiver reports a transmitter present on its first read before that transmitter's
    // status (type and version) has reached the object: a version not read yet says nothing.
    if (!transmitter->connected.get() || transmitter->firmwareVersion.get().key() == 0)
        return false;
    const auto known = findKnownFirmware (asTransmitter);
    return known.has_value() && transmitter->firmwareVersion.get().key() < known->latestVersion.key();
}

void Session::updatePendingTransmitterKeys()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    std::vector<UID> pending;
    for (auto& slot : slots)
    {
        if (!slot.present.get() || !DeviceClass::isRelayedTransmitter (slot.uid.deviceClass))
            continue;
        auto* transmitter = findRelayedTransmitter (*this, slot.uid.id, transmitterIndexOf (slot.uid));
        if (transmitter != nullptr && !transmitterMatchesReceiver (slot, *transmitter))
            pending.push_back (slot.uid);
    }
    pendingTransmitterKeys.set (pending);
}

//==============================================================================
void Session::syncTransmitterSettings (std::vector<UID> keys)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (keys.empty())
        keys = pendingTransmitterKeys.get();

    for (auto key : keys)
    {
        auto* slot = findSlot (key);
        if (slot == nullptr || !slot->present.get() || !DeviceClass::isRelayedTransmitter (key.deviceClass))
            continue;
        auto* transmitter = findRelayedTransmitter (*this, key.id, transmitterIndexOf (key));
        if (transmitter == nullptr || transmitterMatchesReceiver (*slot, *transmitter))
            continue;

        // Listed first, so that the entry's own handlers leave the pending list alone while
        // the values go out.
        applyingTransmitterKeys.push_back (key);
        const auto& w = slot->wireless;
        storeWithSignals (transmitter->recordingMode, w.recordingMode.get());
        storeWithSignals (transmitter->buttonMode, w.buttonMode.get());
        transmitter->ledsBrightness.set (w.ledBrightness.get());
        transmitter->recordingFormat.set (w.recordEnable.get());
    }

    for (auto key : applyingTransmitterKeys)
        if (auto* transmitter = findRelayedTransmitter (*this, key.id, transmitterIndexOf (key)))
            transmitter->applying.set (true);

    if (!applyingTransmitterKeys.empty())
    {
        timerStartMs[(size_t)transmitterCheckTimerId] = nowMs();
        startTimer (transmitterCheckTimerId, checkPeriodMs);
    }
}

void Session::checkTransmitterSync()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto elapsed = nowMs() - timerStartMs[(size_t)transmitterCheckTimerId];
    if (elapsed <= applySettleMs)
        return;

    std::vector<UID> finished;
    for (auto key : applyingTransmitterKeys)
    {
        auto* transmitter = findRelayedTransmitter (*this, key.id, transmitterIndexOf (key));
        const bool waiting = transmitter != nullptr && elapsed < applyLimitMs && !transmitter->connected.get();
        if (!waiting && !contains (finished, key))
            finished.push_back (key);
    }

    for (auto key : finished)
    {
        eraseAll (applyingTransmitterKeys, key);
        auto* transmitter = findRelayedTransmitter (*this, key.id, transmitterIndexOf (key));
        if (transmitter != nullptr)
            transmitter->applying.set (false);

        if (elapsed < applyLimitMs)
        {
            if (auto* slot = findSlot (key); slot != nullptr && transmitter != nullptr)
                copyTransmitterToSlot (*slot, *transmitter);
        }
        else
        {
            // The transmitter never came back: the entry goes until the receiver reports it again.
            if (auto* slot = findSlot (key))
                resetSlot (*slot);
            if (!quiet)
                deviceListChanged (key);
        }
    }

    if (applyingTransmitterKeys.empty())
    {
        pendingTransmitterKeys.set ({});
        stopTimer (transmitterCheckTimerId);
    }
}

void Session::applyReceiverSettingsToTransmitters()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (auto key : pendingTransmitterKeys.get())
    {
        auto* slot = findSlot (key);
        if (slot == nullptr || !slot->present.get() || !DeviceClass::isRelayedTransmitter (key.deviceClass))
            continue;
        if (auto* transmitter = findRelayedTransmitter (*this, key.id, transmitterIndexOf (key)))
            copyTransmitterToSlot (*slot, *transmitter);
    }
    pendingTransmitterKeys.set ({});
}

//==============================================================================
void Session::onMassStorageStateChanged (MassStorageState state, int slotIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (slotIndex < 0 || slotIndex >= slotCount)
        return;
    auto& slot = slots[(size_t)slotIndex];
    if (!DeviceClass::isTransmitter (slot.uid.deviceClass))
        return;

    const auto key = slot.uid;
    auto& w = slot.wireless;

    switch (state)
    {
    case massStorageMounting:
        w.storageActive = true;
        timerStartMs[(size_t)slotIndex] = nowMs();
        firstSeenMs[(size_t)slotIndex] = 0;
        startTimer (slotIndex, 500);
        break;

    case massStorageNone:
        resumeDeviceId (key.id, [this, slotIndex, key]
                        {
                            // Resuming may have found the unit gone and freed the slot, or a listener of the
                            // list change it announces may have asked for the switch again: leave that be.
                            auto& resumed = slots[(size_t)slotIndex];
                            if (resumed.uid != key || resumed.wireless.storageState.get() != massStorageNone)
                                return;
                            resumed.wireless.storagePath.set ({});
                            resumed.wireless.storageActive = false;
                            if (auto* transmitter = dynamic_cast<WirelessTxDevice*> (resumed.device.get()))
                                transmitter->restartDevice (0); });
        break;

    case massStorageEnded:
        resumeDeviceId (key.id, [this, slotIndex, key]
                        {
                            // A switch asked for again while the unit answered is left be.
                            auto& resumed = slots[(size_t)slotIndex];
                            if (resumed.uid != key || resumed.wireless.storageState.get() != massStorageEnded)
                                return;
                            resumed.wireless.storagePath.set ({});
                            resumed.wireless.storageActive = false; });
        break;
    }
}

void Session::onMassStorageTimer (int slotIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (slotIndex < 0 || slotIndex >= slotCount)
        return;

    auto& slot = slots[(size_t)slotIndex];
    const auto key = slot.uid;
    // The slot was emptied since the switch began (removed, or the session reset it).
    if (key == emptySessionKey || !DeviceClass::isTransmitter (key.deviceClass))
    {
        stopTimer (slotIndex);
        firstSeenMs[(size_t)slotIndex] = 0;
        return;
    }

    const int id = key.id;
    auto& w = slot.wireless;
    const auto now = nowMs();
    const auto elapsed = now - timerStartMs[(size_t)slotIndex];
    const bool present = hidDevices.getDeviceInfo (id).has_value();

    if (w.storageActive)
    {
        if (!present)
        {
            // Already switching: the id is not held, so its removal frees the slot.
            stopTimer (slotIndex);
            return;
        }
        if (elapsed < switchGraceMs)
            return;

        w.storageActive = false;
        if (!w.nestraPresent.get())
        {
            holdDeviceId (id);
            if (!sendRestartCommand (hidDevices, id, true))
            {
                // The mount phase that follows ends at the limit and resumes the id.
                if (w.storageState.get() != massStorageEnded)
                    w.storageState.set (massStorageEnded);
                return;
            }
        }
        // A docked transmitter switches by itself: it is only detached.
        suspendDeviceId (id);
        timerStartMs[(size_t)slotIndex] = now;
        firstSeenMs[(size_t)slotIndex] = 0;
        return;
    }

    if (!present)
    {
        if (elapsed >= absentLimitMs)
        {
            resumeDeviceId (id);
            firstSeenMs[(size_t)slotIndex] = 0;
            stopTimer (slotIndex);
        }
        return;
    }

    auto& firstSeen = firstSeenMs[(size_t)slotIndex];
    if (firstSeen == 0)
        firstSeen = now;
    if (now - firstSeen < mountSettleMs)
        return;

    if (w.storageState.get() == massStorageMounting)
    {
        uint32_t serial = 0;
        if (auto* transmitter = dynamic_cast<WirelessTxDevice*> (slot.device.get()))
            serial = transmitter->storageVolumeSerial.get();
        w.storagePath.set (findDeviceStringById (juce::String::toHexString ((juce::int64)serial)));
    }

    if (w.storagePath.get().isEmpty() && elapsed < mountLimitMs)
        return;

    if (elapsed >= mountLimitMs && w.storageState.get() != massStorageEnded)
        w.storageState.set (massStorageEnded);

    resumeDeviceId (id);
    firstSeenMs[(size_t)slotIndex] = 0;
    stopTimer (slotIndex);
}

void Session::restartTransmittersOnUsb()
{
    // A transmitter attached over USB is told to leave its USB mode before it is dropped.
    for (auto& slot : slots)
    {
        const auto c = slot.uid.deviceClass;
        if (c != DeviceClass::pellan2Tx && c != DeviceClass::varnelTx && c != DeviceClass::pellan3Tx && c != DeviceClass::dolvar)
            continue;
        auto* transmitter = dynamic_cast<WirelessTxDevice*> (slot.device.get());
        if (transmitter == nullptr || transmitter->commsTarget.get() == -1)
            continue;
        transmitter->restartDevice (0);
        unbindSlot (slot, slotBindings[(size_t)indexOf (slot)]);
        slot.device.reset();
    }
}
