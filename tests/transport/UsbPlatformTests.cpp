/*
 * Checks the way from a mounted path back to the USB device beneath it, one layer at a time. Mount
 * table text is parsed into entries, volume serial numbers are read from boot sectors or
 * file-system ids, and the Linux backend joins both with a sysfs tree to list volumes and name
 * their device and hub. The drive matcher then uses the backend to decide whether a drive belongs
 * to a device with a given serial number. Backend tests fill a fixture tree first and pass its
 * paths in; one matcher test sets the identity by hand on a virtual backend instead.
 */
#include "emulators/usb/UsbSysfsFixture.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "transport/usb/LinuxUsbBackend.h"
#include "transport/usb/MountTable.h"
#include "transport/usb/UsbDriveMatcher.h"
#include "transport/usb/VolumeSerial.h"

#include <gtest/gtest.h>

using emulators::UsbSysfsFixture;
using emulators::VirtualUsbBackend;
using Usb::Platform::LinuxUsbBackend;
using Status = Usb::VolumeIdentity::Status;
namespace bootSectors = emulators::bootSectors;

//==============================================================================
// Mount table

TEST (MountTable, ParsesMountInfoLinesWithEscapesAndAnyNumberOfOptionalFields)
{
    // The first line has one optional field, the second two and the last two none, so the file
    // system and source have no fixed column and are found from the lone "-". The doubled
    // backslashes leave \040 and \134 in the text as the kernel writes them.
    const auto entries = parseMountInfo ("25 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
                                         "310 25 8:17 / /media/ann/My\\040Card rw,nosuid shared:301 master:7 - vfat /dev/sdb1 rw\n"
                                         "311 25 0:50 /sub /run/media/ann/back\\134slash rw - fuse.sshfs ann@host:/x rw\n"
                                         "312 25 0:51 / /mnt/none rw - tmpfs tmpfs rw\n");
    // A wrong count stops the test here, because the checks below index up to entries[3].
    ASSERT_EQ (entries.size(), 4u);
    EXPECT_EQ (entries[1].mountPoint, "/media/ann/My Card");
    EXPECT_EQ (entries[1].major, 8);
    EXPECT_EQ (entries[1].minor, 17);
    EXPECT_EQ (entries[1].fileSystem, "vfat");
    EXPECT_EQ (entries[1].source, "/dev/sdb1");
    // The root (fourth field) is kept apart from the mount point (fifth): this entry shows the
    // folder /sub of its file system, not the whole of it.
    EXPECT_EQ (entries[2].root, "/sub");
    EXPECT_EQ (entries[2].mountPoint, "/run/media/ann/back\\slash");
    EXPECT_EQ (entries[2].fileSystem, "fuse.sshfs");
    EXPECT_EQ (entries[3].source, "tmpfs");
}

TEST (MountTable, SkipsMalformedLines)
{
    // The first six lines each break one rule: empty, too few fields, no separator, device numbers
    // that are not numbers, a relative mount point, and nothing after the separator. The last line
    // must still come through, so a bad line costs no more than itself.
    const auto entries = parseMountInfo ("\n"
                                         "garbage\n"
                                         "1 2 8:1 / /a rw shared:1 ext4 /dev/sda1 rw\n" // no separator
                                         "1 2 x:y / /b rw - ext4 /dev/sda1 rw\n"
                                         "1 2 8:1 / relative rw - ext4 /dev/sda1 rw\n"
                                         "1 2 8:1 / /c rw -\n"
                                         "1 2 8:1 / /ok rw - ext4 /dev/sda1 rw\n");
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].mountPoint, "/ok");
}

TEST (MountTable, SkipsLinesAndNamesThatAreNotUtf8)
{
    // The first line holds a broken byte as it stands. The second is plain ASCII until \303 is
    // decoded to that same byte, so the text has to be checked again after unescaping. The third
    // is sound and ends in CR LF, which must not spoil the entry.
    const std::string text = "1 2 8:1 / /bad\xC3 rw - vfat /dev/sdb1 rw\n"
                             "1 2 8:2 / /escaped\\303 rw - vfat /dev/sdb2 rw\n"
                             "1 2 8:3 / /ok rw - vfat /dev/sdb3 rw\r\n";
    const auto entries = parseMountInfo (juce::String::fromUTF8 (text.data(), (int)text.size()));
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].mountPoint, "/ok");
    EXPECT_EQ (entries[0].source, "/dev/sdb3");
}

