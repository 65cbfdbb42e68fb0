/*
 * Runs an Osc::TcpConnection against a raw-socket peer on loopback and checks the bytes it sends,
 * the signals it raises and their order. The fixture's handlers append to shared lists. Link-up
 * and incoming traffic are reported while the message loop runs, so the tests pump it until a list
 * has the expected size and then compare. Most tests begin with connectToPeer, which empties the
 * status list so that later entries come from the test itself. Where a surplus signal would
 * matter, the posted messages are delivered once more before the final check.
 */
#include "OscTcpTestSupport.h"
#include "emulators/LocalPeer.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace osc_test;
using testing_support::pumpMessages;
using testing_support::runMessageLoopUntil;

namespace
{
using osc_test::LineSink;

// A connection to a raw-socket peer, with every signal recorded in order as text.
struct OscTcpConnection : ::testing::Test
{
    // The peer is a fixture member, so it exists and has its port before this runs. Tests that
    // need other settings call makeConnection again before connecting.
    void SetUp() override { makeConnection (fastSettings (peer.getPort())); }

    // Replaces the current connection and wires the new one to the same lists. The lists are not
    // cleared here, so entries from an earlier connection would remain.
    void makeConnection (Osc::TcpConnection::Settings settings)
    {
        connection = std::make_unique<Osc::TcpConnection> (settings);
        // Statuses are stored as plain ints: in these tests 0 is the disconnect and 1 the
        // established link.
        connection->statusChanged.connect ([this] (Osc::Connection::Status s)
                                           { statuses.push_back ((int)s); });
        // A message goes into two lists: messages keeps its arguments for checking, while received
        // keeps its place among bundles and raw packets.
        connection->messageReceived.connect ([this] (const juce::OSCMessage& m)
                                             {
                                                 messages.push_back (m);
                                                 received.add ("message " + m.getAddressPattern().toString()); });
        connection->bundleReceived.connect ([this] (const juce::OSCBundle& b)
                                            { received.add ("bundle " + juce::String (b.size())); });
        connection->rawPacketReceived.connect ([this] (const juce::MemoryBlock& raw)
                                               {
                                                   rawPackets.push_back (raw);
                                                   received.add ("raw " + juce::String ((int) raw.getSize())); });
    }

    void connectToPeer (bool keepAliveOff = false)
    {
        // The system completes the TCP handshake for a listening socket, so connect can return
        // before the peer accepts. The status 1 comes only through the message loop, hence the
        // wait for two entries.
        ASSERT_TRUE (connection->connect ("127.0.0.1", keepAliveOff));
        ASSERT_TRUE (peer.accept());
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return statuses.size() == 2; }));
        ASSERT_EQ (statuses, (std::vector<int>{0, 1})); // the disconnect before, then the new link
        statuses.clear();
    }

    // Reads from the peer while the message loop runs (keep-alives leave from the message thread).
    Bytes receiveWhilePumping (size_t count, int timeoutMs)
    {
        // Polls the peer without blocking, so the loop keeps running. It returns as soon as count
        // bytes are there, possibly with more, or with whatever has come by the timeout. An empty
        // result therefore means silence for the whole time.
        Bytes bytes;
        runMessageLoopUntil ([&]
                             {
                                 auto more = peer.receiveFor (0);
                                 bytes.insert (bytes.end(), more.begin(), more.end());
                                 return bytes.size() >= count; },
                             timeoutMs);
        return bytes;
    }

    emulators::RawTcpPeer peer;
    // Members are destroyed in reverse order, so the lists below go before the connection. Its
    // destructor must therefore raise no signal into them, which
    // DestructionWhileConnectedReportsNothing checks.
    std::unique_ptr<Osc::TcpConnection> connection;
    std::vector<int> statuses;
    std::vector<juce::OSCMessage> messages;
    std::vector<juce::MemoryBlock> rawPackets;
    juce::StringArray received;
};

