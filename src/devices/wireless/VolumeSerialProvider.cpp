#include "devices/wireless/VolumeSerialProvider.h"

#include <atomic>

namespace
{
class NoDrives final : public VolumeSerialProvider
{
public:
    std::vector<DriveVolume> listDriveVolumes() override { return {}; }
};

NoDrives noDrives;
std::atomic<VolumeSerialProvider*> installed{nullptr};
} // namespace

VolumeSerialProvider& VolumeSerialProvider::system()
{
    auto* p = installed.load();
    return p != nullptr ? *p : noDrives;
}

void VolumeSerialProvider::setSystem (VolumeSerialProvider* provider)
{
    installed = provider;
}
