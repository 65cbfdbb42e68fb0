#pragma once

#include "sync/ParameterProperty.h"
#include "sync/SyncTreePropertyBridge.h"

/** The converters that the console's bridge owners install in place of the defaults,
    right after making a bridge and before its first setFromOther. */
namespace SyncTreeBridgeConverters
{
/** Returns a model percentage (0..100) as the tree's 0..1 (v / 100 in float arithmetic). */
float percentToTree (std::uint8_t v);

/** Returns the tree's 0..1 as a percentage: u * 100 as a float product, truncated (never
    rounded) to a 32-bit integer whose low 8 bits give the result. */
std::uint8_t treeToPercent (float u);

/** Returns v when it is a microphone type in use (-1..12), otherwise -1. */
InputComboType clampMicrophoneType (int v);

/** channelDepth, channelSparkle, channelPunch: the model holds percent, the tree 0..1. */
void usePercentScaling (SyncTreePropertyBridge<std::uint8_t, float>& bridge);

/** channelBypassProcessing: the model holds the opposite of the tree. */
void useInvertedBool (SyncTreePropertyBridge<bool, bool>& bridge);

/** inputMicrophoneType: values outside -1..12 are written as -1. */
void useMicrophoneTypeClamp (SyncTreePropertyBridge<int, InputComboType>& bridge);

/** mixLevelWithAnchor: a new level keeps the anchor that the owner's view of the same
    tree property holds. The view must outlive the bridge. */
void useLevelKeepingAnchor (SyncTreePropertyBridge<float, TdSyncTypes::Mix::LevelWithAnchorT>& bridge,
                            const SyncProperty<TdSyncTypes::Mix::LevelWithAnchorT>& ownerView);

/** An effect-block parameter: the model holds the real value, the tree the stored value,
    converted by the curve of the parameter view from which the bridge's view was made
    (bound to the same tree property). The parameter view must outlive the bridge. */
template <typename PropertyType>
void useParameterCurve (SyncTreePropertyBridge<float, float>& bridge, const TdSyncEffects::ParameterProperty<PropertyType>& parameter)
{
    bridge.toOther = [&parameter] (const float& real)
    { return parameter.toNormalised (real); };

    // The curve is applied to the value the bridge's view has just read, not to the
    // parameter view's cache: after a new root the bridge's view is re-read first (the
    // tree tells the later-made view first), while the parameter view still holds the old
    // tree's value.
    bridge.fromOther = [&parameter] (const float& stored)
    { return parameter.realValueOf (stored); };
}
/** An effect-block parameter held in its range on the linear law, whatever curve the
    parameter view displays: the pan positions, which the model keeps as percent of the
    stored 0..1 (centre 50), while their view shows -100..100. The same law serves both
    ways, so a value read and written back is the value that was read. */
template <typename PropertyType>
void useLinearCurve (SyncTreePropertyBridge<float, float>& bridge, const TdSyncEffects::ParameterProperty<PropertyType>& parameter)
{
    bridge.toOther = [&parameter] (const float& real)
    { return TdSyncEffects::Curves::linearNormalised (parameter.minimum, parameter.maximum, real); };
    bridge.fromOther = [&parameter] (const float& stored)
    { return TdSyncEffects::Curves::linearReal (parameter.minimum, parameter.maximum, TdSyncEffects::clampUnit (stored)); };
}
} // namespace SyncTreeBridgeConverters
