/*
 * Drives a HID sync connection end to end against an emulated console, checking both the bytes on
 * the wire and the two value trees that must agree. Several tests start the link, let the client's
 * full-state request fetch the console's tree, then edit one side and pump the message loop until
 * the other side shows the edit. Others look into the connection's queues and counters to pin down
 * what becomes of messages around a start, a stop or a bad header. The wire format they share is a
 * little-endian four-byte length followed by the message, cut into 255-byte pieces behind a report
 * id.
 */
#include "HidSyncTestSupport.h"

#include "sync/SyncTreePaths.h"
#include "transport/hid/SyncReportPacketiser.h"

#include <gtest/gtest.h>

#include <mutex>

using hid_sync_testing::ConsoleOverHid;
using hid_sync_testing::quickTiming;
using testing_support::runMessageLoopUntil;

namespace
{
// A ValueTree is a handle on shared data, so setting a property on the returned child changes the
// tree under root. When no child has the type, an invalid tree comes back.
juce::ValueTree firstChild (const juce::ValueTree& root, const char* type)
{
    return root.getChildWithName (type);
}
} // namespace

TEST (HidSyncConnection, StartSendsTheGoldenFullStateRequest)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());

    const auto written = link.hidConsole->device().outputReports();
    ASSERT_FALSE (written.empty());

    std::vector<uint8_t> expected (256, 0);
    // Byte 0 is the report id 3, bytes 1 to 4 hold the message length 4 in little-endian order,
    // and bytes 5 to 8 are the request itself. The other 247 bytes stay zero: a short message
    // still goes out in a report of full length.
    const uint8_t head[] = {0x03, 0x04, 0x00, 0x00, 0x00, 0xAD, 0x10, 0xA7, 0xB0};
    std::copy (std::begin (head), std::end (head), expected.begin());
    EXPECT_EQ (written.front(), expected);
}

TEST (HidSyncConnection, MirrorFillsFromTheConsoleAndChangesFlowBothWays)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());

    EXPECT_TRUE (link.client->getRoot().isEquivalentTo (link.console->getRoot()));

    // Application to console.
    firstChild (link.client->getRoot(), "SYSTEM").setProperty ("transferModeType", 2, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return (int)firstChild (link.console->getRoot(), "SYSTEM")["transferModeType"] == 2; }));

    // Console to application.
    link.console->getRoot().getChild (4).setProperty ("channelName", "Producer", nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return link.client->getRoot().getChild (4)["channelName"].toString() == "Producer"; }));

    // Comparing the whole trees again also catches an edit that landed in a second place or was
    // echoed back wrongly.
    EXPECT_TRUE (link.client->getRoot().isEquivalentTo (link.console->getRoot()));
}

TEST (HidSyncConnection, ALargeStateCrossesManyReportsIntact)
{
    // The timing and the empty options are passed only to reach the third argument, which replaces
    // the fixture's state.
    ConsoleOverHid link (quickTiming(), {}, emulators::ConsoleEmulator::realisticState());

    ASSERT_TRUE (link.startAndSync (20000));
    EXPECT_TRUE (link.client->getRoot().isEquivalentTo (link.console->getRoot()));
    // Guards the test itself: if the state fitted into a few reports, the comparison above would
    // say little about joining them.
    EXPECT_GT (link.hidConsole->reportsSent(), 100);
}

TEST (HidSyncConnection, StopReportsDownOnceAndDeliversNothingMore)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());

    int downs = 0;
    // Taken as a copy, because the wrapper below replaces the member; a reference would make the
    // wrapper call itself. The earlier handler still has to run, or the client would not hear that
    // the link went down.
    const auto clientDown = link.connection->disconnected;
    link.connection->disconnected = [&]
    { ++downs; if (clientDown) clientDown(); };

    link.connection->stop();
    link.connection->stop(); // again, as a watchdog and then a destructor would
    EXPECT_EQ (downs, 1);
    EXPECT_FALSE (link.client->isSynced());
    EXPECT_FALSE (link.client->getActiveIndex().has_value());

    // The console keeps talking; nothing of it reaches the mirror. Once the console has
    // sent it and any reader still open has taken it, all the reader posted is delivered.
    const auto sentBefore = link.hidConsole->reportsSent();
    link.console->getRoot().getChild (4).setProperty ("channelName", "After stop", nullptr);
    ASSERT_TRUE (link.hidConsole->waitUntilSent (5000));
    EXPECT_GT (link.hidConsole->reportsSent(), sentBefore) << "the console did send its change";
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_NE (link.client->getRoot().getChild (4)["channelName"].toString(), "After stop");
}

