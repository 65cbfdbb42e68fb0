#pragma once

#include "devices/KnownFirmware.h"

class FirmwareDataOTA;

/** Builds the application's default known-firmware list from the catalogue: reads the
    console manifest versions of products 48, 56 and 79 (in that order) and asks the
    catalogue's available version for every catalogue entry. */
std::vector<KnownFirmware> makeDefaultKnownFirmwareList (FirmwareDataOTA& catalogue);
