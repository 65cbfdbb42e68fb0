/*
 * Checks that a scoped registration moves one listener between views and lets go of them when it
 * ends. Each test changes a channel's input source on the console, lets the change travel to the
 * client, and compares the values the listener collected. A value set while its view is not
 * registered must be missing from that list.
 */
#include "SyncTestSupport.h"
#include "sync/ScopedSyncListener.h"
#include "sync/SyncProperty.h"

#include <gtest/gtest.h>

using namespace sync_test;

namespace
{
/** The values a listener was told of, one entry per notice. */
struct ScopedListenerLog : SyncPropertyBase<int>::Listener
{
    void syncPropertyChanged (SyncPropertyBase<int>& p) override { values.push_back (p.get()); }
    std::vector<int> values;
};

/** Two channel sources of one mirrored console, changed from the console's side. */
struct ScopedListenerSources
{
    ScopedListenerSources() { m.connectAndSync(); }

    // The change travels in two steps: the link hands the console's message to the client, then
    // the posted messages run. Only after both is a notice sure to be in the log.
    void setOnConsole (int channel, int value)
    {
        m.console->findNode ({"CHANNEL"}, channel).setProperty ("channelInputSource", value, nullptr);
        m.link->deliverPending();
        testing_support::deliverPostedMessages();
    }

    MirroredConsole m;
    SyncProperty<int> first{m.client, 1, {"CHANNEL"}, "channelInputSource", 0};
    SyncProperty<int> second{m.client, 2, {"CHANNEL"}, "channelInputSource", 0};
};
} // namespace

TEST (ScopedSyncListener, RebindingLeavesTheEarlierView)
{
    ScopedListenerSources s;
    ScopedListenerLog log;
    ScopedSyncListener<int> scoped (log);

    scoped.bind (&s.first);
    s.setOnConsole (1, 5);
    scoped.bind (&s.second);
    // Set after the rebind, so this 6 must stay out of the log.
    s.setOnConsole (1, 6);
    s.setOnConsole (2, 7);

    EXPECT_EQ (log.values, (std::vector<int>{5, 7})) << "the first view no longer reaches the listener";
    EXPECT_FALSE (scoped.isBoundTo (s.first));
    EXPECT_TRUE (scoped.isBoundTo (s.second));

    scoped.bind (nullptr);
    s.setOnConsole (2, 8);
    EXPECT_EQ (log.values, (std::vector<int>{5, 7})) << "binding to nothing leaves every view";
    EXPECT_EQ (scoped.size(), 0u);
}

TEST (ScopedSyncListener, DestructionLeavesEveryView)
{
    ScopedListenerSources s;
    ScopedListenerLog log;
    {
        // The inner block ends the registrations while the sources and the log live on, so a
        // registration left behind would log the 9 or the 10.
        ScopedSyncListener<int> scoped (log);
        scoped.add (s.first);
        scoped.add (s.second);
        scoped.add (s.first);
        EXPECT_EQ (scoped.size(), 2u) << "a view is registered on once";
        s.setOnConsole (1, 3);
        s.setOnConsole (2, 4);
    }
    s.setOnConsole (1, 9);
    s.setOnConsole (2, 10);

    EXPECT_EQ (log.values, (std::vector<int>{3, 4})) << "nothing reaches a listener whose registrations are gone";
}
