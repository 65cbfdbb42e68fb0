#include "WirelessModelTestSupport.h"

#include "devices/VarnelRx.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxThruDevice.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A wireless unit that has gone quiet, with its poll running on the timer's own thread at the
// program's real waits: the user's changes return at once, the window answers throughout,
// the changes reach the unit before the poll's next exchange (the poll would otherwise take
// the unit's lock again after each of its 2 s waits and keep them out for good), and the
// failure is told; once the unit answers again the next change clears it.
namespace
{
using testing_support::runMessageLoopUntil;
using wireless_testing::relayedStatus;
using wireless_testing::sharedCameraTable;
using wireless_testing::WirelessBench;

using Heads = std::vector<std::vector<int>>;

/** A receiver model under test: the object, three changes of the user's (on the receiver or
    a transmitter it relays) and what the unit receives for them, in order. */
struct Receiver
{
    const char* name;
    std::function<std::unique_ptr<WirelessRxDevice> (HidDevices&)> make;
    /** Change 0, 1 or 2; change 3 is another value of change 0. */
    std::function<void (WirelessRxDevice&, int step)> change;
    /** What the unit receives for changes 0 to 2. */
    Heads written;
    /** The object whose writeFailed tells the changes' failure. */
    std::function<WirelessDevice&(WirelessRxDevice&)> changed;
};


WirelessTxThruDevice& secondTransmitter (WirelessRxDevice& rx)
{
    return dynamic_cast<WirelessTxThruDevice&> (*rx.transmitters[1]);
}

const std::vector<Receiver>& receivers()
{
    static const std::vector<Receiver> all = {
        {"receiver's own settings", [] (HidDevices& h)
         { return std::make_unique<WirelessRxDevice> (h); },
         [] (WirelessRxDevice& rx, int step)
         {
             if (step == 0)
                 rx.deviceName = "Stage left";
             else if (step == 3)
                 rx.deviceName = "Stage right";
             else if (step == 1)
                 rx.deviceClock = 0x01020304;
             else
                 rx.outputMode = 1;
         },
         {{WirelessDevice::nameParameter, 0, 'S'}, {WirelessDevice::clockParameter, 0, 4}, {WirelessRxDevice::outputModeParameter, 0, 1}, {WirelessRxDevice::outputFlagParameter, 0, 0}},
         [] (WirelessRxDevice& rx) -> WirelessDevice&
         { return rx; }},
        {"relayed transmitter's settings", [] (HidDevices& h) -> std::unique_ptr<WirelessRxDevice>
         { return std::make_unique<VarnelRx> (h, sharedCameraTable(), false); },
         [] (WirelessRxDevice& rx, int step)
         {
             auto& tx = secondTransmitter (rx);
             if (step == 0)
                 tx.ledsBrightness = WirelessDevice::ledsMid;
             else if (step == 3)
                 tx.ledsBrightness = WirelessDevice::ledsBright;
             else if (step == 1)
                 tx.lavGain = 3;
             else
                 tx.lockMute = true;
         },
         {{14, 26, 254}, {14, 8, 3}, {14, 23, 1}},
         [] (WirelessRxDevice& rx) -> WirelessDevice&
         { return secondTransmitter (rx); }},
    };
    return all;
}

std::string describe (const Heads& heads)
{
    std::string text;
    for (const auto& h : heads)
    {
        text += "[";
        for (size_t i = 0; i < h.size(); ++i)
            text += (i > 0 ? " " : "") + std::to_string (h[i]);
        text += "] ";
    }
    return text;
}

class QuietReceiver : public testing::TestWithParam<Receiver>
{
};
} // namespace

TEST_P (QuietReceiver, TheChangesGoBeforeThePollsNextExchangeTheWindowAnswersAndTheFailureIsTold)
{
    const auto& model = GetParam();
    WirelessBench bench;
    auto unit = bench.plug (88);
    wireless_testing::giveReceiverParameters (*unit, relayedStatus (86, 50));

    // The real waits and poll period: the message loop runs the posted results.
    auto rx = model.make (*bench.devices);
    rx->commsTarget = unit->deviceId();
    rx->pollingEnabled = true;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return rx->isTimerRunning(); },
                                      30000));
    auto& writer = model.changed (*rx);

    unit->setSilent (true);
    unit->clearLog();
    // A poll exchange waits for the quiet unit, holding its lock.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !unit->parameterReads().empty(); },
                                      10000));

    const auto before = unit->parameterRequests().size();
    for (int step = 0; step < 3; ++step)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        model.change (*rx, step);
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 500.0) << "change " << step << " waited for the unit";
        EXPECT_TRUE (testing_support::deliverPostedMessages (1000)) << "after change " << step;
    }

    // The changes fail one by one (each waits its whole reply wait); the window answers.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 30000.0;
    while (!writer.writeFailed.get() && juce::Time::getMillisecondCounterHiRes() < deadline)
        EXPECT_TRUE (testing_support::deliverPostedMessages (1000));
    EXPECT_TRUE (writer.writeFailed.get()) << "the failure is told";

    // Then the poll goes on: one more read after the changes.
    const auto pollAfterChanges = [&]
    {
        const auto requests = unit->parameterRequests();
        size_t writes = 0;
        for (size_t i = before; i < requests.size(); ++i)
        {
            if (!requests[i].isRead())
                ++writes;
            else if (writes == model.written.size())
                return true;
        }
        return false;
    };
    EXPECT_TRUE (runMessageLoopUntil (pollAfterChanges, 30000));

    // What the unit received from when the changes were made: at most one poll read that
    // began as they were made, then the changes in order, then only the poll's reads.
    const std::vector<int> read{-1};
    Heads received;
    const auto requests = unit->parameterRequests();
    for (size_t i = before; i < requests.size(); ++i)
        received.push_back (requests[i].isRead() ? read : requests[i].head (3));
    Heads expected;
    if (!received.empty() && received.front() == read)
        expected.push_back (read);
    expected.insert (expected.end(), model.written.begin(), model.written.end());
    while (expected.size() < received.size())
        expected.push_back (read);
    EXPECT_EQ (received, expected) << "received " << describe (received) << "(reads as [-1])";

    // Answering again, the next change is accepted and clears the failure.
    unit->setSilent (false);
    model.change (*rx, 3);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !writer.writeFailed.get(); },
                                      30000));

    rx.reset();
    testing_support::deliverPostedMessages();
}

INSTANTIATE_TEST_SUITE_P (WirelessPollGivesWay, QuietReceiver, testing::ValuesIn (receivers()),
                          [] (const testing::TestParamInfo<Receiver>& info)
                          {
                              std::string name;
                              for (const char* c = info.param.name; *c != 0; ++c)
                                  if (std::isalnum ((unsigned char)*c))
                                      name += *c;
                              return name;
                          });
