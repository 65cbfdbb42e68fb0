/*
 * Times OSC encoding and decoding in our codec and in liblo over the same messages, then one full
 * trip through a loopback TCP connection. Inputs are built before each timed loop, and the
 * decoders read packets made by our encoder. The liblo runs over the typical messages first check
 * that liblo writes the same bytes or can read ours, and skip with an error otherwise. The round
 * trip drives both ends from one thread, so its steps must keep their order: connect, accept,
 * send, echo, then run the message loop until delivery.
 */
#include "transport/osc/PacketCodec.h"
#include "transport/osc/TcpConnection.h"

#include <benchmark/benchmark.h>
#include <lo/lo.h>

#include <string>
#include <vector>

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
// The address must be a valid OSC pattern starting with a slash, since JUCE throws on a malformed
// one. Arguments keep the order of the list.
juce::OSCMessage messageWith (const char* address, std::initializer_list<juce::OSCArgument> args)
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (auto& a : args)
        m.addArgument (a);
    return m;
}

// What the remote control sends and receives most: levels, transforms, names, meters.
std::vector<juce::OSCMessage> typicalSwitcherMessages()
{
    // Between them these use float, string, blob and int32 arguments. A message with another type
    // also needs a case in LibloMessages.
    return {
        messageWith ("/audioSource/3/level", {juce::OSCArgument (-12.25f)}),
        messageWith ("/scene/2/layer/1/transform", {juce::OSCArgument (0.1f), juce::OSCArgument (0.2f), juce::OSCArgument (1.0f), juce::OSCArgument (1.0f)}),
        messageWith ("/videoIn/1/name", {juce::OSCArgument ("Camera 1")}),
        messageWith ("/meters/reply", {juce::OSCArgument (juce::MemoryBlock (64, true))}),
        messageWith ("/audioSource/3/enable", {juce::OSCArgument (1)}),
        messageWith ("/show/load", {juce::OSCArgument ("Studio")}),
    };
}

// Time per message rather than per pass over the list.
void reportPerMessage (benchmark::State& state, size_t messagesPerPass)
{
    state.SetItemsProcessed (state.iterations() * (int64_t)messagesPerPass);
    // The counter is multiplied by the iterations, divided by the time and then inverted, which
    // gives seconds per message: 6 messages in a pass of 3 microseconds show as 0.5 microseconds.
    state.counters["per_message"] = benchmark::Counter ((double)messagesPerPass, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same messages as liblo's own messages, for measuring our codec against liblo's.
struct LibloMessage
{
    // Kept beside the message because liblo takes the path separately when it serialises.
    std::string path;
    lo_message message = nullptr;
};

// Owns the liblo messages and frees them at the end. Don't copy an object of this class: both
// copies would hold the same handles and free them twice.
class LibloMessages
{
public:
    explicit LibloMessages (const std::vector<juce::OSCMessage>& messages)
    {
        for (auto& m : messages)
        {
            auto* lo = lo_message_new();
            for (auto& arg : m)
            {
                switch (arg.getType())
                {
                case 'i':
                    lo_message_add_int32 (lo, arg.getInt32());
                    break;
                case 'f':
                    lo_message_add_float (lo, arg.getFloat32());
                    break;
                case 's':
                    lo_message_add_string (lo, arg.getString().toRawUTF8());
                    break;
                case 'b':
                {
                    // liblo copies the blob into the message, so ours can be freed straight after
                    // adding it.
                    auto* blob = lo_blob_new ((int32_t)arg.getBlob().getSize(), arg.getBlob().getData());
                    lo_message_add_blob (lo, blob);
                    lo_blob_free (blob);
                    break;
                }
                // An argument of another type is left out, which the byte comparison in the liblo
                // encode benchmark would then report.
                default:
                    break;
                }
            }
            list.push_back ({m.getAddressPattern().toString().toStdString(), lo});
        }
    }

    ~LibloMessages()
    {
        for (auto& m : list)
            lo_message_free (m.message);
    }

    std::vector<LibloMessage> list;
};

std::vector<juce::MemoryBlock> encodedTypicalMessages()
{
    std::vector<juce::MemoryBlock> packets;
    for (auto& m : typicalSwitcherMessages())
    {
        // A fresh stream for each message, so that each block holds exactly one packet.
        juce::MemoryOutputStream out;
        Osc::writeMessage (m, out);
        packets.push_back (out.getMemoryBlock());
    }
    return packets;
}

// The switcher's end of a loopback connection: accepts one client and echoes frames.
class EchoPeer
{
public:
    // Binds to port 0, so the system picks a free port, which getsockname then reads back. If a
    // step fails, port stays 0. The listen queue lets a client finish connecting before accept()
    // is called, which a single thread relies on.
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
        // Without this, small echoes could be held back to be merged, and the benchmark would
        // measure that delay.
        const int one = 1;
        ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
        return client >= 0;
    }

    // Reads one frame of the given size and sends it straight back.
    bool echo (size_t frameSize)
    {
        // frameSize must not exceed this buffer. The round trip's frame is 32 bytes: 20 for the
        // padded address, 4 for the type tags, 4 for the float and 4 more for framing.
        char buffer[512];
        size_t got = 0;
        // TCP may deliver a frame in pieces, so this reads until it is complete, and never asks
        // for bytes beyond it. Zero means the other end closed, a negative value an error.
        while (got < frameSize)
        {
            const auto n = ::recv (client, buffer + got, frameSize - got, 0);
            if (n <= 0)
                return false;
            got += (size_t)n;
        }
        // MSG_NOSIGNAL turns a closed connection into a failed send instead of a SIGPIPE that
        // would end the process. A partial send counts as failure too.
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
            // Rewinds the shared stream, so messages don't pile up in it over the iterations.
            out.reset();
            benchmark::DoNotOptimize (Osc::writeMessage (m, out));
        }
    }
    reportPerMessage (state, messages.size());
}
BENCHMARK (BM_OscEncodeTypicalMessages);