// ---------------------------------------------------------------------------------------
// Sending.
TEST_F (OscTcpConnection, SendsMessageAsGoldenFrame)
{
    connectToPeer();
    ASSERT_TRUE (connection->send (messageWith ("/x", {juce::OSCArgument (5)})));
    // The length 12 comes first in little-endian order and does not count its own 4 bytes. The
    // packet follows: "/x" padded to 4 bytes, ",i" padded to 4, and the value 5 in big-endian
    // order, 16 bytes in all.
    EXPECT_EQ (peer.receiveBytes (16), (Bytes{0x0C, 0, 0, 0, 0x2F, 0x78, 0, 0, 0x2C, 0x69, 0, 0, 0, 0, 0, 5}));
}

TEST_F (OscTcpConnection, SendsBundleAsOneFrame)
{
    connectToPeer();
    juce::OSCBundle bundle;
    bundle.addElement (messageWith ("/a", {juce::OSCArgument ("b")}));
    const auto packet = packetOf (bundle);
    ASSERT_TRUE (connection->send (bundle));
    // The 4 extra bytes are the single length prefix. The elements inside the bundle get no frames
    // of their own.
    EXPECT_EQ (peer.receiveBytes (packet.size() + 4), emulators::lengthPrefixedFrame (packet));
}

TEST_F (OscTcpConnection, SendRawSendsBytesWithoutFrame)
{
    connectToPeer();
    const auto packet = packetOf (messageWith ("/device/fwUpdateReady"));
    EXPECT_EQ (connection->sendRaw (packet.data(), (int)packet.size()), (int)packet.size());
    // A prefix sent by mistake would shift the bytes by 4 and fail this comparison.
    EXPECT_EQ (peer.receiveBytes (packet.size()), packet);
}

TEST_F (OscTcpConnection, SendsFailWithoutConnection)
{
    // The fixture has created the connection but not connected it. Failed sends show in the return
    // value alone and raise no status.
    EXPECT_FALSE (connection->send (messageWith ("/x")));
    EXPECT_FALSE (connection->send (juce::OSCBundle()));
    EXPECT_EQ (connection->sendRaw ("abcd", 4), -1);
    EXPECT_TRUE (statuses.empty());
}

// ---------------------------------------------------------------------------------------
// Receiving: frames, keep-alives and unreadable packets, in stream order.
TEST_F (OscTcpConnection, ReceivesFramesInStreamOrder)
{
    connectToPeer();
    juce::OSCBundle bundle;
    bundle.addElement (messageWith ("/in/bundle"));
    bundle.addElement (messageWith ("/in/bundle/2"));
    // Not a readable OSC packet, but its frame still announces 7 bytes, so the reader knows where
    // the next frame starts and can go on.
    const Bytes garbage{'n', 'o', 'p', 'e', 1, 2, 3};

    // Six frames go out together and four signals are expected: the zero and negative lengths have
    // no body and report nothing.
    peer.sendBytes (concat ({emulators::lengthPrefixedFrame (packetOf (messageWith ("/first", {juce::OSCArgument (1)}))),
                             {0, 0, 0, 0},             // keep-alive
                             {0xff, 0xff, 0xff, 0xff}, // -1: like a keep-alive
                             emulators::lengthPrefixedFrame (garbage),
                             emulators::lengthPrefixedFrame (packetOf (bundle)),
                             emulators::lengthPrefixedFrame (packetOf (messageWith ("/last", {juce::OSCArgument ("x")})))}));

    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return received.size() == 4; }));
    // Delivers what is still queued, so that a fifth signal would show up in the comparison.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (received.joinIntoString (", "), "message /first, raw 7, bundle 2, message /last");
    ASSERT_EQ (rawPackets.size(), 1u);
    EXPECT_EQ (rawPackets[0], juce::MemoryBlock (garbage.data(), garbage.size()));
    // The list holds messages only, so index 1 is "/last" although it was the fourth signal.
    EXPECT_EQ (messages[0][0].getInt32(), 1);
    EXPECT_EQ (messages[1][0].getString(), "x");
    EXPECT_TRUE (statuses.empty());
    EXPECT_TRUE (connection->isConnected());
}

