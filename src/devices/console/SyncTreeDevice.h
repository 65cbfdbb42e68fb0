#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "devices/console/TdSyncOutput.h"
#include "sync/SyncMultiClient.h"
#include "sync/SyncProperty.h"
#include "transport/hid/HidSyncMultiClientConnection.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

class DriveMatcher;
class HidDeviceLease;
class HidDevices;

/** The program-side object of one connected console.

    The console's state lives in the session's SyncMultiClient; this object gives the console
    a HID sync connection into that client (reusing the one already there for its device
    id), makes it the active connection while `active` is true, notices when the console's
    full state has arrived (`synced`) and mirrors a few tree properties as plain properties.
    It also records which mounted drive is the console's USB storage and ejects it when the
    transfer mode changes.

    `synced` is true only while this object's connection is the client's active one and a
    full state has arrived through it: with two consoles on the one client, the one whose
    connection is not active is never counted as synced. Message thread only. */
class SyncTreeDevice : public CommsTargeteable, public juce::ChangeListener
{
public:
    /** Pairs each watched tree property with its plain mirror and copies changes across. */
    class SyncListener : public SyncPropertyBase<TransferModeType>::Listener,
                         public SyncPropertyBase<OutputMultiModeType>::Listener,
                         public SyncPropertyBase<int>::Listener
    {
    public:
        SyncListener (Property_Base<TransferModeType>& transferMode, Property_Base<OutputMultiModeType>& outputMultiMode,
                      Property_Base<int>& usbHostOnUsb2, SyncProperty<TransferModeType>& transferModeTypeProperty,
                      SyncProperty<OutputMultiModeType>& outputMultiModeProperty, SyncProperty<int>& usbHostOnUsb2Property);

        /** Adds the three listeners and copies each tree value into its mirror once. */
        void attach();

        /** Removes the three listeners. */
        void detach();

        void syncPropertyChanged (SyncPropertyBase<TransferModeType>&) override;
        void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>&) override;
        void syncPropertyChanged (SyncPropertyBase<int>&) override;

    private:
        Property_Base<TransferModeType>* transferMode;
        Property_Base<OutputMultiModeType>* outputMultiMode;
        Property_Base<int>* usbHostOnUsb2;
        SyncProperty<TransferModeType>* transferModeTypeProperty;
        SyncProperty<OutputMultiModeType>* outputMultiModeProperty;
        SyncProperty<int>* usbHostOnUsb2Property;
    };

    /** Ejects the drive mounted at the given path; returns whether it was ejected. */
    using DriveEjector = std::function<bool (const juce::String& mountPoint)>;

    /** Builds the object for the session's console client; nothing is opened until
        commsTarget names a known device. `timing` sets the waits of a new connection. */
    SyncTreeDevice (SyncMultiClient& client, HidDevices& hidDevices,
                    HidSyncMultiClientConnection::Timing timing = {});

    /** Stops the connection (it stays in the client's list) and closes the device. */
    ~SyncTreeDevice() override;

    /** The console is in use: its connection runs and is the client's active one. */
    Property_Base<bool> active{false};
    /** Mirror of SYSTEM transferModeType; set to 1 or 2 here when the console's drive is found. */
    Property_Base<TransferModeType> transferMode{TransferModeType (0)};
    /** The recordings or pads folder on the console's mounted drive; empty when none. */
    Property_Base<juce::String> massStorageDrive;
    /** The console's full state has arrived through this object's connection, which is the active one. */
    Property_Base<bool> synced{false};
    /** Mirror of OUTPUT outputMultiMode, written back when changed here. */
    Property_Base<OutputMultiModeType> outputMultiMode{OutputMultiModeType (0)};
    /** Mirror of SYSTEM usbHostOnUsb2: product id of the device on the console's second USB port. */
    Property_Base<int> usbHostOnUsb2{0};

    /** Starts (true) or stops (false) this object's connection; stopping clears `synced`.
        When the threads of the connection's earlier run are still ending (a write to a hung
        console can take 2000 ms), they are told to end and the link starts and is made the
        active one once they have, polled on the message thread; if they have not ended
        within the connection's previousRunEndWaitMs, that is logged and `active` goes false.
        When the connection cannot be started at once, logs it, sets `active` false and
        returns false. */
    bool setCommsActive (bool on);

    /** Returns true while a start waits for the earlier run's threads to end. */
    bool isStartPending() const { return pendingStart.isTimerRunning(); }

    /** Looks for this console's drive among the recordings folders, then the pads folders,
        of the mounted drives; a match (only while `active`) is appended to claimed and sets
        transferMode (1 recordings, 2 pads) and massStorageDrive. Returns false only when a
        drive could not be examined. */
    bool updateMassStorageDrive (const juce::StringArray& recordings, const juce::StringArray& pads, juce::StringArray& claimed);

    /** Called by the client's tree when a full state replaced its root. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Sets the drive matcher used by updateMassStorageDrive (not owned; none: nothing can be matched). */
    void setDriveMatcher (DriveMatcher* matcher) noexcept { driveMatcher = matcher; }

    /** Replaces the drive ejector (by default ejectDrive). */
    void setDriveEjector (DriveEjector ejector) { ejectDriveAt = std::move (ejector); }

    /** Returns the connection in use; empty until commsTarget first named a known device. */
    const std::shared_ptr<SyncMultiClient::Connection>& getConnection() const noexcept { return connection; }

    /** Returns the session's console client. */
    SyncMultiClient& getClient() const noexcept { return client; }

