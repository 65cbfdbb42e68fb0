/*
 * Keeps borrowed pointers to units and asks each one afresh on every listing, so a unit that
 * changes its storage mode appears or disappears without being attached again.
 */
#include "emulators/wireless/EmulatedDrives.h"

#include <algorithm>

namespace emulators
{
void EmulatedDrives::attach (const WirelessUnitEmulator& unit)
{
    const std::lock_guard<std::mutex> l (lock);
    if (std::find (units.begin(), units.end(), &unit) == units.end())
        units.push_back (&unit);
}

void EmulatedDrives::detach (const WirelessUnitEmulator& unit)
{
    const std::lock_guard<std::mutex> l (lock);
    units.erase (std::remove (units.begin(), units.end(), &unit), units.end());
}

std::vector<DriveVolume> EmulatedDrives::listDriveVolumes()
{
    // Held for the whole walk: detach() has to wait for it, so a unit cannot leave the list
    // halfway through a listing.
    const std::lock_guard<std::mutex> l (lock);
    std::vector<DriveVolume> drives;
    for (const auto* unit : units)
    {
        const auto folder = unit->storageFolder();
        if (folder != juce::File() && unit->storageMode() == WirelessUnitEmulator::StorageMode::drive)
            drives.push_back ({folder.getFullPathName(), unit->rfid()});
    }
    return drives;
}
} // namespace emulators
