/*
 * Applies the policy for USB-connected wireless transmitters on top of the base session. A change
 * of the device list rebuilds the list of undocked units and may ask the joining unit for mass
 * storage, by setting its storage state to massStorageMounting. The formatter's two signals
 * bracket a hold: the start suspends the unit, and the finish resumes it and requests the drive
 * anew. Handlers run on the message thread and share the id of the unit being formatted.
 */
#include "core/CorvaneSession.h"

#include "core/DeviceClasses.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "sync/ThreadChecks.h"
#include "update/GenericFirmwareUpdater.h"

#include <algorithm>

namespace
{
// Ended counts as well as mounting, so a unit whose exposure ended or failed is not asked again by
// a list change or by the user's request.
bool isSwitching (MassStorageState s)
{
    return s == massStorageMounting || s == massStorageEnded;
}
} // namespace

CorvaneSession::CorvaneSession (HidDevices& hid,
                                GenericFirmwareUpdater& firmwareUpdater,
                                Property_Base<bool>& suspendedFlag,
                                Pellan2DiskFormatter& diskFormatter,
                                int initialStepDelayMs,
                                uint32_t unitReplyTimeoutMs)
    : Session (hid, firmwareUpdater, suspendedFlag, unitReplyTimeoutMs)
    , formatter (diskFormatter)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    policyConnections.emplace_back (formatter.started.connect ([this] (Pellan2DiskFormatter::State)
                                                               { onFormatStarted(); }));
    policyConnections.emplace_back (formatter.finished.connect ([this] (Pellan2DiskFormatter::State)
                                                                { onFormatFinished(); }));
    policyConnections.emplace_back (deviceListChanged.connect ([this] (BaseSessionInfo::UID key)
                                                               { onDeviceListChanged (key); }));

    // The devices found while the session was built were announced before anyone listened.
    initialStep.run = [this]
    {
        for (auto key : getConnectedDeviceKeys())
            onDeviceListChanged (key);
    };
    // A delay of 0 or less becomes 1 ms, so the first look still comes from the message loop,
    // after the constructor has returned.
    initialStep.startTimer (juce::jmax (1, initialStepDelayMs));
}

CorvaneSession::~CorvaneSession()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Nothing may call back into this part while the session below goes.
    initialStep.stopTimer();
    policyConnections.clear();
}

void CorvaneSession::updateVarnelTxKeys()
{
    std::vector<BaseSessionInfo::UID> keys;
    for (auto key : getConnectedDeviceKeys())
    {
        if (!DeviceClass::docksAsCaseTransmitter (key.deviceClass))
            continue;
        // A class 11 unit outside its case with state 0 is listed; once its state is 1 or 2, the
        // next rebuild leaves it out.
        const auto& w = getWirelessState (key);
        if (!w.nestraPresent.get() && w.storageState.get() == massStorageNone)
            keys.push_back (key);
    }
    varnelTxKeys.set (keys);
}

void CorvaneSession::requestVarnelTxMassStorage()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (auto key : varnelTxKeys.get())
    {
        // The list may be older than the state, as it is rebuilt only on device list changes, so
        // the state is checked again here.
        auto& w = getWirelessState (key);
        if (!isSwitching (w.storageState.get()))
            w.storageState.set (massStorageMounting);
    }
}

void CorvaneSession::onDeviceListChanged (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Runs before the early returns below, because a unit that leaves must drop off the list too.
    updateVarnelTxKeys();

    // A USB transmitter with storage is switched to mass-storage mode when it joins the list.
    if (!DeviceClass::hasStorage (key.deviceClass))
        return;
    // The signal can name a device that is no longer connected; its look-up would yield the shared
    // default record, which must not be written.
    const auto connected = getConnectedDeviceKeys();
    if (std::find (connected.begin(), connected.end(), key) == connected.end())
        return;

    auto& w = getWirelessState (key);
    // An undocked Varnel transmitter waits until the user asks for its recordings.
    if (DeviceClass::docksAsCaseTransmitter (key.deviceClass) && !w.nestraPresent.get())
        return;
    if (!isSwitching (w.storageState.get()))
        w.storageState.set (massStorageMounting);
}

std::optional<BaseSessionInfo::UID> CorvaneSession::findConnectedKeyWithId (int deviceId) const
{
    for (auto key : getConnectedDeviceKeys())
        if (key.id == deviceId)
            return key;
    return std::nullopt;
}

void CorvaneSession::onFormatStarted()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const int id = formatter.deviceId.get();
    holdDeviceId (id);
    // Kept here so that the finish releases the same unit, whatever the formatter's own id
    // property holds by then.
    formattingDeviceId = id;
    if (auto key = findConnectedKeyWithId (id))
        getWirelessState (*key).storagePath.set ({});
    suspendDeviceId (id);
}

void CorvaneSession::onFormatFinished()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Also makes a repeated finish harmless, since the id goes back to -1 below.
    if (formattingDeviceId == -1)
        return; // no format of ours was running
    resumeDeviceId (formattingDeviceId);
    // Stored with its signals even when it holds 1 already, so the switch runs again.
    if (auto key = findConnectedKeyWithId (formattingDeviceId))
        getWirelessState (*key).storageState.forceSet (massStorageMounting);
    formattingDeviceId = -1;
}
