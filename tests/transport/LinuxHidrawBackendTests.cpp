/*
 * Tests the Linux hidraw side in three layers: the report descriptor parser, the backend that
 * lists interfaces from a sysfs tree, and the connection that moves reports over a file
 * descriptor. No hardware is needed, as a fixture directory stands in for sysfs and a socket pair
 * for the device node. One test puts the layers together, going from the fixture tree through the
 * registry and its leases to reports arriving at the far end of a socket. The backend's open and
 * access functions can be replaced, which lets the tests hand out sockets or chosen error codes.
 */
#include "MessageLoop.h"
#include "emulators/hid/HidrawSysfsFixture.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidReportDescriptor.h"
#include "transport/hid/LinuxHidrawBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace descriptors = emulators::descriptors;
using emulators::HidrawSysfsFixture;

namespace
{
/** Waits (bounded) until the thread of this id sits in poll, as a blocked read does. */
bool waitUntilBlockedInPoll (const std::atomic<pid_t>& thread)
{
    return testing_support::waitUntil ([&thread]
                                       {
                                           const auto id = thread.load();
                                           // Zero means that the reader has not published its
                                           // thread id yet, so the wait goes on.
                                           if (id == 0)
                                               return false;
                                           std::ifstream syscall ("/proc/self/task/" + std::to_string (id) + "/syscall");
                                           long number = -1;
                                           // The file starts with the number of the system call
                                           // only while the thread is blocked; for a running
                                           // thread it holds a word, the extraction fails and the
                                           // wait tries again.
                                           if (!(syscall >> number))
                                               return false;
#ifdef SYS_poll
                                           if (number == SYS_poll)
                                               return true;
#endif
                                           // Some architectures, such as arm64, have no poll
                                           // system call, and the C library's poll goes through
                                           // ppoll there. Hence the guard around the other check.
                                           return number == SYS_ppoll; });
}

/** The two ends of a SOCK_SEQPACKET pair: one report per read, as hidraw gives. */
struct ReportPipe
{
    int ours = -1;   // handed to the connection, which closes it
    int device = -1; // the test plays the device here

    ReportPipe()
    {
        int fds[2];
        // SOCK_SEQPACKET keeps the boundaries between messages, which a stream socket would not.
        // If the call fails, both ends stay -1.
        if (::socketpair (AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) == 0)
        {
            ours = fds[0];
            device = fds[1];
        }
    }
    // Only the device end is closed here. Closing the other end too could hit an unrelated
    // descriptor that has been given the same number since.
    ~ReportPipe()
    {
        if (device >= 0)
            ::close (device);
    }

    // ASSERT_EQ returns from the function it stands in, which works here because send returns
    // void.
    void send (std::vector<uint8_t> bytes) const { ASSERT_EQ (::send (device, bytes.data(), bytes.size(), 0), (ssize_t)bytes.size()); }

    std::vector<uint8_t> receive() const
    {
        std::vector<uint8_t> bytes (4096);
        // This blocks until a report arrives, so it is called after a write has been seen to
        // succeed. An error or a closed far end gives an empty vector.
        const auto n = ::recv (device, bytes.data(), bytes.size(), 0);
        bytes.resize (n > 0 ? (size_t)n : 0);
        return bytes;
    }
};

HidrawSysfsFixture::Device device (int hidraw, uint16_t productId, juce::String serial, std::vector<uint8_t> descriptor)
{
    HidrawSysfsFixture::Device d;
    d.hidraw = hidraw;
    d.productId = productId;
    d.serial = serial;
    d.reportDescriptor = std::move (descriptor);
    // The USB name and the sequence follow from the hidraw number, so devices with different
    // numbers do not collide. For hidraw 10 they are "1-11" and 11, the latter showing up as 000B
    // at the end of the interface name.
    d.usbDevice = "1-" + juce::String (hidraw + 1);
    d.sequence = hidraw + 1;
    return d;
}
} // namespace

