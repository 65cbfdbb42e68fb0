#include "devices/WirelessTxDevice.h"
#include "devices/wireless/PlatformVolumeSerialProvider.h"
#include "emulators/usb/UsbSysfsFixture.h"
#include "transport/usb/LinuxUsbBackend.h"

#include <gtest/gtest.h>

namespace bootSectors = emulators::bootSectors;

// A transmitter in storage mode shows up as a FAT or exFAT volume; its storage is found by
// the volume serial number it reports, among the computer's removable volumes.
TEST (PlatformVolumeSerialProvider, FindsATransmittersVolumeBySerialAmongTheRemovableOnes)
{
    emulators::UsbSysfsFixture tree;
    tree.addUsbDevice ({"1-2", 0x0fff, 0x0046, 0x0100, "TX1", "Transmitter"});
    tree.addPartition (tree.addDisk ({"sdb", 8, 16, "1-2", true}), "sdb1", 8, 17);
    tree.addMount (8, 17, "/media/ann/TX 1", "vfat", "/dev/sdb1");
    tree.addUuidLink ("1A2B-3C4D", "sdb1");

    // A second transmitter whose udev ids are missing: its boot sector tells.
    tree.addUsbDevice ({"1-3", 0x0fff, 0x0046, 0x0100, "TX2", "Transmitter"});
    tree.addDisk ({"sdc", 8, 32, "1-3", true});
    tree.addMount (8, 32, "/media/ann/TX2", "exfat", "/dev/sdc");
    tree.writeBootSector ("sdc", bootSectors::exfat (0x00C0FFEE));

    // A stick with another file system has no such serial and is left out; so is the
    // fixed disk with a FAT volume.
    tree.addUsbDevice ({"1-4", 0x0781, 0x5567, 0x0100, "STICK", "Stick"});
    tree.addPartition (tree.addDisk ({"sdd", 8, 48, "1-4", true}), "sdd1", 8, 49);
    tree.addMount (8, 49, "/media/ann/LINUX", "ext4", "/dev/sdd1");
    tree.addUuidLink ("3f0c1e5a-1b2c-4d5e-8f90-123456789abc", "sdd1");
    tree.addPartition (tree.addDisk ({"sda", 8, 0, "", false}), "sda1", 8, 1);
    tree.addMount (8, 1, "/boot/efi", "vfat", "/dev/sda1");
    tree.addUuidLink ("AAAA-BBBB", "sda1");

    Usb::Platform::LinuxUsbBackend backend (tree.paths());
    PlatformVolumeSerialProvider provider (backend);

    const auto drives = provider.listDriveVolumes();
    ASSERT_EQ (drives.size(), 2u);
    EXPECT_EQ (drives[0].root, "/media/ann/TX 1");
    EXPECT_EQ (drives[0].volumeSerial, 0x1A2B3C4Du);
    EXPECT_EQ (drives[1].root, "/media/ann/TX2");
    EXPECT_EQ (drives[1].volumeSerial, 0x00C0FFEEu);

    EXPECT_EQ (findDeviceStringById ("1A2B3C4D", provider), "/media/ann/TX 1");
    EXPECT_EQ (findDeviceStringById ("00c0ffee", provider), "/media/ann/TX2");
    EXPECT_EQ (findDeviceStringById ("AAAABBBB", provider), "");
}
