/*
 * Runs one client against two emulated consoles and checks which link it follows as links come, go
 * or are chosen by hand. Connecting and disconnecting act on the client at once, while console
 * traffic waits until settle() delivers it and dispatches the client's pending broadcast. Results
 * are read from the active index, the full state requests recorded on each link and the device
 * name in the client's tree. Becoming active costs one request, so a rising request count is the
 * sign of a new activation.
 */
#include "SyncTestSupport.h"

#include <gtest/gtest.h>

using namespace sync_test;
using emulators::ConsoleEmulator;
using emulators::EmulatedSyncLink;

namespace
{
int requestsOn (const EmulatedSyncLink& link)
{
    int n = 0;

    for (const auto& m : link.sent)
        if (isFullStateRequestBlock (m))
            ++n;

    return n;
}

// Counts deactivations, not only lost links: an explicit switch from A to B raises it, and so does
// the loss of a link that was not active.
struct ClosedCounter : SyncMultiClient::Listener
{
    void connectionClosed() override { ++count; }
    int count = 0;
};

// The name is the only content, so reading it back tells which console the client's tree came
// from.
juce::ValueTree stateNamed (const juce::String& name)
{
    juce::ValueTree root ("CONSOLE");
    juce::ValueTree system ("SYSTEM");
    system.setProperty ("deviceName", name, nullptr);
    root.appendChild (system, nullptr);
    return root;
}

/** Two emulated consoles, each with one link, added to one client in order A, B. */
struct TwoConsoles
{
    // The order of adding fixes the indices used by the tests: A is 0 and B is 1.
    TwoConsoles()
    {
        client.addConnection (linkA);
        client.addConnection (linkB);
        client.addListener (&closed);
    }

    // closed is declared last and destroyed first, so without this the client would keep a pointer
    // to a dead listener during its own destruction.
    ~TwoConsoles() { client.removeListener (&closed); }

    // Delivery must come first: it is the arriving state that leaves the client with a broadcast
    // to dispatch.
    void settle()
    {
        linkA->deliverPending();
        linkB->deliverPending();
        client.dispatchPendingMessages();
    }

    // Gives an empty string, not a failure, while the tree has no SYSTEM node.
    juce::String mirroredName() const
    {
        return client.getRoot().getChildWithName ("SYSTEM").getProperty ("deviceName").toString();
    }

    // The links are made from the consoles, so the consoles must be declared first; they are then
    // also destroyed last.
    ConsoleEmulator consoleA{stateNamed ("A")};
    ConsoleEmulator consoleB{stateNamed ("B")};
    SyncMultiClient client;
    std::shared_ptr<EmulatedSyncLink> linkA = consoleA.openLink();
    std::shared_ptr<EmulatedSyncLink> linkB = consoleB.openLink();
    ClosedCounter closed;
};
} // namespace

TEST (SyncMultiClientConnections, AddingEnablesButDoesNotActivate)
{
    TwoConsoles t;
    EXPECT_TRUE (t.linkA->enabled);
    EXPECT_TRUE (t.linkB->enabled);
    EXPECT_FALSE (t.client.getActiveIndex().has_value());
    EXPECT_FALSE (t.client.isUsable (0));
    EXPECT_EQ (requestsOn (*t.linkA) + requestsOn (*t.linkB), 0);
}

TEST (SyncMultiClientConnections, TheFirstToConnectBecomesActive)
{
    TwoConsoles t;
    t.linkB->connect();
    // B has the higher index but connected first, so arrival decides here and not the order of
    // adding.
    EXPECT_EQ (t.client.getActiveIndex(), 1u);
    EXPECT_EQ (requestsOn (*t.linkB), 1);

    t.linkA->connect();
    EXPECT_EQ (t.client.getActiveIndex(), 1u) << "A only becomes usable";
    EXPECT_TRUE (t.client.isUsable (0));
    EXPECT_EQ (requestsOn (*t.linkA), 0);

    t.settle();
    EXPECT_EQ (t.mirroredName(), "B");
    EXPECT_TRUE (t.client.isSynced());
}

TEST (SyncMultiClientFailOver, ActiveDownMovesToTheOtherAndSendsNothingUntilItsFullState)
{
    TwoConsoles t;
    t.linkA->connect();
    t.linkB->connect();
    t.settle();
    ASSERT_EQ (t.mirroredName(), "A");

    t.linkA->disconnect();
    EXPECT_EQ (t.closed.count, 1);
    EXPECT_EQ (t.client.getActiveIndex(), 1u);
    EXPECT_EQ (requestsOn (*t.linkB), 1);
    EXPECT_FALSE (t.client.isSynced());

    // This edit is made between two syncs: it is not sent to either console, and B's full state
    // then overwrites it.
    t.client.getRoot().getChildWithName ("SYSTEM").setProperty ("deviceName", "local", nullptr);
    EXPECT_EQ (t.linkA->sent.size() + t.linkB->sent.size(), 2u) << "only the two requests: nothing sent while waiting";

    t.settle();
    EXPECT_TRUE (t.client.isSynced());
    EXPECT_EQ (t.mirroredName(), "B");
}