TEST (MountTable, DecodesOnlyWholeOctalEscapes)
{
    // The input is streamed into the failure message, so a failing case names itself.
    const auto expect = [] (const char* in, const juce::String& out)
    { EXPECT_EQ (decodeMountField (in), out) << in; };
    expect ("/media/a\\040b", "/media/a b");
    expect ("/a\\011b\\012c", "/a\tb\nc");
    // Octal 303 is 0xC3 and 251 is 0xA9, two escapes that make one character. The decoded bytes
    // have to be joined before they are read as UTF-8; turning each escape into a character of its
    // own would give two wrong ones.
    expect ("/caf\\303\\251", juce::String::fromUTF8 ("/caf\xc3\xa9"));
    // Two digits are not a whole escape, and in the next case 8 is not an octal digit. Both texts
    // stay exactly as they were, backslash included.
    expect ("/trailing\\04", "/trailing\\04");
    expect ("/not\\8octal", "/not\\8octal");
}

TEST (MountTable, NetworkFileSystemsAreRecognisedByTypeOrSource)
{
    const auto expect = [] (const char* type, const char* source, bool network)
    { EXPECT_EQ (isNetworkFileSystem (type, source), network) << type << " " << source; };
    expect ("nfs4", "server:/export", true);
    expect ("cifs", "//server/share", true);
    expect ("fuse.sshfs", "ann@host:/home", true);
    // The bare type "fuse" does not tell local from remote, so here the URL in the source decides.
    // "fuseblk" below has a device node as its source and counts as local.
    expect ("fuse", "https://dav.example/x", true);
    expect ("vfat", "/dev/sdb1", false);
    expect ("exfat", "/dev/sdc", false);
    expect ("fuseblk", "/dev/sdd1", false);
}

//==============================================================================
// Volume serial numbers

TEST (VolumeSerial, ReadsTheSerialOfFatAndExfatBootSectors)
{
    // Sectors go in as pointer and length, and std::nullopt stands for "no serial", which keeps it
    // distinct from any number a sector could hold.
    const auto expect = [] (const std::vector<uint8_t>& sector, std::optional<uint32_t> serial, const char* what)
    { EXPECT_EQ (volumeSerialFromBootSector (sector.data(), sector.size()), serial) << what; };

    expect (bootSectors::fat16 (0x1A2B3C4D), 0x1A2B3C4Du, "FAT16");
    expect (bootSectors::fat32 (0xCAFEF00D), 0xCAFEF00Du, "FAT32");
    expect (bootSectors::exfat (0x0BADBEEF), 0x0BADBEEFu, "exFAT");
    // An NTFS sector is a real boot sector too, but it gives no serial here, so the reader has to
    // recognise the format before it takes bytes from a fixed place.
    expect (bootSectors::ntfs(), std::nullopt, "NTFS");

    auto unsigned16 = bootSectors::fat16 (1);
    // Bytes 510 and 511 hold the 0x55 0xAA signature that ends a boot sector. Clearing the second
    // one breaks it while the serial itself is still in place.
    unsigned16[511] = 0;
    expect (unsigned16, std::nullopt, "no boot signature");

    auto noId = bootSectors::fat16 (1);
    // Byte 38 of a FAT16 sector is the mark that says a serial number follows. Without it the four
    // bytes after it mean nothing and must not be returned.
    noId[38] = 0;
    expect (noId, std::nullopt, "FAT16 without an extended boot record");

    auto badSectorSize = bootSectors::fat32 (1);
    // Bytes 11 and 12 hold the sector size, low byte first. 512 is 0x0200, so a low byte of 0x10
    // makes 0x0210, which is 528 and not a power of two.
    badSectorSize[11] = 0x10; // 528 bytes
    expect (badSectorSize, std::nullopt, "implausible sector size");

    const auto sector = bootSectors::fat16 (7);
    // At 511 bytes the last signature byte lies outside the buffer, so the length has to be
    // checked before the signature is read. The null pointer comes with a plausible length, so the
    // length check cannot stand in for the null check.
    EXPECT_EQ (volumeSerialFromBootSector (sector.data(), 511), std::nullopt);
    EXPECT_EQ (volumeSerialFromBootSector (nullptr, 512), std::nullopt);
}

