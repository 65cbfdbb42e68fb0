#pragma once

#include "emulators/ChangeNotices.h"
#include "transport/usb/UsbPlatform.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace emulators
{
/** An in-process computer for USB detection and drive look-ups: tests plug devices in and
    mount volumes by editing its tables, then step whatever reads them. Once told to announce
    changes, plug, unplug, mount and unmount also notify the watches, as a platform with
    device events does. */
class VirtualUsbBackend final : public Usb::Platform::Backend
{
public:
    /** Present devices, in enumeration order. */
    std::vector<Usb::Device> devices;
    /** Mounted removable volumes, in the order they are listed. */
    std::vector<Usb::Volume> volumes;
    /** What a drive query answers, by mount point (absent: nothing mounted there). */
    std::map<juce::String, Usb::VolumeIdentity> identities;
    /** The hub of each USB device, by serial number. */
    std::map<juce::String, juce::String> hubsBySerial;
    /** Volume serial numbers, by mount point. */
    std::map<juce::String, uint32_t> volumeSerials;
    int enumerations = 0;
    /** Guards the volume tables in the calls above (direct edits of the members are for
        tests that touch them from one thread). */
    mutable std::mutex tableLock;

    /** An identity of a volume on a USB device. */
    static Usb::VolumeIdentity examinedUsb (const juce::String& serial, uint16_t vendorId, uint16_t productId, const juce::String& hub = {})
    {
        Usb::VolumeIdentity id;
        id.status = Usb::VolumeIdentity::Status::examined;
        id.serial = serial;
        id.onUsb = true;
        id.vendorId = vendorId;
        id.productId = productId;
        id.usbParent = hub;
        return id;
    }

    /** Plugs a device in at the end of the enumeration order. */
    void plug (const Usb::Device& d)
    {
        devices.push_back (d);
        usbNotices.notify();
    }

    /** Unplugs every device with this hash. */
    void unplug (int32_t hash)
    {
        devices.erase (std::remove_if (devices.begin(), devices.end(), [hash] (const Usb::Device& d)
                                       { return d.hash == hash; }),
                       devices.end());
        usbNotices.notify();
    }

    /** Mounts a removable volume whose device is described by identity. */
    void mount (const juce::String& mountPoint, Usb::VolumeIdentity identity = examinedUsb ("", 0, 0))
    {
        {
            const std::lock_guard<std::mutex> l (tableLock);
            volumes.push_back ({mountPoint, "/dev/virtual", "vfat", 8, (int)volumes.size() + 1});
            identities[mountPoint] = identity;
        }
        volumeNotices.notify();
    }

    /** Mounts a removable volume with a volume serial number, as a device's drive appearing
        (from any thread: the tables the readers use are locked). */
    void mountWithSerial (const juce::String& mountPoint, uint32_t serial)
    {
        {
            const std::lock_guard<std::mutex> l (tableLock);
            volumeSerials[mountPoint] = serial;
        }
        mount (mountPoint);
    }

    /** Unmounts it. */
    void unmount (const juce::String& mountPoint)
    {
        {
            const std::lock_guard<std::mutex> l (tableLock);
            volumes.erase (std::remove_if (volumes.begin(), volumes.end(), [&] (const Usb::Volume& v)
                                           { return v.mountPoint == mountPoint; }),
                           volumes.end());
            identities.erase (mountPoint);
        }
        volumeNotices.notify();
    }

    /** Makes the watches of devices and volumes available from now on (off by default: a
        platform that cannot tell, whose watchers poll). */
    void announceChanges (bool on = true)
    {
        usbNotices.announce (on);
        volumeNotices.announce (on);
    }

    /** The notices given by watchUsbDevices and watchVolumes. */
    ChangeNotices usbNotices, volumeNotices;

    std::unique_ptr<ChangeWatch> watchUsbDevices (ChangeWatch::Notice notice) override { return usbNotices.watch (std::move (notice)); }
    std::unique_ptr<ChangeWatch> watchVolumes (ChangeWatch::Notice notice) override { return volumeNotices.watch (std::move (notice)); }

    std::vector<Usb::Device> enumerateUsbDevices() override
    {
        ++enumerations;
        return devices;
    }

    std::vector<Usb::Volume> listRemovableVolumes() override
    {
        const std::lock_guard<std::mutex> l (tableLock);
        return volumes;
    }

    Usb::VolumeIdentity queryVolumeUsbIdentity (const juce::String& mountPoint) override
    {
        const std::lock_guard<std::mutex> l (tableLock);
        const auto it = identities.find (mountPoint);
        return it != identities.end() ? it->second : Usb::VolumeIdentity{};
    }

    juce::String findUsbParentOfSerial (const juce::String& serial) override
    {
        const auto it = hubsBySerial.find (serial);
        return it != hubsBySerial.end() ? it->second : juce::String();
    }

    std::optional<uint32_t> readVolumeSerial (const Usb::Volume& volume) override
    {
        const std::lock_guard<std::mutex> l (tableLock);
        const auto it = volumeSerials.find (volume.mountPoint);
        return it != volumeSerials.end() ? std::optional<uint32_t> (it->second) : std::nullopt;
    }
};
} // namespace emulators
