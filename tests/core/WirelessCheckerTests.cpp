#include "WirelessJobTestSupport.h"
#include "core/wireless/Pellan2Checker.h"
#include "devices/wireless/VolumeSerialProvider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace wireless_jobs_testing;

struct CheckerTest : ::testing::Test
{
    CheckerTest()
    {
        rig.prepare (checker);
        checker.limits.replyMs = 100;
        checker.setVolumeProvider (&volumes);
        checker.finished.connect ([this] (Pellan2Checker::State s)
                                  { results.push_back (s); });
        checker.progress.changed.connect ([this] (double p)
                                          { progressSeen.push_back (p); });
    }

    void plug (uint16_t productId, juce::String serial = "1A2B3C4D")
    {
        unit = rig.bench.plug (productId, 0x0300, serial);
        checker.deviceId = unit->deviceId();
    }

    juce::StringArray findings() const { return checker.getResults(); }

    JobRig rig;
    Pellan2Checker checker{*rig.bench.devices, rig.thread, rig.clock};
    FixtureVolumes volumes;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    std::vector<Pellan2Checker::State> results;
    std::vector<double> progressSeen;
};

TEST_F (CheckerTest, IntegrityFindingsPerScenario)
{
    struct Case
    {
        const char* name;
        std::function<void (emulators::WirelessUnitEmulator&)> setUp;
        juce::StringArray expected;
        Pellan2Checker::State end;
    };
    const std::vector<Case> cases = {
        {"clean", [] (auto& u)
         { u.setIntegrityAnswers (false, false); },
         {},
         Pellan2Checker::finishedOk},
        {"update flag", [] (auto& u)
         { u.setIntegrityAnswers (true, false); },
         {"Firmware update flag set."},
         Pellan2Checker::finishedOk},
        {"ota", [] (auto& u)
         { u.setIntegrityAnswers (false, true); },
         {"OTA running."},
         Pellan2Checker::finishedOk},
        {"both", [] (auto& u)
         { u.setIntegrityAnswers (true, true); },
         {"Firmware update flag set.", "OTA running."},
         Pellan2Checker::finishedOk},
        {"silent flag", [] (auto& u)
         { u.silenceCommand (0x38); },
         {"Comms failure."},
         Pellan2Checker::failed},
        {"silent ota", [] (auto& u)
         { u.setCommandReply (0x38, {0x38, 0x41, 1}); u.silenceCommand (0x36); },
         {"Comms failure."},
         Pellan2Checker::failed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        results.clear();
        plug (86);
        c.setUp (*unit);
        checker.start (Pellan2Checker::integrityCheck, Pellan2Checker::integrityUpdateFlag);
        rig.runUntilEnded (checker, 500);
        EXPECT_EQ (results, std::vector<Pellan2Checker::State>{c.end});
        EXPECT_EQ (findings(), c.expected);
        EXPECT_EQ (checker.deviceId.get(), -1);
        unit.reset();
        rig.bench.devices->scan();
    }
}

TEST_F (CheckerTest, IntegrityLastsFiveSecondsAndProgressNeverPassesOne)
{
    plug (88);
    checker.start (Pellan2Checker::integrityCheck, Pellan2Checker::integrityUpdateFlag);
    checker.useTimeSlice();
    rig.deliver();
    EXPECT_DOUBLE_EQ (checker.progress.get(), 0.0);
    for (int i = 0; i < 9; ++i)
    {
        rig.clock.advanceMs (500);
        checker.useTimeSlice();
        rig.deliver();
    }
    EXPECT_EQ (checker.getState(), Pellan2Checker::waitMinimumDuration) << "4500 ms: not yet over";
    EXPECT_DOUBLE_EQ (checker.progress.get(), 0.9);

    rig.clock.advanceMs (2500); // a slice that comes late
    checker.useTimeSlice();
    rig.deliver();
    EXPECT_DOUBLE_EQ (checker.progress.get(), 1.0);
    rig.runUntilEnded (checker, 500);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::finishedOk});
    for (auto p : progressSeen)
        EXPECT_LE (p, 1.0);
}

TEST_F (CheckerTest, AnUnknownUnitIsNotConnected)
{
    for (int mode : {0, 1, 2})
    {
        results.clear();
        checker.deviceId = 4242;
        const int first[] = {2, 5, 11};
        checker.start (mode, first[mode]);
        rig.runUntilEnded (checker, 500);
        EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::failed}) << mode;
        EXPECT_EQ (findings(), juce::StringArray ("Device not connected.")) << mode;
    }
}