TEST (VolumeSerial, ReadsFatStyleFileSystemIdsOnly)
{
    // The accepted form is four hex digits, a hyphen and four more, in either case. The first
    // group becomes the upper half: 1A2B-3C4D gives 0x1A2B3C4D. The rejected ids lack the hyphen,
    // hold a G or have the length of another id format.
    EXPECT_EQ (volumeSerialFromUuid ("1A2B-3C4D"), 0x1A2B3C4Du);
    EXPECT_EQ (volumeSerialFromUuid ("0bad-beef"), 0x0BADBEEFu);
    EXPECT_EQ (volumeSerialFromUuid ("1A2B3C4D"), std::nullopt);
    EXPECT_EQ (volumeSerialFromUuid ("1A2B-3C4G"), std::nullopt);
    EXPECT_EQ (volumeSerialFromUuid ("3f0c1e5a-1b2c-4d5e-8f90-123456789abc"), std::nullopt);
    EXPECT_EQ (volumeSerialFromUuid ("01D9A0B2C3D4E5F6"), std::nullopt);
}

// Neither a byte count nor a character count is enough to reject these names. The third is nine
// bytes long, just like 1A2B-3C4D, and the fourth is nine characters long, so every position has
// to be checked for an ASCII hex digit or the ASCII hyphen.
TEST (VolumeSerial, ANameThatIsNotPlainTextIsNoId)
{
    // Taken as the backend takes a directory entry's name: its bytes, whatever they are.
    const std::string names[] = {
        "1A2B-3C4\xC3",     // a sequence cut short at the end
        "1A2B-3C4\xF0",     // a four-byte lead with nothing after it
        "1A2B-3C\xC3\xA9",  // nine bytes, eight characters
        "1A2B-3C4\xC3\xA9", // nine characters, ten bytes
        "\uFF11A2B-3C4D",   // a full-width digit
        "1A2B\u20103C4D",   // a hyphen from outside ASCII
        "\xFF\xFF\xFF\xFF-\xFF\xFF\xFF\xFF",
    };
    for (const auto& name : names)
    {
        // PrintToString escapes the raw bytes, which keeps the failure message readable for names
        // that are not valid text.
        SCOPED_TRACE (::testing::PrintToString (name));
        EXPECT_EQ (volumeSerialFromUuid (juce::String (name)), std::nullopt);
    }
}

//==============================================================================
// The Linux backend on fixture trees

TEST (LinuxUsbBackend, EnumeratesUsbDevicesFromSysfsWithTheirTexts)
{
    // The fixture brings its own root hub, which is why two added devices are listed as three.
    UsbSysfsFixture tree;
    tree.addUsbDevice ({"1-2", 0x1234, 0x5678, 0x0100, "ABC123", "Console"});
    tree.addUsbDevice ({"1-10", 0x0fff, 0x006d, 0x0001, "", ""});
    LinuxUsbBackend backend (tree.paths());

    const auto devices = backend.enumerateUsbDevices();
    // Sorted by sysfs name: 1-10, 1-2, then the root hub usb1; interfaces are not listed.
    ASSERT_EQ (devices.size(), 3u);
    // The names are compared as text, not by port number: "1-10" comes before "1-2" because '1'
    // sorts before '2' at the third character.
    EXPECT_EQ (devices[0].vendorId, 0x0fff);
    EXPECT_EQ (devices[0].productId, 0x006d);
    // Missing texts become empty strings; the device is still listed, as its ids can be read.
    EXPECT_EQ (devices[0].serial, "");
    EXPECT_EQ (devices[0].description, "");

    const auto& console = devices[1];
    EXPECT_EQ (console.description, "Console");
    EXPECT_EQ (console.serial, "ABC123");
    EXPECT_EQ (console.vendorId, 0x1234);
    EXPECT_EQ (console.productId, 0x5678);
    EXPECT_EQ (console.revision, 0x0100);
    // The hash is taken over the texts and the ids written as four hex digits with leading zeros,
    // so revision 0x0100 goes in as "0100". Another width or order would give a different hash for
    // the same device.
    EXPECT_EQ (console.hash, Usb::hashOf ("Console", "ABC123", "1234", "5678", "0100"));

    EXPECT_EQ (devices[2].vendorId, 0x1d6b);
}

