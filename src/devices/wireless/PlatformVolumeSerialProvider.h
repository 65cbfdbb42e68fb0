#pragma once

#include "devices/wireless/VolumeSerialProvider.h"
#include "transport/usb/UsbPlatform.h"

/** Lists the removable volumes of a platform backend with their FAT or exFAT volume serial
    numbers; volumes without one are left out. */
class PlatformVolumeSerialProvider final : public VolumeSerialProvider
{
public:
    /** Lists through backend, which must outlive the provider. */
    explicit PlatformVolumeSerialProvider (Usb::Platform::Backend& backend = Usb::Platform::Backend::system());

    /** The volumes' mount points as roots, sorted by mount point. */
    std::vector<DriveVolume> listDriveVolumes() override;

private:
    Usb::Platform::Backend& backend;
};
