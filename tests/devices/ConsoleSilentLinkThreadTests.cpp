// A console that stops taking reports (its writes hang for the whole write time-out, as a
// console that has hung does), with the link's real waits: the user's changes on the
// message thread only queue their reports and the window answers throughout; once the
// console takes reports again the user's next changes reach it.

#include "MessageLoop.h"
#include "devices/console/Halvex.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using testing_support::runMessageLoopUntil;

namespace
{
/** A console on the virtual HID bus, its link up with the real waits. */
struct ConsoleSilentLink : ::testing::Test
{
    void SetUp() override
    {
        devices.stopTimer();
        devices.scan();
        halvexObject = std::make_unique<Halvex> (client, devices, HidSyncMultiClientConnection::Timing{});
        halvexObject->commsTarget = hid.deviceId();
        halvexObject->active = true;
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return halvexObject->synced.get(); },
                                          30000));
    }

    /** From now on the console's writes hang for the whole write time-out. */
    void hangWrites()
    {
        auto faults = hid.device().faults();
        faults.writeTimesOut = true;
        hid.device().setFaults (faults);
    }

    emulators::VirtualHidBackend backend;
    emulators::ConsoleEmulator console{emulators::consoleShapedState()};
    emulators::HidConsoleEmulator hid{backend, console};
    HidDevices devices{backend};
    SyncMultiClient client;
    std::unique_ptr<Halvex> halvexObject;
};
} // namespace

TEST_F (ConsoleSilentLink, ChangesOnAConsoleThatTakesNoReportsReturnAtOnceAndArriveOnceItDoes)
{
    auto& halvex = *halvexObject;

    auto& device = hid.device();
    hangWrites();

    double longestChangeMs = 0;
    for (int i = 0; i < 6; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        halvex.channels[2].tone.depth = 40 + i;
        halvex.sources[7].microphoneGain = 20 + i;
        longestChangeMs = std::max (longestChangeMs, juce::Time::getMillisecondCounterHiRes() - start);
        EXPECT_TRUE (testing_support::deliverPostedMessages (1000)) << "after change " << i;
        if (i == 0)
        {
            ASSERT_TRUE (device.waitForBlockedWrites (1, 10000)) << "the link's write hangs";
        }
    }
    // A change on the message thread waits for no device: far below the 2000 ms write wait.
    EXPECT_LT (longestChangeMs, 500.0);
    RecordProperty ("longestChangeMs", juce::String (longestChangeMs, 3).toStdString());

    device.setFaults ({});
    device.releaseBlockedWrites();
    halvex.channels[2].tone.depth = 70;
    halvex.sources[7].microphoneGain = 33;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return (double)console.findNode ({"CHANNEL"}, 2).getProperty ("channelDepth") == (double)0.70f && (int)console.findNode ({"INPUTSOURCE"}, 7).getProperty ("inputMicrophoneGain") == 33; },
                                      60000));
}

TEST_F (ConsoleSilentLink, SwitchingAHungConsoleOffAndOnReturnsAtOnceAndTheLinkComesUpOnceTheWriteEnds)
{
    auto& halvex = *halvexObject;
    const auto consoleGain = halvex.sources[7].microphoneGain.get();
    const auto consoleDepth = halvex.channels[2].tone.depth.get();

    // The console hangs: the link's transmit thread sits in a write for the whole write wait.
    auto& device = hid.device();
    hangWrites();
    halvex.channels[2].tone.depth = 40;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return device.writesHanging() > 0; },
                                      10000))
        << "the link's write hangs";
    // The console takes reports again, but the write already hanging ends only at its time-out.
    device.setFaults ({});
    ASSERT_TRUE (testing_support::deliverPostedMessages (1000));
    const auto receivedBefore = console.received.size();
    const auto changesBefore = console.receivedChanges.size();

    const auto offStart = juce::Time::getMillisecondCounterHiRes();
    halvex.active = false;
    const auto offMs = juce::Time::getMillisecondCounterHiRes() - offStart;
    const auto onStart = juce::Time::getMillisecondCounterHiRes();
    halvex.active = true;
    const auto onMs = juce::Time::getMillisecondCounterHiRes() - onStart;
    // Far below the 2000 ms the hanging write takes.
    EXPECT_LT (offMs, 500.0);
    EXPECT_LT (onMs, 500.0);
    RecordProperty ("switchOnMs", juce::String (onMs, 3).toStdString());

    // A change while the link restarts has no link to go by: the console's state, read once
    // the link is up, shows on the page that it did not arrive.
    halvex.sources[7].microphoneGain = consoleGain + 3;

    // The window answers while the start waits for the write to end.
    int waits = 0;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 30000;
    while (!halvex.synced.get() && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        ASSERT_TRUE (testing_support::deliverPostedMessages (1000)) << "after " << waits << " waits";
        ++waits;
    }
    ASSERT_TRUE (halvex.synced.get());
    EXPECT_TRUE (halvex.active.get());
    EXPECT_EQ (halvex.sources[7].microphoneGain.get(), consoleGain);
    EXPECT_EQ (halvex.channels[2].tone.depth.get(), consoleDepth) << "the hung write's change never arrived";

    // Once up, the user's change arrives.
    halvex.channels[2].tone.depth = 70;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return console.receivedChanges.size() > changesBefore; },
                                      30000));
    ASSERT_TRUE (testing_support::runMessageLoopUntilQuiet ([&]
                                                            { return (int)console.received.size(); },
                                                            500, 30000));

    // What the console received from the restart on: a fresh start's request for its whole
    // state, then the one change; nothing of the earlier run.
    ASSERT_EQ (console.received.size(), receivedBefore + 2);
    EXPECT_EQ (console.received[receivedBefore], fullStateRequestMessage());
    ASSERT_EQ (console.receivedChanges.size(), changesBefore + 1);
    EXPECT_TRUE (console.receivedChanges.back().startsWith ("CHANNEL[2].channelDepth=")) << console.receivedChanges.back();
    EXPECT_EQ ((double)console.findNode ({"CHANNEL"}, 2).getProperty ("channelDepth"), (double)0.70f);
}