TEST_F (CheckerTest, InvalidRfidIsReplacedByAValidRandomValue)
{
    plug (86);
    unit->setRfid (0xFFFFFFFF);
    std::vector<uint32_t> draws{0xFFFF0000u, 0u, 0xFFFFFFFFu, 0x0BADF00Du};
    checker.setRandomSource ([&]
                             { auto v = draws.front(); draws.erase (draws.begin()); return v; });
    checker.startTransmitterCheck();
    EXPECT_TRUE (checker.checksTransmitter());
    rig.runUntilEnded (checker, 500);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::finishedOk});
    EXPECT_EQ (unit->rfid(), 0x0BADF00Du) << "invalid draws are drawn again";
    EXPECT_TRUE (findings().isEmpty());
    EXPECT_FALSE (checker.checksTransmitter());
}

TEST_F (CheckerTest, RfidThatStaysInvalidIsAFindingOfARunThatStillEndsWell)
{
    plug (86);
    unit->setRfid (0);
    unit->setRfidAcceptance (0x4E);
    checker.startTransmitterCheck();
    rig.runUntilEnded (checker, 500);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::finishedOk});
    EXPECT_EQ (findings(), (juce::StringArray{"Comms failure.", "Invalid RFID."}));
}

TEST_F (CheckerTest, AUnitUnpluggedDuringTheRfidReadOrWriteIsOneFindingThatItIsGone)
{
    struct Case
    {
        const char* name;
        uint32_t storedRfid; ///< an invalid one is written anew
        int unplugAt;        ///< the step whose exchange the unit leaves
    };
    const Case cases[] = {
        {"read", 0x0BADF00Du, Pellan2Checker::readRfid},
        {"write", 0xFFFFFFFFu, Pellan2Checker::writeNewRfid},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        results.clear();
        plug (86);
        unit->setRfid (c.storedRfid);
        // Long enough that only the unplug ends the exchange's wait.
        checker.limits.replyMs = 60000;
        checker.startTransmitterCheck();
        for (int i = 0; i < 20 && checker.getState() != c.unplugAt; ++i)
        {
            checker.useTimeSlice();
            rig.deliver();
        }
        ASSERT_EQ (checker.getState(), c.unplugAt);

        // The unit takes the request and goes before it answers.
        unit->setSilent (true);
        const auto asked = unit->rfidRequests().size();
        std::thread slice ([this]
                           { checker.useTimeSlice(); });
        for (int i = 0; i < 5000 && unit->rfidRequests().size() == asked; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        EXPECT_GT (unit->rfidRequests().size(), asked);
        unit.reset();
        slice.join();
        rig.runUntilEnded (checker, 500);

        EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::failed});
        EXPECT_EQ (findings(), juce::StringArray ("Device not connected."));
        rig.bench.devices->scan();
        checker.limits.replyMs = 100;
    }
}

TEST_F (CheckerTest, BadBatteryProfileIsAFindingAndTheCheckGoesOn)
{
    plug (86);
    unit->silenceCommand (0x77);
    unit->silenceCommand (0x76);
    checker.startTransmitterCheck();
    rig.runUntilEnded (checker, 500);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::finishedOk});
    EXPECT_EQ (findings(), juce::StringArray ("Invalid battery profile."));
}

TEST_F (CheckerTest, StorageCheckFindsTheDriveBetweenFiveAndTenSeconds)
{
    plug (86);
    checker.start (Pellan2Checker::transmitterCheck, Pellan2Checker::restartAsDrive);
    checker.useTimeSlice();
    rig.deliver();
    EXPECT_EQ (unit->restarts(), 1);
    EXPECT_DOUBLE_EQ (checker.progress.get(), -1.0);
    unit.reset();
    rig.bench.devices->scan();
    volumes.volumes.push_back ({"/media/tx", 0x1A2B3C4D});

    rig.clock.advanceMs (4900);
    checker.useTimeSlice();
    EXPECT_EQ (checker.getState(), Pellan2Checker::waitForDrive) << "too early to look";
    rig.clock.advanceMs (100);
    rig.runUntilEnded (checker, 500);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::finishedOk});
    EXPECT_TRUE (findings().isEmpty());
    EXPECT_DOUBLE_EQ (checker.progress.get(), -1.0);
}

TEST_F (CheckerTest, StorageCheckWithoutADriveFailsAfterTenSeconds)
{
    plug (86);
    checker.start (Pellan2Checker::transmitterCheck, Pellan2Checker::restartAsDrive);
    checker.useTimeSlice();
    unit.reset();
    rig.bench.devices->scan();
    const int slices = rig.runUntilEnded (checker, 500);
    EXPECT_GE (slices, 20);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::failed});
    EXPECT_EQ (findings(), juce::StringArray ("Mass Storage detection error."));
}

TEST_F (CheckerTest, ButtonBitsByProduct)
{
    auto expectBits = [] (uint16_t product, std::vector<int> bits)
    {
        for (int s = 11; s <= 16; ++s)
            EXPECT_EQ (ButtonBridge::buttonBit (product, s), bits[(size_t)(s - 11)]) << product << " state " << s;
    };
    expectBits (86, {0, 1, 0, 1, 0, 1});
    expectBits (95, {0, 1, 0, 1, 0, 1});
    expectBits (99, {0, 2, 0, 1, 0, 1});
    for (uint16_t rx : {31, 42, 46, 88, 97, 106, 112})
        expectBits (rx, {2, 1, 0, 1, 0, 1});
    expectBits (30, {0, 0, 0, 0, 0, 0});
}

