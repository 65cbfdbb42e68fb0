#include "transport/osc/TcpConnection.h"

#include "sync/RetiredThreads.h"
#include "transport/osc/PacketCodec.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

// The longest single wait of a connect: bounds how late it notices that it should give up.
constexpr int connectSliceMs = 10;

// Opens a TCP socket to the host within timeoutMs (real time), asking giveUp between short
// waits; returns the blocking descriptor, or -1.
int openSocket (const juce::String& host, int port, int timeoutMs, int unacknowledgedLimitMs, const std::function<bool()>& giveUp)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* info = nullptr;
    if (::getaddrinfo (host.toRawUTF8(), juce::String (port).toRawUTF8(), &hints, &info) != 0 || info == nullptr)
        return -1;

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    int opened = -1;
    for (auto* i = info; i != nullptr && opened < 0; i = i->ai_next)
    {
        const int fd = ::socket (i->ai_family, i->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        bool ok = ::connect (fd, i->ai_addr, i->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS)
        {
            for (;;)
            {
                if (giveUp && giveUp())
                    break;
                const auto left = deadline - juce::Time::getMillisecondCounterHiRes();
                if (left <= 0)
                    break;
                const auto readiness = waitFor (fd, POLLOUT, juce::jmin (connectSliceMs, (int)std::ceil (left)));
                if (readiness == Readiness::timeout)
                    continue;
                int error = 0;
                socklen_t size = sizeof (error);
                ok = readiness == Readiness::ready && ::getsockopt (fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
                break;
            }
        }
        if (ok)
            opened = fd;
        else
            ::close (fd);
    }
    ::freeaddrinfo (info);
    if (opened < 0)
        return -1;

    // The framework's socket options, then blocking as its sockets were; every wait is a poll.
    const int bufferSize = 65536, on = 1;
    ::setsockopt (opened, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof (bufferSize));
    ::setsockopt (opened, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof (bufferSize));
    ::setsockopt (opened, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
    if (unacknowledgedLimitMs > 0)
    {
        const unsigned int limit = (unsigned int)unacknowledgedLimitMs;
        ::setsockopt (opened, IPPROTO_TCP, TCP_USER_TIMEOUT, &limit, sizeof (limit));
    }
    ::fcntl (opened, F_SETFL, ::fcntl (opened, F_GETFL) & ~O_NONBLOCK);
    return opened;
}
} // namespace

// Shutting the socket down wakes every wait on it at once; the descriptor itself closes
// only when the last user lets go, so no thread ever reads from a descriptor number that
// was reused.
struct TcpConnection::Link
{
    explicit Link (int descriptor)
        : fd (descriptor)
    {
    }
    ~Link() { ::close (fd); }

    void shutDown()
    {
        if (open.exchange (false))
            ::shutdown (fd, SHUT_RDWR);
    }

    const int fd;
    std::atomic<bool> open{true};
};

// What the reader and the connector hand to the message thread. It outlives the connection
// while one of them still runs; the connection cuts itself off in its destructor, after
// which what they post is only dropped with the queue.
struct TcpConnection::Inbox
{
    void post (Event event)
    {
        const std::lock_guard<std::mutex> hold (lock);
        events.push_back (std::move (event));
        if (owner != nullptr)
            owner->triggerAsyncUpdate();
    }

    std::mutex lock;
    std::vector<Event> events;   // under lock
    juce::uint64 generation = 0; // under lock; events of older generations are stale
    TcpConnection* owner = nullptr;
};

// Cuts the incoming stream of one socket into frames and packets. It touches only its own
// copies, the socket and the inbox, so it can be let go while it runs.
class TcpConnection::Reader : public juce::Thread
{
public:
    Reader (std::shared_ptr<Inbox> i, std::shared_ptr<Link> l, const Settings& s, bool noKeepAlive, juce::uint64 g)
        : juce::Thread ("OSC TCP Conn")
        , inbox (std::move (i))
        , link (std::move (l))
        , settings (s)
        , keepAliveOff (noKeepAlive)
        , generation (g)
    {
    }

    void run() override;

private:
    bool readFrame();
    bool readExactly (void* dest, size_t size);
    void readPacket (juce::MemoryBlock body);
    void post (int kind, decltype (Event::payload) payload = juce::MemoryBlock());

    const std::shared_ptr<Inbox> inbox;
    const std::shared_ptr<Link> link;
    const Settings settings;
    const bool keepAliveOff;
    const juce::uint64 generation;
};

// Opens a socket in the background and posts it; asked to stop, it gives up within one
// short wait (a name lookup that hangs is let go).
class TcpConnection::Connector : public juce::Thread
{
public:
    Connector (std::shared_ptr<Inbox> i, const juce::String& h, const Settings& s, juce::uint64 g)
        : juce::Thread ("OSC TCP Open")
        , inbox (std::move (i))
        , host (h)
        , settings (s)
        , attempt (g)
    {
    }

    void run() override
    {
        const int fd = openSocket (host, settings.port, settings.connectTimeoutMs, settings.unacknowledgedLimitMs, [this]
                                   { return threadShouldExit(); });
        if (settings.beforeHandOver)
            settings.beforeHandOver();
        if (fd >= 0)
            inbox->post (Event{openedEvent, juce::MemoryBlock(), attempt, std::make_shared<Link> (fd)});
        else if (!threadShouldExit())
            inbox->post (Event{openFailedEvent, juce::MemoryBlock(), attempt, nullptr});
    }

private:
    const std::shared_ptr<Inbox> inbox;
    const juce::String host;
    const Settings settings;
    const juce::uint64 attempt;
};

namespace
{
/** How long a connect in the background may take to notice it should stop: it looks every
    few milliseconds, so only a name lookup that hangs takes longer, and is let go. */
constexpr int connectorStopWaitMs = 500;
} // namespace

TcpConnection::TcpConnection()
    : TcpConnection (Settings{})
{
}

TcpConnection::TcpConnection (Settings s, Clock& c)
    : Connection (c)
    , settings (s)
    , clock (c)
    , inbox (std::make_shared<Inbox>())
{
    inbox->owner = this;
}

TcpConnection::~TcpConnection()
{
    stopDelivering();
    disconnect (-1, false);
}

void TcpConnection::stopDelivering()
{
    {
        const std::lock_guard<std::mutex> hold (inbox->lock);
        inbox->owner = nullptr;
    }
    cancelPendingUpdate();
}

bool TcpConnection::connect (const juce::String& host, bool noKeepAlive, const std::function<bool()>& giveUp)
{
    disconnect (-1, true);
    keepAliveOff = noKeepAlive;

    if (host.trim().isEmpty() || host == "0.0.0.0")
        return false;

    const int fd = openSocket (host, settings.port, settings.connectTimeoutMs, settings.unacknowledgedLimitMs, giveUp);
    if (fd < 0)
        return false;

    const std::lock_guard<std::mutex> hold (threadsLock);
    install (std::make_shared<Link> (fd));
    postEvent (connectedEvent);
    startReader();
    return true;
}

void TcpConnection::connectInBackground (const juce::String& host, bool noKeepAlive)
{
    disconnect (-1, true);
    keepAliveOff = noKeepAlive;

    if (host.trim().isEmpty() || host == "0.0.0.0")
    {
        postEvent (openFailedEvent);
        return;
    }

    juce::uint64 attempt = 0;
    {
        const std::lock_guard<std::mutex> hold (inbox->lock);
        attempt = inbox->generation;
    }
    const std::lock_guard<std::mutex> hold (threadsLock);
    connector = std::make_unique<Connector> (inbox, host, settings, attempt);
    connector->startThread();
}

void TcpConnection::stopConnector()
{
    stopOrLetGo (connector, connectorStopWaitMs);
}

void TcpConnection::install (std::shared_ptr<Link> link)
{
    const std::lock_guard<std::mutex> lock (socketLock);
    socket = std::move (link);
}

void TcpConnection::startReader()
{
    juce::uint64 generation = 0;
    {
        const std::lock_guard<std::mutex> hold (inbox->lock);
        generation = inbox->generation;
    }
    reader = std::make_unique<Reader> (inbox, currentLink(), settings, keepAliveOff, generation);
    reader->startThread();
}

void TcpConnection::disconnect (int timeoutMs, bool notifyStatus)
{
    {
        const std::lock_guard<std::mutex> hold (threadsLock);
        close (timeoutMs);
    }
    if (notifyStatus)
        statusChanged (disconnected);
}

void TcpConnection::disconnectIfCurrent (juce::uint64 eventGeneration)
{
    {
        const std::lock_guard<std::mutex> hold (threadsLock);
        {
            // A worker's connect may have replaced the link since the event was posted.
            const std::lock_guard<std::mutex> events (inbox->lock);
            if (inbox->generation != eventGeneration)
                return;
        }
        close (-1);
    }
    statusChanged (disconnected);
}

void TcpConnection::close (int timeoutMs)
{
    stopConnector();
    if (reader != nullptr)
        reader->signalThreadShouldExit();
    if (auto link = currentLink())
        link->shutDown();
    stopOrLetGo (reader, timeoutMs < 0 ? settings.readerStopWaitMs : timeoutMs);

    {
        std::lock_guard<std::mutex> lock (socketLock);
        socket.reset();
    }

    cancelPendingUpdate();
    {
        const std::lock_guard<std::mutex> hold (inbox->lock);
        inbox->events.clear();
        ++inbox->generation;
    }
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
void TcpConnection::Reader::run()
{
    // Silence for the length of the idle waits sends a keep-alive. The reader waits for it
    // in one wait, not in slices: a disconnect shuts the socket down, which ends the wait.
    const auto quietMs = (double)std::max (1, settings.idleWaitsBeforeKeepAlive) * std::max (1, settings.socketWaitMs);
    auto keepAliveDue = juce::Time::getMillisecondCounterHiRes() + quietMs;

    while (!threadShouldExit())
    {
        if (!link->open)
            break;

        const auto left = keepAliveDue - juce::Time::getMillisecondCounterHiRes();
        const auto readiness = left > 0 ? waitFor (link->fd, POLLIN, (int)std::ceil (left)) : Readiness::timeout;
        if (readiness == Readiness::error)
        {
            link->shutDown();
            break;
        }
        if (readiness == Readiness::ready)
        {
            if (!readFrame())
            {
                link->shutDown();
                break;
            }
            keepAliveDue = juce::Time::getMillisecondCounterHiRes() + quietMs;
            continue;
        }
        if (juce::Time::getMillisecondCounterHiRes() < keepAliveDue)
            continue; // woken early
        keepAliveDue = juce::Time::getMillisecondCounterHiRes() + quietMs;
        if (!keepAliveOff)
            post (keepAliveEvent);
    }
    post (readerEndedEvent);
}

bool TcpConnection::Reader::readFrame()
{
    juce::uint8 header[4];
    if (!readExactly (header, sizeof (header)))
        return false;

    const auto n = (juce::int32)juce::ByteOrder::littleEndianInt (header);
    if (n <= 0)
        return true; // keep-alive
    if (n > settings.maxFrameSize)
        return false;

    juce::MemoryBlock body ((size_t)n, true);
    // A frame cut short leaves the stream without a frame boundary, so the connection ends.
    if (!readExactly (body.getData(), body.getSize()))
        return false;

    readPacket (std::move (body));
    return true;
}

bool TcpConnection::Reader::readExactly (void* dest, size_t size)
{
    auto* bytes = static_cast<char*> (dest);
    const int attemptsReset = std::max (0, settings.stalledWaitsBeforeGivingUp - 1);
    int attemptsLeft = attemptsReset;
    size_t got = 0;

    while (got < size)
    {
        if (threadShouldExit())
            return false;

        const auto n = ::recv (link->fd, bytes + got, std::min (size - got, maxReadChunk), MSG_DONTWAIT);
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

        const auto readiness = waitFor (link->fd, POLLIN, settings.socketWaitMs);
        if (readiness == Readiness::error)
            return false;
        if (readiness == Readiness::timeout && --attemptsLeft < 0)
            return false;
    }
    return true;
}

void TcpConnection::Reader::readPacket (juce::MemoryBlock body)
{
    try
    {
        auto element = Osc::readPacket (body.getData(), body.getSize());
        if (element.isMessage())
            post (messageEvent, element.getMessage());
        else
            post (bundleEvent, element.getBundle());
    }
    catch (const juce::OSCException&)
    {
        post (rawPacketEvent, std::move (body));
    }
}

void TcpConnection::Reader::post (int kind, decltype (Event::payload) payload)
{
    if (settings.beforeHandOver)
        settings.beforeHandOver();
    inbox->post (Event{kind, std::move (payload), generation});
}

void TcpConnection::postEvent (int kind)
{
    juce::uint64 generation = 0;
    {
        const std::lock_guard<std::mutex> hold (inbox->lock);
        generation = inbox->generation;
    }
    inbox->post (Event{kind, juce::MemoryBlock(), generation});
}

//==============================================================================
void TcpConnection::handleAsyncUpdate()
{
    std::vector<Event> taken;
    {
        const std::lock_guard<std::mutex> hold (inbox->lock);
        taken.swap (inbox->events);
    }

    for (auto& event : taken)
    {
        {
            // A slot may have disconnected or reconnected: what follows is stale.
            const std::lock_guard<std::mutex> hold (inbox->lock);
            if (event.generation != inbox->generation)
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
            bool reading = false;
            {
                const std::lock_guard<std::mutex> hold (threadsLock);
                reading = reader != nullptr && reader->isThreadRunning();
            }
            static const char keepAlive[4] = {0, 0, 0, 0};
            if (link != nullptr && link->open && reading && sendAll (keepAlive, sizeof (keepAlive)))
                break;
            disconnectIfCurrent (event.generation);
            return;
        }
        case readerEndedEvent:
            disconnectIfCurrent (event.generation);
            return;
        case openedEvent:
        {
            // The connector posted this as its last step.
            const std::lock_guard<std::mutex> hold (threadsLock);
            stopConnector();
            install (std::move (event.link));
            startReader();
        }
            statusChanged (connected);
            break;
        case openFailedEvent:
        {
            const std::lock_guard<std::mutex> hold (threadsLock);
            stopConnector();
        }
            openFailed();
            break;
        default:
            break;
        }
    }
}
} // namespace Osc
