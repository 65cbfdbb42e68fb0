#include "transport/osc/TcpConnection.h"

#include "transport/osc/PacketCodec.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <poll.h>
#include <sys/socket.h>

namespace Osc
{
namespace
{
constexpr size_t maxReadChunk = 65536;

enum class Readiness
{
    ready,
    timeout,
    error
};

// Waits for the socket to become readable or writable. A hang-up counts as ready: the
// next read or send reports it.
Readiness waitFor (int fd, short what, int timeoutMs)
{
    pollfd p{fd, what, 0};
    for (;;)
    {
        const auto r = ::poll (&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Readiness::error;
        if (r == 0)
            return Readiness::timeout;
        if ((p.revents & (POLLERR | POLLNVAL)) != 0)
            return Readiness::error;
        return Readiness::ready;
    }
}
} // namespace

// The socket, shared by the reader, the senders and disconnect. Shutting it down wakes
// every wait on it at once; the descriptor itself closes only when the last user lets
// go, so no thread ever reads from a descriptor number that was reused.
struct TcpConnection::Link
{
    explicit Link (std::unique_ptr<juce::StreamingSocket> s)
        : socket (std::move (s))
        , fd (socket->getRawSocketHandle())
    {
    }

    void shutDown()
    {
        if (open.exchange (false))
            ::shutdown (fd, SHUT_RDWR);
    }