TEST_F (CheckerTest, ButtonPressCountsOnlyAfterARelease)
{
    plug (88);
    checker.start (Pellan2Checker::buttonTest, Pellan2Checker::powerButton); // bit 2
    checker.useTimeSlice();
    ASSERT_EQ (checker.getState(), Pellan2Checker::waitForPress);
    EXPECT_EQ (unit->parameter (0x1D).at (0), 1) << "bridge switched on";

    unit->device().sendInputReport (9, {0x1C, 0x41, 0x04}); // held since before the test
    checker.useTimeSlice();
    EXPECT_EQ (checker.getState(), Pellan2Checker::waitForPress);
    unit->device().sendInputReport (9, {0x1C, 0x41, 0x00}); // released
    checker.useTimeSlice();
    EXPECT_EQ (checker.getState(), Pellan2Checker::waitForPress);
    unit->device().sendInputReport (9, {0x1C, 0x4E, 0x04}); // not a valid report
    checker.useTimeSlice();
    EXPECT_EQ (checker.getState(), Pellan2Checker::waitForPress);
    unit->device().sendInputReport (9, {0x1C, 0x41, 0x04}); // pressed
    // Reports reach the checker through the device's reader thread: on a loaded machine the
    // press may land a slice later than it was sent.
    for (int i = 0; i < 400 && checker.getState() == Pellan2Checker::waitForPress; ++i)
    {
        checker.useTimeSlice();
        if (checker.getState() == Pellan2Checker::waitForPress)
            juce::Thread::sleep (5);
    }
    EXPECT_EQ (checker.getState(), Pellan2Checker::finishedOk);
    rig.runUntilEnded (checker, 1);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::finishedOk});
    EXPECT_EQ (unit->parameter (0x1D).at (0), 0) << "bridge switched off at the end";
    EXPECT_FALSE (rig.bench.devices->isOpen (unit->deviceId()));
}

TEST_F (CheckerTest, APressOnTheUnitEndsTheButtonCheck)
{
    struct Case
    {
        uint16_t productId;
        Pellan2Checker::State button;
    };
    const Case cases[] = {{86, Pellan2Checker::recordButton}, {99, Pellan2Checker::muteButton}, {46, Pellan2Checker::pairButton},
                          {88, Pellan2Checker::rightNavigation}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        results.clear();
        plug (c.productId, "BTN-" + juce::String (c.productId));
        EXPECT_FALSE (unit->pressButton (0)) << "a unit reports nothing while its bridge is off";
        checker.start (Pellan2Checker::buttonTest, c.button);
        checker.useTimeSlice();
        ASSERT_TRUE (unit->bridgeEnabled());

        // Another button's press is not this one's.
        const auto bit = ButtonBridge::buttonBit (c.productId, c.button);
        ASSERT_TRUE (unit->pressButton ((uint8_t)((bit + 1) % 8)));
        for (int i = 0; i < 20; ++i)
            checker.useTimeSlice();
        EXPECT_EQ (checker.getState(), Pellan2Checker::waitForPress);

        ASSERT_TRUE (unit->pressButton (bit));
        for (int i = 0; i < 400 && checker.getState() == Pellan2Checker::waitForPress; ++i)
        {
            checker.useTimeSlice();
            if (checker.getState() == Pellan2Checker::waitForPress)
                juce::Thread::sleep (5);
        }
        rig.runUntilEnded (checker, 1);
        EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::finishedOk});
        EXPECT_FALSE (unit->bridgeEnabled());
        unit.reset();
        rig.bench.devices->scan();
    }
}

TEST_F (CheckerTest, CancellingAButtonTestEndsAtTwentyAndSwitchesTheBridgeOff)
{
    plug (86);
    checker.start (Pellan2Checker::buttonTest, Pellan2Checker::muteButton);
    checker.useTimeSlice();
    checker.useTimeSlice();
    checker.cancel();
    EXPECT_EQ (rig.runUntilEnded (checker, 1), 1);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::cancelled});
    EXPECT_EQ (unit->parameter (0x1D).at (0), 0);
    EXPECT_TRUE (findings().isEmpty());
}

TEST_F (CheckerTest, BridgeThatIsRefusedFails)
{
    plug (86);
    unit->setFault (0x1D, emulators::WirelessUnitEmulator::Fault::notAccepted);
    checker.start (Pellan2Checker::buttonTest, Pellan2Checker::recordButton);
    rig.runUntilEnded (checker, 1);
    EXPECT_EQ (results, std::vector<Pellan2Checker::State>{Pellan2Checker::failed});
    EXPECT_EQ (findings(), juce::StringArray ("Could not enable button bridge."));
}
