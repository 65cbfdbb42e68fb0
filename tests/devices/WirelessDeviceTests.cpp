/*
 * Checks the behaviour shared by the wireless models, using a base object and an emulated unit on
 * a test bench. Assigning a device id to commsTarget attaches the object: for a wireless unit this
 * opens the port, runs the full update unless it is skipped, and starts the poll; assigning -1
 * undoes it. A property changed by the test is written to the unit within the assignment, while a
 * poll tick only posts its result, which reaches the properties when the bench delivers it. The
 * emulator's log of requests and commands shows what was sent, so tests clear it when the attach's
 * own traffic must not count.
 */
#include "WirelessTestSupport.h"

#include "transport/hid/SupportedModels.h"

#include <gtest/gtest.h>

using emulators::WirelessUnitEmulator;
using wireless_testing::readHeads;
using wireless_testing::WirelessBench;
using wireless_testing::writeHeads;
using Fault = WirelessUnitEmulator::Fault;

namespace
{
// Constructing it plugs the unit in but does not attach the object, which leaves room to store
// parameter values or faults that the first update is to meet.
struct AttachedUnit : wireless_testing::AttachedUnitOf<WirelessDevice>
{
    explicit AttachedUnit (uint16_t productId, uint16_t release = 0x0300, int skipInitialUpdate = 0)
        : AttachedUnitOf (productId, release, skipInitialUpdate)
    {
    }
};

// The size is given by the caller because the text may contain a zero byte: "Mic A\0junk" with 10
// yields all ten bytes, where a search for the terminator would stop after 5. The size must not go
// past the literal's end.
std::vector<uint8_t> bytesOf (const char* text, size_t size)
{
    return std::vector<uint8_t> (reinterpret_cast<const uint8_t*> (text), reinterpret_cast<const uint8_t*> (text) + size);
}
} // namespace

TEST (WirelessRole, ComesFromVendorAndProductIds)
{
    struct Row
    {
        uint16_t vendor, product;
        WirelessDevice::Role role;
    };
    // The last two rows are the refusals: 48 has the right vendor but no wireless role, and 88, a
    // receiver above, has none under another vendor. Both ids must match.
    const Row rows[] = {
        {makerUsbVendorId, 31, WirelessDevice::roleReceiver},
        {makerUsbVendorId, 42, WirelessDevice::roleReceiver},
        {makerUsbVendorId, 46, WirelessDevice::roleReceiver},
        {makerUsbVendorId, 70, WirelessDevice::roleReceiver},
        {makerUsbVendorId, 88, WirelessDevice::roleReceiver},
        {makerUsbVendorId, 97, WirelessDevice::roleReceiver},
        {makerUsbVendorId, 106, WirelessDevice::roleReceiver},
        {makerUsbVendorId, 112, WirelessDevice::roleReceiver},
        {makerUsbVendorId, 30, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 41, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 45, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 68, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 86, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 95, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 99, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 105, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 110, WirelessDevice::roleTransmitter},
        {makerUsbVendorId, 48, WirelessDevice::roleNotWireless},
        {0x1111, 88, WirelessDevice::roleNotWireless},
    };
    for (const auto& row : rows)
        EXPECT_EQ (wirelessRoleOf (row.vendor, row.product), row.role) << row.product;
}

TEST (WirelessDeviceAttach, FirstAttachReadsEverythingOnceAndEchoesNothing)
{
    AttachedUnit u (88);
    u.unit->setParameter (0, {57});
    // The clock is sent lowest byte first, so these bytes read as 0x12345678.
    u.unit->setParameter (1, {0x78, 0x56, 0x34, 0x12});
    u.unit->setParameter (3, bytesOf ("Stage left", 10));
    u.unit->setPowerToggle (true);

    u.attach();

    EXPECT_EQ (u.device->getRole(), WirelessDevice::roleReceiver);
    EXPECT_EQ (u.device->getSerialNumber(), "WL-0001");
    EXPECT_TRUE (u.device->isInitialUpdateDone());
    EXPECT_TRUE (u.device->isPolling());
    EXPECT_EQ (u.device->batteryLevel.get(), 57);
    EXPECT_EQ (u.device->deviceClock.get(), 0x12345678u);
    EXPECT_EQ (u.device->deviceName.get(), "Stage left");
    EXPECT_TRUE (u.device->powerToggle.get());

    // A read is listed as its id, a 1 that marks it as a read, and the slot. Battery, clock and
    // name are asked for once each, in this order.
    EXPECT_EQ (readHeads (*u.unit), (std::vector<std::vector<int>>{{0, 1, 0}, {1, 1, 0}, {3, 1, 0}}));
    EXPECT_TRUE (u.unit->parameterWrites().empty()) << "values read from the unit are not written back";
    // The power toggle is not among the parameters; it is asked for with command 0x42, the only
    // command an attach sends.
    ASSERT_EQ (u.unit->commands().size(), 1u);
    EXPECT_EQ (u.unit->commands()[0][0], 0x42);
}

