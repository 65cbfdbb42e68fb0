#pragma once

#include "sync/FirmwareVersion.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

/** Returns true when a device type is one of the listed ones. */
inline bool isOneOf (uint16_t id, std::initializer_list<uint16_t> ids)
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}

/** Returns the version of the firmware image the program carries for a device type
    (a model's normal and bootloader ids share one); 0.0.0 when it carries none. */
FirmwareVersion getEmbeddedFirmwareVersion (uint16_t deviceType);

/** Returns true for the wireless systems and their charging cases, whose stored images are
    archives served by one opener per family. */
bool hasStoredWirelessImage (uint16_t deviceType);
