/*
 * Talks to HID devices through Linux hidraw nodes: one class finds the devices in sysfs, the other
 * exchanges reports over an opened descriptor. A listing must come first, because it fills the map
 * from HID device name to sysfs folder and node name, and the path-based lookups and open go
 * through that map. Opening a path reads the report descriptor and hands the new descriptor to a
 * connection, which owns it from then on. Reads and writes on a connection share one poll loop
 * that watches the device and an eventfd, so cancel can end a wait from another thread.
 */
#include "transport/hid/LinuxHidrawBackend.h"

#include "transport/hid/HidReportDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using SteadyClock = std::chrono::steady_clock;

/** Milliseconds left until the deadline for poll(): -1 for none, never below 0. */
int remainingMs (bool hasDeadline, SteadyClock::time_point deadline)
{
    // The result is cut to whole milliseconds, so 0.6 ms left gives 0 and poll looks once without
    // sleeping. The clamp matters because poll takes a negative timeout as "wait for ever", which
    // a passed deadline would otherwise turn into.
    if (!hasDeadline)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - SteadyClock::now()).count();
    return (int)std::max<long long> (0, left);
}

// Reads bare hex digits, so "00001234" gives 0x1234, while empty text or a "0x" prefix gives
// nothing. Callers rely on the empty result to tell a missing attribute from a real zero.
std::optional<uint32_t> parseHex (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty() || !t.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;
    return (uint32_t)t.getHexValue64();
}

// A missing file gives an empty string, which parseHex then refuses, so callers need no separate
// existence check.
juce::String readSysfsText (const juce::File& file)
{
    return file.existsAsFile() ? file.loadFileAsString().trim() : juce::String();
}

/** Returns the nearest directory from start upwards (start included, root excluded) that
    holds a file of the given name. */
std::optional<juce::File> findAncestorWith (juce::File start, const juce::String& fileName, const juce::File& root)
{
    // The ancestor test compares path text, so start and root must both have their symbolic links
    // resolved. The listing does that for the device folder and the backend's constructor for
    // sysfsRoot; an unresolved start would end the walk at once.
    for (auto dir = start; dir.isDirectory() && dir != root && dir.isAChildOf (root); dir = dir.getParentDirectory())
        if (dir.getChildFile (fileName).existsAsFile())
            return dir;
    return std::nullopt;
}

/** A refusal of the node's permissions (or of a security module) tells the user to act;
    anything else is an ordinary failure. */
HidAccess accessFromErrno (int error)
{
    if (error == EACCES || error == EPERM)
        return HidAccess::permissionDenied;
    // These codes mean that the node or the device behind it has disappeared, which can happen
    // between a listing and the opening of a path from it.
    return error == ENOENT || error == ENODEV || error == ENXIO ? HidAccess::gone : HidAccess::failed;
}

// Gives the number to sort by, so that hidraw10 comes after hidraw2; sorted as text it would come
// before.
int hidrawNumber (const std::string& name)
{
    return juce::String (name).fromFirstOccurrenceOf ("hidraw", false, false).getIntValue();
}
} // namespace

//==============================================================================
LinuxHidrawConnection::LinuxHidrawConnection (int descriptor, bool numberedReports, uint32_t outputReportLength, uint32_t inputReportLength)
    : fd (descriptor)
    , numbered (numberedReports)
    , outputLength (outputReportLength)
    , inputLength (inputReportLength)
{
    // Readiness reported by poll may be used up before the read happens. Without O_NONBLOCK that
    // read would block past its deadline and out of reach of cancel. The flags already set are
    // kept.
    if (fd >= 0)
        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);
    cancelFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
}

LinuxHidrawConnection::~LinuxHidrawConnection()
{
    // The connection owns fd and closes it here, without waiting for anyone. No other thread may
    // still be reading, writing or cancelling, since the system can give a closed descriptor's
    // number to the next file opened.
    if (fd >= 0)
        ::close (fd);
    if (cancelFd >= 0)
        ::close (cancelFd);
}

