#include "devices/console/SyncTreeDevice.h"

#include "transport/hid/DriveEject.h"
#include "transport/hid/DriveMatcher.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"

namespace
{
// How often a start waiting for the earlier run's threads looks whether they have ended.
constexpr int pendingStartPollMs = 10;

template <typename T>
void copyIfDifferent (const SyncProperty<T>& from, Property_Base<T>& to)
{
    const auto value = from.get();

    if (!(to.get() == value))
        to = value;
}
} // namespace

juce::String driveOfPath (const juce::String& path)
{
    return path.upToLastOccurrenceOf ("/", false, false);
}

//==============================================================================
SyncTreeDevice::SyncListener::SyncListener (Property_Base<TransferModeType>& transferModeMirror,
                                            Property_Base<OutputMultiModeType>& outputMultiModeMirror,
                                            Property_Base<int>& usbHostOnUsb2Mirror,
                                            SyncProperty<TransferModeType>& transferModeView,
                                            SyncProperty<OutputMultiModeType>& outputMultiModeView,
                                            SyncProperty<int>& usbHostOnUsb2View)
    : transferMode (&transferModeMirror)
    , outputMultiMode (&outputMultiModeMirror)
    , usbHostOnUsb2 (&usbHostOnUsb2Mirror)
    , transferModeTypeProperty (&transferModeView)
    , outputMultiModeProperty (&outputMultiModeView)
    , usbHostOnUsb2Property (&usbHostOnUsb2View)
{
}

void SyncTreeDevice::SyncListener::attach()
{
    transferModeTypeProperty->addListener (this);
    outputMultiModeProperty->addListener (this);
    usbHostOnUsb2Property->addListener (this);

    syncPropertyChanged (static_cast<SyncPropertyBase<TransferModeType>&> (*transferModeTypeProperty));
    syncPropertyChanged (static_cast<SyncPropertyBase<OutputMultiModeType>&> (*outputMultiModeProperty));
    syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (*usbHostOnUsb2Property));
}

void SyncTreeDevice::SyncListener::detach()
{
    transferModeTypeProperty->removeListener (this);
    outputMultiModeProperty->removeListener (this);
    usbHostOnUsb2Property->removeListener (this);
}

void SyncTreeDevice::SyncListener::syncPropertyChanged (SyncPropertyBase<TransferModeType>&)
{
    copyIfDifferent (*transferModeTypeProperty, *transferMode);
}

void SyncTreeDevice::SyncListener::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>&)
{
    copyIfDifferent (*outputMultiModeProperty, *outputMultiMode);
}

void SyncTreeDevice::SyncListener::syncPropertyChanged (SyncPropertyBase<int>&)
{
    copyIfDifferent (*usbHostOnUsb2Property, *usbHostOnUsb2);
}

//==============================================================================
void SyncTreeDevice::ActiveConnectionWatch::connectionClosed()
{
    // Called before the client forgets its active connection.
    if (device.isOwnConnectionActive())
        device.synced = false;
}

//==============================================================================
SyncTreeDevice::SyncTreeDevice (SyncMultiClient& syncClient, HidDevices& devices, HidSyncMultiClientConnection::Timing timing)
    : client (syncClient)
    , hidDevices (&devices)
    , transferModeTypeProperty (syncClient, {"SYSTEM"}, "transferModeType", TransferModeType (0))
    , output (syncClient)
    , miscSystem (syncClient)
    , usbHostOnUsb2Property (syncClient, {"SYSTEM"}, "usbHostOnUsb2", 0)
    , syncListener (transferMode, outputMultiMode, usbHostOnUsb2, transferModeTypeProperty, output.outputMultiMode, usbHostOnUsb2Property)
    , connectionTiming (timing)
    , ejectDriveAt ([] (const juce::String& mountPoint)
                    { return ejectDrive (mountPoint); })
{
    client.addListener (&activeConnectionWatch);

    commsTargetConnection = commsTarget.changed.connect ([this] (int id)
                                                         { onCommsTargetChanged (id); });
    activeConnection = active.changed.connect ([this] (bool on)
                                               { onActiveChanged (on); });
    transferModeConnection = transferMode.aboutToChange.connect ([this] (TransferModeType coming)
                                                                 { onTransferModeAboutToChange (coming); });
    outputMultiModeConnection = outputMultiMode.changed.connect ([this] (OutputMultiModeType value)
                                                                 { onOutputMultiModeChanged (value); });
}

SyncTreeDevice::~SyncTreeDevice()
{
    pendingStart.stopTimer();
    commsTargetConnection.disconnect();
    activeConnection.disconnect();
    transferModeConnection.disconnect();
    outputMultiModeConnection.disconnect();

    syncListener.detach();
    client.removeChangeListener (this);

    if (lease != nullptr)
    {
        setCommsActive (false);
        lease.reset();
    }

    client.removeListener (&activeConnectionWatch);
}

HidSyncMultiClientConnection* SyncTreeDevice::hidConnection() const
{
    return dynamic_cast<HidSyncMultiClientConnection*> (connection.get());
}

bool SyncTreeDevice::isOwnConnectionActive() const
{
    return connection != nullptr && client.getActiveConnection() == connection;
}

