#include "FirmwareTestRig.h"
#include "WirelessPackages.h"
#include "devices/HidRequests.h"
#include "emulators/hid/ScriptedHidDevice.h"
#include "emulators/wireless/WirelessFlashEmulator.h"
#include "transport/hid/HidDeviceLease.h"
#include "update/IntelHexFile.h"
#include "update/WirelessUpdateProtocol.h"

#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

using namespace firmware_test;
using emulators::WirelessFlashEmulator;

namespace wireless_test
{
/** Intel HEX text of the bytes at a base address, as objcopy writes it. */
juce::String hexTextOf (const std::vector<uint8_t>& bytes, uint32_t base)
{
    const auto folder = juce::File::createTempFile ("wireless-hex");
    folder.createDirectory();
    const auto in = folder.getChildFile ("image.bin"), out = folder.getChildFile ("image.hex");
    in.replaceWithData (bytes.data(), bytes.size());
    juce::ChildProcess objcopy;
    juce::StringArray args{"objcopy", "-I", "binary", "-O", "ihex", "--change-addresses", "0x" + juce::String::toHexString ((int)base),
                           in.getFullPathName(), out.getFullPathName()};
    const bool ran = objcopy.start (args) && objcopy.waitForProcessToFinish (20000) && objcopy.getExitCode() == 0;
    const auto text = ran ? out.loadFileAsString() : juce::String();
    folder.deleteRecursively();
    return text;
}

Entry hexEntry (const juce::String& name, const std::vector<uint8_t>& bytes, uint32_t base)
{
    const auto text = hexTextOf (bytes, base);
    return {name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())};
}

/** A flash array after writing these images (the rest erased). */
std::vector<uint8_t> flashWith (std::initializer_list<std::pair<uint32_t, const std::vector<uint8_t>*>> images)
{
    std::vector<uint8_t> flash (WirelessFlashEmulator::defaultFlashSize, 0xFF);
    for (const auto& [base, bytes] : images)
        std::copy (bytes->begin(), bytes->end(), flash.begin() + base);
    return flash;
}

constexpr uint32_t mainBase = 0x00000, radioBase = 0x26000;

/** The images of one update: main processor, radio, OTA. */
struct Images
{
    std::vector<uint8_t> main = randomBytes (5000, 1);
    std::vector<uint8_t> radio = randomBytes (3000, 2);
    std::vector<uint8_t> ota = randomBytes (1536 * 6 + 700, 3);
};

bool containsInOrder (const std::vector<double>& values, const std::vector<double>& wanted)
{
    size_t at = 0;
    for (auto v : values)
        if (at < wanted.size() && std::abs (v - wanted[at]) < 1e-9)
            ++at;
    return at == wanted.size();
}

struct WirelessRig : FirmwareRig
{
    std::unique_ptr<RunningManualClock> running;

    void SetUp() override
    {
        FirmwareRig::SetUp();
        images.add (wirelessRamLoaderImages[0], {}, 11);
        images.add (wirelessRamLoaderImages[1], {}, 12);
        running = std::make_unique<RunningManualClock> (clock, 10.0);
    }

    void TearDown() override
    {
        running.reset();
        FirmwareRig::TearDown();
    }

    /** The Pellan2 package of current firmware for a transmitter. */
    static juce::MemoryBlock pellan2Package (const Images& i, bool transmitter = true)
    {
        const juce::String role = transmitter ? "tx" : "rx";
        return packageOf ({hexEntry (transmitter ? "MarlaTx_2.5.0.spihex" : "MarlaRx_2.5.0.spihex", i.main, mainBase),
                           hexEntry ("pellan2.5_nordic_" + role + "_2.5.0.hex", i.radio, radioBase),
                           rawEntry ("pellan2_" + role + "_2.5.0_ota.bin", i.ota)});
    }

    emulators::WirelessUnitDescription unitDescription (uint16_t productId, uint16_t release, const juce::String& serial = "WL-F1")
    {
        emulators::WirelessUnitDescription description;
        description.productId = productId;
        description.releaseNumber = release;
        description.serialNumber = serial;
        return description;
    }

