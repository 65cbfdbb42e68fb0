/*
 * Pins the lookups that device construction and the session rely on: the arguments an object of
 * each class takes, the firmware versions that call for a reset after an update, and the classes
 * that count as receivers, transmitters or consoles. No device or backend is built. The expected
 * values are written out here, so an intended change to a table has to be made in the test as
 * well.
 */
#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <gtest/gtest.h>

TEST (DeviceFactory, ConstructionArgumentsByClass)
{
    // The last five fields are compared as optionals, so an unset field and one set to false or 0
    // are different results. Class 6 must carry a skip value of 0, while class 7 must carry none
    // at all.
    auto expectArgs = [] (uint32_t c, bool sync, bool table, std::optional<bool> timecode, std::optional<int> skip,
                          std::optional<bool> processing, std::optional<int> heartbeat, std::optional<bool> level)
    {
        const auto& a = deviceConstructionFor (c);
        EXPECT_EQ (a.takesSyncClient, sync) << c;
        EXPECT_EQ (a.takesCameraGainTable, table) << c;
        EXPECT_EQ (a.timecodeOptional, timecode) << c;
        EXPECT_EQ (a.skipInitialUpdate, skip) << c;
        EXPECT_EQ (a.processingActive, processing) << c;
        EXPECT_EQ (a.heartbeatValue, heartbeat) << c;
        EXPECT_EQ (a.levelWritable, level) << c;
    };
    const auto none = std::nullopt;
    for (auto c : {1u, 2u, 3u})
        expectArgs (c, true, false, none, none, none, none, none);
    expectArgs (5, false, true, none, none, none, none, none);
    expectArgs (10, false, true, false, none, none, none, none);
    expectArgs (13, false, true, true, none, none, none, none);
    for (auto c : {7u, 15u, 17u, 11u, 12u, 14u})
        expectArgs (c, false, false, none, none, none, none, none);
    for (auto c : {6u, 8u, 16u, 18u})
        expectArgs (c, false, false, none, 0, none, none, none);
    for (auto c : {21u, 22u, 23u, 25u, 26u})
        expectArgs (c, false, false, none, none, false, -1, none);
    expectArgs (24, false, false, none, none, true, -1, true);
    expectArgs (27, false, false, none, none, true, -1, none);
    expectArgs (28, false, false, none, none, true, none, none);
}

TEST (DeviceFactory, PostUpdateResetThresholds)
{
    struct Case
    {
        uint16_t product;
        FirmwareVersion version;
        bool reset;
    };
    // Where a product has two rows, they sit on either side of its threshold: 62 is reset at 1.0.6
    // but no longer at 1.0.7. Products 51 and 84 are pinned on the reset side only.
    const Case cases[] = {
        {58, {1, 0, 5}, true},
        {58, {1, 0, 6}, false},
        {51, {1, 0, 5}, true},
        {62, {1, 0, 6}, true},
        {62, {1, 0, 7}, false},
        {74, {1, 1, 7}, true},
        {74, {1, 1, 8}, false},
        {76, {1, 1, 3}, true},
        {76, {1, 1, 4}, false},
        {84, {1, 1, 3}, true},
        {77, {0, 0, 1}, false}, // only the ids listed
        {52, {0, 0, 1}, false},
        {28, {0, 0, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (needsPostUpdateReset (c.product, c.version), c.reset) << c.product << " " << formatVersion (c.version);

    EXPECT_EQ (postUpdateResetFor (DeviceClass::wendro1), PostUpdateReset::commandOnAttach);
    EXPECT_EQ (postUpdateResetFor (DeviceClass::wendro2), PostUpdateReset::commandOnAttach);
    EXPECT_EQ (postUpdateResetFor (DeviceClass::wendro3), PostUpdateReset::commandOnAttach);
    EXPECT_EQ (postUpdateResetFor (DeviceClass::belvixUsb), PostUpdateReset::belvixDefaults);
    EXPECT_EQ (postUpdateResetFor (DeviceClass::arvolaFifthGen), PostUpdateReset::arvolaDefaults);
    EXPECT_EQ (postUpdateResetFor (DeviceClass::marvenPlus), PostUpdateReset::none);

    // An Arvola 5th Gen is listed under the id its product 76 interface has.
    EXPECT_EQ (postUpdateResetLookupId (DeviceClass::arvolaFifthGen, 5, "SN9"), HidDevices::makeDeviceId (makerUsbVendorId, 76, "SN9"));
    // Here the id passed in, 5, comes back unchanged.
    EXPECT_EQ (postUpdateResetLookupId (DeviceClass::belvixUsb, 5, "SN9"), 5);
}

TEST (DeviceClasses, ClassSets)
{
    // The range includes 0 and the numbers above 20, which must fall in none of these sets, so a
    // set written as an open-ended range would fail here.
    for (uint32_t c = 0; c <= 30; ++c)
    {
        const bool rx = c == 5 || c == 7 || c == 10 || c == 13 || c == 15 || c == 17;
        const bool tx = c == 6 || c == 8 || c == 11 || c == 12 || c == 14 || c == 16 || c == 18;
        EXPECT_EQ (DeviceClass::isReceiver (c), rx) << c;
        EXPECT_EQ (DeviceClass::isTransmitter (c), tx) << c;
        // Classes 19 and 20 are wireless without being a receiver or a transmitter, so this set is
        // not simply the union of the two above.
        EXPECT_EQ (DeviceClass::isWireless (c), rx || tx || c == 19 || c == 20) << c;
        EXPECT_EQ (DeviceClass::isConsole (c), c >= 1 && c <= 3) << c;
        // The session follows the storage of every transmitter but the Ostrel's, and the
        // charging case of the Varnel and Pellan3 units.
        EXPECT_EQ (DeviceClass::hasStorage (c), tx && c != 8) << c;
        // The two docking sets do not overlap: 10 and 13 are receivers, 11 and 12 transmitters.
        EXPECT_EQ (DeviceClass::docksAsCaseReceiver (c), c == 10 || c == 13) << c;
        EXPECT_EQ (DeviceClass::docksAsCaseTransmitter (c), c == 11 || c == 12) << c;
    }
}
