/*
 * Checks the HID device registry against a virtual backend: which interfaces it registers and
 * announces, how ports are opened, written and read, and what follows when a unit leaves or may
 * not be opened. A device is plugged into the backend, found by a scan and known from then on by
 * an id made from vendor, product and serial number. A lease on that id opens its port, which
 * reads and writes need. Most tests stop the timer and step the scans by hand, while the idle
 * tests leave it alone and run the message loop. The table of supported models is shared by all
 * tests, so those that narrow it must reset it.
 */
#include "emulators/hid/HidrawSysfsFixture.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/LinuxHidrawBackend.h"
#include "transport/hid/SupportedModels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using emulators::VirtualHidBackend;
using emulators::VirtualHidDeviceDescription;
using emulators::VirtualHidFaults;

namespace
{
// The vendor id stays at the description's default, which has to be the maker's for the ids
// computed by idOf to match. Path and serial are separate so that two interfaces can share one id.
VirtualHidDeviceDescription console (juce::String path, juce::String serial, uint16_t productId = 48)
{
    VirtualHidDeviceDescription deviceDescription;
    deviceDescription.path = path;
    deviceDescription.productId = productId;
    deviceDescription.serialNumber = serial;
    deviceDescription.releaseNumber = 0x0123;
    deviceDescription.siblingInterface = "/sys/devices/usb1/1-2/1-2:1.3";
    return deviceDescription;
}

/** A registry over a virtual backend whose timer is stepped by hand; records the signals
    as "+id" and "-id" in order. */
struct Registry
{
    // Members are destroyed in reverse order: the connections go first, then the registry, and
    // last the backend it was built on.
    VirtualHidBackend backend;
    std::unique_ptr<HidDevices> devices;
    std::vector<juce::String> events;
    sigslot::scoped_connection added, removed;

    void start()
    {
        devices = std::make_unique<HidDevices> (backend);
        // The constructor has already scanned once and started polling. Stopping the timer here
        // leaves every later scan to the test, so event lists and read counts are exact.
        devices->stopTimer();
        // Connected after the constructor's scan, so devices plugged in before start are
        // registered without an entry in events.
        added = devices->deviceAdded.connect ([this] (int id)
                                              { events.push_back ("+" + juce::String (id)); });
        removed = devices->deviceRemoved.connect ([this] (int id)
                                                  { events.push_back ("-" + juce::String (id)); });
    }

    int idOf (juce::String serial, uint16_t productId = 48) const
    {
        // The path plays no part in the id, so a unit that comes back under another path keeps the
        // same one.
        return HidDevices::makeDeviceId (makerUsbVendorId, productId, serial);
    }
};

/** Collects every line logged while it lives. */
struct LogCapture final : juce::Logger
{
    LogCapture()
        : previous (juce::Logger::getCurrentLogger())
    {
        // The former logger is remembered before this one takes its place, and the destructor puts
        // it back. Captures that overlap must therefore end in reverse order.
        juce::Logger::setCurrentLogger (this);
    }
    ~LogCapture() override { juce::Logger::setCurrentLogger (previous); }

    void logMessage (const juce::String& message) override
    {
        // A line may be logged from another thread while the test reads the list, so both sides
        // take the lock.
        const std::lock_guard<std::mutex> l (lock);
        lines.add (message);
    }

    /** Returns the logged lines that contain the text. */
    juce::StringArray linesWith (const juce::String& text)
    {
        const std::lock_guard<std::mutex> l (lock);
        juce::StringArray found;
        for (const auto& line : lines)
            if (line.contains (text))
                found.add (line);
        return found;
    }

    juce::Logger* previous;
    std::mutex lock;
    juce::StringArray lines;
};

struct HidRegistry : ::testing::Test
{
    Registry r;
    // Runs after every test of this fixture, so a narrowed model table does not reach the next
    // one.
    void TearDown() override { SupportedModels::reset(); }
};
} // namespace

TEST (HidDeviceId, HashesVendorProductAndSerial)
{
    const auto expectId = [] (uint16_t vendor, uint16_t product, const char* serial, uint32_t expected)
    {
        // The id is a signed int that uses all 32 bits, so it is cast for comparison. Both
        // expected values have the top bit set and are negative as an int: a negative id is an
        // ordinary one.
        EXPECT_EQ ((uint32_t)HidDevices::makeDeviceId (vendor, product, serial), expected) << vendor << "#" << product << "#" << serial;
    };
    expectId (4660, 48, "A1", 0xF882302Du);
    expectId (4660, 48, "", 0xAD27EBDBu);
}

TEST (HidDeviceId, PicksTheSiblingInterfacePerProduct)
{
    const auto expectSibling = [] (uint16_t product, int number, const char* name)
    {
        EXPECT_EQ (HidDevices::siblingInterfaceNumberForProduct (product), number) << product;
        // The name is the same number written with two digits, so interface 3 becomes MI_03.
        EXPECT_EQ (HidDevices::interfaceNameForProduct (product), name) << product;
    };
    expectSibling (31, 1, "MI_01");
    expectSibling (35, 1, "MI_01");
    expectSibling (112, 1, "MI_01");
    expectSibling (48, 3, "MI_03");
    expectSibling (79, 0, "MI_00");
    expectSibling (30, 0, "MI_00");
}

