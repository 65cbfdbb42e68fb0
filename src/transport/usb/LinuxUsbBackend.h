#pragma once

#include "transport/usb/UsbPlatform.h"

namespace Usb::Platform
{
/** The Linux backend: USB devices from <sysfs>/bus/usb/devices (idVendor, idProduct,
    bcdDevice, serial, product); volumes from the mount table, each followed through
    <sysfs>/dev/block to its disk and USB device; volume serial numbers from
    <dev>/disk/by-uuid, else from the volume's boot sector. Every path is configurable so
    that the whole of it runs on fixture trees. */
class LinuxUsbBackend final : public Backend
{
public:
    struct Paths
    {
        juce::File sysfs{"/sys"};
        juce::File mountInfo{"/proc/self/mountinfo"};
        juce::File dev{"/dev"};
        /** Mount points below these folders count as removable whatever their disk says. */
        juce::StringArray removableFolders{"/media", "/run/media"};
    };

    /** Uses the standard paths. */
    LinuxUsbBackend();
    /** Uses the given paths. */
    explicit LinuxUsbBackend (Paths paths);

    std::vector<Device> enumerateUsbDevices() override;
    std::vector<Volume> listRemovableVolumes() override;
    VolumeIdentity queryVolumeUsbIdentity (const juce::String& mountPoint) override;
    juce::String findUsbParentOfSerial (const juce::String& serial) override;
    std::optional<uint32_t> readVolumeSerial (const Volume& volume) override;
    /** Follows the kernel's USB device events; only on the computer's own sysfs. */
    std::unique_ptr<ChangeWatch> watchUsbDevices (ChangeWatch::Notice notice) override;
    /** Follows the kernel's mount table; a mount table that is a plain file announces nothing. */
    std::unique_ptr<ChangeWatch> watchVolumes (ChangeWatch::Notice notice) override;

private:
    /** The canonical sysfs folder of the block device behind a mount, if there is one. */
    std::optional<juce::File> findBlockFolder (int major, int minor, const juce::String& source) const;
    /** The USB device folder above a sysfs folder, if any. */
    std::optional<juce::File> findUsbDeviceAbove (const juce::File& folder) const;
    /** The hub of a USB device folder, empty for a root hub. */
    juce::String hubOf (const juce::File& usbDevice) const;
    bool isMarkedRemovable (int major, int minor, const juce::String& source) const;
    bool isUnderRemovableFolder (const juce::String& mountPoint) const;

    Paths paths;
};
} // namespace Usb::Platform
