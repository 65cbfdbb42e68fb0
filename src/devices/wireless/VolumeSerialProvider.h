#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One mounted drive and its volume serial number. */
struct DriveVolume
{
    juce::String root;
    uint32_t volumeSerial = 0;
};

/** Lists the computer's mounted drives with their volume serial numbers: the seam between
    the transmitter storage look-up and the platform. */
class VolumeSerialProvider
{
public:
    virtual ~VolumeSerialProvider() = default;

    /** The mounted drives, in the platform's order. */
    virtual std::vector<DriveVolume> listDriveVolumes() = 0;

    /** The provider the application uses: the computer's removable volumes, unless another
        was installed. */
    static VolumeSerialProvider& system();

    /** Installs another provider (not owned; nullptr restores the computer's), as tests do. */
    static void setSystem (VolumeSerialProvider* provider);
};
