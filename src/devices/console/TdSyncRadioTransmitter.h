#pragma once

#include "devices/WirelessDevice.h"
#include "sync/SyncProperty.h"
#include "sync/TdSyncEnums.h"

namespace TdSyncTypes
{
/** One radio microphone paired with the console's receiver: RADIO/RADIOTX[index].
    Message thread. */
class RadioTransmitter
{
public:
    /** Builds every member on the index-th RADIOTX node, in declaration order. */
    RadioTransmitter (SyncTree& tree, int index);

    SyncProperty<int> txConnectionId;
    SyncProperty<bool> txConnected;
    SyncProperty<juce::String> txDeviceSN;
    SyncProperty<WirelessMicrophoneType> txDeviceType;
    SyncProperty<int> txRssi;
    SyncProperty<int> txSignalQuality;
    SyncProperty<int> txBatteryLevel;
    SyncProperty<bool> txChargingState;
    SyncProperty<bool> txRecord;
    SyncProperty<bool> txRemoteMute;
    SyncProperty<WirelessDevice::GainwiseMode> txGainwise;
    SyncProperty<bool> txPad;

    JUCE_DECLARE_NON_COPYABLE (RadioTransmitter)
};
} // namespace TdSyncTypes