TEST (LinuxUsbBackend, LeavesOutADeviceWhoseIdsCannotBeRead)
{
    UsbSysfsFixture tree;
    // The call returns the device's folder in the tree, which lets the test take away a single
    // attribute.
    const auto folder = tree.addUsbDevice ({"1-2", 0x1234, 0x5678});
    // The vendor id is still there, but without a product id the device is dropped rather than
    // listed with a made-up one.
    folder.getChildFile ("idProduct").deleteFile();
    LinuxUsbBackend backend (tree.paths());
    const auto devices = backend.enumerateUsbDevices();
    ASSERT_EQ (devices.size(), 1u); // the root hub only
    EXPECT_EQ (devices[0].vendorId, 0x1d6b);
}

TEST (LinuxUsbBackend, NoSysfsGivesNoDevices)
{
    LinuxUsbBackend::Paths paths;
    // A missing sysfs folder is an ordinary empty result, not an error the caller has to handle.
    paths.sysfs = juce::File ("/nonexistent-sysfs");
    EXPECT_TRUE (LinuxUsbBackend (paths).enumerateUsbDevices().empty());
}

namespace
{
/** A computer with a USB stick, a SATA disk, a card and a few mounts that are not drives. */
struct Computer : UsbSysfsFixture
{
    // Device numbers tie the tree together: a mount of 8:17 belongs to the partition added as
    // 8:17. A new mount needs the numbers of its partition, or the backend cannot trace it to a
    // disk.
    Computer()
    {
        addUsbDevice ({"1-2", 0x0781, 0x5567, 0x0100, "STICK42", "Cruzer"});
        // The fields are name, major, minor, the USB device the disk hangs from (empty for none)
        // and the removable mark. SCSI disks take sixteen minors each, so sdb is 8:16 and its
        // first partition 8:17.
        const auto stick = addDisk ({"sdb", 8, 16, "1-2", true});
        addPartition (stick, "sdb1", 8, 17);

        const auto sata = addDisk ({"sda", 8, 0, "", false, "WD-123"});
        addPartition (sata, "sda1", 8, 1);
        addPartition (sata, "sda2", 8, 2);

        addUsbDevice ({"1-3", 0x1111, 0x2222, 0x0100, "USBHDD", "Disk"});
        const auto hdd = addDisk ({"sdc", 8, 32, "1-3", false});
        addPartition (hdd, "sdc1", 8, 33);

        addMount (8, 17, "/media/ann/MY STICK", "vfat", "/dev/sdb1");
        addMount (8, 1, "/mnt/data", "ext4", "/dev/sda1");              // fixed disk, not removable
        addMount (8, 2, "/mnt/card", "exfat", "/dev/sda2");             // fixed too
        addMount (8, 33, "/run/media/ann/BACKUP", "ext4", "/dev/sdc1"); // USB disk not marked removable
        // Major 0 is what Linux gives file systems without a block device. These two sit under
        // /media like a real stick, so the folder alone must not make them drives.
        addMount (0, 60, "/media/ann/share", "nfs4", "server:/export");
        addMount (0, 61, "/media/ann/ram", "tmpfs", "tmpfs");
    }
};
} // namespace