void SyncTreeDevice::onCommsTargetChanged (int id)
{
    // A start still waiting is for the connection being left.
    pendingStart.stopTimer();
    const auto info = hidDevices->getDeviceInfo (id);
    lease.reset();
    massStorageDrive = juce::String();

    if (!info.has_value())
    {
        lease.reset();
        setCommsActive (false);
        return;
    }

    lease = std::make_unique<HidDeviceLease> (*hidDevices, id);

    if (isOwnConnectionActive())
        if (auto* hid = hidConnection())
            hid->stop();

    std::shared_ptr<SyncMultiClient::Connection> found;

    for (const auto& candidate : client.getConnections())
    {
        if (auto* hid = dynamic_cast<HidSyncMultiClientConnection*> (candidate.get()); hid != nullptr && hid->deviceId == id)
        {
            found = candidate;
            break;
        }
    }

    if (found != nullptr)
    {
        connection = std::move (found);
    }
    else
    {
        connection = std::make_shared<HidSyncMultiClientConnection> (*hidDevices, id, connectionTiming);
        client.addConnection (connection);
    }

    // Coming back from a suspension or a firmware hold, the console may still be in use:
    // bring its link up again, or it would never be synced until `active` changed.
    if (active.get() && setCommsActive (true))
        client.activateConnection (connection);
}

bool SyncTreeDevice::setCommsActive (bool on)
{
    auto* hid = hidConnection();
    pendingStart.stopTimer();

    if (on)
    {
        if (hid != nullptr && hid->areThreadsRunning())
        {
            // The earlier run's transmit thread may be inside a write to a hung console:
            // waiting for it here would freeze the window, so the start waits on a timer.
            // Nothing goes out meanwhile (the link is down), and the console's full state,
            // asked for once the link is up, shows on the pages what did not arrive.
            hid->endPreviousRun();
            pendingStart.deadlineMs = juce::Time::getMillisecondCounterHiRes() + connectionTiming.previousRunEndWaitMs;
            pendingStart.startTimer (pendingStartPollMs);
            return true;
        }

        if (hid == nullptr || hid->start())
            return true;

        notStarted();
        return false;
    }

    if (hid != nullptr)
        hid->stop();

    synced = false;
    return true;
}

void SyncTreeDevice::notStarted()
{
    // Without a link the console is not in use. Switching it on again tries anew.
    juce::Logger::writeToLog ("Console " + juce::String (commsTarget.get()) + ": the sync link could not be started; the console is not active");
    active = false;
}

void SyncTreeDevice::onPendingStartTick()
{
    auto* hid = hidConnection();

    if (hid == nullptr || !active.get())
    {
        pendingStart.stopTimer();
        return;
    }

    // The end is looked for before the limit, so a tick that comes late still starts.
    if (!hid->areThreadsRunning())
    {
        pendingStart.stopTimer();

        if (hid->start())
            client.activateConnection (connection);
        else
            notStarted();
        return;
    }

    if (juce::Time::getMillisecondCounterHiRes() < pendingStart.deadlineMs)
        return;

    pendingStart.stopTimer();
    notStarted();
}

void SyncTreeDevice::onActiveChanged (bool on)
{
    // A link that failed to start has already switched `active` off again, and that change
    // has detached everything.
    if (!setCommsActive (on))
        return;

    if (!on)
    {
        syncListener.detach();
        client.removeChangeListener (this);
        return;
    }

    syncListener.attach();
    client.addChangeListener (this);
    client.activateConnection (connection);
}

void SyncTreeDevice::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The shared tree may hold another console's state: only the console whose connection
    // delivered it (the active one) is synced.
    if (!synced.get() && client.isSynced() && isOwnConnectionActive())
        synced = true;
}

void SyncTreeDevice::onTransferModeAboutToChange (TransferModeType coming)
{
    if (massStorageDrive.get().isNotEmpty())
    {
        const auto drive = driveOfPath (massStorageDrive.get());
        massStorageDrive = juce::String();

        if (ejectDriveAt != nullptr)
            ejectDriveAt (drive);
    }

    transferModeTypeProperty.setNow (coming);
}

void SyncTreeDevice::onOutputMultiModeChanged (OutputMultiModeType value)
{
    output.outputMultiMode.setNow (value);
}

bool SyncTreeDevice::updateMassStorageDrive (const juce::StringArray& recordings, const juce::StringArray& pads, juce::StringArray& claimed)
{
    const auto info = hidDevices->getDeviceInfo (commsTarget.get());

    if (!info.has_value())
        return true;

    const auto scan = [&] (const juce::StringArray& paths, TransferModeType mode)
    {
        for (const auto& path : paths)
        {
            bool matched = false;

            if (driveMatcher == nullptr || !driveMatcher->matchVolumeToDevicePath (driveOfPath (path), info->serialNumber, matched))
                return false;

            if (matched && active.get())
            {
                claimed.add (path);
                transferMode = mode;
                massStorageDrive = path;
                break;
            }
        }

        return true;
    };

    return scan (recordings, TransferModeType (1)) && scan (pads, TransferModeType (2));
}