// A page left right after the user's change stops the link: what was queued still goes.
TEST (HidSyncConnection, ChangesQueuedBeforeAStopStillReachTheConsole)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());

    // The loop edits children 0 to 7. getChild gives an invalid tree for an index out of range, so
    // a smaller state would break the test in a confusing place.
    ASSERT_GT (link.client->getRoot().getNumChildren(), 8);
    for (int i = 0; i < 8; ++i)
        link.client->getRoot().getChild (i).setProperty ("channelName", "Edited " + juce::String (i), nullptr);
    // No message loop runs between the edits and this stop, and nothing starts the link again.
    // Whatever the console shows below must therefore come from what was already queued here.
    link.connection->stop();

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          for (int i = 0; i < 8; ++i)
                                              if (link.console->getRoot().getChild (i)["channelName"].toString() != "Edited " + juce::String (i))
                                                  return false;
                                          return true; }))
        << "every change made before the stop reached the console";
}

TEST (HidSyncConnection, QuickStopThenStartLeavesWorkingThreads)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());

    // Each start follows its stop at once, so it can meet threads of the run before that are still
    // ending. It has to wait for them and then launch new ones, not count the old ones as its own.
    for (int i = 0; i < 5; ++i)
    {
        link.connection->stop();
        ASSERT_TRUE (link.connection->start());
        EXPECT_TRUE (link.connection->areThreadsRunning());
    }

    // A stop clears the synced state, so this waits for the full state fetched after a restart and
    // not for a leftover of the first sync.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return link.client->isSynced(); }));
    link.console->getRoot().getChild (4).setProperty ("channelName", "Still here", nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return link.client->getRoot().getChild (4)["channelName"].toString() == "Still here"; }));
}

TEST (HidSyncConnection, SendingToAConsoleNoLongerKnownQueuesNothing)
{
    ConsoleOverHid link;
    // The registry's timer is stopped in this setup, so it learns of the unplugging only through
    // the scan called by hand.
    link.hidConsole->unplug();
    link.devices->scan();

    link.connection->send (fullStateRequestMessage());
    EXPECT_EQ (link.connection->reportsToSend.size(), 0u);
}

TEST (HidSyncConnection, StartEmptiesWhatWasQueuedWhileStopped)
{
    ConsoleOverHid link;
    // With its four-byte header the message is 604 bytes long, which splits into 255, 255 and 94
    // bytes: three reports. The console is known to the registry here, so they are queued even
    // though the link is stopped.
    link.connection->send (juce::MemoryBlock (600, true));
    EXPECT_EQ (link.connection->reportsToSend.size(), 3u);

    link.connection->start();
    // The queue was emptied at the start, so the activation's request is all there is to write.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !link.hidConsole->device().outputReports().empty(); }));
    testing_support::deliverPostedMessages();

    // Only the full-state request of the activation went out.
    const auto written = link.hidConsole->device().outputReports();
    ASSERT_EQ (written.size(), 1u);
    // Byte 1 is the lowest byte of the length: 4 for the request. The stale 600-byte message
    // (0x0258) would show 0x58 here.
    EXPECT_EQ (written[0][1], 0x04);
}