TEST (WirelessDeviceAttach, DetachStopsPollAndClosesThePortAndReattachUpdatesAgain)
{
    AttachedUnit u (86);
    u.attach();
    EXPECT_EQ (u.unit->device().openConnections(), 1);

    // Detaching also empties the serial number and the role, so nothing of the old unit is shown
    // while no unit is attached.
    u.device->commsTarget = -1;
    EXPECT_FALSE (u.device->isPolling());
    EXPECT_EQ (u.unit->device().openConnections(), 0);
    EXPECT_EQ (u.device->getSerialNumber(), "");
    EXPECT_EQ (u.device->getRole(), WirelessDevice::roleNotWireless);

    // Without this the first attach's traffic would be counted too. One command and three reads
    // are exactly one full update.
    u.unit->clearLog();
    u.device->commsTarget = u.unit->deviceId();
    EXPECT_TRUE (u.device->isPolling());
    EXPECT_EQ (u.unit->commands().size(), 1u) << "the full update ran again";
    EXPECT_EQ (readHeads (*u.unit).size(), 3u);
}

TEST (WirelessDeviceAttach, NotAWirelessUnitGetsNoTrafficAndNoPort)
{
    AttachedUnit u (48);
    u.attach();
    EXPECT_EQ (u.device->getRole(), WirelessDevice::roleNotWireless);
    EXPECT_FALSE (u.device->isPolling());
    // The role is settled before the port is opened: a unit without a wireless role is never
    // opened, not opened and closed again.
    EXPECT_EQ (u.unit->device().timesOpened(), 0);
    EXPECT_TRUE (u.unit->parameterRequests().empty());
}

TEST (WirelessDeviceAttach, SkipInitialUpdateSendsNothingUntilAsked)
{
    // The 1 leaves out the first update only. Polling is still switched on by the attach.
    AttachedUnit u (86, 0x0300, 1);
    u.attach();
    EXPECT_TRUE (u.device->isPolling());
    EXPECT_TRUE (u.unit->parameterRequests().empty());
    EXPECT_TRUE (u.unit->commands().empty());
}

TEST (WirelessDeviceAttach, LumeoUnitsSkipTheBaseRefreshNameAndPowerToggle)
{
    for (uint16_t pid : {105, 106})
    {
        AttachedUnit u (pid);
        u.attach();
        // A tick is run as well as the attach, because the base refresh can be reached by both
        // ways and must stay silent in both.
        u.device->hiResTimerCallback();
        EXPECT_TRUE (u.unit->parameterRequests().empty()) << pid;
        EXPECT_TRUE (u.unit->commands().empty()) << pid;
    }
}

