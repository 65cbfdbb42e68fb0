/*
 * Keeps one process-wide pointer to an installed provider; null selects the built-in one, which is
 * created on first use.
 */
#include "devices/wireless/VolumeSerialProvider.h"

#include "devices/wireless/PlatformVolumeSerialProvider.h"

#include <atomic>

namespace
{
std::atomic<VolumeSerialProvider*> installed{nullptr};
} // namespace

VolumeSerialProvider& VolumeSerialProvider::system()
{
    static PlatformVolumeSerialProvider computer;
    // Loaded once, so the null test and the dereference see the same pointer.
    auto* p = installed.load();
    return p != nullptr ? *p : computer;
}

void VolumeSerialProvider::setSystem (VolumeSerialProvider* provider)
{
    installed = provider;
}
