#pragma once

#include "core/DeviceFactoryTable.h"
#include "devices/DepthSparklePunchInfo.h"

#include <cstdint>

class CommsTargeteable;

/** Tone amounts and switch of a microphone with tone shaping after a reset. */
struct ToneSettings
{
    uint8_t depth, sparkle, punch;
    bool enabled;
};

/** Writes the tone settings, advanced processing off: after an update or a factory reset. */
void resetTone (DepthSparklePunchInfo& tone, ToneSettings settings);

/** Puts a rebuilt device object back to known settings after an update from an old
    firmware. Objects of another model than the reset names are left alone. */
void applyPostUpdateReset (CommsTargeteable& device, PostUpdateReset reset);

/** The first input level an Arvola 5th Gen gets after its post-update reset, in dB. */
constexpr float arvolaResetInputLevelDb = 24.0f;