TEST (WirelessReportLength, ChosenByFirmwareAtAttach)
{
    // A model that counts firmware below 2.3.3 as older, as the Pellan2 models do.
    struct OlderBelow233 : WirelessDevice
    {
        using WirelessDevice::WirelessDevice;
        // Packs the three version numbers into one so that a single comparison orders them: 2.3.3
        // becomes 0x020303, and 2.3.2 is below it.
        bool isFirmwareBelow (uint8_t a, uint8_t b, uint8_t c) override { return (a << 16 | b << 8 | c) < 0x020303; }
    };

    struct Row
    {
        uint16_t product, release;
        uint8_t length;
    };
    // The release holds the version in hex digits: 0x0232 is 2.3.2 and gets the short report of 27
    // bytes, 0x0233 is the first to get 36.
    const Row rows[] = {{31, 0x0232, 27}, {30, 0x0233, 36}, {45, 0x0300, 36}, {41, 0x0100, 27}};
    for (const auto& row : rows)
    {
        WirelessBench bench;
        auto unit = bench.plug (row.product, row.release);
        OlderBelow233 device (*bench.devices);
        bench.prepare (device);
        device.commsTarget = unit->deviceId();
        EXPECT_EQ (device.getReportLength(), row.length) << row.product << " " << row.release;
        EXPECT_EQ (unit->reportLength(), row.length) << "the emulator's table agrees";

        std::vector<uint8_t> status (34, 0);
        // Byte i holds i + 1, so a byte's value tells its position, and no value from 1 to 34 can
        // be mistaken for the filler 0xEE.
        for (size_t i = 0; i < status.size(); ++i)
            status[i] = (uint8_t)(i + 1);
        unit->setParameter (11, status);
        std::vector<uint8_t> read (34, 0xEE);
        ASSERT_TRUE (device.readParameter (11, read.data(), 34));
        // Two bytes of a report are not payload, so 27 carries 25 bytes and 36 carries 34. Asking
        // for 34 over the short report still succeeds: read[24] is 25 and read[25] keeps its
        // filler, so a caller must know the length to tell how much arrived.
        const size_t carried = row.length - 2u;
        EXPECT_EQ (read[carried - 1], carried) << "the last byte the report carries";
        if (carried < 34)
        {
            EXPECT_EQ (read[carried], 0xEE) << "bytes beyond the report are not touched";
        }
    }

    // The base never counts firmware as older.
    WirelessBench bench;
    auto unit = bench.plug (31, 0x0100);
    WirelessDevice device (*bench.devices);
    bench.prepare (device);
    device.commsTarget = unit->deviceId();
    // The first row got 27 for this same product with a newer release. The length follows from the
    // object's isFirmwareBelow, not from the product id alone.
    EXPECT_EQ (device.getReportLength(), 36);
}

TEST (WirelessParameters, RequestEncodings)
{
    AttachedUnit u (88);
    u.device->commsTarget = u.unit->deviceId();
    u.unit->clearLog();

    const uint8_t two[2] = {0x34, 0x12};
    EXPECT_TRUE (u.device->writeParameter (5, two, 2));
    // The length 1 sends only 0x34 of the two bytes, so the fourth number in the log is 0 and not
    // 0x12. The last argument, 14, becomes the write's second number.
    EXPECT_TRUE (u.device->writeParameter (26, two, 1, 14));
    EXPECT_TRUE (u.device->writeParameterByte (20, 1));
    uint8_t out[2] = {};
    u.unit->setParameter (81, {7}, 2);
    // In a read the slot comes third, after the 1 that marks a read; in a write it takes the
    // second place. The value 7 was stored in slot 2, so a request for another slot would not be
    // answered with it.
    EXPECT_TRUE (u.device->readParameter (81, out, 1, 2));
    EXPECT_EQ (out[0], 7);

    EXPECT_EQ (writeHeads (*u.unit, 4), (std::vector<std::vector<int>>{{5, 0, 0x34, 0x12}, {26, 14, 0x34, 0}, {20, 0, 1, 0}}));
    EXPECT_EQ (readHeads (*u.unit), (std::vector<std::vector<int>>{{81, 1, 2}}));
    // The report is sent at its full length, although this write has just two bytes of payload.
    EXPECT_EQ (u.unit->parameterRequests()[0].bytes.size(), 36u);
}

TEST (WirelessParameters, RepliesThatAreNotAcceptedEchoedOrCompleteAreRejected)
{
    const Fault faults[] = {Fault::notAccepted, Fault::wrongEcho, Fault::silent, Fault::idOnly};
    for (auto fault : faults)
    {
        AttachedUnit u (88);
        u.device->commsTarget = u.unit->deviceId();
        u.unit->setParameter (6, {1});
        u.unit->setFault (6, fault);

        // 0xAA differs from the stored 1, so a reply that was copied out before being checked
        // would be noticed.
        uint8_t out = 0xAA;
        EXPECT_FALSE (u.device->readParameter (6, &out, 1)) << (int)fault;
        EXPECT_EQ (out, 0xAA) << "output untouched";
        // A write needs a proper reply as well: it counts as done only when the unit has accepted
        // it.
        EXPECT_FALSE (u.device->writeParameterByte (6, 0)) << (int)fault;
    }
}

TEST (WirelessParameters, UnsolicitedButtonReportsAreDroppedWhileWaiting)
{
    AttachedUnit u (86);
    u.device->commsTarget = u.unit->deviceId();
    u.unit->setParameter (6, {1});
    u.unit->setButtonReportBeforeEachReply (true);
    // One report is already waiting when the read starts, and another comes before the reply.
    // Dropping a single report would not be enough; the wait has to go on until the reply to this
    // request arrives.
    u.unit->sendButtonReport (1);

    uint8_t out = 0;
    EXPECT_TRUE (u.device->readParameter (6, &out, 1));
    EXPECT_EQ (out, 1);
    EXPECT_TRUE (u.device->writeParameterByte (6, 0));
}