// liblo serialising the same messages, built beforehand like ours, into a reused buffer.
static void BM_LibloEncodeTypicalOscMessages (benchmark::State& state)
{
    LibloMessages messages (typicalSwitcherMessages());
    // liblo isn't told this size, so each message must fit. The largest is the meter blob with 88
    // bytes: 16 for the address, 4 for the type tags, 4 for the blob's length and 64 of data.
    char buffer[256];
    const auto ours = encodedTypicalMessages();
    // Both lists come from the same function in the same order, so index i means the same message
    // in each.
    for (size_t i = 0; i < ours.size(); ++i)
    {
        size_t size = 0;
        lo_message_serialise (messages.list[i].message, messages.list[i].path.c_str(), buffer, &size);
        if (ours[i] != juce::MemoryBlock (buffer, size))
        {
            state.SkipWithError ("liblo writes other bytes for the same message");
            return;
        }
    }
    for (auto _ : state)
    {
        for (auto& m : messages.list)
        {
            size_t size = 0;
            benchmark::DoNotOptimize (lo_message_serialise (m.message, m.path.c_str(), buffer, &size));
            // Makes the compiler treat the buffer as read, so it can't drop the writes being
            // timed.
            benchmark::ClobberMemory();
        }
    }
    reportPerMessage (state, messages.list.size());
}
BENCHMARK (BM_LibloEncodeTypicalOscMessages);

static void BM_OscDecodeTypicalMessages (benchmark::State& state)
{
    const auto packets = encodedTypicalMessages();
    for (auto _ : state)
        for (auto& p : packets)
            benchmark::DoNotOptimize (Osc::readPacket (p.getData(), p.getSize()));
    reportPerMessage (state, packets.size());
}
BENCHMARK (BM_OscDecodeTypicalMessages);

// liblo reading the same bytes into its message (checked, arguments in host order) and
// freeing it again, as ours builds and drops the framework's message.
static void BM_LibloDecodeTypicalOscMessages (benchmark::State& state)
{
    // Not const, because liblo takes a pointer to mutable data.
    auto packets = encodedTypicalMessages();
    for (auto& p : packets)
    {
        int result = 0;
        auto* m = lo_message_deserialise (p.getData(), p.getSize(), &result);
        if (m == nullptr)
        {
            state.SkipWithError ("liblo does not read our bytes");
            return;
        }
        lo_message_free (m);
    }
    for (auto _ : state)
    {
        for (auto& p : packets)
        {
            int result = 0;
            auto* m = lo_message_deserialise (p.getData(), p.getSize(), &result);
            benchmark::DoNotOptimize (m);
            lo_message_free (m);
        }
    }
    reportPerMessage (state, packets.size());
}
BENCHMARK (BM_LibloDecodeTypicalOscMessages);

