/*
 * Replaces a bridge's default converters with ones that rescale, invert, clamp or complete a value
 * between model and tree. Each use function assigns only the converters it needs, so a direction
 * it leaves alone keeps its default.
 */
#include "sync/SyncTreeBridgeConverters.h"

namespace SyncTreeBridgeConverters
{
float percentToTree (std::uint8_t v)
{
    return static_cast<float> (v) / 100.0f;
}

std::uint8_t treeToPercent (float u)
{
    const float product = u * 100.0f;
    // 0.559f gives 55, not 56, and 3.0f gives 300, whose low 8 bits are 44.
    return SyncTreePropertyBridge<std::uint8_t, float>::truncatedToByte (product);
}

InputComboType clampMicrophoneType (int v)
{
    return (v >= -1 && v <= 12) ? static_cast<InputComboType> (v) : noInputCombo;
}

void usePercentScaling (SyncTreePropertyBridge<std::uint8_t, float>& bridge)
{
    bridge.toOther = [] (const std::uint8_t& v)
    { return percentToTree (v); };
    bridge.fromOther = [] (const float& u)
    { return treeToPercent (u); };
}

void useInvertedBool (SyncTreePropertyBridge<bool, bool>& bridge)
{
    bridge.toOther = [] (const bool& v)
    { return !v; };
    bridge.fromOther = [] (const bool& u)
    { return !u; };
}

void useMicrophoneTypeClamp (SyncTreePropertyBridge<int, InputComboType>& bridge)
{
    // Only writes to the tree are clamped; values read from it still take the default cast.
    bridge.toOther = [] (const int& v)
    { return clampMicrophoneType (v); };
}

void useLevelKeepingAnchor (SyncTreePropertyBridge<float, TdSyncTypes::Mix::LevelWithAnchorT>& bridge,
                            const SyncProperty<TdSyncTypes::Mix::LevelWithAnchorT>& ownerView)
{
    bridge.toOther = [&ownerView] (const float& level)
    {
        // Read at each call, so the anchor written is the one the view holds at that moment.
        auto value = ownerView.get();
        value.level = level;
        return value;
    };
}
} // namespace SyncTreeBridgeConverters
