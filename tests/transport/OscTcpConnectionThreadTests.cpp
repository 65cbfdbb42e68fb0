/*
 * Runs a TCP connection against a raw socket peer and checks how its threads behave: parallel
 * senders, a reader stalled inside a frame, a sender blocked by full buffers, and worker threads
 * that outlive their owner. The base fixture opens the link and records statuses and messages,
 * while the peer reads or withholds bytes at the other end. The derived fixture parks a thread at
 * a gate in its hand-over, and its tests then look at RetiredThreads, where threads that were let
 * go stay until they end. That store is shared between tests, so the held-thread tests first wait
 * for it to be empty.
 */
#include "OscTcpTestSupport.h"
#include "support/MessageLoop.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace osc_test;
using testing_support::pumpMessages;
using testing_support::runMessageLoopUntil;

namespace
{
struct OscTcpConnectionThreads : ::testing::Test
{
    // Returns void because the ASSERT macros return from the function they stand in.
    void open (Osc::TcpConnection::Settings settings, bool keepAliveOff = true)
    {
        connection = std::make_unique<Osc::TcpConnection> (settings);
        connection->statusChanged.connect ([this] (Osc::Connection::Status s)
                                           { statuses.push_back ((int)s); });
        connection->messageReceived.connect ([this] (const juce::OSCMessage&)
                                             { ++messagesReceived; });
        // The peer already listens, so connect can succeed on this thread before accept is called.
        ASSERT_TRUE (connection->connect ("127.0.0.1", keepAliveOff));
        ASSERT_TRUE (peer.accept());
        // Opening reports two statuses. They are dropped once both are in, so a test sees just
        // what happens after the link is up.
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return statuses.size() == 2; }));
        statuses.clear();
    }

    // Splits the bytes into frames and decodes each packet; fails on a torn frame.
    static std::vector<juce::OSCMessage> decodeFrames (const Bytes& stream)
    {
        std::vector<juce::OSCMessage> out;
        size_t pos = 0;
        // Two frames of 8 bytes make a 24-byte stream: pos goes 0, 12, 24 and the loop ends. One
        // to three bytes left over also end it, and the check after the loop reports them.
        while (pos + 4 <= stream.size())
        {
            const auto n = (size_t)juce::ByteOrder::littleEndianInt (stream.data() + pos);
            // EXPECT does not return, and ASSERT cannot be used in a function with a result, so
            // the break below is what keeps readPacket inside the buffer.
            EXPECT_LE (pos + 4 + n, stream.size());
            if (pos + 4 + n > stream.size())
                break;
            out.push_back (Osc::readPacket (stream.data() + pos + 4, n).getMessage());
            pos += 4 + n;
        }
        EXPECT_EQ (pos, stream.size());
        return out;
    }

    emulators::RawTcpPeer peer;
    std::unique_ptr<Osc::TcpConnection> connection;
    std::vector<int> statuses;
    int messagesReceived = 0;
};

TEST_F (OscTcpConnectionThreads, FramesFromManySendingThreadsStayWhole)
{
    open (fastSettings (peer.getPort()));
    constexpr int threads = 4, perThread = 200;
    std::vector<std::thread> senders;
    std::atomic<int> failures{0};
    // The thread number is captured by value because the loop variable changes while the threads
    // start. Failures are counted here and checked on the test's thread after the joins.
    for (int t = 0; t < threads; ++t)
        senders.emplace_back ([&, t]
                              {
                                  // i % 13 gives strings of 0 to 12 characters, which OSC pads to
                                  // 4, 8, 12 or 16 bytes. With frames of different sizes,
                                  // interleaved writes would put a length header in the wrong
                                  // place.
                                  for (int i = 0; i < perThread; ++i)
                                      if (! connection->send (messageWith ("/meters/request", { juce::OSCArgument (t), juce::OSCArgument (i), juce::OSCArgument (juce::String::repeatedString ("x", i % 13)) })))
                                          ++failures; });

    for (auto& s : senders)
        s.join(); // about 40 kB in all: the socket buffers hold it

    Bytes stream;
    // The senders have ended, so a 50 ms wait that brings nothing marks the end of the stream.
    for (auto more = peer.receiveFor (50); !more.empty(); more = peer.receiveFor (50))
        stream.insert (stream.end(), more.begin(), more.end());

    EXPECT_EQ (failures.load(), 0);
    const auto messages = decodeFrames (stream);
    ASSERT_EQ (messages.size(), (size_t)(threads * perThread));
    // Frames of different threads may mix freely; just the order within one thread is fixed. The
    // pairs (0,0), (1,0), (0,1) pass, (0,1) before (0,0) does not.
    std::vector<int> nextPerThread (threads, 0);
    for (auto& m : messages)
    {
        const int t = m[0].getInt32();
        EXPECT_EQ (m[1].getInt32(), nextPerThread[(size_t)t]++) << "each thread's messages stay in order";
    }
}