    std::string radioLetters (const WirelessFlashEmulator& unit)
    {
        std::string out;
        for (const auto& c : unit.updateCommands())
            out += c.letter;
        return out;
    }
};
} // namespace wireless_test

using namespace wireless_test;

//==============================================================================
TEST (WirelessProtocol, TheChecksumIsZlibsCrc32AndTheLoaderCheckIsAnXor)
{
    const std::string text = "123456789";
    EXPECT_EQ (wirelessCrc32 (reinterpret_cast<const uint8_t*> (text.data()), text.size()), 0xCBF43926u);
    EXPECT_EQ (wirelessCrc32 (nullptr, 0), 0u);
    const uint8_t bytes[] = {0x0F, 0xF0, 0x55};
    EXPECT_EQ (wirelessXorOf (bytes, 3), 0xAA);
}

// An OTA block whose unit another exchange holds (a unit that has gone quiet, a thread that
// does not let go) waits for the unit's lock a bounded time, then gives up unwritten: the
// update fails rather than hangs.
TEST (WirelessProtocol, AnOtaBlockWhoseUnitStaysHeldGivesUpUnwrittenInBoundedTime)
{
    emulators::VirtualHidBackend backend;
    emulators::VirtualHidDeviceDescription description;
    description.path = "ota-held";
    description.productId = 88;
    description.serialNumber = "OTA-1";
    emulators::ScriptedHidDevice unit (backend, description);
    HidDevices devices (backend);
    devices.stopTimer();
    devices.scan();
    const auto id = unit.deviceId();
    HidDeviceLease lease (devices, id);

    std::unique_lock<std::mutex> held (devices.transactionLock (id));
    std::atomic<bool> done{false};
    WirelessOtaAnswer answer;
    answer.accepted = true;
    std::thread transfer ([&]
                          {
                              const std::vector<uint8_t> block (WirelessUpdate::otaBlockLength, 0x5A);
                              answer = exchangeWirelessOtaBlock (devices, id, WirelessUpdate::otaReportId, block.data(), (int)block.size(), Clock::system(), {});
                              done = true; });
    const bool gaveUp = testing_support::waitUntil ([&]
                                                    { return done.load(); },
                                                    (int)hidTransactionLockWaitMs + 20000);
    held.unlock();
    transfer.join();
    EXPECT_TRUE (gaveUp) << "the block waited for the unit's lock without a limit";
    EXPECT_FALSE (answer.accepted);
    EXPECT_TRUE (unit.requests().empty()) << "nothing was written";
}

TEST (WirelessProtocol, SectorsStartOnTheirPageWithBlankBytesBelowTheRun)
{
    auto sectorsOf = [] (const std::vector<uint8_t>& bytes, uint32_t base)
    {
        std::istringstream text (hexTextOf (bytes, base).toStdString());
        IntelHexFile hex;
        IntelHexFile::parse (text, hex);
        EXPECT_TRUE (hex.endOfFileFound);
        return makeWirelessSectors (hex);
    };

    const auto data = randomBytes (1000, 5);
    const auto aligned = sectorsOf (data, 0x2000);
    ASSERT_EQ (aligned.size(), 1u);
    EXPECT_EQ (aligned[0].startAddress, 0x2000u);
    EXPECT_EQ (aligned[0].endAddress, 0x2000u + 1000u);
    EXPECT_EQ (aligned[0].bytes, data);

    // A run at 0x1010: 16 bytes 0xFF below it, the run at its offset (never zeros).
    const auto unaligned = sectorsOf (data, 0x1010);
    ASSERT_EQ (unaligned.size(), 1u);
    EXPECT_EQ (unaligned[0].startAddress, 0x1000u);
    EXPECT_EQ (unaligned[0].firstPage, 0x10u);
    ASSERT_EQ (unaligned[0].bytes.size(), 1016u);
    EXPECT_EQ (std::vector<uint8_t> (unaligned[0].bytes.begin(), unaligned[0].bytes.begin() + 16), std::vector<uint8_t> (16, 0xFF));
    EXPECT_EQ (std::vector<uint8_t> (unaligned[0].bytes.begin() + 16, unaligned[0].bytes.end()), data);

    // Widened to whole pages: 1000 bytes are sent and checked as 1024, the tail 0xFF.
    const auto widened = alignedToPages (aligned[0]);
    EXPECT_EQ (widened.startAddress, 0x2000u);
    EXPECT_EQ (widened.endAddress, 0x2400u);
    ASSERT_EQ (widened.bytes.size(), 1024u);
    EXPECT_EQ (std::vector<uint8_t> (widened.bytes.begin() + 1000, widened.bytes.end()), std::vector<uint8_t> (24, 0xFF));
}

