/*
 * Queries the backend afresh on every call and keeps its order; a serial that cannot be read drops
 * that volume alone.
 */
#include "devices/wireless/PlatformVolumeSerialProvider.h"

PlatformVolumeSerialProvider::PlatformVolumeSerialProvider (Usb::Platform::Backend& b)
    : backend (b)
{
}

std::vector<DriveVolume> PlatformVolumeSerialProvider::listDriveVolumes()
{
    std::vector<DriveVolume> drives;
    for (const auto& volume : backend.listRemovableVolumes())
        if (const auto serial = backend.readVolumeSerial (volume))
            drives.push_back ({volume.mountPoint, *serial});
    return drives;
}