TEST (HidDeviceInfo, SplitsTheReleaseNumberIntoTheVersion)
{
    const auto expectVersion = [] (uint16_t release, int major, int minor, int patch)
    {
        HidDeviceInfo info;
        // The high byte is the major version and the two halves of the low byte are minor and
        // patch. 0x1234 splits into 0x12, 3 and 4, which gives 18.3.4. Minor and patch cannot
        // exceed 15.
        info.setVersionFromReleaseNumber (release);
        EXPECT_EQ (info.versionMajor, major) << std::hex << release;
        EXPECT_EQ (info.versionMinor, minor) << std::hex << release;
        EXPECT_EQ (info.versionPatch, patch) << std::hex << release;
    };
    expectVersion (0x0123, 1, 2, 3);
    expectVersion (0x1234, 18, 3, 4);
    expectVersion (0xFFFF, 255, 15, 15);
}

TEST (SupportedModelsTable, LooksUpByProductOrAlternateIdAndNarrows)
{
    SupportedModels::reset();
    EXPECT_EQ (ModelTable().size(), 46u);
    EXPECT_EQ (SupportedModels::nameOf (makerUsbVendorId, 8), "Ebrel");
    // A row is found by either of its two product ids, so 8 and 9 give the same name.
    EXPECT_EQ (SupportedModels::nameOf (makerUsbVendorId, 9), "Ebrel") << "bootloader id";
    EXPECT_EQ (SupportedModels::nameOf (0x0001, 48), "") << "other vendor";
    EXPECT_TRUE (SupportedModels::containsAlternate (makerUsbVendorId, 77));
    EXPECT_FALSE (SupportedModels::containsAlternate (makerUsbVendorId, 76));
    // 84 is the main id of a row whose alternate is 77. An id without a row gives 0.
    EXPECT_EQ (SupportedModels::alternatePid (makerUsbVendorId, 84), 77);
    EXPECT_EQ (SupportedModels::alternatePid (makerUsbVendorId, 999), 0);

    // Rows are added in the order asked for: 48, 30 and 48 again make three, and 999 matches none.
    SupportedModels::restrictTo ({48, 30, 48, 999});
    EXPECT_EQ (SupportedModels::list().size(), 3u) << "a repeated id adds its row again, an unknown one nothing";
    EXPECT_EQ (SupportedModels::nameOf (makerUsbVendorId, 55), "");
    EXPECT_EQ (SupportedModels::nameOf (makerUsbVendorId, 48), "Halvex");
    // This test has no fixture to restore the full table, so it does so itself.
    SupportedModels::reset();
}

TEST (SupportedModelsTable, WirelessRolesFollowTheDeviceModels)
{
    // Each id is put to both questions, so no listed product may count as transmitter and receiver
    // at once. A console such as 48 is neither.
    for (uint16_t pid : {30, 41, 45, 68, 86, 95, 99, 105, 110})
    {
        EXPECT_TRUE (isTransmitterProductId (pid)) << pid;
        EXPECT_FALSE (isReceiverProductId (pid)) << pid;
    }
    for (uint16_t pid : {31, 42, 46, 70, 88, 97, 106, 112})
    {
        EXPECT_TRUE (isReceiverProductId (pid)) << pid;
        EXPECT_FALSE (isTransmitterProductId (pid)) << pid;
    }
    EXPECT_FALSE (isReceiverProductId (48));
    EXPECT_FALSE (isTransmitterProductId (48));
}

TEST_F (HidRegistry, RegistersPresentDevicesWithTheirRecord)
{
    // Plugged in before the registry exists, so the constructor's own scan has to find it.
    r.backend.plug (console ("hid-a", "A1"));
    r.start();

    const int id = r.idOf ("A1");
    EXPECT_EQ (r.devices->getDeviceIds(), std::vector<int>{id});
    EXPECT_TRUE (r.events.empty()) << "the first scan runs before anybody listens";

    const auto info = r.devices->getDeviceInfo (id);
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->vendorId, makerUsbVendorId);
    EXPECT_EQ (info->productId, 48);
    EXPECT_EQ (info->usagePage, 0xFF00);
    EXPECT_EQ (info->path, "hid-a");
    EXPECT_EQ (info->name, "Halvex");
    EXPECT_EQ (info->serialNumber, "A1");
    EXPECT_EQ (info->versionMajor, 1);
    EXPECT_EQ (info->versionMinor, 2);
    EXPECT_EQ (info->versionPatch, 3);
    EXPECT_EQ (info->siblingInstanceId, "/sys/devices/usb1/1-2/1-2:1.3");

    // An unknown id yields an empty optional, not a blank record. Callers have to check before
    // using it.
    EXPECT_FALSE (r.devices->getDeviceInfo (id + 1).has_value());
    EXPECT_FALSE (r.devices->getDeviceInfo (-1).has_value());
}

TEST_F (HidRegistry, AnnouncesRemovalsBeforeAdditionsOfTheSameScan)
{
    r.backend.plug (console ("hid-a", "A1"));
    r.start();

    // The arrival is plugged in before the other unit is pulled, yet the removal is announced
    // first. The order comes from the scan, not from the sequence of changes.
    r.backend.plug (console ("hid-b", "B2"));
    r.backend.unplug ("hid-a");
    r.devices->timerCallback();

    EXPECT_EQ (r.events, (std::vector<juce::String>{"-" + juce::String (r.idOf ("A1")), "+" + juce::String (r.idOf ("B2"))}));
    EXPECT_EQ (r.devices->getDeviceIds(), std::vector<int>{r.idOf ("B2")});

    r.devices->timerCallback();
    EXPECT_EQ (r.events.size(), 2u) << "an unchanged scan announces nothing";
}