TEST_F (OscTcpConnection, HeaderAndBodySplitAcrossSegmentsAreGathered)
{
    connectToPeer();
    const auto frame = emulators::lengthPrefixedFrame (packetOf (messageWith ("/split", {juce::OSCArgument (42)})));
    // The frame is 20 bytes long. Cuts at 1, 2 and 3 split the length header; the cut at 6 leaves
    // the header whole and splits the body after 2 bytes.
    for (size_t cut : {1, 2, 3, 6})
    {
        peer.sendBytes (Bytes (frame.begin(), frame.begin() + (long)cut));
        // Lets the first part arrive on its own, as TCP may otherwise join the two writes. The
        // pause has to stay shorter than the time after which a stalled frame ends the connection.
        pumpMessages (15);
        peer.sendBytes (Bytes (frame.begin() + (long)cut, frame.end()));
    }
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return messages.size() == 4; }));
    for (auto& m : messages)
        EXPECT_EQ (m[0].getInt32(), 42);
    EXPECT_TRUE (statuses.empty());
}

TEST_F (OscTcpConnection, ReceivesBodyOf200000Bytes)
{
    connectToPeer();
    // "/big" (8) + ",b" tags (4) + blob size (4) + blob = 200000 bytes of packet.
    juce::MemoryBlock blob (200000 - 16);
    // The pattern repeats only after 256 bytes, so lost or misplaced pieces of the body are likely
    // to show. The blob length, 199984, is a multiple of 4 and needs no padding.
    for (size_t i = 0; i < blob.getSize(); ++i)
        blob[i] = (char)(i * 7);
    const auto packet = packetOf (messageWith ("/big", {juce::OSCArgument (blob)}));
    ASSERT_EQ (packet.size(), 200000u);

    // 200000 is 0x030D40, so the header is 40 0D 03 00 and its third byte matters too.
    peer.sendBytes (emulators::lengthPrefixedFrame (packet));
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return messages.size() == 1; }));
    EXPECT_EQ (messages[0][0].getBlob(), blob);
}

TEST_F (OscTcpConnection, FrameAboveTheCapEndsTheConnection)
{
    connectToPeer();
    // One byte above the cap, written out in little-endian order below. Only 4 body bytes follow,
    // so the connection has to end on the announced length, without waiting for the body.
    const auto tooBig = (uint32_t)connection->getSettings().maxFrameSize + 1;
    peer.sendBytes ({(uint8_t)tooBig, (uint8_t)(tooBig >> 8), (uint8_t)(tooBig >> 16), (uint8_t)(tooBig >> 24), 0, 0, 0, 0});
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !statuses.empty(); }));
    EXPECT_EQ (statuses, std::vector<int>{0});
    EXPECT_TRUE (peer.waitForClose());
}

TEST_F (OscTcpConnection, BodyThatStopsArrivingEndsTheConnection)
{
    connectToPeer();
    // A frame announced as 100 bytes of which 10 arrive: the frame boundary is lost.
    peer.sendBytes ({100, 0, 0, 0, '/', 'a', 0, 0, ',', 0, 0, 0, 1, 2});
    // The peer neither closes nor sends more, so the end has to come from the connection's own
    // limit on waiting for a body.
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !statuses.empty(); }));
    EXPECT_EQ (statuses, std::vector<int>{0});
    EXPECT_TRUE (messages.empty());
    EXPECT_TRUE (peer.waitForClose());
}

// ---------------------------------------------------------------------------------------
// Keep-alive.
TEST_F (OscTcpConnection, SendsKeepAlivesWhileIdle)
{
    // Eight zero bytes are two keep-alives of 4 bytes each, which shows that they repeat. They
    // take about 110 ms; the 3 seconds are margin for a slow machine.
    connectToPeer();
    // 11 silent waits of 5 ms each before each keep-alive.
    EXPECT_EQ (receiveWhilePumping (8, 3000), Bytes (8, 0));
    EXPECT_TRUE (connection->isConnected());
}