TEST (HidReportDescriptor, FindsTheUsagePageNumberingAndReportLengths)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint16_t usagePage;
        bool numbered;
        uint32_t output;
        uint32_t input;
    };
    // Both lengths count one byte for the report id, even where reports are unnumbered: 65 stands
    // for 64 bytes of data, and 17 and 5 for 16 and 4. A direction without reports has length 0,
    // and 0xFFFF is the answer when no usage page is found.
    const Case cases[] = {
        {"numbered, two output reports: the longest counts", descriptors::vendorNumbered(), 0xFF00, true, 255, 65},
        {"unnumbered", descriptors::vendorUnnumbered(), 0xFF00, false, 65, 65},
        {"page 0x00FF", descriptors::consolePage00FF(), 0x00FF, false, 65, 65},
        {"input only", descriptors::consumerControl(), 0x000C, false, 0, 3},
        {"extended usage carries its page", {0x0B, 0x01, 0x00, 0xAB, 0xFF, 0xA1, 0x01, 0xC0}, 0xFFAB, false, 0, 0},
        {"pushed and popped globals", {0x06, 0x00, 0xFF, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x04, 0xA4, 0x95, 0x10, 0x91, 0x02, 0xB4, 0x81, 0x02, 0xC0}, 0xFF00, false, 17, 5},
        {"empty", {}, 0xFFFF, false, 0, 0},
        {"truncated item", {0x06, 0x00}, 0xFFFF, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        // For the empty case data() may be a null pointer, so the parser has to go by the size
        // before it reads.
        const auto s = parseHidReportDescriptor (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (s.usagePage, c.usagePage) << c.name;
        EXPECT_EQ (s.numberedReports, c.numbered) << c.name;
        EXPECT_EQ (s.outputReportLength, c.output) << c.name;
        EXPECT_EQ (s.inputReportLength, c.input) << c.name;
    }
}

TEST (LinuxHidrawBackend, ListsTheFixtureTreeInHidrawOrderWithItsProperties)
{
    HidrawSysfsFixture sysfs;
    // The devices are added in the order 10, 2, 3 and must be listed as 2, 3, 10. That rules out
    // the order of creation as well as sorting by name, which would put hidraw10 first.
    auto halvex = device (10, 48, "A1", descriptors::consolePage00FF());
    halvex.interfaceNumber = 4;
    halvex.otherInterfaces = {0, 1, 3};
    const auto halvexName = sysfs.add (halvex);
    auto receiver = device (2, 31, "", descriptors::vendorNumbered());
    receiver.bcdDevice = 0x0210;
    const auto receiverName = sysfs.add (receiver);
    auto bluetooth = device (3, 0x0101, "aa:bb", descriptors::consumerControl());
    bluetooth.vendorId = 0x046D;
    // A device without a release number, to be told apart below from one whose number is merely
    // different.
    bluetooth.bcdDevice.reset();
    const auto bluetoothName = sysfs.add (bluetooth);
    sysfs.root.getChildFile ("class/hidraw/hidraw7").createDirectory(); // no device link: skipped

    LinuxHidrawBackend backend (sysfs.root, sysfs.root.getChildFile ("dev"));
    const auto listed = backend.enumerateInterfaces();
    ASSERT_EQ (listed.size(), 3u);
    EXPECT_EQ (listed[0].path, receiverName);
    EXPECT_EQ (listed[1].path, bluetoothName);
    EXPECT_EQ (listed[2].path, halvexName) << "hidraw10 comes after hidraw3";
    // The name is made of hexadecimal fields: product 48 is 0030 and sequence 11 is 000B.
    EXPECT_EQ (halvexName, "0003:1234:0030.000B");
    EXPECT_EQ (listed[2].vendorId, 0x1234);
    EXPECT_EQ (listed[2].productId, 48);
    EXPECT_EQ (listed[1].vendorId, 0x046D);

    EXPECT_EQ (backend.readUsagePage (halvexName), 0x00FF);
    EXPECT_EQ (backend.readUsagePage (receiverName), 0xFF00);
    EXPECT_EQ (backend.readSerialNumber (halvexName), juce::String ("A1"));
    // An empty serial and a missing one are different answers: the device exists but has none,
    // whereas an unknown path, checked further down, gives no value at all.
    EXPECT_EQ (backend.readSerialNumber (receiverName), juce::String()) << "a device without a serial";
    EXPECT_EQ (backend.readReleaseNumber (halvexName), std::optional<uint16_t> (0x0123));
    EXPECT_EQ (backend.readReleaseNumber (receiverName), std::optional<uint16_t> (0x0210));
    EXPECT_FALSE (backend.readReleaseNumber (bluetoothName).has_value()) << "no USB ancestor";

    EXPECT_EQ (backend.findSiblingInterface (halvexName, 3), sysfs.interfaceDir (halvex, 3).getFullPathName());
    EXPECT_EQ (backend.findSiblingInterface (halvexName, 9), sysfs.interfaceDir (halvex, 0).getFullPathName()) << "the first interface when none has the number";
    EXPECT_EQ (backend.findSiblingInterface (bluetoothName, 0), "");

    // This is also what the parser returns for a descriptor without a usage page, so callers
    // cannot tell the two apart by the value.
    EXPECT_EQ (backend.readUsagePage ("0003:9999:9999.0001"), 0xFFFF) << "unknown path";
    EXPECT_FALSE (backend.readSerialNumber ("0003:9999:9999.0001").has_value());

    sysfs.remove (10);
    EXPECT_EQ (backend.enumerateInterfaces().size(), 2u);

    // hidraw numbers are reused: the same node now belongs to another device.
    auto brisko = device (10, 79, "B9", descriptors::consolePage00FF());
    // Without its own sequence the new device would get 11 again from the helper, like the one
    // just removed. With 40 the path differs in that field as well as in the product, although the
    // node is hidraw10 once more.
    brisko.sequence = 40;
    const auto briskoName = sysfs.add (brisko);
    // Listing again is what makes the backend take up the changed tree; the reads below rely on
    // it.
    const auto relisted = backend.enumerateInterfaces();
    ASSERT_EQ (relisted.size(), 3u);
    EXPECT_EQ (relisted[2].path, briskoName);
    EXPECT_EQ (relisted[2].productId, 79);
    EXPECT_EQ (backend.readSerialNumber (briskoName), juce::String ("B9"));
    EXPECT_FALSE (backend.readSerialNumber (halvexName).has_value()) << "the old identity is gone";
}

TEST (LinuxHidrawConnection, ReadsAndWritesNumberedReports)
{
    ReportPipe pipe;
    // The connection takes over the descriptor and closes it. The other arguments say that reports
    // are numbered and give the longest output and input report, id included.
    LinuxHidrawConnection connection (pipe.ours, true, 255, 65);
    EXPECT_EQ (connection.outputReportLength(), 255u);
    EXPECT_EQ (connection.inputReportLength(), 65u);

    std::vector<uint8_t> report (255, 0);
    report[0] = 3;
    report[1] = 0x42;
    ASSERT_EQ (connection.writeReport (report.data(), report.size(), 100), HidIoResult::ok);
    EXPECT_EQ (pipe.receive(), report);

    pipe.send ({4, 1, 2, 3});
    // Two reports are waiting before the first read. A read that ran on past the first would
    // return six bytes instead of four.
    pipe.send ({4, 9});
    uint8_t buffer[65] = {};
    size_t received = 0;
    ASSERT_EQ (connection.readReport (buffer, sizeof (buffer), received, 1000), HidIoResult::ok);
    EXPECT_EQ (std::vector<uint8_t> (buffer, buffer + received), (std::vector<uint8_t>{4, 1, 2, 3})) << "one report per read";
    ASSERT_EQ (connection.readReport (buffer, sizeof (buffer), received, 1000), HidIoResult::ok);
    EXPECT_EQ (received, 2u);

    // Both reports have been taken, so the short wait runs out. That is a result of its own,
    // distinct from a cancelled read or a departed device.
    EXPECT_EQ (connection.readReport (buffer, sizeof (buffer), received, 5), HidIoResult::timedOut);
}

TEST (LinuxHidrawConnection, PutsAZeroReportIdInFrontOfUnnumberedReports)
{
    ReportPipe pipe;
    LinuxHidrawConnection connection (pipe.ours, false, 65, 65);

    std::vector<uint8_t> data (64);
    // Each byte holds its index plus one. Once the zero id is put in front, position and value
    // agree: buffer[1] is 1 and buffer[64] is 64.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (uint8_t)(i + 1);
    pipe.send (data);

    uint8_t buffer[65] = {};
    size_t received = 0;
    ASSERT_EQ (connection.readReport (buffer, sizeof (buffer), received, 1000), HidIoResult::ok);
    EXPECT_EQ (received, 65u);
    EXPECT_EQ (buffer[0], 0);
    EXPECT_EQ (buffer[1], 1);
    EXPECT_EQ (buffer[64], 64);

    // Writes go out as given: hidraw itself drops the 0 report id of an unnumbered device.
    std::vector<uint8_t> report (65, 0x55);
    report[0] = 0;
    ASSERT_EQ (connection.writeReport (report.data(), report.size(), 100), HidIoResult::ok);
    EXPECT_EQ (pipe.receive(), report);
}

TEST (LinuxHidrawConnection, CancelWakesABlockedReadAndTheDevicesDepartureFailsIt)
{
    {
        ReportPipe pipe;
        LinuxHidrawConnection connection (pipe.ours, true, 65, 65);
        // Starts as a value the test does not expect, so a read that never stored its result would
        // be noticed. The reader writes it and the test looks at it only after the join, so it
        // needs no lock.
        HidIoResult result = HidIoResult::ok;
        std::atomic<pid_t> readerId{0};
        std::thread reader ([&]
                            {
            // Published before the read, because the test thread uses it to see when this thread
            // has gone to sleep in poll.
            readerId = ::gettid();
            uint8_t buffer[65];
            size_t received = 0;
            // A timeout of -1 waits without limit, so it cannot be a timeout that ends this read.
            result = connection.readReport (buffer, sizeof (buffer), received, -1); });
        // EXPECT and not ASSERT: returning here would destroy a thread that is still joinable,
        // which terminates the process. The cancel and the join below must run in any case.
        EXPECT_TRUE (waitUntilBlockedInPoll (readerId)) << "the read is blocked before the cancel";
        connection.cancel();
        reader.join();
        EXPECT_EQ (result, HidIoResult::cancelled);
        const uint8_t report[2] = {1, 2};
        EXPECT_EQ (connection.writeReport (report, 2, 100), HidIoResult::cancelled) << "later calls are cancelled too";
    }
    {
        ReportPipe pipe;
        LinuxHidrawConnection connection (pipe.ours, true, 65, 65);
        ::close (pipe.device);
        // Keeps the destructor from closing the same number a second time.
        pipe.device = -1;
        uint8_t buffer[65];
        size_t received = 0;
        EXPECT_EQ (connection.readReport (buffer, sizeof (buffer), received, 1000), HidIoResult::gone);
        // By default, writing to a socket whose far end is closed raises SIGPIPE, which ends the
        // process. The write has to suppress the signal and report the departure as a result.
        EXPECT_EQ (connection.writeReport (buffer, 2, 100), HidIoResult::gone) << "and no SIGPIPE";
    }
}

TEST (LinuxHidrawBackend, CarriesTheRegistryFromTheFixtureTreeToReportsOverASocketPair)
{
    HidrawSysfsFixture sysfs;
    sysfs.add (device (0, 48, "A1", descriptors::vendorNumbered()));
    auto mouse = device (1, 0xC52B, "", descriptors::consumerControl());
    mouse.vendorId = 0x046D;
    sysfs.add (mouse);
    sysfs.add (device (2, 31, "R7", descriptors::vendorUnnumbered()));

    // Declared before the backend, whose open function refers to them, so they outlive it.
    ReportPipe halvexPipe, receiverPipe;
    std::vector<juce::String> opened;
    LinuxHidrawBackend backend (sysfs.root, juce::File ("/dev"), [&] (const juce::String& node)
                                {
        opened.push_back (node);
        // exchange hands the descriptor over once and leaves -1 behind, so the connection becomes
        // its only owner and opening the node a second time would fail.
        if (node == "/dev/hidraw0")
            return std::exchange (halvexPipe.ours, -1);
        if (node == "/dev/hidraw2")
            return std::exchange (receiverPipe.ours, -1);
        return -1; });

    HidDevices devices (backend);
    devices.stopTimer();
    // The id is computed from vendor, product and serial, so the test can name a device without
    // asking the registry for it.
    const int halvex = HidDevices::makeDeviceId (0x1234, 48, "A1");
    const int receiver = HidDevices::makeDeviceId (0x1234, 31, "R7");
    // Three interfaces are in the tree but two are registered: the mouse of the other vendor is
    // left out.
    EXPECT_EQ (devices.getDeviceIds().size(), 2u);
    EXPECT_EQ (devices.getDeviceInfo (halvex)->name, "Halvex");
    // The release number is binary-coded decimal. The fixture's 0x0123 reads as major 1, minor 2.
    EXPECT_EQ (devices.getDeviceInfo (receiver)->versionMinor, 2);
    EXPECT_TRUE (opened.empty()) << "registering opens nothing";

    // Taking a lease is what opens the node, one open for each device and in the order of the
    // leases.
    HidDeviceLease halvexLease (devices, halvex);
    HidDeviceLease receiverLease (devices, receiver);
    EXPECT_EQ (opened, (std::vector<juce::String>{"/dev/hidraw0", "/dev/hidraw2"}));

    const std::vector<uint8_t> message (254, 0x7E);
    EXPECT_TRUE (devices.write (halvex, 3, message.data(), 254)) << "the longest output report, 254 bytes after the id";
    // With the id this would make 256 bytes, one more than the device's longest output report. It
    // must be refused by its length alone, as the vector holds just 254 bytes.
    EXPECT_FALSE (devices.write (halvex, 3, message.data(), 255));
    const auto written = halvexPipe.receive();
    ASSERT_EQ (written.size(), 255u);
    EXPECT_EQ (written[0], 3);

    halvexPipe.send ({4, 0xA0, 0xA1});
    uint8_t buffer[255] = {};
    // The id comes back as the return value, and the buffer starts with the first byte after it.
    EXPECT_EQ (devices.readReport (halvex, buffer, 1000), 4);
    EXPECT_EQ (buffer[0], 0xA0);

    receiverPipe.send ({0x21, 0x22});
    EXPECT_TRUE (devices.read (receiver, buffer, 2, 1000));
    EXPECT_EQ (buffer[0], 0x21) << "the unnumbered report arrives behind a 0 id, which read strips";
    // The 64 bytes travel behind a zero id, which gives the 65 received at the far end.
    EXPECT_TRUE (devices.write (receiver, 0, message.data(), 64));
    EXPECT_EQ (receiverPipe.receive().size(), 65u);
}

TEST (LinuxHidrawBackend, TellsARefusedNodeFromOtherFailures)
{
    HidrawSysfsFixture sysfs;
    const auto name = sysfs.add (device (5, 48, "A1", descriptors::vendorNumbered()));

    int nodeError = 0; // what the platform answers for /dev/hidraw5
    std::vector<juce::String> checked;
    LinuxHidrawBackend backend (
        sysfs.root, juce::File ("/dev"), [&] (const juce::String&)
        {
            // Imitates open(): the reason is left in errno and -1 is returned. For the allowed
            // case a real descriptor is needed, since the connection will close it, and /dev/null
            // provides one.
            errno = nodeError;
            return nodeError == 0 ? ::open ("/dev/null", O_RDWR | O_CLOEXEC) : -1; },
        [&] (const juce::String& node)
        {
            checked.push_back (node);
            return nodeError; });
    backend.enumerateInterfaces();

    struct Case
    {
        int error;
        HidAccess expected;
    };
    // Both ways of asking must agree for every code. The two permission errors share one answer,
    // the three that mean a missing node or device share another, and EIO stands for the remaining
    // failures.
    for (const auto& c : {Case{0, HidAccess::allowed},
                          Case{EACCES, HidAccess::permissionDenied},
                          Case{EPERM, HidAccess::permissionDenied},
                          Case{ENOENT, HidAccess::gone},
                          Case{ENODEV, HidAccess::gone},
                          Case{ENXIO, HidAccess::gone},
                          Case{EIO, HidAccess::failed}})
    {
        nodeError = c.error;
        EXPECT_EQ (backend.checkAccess (name), c.expected) << c.error;
        // Set anew for each case, so that an answer left over from the case before cannot pass for
        // this one.
        HidAccess opened = HidAccess::failed;
        const auto connection = backend.open (name, opened);
        EXPECT_EQ (opened, c.expected) << c.error;
        EXPECT_EQ (connection != nullptr, c.expected == HidAccess::allowed) << c.error;
    }
    EXPECT_EQ (checked.front(), "/dev/hidraw5") << "the node of the interface is asked";

    // Starts as the opposite of what is expected, so the check fails if open leaves it untouched
    // for an unknown path.
    HidAccess unknown = HidAccess::allowed;
    EXPECT_EQ (backend.open ("0003:9999:9999.0001", unknown), nullptr);
    EXPECT_EQ (unknown, HidAccess::gone);
    EXPECT_EQ (backend.checkAccess ("0003:9999:9999.0001"), HidAccess::gone);
}

TEST (LinuxHidrawBackend, ChecksAccessToTheRealNodeWithoutOpeningIt)
{
    HidrawSysfsFixture sysfs;
    const auto name = sysfs.add (device (0, 48, "A1", descriptors::vendorNumbered()));
    const auto dev = sysfs.root.getChildFile ("dev");
    dev.createDirectory();
    // No open or access function is passed, so the backend's own ones are used on the directory.
    LinuxHidrawBackend backend (sysfs.root, dev);
    backend.enumerateInterfaces();

    EXPECT_EQ (backend.checkAccess (name), HidAccess::gone) << "no node";
    // A plain file is enough to stand for the node. The same backend now gives another answer
    // without a new listing, so access must be looked up on each call and not remembered.
    dev.getChildFile ("hidraw0").replaceWithText ("");
    EXPECT_EQ (backend.checkAccess (name), HidAccess::allowed);
}