protected:
    SyncMultiClient& client;
    HidDevices* hidDevices;
    std::shared_ptr<SyncMultiClient::Connection> connection;
    SyncProperty<TransferModeType> transferModeTypeProperty;

public:
    TdSyncTypes::Output output;
    TdSyncTypes::MiscSystem miscSystem;

protected:
    SyncProperty<int> usbHostOnUsb2Property;
    SyncListener syncListener;
    std::unique_ptr<HidDeviceLease> lease;

private:
    /** Clears `synced` when the client drops this object's connection as its active one. */
    struct ActiveConnectionWatch : SyncMultiClient::Listener
    {
        explicit ActiveConnectionWatch (SyncTreeDevice& d)
            : device (d)
        {
        }
        void connectionClosed() override;
        SyncTreeDevice& device;
    };

    /** Polls the end of the earlier run's threads while a start waits for them. */
    struct PendingStart : juce::Timer
    {
        explicit PendingStart (SyncTreeDevice& d)
            : device (d)
        {
        }
        void timerCallback() override { device.onPendingStartTick(); }
        SyncTreeDevice& device;
        double deadlineMs = 0;
    };

    void onPendingStartTick();
    void notStarted();
    void onCommsTargetChanged (int id);
    void onActiveChanged (bool on);
    void onTransferModeAboutToChange (TransferModeType coming);
    void onOutputMultiModeChanged (OutputMultiModeType value);
    bool isOwnConnectionActive() const;
    HidSyncMultiClientConnection* hidConnection() const;

    const HidSyncMultiClientConnection::Timing connectionTiming;
    DriveMatcher* driveMatcher = nullptr;
    DriveEjector ejectDriveAt;
    ActiveConnectionWatch activeConnectionWatch{*this};
    PendingStart pendingStart{*this};
    sigslot::scoped_connection commsTargetConnection;
    sigslot::scoped_connection activeConnection;
    sigslot::scoped_connection transferModeConnection;
    sigslot::scoped_connection outputMultiModeConnection;

    JUCE_DECLARE_NON_COPYABLE (SyncTreeDevice)
};

/** Returns the mount point of a folder found in a drive's root: the path up to its last separator. */
juce::String driveOfPath (const juce::String& path);