TEST (HidSyncConnection, ABurstIsWrittenWholeAndInOrder)
{
    auto timing = quickTiming();
    // A longer wait than usual paces the transmit thread, so that the burst is still partly queued
    // while it is being written.
    timing.transmitWaitMs = 60;
    ConsoleOverHid link (timing);
    link.connection->start();
    // The activation's own request is let out first. It takes index 0 of the written reports,
    // which leaves 1 to 3 for the burst.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return link.hidConsole->device().outputReports().size() == 1; }));
    testing_support::deliverPostedMessages();

    // Three reports in one burst: one message of 600 bytes.
    juce::MemoryBlock message (600);
    // The values wrap at 256, yet the reports stay distinguishable: the second begins with message
    // byte 251 (value 251) and the third with byte 506 (value 250), so a swap would show.
    for (size_t i = 0; i < 600; ++i)
        static_cast<uint8_t*> (message.getData())[i] = (uint8_t)i;
    link.connection->send (message);

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return link.hidConsole->device().outputReports().size() == 4; },
                                      2000));
    const auto written = link.hidConsole->device().outputReports();
    SyncReportPacketiser packetiser;
    std::vector<juce::MemoryBlock> expected;
    packetiser.onReport = [&] (juce::MemoryBlock r)
    { expected.push_back (std::move (r)); };
    // The expected pieces come from the packetiser itself, so this test is about order and
    // completeness; the golden request above pins the format.
    packetiser.write (message);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (written[i + 1][0], 3);
        // The packetiser's pieces carry no report id, so the comparison skips the first byte of
        // the written report and covers the 255 after it.
        EXPECT_EQ (std::memcmp (written[i + 1].data() + 1, expected[i].getData(), 255), 0) << "report " << i;
    }
}

TEST (HidSyncConnection, AMessageCompletedWhileNotActiveIsJoinedAndDropped)
{
    // A connection that no client has activated has no messageReceived callable.
    emulators::VirtualHidBackend backend;
    auto console = emulators::ConsoleEmulator::fromFixture();
    emulators::HidConsoleEmulator hidConsole (backend, *console);
    HidDevices devices (backend);
    devices.stopTimer();
    HidDeviceLease lease (devices, hidConsole.deviceId());
    HidSyncMultiClientConnection connection (devices, hidConsole.deviceId(), quickTiming());
    connection.start();

    const juce::MemoryBlock bigChange (600, true);
    console->send (bigChange.getData(), bigChange.getSize()); // three reports
    // Waited for as dropped, not for an empty queue: the queue is also empty while the
    // port's reader still holds the last report, and a callable installed then would hear
    // the message.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return connection.getUnheardMessageCount() == 1; },
                                      10000));
    EXPECT_EQ (connection.receivedReports.size(), 0u);

    // The dropped message was joined whole, so the next one starts on its own header.
    std::vector<juce::MemoryBlock> delivered;
    connection.messageReceived = [&] (const juce::MemoryBlock& m)
    { delivered.push_back (m); };
    const uint8_t small[] = {1, 2, 3, 4, 5};
    console->send (small, sizeof (small));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !delivered.empty(); }));
    EXPECT_EQ (delivered[0], juce::MemoryBlock (small, sizeof (small)));

    // The callable refers to a vector declared after the connection, which is therefore destroyed
    // before it. Stopping here ends the deliveries while the vector still exists.
    connection.stop();
}

TEST (HidSyncConnection, AnOversizedAnnouncementIsDroppedAndTheStateAskedForAgain)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());
    const int requestsBefore = link.hidConsole->messagesFromHost();

    // A corrupt header announcing 64 MiB.
    link.hidConsole->sendRawReport ({0x00, 0x00, 0x00, 0x04, 0x11, 0x22});
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return link.connection->getOversizedMessageCount() == 1; }));

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return link.hidConsole->messagesFromHost() > requestsBefore; }));
    // The first request came from the start, so a second message that is again a request must be
    // the recovery. The size is tested before back(), which is undefined on an empty container.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return link.console->received.size() >= 2 && isFullStateRequestBlock (link.console->received.back()); }));

    // The mirror is back in step afterwards.
    link.console->getRoot().getChild (4).setProperty ("channelName", "Recovered", nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return link.client->getRoot().getChild (4)["channelName"].toString() == "Recovered"; }));
}

TEST (HidSyncConnection, ReportsWithOtherIdsAreIgnored)
{
    ConsoleOverHid link;
    ASSERT_TRUE (link.startAndSync());

    // If these bytes were joined to the stream, they would be read as a header of 0x55555555 and
    // the change sent next would be lost in that message. Sending them first is what makes the
    // test tell.
    std::vector<uint8_t> foreign (255, 0x55);
    link.hidConsole->device().sendInputReport (5, foreign);
    link.console->getRoot().getChild (4).setProperty ("channelName", "Unshifted", nullptr);

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return link.client->getRoot().getChild (4)["channelName"].toString() == "Unshifted"; }));
}