TEST_F (OscTcpConnection, IncomingTrafficPostponesKeepAlive)
{
    // Replaces the connection from SetUp: the longer wait leaves 110 ms before a keep-alive, well
    // above the 40 ms between frames.
    makeConnection ([this]
                    {
                        auto s = fastSettings (peer.getPort());
                        s.socketWaitMs = 10; // keep-alive after 110 ms of silence
                        return s; }());
    connectToPeer();
    const auto frame = emulators::lengthPrefixedFrame (packetOf (messageWith ("/tick")));
    // A frame every 40 ms for 600 ms: some 60 silent waits in all, but never 11 in a row.
    for (int i = 0; i < 15; ++i)
    {
        // The wait after this send also sets the pace: it lasts its full 40 ms unless the peer
        // receives a byte, which would be an unwanted keep-alive.
        peer.sendBytes (frame);
        EXPECT_TRUE (receiveWhilePumping (1, 40).empty());
    }
    // Shows that the frames were really read, so the silence was not that of a stalled reader.
    EXPECT_EQ (messages.size(), 15u);
}

TEST_F (OscTcpConnection, AReaderWaitingOutTheSwitchersOwnQuietEndsAtOnceOnDisconnect)
{
    // The reader sits in one wait for traffic or the next keep-alive, which the disconnect
    // has to end: here a wait of a minute, so a disconnect that waited it out could not
    // return within the bound below even on a loaded machine.
    makeConnection ([this]
                    {
                        auto s = Osc::TcpConnection::Settings{};
                        s.port = peer.getPort();
                        // The length of the quiet is this count times the default socketWaitMs, so
                        // a change to that default changes the minute named above.
                        s.idleWaitsBeforeKeepAlive = 600;
                        return s; }());
    connectToPeer(); // the reader is in its wait from here

    const auto started = juce::Time::getMillisecondCounterHiRes();
    connection->disconnect (-1, true);
    // The bound lies far above the time a prompt disconnect needs and far below the minute of
    // quiet, so it tells the two apart even with slow scheduling.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 10000.0) << "not at the end of the wait";
    EXPECT_FALSE (connection->isConnected());
    // The message loop has not run since the disconnect, so the status was reported from within
    // the call.
    EXPECT_EQ (statuses, std::vector<int>{0});
    EXPECT_TRUE (peer.receiveFor (0).empty()) << "no keep-alive before its quiet has passed";
}

TEST_F (OscTcpConnection, NoKeepAliveWhenOff)
{
    // With keep-alives on, one would leave after about 55 ms of silence, so 300 ms has room for
    // five.
    connectToPeer (true);
    // Time for five keep-alives, had they been on.
    EXPECT_TRUE (receiveWhilePumping (1, 300).empty());
    EXPECT_TRUE (connection->isConnected());
}

// ---------------------------------------------------------------------------------------
// Life cycle.
TEST_F (OscTcpConnection, PeerCloseGivesStatusZeroExactlyOnce)
{
    connectToPeer();
    peer.closeClient();
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !statuses.empty(); }));
    // Runs any posted messages left over, so that a second report of the same close would be
    // caught.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (statuses, std::vector<int>{0});
    EXPECT_FALSE (connection->isConnected());
    EXPECT_FALSE (connection->send (messageWith ("/x")));
}

TEST_F (OscTcpConnection, UserDisconnectReportsOnceAndClosesTheSocket)
{
    connectToPeer();
    connection->disconnect();
    // Checked before the loop runs again: a disconnect by the user reports before it returns.
    EXPECT_EQ (statuses, std::vector<int>{0});
    EXPECT_TRUE (peer.waitForClose());
    testing_support::deliverPostedMessages();
    EXPECT_EQ (statuses, std::vector<int>{0});

    // Nothing is connected any more, so this call must not add a second 0.
    connection->disconnect (-1, false);
    EXPECT_EQ (statuses, std::vector<int>{0});
}