void LinuxHidrawConnection::cancel()
{
    // The flag is set before the eventfd is written, so a thread woken by the write finds it set.
    // Neither is ever reset and the eventfd is never read, so cancelling is final: later waits and
    // writes on this connection return cancelled too.
    cancelled = true;
    if (cancelFd >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (cancelFd, &one, sizeof (one));
    }
}

HidIoResult LinuxHidrawConnection::waitFor (short events, int timeoutMs)
{
    // A negative timeoutMs means no deadline, and the time computed below is then ignored. 0 still
    // polls once, so it serves as a check without waiting.
    const bool hasDeadline = timeoutMs >= 0;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds (std::max (0, timeoutMs));

    for (;;)
    {
        if (cancelled.load())
            return HidIoResult::cancelled;

        // If the eventfd could not be made, only the first entry is polled; the second keeps its
        // revents of 0, so the test after the poll stays valid.
        pollfd fds[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
        const int ready = ::poll (fds, cancelFd >= 0 ? 2 : 1, remainingMs (hasDeadline, deadline));
        if (ready < 0)
        {
            // A signal ended the poll early. The next round works out the remaining time from the
            // fixed deadline, so repeated signals do not lengthen the wait.
            if (errno == EINTR)
                continue;
            return HidIoResult::failed;
        }
        // Cancelling wins over a device that became ready in the same poll.
        if (cancelled.load() || (fds[1].revents & POLLIN) != 0)
            return HidIoResult::cancelled;
        // Tested before the error bits, because a hang-up can arrive together with data still
        // waiting; that data is read first and the loss is reported by a later wait.
        if ((fds[0].revents & events) != 0)
            return HidIoResult::ok;
        // hidraw signals an unplugged device this way, at once and for good.
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return HidIoResult::gone;
        if (ready == 0)
            return HidIoResult::timedOut;
    }
}

HidIoResult LinuxHidrawConnection::readReport (uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs)
{
    received = 0;
    // Two bytes are the least that works without report ids: byte 0 is kept for the added 0 and at
    // least one must remain for data. With no room left, read would return 0, which is taken below
    // as the other end being gone.
    if (fd < 0 || capacity < 2)
        return HidIoResult::failed;

    // One deadline covers all rounds. With timeoutMs 10 and 4 ms spent on a wake-up that brought
    // no data, the next wait gets at most 6 ms.
    const bool hasDeadline = timeoutMs >= 0;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds (std::max (0, timeoutMs));

    for (;;)
    {
        const auto waited = waitFor (POLLIN, remainingMs (hasDeadline, deadline));
        if (waited != HidIoResult::ok)
            return waited;

        // Devices without numbered reports deliver the data alone: keep byte 0 for a 0 id.
        uint8_t* target = numbered ? buffer : buffer + 1;
        const size_t room = numbered ? capacity : capacity - 1;
        const auto n = ::read (fd, target, room);
        if (n < 0)
        {
            // The report was no longer there or a signal came in between; neither is a failure, so
            // wait again for what is left of the time.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return errno == ENODEV ? HidIoResult::gone : HidIoResult::failed;
        }
        if (n == 0)
            return HidIoResult::gone; // the other end is gone

        if (!numbered)
            buffer[0] = 0;
        // Counts the added id byte: 64 data bytes from an unnumbered device fill buffer[1] to
        // buffer[64] and give 65.
        received = (size_t)n + (numbered ? 0 : 1);
        return HidIoResult::ok;
    }
}

HidIoResult LinuxHidrawConnection::writeReport (const uint8_t* report, size_t length, int timeoutMs)
{
    if (fd < 0 || length == 0)
        return HidIoResult::failed;

    // The write is tried before any waiting, so even a timeoutMs of 0 gets one attempt; the
    // deadline limits only the waits for room.
    const bool hasDeadline = timeoutMs >= 0;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds (std::max (0, timeoutMs));

    for (;;)
    {
        if (cancelled.load())
            return HidIoResult::cancelled;

        // hidraw takes byte 0 as the report id (0 for unnumbered reports) and strips it itself.
        // send() keeps a socket whose peer is gone from raising SIGPIPE.
        auto n = ::send (fd, report, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        // ENOTSOCK marks an ordinary device node, which needs write() instead. The answer is kept
        // because errno is overwritten by that write, and EPIPE is judged differently for the two
        // kinds below.
        const bool socket = !(n < 0 && errno == ENOTSOCK);
        if (!socket)
            n = ::write (fd, report, length);

        if (n == (ssize_t)length)
            return HidIoResult::ok;
        // A report is one unit, so a partial write counts as failed; sending the rest would start
        // a new report with the wrong first byte.
        if (n >= 0)
            return HidIoResult::failed;
        if (errno == EINTR)
            continue;
        // A node says unplugged with ENODEV; its EPIPE is a stalled endpoint of a unit still
        // there. A socket's EPIPE is its peer gone (the test pairs stand in for a unit).
        if (errno == ENODEV || (socket && errno == EPIPE))
            return HidIoResult::gone;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return HidIoResult::failed;

        const auto waited = waitFor (POLLOUT, remainingMs (hasDeadline, deadline));
        if (waited != HidIoResult::ok)
            return waited;
    }
}

//==============================================================================
LinuxHidrawBackend::LinuxHidrawBackend (juce::File sysfs, juce::File dev, NodeOpener opener, NodeAccessCheck checker)
    : sysfsRoot (juce::File (fs::weakly_canonical (sysfs.getFullPathName().toStdString()).string()))
    , devRoot (std::move (dev))
    , openNode (std::move (opener))
    , checkNode (std::move (checker))
{
    // Only an empty function gets the default, so a caller can replace the opener and the access
    // check separately.
    if (!openNode)
        openNode = [] (const juce::String& node)
        { return ::open (node.toRawUTF8(), O_RDWR | O_CLOEXEC); };
    // Asked without opening: opening a hidraw node wakes the device and starts its input.
    if (!checkNode)
        checkNode = [] (const juce::String& node)
        { return ::faccessat (AT_FDCWD, node.toRawUTF8(), R_OK | W_OK, AT_EACCESS) == 0 ? 0 : errno; };
}

// Lists the interfaces in node number order and replaces the map that findNode searches. Entries
// that cannot be read or understood are left out, and a missing class folder gives an empty list.
std::vector<HidInterfaceInfo> LinuxHidrawBackend::enumerateInterfaces()
{
    std::vector<std::pair<int, std::string>> entries;
    std::error_code error;
    for (fs::directory_iterator it (sysfsRoot.getChildFile ("class/hidraw").getFullPathName().toStdString(), error), end;
         !error && it != end;
         it.increment (error))
    {
        const auto name = it->path().filename().string();
        if (name.rfind ("hidraw", 0) == 0)
            entries.emplace_back (hidrawNumber (name), it->path().string());
    }
    std::sort (entries.begin(), entries.end()); // directory order is arbitrary; hidraw numbers are not

    // Held for the whole pass, since the cache is read and then replaced. nodesLock is taken only
    // at the end for the swap, so lookups by path need not wait for the sysfs reads. The order is
    // listingLock first, then nodesLock.
    const std::lock_guard<std::mutex> listing (listingLock);
    std::vector<HidInterfaceInfo> result;
    std::map<juce::String, Node> listed;
    // Filled only with entries met in this pass, so those of unplugged devices drop out when it
    // replaces the old cache.
    std::map<std::string, ListedEntry> nextCache;
    for (const auto& [number, entry] : entries)
    {
        // A class entry links to its HID device's folder, whose name changes whenever a device
        // is plugged in: an unchanged link means an unchanged interface, nothing to read again.
        std::error_code linkError;
        const auto target = fs::read_symlink (entry, linkError).string();
        if (!linkError)
        {
            const auto cached = listingCache.find (entry);
            if (cached != listingCache.end() && cached->second.linkTarget == target)
            {
                result.push_back (cached->second.info);
                listed[cached->second.info.path] = cached->second.node;
                nextCache.insert (*cached);
                continue;
            }
        }

        std::error_code deviceError;
        const auto hidDevice = fs::canonical (fs::path (entry) / "device", deviceError);
        if (deviceError)
            continue;

        const juce::File hidDir (hidDevice.string());
        // HID_ID=0003:00001234:00000030 (bus, vendor, product)
        juce::String hidId;
        for (const auto& line : juce::StringArray::fromLines (readSysfsText (hidDir.getChildFile ("uevent"))))
            if (line.startsWith ("HID_ID="))
                hidId = line.fromFirstOccurrenceOf ("=", false, false);

        // The example above splits into "0003", "00001234" and "00000030", giving vendor 0x1234
        // and product 0x30. The fields are 32 bits wide, hence the masks to 16 bits further down.
        const auto parts = juce::StringArray::fromTokens (hidId, ":", "");
        if (parts.size() != 3)
            continue;
        const auto vendor = parseHex (parts[1]);
        const auto product = parseHex (parts[2]);
        if (!vendor || !product)
            continue;

        HidInterfaceInfo info;
        // The HID device's folder name is the key by which the other methods find the device
        // again, so it must match the key used in the map.
        info.path = hidDir.getFileName();
        info.vendorId = (uint16_t)(*vendor & 0xFFFF);
        info.productId = (uint16_t)(*product & 0xFFFF);
        const Node node{hidDir, juce::String (fs::path (entry).filename().string())};
        result.push_back (info);
        listed[info.path] = node;
        // An entry whose link could not be read has nothing to compare next time, so it is read
        // afresh in each listing.
        if (!linkError)
            nextCache[entry] = {target, info, node};
    }
    listingCache = std::move (nextCache);

    // A path that is missing from this listing stops resolving from here on, and open then reports
    // it as gone.
    const std::lock_guard<std::mutex> guard (nodesLock);
    nodes = std::move (listed);
    return result;
}

// Returns a copy, so callers read files without holding the lock and are not disturbed when a new
// listing swaps the map.
std::optional<LinuxHidrawBackend::Node> LinuxHidrawBackend::findNode (const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (nodesLock);
    const auto it = nodes.find (path);
    if (it == nodes.end())
        return std::nullopt;
    return it->second;
}

// A key that is present with no value gives an empty string, while an unknown path, a missing file
// or an absent key gives nullopt. Matching the key together with "=" keeps a longer key with the
// same beginning from being taken.
std::optional<juce::String> LinuxHidrawBackend::readUevent (const juce::String& path, const juce::String& key)
{
    const auto node = findNode (path);
    if (!node)
        return std::nullopt;
    const auto uevent = node->hidDevice.getChildFile ("uevent");
    if (!uevent.existsAsFile())
        return std::nullopt;
    for (const auto& line : juce::StringArray::fromLines (uevent.loadFileAsString()))
        if (line.startsWith (key + "="))
            return line.fromFirstOccurrenceOf ("=", false, false);
    return std::nullopt;
}

// 0xFFFF is returned when the path is unknown or the descriptor cannot be read.
uint16_t LinuxHidrawBackend::readUsagePage (const juce::String& path)
{
    const auto node = findNode (path);
    if (!node)
        return 0xFFFF;
    juce::MemoryBlock descriptor;
    if (!node->hidDevice.getChildFile ("report_descriptor").loadFileAsData (descriptor))
        return 0xFFFF;
    return parseHidReportDescriptor ((const uint8_t*)descriptor.getData(), descriptor.getSize()).usagePage;
}

std::optional<juce::String> LinuxHidrawBackend::readSerialNumber (const juce::String& path)
{
    // HID_UNIQ carries the USB serial number string; it is empty for devices without one.
    return readUevent (path, "HID_UNIQ");
}

std::optional<uint16_t> LinuxHidrawBackend::readReleaseNumber (const juce::String& path)
{
    const auto node = findNode (path);
    if (!node)
        return std::nullopt;
    // The attribute belongs to the USB device, above the interface that holds the HID device, so
    // the search climbs from the parent folder. Text such as "0210" is returned as 0x0210, with
    // its digits still in binary-coded decimal.
    const auto usbDevice = findAncestorWith (node->hidDevice.getParentDirectory(), "bcdDevice", sysfsRoot);
    if (!usbDevice)
        return std::nullopt;
    const auto value = parseHex (readSysfsText (usbDevice->getChildFile ("bcdDevice")));
    if (!value)
        return std::nullopt;
    return (uint16_t)(*value & 0xFFFF);
}

// Returns the full sysfs path of the wanted interface. When no child has that number the first
// numbered one is returned: with children numbered 00 and 03, asking for 3 gives the second and
// asking for 5 the first. The result is empty only when the path is unknown or no numbered
// interface is found.
juce::String LinuxHidrawBackend::findSiblingInterface (const juce::String& path, int interfaceNumber)
{
    const auto node = findNode (path);
    if (!node)
        return {};
    const auto ownInterface = findAncestorWith (node->hidDevice.getParentDirectory(), "bInterfaceNumber", sysfsRoot);
    if (!ownInterface)
        return {};

    // The interfaces of the composite device are its children that have an interface number.
    auto children = ownInterface->getParentDirectory().findChildFiles (juce::File::findDirectories, false);
    // The order in which a folder is read is not fixed; sorting by name makes the fallback to the
    // first child repeatable.
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName() < b.getFileName(); });

    juce::String first;
    for (const auto& child : children)
    {
        const auto number = parseHex (readSysfsText (child.getChildFile ("bInterfaceNumber")));
        if (!number)
            continue;
        if (first.isEmpty())
            first = child.getFullPathName();
        if ((int)*number == interfaceNumber)
            return child.getFullPathName();
    }
    return first;
}

