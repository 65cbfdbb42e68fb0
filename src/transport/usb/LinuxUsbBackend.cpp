/*
 * Answers questions about USB devices and mounted volumes by reading sysfs, the mount table and
 * /dev afresh on each call; the only state kept is the set of paths. A volume is traced from its
 * mount entry, by device number or source name, to a block folder in sysfs, and from there up
 * through the parent folders to the USB device and its hub. The entries under bus, class and dev
 * are links into one device tree, so a path has to be canonical before its parents are walked or
 * compared.
 */
#include "transport/usb/LinuxUsbBackend.h"

#include "transport/usb/MountTable.h"
#include "transport/usb/VolumeSerial.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Usb::Platform
{
namespace
{
/** Reads a small sysfs attribute; empty when it is missing or unreadable. Plain reads, since
    the detection reads five of these per device every second on the message thread. */
juce::String readAttribute (const std::string& path)
{
    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::array<char, 512> buffer{};
    // One read is enough for a small sysfs attribute; anything beyond 512 bytes is cut off.
    const auto n = ::read (fd, buffer.data(), buffer.size());
    ::close (fd);
    if (n <= 0)
        return {};
    // The trim drops the newline sysfs puts at the end, without which a test such as == "1" would
    // fail.
    return juce::String::fromUTF8 (buffer.data(), (int)n).trim();
}

juce::String readAttribute (const juce::File& folder, const char* name)
{
    return readAttribute ((folder.getFullPathName() + "/" + name).toStdString());
}

bool hasFile (const juce::File& folder, const char* name)
{
    return ::access ((folder.getFullPathName() + "/" + name).toRawUTF8(), F_OK) == 0;
}

std::optional<juce::File> canonical (const juce::File& f)
{
    // With an error code, a path that does not exist gives nullopt instead of an exception.
    std::error_code error;
    const auto p = fs::canonical (f.getFullPathName().toStdString(), error);
    if (error)
        return std::nullopt;
    return juce::File (juce::String (p.string()));
}

/** The names in a folder, sorted (directory listings come in no particular order). */
std::vector<std::string> sortedNames (const juce::File& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder gives an empty list, and a failure midway keeps the names read so far;
    // neither throws.
    for (fs::directory_iterator it (folder.getFullPathName().toStdString(), error), end; !error && it != end; it.increment (error))
        names.push_back (it->path().filename().string());
    std::sort (names.begin(), names.end());
    return names;
}

/** USB devices have names such as "1-2.3" or "usb1"; "1-2:1.0" is one of their interfaces. */
bool isUsbDeviceName (const std::string& name)
{
    return name.find (':') == std::string::npos;
}

bool isUsbDeviceFolder (const juce::File& folder)
{
    // The two id files tell a USB device from the other folders that lie between it and its disk
    // in the device tree.
    return isUsbDeviceName (folder.getFileName().toStdString()) && hasFile (folder, "idVendor") && hasFile (folder, "idProduct");
}

/** The disk of a block device folder: its parent when it is a partition. */
juce::File diskOf (const juce::File& block)
{
    // sysfs nests a partition in the folder of its disk, as in block/sdb/sdb1, so one step up is
    // enough.
    return hasFile (block, "partition") ? block.getParentDirectory() : block;
}
} // namespace

LinuxUsbBackend::LinuxUsbBackend()
    : LinuxUsbBackend (Paths{})
{
}

// A sysfs path that cannot be resolved is kept as given.
LinuxUsbBackend::LinuxUsbBackend (Paths p)
    : paths (std::move (p))
{
    // Device folders are compared with it once their links are resolved.
    if (const auto resolved = canonical (paths.sysfs))
        paths.sysfs = *resolved;
}

std::vector<Device> LinuxUsbBackend::enumerateUsbDevices()
{
    std::vector<Device> devices;
    const auto folder = paths.sysfs.getChildFile ("bus/usb/devices").getFullPathName().toStdString() + "/";
    for (const auto& name : sortedNames (paths.sysfs.getChildFile ("bus/usb/devices")))
    {
        // Only names with a colon are dropped, so root hubs such as "usb1" are listed like other
        // devices.
        if (!isUsbDeviceName (name))
            continue;
        const auto base = folder + name + "/";
        const auto vendor = readAttribute (base + "idVendor");
        const auto product = readAttribute (base + "idProduct");
        // This also drops a device unplugged between the listing and the reads. A missing product
        // text, serial number or revision does not exclude a device; it is passed on as empty
        // text.
        if (vendor.isEmpty() || product.isEmpty())
            continue; // not a device we can identify
        devices.push_back (makeDevice (readAttribute (base + "product"), readAttribute (base + "serial"), vendor, product,
                                       readAttribute (base + "bcdDevice")));
    }
    return devices;
}

std::optional<juce::File> LinuxUsbBackend::findBlockFolder (int major, int minor, const juce::String& source) const
{
    // Numbers 8 and 17 look up dev/block/8:17, a link that resolves to a folder such as
    // block/sdb/sdb1. With a major number the source is not consulted, even when the look-up
    // fails.
    if (major != 0)
        return canonical (paths.sysfs.getChildFile ("dev/block/" + juce::String (major) + ":" + juce::String (minor)));

    // File systems in user space (FUSE) have no device numbers of their own, but name their disk.
    if (source.startsWith ("/dev/") && !source.containsChar (0))
    {
        // "/dev/sdb1" gives "sdb1", looked up as class/block/sdb1. The names "." and ".." are
        // refused because they would resolve to existing folders that are not block devices.
        const auto name = source.fromLastOccurrenceOf ("/", false, false);
        if (name.isNotEmpty() && name != "." && name != "..")
            return canonical (paths.sysfs.getChildFile ("class/block").getChildFile (name));
    }
    return std::nullopt;
}

std::optional<juce::File> LinuxUsbBackend::findUsbDeviceAbove (const juce::File& folder) const
{
    // The climb begins at the folder itself and ends at the nearest match, so a drive plugged into
    // a hub is found before the hub, which is a USB device as well. A folder outside sysfs gives
    // nothing.
    for (auto dir = folder; dir != paths.sysfs && dir.isAChildOf (paths.sysfs); dir = dir.getParentDirectory())
        if (isUsbDeviceFolder (dir))
            return dir;
    return std::nullopt;
}

juce::String LinuxUsbBackend::hubOf (const juce::File& usbDevice) const
{
    // A device's folder lies inside that of its hub: "1-2.3" is in "1-2", whose path is returned,
    // while "1-2" is in "usb1" and gives an empty text. Callers must pass a canonical folder,
    // since the results for a volume and for a serial number are compared as text.
    const auto parent = usbDevice.getParentDirectory();
    if (!isUsbDeviceFolder (parent) || parent.getFileName().startsWith ("usb"))
        return {}; // the controller's root hub, which every port shares
    return parent.getFullPathName();
}

bool LinuxUsbBackend::isUnderRemovableFolder (const juce::String& mountPoint) const
{
    // The slash added to the folder limits the match to whole names: "/media/CARD" is below
    // "/media", but "/mediaserver" and "/media" itself are not.
    for (const auto& folder : paths.removableFolders)
        if (mountPoint.startsWith (withoutTrailingSlash (folder) + "/"))
            return true;
    return false;
}

bool LinuxUsbBackend::isMarkedRemovable (int major, int minor, const juce::String& source) const
{
    const auto block = findBlockFolder (major, minor, source);
    // The attribute belongs to the whole disk, so a partition is first taken to its disk. Without
    // a block folder the answer is false.
    return block.has_value() && readAttribute (diskOf (*block), "removable") == "1";
}

std::vector<Volume> LinuxUsbBackend::listRemovableVolumes()
{
    // The last mount on a point hides the earlier ones.
    std::map<juce::String, Volume> visible;
    for (const auto& e : parseMountInfo (paths.mountInfo.loadFileAsString()))
    {
        const auto point = withoutTrailingSlash (e.mountPoint);
        // The source test lets in FUSE mounts of a local disk, which have major number 0; a tmpfs
        // has neither and is left out.
        const bool onDisk = e.major != 0 || e.source.startsWith ("/dev/");
        // The tests on the entry's own text come first, so sysfs is read only for mounts that they
        // leave undecided.
        const bool removable = point != "/" && onDisk && !isNetworkFileSystem (e.fileSystem, e.source) && e.fileSystem != "autofs" &&
                               (isUnderRemovableFolder (point) || isMarkedRemovable (e.major, e.minor, e.source));
        if (!removable)
        {
            // Skipping the entry would not be enough: a tmpfs mounted over /media/user/CARD hides
            // the card's files, so the card must leave the list.
            visible.erase (point);
            continue;
        }
        visible[point] = Volume{point, e.source, e.fileSystem, e.major, e.minor};
    }

    std::vector<Volume> volumes;
    // The map iterates in key order, which gives the promised sorting by mount point.
    for (auto& [point, volume] : visible)
        volumes.push_back (std::move (volume));
    return volumes;
}

VolumeIdentity LinuxUsbBackend::queryVolumeUsbIdentity (const juce::String& mountPoint)
{
    const auto wanted = withoutTrailingSlash (mountPoint);
    std::optional<MountEntry> mount;
    // There is no break on a match, so the last mount on the point wins, as in
    // listRemovableVolumes.
    for (auto& e : parseMountInfo (paths.mountInfo.loadFileAsString()))
        if (withoutTrailingSlash (e.mountPoint) == wanted)
            mount = std::move (e);

    VolumeIdentity identity;
    if (!mount.has_value())
        return identity;

    // A mount such as a tmpfs has no block folder; it is reported as unreadable, which the matcher
    // treats as a failure and not as a mismatch.
    const auto block = findBlockFolder (mount->major, mount->minor, mount->source);
    if (!block.has_value())
    {
        identity.status = VolumeIdentity::Status::unreadable;
        return identity;
    }

    identity.status = VolumeIdentity::Status::examined;
    if (const auto usb = findUsbDeviceAbove (*block))
    {
        identity.onUsb = true;
        identity.serial = readAttribute (*usb, "serial");
        // The text "05e3" becomes 0x05E3, the form the matcher compares with its constants; a
        // missing attribute gives 0.
        identity.vendorId = (uint16_t)readAttribute (*usb, "idVendor").getHexValue32();
        identity.productId = (uint16_t)readAttribute (*usb, "idProduct").getHexValue32();
        identity.usbParent = hubOf (*usb);
        return identity;
    }

    // Off USB, onUsb stays false and the ids stay 0, so the matcher can go by the serial number
    // alone. It is looked for in the disk's device folder, then in the disk's own.
    const auto disk = diskOf (*block);
    identity.serial = readAttribute (disk.getChildFile ("device"), "serial");
    if (identity.serial.isEmpty())
        identity.serial = readAttribute (disk, "serial");
    return identity;
}

juce::String LinuxUsbBackend::findUsbParentOfSerial (const juce::String& serial)
{
    // A missing serial attribute also reads as empty, so an empty argument would match the first
    // device that has none.
    if (serial.isEmpty())
        return {};
    const auto folder = paths.sysfs.getChildFile ("bus/usb/devices");
    for (const auto& name : sortedNames (folder))
    {
        if (!isUsbDeviceName (name))
            continue;
        const auto entry = folder.getChildFile (juce::String (name));
        if (readAttribute (entry, "serial") != serial)
            continue;
        // The entry is a link in a flat folder, so its hub shows only once it is resolved. The
        // first resolvable device with the serial number, in name order, decides the result, even
        // when that is empty for a root hub.
        if (const auto device = canonical (entry))
            return hubOf (*device);
    }
    return {};
}

std::optional<uint32_t> LinuxUsbBackend::readVolumeSerial (const Volume& volume)
{
    const auto block = findBlockFolder (volume.major, volume.minor, volume.source);
    if (!block.has_value())
        return std::nullopt;
    // The resolved folder carries the kernel's name, such as "sdb1", which serves both to match
    // the links and to open the device node.
    const auto name = block->getFileName().toStdString();

    // The ids udev publishes need no access to the disk itself.
    const auto byUuid = paths.dev.getChildFile ("disk/by-uuid");
    for (const auto& uuid : sortedNames (byUuid))
    {
        std::error_code error;
        // The link is read, not followed: a target of "../../sdb1" ends in the name sought. An id
        // not in the form "1A2B-3C4D" yields no serial number, and the search goes on.
        const auto target = fs::read_symlink (byUuid.getFullPathName().toStdString() + "/" + uuid, error);
        if (!error && target.filename().string() == name)
            if (const auto serial = volumeSerialFromUuid (juce::String (uuid)))
                return serial;
    }

    // Without udev, the boot sector says it (reading it needs access to the device node).
    const int fd = ::open ((paths.dev.getFullPathName().toStdString() + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::array<uint8_t, 512> sector{};
    const auto n = ::pread (fd, sector.data(), sector.size(), 0);
    ::close (fd);
    // A short read counts as a failure, since the boot sector's signature is in its last two
    // bytes.
    if (n != (ssize_t)sector.size())
        return std::nullopt;
    return volumeSerialFromBootSector (sector.data(), sector.size());
}

std::unique_ptr<ChangeWatch> LinuxUsbBackend::watchUsbDevices (ChangeWatch::Notice notice)
{
    // The kernel's events tell of its own devices, not of a tree elsewhere.
    if (paths.sysfs != juce::File ("/sys"))
        return nullptr;
    SystemChangeWatch::Sources sources;
    sources.deviceSubsystems = {"usb"};
    return SystemChangeWatch::create ("USB Watch", std::move (sources), std::move (notice));
}

std::unique_ptr<ChangeWatch> LinuxUsbBackend::watchVolumes (ChangeWatch::Notice notice)
{
    // Only the kernel's mount tables raise their poll priority flag on a change.
    if (!paths.mountInfo.getFullPathName().startsWith ("/proc/"))
        return nullptr;
    SystemChangeWatch::Sources sources;
    sources.mountTable = paths.mountInfo;
    return SystemChangeWatch::create ("Mount Watch", std::move (sources), std::move (notice));
}

Backend& Backend::system()
{
    // Built on the first call, and only once even if several threads make it together.
    static LinuxUsbBackend backend;
    return backend;
}
} // namespace Usb::Platform
