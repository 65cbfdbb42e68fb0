/*
 * Matches a successful openDevice with one closeDevice, on a registry that must outlive the lease.
 */
#include "transport/hid/HidDeviceLease.h"

#include "transport/hid/HidDevices.h"

HidDeviceLease::HidDeviceLease (HidDevices& registryToUse, int id)
    : registry (registryToUse)
    , deviceId (id)
{
    counted = registry.openDevice (deviceId);
}

HidDeviceLease::~HidDeviceLease()
{
    release();
}

void HidDeviceLease::release()
{
    if (released)
        return;
    released = true;
    // Closing after a failed open could take away another user's count.
    if (counted)
        registry.closeDevice (deviceId);
}