TEST_F (HidRegistry, AcceptsTheVendorUsagePageAnd00FFOnlyForTwoConsoles)
{
    struct Case
    {
        uint16_t productId;
        uint16_t usagePage;
        bool accepted;
    };
    // 0x00FF is 0xFF00 with its bytes swapped. Products 48 and 79 are accepted with it, whereas 55
    // needs the page in its usual order.
    const Case cases[] = {
        {48, 0xFF00, true},
        {48, 0x00FF, true},
        {79, 0x00FF, true},
        {55, 0x00FF, false},
        {55, 0xFF00, true},
        {30, 0x000C, false},
        {30, 0xFFFF, false},
    };

    r.start();
    int n = 0;
    for (const auto& c : cases)
    {
        // Earlier devices stay plugged in, so each case gets its own path and serial. A shared id
        // would make the registry ignore the newcomer.
        auto deviceDescription = console ("hid-" + juce::String (n), "S" + juce::String (n), c.productId);
        deviceDescription.usagePage = c.usagePage;
        r.backend.plug (deviceDescription);
        r.devices->scan();
        EXPECT_EQ (r.devices->getDeviceInfo (r.idOf ("S" + juce::String (n), c.productId)).has_value(), c.accepted)
            << "product " << c.productId << " page " << std::hex << c.usagePage;
        ++n;
    }

    auto unreadable = console ("hid-x", "X", 48);
    // An interface whose usage page cannot be read is left out, although its vendor and product
    // are supported.
    r.backend.plug (unreadable)->setFaults ({.usagePageUnreadable = true});
    r.devices->scan();
    EXPECT_FALSE (r.devices->getDeviceInfo (r.idOf ("X")).has_value());
}

TEST_F (HidRegistry, LooksAtNothingButTheIdsOfOtherDevicesAndDoesNotRequeryKnownOnes)
{
    auto other = console ("mouse", "M");
    // The product id is still 48, a supported one, so the vendor alone has to rule this device
    // out.
    other.vendorId = 0x046D;
    r.backend.plug (other);
    auto unsupported = console ("unsupported", "U", 500);
    r.backend.plug (unsupported);
    r.start();
    // Vendor and product ids are known from the listing itself. Neither device has to be asked for
    // a property to be passed over.
    EXPECT_EQ (r.backend.propertyReads(), 0);
    EXPECT_EQ (r.backend.device ("mouse")->timesOpened(), 0);

    r.backend.plug (console ("hid-a", "A1"));
    r.devices->scan();
    // The base is taken after the scan that registered the device. Five more scans must add no
    // reads, since they run on every timer tick.
    const int readsAfterRegistering = r.backend.propertyReads();
    for (int i = 0; i < 5; ++i)
        r.devices->scan();
    EXPECT_EQ (r.backend.propertyReads(), readsAfterRegistering);
    EXPECT_EQ (r.backend.device ("hid-a")->timesOpened(), 0) << "registering reads the serial without opening";
}

TEST_F (HidRegistry, ASecondInterfaceWithTheSameIdIsIgnoredWhileTheFirstIsPresent)
{
    r.backend.plug (console ("hid-a", "A1"));
    r.start();
    // Another path but the same vendor, product and serial, hence the same id.
    r.backend.plug (console ("hid-a-twin", "A1"));
    r.devices->timerCallback();
    // The scan above may have read the twin's serial to work out its id. Counting starts after it,
    // and later scans have to remember the answer.
    const int reads = r.backend.propertyReads();
    for (int i = 0; i < 3; ++i)
        r.devices->timerCallback();
    EXPECT_EQ (r.backend.propertyReads(), reads) << "the ignored twin is not read again";

    const int id = r.idOf ("A1");
    EXPECT_TRUE (r.events.empty()) << "no arrival is announced for the twin, scan after scan";
    EXPECT_EQ (r.devices->getDeviceInfo (id)->path, "hid-a");

    r.backend.unplug ("hid-a");
    r.devices->timerCallback();
    // One scan both drops the first interface and registers the twin. Listeners see the same id
    // leave and return, so anything held for the old port is given up before the new one appears.
    EXPECT_EQ (r.events, (std::vector<juce::String>{"-" + juce::String (id), "+" + juce::String (id)}));
    EXPECT_EQ (r.devices->getDeviceInfo (id)->path, "hid-a-twin") << "the twin takes over once the first has gone";
}

TEST_F (HidRegistry, UnreadableSerialAndReleaseNumberGiveEmptySerialAndVersion255)
{
    r.backend.plug (console ("hid-a", "A1"))->setFaults ({.serialUnreadable = true, .releaseUnreadable = true});
    r.start();

    // An unreadable serial is treated as an empty one, which gives the id pinned for "" in the
    // hash test. Two such units of one product would therefore share an id.
    const int id = r.idOf ("");
    EXPECT_EQ ((uint32_t)id, 0xAD27EBDBu);
    const auto info = r.devices->getDeviceInfo (id);
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->serialNumber, "");
    // No readable release number gives 255 in all three parts, since minor and patch stop at 15.
    // The value thus stands apart as unknown.
    EXPECT_EQ (info->versionMajor, 255);
    EXPECT_EQ (info->versionMinor, 255);
    EXPECT_EQ (info->versionPatch, 255);
}

