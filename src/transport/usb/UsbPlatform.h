#pragma once

// What USB detection, drive matching and the drive look-ups need of the computer, behind
// one small interface: the Linux implementation reads sysfs, the mount table and /dev;
// tests use an in-process one or the Linux one on a fixture tree.

#include "transport/ChangeWatch.h"
#include "transport/usb/UsbDevice.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Usb
{
/** A mounted volume the user can unplug. */
struct Volume
{
    juce::String mountPoint; ///< where its files are ("/media/user/CARD")
    juce::String source;     ///< what is mounted ("/dev/sdb1")
    juce::String fileSystem;
    int major = 0; ///< device numbers of the block device, 0 when it has none
    int minor = 0;
};

/** What can be learnt of the device behind a mounted volume. */
struct VolumeIdentity
{
    enum class Status
    {
        notMounted, ///< nothing is mounted there
        unreadable, ///< mounted, but its device cannot be examined
        examined
    };

    Status status = Status::notMounted;
    juce::String serial; ///< the serial number of the USB device (or of a non-USB disk), empty when none
    bool onUsb = false;
    uint16_t vendorId = 0; ///< of the USB device holding the disk
    uint16_t productId = 0;
    /** The hub the USB device hangs on; empty off USB and for the computer's own root hubs,
        which every device shares. */
    juce::String usbParent;
};

namespace Platform
{
/** The computer's USB devices and removable volumes. */
class Backend
{
public:
    virtual ~Backend() = default;

    /** Returns the present USB devices in a stable order (interfaces are not devices). */
    virtual std::vector<Device> enumerateUsbDevices() = 0;

    /** Returns the mounted removable volumes sorted by mount point: those under the
        removable-media folders or on a disk marked removable; never "/" nor a network file system. */
    virtual std::vector<Volume> listRemovableVolumes() = 0;

    /** Returns what is known of the device behind the volume mounted at mountPoint. */
    virtual VolumeIdentity queryVolumeUsbIdentity (const juce::String& mountPoint) = 0;

    /** Returns the hub of the USB device with this serial number, in the form of
        VolumeIdentity::usbParent; empty when no device has it or it is on a root hub. */
    virtual juce::String findUsbParentOfSerial (const juce::String& serial) = 0;

    /** Returns the FAT or exFAT volume serial number of a volume; nothing when it has none
        or it cannot be read. */
    virtual std::optional<uint32_t> readVolumeSerial (const Volume& volume) = 0;

    /** Calls notice (on any thread) whenever USB devices may have come or gone, until the
        watch is deleted; nullptr when the platform cannot tell, and the devices must be polled. */
    virtual std::unique_ptr<ChangeWatch> watchUsbDevices (ChangeWatch::Notice) { return nullptr; }

    /** Calls notice (on any thread) whenever volumes may have been mounted or unmounted, until
        the watch is deleted; nullptr when the platform cannot tell. */
    virtual std::unique_ptr<ChangeWatch> watchVolumes (ChangeWatch::Notice) { return nullptr; }

    /** Returns the backend of this computer (Linux, at the standard paths). */
    static Backend& system();
};
} // namespace Platform
} // namespace Usb