TEST (LinuxUsbBackend, ListsRemovableMountsSortedAndSkipsTheRestOfTheTable)
{
    Computer tree;
    // A card in a built-in reader: marked removable, mounted outside /media.
    const auto card = tree.addDisk ({"mmcblk0", 179, 0, "", true});
    // The partition carries no removable mark of its own; the mark belongs to the whole disk
    // mmcblk0, so the backend has to go from the partition to its disk.
    tree.addPartition (card, "mmcblk0p1", 179, 1);
    tree.addMount (179, 1, "/mnt/sd/", "vfat", "/dev/mmcblk0p1");

    LinuxUsbBackend backend (tree.paths());
    juce::StringArray points;
    for (const auto& v : backend.listRemovableVolumes())
        points.add (v.mountPoint);
    // The order is by mount point, not by table order, and the trailing slash of "/mnt/sd/" is
    // gone. Both partitions of the fixed disk, the network share and the memory file system are
    // left out.
    EXPECT_EQ (points, juce::StringArray ({"/media/ann/MY STICK", "/mnt/sd", "/run/media/ann/BACKUP"}));

    const auto volumes = backend.listRemovableVolumes();
    EXPECT_EQ (volumes[0].source, "/dev/sdb1");
    EXPECT_EQ (volumes[0].fileSystem, "vfat");
    EXPECT_EQ (volumes[0].major, 8);
    EXPECT_EQ (volumes[0].minor, 17);
}

TEST (LinuxUsbBackend, AMountOverARemovableVolumeHidesIt)
{
    Computer tree;
    // The stick's own line is still in the table, but a later line for the same mount point covers
    // it. A path there now reaches the tmpfs, so listing the stick would name the wrong file
    // system.
    tree.addMount (0, 70, "/media/ann/MY STICK", "tmpfs", "tmpfs");
    LinuxUsbBackend backend (tree.paths());
    for (const auto& v : backend.listRemovableVolumes())
        EXPECT_NE (v.mountPoint, "/media/ann/MY STICK");
}

TEST (LinuxUsbBackend, FollowsAMountToItsUsbDevice)
{
    Computer tree;
    tree.addUsbDevice ({"1-4", 0x2109, 0x2812, 0x0100, "", "Hub"});
    // In sysfs names a dot adds a hub level: 1-4.1 is the device on port 1 of hub 1-4. That makes
    // 1-4 the parent expected for the card below.
    tree.addUsbDevice ({"1-4.1", 0x05e3, 0x0764, 0x1532, "000000001532", "Card Reader"});
    const auto reader = tree.addDisk ({"sdd", 8, 48, "1-4.1", true});
    tree.addPartition (reader, "sdd1", 8, 49);
    tree.addMount (8, 49, "/media/ann/CARD", "exfat", "/dev/sdd1");
    // A FUSE file system has no device numbers of its own but names its disk.
    tree.addMount (0, 80, "/media/ann/FUSE", "fuseblk", "/dev/sdb1");
    LinuxUsbBackend backend (tree.paths());

    // The trailing slash is deliberate: the mount table has none, so the path has to be normalised
    // before it is compared.
    const auto stick = backend.queryVolumeUsbIdentity ("/media/ann/MY STICK/");
    EXPECT_EQ (stick.status, Status::examined);
    EXPECT_TRUE (stick.onUsb);
    EXPECT_EQ (stick.serial, "STICK42");
    EXPECT_EQ (stick.vendorId, 0x0781);
    EXPECT_EQ (stick.productId, 0x5567);
    EXPECT_EQ (stick.usbParent, ""); // on the root hub

    const auto card = backend.queryVolumeUsbIdentity ("/media/ann/CARD");
    EXPECT_EQ (card.vendorId, 0x05e3);
    EXPECT_EQ (card.productId, 0x0764);
    EXPECT_EQ (card.serial, "000000001532");
    // The parent is a path inside the fixture tree, so the test compares its end, which does not
    // depend on where the tree lies.
    EXPECT_TRUE (card.usbParent.endsWith ("/usb1/1-4")) << card.usbParent;

    // Device numbers 0:80 lead nowhere in sysfs, so the answer comes from the source /dev/sdb1,
    // and that is the stick's partition.
    EXPECT_EQ (backend.queryVolumeUsbIdentity ("/media/ann/FUSE").serial, "STICK42");

    // A disk that is not on USB is still examined and gives its own serial number; the onUsb flag
    // is what sets it apart.
    const auto sata = backend.queryVolumeUsbIdentity ("/mnt/data");
    EXPECT_EQ (sata.status, Status::examined);
    EXPECT_FALSE (sata.onUsb);
    EXPECT_EQ (sata.serial, "WD-123");

    // The two failures differ. No mount at the path is a definite answer, while the network share
    // is mounted but has no disk to read. The matcher depends on this difference.
    EXPECT_EQ (backend.queryVolumeUsbIdentity ("/media/ann/NOTHING").status, Status::notMounted);
    EXPECT_EQ (backend.queryVolumeUsbIdentity ("/media/ann/share").status, Status::unreadable);
}