TEST (WirelessName, DecodingTable)
{
    struct Row
    {
        std::vector<uint8_t> bytes;
        juce::String expected;
    };
    std::vector<uint8_t> neverSet (22, 0x0F);
    // All 22 bytes are letters and no zero ends the name. The decoder takes at most 21, keeping
    // the last byte for the terminator.
    std::vector<uint8_t> fullLength (22, 'a');
    // 0xC3 must be followed by a byte from 0x80 to 0xBF, and 0x28 is not one. The whole name is
    // given up: the result is empty, not "A".
    std::vector<uint8_t> invalid = {'A', 0xC3, 0x28, 0};
    std::vector<uint8_t> latin1 = {'Z', 'o', 0xEB, 0};
    // 0xC0 0xAF is an overlong form of "/", which UTF-8 forbids even though its bits could be
    // decoded.
    std::vector<uint8_t> overlong = {0xC0, 0xAF, 0};
    const auto zoe = juce::String (juce::CharPointer_UTF8 ("Zo\xc3\xab"));
    const Row rows[] = {
        {neverSet, ""},
        {bytesOf ("Mic A\0junk", 10), "Mic A"},
        {bytesOf ("Zo\xc3\xab", 4), zoe},
        {invalid, ""},
        {latin1, ""},
        {overlong, ""},
        {fullLength, juce::String::repeatedString ("a", 21)},
    };
    for (const auto& row : rows)
    {
        auto bytes = row.bytes;
        // Rows shorter than the 22-byte name field are filled up with zeros, so they end with a
        // terminator even where the row has none.
        bytes.resize (22, 0);
        EXPECT_EQ (decodeWirelessName (bytes.data(), bytes.size()), row.expected);
    }
}

TEST (WirelessName, NonAsciiNameSurvivesTheRoundTrip)
{
    AttachedUnit u (86);
    u.attach();
    // Nine characters that take 12 bytes in UTF-8, with one two-byte and one three-byte sequence.
    const auto name = juce::String (juce::CharPointer_UTF8 ("B\xc3\xbchne \xe2\x86\x92 1"));
    u.device->deviceName = name;

    ASSERT_EQ (u.unit->parameterWrites().size(), 1u);
    juce::String back;
    // Reads the name from the unit again, so the comparison covers the encoding and the decoding
    // and not just the value left in the property.
    ASSERT_TRUE (u.device->readName (back, 3));
    EXPECT_EQ (back, name);
}

TEST (WirelessName, TooLongANameIsRefusedVisibly)
{
    AttachedUnit u (86);
    u.unit->setParameter (3, bytesOf ("Old name", 8));
    u.attach();
    u.unit->clearLog();

    // 22 letters would fill the field and leave no byte for the terminating zero. The name is
    // refused before anything is sent, and is not cut short.
    u.device->deviceName = juce::String::repeatedString ("x", 22);
    EXPECT_TRUE (u.unit->parameterWrites().empty());
    EXPECT_EQ (u.device->deviceName.get(), "Old name") << "the property shows the unit's name again";

    u.device->deviceName = juce::String::repeatedString ("y", 21);
    EXPECT_EQ (writeHeads (*u.unit, 2), (std::vector<std::vector<int>>{{3, 0}}));
    // 21 letters are the longest name that fits: the last one is at index 20 and the zero at 21.
    EXPECT_EQ (u.unit->parameter (3)[20], 'y');
    EXPECT_EQ (u.unit->parameter (3)[21], 0);
}

TEST (WirelessName, AFailedWriteOfAFittingNameKeepsTheUsersValue)
{
    AttachedUnit u (86);
    u.unit->setParameter (3, bytesOf ("Old name", 8));
    u.attach();
    // Set after the attach, so the name was read normally and the single fault meets the write
    // below.
    u.unit->setFault (3, Fault::notAccepted, 1);

    u.device->deviceName = "New name";
    // Unlike a name that is too long, one that fits is not turned back when its write fails, so
    // for a while the property and the unit differ: the unit still holds "Old name".
    EXPECT_EQ (u.device->deviceName.get(), "New name") << "the next poll or update brings the unit's state";
    EXPECT_EQ (u.unit->parameter (3)[0], 'O');
}

