// The emulated transmitters' onboard storage as the computer meets it: the drive a unit
// offers while it is in mass-storage mode, found through the volume seam the application
// looks transmitters' drives up with, and the format command that erases it. The rigs of
// the session, the pages and the emulated desk rely on both.

#include "WirelessTestSupport.h"

#include "devices/HidRequests.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessNestra.h"
#include "emulators/wireless/EmulatedDrives.h"
#include "transport/hid/HidDeviceLease.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace
{
constexpr uint32_t rfid = 0x00c0ffee;

struct TransmitterStorageTest : ::testing::Test
{
    TransmitterStorageTest()
    {
        unit->setRfid (rfid);
        folder.createDirectory();
        folder.getChildFile ("REC00001.WAV").replaceWithText ("take one");
        folder.getChildFile ("REC00002.WAV").replaceWithText ("take two");
        folder.getChildFile ("notes").getChildFile ("a.txt").create();
        unit->setStorageFolder (folder);
        drives.attach (*unit);
    }

    ~TransmitterStorageTest() override
    {
        drives.detach (*unit);
        folder.deleteRecursively();
    }

    /** The drive the application finds for the unit's RFID, as its look-up does. */
    juce::String foundDrive() { return findDeviceStringById (juce::String::toHexString ((juce::int64)rfid), drives); }

    /** Sends the format command as the disk formatter does; returns the reply's byte 1, or
        -1 when no reply came. */
    int format (emulators::WirelessUnitEmulator& target)
    {
        const HidDeviceLease lease (*bench.devices, target.deviceId());
        const uint8_t request[8] = {0x4A, 0x01, 0, 0, 0, 0, 0, 0};
        std::array<uint8_t, 64> reply{};
        const auto result = hidTransact (1, 0x4A, request, sizeof (request), reply.data(), reply.size(), target.deviceId(), *bench.devices, true, 300);
        return result == HidTransactionResult::success ? reply[1] : -1;
    }

    wireless_testing::WirelessBench bench;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit = bench.plug (86, 0x0300, "VTX-1");
    juce::File folder = juce::File::createTempFile ("transmitter-storage");
    emulators::EmulatedDrives drives;
};

TEST_F (TransmitterStorageTest, TheDriveShowsOnlyWhileTheUnitIsInMassStorageMode)
{
    const int id = unit->deviceId();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool mounted;
    };
    const Step steps[] = {
        {"a unit just plugged keeps its storage", [] {}, false},
        {"restarted into mass-storage mode", [&]
         { ASSERT_TRUE (sendRestartCommand (*bench.devices, id, true)); },
         true},
        {"restarted into its normal mode", [&]
         { ASSERT_TRUE (sendRestartCommand (*bench.devices, id, false)); },
         false},
        {"put in its charging case", [&]
         { unit->setParameter (WirelessNestra::parameterId, {1, 0x21, 0x43, 0x65, 0x07}); },
         true},
        {"taken out of the case", [&]
         { unit->setParameter (WirelessNestra::parameterId, {0, 0, 0, 0, 0}); },
         false},
    };
    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ (unit->storageMode(), step.mounted ? emulators::WirelessUnitEmulator::StorageMode::drive : emulators::WirelessUnitEmulator::StorageMode::unit)
            << step.what;
        EXPECT_EQ (foundDrive(), step.mounted ? folder.getFullPathName() : juce::String()) << step.what;
    }
}

TEST_F (TransmitterStorageTest, TheDriveIsKnownByTheUnitsRfidAndLeavesWithTheUnit)
{
    unit->setParameter (WirelessNestra::parameterId, {1, 0x21, 0x43, 0x65, 0x07});
    const auto listed = drives.listDriveVolumes();
    ASSERT_EQ (listed.size(), 1u);
    EXPECT_EQ (listed[0].root, folder.getFullPathName());
    EXPECT_EQ (listed[0].volumeSerial, rfid);
    EXPECT_TRUE (findDeviceStringById ("c0ffef", drives).isEmpty()) << "another serial";

    // A unit whose RFID is rewritten carries its drive under the new number.
    unit->setRfid (0x1234);
    EXPECT_EQ (findDeviceStringById ("1234", drives), folder.getFullPathName());

    drives.detach (*unit);
    EXPECT_TRUE (drives.listDriveVolumes().empty());
}

TEST_F (TransmitterStorageTest, AUnitWithoutStorageOffersNoDrive)
{
    auto bare = bench.plug (45, 0x0300, "P2TX-1");
    drives.attach (*bare);
    ASSERT_TRUE (sendRestartCommand (*bench.devices, bare->deviceId(), true));
    EXPECT_EQ (bare->storageMode(), emulators::WirelessUnitEmulator::StorageMode::drive);
    EXPECT_TRUE (drives.listDriveVolumes().empty());
    drives.detach (*bare);
}

TEST_F (TransmitterStorageTest, TheFormatCommandEmptiesTheStorageAndIsConfirmed)
{
    EXPECT_EQ (format (*unit), 0x41);
    EXPECT_TRUE (folder.isDirectory()) << "the volume stays";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (unit->formats(), 1);
}

TEST_F (TransmitterStorageTest, AUnitWithoutStorageLeavesTheFormatUnanswered)
{
    auto bare = bench.plug (45, 0x0300, "P2TX-1");
    EXPECT_EQ (format (*bare), -1);
    EXPECT_EQ (bare->formats(), 0);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3) << "another unit's storage is untouched";
}
} // namespace
