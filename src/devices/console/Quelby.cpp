/*
 * Keeps the device's observable properties in step with the console tree while it is synced. Tree
 * changes arrive through the syncPropertyChanged overloads and are copied into the properties;
 * property changes go back through the writeBack connections. Both directions compare before they
 * write, which ends the echo after one round. Sources, channels and display modes are left to
 * bridges that are switched along with the sync state.
 */
#include "devices/console/Quelby.h"

namespace
{
// Skips the assignment when the value is already there, so an unchanged tree value does not set
// off the property's own followers. It needs only operator== from T.
template <typename T>
void setIfDifferent (Property_Base<T>& property, const T& value)
{
    if (!(property.get() == value))
        property = value;
}
} // namespace

Quelby::Quelby (SyncMultiClient& syncClient, HidDevices& devices, HidSyncMultiClientConnection::Timing timing)
    : SyncTreeDevice (syncClient, devices, timing)
    , presenterModeProperty (syncClient, {"SYSTEM"}, "presenterMode", false)
    , presenterSoftwareProperty (syncClient, {"SYSTEM"}, "presenterSoftware", PresenterSoftwareType (0))
    , emergencyMuteProperty (syncClient, {"EMERGENCYMUTE"}, "emergencyMuteActive", false)
    , transmitter (syncClient, 0)
{
    guiBridge = std::make_unique<GuiSyncTreeBridge> (syncClient, eqModes);

    // A source's position in the array is not its tree index: sourceIndexes translates it, while
    // channels use their position directly.
    for (size_t k = 0; k < numSources; ++k)
        sourceBridges[k] = std::make_unique<SourceSyncTreeBridge> (syncClient, sources[k], sourceIndexes[k]);

    for (size_t k = 0; k < numChannels; ++k)
    {
        channelBridges[k] = std::make_unique<ChannelSyncTreeBridge> (syncClient, channels[k], (int)k);
        // Set while the bridge is still inactive, so the first pull of the gate range already uses
        // the square curve.
        channelBridges[k]->squareGateRange = true;
    }

    syncedConnection = synced.changed.connect ([this] (bool isSynced)
                                               { onSyncedChanged (isSynced); });
}

Quelby::~Quelby()
{
    // No sync change may start the following again once teardown begins, so this connection goes
    // before stopFollowing and the bridges.
    syncedConnection.disconnect();
    stopFollowing();

    for (auto& bridge : sourceBridges)
        bridge.reset();

    for (auto& bridge : channelBridges)
        bridge.reset();

    guiBridge.reset();
}

// The connection state outranks the device type: with txConnected false the result is
// noWirelessMicrophone, whatever type the tree still holds.
WirelessMicrophoneType Quelby::currentMicrophoneType() const
{
    return transmitter.txConnected.get() ? transmitter.txDeviceType.get() : noWirelessMicrophone;
}

// The lambda keeps a reference to the view, so the view must outlive the returned connection;
// dropping or replacing that connection ends the write-back. When a tree change has just set the
// property, the view already holds the same value and nothing is sent.
template <typename T>
sigslot::scoped_connection Quelby::writeBack (Property_Base<T>& property, SyncProperty<T>& view)
{
    return property.changed.connect ([this, &view] (const T& value)
                                     {
                                         if (synced.get() && !(view.get() == value))
                                             view.setAsync (value); });
}

void Quelby::stopFollowing()
{
    presenterModeProperty.removeListener (this);
    presenterSoftwareProperty.removeListener (this);
    emergencyMuteProperty.removeListener (this);
    transmitter.txConnected.removeListener (this);
    transmitter.txDeviceType.removeListener (this);
    transmitter.txGainwise.removeListener (this);
    transmitter.txPad.removeListener (this);

    presenterModeWriteBack.disconnect();
    presenterSoftwareWriteBack.disconnect();
    emergencyMuteWriteBack.disconnect();
    gainwiseWriteBack.disconnect();
    txPadWriteBack.disconnect();
}

void Quelby::onSyncedChanged (bool isSynced)
{
    // Also runs when sync is gained, so a repeated notification cannot leave the listeners
    // registered twice.
    stopFollowing();

    const auto switchBridges = [this] (bool on)
    {
        for (auto& bridge : sourceBridges)
            bridge->active = on;

        for (auto& bridge : channelBridges)
            bridge->active = on;

        guiBridge->active = on;
    };

    switchBridges (false);

    if (!isSynced)
        return;

    // The tree's values are taken before any write-back is connected, so the console wins: if
    // presenterMode is true here and false in the tree, it becomes false and nothing is sent.
    setIfDifferent (presenterMode, presenterModeProperty.get());
    setIfDifferent (presenterSoftware, presenterSoftwareProperty.get());
    setIfDifferent (emergencyMuteActive, emergencyMuteProperty.get());
    setIfDifferent (wirelessMicrophoneType, currentMicrophoneType());
    setIfDifferent (gainwiseMode, transmitter.txGainwise.get());
    setIfDifferent (txPad, transmitter.txPad.get());

    // wirelessMicrophoneType has no write-back, as it is derived from two views and only follows
    // the tree.
    presenterModeWriteBack = writeBack (presenterMode, presenterModeProperty);
    presenterSoftwareWriteBack = writeBack (presenterSoftware, presenterSoftwareProperty);
    emergencyMuteWriteBack = writeBack (emergencyMuteActive, emergencyMuteProperty);
    gainwiseWriteBack = writeBack (gainwiseMode, transmitter.txGainwise);
    txPadWriteBack = writeBack (txPad, transmitter.txPad);

    presenterModeProperty.addListener (this);
    emergencyMuteProperty.addListener (this);
    transmitter.txConnected.addListener (this);
    transmitter.txPad.addListener (this);
    presenterSoftwareProperty.addListener (this);
    transmitter.txDeviceType.addListener (this);
    transmitter.txGainwise.addListener (this);

    switchBridges (true);
}

void Quelby::syncPropertyChanged (SyncPropertyBase<bool>& view)
{
    if (!synced.get())
        return;

    // Four bool views share this overload, so the sender is told apart by its address. A change of
    // txConnected recomputes the microphone type instead of copying the flag.
    if (&view == &presenterModeProperty)
        setIfDifferent (presenterMode, presenterModeProperty.get());
    else if (&view == &emergencyMuteProperty)
        setIfDifferent (emergencyMuteActive, emergencyMuteProperty.get());
    else if (&view == &transmitter.txConnected)
        setIfDifferent (wirelessMicrophoneType, currentMicrophoneType());
    else if (&view == &transmitter.txPad)
        setIfDifferent (txPad, transmitter.txPad.get());
}

void Quelby::syncPropertyChanged (SyncPropertyBase<PresenterSoftwareType>&)
{
    if (synced.get())
        setIfDifferent (presenterSoftware, presenterSoftwareProperty.get());
}

void Quelby::syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>&)
{
    // Goes through currentMicrophoneType, so a type that arrives while the transmitter is
    // disconnected still gives noWirelessMicrophone.
    setIfDifferent (wirelessMicrophoneType, currentMicrophoneType());
}

void Quelby::syncPropertyChanged (SyncPropertyBase<GainwiseMode>&)
{
    if (synced.get())
        setIfDifferent (gainwiseMode, transmitter.txGainwise.get());
}