TEST_F (HidRegistry, ListsIdsInAscendingOrder)
{
    r.start();
    EXPECT_TRUE (r.devices->getDeviceIds().empty());

    for (auto serial : {"A1", "B2", "C3", "D4"})
        r.backend.plug (console (juce::String ("hid-") + serial, serial));
    r.devices->scan();
    auto ids = r.devices->getDeviceIds();
    ASSERT_EQ (ids.size(), 4u);
    // The ids are compared as signed ints, so those with the top bit set come first.
    EXPECT_TRUE (std::is_sorted (ids.begin(), ids.end()));
}

TEST_F (HidRegistry, RemoveDeviceAnnouncesAndTheNextScanBringsItBack)
{
    r.backend.plug (console ("hid-a", "A1"));
    r.start();
    const int id = r.idOf ("A1");
    // The lease is still held when the device is removed below, so its count cannot keep the port
    // open.
    HidDeviceLease lease (*r.devices, id);
    ASSERT_TRUE (r.devices->isOpen (id));

    r.devices->removeDevice (id);
    EXPECT_FALSE (r.devices->isOpen (id)) << "removal closes the port whatever its open count";
    EXPECT_FALSE (r.devices->getDeviceInfo (id).has_value());
    EXPECT_EQ (r.backend.device ("hid-a")->openConnections(), 0);

    // The unit is still plugged in, so the scan registers it afresh with its port closed. A
    // removal lasts until the next scan.
    r.devices->scan();
    EXPECT_EQ (r.events, (std::vector<juce::String>{"-" + juce::String (id), "+" + juce::String (id)}));
    // The lease outlives the port it opened. Its release must not disturb the new registration
    // under the same id.
    lease.release(); // finds no port and does nothing
    EXPECT_FALSE (r.devices->isOpen (id));
}

TEST_F (HidRegistry, LeasesCountOpeners)
{
    r.backend.plug (console ("hid-a", "A1"));
    r.start();
    const int id = r.idOf ("A1");
    auto device = r.backend.device ("hid-a");

    auto first = std::make_unique<HidDeviceLease> (*r.devices, id);
    auto second = std::make_unique<HidDeviceLease> (*r.devices, id);
    EXPECT_TRUE (first->isOpen());
    EXPECT_EQ (device->timesOpened(), 1) << "the second lease counts, it does not open again";

    first.reset();
    EXPECT_TRUE (r.devices->isOpen (id));
    second->release();
    // A second release of the same lease changes nothing, so a lease gives back its count once.
    second->release();
    EXPECT_FALSE (r.devices->isOpen (id));
    EXPECT_EQ (device->openConnections(), 0);

    // The fault applies to opens from here on. The failed lease must leave no count behind, or the
    // device would seem open.
    device->setFaults ({.openFails = true});
    HidDeviceLease failed (*r.devices, id);
    EXPECT_FALSE (failed.isOpen());
    EXPECT_FALSE (r.devices->isOpen (id));
    // No device has this id. The lease can still be made and simply reports that it is not open.
    HidDeviceLease unknown (*r.devices, 12345);
    EXPECT_FALSE (unknown.isOpen());
}

TEST_F (HidRegistry, WritesWholeOutputReportsThatFit)
{
    auto deviceDescription = console ("hid-a", "A1");
    // The report length includes the byte for the report id, so 65 leaves room for 64 bytes of
    // data.
    deviceDescription.outputReportLength = 65;
    auto device = r.backend.plug (deviceDescription);
    r.start();
    const int id = r.idOf ("A1");
    const std::vector<uint8_t> data (64, 0xAB);

    EXPECT_FALSE (r.devices->write (id, 3, data.data(), 64)) << "not open";
    HidDeviceLease lease (*r.devices, id);

    EXPECT_TRUE (r.devices->write (id, 3, data.data(), 64)) << "length n - 1 fits";
    EXPECT_FALSE (r.devices->write (id, 3, data.data(), 65)) << "length n does not";
    // Short data is sent as a full report: 1 id byte, 2 data bytes and 62 zeros make 65.
    EXPECT_TRUE (r.devices->write (id, 7, data.data(), 2));

    const auto written = device->outputReports();
    ASSERT_EQ (written.size(), 2u) << "nothing was written for the report that did not fit";
    EXPECT_EQ (written[0].size(), 65u);
    EXPECT_EQ (written[0][0], 3);
    EXPECT_EQ (written[0][64], 0xAB);
    const std::vector<uint8_t> padded = {7, 0xAB, 0xAB};
    EXPECT_EQ (std::vector<uint8_t> (written[1].begin(), written[1].begin() + 3), padded);
    EXPECT_EQ (std::count (written[1].begin() + 3, written[1].end(), 0), 62) << "zero padded to the report length";
}

TEST_F (HidRegistry, WritesFailWithoutAnOutputReportOrWhenTheDeviceHangs)
{
    auto silent = console ("hid-a", "A1");
    // With an output length of 0 there is no report to send, so even a write of no data fails.
    silent.outputReportLength = 0;
    r.backend.plug (silent);
    r.backend.plug (console ("hid-b", "B2"))->setFaults ({.writeTimesOut = true});
    r.start();
    HidDeviceLease a (*r.devices, r.idOf ("A1"));
    HidDeviceLease b (*r.devices, r.idOf ("B2"));
    const uint8_t byte = 1;

    EXPECT_FALSE (r.devices->write (r.idOf ("A1"), 0, &byte, 0));
    // The last argument is the time-out. The write has to give up and report failure although the
    // device stays silent.
    EXPECT_FALSE (r.devices->write (r.idOf ("B2"), 0, &byte, 1, 5)) << "time-out";
}

