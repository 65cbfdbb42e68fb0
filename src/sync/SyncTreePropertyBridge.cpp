/*
 * Builds bridges for properties of INPUTSOURCE and CHANNEL nodes, fixing the path and default for
 * each kind and leaving the identifier and index to the caller.
 */
#include "sync/SyncTreePropertyBridge.h"

std::unique_ptr<SyncTreePropertyBridge<int, int>> makeInputSourceBridge (Property_Base<int>& property, SyncTree& tree, int index, const juce::Identifier& id)
{
    return std::make_unique<SyncTreePropertyBridge<int, int>> (property, tree, index, SyncNodePath{"INPUTSOURCE"}, id, 0);
}

std::unique_ptr<SyncTreePropertyBridge<std::uint8_t, float>> makeChannelFloatBridge (Property_Base<std::uint8_t>& property, SyncTree& tree, int index, const juce::Identifier& id)
{
    // The default converter passes the plain number, so 50 is written as 50.0 until percent
    // scaling is installed.
    return std::make_unique<SyncTreePropertyBridge<std::uint8_t, float>> (property, tree, index, SyncNodePath{"CHANNEL"}, id, 0.0f);
}

std::unique_ptr<SyncTreePropertyBridge<bool, bool>> makeChannelBoolBridge (Property_Base<bool>& property, SyncTree& tree, int index, const juce::Identifier& id)
{
    return std::make_unique<SyncTreePropertyBridge<bool, bool>> (property, tree, index, SyncNodePath{"CHANNEL"}, id, false);
}
