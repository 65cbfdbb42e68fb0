#pragma once

// Which audio sources follow a scene, a media button or a camera input: one 64-bit mask
// each (bit i for audio source i), picked by the switcher's selected-button code. The
// scene-audio switches change those masks through here.
//
// Message thread only.

#include "switcher/ZantorInfo.h"
#include "sync/Property.h"

#include <cstdint>

/** The mask the selected-button code edits: 0 to 6 a scene, -1065 to -1059 a media button,
    -65 to -60 a camera input; null for any other code. */
Property_Base<uint64_t>* audioMaskForSelection (ZantorInfo& info, int selectionCode);

/** Sets (on) or clears bit `bit`, 0 to 63, of `mask`; stores only a changed value, and
    ignores bits outside that range. */
void setAudioMaskBit (Property_Base<uint64_t>& mask, int bit, bool on);

/** Source `source` of the item `selectionCode` picks was switched on or off; without a
    device or with a code that picks nothing, nothing is changed. */
void setSceneAudioSource (ZantorInfo* info, int selectionCode, int source, bool on);