TEST (LinuxUsbBackend, FindsTheHubOfTheDeviceWithASerialNumber)
{
    UsbSysfsFixture tree;
    tree.addUsbDevice ({"1-4", 0x2109, 0x2812, 0x0100, "", "Hub"});
    tree.addUsbDevice ({"1-4.2", 0x0fff, 0x0031, 0x0100, "CONSOLE1", "Console"});
    tree.addUsbDevice ({"1-5", 0x0fff, 0x0032, 0x0100, "ONROOT", "Console"});
    LinuxUsbBackend backend (tree.paths());
    EXPECT_TRUE (backend.findUsbParentOfSerial ("CONSOLE1").endsWith ("/usb1/1-4"));
    // An empty result covers a device directly on the root hub, an unknown serial and an empty
    // serial alike, so two empty results do not show that two devices share a hub.
    EXPECT_EQ (backend.findUsbParentOfSerial ("ONROOT"), "");
    EXPECT_EQ (backend.findUsbParentOfSerial ("MISSING"), "");
    EXPECT_EQ (backend.findUsbParentOfSerial (""), "");
}

TEST (LinuxUsbBackend, ReadsVolumeSerialsFromByUuidLinksElseFromTheBootSector)
{
    Computer tree;
    tree.addUuidLink ("1A2B-3C4D", "sdb1");
    // The two sources disagree on purpose, so the result shows which one was used.
    tree.writeBootSector ("sdb1", bootSectors::fat32 (0x99999999)); // the link wins
    // This id is not in the FAT style, so it yields no serial and the boot sector written on the
    // next line has to supply it.
    tree.addUuidLink ("3f0c1e5a-1b2c-4d5e-8f90-123456789abc", "sdc1");
    tree.writeBootSector ("sdc1", bootSectors::exfat (0x0BADBEEF));
    LinuxUsbBackend backend (tree.paths());

    const auto volumes = backend.listRemovableVolumes();
    ASSERT_EQ (volumes.size(), 2u);
    // Volumes are sorted by mount point, which puts the stick (sdb1) at index 0 and the backup
    // disk (sdc1) at index 1.
    EXPECT_EQ (backend.readVolumeSerial (volumes[0]), 0x1A2B3C4Du);
    EXPECT_EQ (backend.readVolumeSerial (volumes[1]), 0x0BADBEEFu);

    // The volume entry was taken before the node went away. The backend opens the node at the time
    // of the call, so the same entry now yields no serial.
    tree.dev.getChildFile ("sdc1").deleteFile(); // no access to the device node
    EXPECT_EQ (backend.readVolumeSerial (volumes[1]), std::nullopt);
}

TEST (LinuxUsbBackend, AByUuidNameThatIsNotTextLeavesTheBootSectorToSay)
{
    Computer tree;
    std::error_code error;
    // The link is relative to its own folder: from disk/by-uuid, "../../sdb1" leads to sdb1 at the
    // top of the device folder. It does point at the right partition, so its unreadable name is
    // the sole reason to pass it over.
    std::filesystem::create_symlink ("../../sdb1", tree.dev.getChildFile ("disk/by-uuid").getFullPathName().toStdString() + "/1A2B-3C4\xC3", error);
    ASSERT_FALSE (error);
    tree.writeBootSector ("sdb1", bootSectors::fat32 (0x13572468));
    LinuxUsbBackend backend (tree.paths());

    const auto volumes = backend.listRemovableVolumes();
    ASSERT_FALSE (volumes.empty());
    EXPECT_EQ (backend.readVolumeSerial (volumes[0]), 0x13572468u);
}

//==============================================================================
// Drive matching

