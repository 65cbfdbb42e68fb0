// Worker threads read and set synchronised properties while the message thread applies
// the console's changes and writes the tree. Run under ThreadSanitizer in CI.
#include "SyncTestSupport.h"
#include "sync/SyncProperty.h"
#include "sync/SyncSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sync_test;

TEST (SyncPropertyThreads, WorkersSetAndGetWhileTheConsoleChangesTheTree)
{
    MirroredConsole m;
    m.connectAndSync();

    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 0);
    SyncProperty<juce::String> name (m.client, 2, {"CHANNEL"}, "channelName", {});
    SyncProperty<bool> mute (m.client, 0, {"CHANNEL"}, "channelMute", false);
    SyncSignal<int> signal (m.client, {"SYSTEM"}, "restartRequest", 0);

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> workers;

    for (int w = 0; w < 4; ++w)
    {
        workers.emplace_back ([&, w]
                              {
            for (int i = 0; ! stop.load() && i < 20000; ++i)
            {
                source.setAsync (w * 1000 + i % 1000);
                name.setAsync ("worker " + juce::String (w));
                mute.toggle();
                source.increment (1);
                signal.setAsync (i);

                if (source.get() >= 0 && name.get().isNotEmpty() && signal.get() >= 0)
                    ++reads;
            } });
    }

    auto consoleChannel = m.console->findNode ({"CHANNEL"}, 1);

    // At least 200 rounds, and on until a worker has read beside them (bounded): a worker
    // that no core ran during the first rounds has read nothing yet.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 30000.0;
    for (int round = 0; round < 200 || (reads.load() == 0 && juce::Time::getMillisecondCounterHiRes() < deadline); ++round)
    {
        consoleChannel.setProperty ("channelInputSource", 5000 + round, nullptr);
        m.link->deliverPending();
        testing_support::deliverPostedMessages();
    }

    stop = true;

    for (auto& t : workers)
        t.join();

    // Let the last writes reach the tree and the console, then everything agrees.
    testing_support::deliverPostedMessages();
    m.link->deliverPending();
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (m.client.getRoot().getChild (5).getProperty ("channelInputSource"), juce::var (source.get()));
    EXPECT_EQ (m.console->findNode ({"CHANNEL"}, 1).getProperty ("channelInputSource"), juce::var (source.get()));
    EXPECT_EQ (m.client.getRoot().getChild (6).getProperty ("channelName").toString(), name.get());
}