TEST (WirelessProtocol, RolesAndStatesFollowTheDeviceTypesAndSteps)
{
    for (int t : {30, 41, 45, 68, 86, 95, 99, 110})
        EXPECT_EQ (WirelessUpdate::deviceRoleOf ((uint16_t)t), 1) << t;
    for (int t : {31, 42, 46, 70, 88, 97, 112})
        EXPECT_EQ (WirelessUpdate::deviceRoleOf ((uint16_t)t), 0) << t;
    EXPECT_EQ (WirelessUpdate::deviceRoleOf (69), 2);
    EXPECT_EQ (mapWirelessUpdateStep (1), FirmwareUpdater::State::Downloading);
    EXPECT_EQ (mapWirelessUpdateStep (11), FirmwareUpdater::State::Updating);
    EXPECT_EQ (mapWirelessUpdateStep (12), FirmwareUpdater::State::Failed);
    EXPECT_EQ (mapWirelessUpdateStep (13), FirmwareUpdater::State::Succeeded);
    EXPECT_EQ (mapWirelessUpdateStep (14), FirmwareUpdater::State::Idle);
    for (char c : std::string ("DOR"))
        EXPECT_TRUE (WirelessUpdate::isSuccessfulOtaStatus ((uint8_t)c));
    for (char c : std::string ("FIX"))
        EXPECT_FALSE (WirelessUpdate::isSuccessfulOtaStatus ((uint8_t)c));
}

//==============================================================================
TEST_F (WirelessRig, AFullPassWritesBothFlashArraysAndTheOtaImage)
{
    Images i;
    i.main = randomBytes (40000, 1);
    i.radio = randomBytes (30000, 2);
    updater->givenImage = pellan2Package (i);
    WirelessFlashEmulator unit (backend, unitDescription (45, 0x0210));
    emulators::WirelessFlashEmulator* u = &unit;
    u->lazyConsumeBytes = 12000; // the unit's buffer fills: the writer must keep to its credit

    ASSERT_TRUE (updateAndWait (unit.deviceId(), 30000));
    expectEndedOnce (State::Succeeded);

    EXPECT_EQ (unit.mainFlash(), flashWith ({{mainBase, &i.main}}));
    EXPECT_EQ (unit.radioFlash(), flashWith ({{radioBase, &i.radio}}));
    auto expectedOta = i.ota;
    expectedOta.resize ((i.ota.size() + 1535) / 1536 * 1536, 0); // the tail block zero-filled
    EXPECT_EQ (unit.appliedOtaImage(), expectedOta);
    EXPECT_EQ (unit.ramLoaderImages(), (std::vector<size_t>{76, 9872})) << "both loader images, the short one first, checked";
    EXPECT_TRUE (unit.flowControlKept()) << unit.maxInFlight();
    EXPECT_GT (unit.maxInFlight(), 10000u) << "the credit was used";

    const auto letters = unit.letters();
    EXPECT_EQ (letters.find ('S'), std::string::npos) << letters;
    ASSERT_FALSE (unit.updateCommands().empty());
    EXPECT_EQ (unit.updateCommands().front().letter, 'O');
    EXPECT_EQ (unit.updateCommands().front().byte1, 0) << "a unit at 2.1.0 gets 'O' with 0";
    EXPECT_EQ (letters.find ('h'), std::string::npos) << "no radio preparation question for this model";
    EXPECT_EQ (letters.substr (letters.size() - 4), "Z7YR") << letters;

    EXPECT_TRUE (containsInOrder (progressValues, {0.125, 0.25, 0.5, 0.75, 1.0, -1.0, 1.0}))
        << juce::StringArray ([&]
                              { juce::StringArray a; for (auto p : progressValues) a.add (juce::String (p)); return a; }())
               .joinIntoString (" ");
    EXPECT_EQ (progressValues.back(), 1.0);
    expectWholeProgressRoseToFull();
}