namespace
{
/** A console behind its own hub with its storage on the card-reader chip beside it, and a
    second reader of the same kind elsewhere. */
struct ConsoleWithReader : UsbSysfsFixture
{
    // Console and reader are separate devices with different serial numbers, so the shared hub 1-4
    // is all that ties the drive to the console.
    ConsoleWithReader()
    {
        addUsbDevice ({"1-4", 0x2109, 0x2812, 0x0100, "", "Hub"});
        addUsbDevice ({"1-4.1", 0x0fff, 0x006d, 0x0100, "CONSOLE1", "Console"});
        addUsbDevice ({"1-4.2", 0x05e3, 0x0764, 0x1532, "000000001532", "Card Reader"});
        addPartition (addDisk ({"sdb", 8, 16, "1-4.2", true}), "sdb1", 8, 17);
        addMount (8, 17, "/media/ann/CONSOLE", "exfat", "/dev/sdb1");
    }

    // `minor` is the number of the whole disk and the partition takes the next one: "sdc" with 32
    // gives sdc1 at 8:33. It must not clash with numbers already in the tree; 16 and 17 are taken
    // by the constructor.
    void addReaderAt (const juce::String& usbName, const juce::String& diskName, int minor, const juce::String& mountPoint)
    {
        // Ids and serial number equal those of the console's own reader, so nothing but the place
        // in the tree can tell the readers apart.
        addUsbDevice ({usbName, 0x05e3, 0x0764, 0x1532, "000000001532", "Card Reader"});
        addPartition (addDisk ({diskName, 8, minor, usbName, true}), diskName + "1", 8, minor + 1);
        addMount (8, minor + 1, mountPoint, "vfat", "/dev/" + diskName + "1");
    }
};

// Holds the matcher's return value and its output argument together, so one comparison checks both
// and a failure prints both.
struct MatchResult
{
    bool examined;
    bool matched;
    bool operator== (const MatchResult& o) const { return examined == o.examined && matched == o.matched; }
};

// GoogleTest finds this operator through the type's namespace, so it has to stay in the same one
// as MatchResult.
std::ostream& operator<< (std::ostream& os, const MatchResult& r)
{
    return os << "{examined " << r.examined << ", matched " << r.matched << "}";
}

// Starts `matched` as true, so a matcher that leaves it untouched shows up as a wrong answer in
// the cases that expect false.
MatchResult match (Usb::Platform::Backend& backend, const juce::String& drive, const juce::String& serial)
{
    bool matched = true; // must be reset by the matcher
    const bool examined = Usb::matchVolumeToDevicePath (backend, drive, serial, matched);
    return {examined, matched};
}
} // namespace

TEST (DriveMatching, TheCardReaderOnTheConsolesOwnHubIsTheConsolesDriveAndNoOtherReaderIs)
{
    ConsoleWithReader tree;
    tree.addUsbDevice ({"1-6", 0x2109, 0x2812, 0x0100, "", "Hub"});
    tree.addReaderAt ("1-6.1", "sdc", 32, "/media/ann/OTHER HUB");
    tree.addReaderAt ("1-7", "sdd", 48, "/media/ann/ROOT PORT");
    LinuxUsbBackend backend (tree.paths());

    const auto expect = [&] (const char* drive, const char* serial, MatchResult result)
    { EXPECT_EQ (match (backend, drive, serial), result) << drive << " for " << serial; };
    expect ("/media/ann/CONSOLE", "CONSOLE1", {true, true});
    expect ("/media/ann/CONSOLE/", "CONSOLE1", {true, true});
    // This reader's parent is hub 1-6 and the console's is 1-4, so the same kind of reader on the
    // same kind of hub is still no match. The reader on the root port has no parent hub at all.
    expect ("/media/ann/OTHER HUB", "CONSOLE1", {true, false});
    expect ("/media/ann/ROOT PORT", "CONSOLE1", {true, false});
    expect ("/media/ann/CONSOLE", "CONSOLE2", {true, false}); // a console not plugged in
    expect ("/media/ann/CONSOLE", "", {true, false});
}

