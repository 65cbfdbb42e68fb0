#include "transport/osc/PacketCodec.h"
#include "transport/osc/TcpConnection.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace juce
{
// The framework's own message-loop step (blocks until one message is dispatched), which
// it does not declare in a header; the benchmark thread is the message thread.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
juce::OSCMessage messageWith (const char* address, std::initializer_list<juce::OSCArgument> args)
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (auto& a : args)
        m.addArgument (a);
    return m;
}

// What the remote control sends and receives most: names, gains, transforms, meters.
std::vector<juce::OSCMessage> typicalSwitcherMessages()
{
    return {
        messageWith ("/videoIn/1/name", {juce::OSCArgument ("Camera 1")}),
        messageWith ("/audio/mixer/3/gain", {juce::OSCArgument (-12.25f)}),
        messageWith ("/scene/2/layer/1/transform", {juce::OSCArgument (0.1f), juce::OSCArgument (0.2f), juce::OSCArgument (1.0f), juce::OSCArgument (1.0f)}),
        messageWith ("/show/load", {juce::OSCArgument ("Studio")}),
        messageWith ("/meters/reply", {juce::OSCArgument (juce::MemoryBlock (64, true))}),
    };
}
// The switcher's end of a loopback connection: accepts one client and echoes frames.
class EchoPeer
{
public:
    EchoPeer()
    {
        listener = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t len = sizeof (addr);
        if (::bind (listener, (sockaddr*)&addr, sizeof (addr)) == 0 && ::listen (listener, 1) == 0 && ::getsockname (listener, (sockaddr*)&addr, &len) == 0)
            port = ntohs (addr.sin_port);
    }

    ~EchoPeer()
    {
        if (client >= 0)
            ::close (client);
        ::close (listener);
    }

    bool accept()
    {
        client = ::accept (listener, nullptr, nullptr);
        const int one = 1;
        ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
        return client >= 0;
    }

    // Reads one frame of the given size and sends it straight back.
    bool echo (size_t frameSize)
    {
        char buffer[512];
        size_t got = 0;
        while (got < frameSize)
        {
            const auto n = ::recv (client, buffer + got, frameSize - got, 0);
            if (n <= 0)
                return false;
            got += (size_t)n;
        }
        return ::send (client, buffer, frameSize, MSG_NOSIGNAL) == (ssize_t)frameSize;
    }

    int port = 0;

private:
    int listener = -1;
    int client = -1;
};
} // namespace

static void BM_OscEncodeTypicalMessages (benchmark::State& state)
{
    const auto messages = typicalSwitcherMessages();
    juce::MemoryOutputStream out (256);
    for (auto _ : state)
    {
        for (auto& m : messages)
        {
            out.reset();
            benchmark::DoNotOptimize (Osc::writeMessage (m, out));
        }
    }
    state.SetItemsProcessed (state.iterations() * (int64_t)messages.size());
}
BENCHMARK (BM_OscEncodeTypicalMessages);

static void BM_OscDecodeTypicalMessages (benchmark::State& state)
{
    std::vector<juce::MemoryBlock> packets;
    for (auto& m : typicalSwitcherMessages())
    {
        juce::MemoryOutputStream out;
        Osc::writeMessage (m, out);
        packets.push_back (out.getMemoryBlock());
    }
    for (auto _ : state)
        for (auto& p : packets)
            benchmark::DoNotOptimize (Osc::readPacket (p.getData(), p.getSize()));
    state.SetItemsProcessed (state.iterations() * (int64_t)packets.size());
}
BENCHMARK (BM_OscDecodeTypicalMessages);

// One message out through the connection, echoed back by the peer, read by the
// connection's reader thread, parsed and delivered on the message thread.
static void BM_OscTcpRoundTrip (benchmark::State& state)
{
    EchoPeer peer;
    Osc::TcpConnection::Settings settings;
    settings.port = peer.port;
    Osc::TcpConnection connection (settings);
    if (!connection.connect ("127.0.0.1", true) || !peer.accept())
    {
        state.SkipWithError ("no loopback connection");
        return;
    }

    int received = 0;
    connection.messageReceived.connect ([&] (const juce::OSCMessage&)
                                        { ++received; });

    const auto message = messageWith ("/audio/mixer/3/gain", {juce::OSCArgument (-12.25f)});
    juce::MemoryOutputStream packet;
    Osc::writeMessage (message, packet);
    const auto frameSize = packet.getDataSize() + 4;

    for (auto _ : state)
    {
        const int before = received;
        connection.send (message);
        if (!peer.echo (frameSize))
        {
            state.SkipWithError ("peer lost");
            break;
        }
        while (received == before)
            juce::dispatchNextMessageOnSystemQueue (false);
    }
    state.SetItemsProcessed (state.iterations());
    connection.disconnect (-1, false);
}
BENCHMARK (BM_OscTcpRoundTrip)->UseRealTime();
