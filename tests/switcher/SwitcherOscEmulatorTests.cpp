/*
 * Connects real TCP clients to an emulated switcher on this machine and checks its replies to
 * requests, its push to several clients, and how injected faults alter an answer. Each test starts
 * its own server and takes the port from it. Replies are collected by a signal handler while the
 * message loop runs, so a test sends first, then runs the loop until a condition on the collected
 * replies holds, and reads them only after that.
 */
#include "switcher/ZantorLayouts.h"

#include "MessageLoop.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "transport/osc/TcpConnection.h"

#include <gtest/gtest.h>

using emulators::SwitcherOscServer;

namespace
{
/** The program's own OSC connection to the emulated switcher, collecting its replies. */
struct OscClient
{
    explicit OscClient (int port)
        : connection (settingsFor (port))
    {
        // The handler captures this, so the client has to stay at the address where it was built.
        c.emplace_back (connection.messageReceived.connect ([this] (const juce::OSCMessage& m)
                                                            { replies.push_back (m); }));
    }

    // Static because the constructor calls it while initialising the connection, before replies
    // and c exist.
    static Osc::TcpConnection::Settings settingsFor (int port)
    {
        Osc::TcpConnection::Settings s;
        s.port = port;
        return s;
    }

    // Compares the address as plain text and counts over the client's whole life: replies is not
    // cleared between the steps of a test.
    int count (const juce::String& address) const
    {
        return (int)std::count_if (replies.begin(), replies.end(), [&] (const juce::OSCMessage& m)
                                   { return m.getAddressPattern().toString() == address; });
    }

    // Returns the first match, or null. The pointer goes into replies, so use it before the
    // message loop runs again: another reply can make the vector move its elements.
    const juce::OSCMessage* find (const juce::String& address) const
    {
        for (const auto& m : replies)
            if (m.getAddressPattern().toString() == address)
                return &m;
        return nullptr;
    }

    Osc::TcpConnection connection;
    std::vector<juce::OSCMessage> replies;
    // Declared last, so destroyed first: the handler is disconnected before the replies it writes
    // to and the connection it listens on are gone.
    std::vector<sigslot::scoped_connection> c;
};
} // namespace

TEST (SwitcherOscEmulator, AnswersTheConnectRequestsFromItsFixtures)
{
    SwitcherOscServer server;
    ASSERT_TRUE (server.isReady());
    OscClient client (server.getPort());
    ASSERT_TRUE (client.connection.connect ("127.0.0.1", true));

    // All five requests go out before the loop runs. They share one TCP connection, which keeps
    // their order, so the server's list can be compared as one string.
    for (const auto* address : {"/device/refresh", "/device/timeGet", "/show", "/pipLayouts", "/meters/request"})
        ASSERT_TRUE (client.connection.send (juce::OSCMessage{juce::OSCAddressPattern (address)}));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return client.replies.size() >= 5; }));
    EXPECT_EQ (server.getReceivedAddresses().joinIntoString (","), "/device/refresh,/device/timeGet,/show,/pipLayouts,/meters/request");

    // The layout text the switcher sends reads as its two groups.
    const auto* layouts = client.find ("/pipLayouts");
    ASSERT_NE (layouts, nullptr);
    ASSERT_TRUE (layouts->size() == 1 && (*layouts)[0].isString());
    ZantorLayouts list;
    list.parseLayouts ((*layouts)[0].getString());
    ASSERT_EQ (list.layoutGroups.size(), 2u);
    EXPECT_EQ (list.layoutGroups[0].name, "Single");
    ASSERT_EQ (list.layoutGroups[1].layouts.size(), 2u);
    const auto& inset = list.layoutGroups[0].layouts[0].rectangles.at (0);
    EXPECT_EQ (inset.left, 96);
    EXPECT_EQ (inset.top, 756);
    EXPECT_FLOAT_EQ (inset.scale, 0.25f);
    EXPECT_EQ (inset.colour, "#1BBD71");

    // The answer to /meters/request comes under an address of its own.
    const auto* meters = client.find ("/meters/reply");
    ASSERT_NE (meters, nullptr);
    ASSERT_TRUE ((*meters)[0].isBlob());
    // No mask bits: the master entry and the two empty masks.
    EXPECT_EQ ((*meters)[0].getBlob().getSize(), 32u);
}

TEST (SwitcherOscEmulator, ServesSeveralClientsAndPushesToEach)
{
    SwitcherOscServer server;
    OscClient a (server.getPort()), b (server.getPort());
    ASSERT_TRUE (a.connection.connect ("127.0.0.1", true));
    ASSERT_TRUE (b.connection.connect ("127.0.0.1", true));
    // A client's connect can return before the server counts it, and a push before then could miss
    // one of the two.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return server.getClientCount() == 2; }));
    juce::OSCMessage pushed{juce::OSCAddressPattern ("/show/PvwScene")};
    pushed.addString ("2");
    server.push (pushed);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return a.count ("/show/PvwScene") == 1 && b.count ("/show/PvwScene") == 1; }));
}

TEST (SwitcherOscEmulator, FaultsChangeWhatComesBack)
{
    SwitcherOscServer server;
    OscClient client (server.getPort());
    ASSERT_TRUE (client.connection.connect ("127.0.0.1", true));

    server.setFault (SwitcherOscServer::Fault::repeated);
    client.connection.send (juce::OSCMessage{juce::OSCAddressPattern ("/pipLayouts")});
    // One request, two equal replies. The next step adds one more, which is why it waits for a
    // count of 3.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return client.count ("/pipLayouts") == 2; }));

    server.setFault (SwitcherOscServer::Fault::notXml);
    client.connection.send (juce::OSCMessage{juce::OSCAddressPattern ("/pipLayouts")});
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return client.count ("/pipLayouts") == 3; }));
    ZantorLayouts list;
    list.parseLayouts (client.replies.back()[0].getString());
    EXPECT_TRUE (list.layoutGroups.empty());

    server.setFault (SwitcherOscServer::Fault::silent);
    client.connection.send (juce::OSCMessage{juce::OSCAddressPattern ("/show")});
    // The absence of a reply cannot be waited for as a condition, so the loop runs for a fixed
    // time instead.
    testing_support::pumpMessages (300);
    EXPECT_EQ (client.count ("/show"), 0);
    // The unanswered request was still received: two for the layouts and one for the show.
    EXPECT_EQ (server.getReceivedAddresses().size(), 3);
}
