#pragma once

#include "devices/console/ChannelSyncTreeBridge.h"
#include "devices/console/ConsoleDeviceRecords.h"
#include "devices/console/GuiSyncTreeBridge.h"
#include "devices/console/SourceSyncTreeBridge.h"
#include "devices/console/SyncTreeDevice.h"

#include <array>
#include <memory>

/** The four-channel console and, unchanged, the two-channel one: a SyncTreeDevice with the
    records of its 16 input sources, 9 channels, the device hosted on its second USB port
    and the equaliser display modes, tied to the console tree while the console is synced. */
class Halvex : public SyncTreeDevice
{
public:
    static constexpr int numSources = 16;
    static constexpr int numChannels = 9;
    /** INPUTSOURCE and CHANNEL index of the device on the second USB port. */
    static constexpr int hostedIndex = 9;

    /** Builds the records and the (inactive) bridges; arguments as for SyncTreeDevice. */
    Halvex (SyncMultiClient& client, HidDevices& hidDevices, HidSyncMultiClientConnection::Timing timing = {});

    /** Deletes the bridges (each switches itself off), then the records. */
    ~Halvex() override;

    std::array<InputSourceRecord, numSources> sources;
    InputSourceRecord hostedSource;
    std::array<ChannelProcessingRecord, numChannels> channels;
    ChannelProcessingRecord hostedChannel;
    EqParamModes eqModes;

private:
    /** Every change of `synced` switches all bridges off and, when synced, on again. */
    void onSyncedChanged (bool isSynced);

    std::array<std::unique_ptr<SourceSyncTreeBridge>, numSources> sourceBridges;
    std::unique_ptr<Usb2HostedSyncTreeBridge> hostedSourceBridge;
    std::array<std::unique_ptr<ChannelSyncTreeBridge>, numChannels> channelBridges;
    std::unique_ptr<ChannelSyncTreeBridge> hostedChannelBridge;
    std::unique_ptr<GuiSyncTreeBridge> guiBridge;
    sigslot::scoped_connection syncedConnection;
};