TEST (DriveMatching, ADriveWithTheDevicesSerialNumberMatchesWhereverItIs)
{
    UsbSysfsFixture tree;
    tree.addUsbDevice ({"2-1", 0x0fff, 0x006d, 0x0100, "ABC123", "Console"});
    tree.addPartition (tree.addDisk ({"sdb", 8, 16, "2-1", true}), "sdb1", 8, 17);
    tree.addMount (8, 17, "/media/ann/REC", "vfat", "/dev/sdb1");
    LinuxUsbBackend backend (tree.paths());

    // The serial numbers are equal, so no shared hub is needed; this device sits on a port of its
    // own.
    EXPECT_EQ (match (backend, "/media/ann/REC", "ABC123"), (MatchResult{true, true}));
    EXPECT_EQ (match (backend, "/media/ann/REC", "abc123"), (MatchResult{true, false})); // case matters
}

TEST (DriveMatching, ADriveThatIsNotMountedIsExaminedAndNotMatched)
{
    ConsoleWithReader tree;
    LinuxUsbBackend backend (tree.paths());
    // Not mounted is a complete answer, so `examined` is true. The next test has the other case,
    // where nothing could be found out.
    EXPECT_EQ (match (backend, "/media/ann/GONE", "CONSOLE1"), (MatchResult{true, false}));
}

TEST (DriveMatching, AMountWhoseDeviceCannotBeFoundFailsTheMatch)
{
    ConsoleWithReader tree;
    // This entry leads from the device numbers 8:17 to the disk. The mount table still lists the
    // volume, so the drive is known to be mounted but cannot be traced, and `examined` becomes
    // false.
    tree.sysfs.getChildFile ("dev/block/8:17").deleteFile();
    LinuxUsbBackend backend (tree.paths());
    EXPECT_EQ (match (backend, "/media/ann/CONSOLE", "CONSOLE1"), (MatchResult{false, false}));
}

TEST (DriveMatching, ANonUsbDiskIsComparedByItsSerialAlone)
{
    // No tree is needed here: the virtual backend hands back the identity that the test mounts.
    VirtualUsbBackend backend;
    Usb::VolumeIdentity sata;
    sata.status = Status::examined;
    sata.serial = "WD-123";
    sata.vendorId = Usb::cardReaderVendorId; // whatever it claims, it is not on USB
    sata.productId = Usb::cardReaderProductId;
    sata.usbParent = "hub";
    backend.mount ("/mnt/disk", sata);
    // The console's hub now equals the disk's parent and the ids are those of the card reader.
    // Being off USB is the one thing that keeps the hub rule from matching.
    backend.hubsBySerial["CONSOLE1"] = "hub";
    EXPECT_EQ (match (backend, "/mnt/disk", "WD-123"), (MatchResult{true, true}));
    EXPECT_EQ (match (backend, "/mnt/disk", "CONSOLE1"), (MatchResult{true, false}));
}

TEST (DriveMatching, TheSystemMatcherAnswersThroughTheSeam)
{
    ConsoleWithReader tree;
    LinuxUsbBackend backend (tree.paths());
    UsbDriveMatcher matcher (backend);
    DriveMatcher& seam = matcher;
    // It starts as false here, so the true checked below has to come from the matcher.
    bool matched = false;
    EXPECT_TRUE (seam.matchVolumeToDevicePath ("/media/ann/CONSOLE", "CONSOLE1", matched));
    EXPECT_TRUE (matched);
}

TEST (DriveMatching, WorksWhenTheSysfsRootIsReachedThroughALink)
{
    ConsoleWithReader tree;
    std::error_code error;
    std::filesystem::create_directory_symlink (tree.sysfs.getFullPathName().toStdString(),
                                               tree.root.getChildFile ("sys-link").getFullPathName().toStdString(), error);
    // The paths are copied and just the sysfs root is replaced; device nodes and mount table stay
    // those of the fixture.
    auto paths = tree.paths();
    paths.sysfs = tree.root.getChildFile ("sys-link");
    LinuxUsbBackend backend (paths);
    // The hub of the drive and the hub of the console are compared as paths. Both have to be
    // resolved in the same way, or one hub reached through the link would look like two.
    EXPECT_EQ (match (backend, "/media/ann/CONSOLE", "CONSOLE1"), (MatchResult{true, true}));
}
