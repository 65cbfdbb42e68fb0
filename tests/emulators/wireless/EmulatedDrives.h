#pragma once

// The drives a computer mounts of emulated wireless units, as the application's storage
// look-up sees them through its volume seam.

#include "devices/wireless/VolumeSerialProvider.h"
#include "emulators/wireless/WirelessUnitEmulator.h"

#include <mutex>
#include <vector>

namespace emulators
{
/** Lists the storage of each attached unit while the unit offers it as a drive: the unit's
    storage folder as the drive's root, its RFID as the volume serial number (the number a
    transmitter's storage is formatted with). Units without a storage folder are never
    listed. Any thread: the session looks on the message thread, the backup and the checks
    on their job threads. */
class EmulatedDrives final : public VolumeSerialProvider
{
public:
    /** Lists `unit`'s drive from now on; the unit is not owned and must be detached before
        it goes. Attaching it again changes nothing. */
    void attach (const WirelessUnitEmulator& unit);
    /** Stops listing `unit`. */
    void detach (const WirelessUnitEmulator& unit);

    /** The drives of the attached units in drive mode, in the order they were attached. */
    std::vector<DriveVolume> listDriveVolumes() override;

private:
    std::mutex lock;
    std::vector<const WirelessUnitEmulator*> units;
};
} // namespace emulators
