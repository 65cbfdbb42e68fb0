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

using testing_support::runMessageLoopUntil;

namespace
{
} // namespace

TEST (ConsoleSilentLink, ChangesOnAConsoleThatTakesNoReportsReturnAtOnceAndArriveOnceItDoes)
{
    emulators::VirtualHidBackend backend;
    emulators::ConsoleEmulator console (emulators::consoleShapedState());
    emulators::HidConsoleEmulator hid (backend, console);
    HidDevices devices (backend);
    devices.stopTimer();
    devices.scan();
    SyncMultiClient client;

    Halvex halvex (client, devices, HidSyncMultiClientConnection::Timing{});
    halvex.commsTarget = hid.deviceId();
    halvex.active = true;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return halvex.synced.get(); },
                                      30000));

    auto& device = hid.device();
    auto faults = device.faults();
    faults.writeTimesOut = true;
    device.setFaults (faults);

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