TEST_F (WirelessRig, AUnitThatAlreadyMatchesGetsNoSectorWrite)
{
    const Images i;
    updater->givenImage = pellan2Package (i, false);
    WirelessFlashEmulator unit (backend, unitDescription (46, 0x0210, "WL-M"));
    unit.program (false, mainBase, i.main);
    unit.program (true, radioBase, i.radio);

    ASSERT_TRUE (updateAndWait (unit.deviceId(), 30000));
    expectEndedOnce (State::Succeeded);
    EXPECT_EQ (unit.sectorWrites (false), 0);
    EXPECT_EQ (unit.sectorWrites (true), 0);
    EXPECT_EQ (unit.letters().find ('N'), std::string::npos) << "not even the radio preparation";
    EXPECT_EQ (unit.appliedOtaImage().size(), (i.ota.size() + 1535) / 1536 * 1536);
}

TEST_F (WirelessRig, EachModelFindsItsImagesByItsKeysAndUsesItsSwitches)
{
    struct Case
    {
        uint16_t type;
        uint16_t release;
        const char* otaName;
        bool mainImage;
        bool prepareAndWait; ///< 'h' before the radio image, the pause before the commit
        uint8_t otaFlag;
    };
    const Case cases[] = {
        {95, 0x0130, "pellan3_tx_1.3.1_ota.bin", false, true, 1},
        {97, 0x0130, "pellan3_rx_1.3.1_ota.bin", false, true, 1},
        {68, 0x0140, "ostrel_tx_1.4.7_ota.bin", false, true, 1},
        {70, 0x0140, "ostrel_rx_1.4.7_ota.bin", false, true, 1},
        {86, 0x0130, "varnel_tx_1.3.1_ota.bin", false, true, 1},
        {88, 0x0130, "varnel_rx_1.3.1_ota.bin", false, true, 1},
        {99, 0x0100, "dolvar_tx_1.0.6_ota.bin", false, true, 1},
        {110, 0x0000, "galvo_tx_0.0.5_ota.bin", false, true, 1},
        {112, 0x0000, "galvo_rx_0.0.5_ota.bin", false, true, 1},
        {41, 0x0240, "pellan25_tx_2.5.0_ota.bin", false, true, 1},
        {42, 0x0240, "pellan25_rx_2.5.0_ota.bin", false, true, 1},
    };
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        finals.clear();
        progressValues.clear();
        Images i;
        i.ota = randomBytes (1536 * 2, (uint32_t)c.type);
        const bool tx = WirelessUpdate::deviceRoleOf (c.type) == 1;
        // A decoy of the other role first: the keys must pick the right entry.
        const juce::String otherOta = juce::String (c.otaName).replace (tx ? "_tx" : "_rx", tx ? "_rx" : "_tx");
        updater->givenImage = packageOf ({rawEntry (otherOta, randomBytes (100, 9)),
                                          hexEntry (tx ? "pellan2.5_nordic_rx_1.hex" : "pellan2.5_nordic_tx_1.hex", randomBytes (512, 8), radioBase),
                                          hexEntry (tx ? "pellan2.5_nordic_tx_1.hex" : "pellan2.5_nordic_rx_1.hex", i.radio, radioBase),
                                          rawEntry (c.otaName, i.ota)});
        WirelessFlashEmulator unit (backend, unitDescription (c.type, c.release, "WL-K" + juce::String (++serial)));

        ASSERT_TRUE (updateAndWait (unit.deviceId(), 30000));
        expectEndedOnce (State::Succeeded);
        EXPECT_EQ (unit.radioFlash(), flashWith ({{radioBase, &i.radio}}));
        auto expectedOta = i.ota;
        EXPECT_EQ (unit.appliedOtaImage(), expectedOta);
        const auto letters = unit.letters();
        EXPECT_EQ (letters.find ('U') != std::string::npos, c.mainImage) << letters;
        EXPECT_EQ (letters.find ('h') != std::string::npos, c.prepareAndWait) << letters;
        EXPECT_EQ (letters.find ('S'), std::string::npos) << letters;
        ASSERT_FALSE (unit.updateCommands().empty());
        EXPECT_EQ (unit.updateCommands().front().byte1, c.otaFlag);
    }
}

