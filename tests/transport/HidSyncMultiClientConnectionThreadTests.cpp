/*
 * Checks how starting, stopping and destroying a connection behave while its transmit thread is
 * stuck in a write, and that edits made at both ends converge. The helpers make the emulated
 * device hold writes and let them go later from another thread, since the test thread is itself
 * blocked in a start or a destructor by then. The hang is set up only after the first sync, which
 * needs working writes.
 */
#include "HidSyncTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using hid_sync_testing::ConsoleOverHid;
using hid_sync_testing::quickTiming;
using testing_support::runMessageLoopUntil;

namespace
{
/** Makes the console's writes hang, and has the client send one change so that the
    transmit thread is stuck inside a write. */
void hangTheTransmitThread (ConsoleOverHid& link)
{
    emulators::VirtualHidFaults faults;
    faults.writeTimesOut = true;
    // The fault has to be in place before the edit below, or the write that carries the edit would
    // simply succeed.
    link.hidConsole->device().setFaults (faults);

    // JUCE reports no change when a property is set to the value it already has, so the value here
    // must differ from the one in the fixture.
    link.client->getRoot().getChild (0).setProperty ("transferModeType", 1, nullptr);
    // A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE (link.hidConsole->device().waitForBlockedWrites (1, 2000));
}

/** Ends the hanging writes from another thread after a while. */
std::thread releaseWritesAfter (ConsoleOverHid& link, int ms)
{
    // The thread holds on to the device and not to the connection, which a test may destroy
    // meanwhile. The caller must join the thread before the link goes away.
    auto& device = link.hidConsole->device();
    return std::thread ([&device, ms]
                        {
        std::this_thread::sleep_for (std::chrono::milliseconds (ms));
        // The faults are cleared before the release, so that a write following the released one
        // does not hang in turn.
        device.setFaults ({});
        device.releaseBlockedWrites(); });
}
} // namespace

TEST (HidSyncConnectionThreads, DestructionWaitsForAWriteInsteadOfKillingTheThread)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());
    hangTheTransmitThread (link);

    auto releaser = releaseWritesAfter (link, 300);
    const auto before = juce::Time::getMillisecondCounterHiRes();
    // The client shares ownership of the connection. It has to go first, so that the next reset
    // drops the last reference and runs the destructor.
    link.client.reset();
    link.connection.reset(); // destroys the connection
    const auto took = juce::Time::getMillisecondCounterHiRes() - before;
    releaser.join();

    // The release is due after 300 ms, but its thread was started before the clock was read, so
    // the bound leaves 50 ms of slack.
    EXPECT_GE (took, 250.0); // it waited for the write to end

    // The port is still usable: a killed thread would have left its write lock held.
    auto write = std::async (std::launch::async, [&]
                             {
        const uint8_t data[255] = {};
        return link.devices->write (link.id, 3, data, sizeof (data), 500); });
    ASSERT_EQ (write.wait_for (std::chrono::seconds (3)), std::future_status::ready);
    EXPECT_TRUE (write.get());
}

TEST (HidSyncConnectionThreads, StartWaitsForTheThreadsOfTheEarlierRun)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());
    hangTheTransmitThread (link);

    link.connection->stop();
    EXPECT_TRUE (link.connection->areThreadsRunning()); // told to exit, still inside the write

    // The 150 ms lie well inside the 2500 ms that quickTiming lets a start wait for the earlier
    // threads.
    auto releaser = releaseWritesAfter (link, 150);
    EXPECT_TRUE (link.connection->start());
    releaser.join();

    EXPECT_TRUE (link.connection->isStarted());
    EXPECT_TRUE (link.connection->areThreadsRunning());
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return link.client->isSynced(); }));

    link.console->getRoot().getChild (4).setProperty ("channelName", "Restarted", nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return link.client->getRoot().getChild (4)["channelName"].toString() == "Restarted"; }));
}

TEST (HidSyncConnectionThreads, StartGivesUpWhenTheEarlierThreadsDoNotEnd)
{
    auto timing = quickTiming();
    timing.previousRunEndWaitMs = 100;
    ConsoleOverHid link (timing);
    ASSERT_TRUE (link.startAndSync());
    hangTheTransmitThread (link);

    link.connection->stop();
    int ups = 0;
    const auto clientUp = link.connection->connected;
    link.connection->connected = [&]
    { ++ups; if (clientUp) clientUp(); };

    // Nothing releases the write yet, so the 100 ms run out and the start must fail without
    // announcing a connection.
    EXPECT_FALSE (link.connection->start());
    EXPECT_FALSE (link.connection->isStarted());
    EXPECT_EQ (ups, 0);

    auto releaser = releaseWritesAfter (link, 0);
    releaser.join();
    EXPECT_TRUE (link.connection->start());
    // No message loop has run since the start, so the connected callable must have been called
    // from within it.
    EXPECT_EQ (ups, 1);
}

TEST (HidSyncConnectionThreads, ChangesFromBothEndsAtOnceConverge)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());

    for (int i = 0; i < 20; ++i)
    {
        // The two ends edit different children, so neither overwrites the other and there is one
        // right outcome: 0.95 in child 4 and 0.475 in child 5.
        link.client->getRoot().getChild (4).setProperty ("channelFader", i / 20.0, nullptr);
        link.console->getRoot().getChild (5).setProperty ("channelFader", i / 40.0, nullptr);
        testing_support::deliverPostedMessages();
    }

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return link.client->getRoot().isEquivalentTo (link.console->getRoot()); },
                                      10000));
}