TEST (WirelessPoll, TickPostsBatteryAndClockWhichArriveLater)
{
    AttachedUnit u (86);
    u.attach();
    u.unit->setParameter (0, {12});
    u.unit->setParameter (1, {1, 0, 0, 0});

    u.device->hiResTimerCallback();
    // The tick has read 12 from the unit, but the property keeps its earlier 100 until the posted
    // result is delivered.
    EXPECT_EQ (u.device->batteryLevel.get(), 100) << "not delivered yet";
    u.bench.deliver();
    EXPECT_EQ (u.device->batteryLevel.get(), 12);
    EXPECT_EQ (u.device->deviceClock.get(), 1u);
    EXPECT_TRUE (u.unit->parameterWrites().empty()) << "the clock from the unit is not echoed";
}

TEST (WirelessPoll, AFailedReadDeliversNothing)
{
    AttachedUnit u (86);
    u.attach();
    u.unit->setParameter (0, {12});
    // The battery can be read and only the clock fails. The two are delivered together or not at
    // all, so the 12 that was read does not reach the property.
    u.unit->setFault (1, Fault::notAccepted);
    EXPECT_FALSE (u.device->refreshFromDevice (false));
    u.bench.deliver();
    EXPECT_EQ (u.device->batteryLevel.get(), 100);
}

TEST (WirelessPoll, AResultArrivingAfterTheObjectIsGoneChangesNothing)
{
    AttachedUnit u (86);
    u.attach();
    u.unit->setParameter (0, {12});
    u.device->hiResTimerCallback();
    // Makes sure a result is waiting. With nothing posted, the deliver() below would prove
    // nothing.
    ASSERT_FALSE (u.bench.posted.empty());
    u.device.reset();
    u.bench.deliver(); // would touch a destroyed object without the token check
    SUCCEED();
}

TEST (WirelessUserChanges, ClockAndPowerToggleAreWritten)
{
    AttachedUnit u (86);
    u.attach();
    u.unit->clearLog();

    u.device->deviceClock = 0x01020304u;
    // The clock is written lowest byte first: 0x01020304 goes out as 4, 3, 2, 1.
    EXPECT_EQ (writeHeads (*u.unit, 6), (std::vector<std::vector<int>>{{1, 0, 4, 3, 2, 1}}));

    u.device->powerToggle = true;
    EXPECT_TRUE (u.unit->powerToggle());
    u.device->powerToggle = false;
    EXPECT_FALSE (u.unit->powerToggle());
    const auto commands = u.unit->commands();
    // On and off are two commands, 0x59 and 0x4E, both followed by 1. The attach's own 0x42 query
    // is not counted, because the log was cleared after it.
    ASSERT_EQ (commands.size(), 2u);
    EXPECT_EQ ((std::vector<int>{commands[0][0], commands[0][1]}), (std::vector<int>{0x59, 1}));
    EXPECT_EQ ((std::vector<int>{commands[1][0], commands[1][1]}), (std::vector<int>{0x4E, 1}));
}

TEST (WirelessStatusQuery, BatteryLowBelowFivePercent)
{
    struct Row
    {
        uint16_t product;
        uint8_t battery;
        bool low;
        bool traffic;
    };
    // The limit itself is not low: 4 is, 5 is not. For 105, 106 and 48 nothing is asked; the query
    // still returns true and reports the battery as not low, even at 1.
    const Row rows[] = {{88, 4, true, true}, {88, 5, false, true}, {86, 0, true, true}, {105, 1, false, false}, {106, 1, false, false}, {48, 1, false, false}};
    for (const auto& row : rows)
    {
        WirelessBench bench;
        auto unit = bench.plug (row.product);
        unit->setParameter (0, {row.battery});
        // Starts as the opposite of the expected answer, so a query that returned true without
        // setting it would fail the row.
        bool low = !row.low;
        EXPECT_TRUE (queryWirelessDeviceStatus (*bench.devices, unit->deviceId(), low, 150)) << row.product;
        EXPECT_EQ (low, row.low) << row.product;
        EXPECT_EQ (unit->parameterRequests().size(), row.traffic ? 1u : 0u);
    }

    WirelessBench bench;
    auto unit = bench.plug (88);
    unit->setFault (0, Fault::notAccepted);
    bool low = false;
    // A battery read that the unit refuses makes the query return false, which sets it apart from
    // the units that are not asked at all.
    EXPECT_FALSE (queryWirelessDeviceStatus (*bench.devices, unit->deviceId(), low, 150));
}