TEST_F (WirelessRig, AnOldPellan2UnitTakesTheIntermediateFirmwareThenTheCurrentOne)
{
    const Images current;
    Images intermediate;
    intermediate.main = randomBytes (4000, 21);
    intermediate.radio = randomBytes (2000, 22);
    intermediate.ota = randomBytes (1536 * 3, 23);
    updater->givenImage = pellan2Package (current);
    images.blocks[pellan2IntermediatePackage.name] = packageOf ({hexEntry ("NessaPp_1.9.9-no-nrf.spihex", intermediate.main, mainBase),
                                                                 hexEntry ("NessaPp_1.9.9_NvsSector_.hex", randomBytes (256, 24), 0x7000),
                                                                 hexEntry ("nRF52Pp_1.9.9.hex", intermediate.radio, radioBase),
                                                                 rawEntry ("pellan2_tx_1.9.9_ota.bin", intermediate.ota)});

    WirelessFlashEmulator unit (backend, unitDescription (30, 0x0195, "WL-OLD"));
    unit.releaseAfterApply = 0x0200;
    const auto firstId = unit.deviceId();

    ASSERT_TRUE (updateAndWait (firstId, 60000));
    expectEndedOnce (State::Succeeded);
    EXPECT_EQ (unit.productId(), 45) << "it came back under the later product id";

    const auto letters = unit.letters();
    const auto firstO = letters.find ('O');
    ASSERT_NE (firstO, std::string::npos);
    EXPECT_EQ (letters.find ('S'), firstO - 1) << "'S' right before the first 'O': " << letters;
    const auto a = letters.find ("ab");
    ASSERT_NE (a, std::string::npos) << letters;
    const auto secondO = letters.find ('O', a);
    ASSERT_NE (secondO, std::string::npos) << letters;
    EXPECT_EQ (std::count (letters.begin(), letters.end(), 'Z'), 2) << letters;
    EXPECT_LT (letters.find ('Z'), a);
    for (const auto& c : unit.updateCommands())
        if (c.letter == 'O')
        {
            EXPECT_EQ (c.byte1, 0);
        }
    EXPECT_EQ (letters.find ('S', a), std::string::npos) << "no 'S' in the second pass, the unit is at 2.0.0";

    // The second pass leaves the current images; the NVS image is never written.
    EXPECT_EQ (unit.mainFlash(), flashWith ({{mainBase, &current.main}}));
    EXPECT_EQ (unit.radioFlash(), flashWith ({{radioBase, &current.radio}}));
    auto expectedOta = current.ota;
    expectedOta.resize ((current.ota.size() + 1535) / 1536 * 1536, 0);
    EXPECT_EQ (unit.appliedOtaImage(), expectedOta);
    EXPECT_EQ (std::count (events.begin(), events.end(), "deviceId " + juce::String (HidDevices::makeDeviceId (makerUsbVendorId, 45, "WL-OLD"))), 1);
}

