#pragma once

#include "devices/WirelessDevice.h"
#include "devices/console/ChannelSyncTreeBridge.h"
#include "devices/console/ConsoleDeviceRecords.h"
#include "devices/console/GuiSyncTreeBridge.h"
#include "devices/console/SourceSyncTreeBridge.h"
#include "devices/console/SyncTreeDevice.h"
#include "devices/console/TdSyncRadioTransmitter.h"

#include <array>
#include <memory>

/** The streaming console: a SyncTreeDevice with the records of its six input sources and
    six channels tied to the console tree, and six console states mirrored as plain
    properties (presentation mode and software, emergency mute, the paired radio
    microphone, its automatic gain mode and its pad button), written back when changed
    here. All of it is live only while the console is synced. */
class Quelby : public SyncTreeDevice,
               private SyncPropertyBase<bool>::Listener,
               private SyncPropertyBase<TdSyncTypes::MiscSystem::PresenterSoftwareType>::Listener,
               private SyncPropertyBase<WirelessMicrophoneType>::Listener,
               private SyncPropertyBase<WirelessDevice::GainwiseMode>::Listener
{
public:
    using PresenterSoftwareType = TdSyncTypes::MiscSystem::PresenterSoftwareType;
    using GainwiseMode = WirelessDevice::GainwiseMode;

    static constexpr int numSources = 6;
    static constexpr int numChannels = 6;

    /** INPUTSOURCE index of each source record. */
    static constexpr std::array<int, numSources> sourceIndexes{0, 1, 2, 11, 8, 9};

    /** Returns the source record serving INPUTSOURCE index `inputSource`; -1 when none does. */
    static constexpr int sourceRecordOf (int inputSource) noexcept
    {
        for (size_t k = 0; k < sourceIndexes.size(); ++k)
            if (sourceIndexes[k] == inputSource)
                return (int)k;

        return -1;
    }

    /** Builds properties, records, views and the (inactive) bridges; arguments as for SyncTreeDevice. */
    Quelby (SyncMultiClient& client, HidDevices& hidDevices, HidSyncMultiClientConnection::Timing timing = {});

    /** Stops listening, deletes the bridges, then the records and views. */
    ~Quelby() override;

    Property_Base<bool> presenterMode{false};
    Property_Base<PresenterSoftwareType> presenterSoftware{PresenterSoftwareType (0)};
    Property_Base<bool> emergencyMuteActive{false};
    /** The paired radio microphone's type while it is connected, else -1; never written back. */
    Property_Base<WirelessMicrophoneType> wirelessMicrophoneType{noWirelessMicrophone};
    Property_Base<GainwiseMode> gainwiseMode{GainwiseMode (2)};
    Property_Base<bool> txPad{false};

    std::array<InputSourceRecord, numSources> sources;
    std::array<ChannelProcessingRecord, numChannels> channels;
    std::array<ChannelFlagsRecord, numChannels> channelFlags;
    EqParamModes eqModes;

    SyncProperty<bool> presenterModeProperty;
    SyncProperty<PresenterSoftwareType> presenterSoftwareProperty;
    SyncProperty<bool> emergencyMuteProperty;
    TdSyncTypes::RadioTransmitter transmitter;

private:
    void onSyncedChanged (bool isSynced);
    void stopFollowing();
    WirelessMicrophoneType currentMicrophoneType() const;

    void syncPropertyChanged (SyncPropertyBase<bool>& view) override;
    void syncPropertyChanged (SyncPropertyBase<PresenterSoftwareType>& view) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>& view) override;
    void syncPropertyChanged (SyncPropertyBase<GainwiseMode>& view) override;

    template <typename T>
    sigslot::scoped_connection writeBack (Property_Base<T>& property, SyncProperty<T>& view);

    std::unique_ptr<GuiSyncTreeBridge> guiBridge;
    std::array<std::unique_ptr<SourceSyncTreeBridge>, numSources> sourceBridges;
    std::array<std::unique_ptr<ChannelSyncTreeBridge>, numChannels> channelBridges;

    sigslot::scoped_connection syncedConnection;
    sigslot::scoped_connection presenterModeWriteBack;
    sigslot::scoped_connection presenterSoftwareWriteBack;
    sigslot::scoped_connection emergencyMuteWriteBack;
    sigslot::scoped_connection gainwiseWriteBack;
    sigslot::scoped_connection txPadWriteBack;
};
