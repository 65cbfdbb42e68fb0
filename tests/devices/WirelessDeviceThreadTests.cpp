#include "WirelessTestSupport.h"

#include "devices/WirelessRxDevice.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using wireless_testing::WirelessBench;

// The poll runs on the high-resolution timer's own thread while the message thread writes
// settings and takes posted results: exchanges must never interleave, results must land
// only on the message thread, and destroying the object while ticks and results are in
// flight must be safe.
TEST (WirelessPollThreads, PollOnItsThreadWhileTheMessageThreadWrites)
{
    WirelessBench bench;
    auto unit = bench.plug (88);
    unit->setParameter (5, {1, 4});
    unit->setParameter (6, {0});
    unit->setButtonReportBeforeEachReply (true);

    auto rx = std::make_unique<WirelessRxDevice> (*bench.devices);
    rx->timeouts = {500, 500, 500};
    rx->pollPeriodMs = 2;
    const auto messageThread = juce::MessageManager::getInstance()->getCurrentMessageThread();
    std::atomic<int> deliveredOffThread{0};
    auto watch = rx->batteryLevel.changed.connect ([&] (uint8_t)
                                                   {
                                                       if (juce::Thread::getCurrentThreadId() != messageThread)
                                                           ++deliveredOffThread; });

    rx->commsTarget = unit->deviceId();
    rx->pollingEnabled = true;
    // The poll starts once the full read at attach has been applied.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rx->isTimerRunning(); }));

    // The message thread writes until the poll has come round more than ten times beside it:
    // a loaded machine gives the poll's thread fewer turns per write, never none.
    const auto pollsSeen = [&]
    { return unit->parameterReads().size() > 10u; };
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 30000.0;
    for (int i = 0; i < 40 || (!pollsSeen() && juce::Time::getMillisecondCounterHiRes() < deadline); ++i)
    {
        rx->outputMode = (uint8_t)(i % 2);
        rx->fineGain = WirelessDevice::OutputFineGain (i % 11);
        unit->setParameter (0, {(uint8_t)(i % 100)});
        testing_support::deliverPostedMessages();
    }

    const auto polled = unit->parameterReads().size();
    EXPECT_GT (polled, 10u) << "the poll ran on its own thread";
    for (const auto& r : unit->parameterRequests())
        EXPECT_EQ (r.bytes.size(), 36u);
    EXPECT_EQ (deliveredOffThread.load(), 0);

    rx.reset(); // ticks may be running and results queued
    testing_support::deliverPostedMessages();
    SUCCEED();
}

// A page renames one unit while another unit's poll waits for a reply that never comes: the
// rename reaches its unit and the page has its answer without waiting for the other unit.
TEST (WirelessPollThreads, AWriteToOneUnitDoesNotWaitForAnotherUnitsSilentPoll)
{
    WirelessBench bench;
    auto quiet = bench.plug (88, 0x0300, "WL-Q");
    auto answering = bench.plug (88, 0x0300, "WL-A");
    for (auto* unit : {quiet.get(), answering.get()})
        unit->setParameter (WirelessDevice::nameParameter, std::vector<uint8_t> (WirelessDevice::nameLength, 0));

    WirelessDevice quietDevice (*bench.devices);
    bench.prepare (quietDevice);
    quietDevice.timeouts.readMs = 20000;
    quietDevice.commsTarget = quiet->deviceId();
    WirelessDevice device (*bench.devices);
    bench.prepare (device);
    device.commsTarget = answering->deviceId();
    quiet->setSilent (true);
    quiet->clearLog();

    std::atomic<bool> pollDone{false};
    std::thread poll ([&]
                      {
                          quietDevice.hiResTimerCallback();
                          pollDone = true; });
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return quiet->parameterReads().size() == 1; }));

    device.deviceName = "Stage left";
    EXPECT_FALSE (pollDone.load()) << "the write did not wait for the other unit's poll";
    const auto writes = answering->parameterWrites();
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_EQ (writes[0].head (3), (std::vector<int>{WirelessDevice::nameParameter, 0, 'S'}));
    EXPECT_EQ (device.deviceName.get(), "Stage left");

    // The quiet unit is unplugged while its poll waits: the poll ends without a result.
    quiet.reset();
    bench.devices->scan();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return pollDone.load(); }));
    poll.join();
    bench.deliver();
    EXPECT_EQ (quietDevice.batteryLevel.get(), 0);
}
