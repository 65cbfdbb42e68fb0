#pragma once

#include "core/DeviceFactoryTable.h"

class CommsTargeteable;

/** Puts a rebuilt device object back to known settings after an update from an old
    firmware. Objects of another model than the reset names are left alone. */
void applyPostUpdateReset (CommsTargeteable& device, PostUpdateReset reset);

/** The first input level an Arvola 5th Gen gets after its post-update reset, in dB. */
constexpr float arvolaResetInputLevelDb = 24.0f;