// A level for each of a thousand addresses in turn: no address repeats soon, as in a
// peer's first full state or one that sends ever-new addresses.
std::vector<juce::MemoryBlock> levelsToUnseenAddresses()
{
    std::vector<juce::MemoryBlock> packets;
    for (int i = 0; i < 1000; ++i)
    {
        juce::MemoryOutputStream out;
        // The temporary string lives until the end of this statement, so its raw pointer stays
        // valid while the message is built. For i = 7 the address is
        // /audioProcessing/7/eq/mid_gain.
        Osc::writeMessage (messageWith (("/audioProcessing/" + juce::String (i) + "/eq/mid_gain").toRawUTF8(), {juce::OSCArgument (-3.5f)}), out);
        packets.push_back (out.getMemoryBlock());
    }
    return packets;
}

static void BM_OscDecodeUnseenAddresses (benchmark::State& state)
{
    const auto packets = levelsToUnseenAddresses();
    for (auto _ : state)
        for (auto& p : packets)
            benchmark::DoNotOptimize (Osc::readPacket (p.getData(), p.getSize()));
    reportPerMessage (state, packets.size());
}
BENCHMARK (BM_OscDecodeUnseenAddresses);

static void BM_LibloDecodeUnseenOscAddresses (benchmark::State& state)
{
    auto packets = levelsToUnseenAddresses();
    for (auto _ : state)
    {
        for (auto& p : packets)
        {
            int result = 0;
            auto* m = lo_message_deserialise (p.getData(), p.getSize(), &result);
            benchmark::DoNotOptimize (m);
            lo_message_free (m);
        }
    }
    reportPerMessage (state, packets.size());
}
BENCHMARK (BM_LibloDecodeUnseenOscAddresses);

// One message out through the connection, echoed back by the peer, read by the
// connection's reader thread, parsed and delivered on the message thread.
static void BM_OscTcpRoundTrip (benchmark::State& state)
{
    EchoPeer peer;
    Osc::TcpConnection::Settings settings;
    settings.port = peer.port;
    Osc::TcpConnection connection (settings);
    // accept() runs only after a successful connect, as it would otherwise block waiting for a
    // client.
    if (!connection.connect ("127.0.0.1", true) || !peer.accept())
    {
        state.SkipWithError ("no loopback connection");
        return;
    }

    // A plain int is enough: the callback runs on this thread, inside the dispatch call below.
    int received = 0;
    connection.messageReceived.connect ([&] (const juce::OSCMessage&)
                                        { ++received; });

    const auto message = messageWith ("/audio/mixer/3/gain", {juce::OSCArgument (-12.25f)});
    juce::MemoryOutputStream packet;
    // Encoded here only to learn the size; the frame on the wire is four bytes longer than the
    // packet.
    Osc::writeMessage (message, packet);
    const auto frameSize = packet.getDataSize() + 4;

    for (auto _ : state)
    {
        // Taken before sending, so that the wait below ends on this iteration's message. The wait
        // is a loop because a dispatched system message may be an unrelated one.
        const int before = received;
        connection.send (message);
        // Blocks this thread until the whole frame has arrived, so send() must get its bytes out
        // without help from the message loop.
        if (!peer.echo (frameSize))
        {
            state.SkipWithError ("peer lost");
            // Leaves the loop rather than the function, so that the disconnect below still runs.
            break;
        }
        while (received == before)
            juce::dispatchNextMessageOnSystemQueue (false);
    }
    state.SetItemsProcessed (state.iterations());
    connection.disconnect (-1, false);
}
// Wall-clock time, because much of a trip is spent waiting on the kernel and the reader thread,
// which this thread's CPU time leaves out.
BENCHMARK (BM_OscTcpRoundTrip)->UseRealTime();