TEST_F (HidRegistry, AVirtualDeviceTakesItsShapeFromAReportDescriptor)
{
    auto deviceDescription = console ("hid-a", "A1");
    // The descriptor sets the report lengths in place of explicit values. Its output report takes
    // 255 bytes with the id, so 254 bytes of data fit and 255 do not.
    deviceDescription.withReportDescriptor (emulators::descriptors::vendorNumbered());
    auto device = r.backend.plug (deviceDescription);
    r.start();
    const int id = r.idOf ("A1");
    HidDeviceLease lease (*r.devices, id);

    const std::vector<uint8_t> message (254, 1);
    EXPECT_TRUE (r.devices->write (id, 3, message.data(), 254));
    EXPECT_FALSE (r.devices->write (id, 3, message.data(), 255));
    EXPECT_EQ (device->outputReports().at (0).size(), 255u);
}

TEST_F (HidRegistry, ADescriptorDeclaringHugeReportsIsNotBelieved)
{
    auto deviceDescription = console ("hid-a", "A1");
    // Reports are padded to the declared length, so believing this one would mean a buffer of a
    // gigabyte. The write is refused, while opening the device and reading from it go on working.
    deviceDescription.outputReportLength = 0x40000000;
    deviceDescription.inputReportLength = 0x40000000;
    auto device = r.backend.plug (deviceDescription);
    r.start();
    const int id = r.idOf ("A1");
    HidDeviceLease lease (*r.devices, id);
    ASSERT_TRUE (lease.isOpen());

    const uint8_t byte = 1;
    EXPECT_FALSE (r.devices->write (id, 3, &byte, 1));
    // The report is far shorter than the declared input length and has to arrive with its 100
    // bytes intact.
    device->sendInputReport (4, std::vector<uint8_t> (100, 0x5A));
    uint8_t buffer[255] = {};
    EXPECT_TRUE (r.devices->read (id, buffer, 100, 1000));
    EXPECT_EQ (buffer[99], 0x5A);
}

TEST_F (HidRegistry, ReadsTakeReportsOldestFirstAndCopyOnlyWhatArrived)
{
    auto device = r.backend.plug (console ("hid-a", "A1"));
    r.start();
    const int id = r.idOf ("A1");
    uint8_t buffer[256] = {};

    // readReport returns 0 when the port is not open and 255 when nothing arrived in time, so the
    // two cases can be told apart.
    EXPECT_EQ (r.devices->readReport (id, buffer), 0) << "registered but not open";
    EXPECT_FALSE (r.devices->read (id, buffer, 10, 0));

    HidDeviceLease lease (*r.devices, id);
    EXPECT_EQ (r.devices->readReport (id, buffer), 255) << "nothing arrived within 2 ms";

    std::vector<uint8_t> full (64);
    for (int i = 0; i < 64; ++i)
        full[(size_t)i] = (uint8_t)(i + 1);
    // Six reports are queued and taken in this order: the two with id 4 by read, then 5 by
    // readReport, 6 by the read of length 0, and 255 last. The one without data is passed over.
    device->sendInputReport (4, full);
    device->sendInputReport (4, full);
    device->sendInputReport ({9}); // the report id alone: skipped
    device->sendInputReport (5, {0x11, 0x22});
    device->sendInputReport (6, {0x33});
    device->sendInputReport (255, {0x44});

    // The filler marks each byte that read leaves alone, so a copy past the end of the report
    // would show.
    std::fill (std::begin (buffer), std::end (buffer), 0xEE);
    ASSERT_TRUE (r.devices->read (id, buffer, 64, 1000));
    EXPECT_EQ (buffer[0], 1);
    EXPECT_EQ (buffer[63], 64);
    EXPECT_EQ (buffer[64], 0xEE);

    std::fill (std::begin (buffer), std::end (buffer), 0xEE);
    // Asking for more than the report holds still succeeds. The caller is not told the shorter
    // length, and the rest of the buffer keeps its old content.
    ASSERT_TRUE (r.devices->read (id, buffer, 200, 1000));
    EXPECT_EQ (buffer[63], 64);
    EXPECT_EQ (buffer[64], 0xEE) << "nothing beyond what the report brought";

    EXPECT_EQ (r.devices->readReport (id, buffer, 1000), 5) << "the lone report id was skipped";
    EXPECT_EQ (buffer[0], 0x11);
    EXPECT_EQ (buffer[1], 0x22);

    EXPECT_TRUE (r.devices->read (id, buffer, 0, 1000)) << "length 0 consumes a report";
    EXPECT_EQ (r.devices->readReport (id, buffer, 1000), 255);
    // The return value equals the one for a time-out, so it is the byte in the buffer that proves
    // a report was read.
    EXPECT_EQ (buffer[0], 0x44) << "a real report with id 255";
}