TEST_F (OscTcpConnectionThreads, SendAndDisconnectDoNotWaitBehindAStalledIncomingFrame)
{
    auto settings = fastSettings (peer.getPort());
    settings.socketWaitMs = 100;
    // 100000 waits of 100 ms are 10000 seconds, so the reader cannot give up during the test and
    // free the others by accident.
    settings.stalledWaitsBeforeGivingUp = 100000; // the reader would wait for hours
    open (settings);

    // Half a frame, then silence: the reader sits in the middle of the body.
    peer.sendBytes ({64, 0, 0, 0, '/', 'a', 0, 0});
    // The header announces 64 bytes and 4 arrive. The pause lets the reader take the header and
    // start waiting for the other 60.
    pumpMessages (50);

    // Runs on a second thread so that wait_for can tell a blocked send from a finished one.
    auto sent = std::async (std::launch::async, [this]
                            { return connection->send (messageWith ("/x", {juce::OSCArgument (5)})); });
    ASSERT_EQ (sent.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    EXPECT_TRUE (sent.get());
    // 4 bytes of length, 4 for the padded address, 4 for the padded type tag and 4 for the
    // integer.
    EXPECT_EQ (peer.receiveBytes (16).size(), 16u);

    auto closed = std::async (std::launch::async, [this]
                              { connection->disconnect (-1, false); });
    ASSERT_EQ (closed.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    EXPECT_TRUE (peer.waitForClose());
}

TEST_F (OscTcpConnectionThreads, DisconnectWakesASenderBlockedByAPeerThatDoesNotRead)
{
    peer.useSmallReceiveBuffer();
    auto settings = fastSettings (peer.getPort());
    settings.sendTimeoutMs = 60 * 60 * 1000; // only the disconnect can end the send
    open (settings);

    std::atomic<int> framesSent{0};
    auto sender = std::async (std::launch::async, [&]
                              {
                                  // The payload is 256 KiB, so a few frames fill the buffers of a
                                  // peer that never reads.
                                  const auto big = messageWith ("/media/chunk", { juce::OSCArgument (juce::MemoryBlock (256 * 1024, true)) });
                                  while (connection->send (big))
                                      ++framesSent;
                                  return framesSent.load(); });

    // Wait until the sender is stuck: the socket buffers are full.
    int last = -1;
    // Starting from -1 forces at least one pass. The sender counts as stuck when 100 ms go by
    // without another finished frame.
    while (framesSent.load() != last)
    {
        last = framesSent.load();
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    // A zero wait just polls: the sender must still be inside send, not already out of its loop
    // after a failure.
    ASSERT_NE (sender.wait_for (std::chrono::milliseconds (0)), std::future_status::ready);

    connection->disconnect();
    ASSERT_EQ (sender.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    sender.get();
    // The disconnect and the failed send together report the end of the link once, not twice.
    EXPECT_EQ (statuses, std::vector<int>{0});
}

TEST_F (OscTcpConnectionThreads, SendTimeOutClosesTheConnection)
{
    peer.useSmallReceiveBuffer();
    auto settings = fastSettings (peer.getPort());
    settings.sendTimeoutMs = 50;
    open (settings);

    const auto big = messageWith ("/media/chunk", {juce::OSCArgument (juce::MemoryBlock (256 * 1024, true))});
    int sends = 0;
    // sends grows after a successful send, so a failure leaves it below 1000. Reaching 1000 means
    // that the timeout never struck.
    while (connection->send (big) && ++sends < 1000)
    {
    }
    ASSERT_LT (sends, 1000);
    // Part of the frame may be on the stream: the connection ends and says so.
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !statuses.empty(); }));
    EXPECT_EQ (statuses, std::vector<int>{0});
    EXPECT_FALSE (connection->isConnected());
}
// ---------------------------------------------------------------------------------------
// A reader that does not end when its socket is shut down (held in its hand-over to the
// message thread) is let go: its owner does not wait for it, and it is freed once it ends.
struct HandOverGate
{
    // Both events are manual-reset: once signalled they stay so. Signalling again in TearDown does
    // no harm, and a thread that reaches the gate after the release passes straight through.
    juce::WaitableEvent entered{true}, released{true};
};

struct OscTcpConnectionHeldReader : OscTcpConnectionThreads
{
    void openWithHeldReader()
    {
        // The tests expect a heldCount of exactly 1, so a thread left from an earlier test would
        // spoil the count.
        ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "what an earlier test let go has ended";
        auto settings = fastSettings (peer.getPort());
        // The owner waits 1 second for its reader, well under the 3 seconds the tests allow and
        // the 30 the gate can hold.
        settings.readerStopWaitMs = 1000;
        // The hook owns a share of the gate and does not capture the fixture, since a thread that
        // was let go may run after the fixture is gone.
        settings.beforeHandOver = [g = gate]
        {
            g->entered.signal();
            g->released.wait (30000);
        };
        open (settings);
        ASSERT_TRUE (peer.sendBytes (emulators::lengthPrefixedFrame (packetOf (messageWith ("/held")))));
        ASSERT_TRUE (gate->entered.wait (5000)) << "the reader is in its hand-over";
    }

    // Runs after a failed ASSERT too, so a held thread is not left waiting for the gate's 30
    // seconds.
    void TearDown() override { gate->released.signal(); }

    std::shared_ptr<HandOverGate> gate = std::make_shared<HandOverGate>();
};

TEST_F (OscTcpConnectionHeldReader, DestructorReturnsWithinTheBoundAndTheReaderIsFreedOnceReleased)
{
    openWithHeldReader();

    const auto start = juce::Time::getMillisecondCounter();
    connection.reset();
    // The counter is unsigned, so the difference stays right when it wraps.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the reader is let go, not freed under its feet";
    EXPECT_TRUE (peer.waitForClose()) << "the socket is shut down at once";

    gate->released.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    // Runs what the freed reader may have posted. The count must stay 0, as the connection it was
    // meant for no longer exists.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (messagesReceived, 0);
}

TEST_F (OscTcpConnectionHeldReader, WhatALetGoReaderHandsOverLaterNeverReachesTheNextConnection)
{
    openWithHeldReader();

    const auto start = juce::Time::getMillisecondCounter();
    connection->disconnect();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    EXPECT_EQ (statuses, std::vector<int>{0});
    EXPECT_TRUE (peer.waitForClose());

    // The same connection object gets a new link while the old reader is still held. Releasing the
    // gate after this gives the old message a live link it could wrongly reach.
    ASSERT_TRUE (connection->connect ("127.0.0.1", true));
    ASSERT_TRUE (peer.accept());
    gate->released.signal();
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    ASSERT_TRUE (peer.sendBytes (emulators::lengthPrefixedFrame (packetOf (messageWith ("/fresh")))));
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return messagesReceived == 1; }));
    // The wait above ends at the first message, so another round is needed to expose a second one.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (messagesReceived, 1) << "only the new link's message arrives";
    // The first 0 comes from the disconnect, the following 0 and 1 from the second connect.
    EXPECT_EQ (statuses, (std::vector<int>{0, 0, 1}));
}
TEST_F (OscTcpConnectionHeldReader, AConnectorHeldInItsHandOverIsLetGoAndTheSocketItOpenedIsClosed)
{
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "what an earlier test let go has ended";
    auto settings = fastSettings (peer.getPort());
    // With connectInBackground the hook is reached by the connecting thread, before a link has
    // been handed over.
    settings.beforeHandOver = [g = gate]
    {
        g->entered.signal();
        g->released.wait (30000);
    };
    connection = std::make_unique<Osc::TcpConnection> (settings);
    connection->connectInBackground ("127.0.0.1", true);
    ASSERT_TRUE (peer.accept()) << "the connector opened the socket";
    ASSERT_TRUE (gate->entered.wait (5000)) << "the connector is in its hand-over";

    const auto start = juce::Time::getMillisecondCounter();
    connection.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the connector is let go, not freed under its feet";

    gate->released.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    // The connection was destroyed before it could take the socket, so closing it falls to the
    // connector that was let go.
    EXPECT_TRUE (peer.waitForClose()) << "the socket no one took is closed";
}
} // namespace