TEST (SyncMultiClientFailOver, ANonActiveConnectionGoingDownRestartsOnTheLowestUsable)
{
    TwoConsoles t;
    t.linkA->connect();
    t.linkB->connect();
    t.settle();

    t.linkB->disconnect(); // not the active one: A is still deactivated, then re-activated

    EXPECT_EQ (t.closed.count, 1);
    EXPECT_EQ (t.client.getActiveIndex(), 0u);
    // A stayed connected throughout, yet sync is lost until its second full state is delivered.
    EXPECT_FALSE (t.client.isSynced());
    EXPECT_EQ (requestsOn (*t.linkA), 2) << "A is asked again for its full state";
    t.settle();
    EXPECT_TRUE (t.client.isSynced());
}

TEST (SyncMultiClientFailOver, LastConnectionDownLeavesTheClientIdleWithItsTree)
{
    TwoConsoles t;
    t.linkA->connect();
    t.settle();

    t.linkA->disconnect();

    EXPECT_FALSE (t.client.getActiveIndex().has_value());
    EXPECT_FALSE (t.client.isSynced());
    EXPECT_EQ (t.mirroredName(), "A") << "the tree keeps its last content";
    t.client.send ("x", 1);
    EXPECT_EQ (t.linkA->sent.size(), 1u) << "no active connection: nothing is sent";
}

TEST (SyncMultiClientActivation, ActivatingTheActiveConnectionDoesNothing)
{
    TwoConsoles t;
    t.linkA->connect();
    t.settle();

    t.client.activate (0);
    EXPECT_TRUE (t.client.activateConnection (t.linkA));

    // The one request dates from connect(); a second would mean that a working sync was thrown
    // away.
    EXPECT_EQ (requestsOn (*t.linkA), 1);
    EXPECT_EQ (t.closed.count, 0);
    EXPECT_TRUE (t.client.isSynced());
}

TEST (SyncMultiClientActivation, ExplicitSwitchDeactivatesWithoutFailOver)
{
    TwoConsoles t;
    t.linkA->connect();
    t.linkB->connect();
    t.settle();

    // A is still connected and has the lowest index, so a fail-over during this switch would
    // choose A again and raise its request count to 2.
    EXPECT_TRUE (t.client.activateConnection (t.linkB));

    EXPECT_EQ (t.closed.count, 1);
    EXPECT_EQ (t.client.getActiveIndex(), 1u);
    EXPECT_EQ (requestsOn (*t.linkA), 1) << "no fail-over request on A";
    EXPECT_EQ (requestsOn (*t.linkB), 1);
    t.settle();
    EXPECT_EQ (t.mirroredName(), "B");

    t.linkB->disconnect(); // fail-over is armed again
    EXPECT_EQ (t.client.getActiveIndex(), 0u);
    EXPECT_EQ (requestsOn (*t.linkA), 2);
}

TEST (SyncMultiClientActivation, UnusableOrUnknownConnectionsAreNotActivated)
{
    TwoConsoles t;
    t.linkA->connect();

    EXPECT_TRUE (t.client.tryActivate (1)) << "a valid index answers true even when unusable";
    EXPECT_FALSE (t.client.tryActivate (2));
    // This link leads to a known console but was never added: the link object is what counts, not
    // the console behind it.
    EXPECT_FALSE (t.client.activateConnection (std::make_shared<EmulatedSyncLink> (t.consoleB)));
    EXPECT_FALSE (t.client.activateConnection (nullptr));

    EXPECT_EQ (t.client.getActiveIndex(), 0u);
    EXPECT_EQ (requestsOn (*t.linkB), 0);
    EXPECT_EQ (t.closed.count, 0);
}

TEST (SyncMultiClientActivation, MessagesOfAnInactiveConnectionAreNotApplied)
{
    TwoConsoles t;
    t.linkA->connect();
    t.linkB->connect();
    t.settle();

    auto system = t.consoleB.findNode ({"SYSTEM"});
    system.setProperty ("deviceName", "B2", nullptr);
    t.settle();

    EXPECT_EQ (t.mirroredName(), "A");
    EXPECT_EQ (t.linkB->deliveredToClient, 0);
}

TEST (SyncMultiClientLifetime, DestructionDetachesTheConnections)
{
    ConsoleEmulator console{stateNamed ("A")};
    auto link = console.openLink();
    {
        SyncMultiClient client;
        client.addConnection (link);
        link->connect();
        link->deliverPending();
    }

    // The test's own pointer keeps the link alive after the client, so a callback left here would
    // call into a destroyed object.
    EXPECT_FALSE (link->connected);
    EXPECT_FALSE (link->disconnected);
    EXPECT_FALSE (link->messageReceived);
    link->disconnect(); // calls nothing
}

TEST (SyncMultiClientListeners, AListenerMayRemoveItselfWhileTold)
{
    TwoConsoles t;

    // Shrinks the client's listener list while the client is going through it. The second
    // disconnect shows that the removal lasts: this count stays at 1 while closed reaches 2.
    struct SelfRemoving : SyncMultiClient::Listener
    {
        explicit SelfRemoving (SyncMultiClient& c)
            : client (c)
        {
        }
        void connectionClosed() override
        {
            ++count;
            client.removeListener (this);
        }
        SyncMultiClient& client;
        int count = 0;
    } selfRemoving (t.client);

    t.client.addListener (&selfRemoving);
    t.linkA->connect();
    t.linkA->disconnect();
    t.linkA->connect();
    t.linkA->disconnect();

    EXPECT_EQ (selfRemoving.count, 1);
    EXPECT_EQ (t.closed.count, 2);
}