TEST_F (WirelessRig, FaultsEndTheUpdateFailedOnceAndRestartTheUnit)
{
    struct Case
    {
        const char* name;
        std::function<void (WirelessFlashEmulator&)> fault;
        std::function<void (Images&, std::vector<Entry>&)> package;
        bool reachesUpdateMode;
        bool restartReachesUnit;
        double msPerTick;
    };
    auto none = [] (Images&, std::vector<Entry>&) {};
    const Case cases[] = {
        {"six refused 'O'", [] (WirelessFlashEmulator& u)
         { u.refuseUpdateMode = 6; },
         none, false, true, 10},
        {"no credit", [] (WirelessFlashEmulator& u)
         { u.noCredit = true; },
         none, true, true, 200},
        {"a CRC mismatch after every write", [] (WirelessFlashEmulator& u)
         { u.corruptWrites = true; },
         none, true, true, 10},
        {"one bad HEX checksum", [] (WirelessFlashEmulator&) {}, [] (Images&, std::vector<Entry>& entries)
         {
             auto text = juce::String::fromUTF8 ((const char*)entries[1].bytes.getData(), (int)entries[1].bytes.getSize());
             auto lines = juce::StringArray::fromLines (text);
             auto& line = lines.getReference (3);
             line = line.substring (0, line.length() - 2) + (line.endsWith ("00") ? "01" : "00");
             text = lines.joinIntoString ("\n");
             entries[1].bytes = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); },
         false, true, 10},
        {"a package without radio image", [] (WirelessFlashEmulator&) {}, [] (Images&, std::vector<Entry>& entries)
         { entries.erase (entries.begin() + 1); },
         false, true, 10},
        {"silence after 'Y'", [] (WirelessFlashEmulator& u)
         { u.stayAwayAfterCommit = true; },
         none, true, false, 20},
    };

    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        finals.clear();
        wholeValues.clear();
        running.reset();
        running = std::make_unique<RunningManualClock> (clock, c.msPerTick);
        Images i;
        std::vector<Entry> entries{hexEntry ("MarlaTx_2.5.0.spihex", i.main, mainBase),
                                   hexEntry ("pellan2.5_nordic_tx_2.5.0.hex", i.radio, radioBase),
                                   rawEntry ("pellan2_tx_2.5.0_ota.bin", i.ota)};
        c.package (i, entries);
        updater->givenImage = packageOf (entries);
        WirelessFlashEmulator unit (backend, unitDescription (45, 0x0210, "WL-E" + juce::String (++serial)));
        c.fault (unit);

        ASSERT_TRUE (updateAndWait (unit.deviceId(), 60000));
        expectEndedOnce (State::Failed);
        expectWholeProgressNeverFull();
        const auto letters = unit.letters();
        const auto os = std::count (letters.begin(), letters.end(), 'O');
        EXPECT_EQ (os > 0, c.reachesUpdateMode || juce::String (c.name).contains ("'O'")) << letters;
        if (!c.reachesUpdateMode && !juce::String (c.name).contains ("'O'"))
        {
            EXPECT_EQ (os, 0) << "refused before the unit enters its update mode: " << letters;
        }
        if (c.restartReachesUnit)
        {
            ASSERT_FALSE (letters.empty());
            EXPECT_EQ (letters.back(), 'R') << letters;
        }
    }
}

TEST_F (WirelessRig, FiveRefusedUpdateModesStillSucceed)
{
    const Images i;
    updater->givenImage = pellan2Package (i);
    WirelessFlashEmulator unit (backend, unitDescription (45, 0x0210, "WL-5"));
    unit.refuseUpdateMode = 5;
    ASSERT_TRUE (updateAndWait (unit.deviceId(), 60000));
    expectEndedOnce (State::Succeeded);
    const auto letters = unit.letters();
    EXPECT_EQ (std::count (letters.begin(), letters.end(), 'O'), 6) << letters;
}

TEST_F (WirelessRig, AnUnalignedRunIsWrittenWithBlankBytesBelowIt)
{
    Images i;
    i.main = randomBytes (3000, 31);
    updater->givenImage = packageOf ({hexEntry ("MarlaTx_2.5.0.spihex", i.main, 0x1010),
                                      hexEntry ("pellan2.5_nordic_tx_2.5.0.hex", i.radio, radioBase),
                                      rawEntry ("pellan2_tx_2.5.0_ota.bin", i.ota)});
    WirelessFlashEmulator unit (backend, unitDescription (45, 0x0210, "WL-U"));
    // Not erased below the run: only the writer's 0xFF can make it blank.
    unit.program (false, 0x1000, std::vector<uint8_t> (16, 0x00));

    ASSERT_TRUE (updateAndWait (unit.deviceId(), 30000));
    expectEndedOnce (State::Succeeded);
    const auto flash = unit.mainFlash();
    EXPECT_EQ (std::vector<uint8_t> (flash.begin() + 0x1000, flash.begin() + 0x1010), std::vector<uint8_t> (16, 0xFF));
    EXPECT_EQ (std::vector<uint8_t> (flash.begin() + 0x1010, flash.begin() + 0x1010 + 3000), i.main);
    bool sawPageStart = false;
    for (const auto& c : unit.updateCommands())
        if (c.letter == 'P')
            sawPageStart = sawPageStart || c.address == 0x1000;
    EXPECT_TRUE (sawPageStart);
}