TEST_F (HidRegistry, AFullPoolDropsTheOldestWaitingReports)
{
    auto device = r.backend.plug (console ("hid-a", "A1"));
    r.start();
    const int id = r.idOf ("A1");
    HidDeviceLease lease (*r.devices, id);

    const int extra = 5;
    // Each report carries its number in two bytes, low byte first: 300 is sent as 44 and 1, and
    // read back as 44 + 256. One byte would not tell apart numbers that differ by 256.
    for (int i = 0; i < HidPort::maxWaitingReports + extra; ++i)
        device->sendInputReport (4, {(uint8_t)(i & 0xFF), (uint8_t)(i >> 8)});
    // Reading sooner would free places in the pool while reports were still coming in, and fewer
    // than five might be dropped.
    ASSERT_TRUE (device->waitUntilDrained (5000));

    uint8_t buffer[255] = {};
    std::vector<int> received;
    // A time-out of 0 takes what is waiting and ends the loop at the first empty read.
    while (r.devices->read (id, buffer, 2, 0))
        received.push_back (buffer[0] | (buffer[1] << 8));

    ASSERT_EQ ((int)received.size(), HidPort::maxWaitingReports);
    EXPECT_EQ (received.front(), extra) << "the oldest reports were dropped";
    EXPECT_EQ (received.back(), HidPort::maxWaitingReports + extra - 1);
}

TEST_F (HidRegistry, UnpluggingAnOpenDeviceClosesItsPort)
{
    auto device = r.backend.plug (console ("hid-a", "A1"));
    r.start();
    const int id = r.idOf ("A1");
    HidDeviceLease lease (*r.devices, id);

    r.backend.unplug ("hid-a");
    uint8_t buffer[255];
    EXPECT_FALSE (r.devices->read (id, buffer, 10, 5));
    // The scan notices the loss and closes the port, although the lease still counts as an opener.
    r.devices->scan();
    EXPECT_FALSE (r.devices->isOpen (id));
    EXPECT_EQ (r.devices->readReport (id, buffer), 0);
    EXPECT_EQ (device->openConnections(), 0);
}

TEST_F (HidRegistry, AUnitUnpluggedIsKnownLostFromItsFirstFailedExchangeUntilTheNextScan)
{
    auto device = r.backend.plug (console ("hid-a", "A1"));
    r.backend.plug (console ("hid-b", "B1"));
    r.start();
    const int id = r.idOf ("A1"), other = r.idOf ("B1");
    const uint8_t request[4] = {1, 2, 3, 4};
    uint8_t buffer[255];

    {
        // The lease lives in its own block so that the port closes before the check below, which
        // shows that the loss is remembered apart from the port.
        HidDeviceLease lease (*r.devices, id);
        EXPECT_TRUE (r.devices->write (id, 1, request, sizeof (request)));
        EXPECT_FALSE (r.devices->hasLostDevice (id)) << "a unit that answers";

        // A reply wait in progress ends when the unit goes, not at its time-out.
        std::atomic<bool> waitEnded{false};
        std::thread waiter ([&]
                            {
                                uint8_t reply[255];
                                // The wait would last a minute by itself, so the join below
                                // returns soon only if unplugging ends it. The result of the read
                                // is not checked, as the unit may go before or during the wait.
                                r.devices->read (id, reply, 10, 60000);
                                waitEnded = true; });
        r.backend.unplug ("hid-a");
        waiter.join();
        EXPECT_TRUE (waitEnded.load());
        EXPECT_FALSE (r.devices->write (id, 1, request, sizeof (request)));
        EXPECT_TRUE (r.devices->hasLostDevice (id));
        // The loss and the registration are separate: the record stays until a scan removes it,
        // and hasLostDevice covers the time between.
        EXPECT_TRUE (r.devices->getDeviceInfo (id).has_value()) << "the registry has not scanned yet";
    }
    EXPECT_TRUE (r.devices->hasLostDevice (id)) << "known lost after its port has closed";
    EXPECT_FALSE (r.devices->hasLostDevice (other));

    // Unplugged while nothing had it open: the next open finds it gone.
    r.backend.unplug ("hid-b");
    EXPECT_FALSE (r.devices->hasLostDevice (other)) << "nothing has asked it anything since";
    {
        HidDeviceLease lease (*r.devices, other);
        // The failed open counts as an exchange, so it is what marks this unit as lost.
        EXPECT_FALSE (r.devices->isOpen (other));
    }
    EXPECT_TRUE (r.devices->hasLostDevice (other));

    // The scan drops both records and with them the marks, so an id that is no longer registered
    // is not reported as lost.
    r.devices->scan();
    EXPECT_FALSE (r.devices->getDeviceInfo (id).has_value());
    EXPECT_FALSE (r.devices->hasLostDevice (id));
    EXPECT_FALSE (r.devices->hasLostDevice (other));

    // Plugged again: a fresh unit, not a lost one.
    r.backend.plug (console ("hid-a", "A1"));
    r.devices->scan();
    HidDeviceLease lease (*r.devices, id);
    EXPECT_FALSE (r.devices->hasLostDevice (id));
    EXPECT_TRUE (r.devices->write (id, 1, request, sizeof (request)));
    // Nothing was sent to the new port, so this fails for lack of a report. The successful write
    // above shows that the port works.
    EXPECT_FALSE (r.devices->read (id, buffer, 10, 0));
}

//==============================================================================
// Interfaces this user may not open (their node belongs to root until the udev rule is in).

namespace
{
/** A registry that records the names it reports as refused. */
struct RefusingRegistry : HidRegistry
{
    LogCapture log;
    std::vector<juce::String> refused;
    sigslot::scoped_connection refusedConnection;

    // Listens after the constructor's scan, so a refusal reported during that scan would be
    // missed. The report comes after a number of refused scans, which leaves time to connect.
    void start()
    {
        r.start();
        refusedConnection = r.devices->deviceAccessDenied.connect ([this] (juce::String name)
                                                                   { refused.push_back (name); });
    }

