/*
 * Turns a selected-button code into one of the switcher's stored audio masks and changes single
 * bits in it. A code that picks nothing, or an index past the end of the stored masks, yields
 * null, and setSceneAudioSource then leaves everything unchanged.
 */
#include "ui/switcher/panels/SceneAudioMask.h"

namespace
{
constexpr int firstMediaCode = -1065, firstInputCode = -65;

Property_Base<uint64_t>* entry (std::vector<Property_Base<uint64_t>>& masks, int index)
{
    return index >= 0 && index < (int)masks.size() ? &masks[(size_t)index] : nullptr;
}
} // namespace

Property_Base<uint64_t>* audioMaskForSelection (ZantorInfo& info, int code)
{
    auto& settings = info.audioSettings;
    if (code >= 0 && code <= 6)
        return entry (settings.sceneAudioMasks, code);
    // Code -1062, for example, gives index 3.
    if (code >= firstMediaCode && code <= firstMediaCode + 6)
        return entry (settings.mediaAudioMasks, code - firstMediaCode);
    if (code >= firstInputCode && code <= firstInputCode + 5)
        return entry (settings.inputAudioMasks, code - firstInputCode);
    return nullptr;
}

void setAudioMaskBit (Property_Base<uint64_t>& mask, int bit, bool on)
{
    if (bit < 0 || bit > 63)
        return;
    // The one must be 64 bits wide before the shift, since bits up to 63 are used.
    const auto flag = uint64_t (1) << bit;
    mask.set (on ? (mask.get() | flag) : (mask.get() & ~flag));
}

void setSceneAudioSource (ZantorInfo* info, int selectionCode, int source, bool on)
{
    if (info == nullptr)
        return;
    if (auto* mask = audioMaskForSelection (*info, selectionCode))
        setAudioMaskBit (*mask, source, on);
}