TEST_F (WirelessRig, APausedUpdateWaitsAMinuteAndThenContinues)
{
    const Images i;
    updater->givenImage = pellan2Package (i);
    WirelessFlashEmulator unit (backend, unitDescription (45, 0x0210, "WL-P"));
    ASSERT_TRUE (waitForDevice (unit.deviceId()));

    updater->paused.set (true);
    updater->deviceId.set (unit.deviceId());
    ASSERT_TRUE (waitUntilTheUpdateIsOnItsThread());
    ASSERT_TRUE (waitForAStepOfTheUpdate());
    clock.advanceMs (60000);
    ASSERT_TRUE (waitForAStepOfTheUpdate());
    EXPECT_TRUE (finals.empty());
    EXPECT_TRUE (unit.updateCommands().empty()) << "nothing is sent while paused";

    updater->paused.set (false);
    ASSERT_TRUE (waitForFinal (30000));
    expectEndedOnce (State::Succeeded);
}

TEST_F (WirelessRig, OtaImagesEndByLengthOrByTheUnitsStatus)
{
    struct Case
    {
        const char* name;
        size_t length;
        int statusAfter;
        char status;
        State expected;
    };
    const Case cases[] = {
        {"749 whole blocks", 1536 * 749, -1, 0, State::Succeeded},
        {"749.5 blocks", 1536 * 749 + 768, -1, 0, State::Succeeded},
        {"status 'F'", 1536 * 4, 2, 'F', State::Failed},
        {"status 'I'", 1536 * 4, 2, 'I', State::Failed},
        {"status 'D'", 1536 * 4, 2, 'D', State::Succeeded},
    };
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        finals.clear();
        progressValues.clear();
        Images i;
        i.ota = randomBytes (c.length, 41);
        updater->givenImage = pellan2Package (i);
        WirelessFlashEmulator unit (backend, unitDescription (45, 0x0210, "WL-O" + juce::String (++serial)));
        unit.program (false, mainBase, i.main);
        unit.program (true, radioBase, i.radio);
        unit.statusAfterBlocks = c.statusAfter;
        unit.otaStatus = c.status;

        ASSERT_TRUE (updateAndWait (unit.deviceId(), 60000)) << unit.letters() << " " << updater->statusText.get();
        expectEndedOnce (c.expected);
        if (c.statusAfter < 0)
        {
            auto expected = i.ota;
            expected.resize ((c.length + 1535) / 1536 * 1536, 0);
            EXPECT_EQ (unit.appliedOtaImage(), expected) << "a partial last block goes zero-filled";
            EXPECT_TRUE (containsInOrder (progressValues, {0.75, 1.0, -1.0, 1.0}));
            const auto beforeOne = std::find (progressValues.begin(), progressValues.end(), 1.0);
            ASSERT_NE (beforeOne, progressValues.begin());
            EXPECT_GT (*(beforeOne - 1), 0.99) << "the blocks' share reaches 1 by itself";
        }
        else if (c.expected == State::Failed)
        {
            const auto letters = unit.letters();
            EXPECT_EQ (std::count (letters.begin(), letters.end(), 'O'), 6) << "each refused image is an attempt";
            EXPECT_EQ (letters.find ('Z'), std::string::npos);
        }
    }
}

TEST_F (WirelessRig, AUnitWithoutAPackageFailsWithoutBeingTouched)
{
    updater->givenImage.reset(); // the stored package is not carried by this build
    WirelessFlashEmulator unit (backend, unitDescription (45, 0x0210, "WL-NP"));
    ASSERT_TRUE (updateAndWait (unit.deviceId()));
    expectEndedOnce (State::Failed);
    EXPECT_TRUE (unit.updateCommands().empty());
    EXPECT_TRUE (updater->statusText.get().contains ("no firmware package")) << updater->statusText.get();
}