    void scan (int times)
    {
        // Goes through the timer callback, so the refusals are counted as they would be in a
        // running registry.
        for (int i = 0; i < times; ++i)
            r.devices->timerCallback();
    }
};
} // namespace

TEST_F (RefusingRegistry, ARefusedDeviceIsReportedOnceByNameAndRegisteredOnceItMayBeOpened)
{
    auto device = r.backend.plug (console ("hid-a", "A1"));
    device->setFaults ({.permissionDenied = true});
    start();
    // The constructor's scan has met the refused interface once. Any further read while it waits
    // would show against this count.
    const int reads = r.backend.propertyReads();

    // Three times the number of scans needed for a report, so a counter that started over after
    // reporting would give several names.
    scan (HidDevices::accessDeniedScansBeforeReport * 3);
    EXPECT_EQ (refused, (std::vector<juce::String>{"Halvex"})) << "once, not on every scan";
    const auto logged = log.linesWith ("hid-a");
    ASSERT_EQ (logged.size(), 1);
    EXPECT_TRUE (logged[0].contains ("Halvex"));
    EXPECT_TRUE (logged[0].contains (LinuxHidrawBackend::udevRuleFileName));
    EXPECT_TRUE (r.devices->getDeviceIds().empty()) << "not registered";
    EXPECT_TRUE (r.events.empty());
    EXPECT_EQ (device->timesOpened(), 0);
    EXPECT_EQ (r.backend.propertyReads(), reads) << "its usage page is not read again while it waits";

    device->setFaults ({}); // the rule is in
    scan (1);
    const int id = r.idOf ("A1");
    EXPECT_EQ (r.events, (std::vector<juce::String>{"+" + juce::String (id)}));
    // The temporary lease ends with this statement and closes the port again.
    EXPECT_TRUE (HidDeviceLease (*r.devices, id).isOpen());
    scan (HidDevices::accessDeniedScansBeforeReport);
    EXPECT_EQ (refused.size(), 1u);
    EXPECT_EQ (log.linesWith ("hid-a").size(), 1);
}

TEST_F (RefusingRegistry, AccessGrantedAMomentAfterPluggingInIsNotReported)
{
    start();
    auto device = r.backend.plug (console ("hid-a", "A1"));
    device->setFaults ({.permissionDenied = true});
    // One scan short of the limit. The next scan finds access granted and registers the device
    // instead of reporting it.
    scan (HidDevices::accessDeniedScansBeforeReport - 1); // udev has not applied the rule yet
    device->setFaults ({});
    scan (1);

    EXPECT_TRUE (refused.empty());
    EXPECT_TRUE (log.linesWith ("hid-a").isEmpty());
    EXPECT_EQ (r.events, (std::vector<juce::String>{"+" + juce::String (r.idOf ("A1"))}));
}

TEST_F (RefusingRegistry, EveryPlugOfARefusedDeviceIsReportedAgain)
{
    VirtualHidFaults refusedFault;
    refusedFault.permissionDenied = true;
    r.backend.plug (console ("hid-a", "A1"))->setFaults (refusedFault);
    r.backend.plug (console ("hid-r", "R1", 31))->setFaults (refusedFault);
    start();
    scan (HidDevices::accessDeniedScansBeforeReport);
    EXPECT_EQ (refused, (std::vector<juce::String>{"Halvex", "Pellan II"}));

    // A scan without the interface ends its refusal. The next plug is then counted from the start
    // and reported by itself.
    r.backend.unplug ("hid-a");
    scan (1);
    r.backend.plug (console ("hid-a2", "A1"))->setFaults (refusedFault); // the kernel names it anew
    // The new path carries the old serial and still gets a report, because the refusal belongs to
    // the plugged interface and not to the id. Twice the limit shows again that one report is
    // enough.
    scan (HidDevices::accessDeniedScansBeforeReport * 2);
    EXPECT_EQ (refused, (std::vector<juce::String>{"Halvex", "Pellan II", "Halvex"}));
    EXPECT_TRUE (r.devices->getDeviceIds().empty());
}

TEST_F (RefusingRegistry, AnOpenRefusedAfterRegistrationIsLoggedOnceAndNotTakenForAFailure)
{
    auto device = r.backend.plug (console ("hid-a", "A1"));
    start();
    const int id = r.idOf ("A1");
    device->setFaults ({.permissionDenied = true}); // another session took the seat

    // Each pass makes a new lease and is refused anew, but the three refusals share one log line.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (HidDeviceLease (*r.devices, id).isOpen());
    EXPECT_EQ (log.linesWith ("hid-a").size(), 1);
    EXPECT_TRUE (r.devices->getDeviceInfo (id).has_value()) << "a registered device stays registered";

    device->setFaults ({.openFails = true});
    EXPECT_FALSE (HidDeviceLease (*r.devices, id).isOpen());
    EXPECT_EQ (log.linesWith ("hid-a").size(), 1) << "an ordinary failure is no refusal";

    device->setFaults ({});
    // A successful open ends the refused state, so the next refusal is news again and brings the
    // second line.
    EXPECT_TRUE (HidDeviceLease (*r.devices, id).isOpen());
    device->setFaults ({.permissionDenied = true});
    EXPECT_FALSE (HidDeviceLease (*r.devices, id).isOpen());
    EXPECT_EQ (log.linesWith ("hid-a").size(), 2) << "refused again after it was allowed";
}