HidAccess LinuxHidrawBackend::checkAccess (const juce::String& path)
{
    const auto node = findNode (path);
    if (!node)
        return HidAccess::gone;
    const int error = checkNode (devRoot.getChildFile (node->hidraw).getFullPathName());
    return error == 0 ? HidAccess::allowed : accessFromErrno (error);
}

std::unique_ptr<HidConnection> LinuxHidrawBackend::open (const juce::String& path, HidAccess& access)
{
    // Set before the lookup, so a path that is not in the last listing is reported as gone.
    access = HidAccess::gone;
    const auto node = findNode (path);
    if (!node)
        return nullptr;

    // An opener that fails without setting errno would otherwise be judged by a stale code; 0
    // comes out as failed.
    errno = 0;
    const int fd = openNode (devRoot.getChildFile (node->hidraw).getFullPathName());
    if (fd < 0)
    {
        access = accessFromErrno (errno);
        return nullptr;
    }
    access = HidAccess::allowed;

    // Listing does not read the descriptor, so it is read here. Its summary decides whether the
    // connection treats byte 0 of a read as a report id or adds one.
    juce::MemoryBlock descriptor;
    node->hidDevice.getChildFile ("report_descriptor").loadFileAsData (descriptor);
    const auto summary = parseHidReportDescriptor ((const uint8_t*)descriptor.getData(), descriptor.getSize());
    return std::make_unique<LinuxHidrawConnection> (fd, summary.numberedReports, summary.outputReportLength, summary.inputReportLength);
}

std::unique_ptr<ChangeWatch> LinuxHidrawBackend::watchInterfaces (ChangeWatch::Notice notice)
{
    // Every hidraw node comes and goes with a kernel event of its subsystem; the events tell
    // of the kernel's own devices, not of a tree elsewhere.
    if (sysfsRoot != juce::File ("/sys"))
        return nullptr;
    SystemChangeWatch::Sources sources;
    sources.deviceSubsystems = {"hidraw"};
    return SystemChangeWatch::create ("HID Watch", std::move (sources), std::move (notice));
}

HidBackend& HidBackend::system()
{
    // Made on first use and shared by all callers, who therefore share one listing and one cache.
    static LinuxHidrawBackend backend;
    return backend;
}