TEST_F (OscTcpConnection, ConnectWhileConnectedReportsZeroAtOnceThenOne)
{
    connectToPeer();
    ASSERT_TRUE (connection->connect ("127.0.0.1", false));
    // The old link is dropped and reported inside connect; the 1 for the new link needs the
    // message loop.
    EXPECT_EQ (statuses, std::vector<int>{0});
    ASSERT_TRUE (peer.accept());
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return statuses.size() == 2; }));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (statuses, (std::vector<int>{0, 1}));

    ASSERT_TRUE (connection->send (messageWith ("/again", {juce::OSCArgument (1)})));
    // 4 bytes of length, 8 for the padded "/again", 4 for the tags and 4 for the int make 20. They
    // arrive on the newly accepted link, so sending has moved over to it.
    EXPECT_EQ (peer.receiveBytes (20).size(), 20u);
}

TEST_F (OscTcpConnection, ReconnectsAfterThePeerClosed)
{
    connectToPeer();
    peer.closeClient();
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !statuses.empty(); }));
    statuses.clear();
    statuses.push_back (-1); // marks where the new connect starts
    ASSERT_TRUE (connection->connect ("127.0.0.1", false));
    ASSERT_TRUE (peer.accept());
    // back() needs a non-empty list, which the marker guarantees. It also keeps an older status
    // from being taken for the new link.
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return statuses.back() == 1; }));
    peer.sendBytes (emulators::lengthPrefixedFrame (packetOf (messageWith ("/back"))));
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return messages.size() == 1; }));
}

TEST_F (OscTcpConnection, FailedConnectReportsOnlyTheDisconnect)
{
    // Nothing listens on this port, so the connect is refused.
    makeConnection (fastSettings (emulators::findFreeLoopbackPort()));
    EXPECT_FALSE (connection->connect ("127.0.0.1", false));
    testing_support::deliverPostedMessages();
    // The 0 is reported even though there was no link before, and no 1 may follow it.
    EXPECT_EQ (statuses, std::vector<int>{0});
    EXPECT_FALSE (connection->isConnected());
}

TEST_F (OscTcpConnection, RefusesEmptyAndAnyAddress)
{
    EXPECT_FALSE (connection->connect ("", false));
    EXPECT_FALSE (connection->connect ("0.0.0.0", false));
    EXPECT_FALSE (peer.accept (50));
}

TEST_F (OscTcpConnection, DestructionWhileConnectedReportsNothing)
{
    connectToPeer();
    // Destroying the connection closes its socket, as the peer sees, but unlike disconnect it
    // raises no status.
    connection.reset();
    EXPECT_TRUE (statuses.empty());
    EXPECT_TRUE (peer.waitForClose());
}

// ---------------------------------------------------------------------------------------
// Logging of the traffic.
TEST_F (OscTcpConnection, LogsSentAndReceivedTraffic)
{
    juce::StringArray lines;
    connection->setLogSink (std::make_unique<LineSink> (lines));
    connection->send (messageWith ("/before", {juce::OSCArgument (1)})); // logged even when it cannot go out
    connectToPeer();
    connection->send (messageWith ("/x", {juce::OSCArgument (5), juce::OSCArgument (0.5f)}));
    // Traffic under "/meters/" is missing from the expected log in both directions, although the
    // reply is still delivered as a message.
    connection->send (messageWith ("/meters/request"));
    peer.sendBytes (concat ({emulators::lengthPrefixedFrame (packetOf (messageWith ("/videoIn/1/name", {juce::OSCArgument ("Camera 1")}))),
                             emulators::lengthPrefixedFrame (packetOf (messageWith ("/meters/reply", {juce::OSCArgument (1)}))),
                             emulators::lengthPrefixedFrame ({'b', 'a', 'd', 0})}));
    // The three signals are the two messages and the raw packet for the unreadable frame.
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return received.size() == 3; }));

    juce::StringArray texts;
    // Drops the start of each line up to the first ": ", leaving the direction and the content to
    // compare.
    for (auto& line : lines)
        texts.add (line.fromFirstOccurrenceOf (": ", false, false));
    EXPECT_EQ (texts.joinIntoString ("\n"), "[Send] /before 1\n"
                                            "[Send] /x 5 0.5\n"
                                            "[Receive] /videoIn/1/name Camera 1\n"
                                            "[Receive] FORMAT ERROR!");
}
} // namespace