    std::unique_ptr<juce::StreamingSocket> socket;
    const int fd;
    std::atomic<bool> open{true};
};

TcpConnection::TcpConnection()
    : TcpConnection (Settings{})
{
}

TcpConnection::TcpConnection (Settings s, Clock& c)
    : Connection (c)
    , juce::Thread ("OSC TCP Conn")
    , settings (s)
    , clock (c)
{
}

TcpConnection::~TcpConnection()
{
    disconnect (2000, false);
    // The reader holds no lock and wakes within one socket wait, so this is short.
    waitForThreadToExit (-1);
}

bool TcpConnection::connect (const juce::String& host, bool noKeepAlive)
{
    disconnect (-1, true);
    keepAliveOff = noKeepAlive;

    if (host.trim().isEmpty() || host == "0.0.0.0")
        return false;

    auto streamingSocket = std::make_unique<juce::StreamingSocket>();
    if (!streamingSocket->connect (host, settings.port, settings.connectTimeoutMs))
        return false;

    auto link = std::make_shared<Link> (std::move (streamingSocket));
    {
        std::lock_guard<std::mutex> lock (socketLock);
        socket = link;
    }
    {
        std::lock_guard<std::mutex> lock (eventLock);
        readerGeneration = generation;
    }
    postEvent (connectedEvent);
    startThread();
    return true;
}

void TcpConnection::disconnect (int timeoutMs, bool notifyStatus)
{
    signalThreadShouldExit();
    if (auto link = currentLink())
        link->shutDown();
    notify();
    waitForThreadToExit (timeoutMs);

    {
        std::lock_guard<std::mutex> lock (socketLock);
        socket.reset();
    }

    cancelPendingUpdate();
    {
        std::lock_guard<std::mutex> lock (eventLock);
        events.clear();
        ++generation;
    }

    if (notifyStatus)
        statusChanged (disconnected);
    keepAliveOff = false;
}

bool TcpConnection::isConnected() const
{
    auto link = currentLink();
    return link != nullptr && link->open;
}

std::shared_ptr<TcpConnection::Link> TcpConnection::currentLink() const
{
    std::lock_guard<std::mutex> lock (socketLock);
    return socket;
}

//==============================================================================
bool TcpConnection::send (const juce::OSCMessage& message)
{
    logMessage (message, true);
    juce::MemoryOutputStream frame (256);
    frame.writeInt (0); // the length, filled in once the packet is written
    return writeMessage (message, frame) && sendFramed (frame);
}

bool TcpConnection::send (const juce::OSCBundle& bundle)
{
    logBundle (bundle, true);
    juce::MemoryOutputStream frame (256);
    frame.writeInt (0);
    return writeBundle (bundle, frame) && sendFramed (frame);
}

bool TcpConnection::sendFramed (juce::MemoryOutputStream& frame)
{
    const auto total = frame.getDataSize();
    if (total < 4 || total - 4 > (size_t)std::numeric_limits<juce::int32>::max())
        return false;
    if (!(frame.setPosition (0) && frame.writeInt ((int)(total - 4)) && frame.setPosition ((juce::int64)total)))
        return false;
    return sendAll (frame.getData(), total);
}

int TcpConnection::sendRaw (const void* data, int count)
{
    if (count < 0 || !sendAll (data, (size_t)count))
        return -1;
    return count;
}

bool TcpConnection::sendAll (const void* data, size_t size)
{
    std::lock_guard<std::mutex> lock (writeLock);
    auto link = currentLink();
    if (link == nullptr || !link->open)
        return false;

    auto* bytes = static_cast<const char*> (data);
    size_t sent = 0;
    const auto deadline = clock.monotonicMs() + settings.sendTimeoutMs;
    while (sent < size)
    {
        const auto n = ::send (link->fd, bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
        {
            sent += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            const auto left = deadline - clock.monotonicMs();
            if (left > 0 && waitFor (link->fd, POLLOUT, (int)std::ceil (left)) == Readiness::ready)
                continue;
        }
        // Part of a frame may be out, or the peer stopped taking bytes: the stream can no
        // longer be trusted, so the connection ends (the reader then reports it).
        link->shutDown();
        return false;
    }
    return true;
}

//==============================================================================
void TcpConnection::run()
{
    const int idleReset = std::max (0, settings.idleWaitsBeforeKeepAlive - 1);
    int idle = idleReset;

    while (!threadShouldExit())
    {
        auto link = currentLink();
        if (link == nullptr || !link->open)
            break;

        const auto readiness = waitFor (link->fd, POLLIN, settings.socketWaitMs);
        if (readiness == Readiness::error)
        {
            link->shutDown();
            break;
        }
        if (readiness == Readiness::ready)
        {
            idle = idleReset;
            if (!readFrame (*link))
            {
                link->shutDown();
                break;
            }
            continue;
        }
        if (--idle < 0)
        {
            idle = idleReset;
            if (!keepAliveOff)
                postEvent (keepAliveEvent);
        }
        wait (1);
    }
    postEvent (readerEndedEvent);
}

bool TcpConnection::readFrame (Link& link)
{
    juce::uint8 header[4];
    if (!readExactly (link, header, sizeof (header)))
        return false;

    const auto n = (juce::int32)juce::ByteOrder::littleEndianInt (header);
    if (n <= 0)
        return true; // keep-alive
    if (n > settings.maxFrameSize)
        return false;

    juce::MemoryBlock body ((size_t)n, true);
    // A frame cut short leaves the stream without a frame boundary, so the connection ends.
    if (!readExactly (link, body.getData(), body.getSize()))
        return false;

    readPacket (std::move (body));
    return true;
}

bool TcpConnection::readExactly (Link& link, void* dest, size_t size)
{
    auto* bytes = static_cast<char*> (dest);
    const int attemptsReset = std::max (0, settings.stalledWaitsBeforeGivingUp - 1);
    int attemptsLeft = attemptsReset;
    size_t got = 0;

    while (got < size)
    {
        if (threadShouldExit())
            return false;

        const auto n = ::recv (link.fd, bytes + got, std::min (size - got, maxReadChunk), MSG_DONTWAIT);
        if (n > 0)
        {
            got += (size_t)n;
            attemptsLeft = attemptsReset;
            continue;
        }
        if (n == 0)
            return false; // closed by the peer or shut down by us
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;

        const auto readiness = waitFor (link.fd, POLLIN, settings.socketWaitMs);
        if (readiness == Readiness::error)
            return false;
        if (readiness == Readiness::timeout && --attemptsLeft < 0)
            return false;
    }
    return true;
}

void TcpConnection::readPacket (juce::MemoryBlock body)
{
    try
    {
        auto element = Osc::readPacket (body.getData(), body.getSize());
        if (element.isMessage())
            postEvent (messageEvent, element.getMessage());
        else
            postEvent (bundleEvent, element.getBundle());
    }
    catch (const juce::OSCException&)
    {
        postEvent (rawPacketEvent, std::move (body));
    }
}

void TcpConnection::postEvent (int kind, decltype (Event::payload) payload)
{
    {
        std::lock_guard<std::mutex> lock (eventLock);
        // Events of the connect itself carry the new generation; the reader's carry its own.
        const auto eventGeneration = kind == connectedEvent ? generation : readerGeneration;
        events.push_back (Event{kind, std::move (payload), eventGeneration});
    }
    triggerAsyncUpdate();
}

//==============================================================================
void TcpConnection::handleAsyncUpdate()
{
    std::vector<Event> taken;
    {
        std::lock_guard<std::mutex> lock (eventLock);
        taken.swap (events);
    }

    for (auto& event : taken)
    {
        {
            // A slot may have disconnected or reconnected: what follows is stale.
            std::lock_guard<std::mutex> lock (eventLock);
            if (event.generation != generation)
                continue;
        }

        switch (event.kind)
        {
        case connectedEvent:
            statusChanged (connected);
            break;
        case socketLostEvent:
            statusChanged (disconnected);
            break;
        case rawPacketEvent:
            rawPacketReceived (std::get<juce::MemoryBlock> (event.payload));
            break;
        case messageEvent:
            messageReceived (std::get<juce::OSCMessage> (event.payload));
            break;
        case bundleEvent:
            bundleReceived (std::get<juce::OSCBundle> (event.payload));
            break;
        case keepAliveEvent:
        {
            auto link = currentLink();
            static const char keepAlive[4] = {0, 0, 0, 0};
            if (link != nullptr && link->open && isThreadRunning() && sendAll (keepAlive, sizeof (keepAlive)))
                break;
            disconnect (-1, true);
            return;
        }
        case readerEndedEvent:
            disconnect (-1, true);
            return;
        default:
            break;
        }
    }
}
} // namespace Osc
