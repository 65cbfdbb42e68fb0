#include "devices/console/TdSyncRadioTransmitter.h"

namespace TdSyncTypes
{
namespace
{
const SyncNodePath transmitterPath{"RADIO", "RADIOTX"};
}

RadioTransmitter::RadioTransmitter (SyncTree& tree, int index)
    : txConnectionId (tree, index, transmitterPath, "txConnectionId", 0)
    , txConnected (tree, index, transmitterPath, "txConnected", false)
    , txDeviceSN (tree, index, transmitterPath, "txDeviceSN", juce::String())
    , txDeviceType (tree, index, transmitterPath, "txDeviceType", WirelessMicrophoneType (0))
    , txRssi (tree, index, transmitterPath, "txRssi", 0)
    , txSignalQuality (tree, index, transmitterPath, "txSignalQuality", 0)
    , txBatteryLevel (tree, index, transmitterPath, "txBatteryLevel", 0)
    , txChargingState (tree, index, transmitterPath, "txChargingState", false)
    , txRecord (tree, index, transmitterPath, "txRecord", false)
    , txRemoteMute (tree, index, transmitterPath, "txRemoteMute", false)
    , txGainwise (tree, index, transmitterPath, "txGainwise", WirelessDevice::GainwiseMode (0))
    , txPad (tree, index, transmitterPath, "txPad", false)
{
}
} // namespace TdSyncTypes
