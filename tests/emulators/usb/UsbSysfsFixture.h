#pragma once

#include "TempDirectory.h"
#include "transport/usb/LinuxUsbBackend.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace emulators
{
/** Builds, under a temporary folder, the parts of a Linux system that USB detection and
    drive matching read: a sysfs tree of USB devices (bus/usb/devices links, hubs nesting
    their ports' devices), disks with partitions below a USB device's storage interface or
    a SATA controller (with dev/block and class/block links), a mountinfo file, and a /dev
    with disk/by-uuid links and boot sectors. Header-only, so the benchmarks can use it too. */
class UsbSysfsFixture
{
public:
    struct UsbDevice
    {
        juce::String name = "1-2"; ///< "1-2.3" is port 3 of the hub "1-2", which must exist
        uint16_t vendorId = 0x1234;
        uint16_t productId = 0x0001;
        uint16_t bcdDevice = 0x0100;
        juce::String serial;  ///< empty: no serial attribute
        juce::String product; ///< empty: no product attribute
    };

    struct Disk
    {
        juce::String name = "sdb";
        int major = 8;
        int minor = 16;
        juce::String usbDevice; ///< the USB device holding it; empty: a SATA disk
        bool removable = true;
        juce::String serial; ///< a SATA disk's serial attribute
    };

    UsbSysfsFixture()
    {
        root = tempRoot.dir;
        sysfs = root.getChildFile ("sys");
        dev = root.getChildFile ("dev");
        mountInfo = root.getChildFile ("mountinfo");
        sysfs.getChildFile ("bus/usb/devices").createDirectory();
        sysfs.getChildFile ("dev/block").createDirectory();
        sysfs.getChildFile ("class/block").createDirectory();
        dev.getChildFile ("disk/by-uuid").createDirectory();
        mountInfo.replaceWithText ("21 1 0:20 / /proc rw,nosuid shared:12 - proc proc rw\n"
                                   "25 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
                                   "26 21 0:5 / /run rw,nosuid shared:2 - tmpfs tmpfs rw\n");
    }

    /** Returns the backend's paths for this tree. */
    Usb::Platform::LinuxUsbBackend::Paths paths() const
    {
        Usb::Platform::LinuxUsbBackend::Paths p;
        p.sysfs = sysfs;
        p.mountInfo = mountInfo;
        p.dev = dev;
        return p;
    }

    /** Adds a USB device (and the root hub of its bus when missing); returns its folder. */
    juce::File addUsbDevice (const UsbDevice& d)
    {
        const auto folder = usbFolder (d.name);
        folder.createDirectory();
        writeHex (folder, "idVendor", d.vendorId);
        writeHex (folder, "idProduct", d.productId);
        writeHex (folder, "bcdDevice", d.bcdDevice);
        if (d.serial.isNotEmpty())
            folder.getChildFile ("serial").replaceWithText (d.serial + "\n");
        if (d.product.isNotEmpty())
            folder.getChildFile ("product").replaceWithText (d.product + "\n");
        // Its configuration's first interface, as every device has.
        folder.getChildFile (d.name + ":1.0").getChildFile ("bInterfaceNumber").create();
        folder.getChildFile (d.name + ":1.0/bInterfaceNumber").replaceWithText ("00\n");
        link (folder, usbLinks().getChildFile (d.name));
        link (folder.getChildFile (d.name + ":1.0"), usbLinks().getChildFile (d.name + ":1.0"));
        return folder;
    }

    /** Unplugs a USB device: its links and its folder go. */
    void removeUsbDevice (const juce::String& name)
    {
        usbLinks().getChildFile (name).deleteFile();
        usbLinks().getChildFile (name + ":1.0").deleteFile();
        usbFolder (name).deleteRecursively();
    }

    /** Adds a whole disk; returns its block folder. */
    juce::File addDisk (const Disk& d)
    {
        juce::File block;
        if (d.usbDevice.isNotEmpty())
            block = usbFolder (d.usbDevice).getChildFile (d.usbDevice + ":1.0/host6/target6:0:0/6:0:0:0/block").getChildFile (d.name);
        else
        {
            const auto scsi = sysfs.getChildFile ("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0");
            block = scsi.getChildFile ("block").getChildFile (d.name);
            if (d.serial.isNotEmpty())
            {
                block.getChildFile ("device").createDirectory();
                block.getChildFile ("device/serial").replaceWithText (d.serial + "\n");
            }
        }
        block.createDirectory();
        block.getChildFile ("removable").replaceWithText (d.removable ? "1\n" : "0\n");
        addBlockLinks (block, d.name, d.major, d.minor);
        return block;
    }

    /** Adds a partition of a disk made by addDisk; returns its block folder. */
    juce::File addPartition (const juce::File& diskBlock, const juce::String& name, int major, int minor)
    {
        const auto block = diskBlock.getChildFile (name);
        block.createDirectory();
        block.getChildFile ("partition").replaceWithText ("1\n");
        addBlockLinks (block, name, major, minor);
        return block;
    }

    /** Appends a line to the mount table, escaping the mount point as the kernel does. */
    void addMount (int major, int minor, const juce::String& mountPoint, const juce::String& fileSystem, const juce::String& source)
    {
        mountInfo.appendText (juce::String (nextMountId++) + " 25 " + juce::String (major) + ":" + juce::String (minor) + " / " +
                              escape (mountPoint) + " rw,nosuid,nodev,relatime shared:301 - " + fileSystem + " " + escape (source) +
                              " rw,uid=1000\n");
    }

    /** Adds the by-uuid link udev makes for a file system. */
    void addUuidLink (const juce::String& uuid, const juce::String& deviceName)
    {
        std::error_code error;
        std::filesystem::create_symlink ("../../" + deviceName.toStdString(), path (dev.getChildFile ("disk/by-uuid").getChildFile (uuid)), error);
    }

    /** Writes a device node's first sector. */
    void writeBootSector (const juce::String& deviceName, const std::vector<uint8_t>& sector)
    {
        dev.getChildFile (deviceName).replaceWithData (sector.data(), sector.size());
    }

    testing_support::TempDirectory tempRoot{"corvane-usb"};
    juce::File root, sysfs, dev, mountInfo;

private:
    /** The folder of a USB device: below its hub, or below its bus's root hub. */
    juce::File usbFolder (const juce::String& name)
    {
        if (name.containsChar ('.'))
            return usbFolder (name.upToLastOccurrenceOf (".", false, false)).getChildFile (name);
        const auto bus = name.upToFirstOccurrenceOf ("-", false, false);
        const auto rootHub = sysfs.getChildFile ("devices/pci0000:00/0000:00:14.0/usb" + bus);
        if (!rootHub.isDirectory())
        {
            rootHub.createDirectory();
            writeHex (rootHub, "idVendor", 0x1d6b);
            writeHex (rootHub, "idProduct", 0x0002);
            writeHex (rootHub, "bcdDevice", 0x0601);
            rootHub.getChildFile ("product").replaceWithText ("xHCI Host Controller\n");
            link (rootHub, usbLinks().getChildFile ("usb" + bus));
        }
        return rootHub.getChildFile (name);
    }

    void addBlockLinks (const juce::File& block, const juce::String& name, int major, int minor)
    {
        const auto numbers = juce::String (major) + ":" + juce::String (minor);
        block.getChildFile ("dev").replaceWithText (numbers + "\n");
        link (block, sysfs.getChildFile ("dev/block").getChildFile (numbers));
        link (block, sysfs.getChildFile ("class/block").getChildFile (name));
    }

    juce::File usbLinks() const { return sysfs.getChildFile ("bus/usb/devices"); }

    static void writeHex (const juce::File& folder, const char* name, uint16_t value)
    {
        folder.getChildFile (name).replaceWithText (juce::String::toHexString (value).paddedLeft ('0', 4) + "\n");
    }

    static juce::String escape (const juce::String& field)
    {
        return field.replace ("\\", "\\134").replace (" ", "\\040").replace ("\t", "\\011").replace ("\n", "\\012");
    }

    static void link (const juce::File& target, const juce::File& at)
    {
        std::error_code error;
        std::filesystem::create_directory_symlink (path (target), path (at), error);
    }

    static std::filesystem::path path (const juce::File& f) { return f.getFullPathName().toStdString(); }

    int nextMountId = 300;
};

/** 512-byte boot sectors of the file systems whose volume serial numbers are read. */
namespace bootSectors
{
inline void putLe32 (std::vector<uint8_t>& s, size_t offset, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        s[offset + i] = (uint8_t)(v >> (8 * i));
}

inline void putText (std::vector<uint8_t>& s, size_t offset, const char* text)
{
    for (size_t i = 0; text[i] != 0; ++i)
        s[offset + i] = (uint8_t)text[i];
}

/** The common start of a FAT boot sector: jump, OEM name, 512-byte sectors, signature. */
inline std::vector<uint8_t> fatBase()
{
    std::vector<uint8_t> s (512, 0);
    s[0] = 0xEB;
    s[1] = 0x3C;
    s[2] = 0x90;
    putText (s, 3, "MSDOS5.0");
    s[11] = 0x00; // 512 bytes per sector
    s[12] = 0x02;
    s[13] = 8; // sectors per cluster
    s[14] = 1;
    s[16] = 2; // two FATs
    s[510] = 0x55;
    s[511] = 0xAA;
    return s;
}

inline std::vector<uint8_t> fat16 (uint32_t serial)
{
    auto s = fatBase();
    s[22] = 0x20; // sectors per FAT (16-bit field)
    s[38] = 0x29;
    putLe32 (s, 39, serial);
    putText (s, 43, "NO NAME    ");
    putText (s, 54, "FAT16   ");
    return s;
}

inline std::vector<uint8_t> fat32 (uint32_t serial)
{
    auto s = fatBase();
    s[22] = 0;
    putLe32 (s, 36, 0x3C1); // sectors per FAT (32-bit field)
    s[66] = 0x29;
    putLe32 (s, 67, serial);
    putText (s, 71, "NO NAME    ");
    putText (s, 82, "FAT32   ");
    // A FAT16-looking signature where FAT16 keeps it must not be read on a FAT32 volume.
    s[38] = 0x29;
    return s;
}

inline std::vector<uint8_t> exfat (uint32_t serial)
{
    std::vector<uint8_t> s (512, 0);
    s[0] = 0xEB;
    s[1] = 0x76;
    s[2] = 0x90;
    putText (s, 3, "EXFAT   ");
    putLe32 (s, 100, serial);
    s[108] = 9; // 512-byte sectors
    s[510] = 0x55;
    s[511] = 0xAA;
    return s;
}

inline std::vector<uint8_t> ntfs()
{
    auto s = fatBase();
    putText (s, 3, "NTFS    ");
    s[36] = 0x80;
    s[38] = 0x80;
    return s;
}
} // namespace bootSectors
} // namespace emulators