//==============================================================================
// While nothing of ours is plugged in, a registry whose platform announces changes lists
// nothing until told; polling (at the period the rest of the registry relies on) resumes
// as soon as something of ours is there.
namespace
{
// Unlike Registry, this fixture leaves the timer to the registry itself, since starting and
// stopping it is what these tests watch. The registry is handed to the test as a local, so it goes
// before the backend.
struct IdleRegistry : ::testing::Test
{
    VirtualHidBackend backend;
    std::vector<juce::String> events;
    sigslot::scoped_connection added, removed;

    std::unique_ptr<HidDevices> start()
    {
        auto devices = std::make_unique<HidDevices> (backend);
        added = devices->deviceAdded.connect ([this] (int id)
                                              { events.push_back ("+" + juce::String (id)); });
        removed = devices->deviceRemoved.connect ([this] (int id)
                                                  { events.push_back ("-" + juce::String (id)); });
        return devices;
    }

    /** Runs the message loop until a timer of the scan period has fired twice on it, so a
        registry that polled would have scanned by then, however slow the machine. */
    static bool waitPastTwoScanPeriods()
    {
        struct Ticks : juce::Timer
        {
            int fired = 0;
            void timerCallback() override { ++fired; }
        } ticks;
        ticks.startTimer (HidDevices::scanIntervalMs);
        // Gives false if the two ticks have not come within ten seconds, so callers assert it
        // before judging what the registry did. The local timer stops when the function returns.
        return testing_support::runMessageLoopUntil ([&]
                                                     { return ticks.fired >= 2; },
                                                     10000);
    }

    void TearDown() override { SupportedModels::reset(); }
};
} // namespace

TEST_F (IdleRegistry, ListsNothingAgainUntilThePlatformAnnouncesAChange)
{
    // Set before the registry is made, because the constructor's scan already decides between
    // idling and polling.
    backend.announceChanges();
    auto devices = start();
    EXPECT_TRUE (devices->isIdle());
    EXPECT_FALSE (devices->isTimerRunning());
    // The one listing is the constructor's own.
    EXPECT_EQ (backend.enumerations(), 1);

    ASSERT_TRUE (waitPastTwoScanPeriods());
    EXPECT_EQ (backend.enumerations(), 1) << "an idle registry does not poll";

    devices.reset();
    EXPECT_EQ (backend.liveWatches(), 0) << "the watch ends with the registry";
}

TEST_F (IdleRegistry, AnArrivalIsFoundOnTheNoticeAndPollingResumesUntilItLeaves)
{
    backend.announceChanges();
    auto devices = start();

    backend.plug (console ("hid-a", "A1"));
    // The registry is idle with its timer stopped, so the arrival can reach it only through the
    // platform's notice.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !events.empty(); }));
    const auto id = juce::String (HidDevices::makeDeviceId (makerUsbVendorId, 48, "A1"));
    EXPECT_EQ (events, std::vector<juce::String>{"+" + id});
    EXPECT_FALSE (devices->isIdle());
    EXPECT_TRUE (devices->isTimerRunning());
    EXPECT_EQ (devices->getTimerInterval(), HidDevices::scanIntervalMs);

    backend.unplug ("hid-a");
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return events.size() == 2; }));
    EXPECT_EQ (events.back(), "-" + id);
    // The scan that found the last supported device gone also stops the timer, and the registry
    // waits for notices again.
    EXPECT_TRUE (devices->isIdle());
    EXPECT_FALSE (devices->isTimerRunning());
}

TEST_F (IdleRegistry, OnlyInterfacesOfSupportedModelsKeepItPolling)
{
    struct Case
    {
        const char* what;
        uint16_t vendorId;
        uint16_t productId;
        uint16_t usagePage;
        bool idle;
    };
    const Case cases[] = {
        {"another maker's device", 0x046D, 48, 0xFF00, true},
        {"an unsupported model", makerUsbVendorId, 500, 0xFF00, true},
        {"a supported model's other interface", makerUsbVendorId, 30, 0x000C, false},
        {"a supported model", makerUsbVendorId, 30, 0xFF00, false},
    };
    for (const auto& c : cases)
    {
        // Each case has its own backend, so no device of an earlier row keeps the registry
        // polling. It is declared before the registry, which therefore goes first.
        VirtualHidBackend platform;
        platform.announceChanges();
        auto deviceDescription = console ("hid-x", "X", c.productId);
        deviceDescription.vendorId = c.vendorId;
        deviceDescription.usagePage = c.usagePage;
        platform.plug (deviceDescription);
        HidDevices devices (platform);
        // The third row is the one to note: with usage page 0x000C the interface is not
        // registered, yet its vendor and product alone keep the registry polling.
        EXPECT_EQ (devices.isIdle(), c.idle) << c.what;
        EXPECT_EQ (devices.isTimerRunning(), !c.idle) << c.what;
    }
}

TEST_F (IdleRegistry, WithoutNoticesFromThePlatformItKeepsPolling)
{
    auto devices = start();
    EXPECT_FALSE (devices->isIdle());
    EXPECT_TRUE (devices->isTimerRunning());

    backend.plug (console ("hid-a", "A1"));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !events.empty(); }));
    // At least the constructor's listing and the timer's scan that found the device. More may have
    // run before the loop ended.
    EXPECT_GE (backend.enumerations(), 2);
}
