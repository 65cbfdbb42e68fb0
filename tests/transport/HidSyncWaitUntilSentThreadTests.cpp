#include "HidSyncTestSupport.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

// What a caller about to drop the link (the engine at shut-down) relies on: once the wait
// says the reports went out, stopping the link loses none of them.

using hid_sync_testing::ConsoleOverHid;
using hid_sync_testing::quickTiming;
using testing_support::runMessageLoopUntil;

TEST (HidSyncWaitUntilSent, EveryQueuedReportIsWrittenBeforeTheLinkStops)
{
    auto timing = quickTiming();
    timing.transmitWaitMs = 50; // paced, so the three reports are still queued below
    ConsoleOverHid link (timing);
    ASSERT_TRUE (link.startAndSync());
    const auto writtenBefore = link.hidConsole->device().outputReports().size();

    link.connection->send (juce::MemoryBlock (600, true)); // three reports
    EXPECT_TRUE (link.connection->waitUntilSent (10000));
    link.connection->stop();

    EXPECT_EQ (link.connection->reportsToSend.size(), 0u);
    EXPECT_EQ (link.hidConsole->device().outputReports().size(), writtenBefore + 3);
}

TEST (HidSyncWaitUntilSent, ALinkWithoutItsTransmitThreadSaysItsReportsAreStillWaiting)
{
    ConsoleOverHid link;
    EXPECT_TRUE (link.connection->waitUntilSent (2000)) << "nothing queued: nothing to wait for";

    link.connection->send (juce::MemoryBlock (600, true)); // queued while stopped
    EXPECT_FALSE (link.connection->waitUntilSent (2000));
    EXPECT_EQ (link.connection->reportsToSend.size(), 3u);
}
