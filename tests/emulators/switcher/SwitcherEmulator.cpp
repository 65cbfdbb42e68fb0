/*
 * Answers discovery broadcasts over UDP and presence pings over TCP, both from one worker thread.
 * The constructor opens the sockets and starts the worker, which polls in rounds of at most 20 ms
 * until the destructor stops it. Setters called from other threads change the reply's fields, the
 * faults and the client list; one mutex guards the fields and the list, while counters and fault
 * switches are atomic. A fault is applied at the moment of answering, after the request was
 * counted.
 */
#include "SwitcherEmulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emulators
{
namespace
{
sockaddr_in addressOf (const juce::String& dotted, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons ((uint16_t)port);
    ::inet_pton (AF_INET, dotted.toRawUTF8(), &a.sin_addr);
    return a;
}

// Returns a descriptor the caller must close, or -1 with nothing left open. Port 0 lets the kernel
// choose. Reuse has to be set before the bind to have any effect on it.
int boundSocket (int type, const juce::String& address, int port, bool reuse)
{
    // Non-blocking: the emulator's one thread polls everything and must never wait in a call.
    const int fd = ::socket (AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    if (reuse)
        ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
    auto a = addressOf (address, port);
    if (::bind (fd, (const sockaddr*)&a, sizeof (a)) != 0)
    {
        ::close (fd);
        return -1;
    }
    return fd;
}

int boundPort (int fd)
{
    sockaddr_in a{};
    socklen_t size = sizeof (a);
    return ::getsockname (fd, (sockaddr*)&a, &size) == 0 ? ntohs (a.sin_port) : 0;
}

// Resetting to -1 makes a second call harmless and keeps the "fd >= 0" tests elsewhere truthful.
void closeFd (int& fd)
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
}

bool isLoopback (const sockaddr_in& a)
{
    return (ntohl (a.sin_addr.s_addr) >> 24) == 127;
}
} // namespace

SwitcherEmulator::SwitcherEmulator (Options o)
    : options (std::move (o))
{
    bool ok = true;
    if (options.discoveryPort != 0)
    {
        // Broadcasts to the loopback network arrive on sockets bound to its broadcast
        // address; every emulated switcher binds one, so each gets its own copy.
        discoveryIn = boundSocket (SOCK_DGRAM, "127.255.255.255", options.discoveryPort, true);
        // A datagram carries the port its socket is bound to, so replies sent here come from the
        // discovery port, while those sent from the next socket come from a port the kernel
        // picked.
        discoveryOut = boundSocket (SOCK_DGRAM, options.address, options.discoveryPort, true);
        wrongPortOut = boundSocket (SOCK_DGRAM, options.address, 0, false);
        ok = discoveryIn >= 0 && discoveryOut >= 0 && wrongPortOut >= 0;
    }

    presenceListener = boundSocket (SOCK_STREAM, options.address, options.presencePort, true);
    ok = ok && presenceListener >= 0 && ::listen (presenceListener, 8) == 0;
    // Read back because the requested port may be 0; setPresenceFault needs the real number to
    // bind the same port again.
    presencePort = presenceListener >= 0 ? boundPort (presenceListener) : 0;

    ready = ok;
    if (ok)
        worker = std::thread ([this]
                              { run(); });
}

SwitcherEmulator::~SwitcherEmulator()
{
    stopping = true;
    // The worker uses these descriptors, so it must have ended before they are closed. It was
    // never started when a socket failed to open.
    if (worker.joinable())
        worker.join();
    closePresenceClients();
    closeFd (hangFiller);
    closeFd (presenceListener);
    closeFd (discoveryIn);
    closeFd (discoveryOut);
    closeFd (wrongPortOut);
}

void SwitcherEmulator::setPresenceFault (PresenceFault f)
{
    std::lock_guard<std::mutex> guard (lock);
    // Set before the listener is replaced, under the lock: the worker then leaves the new listener
    // alone and never accepts the filler connection out of its queue.
    presenceFault = f;
    if (f != PresenceFault::hangConnect)
        return;

    // A listener that never accepts, with a backlog of 0 already filled by one connection:
    // the kernel then drops further connection requests, so their connects never complete.
    closePresenceClients();
    closeFd (presenceListener);
    presenceListener = boundSocket (SOCK_STREAM, options.address, presencePort, true);
    if (presenceListener < 0)
        return;
    ::listen (presenceListener, 0);
    // Non-blocking, so the connect returns at once. The descriptor is kept because closing it
    // would end the connection that fills the queue.
    hangFiller = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    auto a = addressOf (options.address, presencePort);
    ::connect (hangFiller, (const sockaddr*)&a, sizeof (a));
}

void SwitcherEmulator::setName (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (lock);
    options.name = name;
}

void SwitcherEmulator::setUpdateMode (const juce::String& mode)
{
    std::lock_guard<std::mutex> guard (lock);
    options.updateMode = mode;
}

void SwitcherEmulator::setSerialNumber (const juce::String& serial)
{
    std::lock_guard<std::mutex> guard (lock);
    options.serialNumber = serial;
}

void SwitcherEmulator::dropPresenceConnections()
{
    std::lock_guard<std::mutex> guard (lock);
    closePresenceClients();
}

void SwitcherEmulator::setSoftwareVersion (const juce::String& version)
{
    std::lock_guard<std::mutex> guard (lock);
    options.softwareVersion = version;
}

juce::String SwitcherEmulator::replyText() const
{
    // The mutex is not recursive, so a caller must not already hold it.
    std::lock_guard<std::mutex> guard (lock);
    juce::XmlElement root ("zantor");
    root.setAttribute ("name", options.name);
    root.setAttribute ("serial_no", options.serialNumber);
    root.setAttribute ("sw_version", options.softwareVersion);
    if (options.updateMode.isNotEmpty())
        root.setAttribute ("updateMode", options.updateMode);
    if (options.simulator)
        root.setAttribute ("simulator", "1");
    return root.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

void SwitcherEmulator::run()
{
    while (!stopping)
    {
        // Rebuilt each round, since setters may close clients or replace the listener in between.
        // The lock is released before the poll, so a setter does not wait for the time-out.
        std::vector<pollfd> fds;
        {
            std::lock_guard<std::mutex> guard (lock);
            if (discoveryIn >= 0)
                fds.push_back ({discoveryIn, POLLIN, 0});
            // A listener with a connection waiting is always readable; polling it without
            // accepting would make every poll return at once.
            if (presenceListener >= 0 && presenceFault != PresenceFault::hangConnect)
                fds.push_back ({presenceListener, POLLIN, 0});
            for (auto fd : presenceClients)
                fds.push_back ({fd, POLLIN, 0});
        }
        if (::poll (fds.data(), (nfds_t)fds.size(), 20) <= 0)
            continue;

        for (const auto& p : fds)
        {
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            if (p.fd == discoveryIn)
                answerBroadcast();
        }
        // Runs after any wake-up and ignores the poll's results: the sockets may have changed
        // since, so it tries the current ones under the lock without blocking.
        servePresence();
    }
}

void SwitcherEmulator::answerBroadcast()
{
    char buffer[256];
    sockaddr_in sender{};
    socklen_t size = sizeof (sender);
    const auto got = ::recvfrom (discoveryIn, buffer, sizeof (buffer), MSG_DONTWAIT, (sockaddr*)&sender, &size);
    // Only the exact text from a loopback sender counts; anything else is dropped uncounted. Each
    // call reads one datagram, and a further one keeps the socket readable for the next round.
    if (got <= 0 || !isLoopback (sender) || juce::String::fromUTF8 (buffer, (int)got) != "VelkBroadcast")
        return;
    ++broadcasts;

    std::string reply = replyText().toStdString();
    int out = discoveryOut;
    int copies = 1;
    switch (discoveryFault.load())
    {
    case DiscoveryFault::silent:
        return;
    case DiscoveryFault::notXml:
        reply = "name=ZANTOR serial_no=" + options.serialNumber.toStdString();
        break;
    case DiscoveryFault::repeated:
        copies = 2;
        break;
    case DiscoveryFault::oversized:
        reply.append (3100, ' ');
        break;
    case DiscoveryFault::wrongPort:
        out = wrongPortOut;
        break;
    case DiscoveryFault::empty:
        reply.clear();
        break;
    case DiscoveryFault::deepNesting:
        reply.clear();
        for (int i = 0; i < 200; ++i)
            reply += "<a>";
        break;
    case DiscoveryFault::badUtf8:
        reply = "<zantor name=\"\xC3\x28\xFF\"/>";
        break;
    case DiscoveryFault::instruction:
        // Opens up the self-closed root: <zantor name="A"/> becomes <zantor
        // name="A"><?x?>b</zantor>.
        if (reply.size() > 2 && reply.compare (reply.size() - 2, 2, "/>") == 0)
            reply = reply.substr (0, reply.size() - 2) + "><?x?>b</zantor>";
        break;
    case DiscoveryFault::none:
        break;
    }

    // With an empty reply this still sends a datagram, of zero length, which UDP allows.
    for (int i = 0; i < copies; ++i)
        ::sendto (out, reply.data(), reply.size(), MSG_DONTWAIT, (const sockaddr*)&sender, size);
}

void SwitcherEmulator::servePresence()
{
    std::lock_guard<std::mutex> guard (lock);
    if (presenceListener >= 0 && presenceFault != PresenceFault::hangConnect)
    {
        sockaddr_in peer{};
        socklen_t size = sizeof (peer);
        for (;;)
        {
            const int client = ::accept4 (presenceListener, (sockaddr*)&peer, &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client < 0)
                break;
            if (!isLoopback (peer))
            {
                ::close (client);
                continue;
            }
            const int on = 1;
            ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
            presenceClients.push_back (client);
            ++presenceAccepted;
        }
    }

    for (auto it = presenceClients.begin(); it != presenceClients.end();)
    {
        char buffer[64];
        const auto got = ::recv (*it, buffer, sizeof (buffer), MSG_DONTWAIT);
        // 0 means the client closed its end. EAGAIN only means it has sent nothing yet, so it
        // stays in the list.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
        {
            ::close (*it);
            it = presenceClients.erase (it);
            continue;
        }
        if (got > 0)
        {
            // TCP may join several 5-byte pings in one read: 10 bytes count as 2 and get two
            // answers. A read of under 5 bytes counts as 1.
            const int count = std::max (1, (int)got / 5);
            pings += count;
            const auto fault = presenceFault.load();
            if (fault == PresenceFault::closeOnPing)
            {
                ::close (*it);
                it = presenceClients.erase (it);
                continue;
            }
            for (int i = 0; i < count; ++i)
            {
                // The 5 bytes are the four letters and the closing nul. MSG_NOSIGNAL matters
                // because writing to a connection the client has closed would otherwise raise
                // SIGPIPE and end the process. The silent fault matches neither branch, so nothing
                // is sent.
                if (fault == PresenceFault::none)
                    ::send (*it, "pong", 5, MSG_NOSIGNAL | MSG_DONTWAIT);
                else if (fault == PresenceFault::shortAnswer)
                    ::send (*it, "po", 2, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        ++it;
    }
}

// Call it with the lock held, or once the worker has been joined, as the destructor does.
void SwitcherEmulator::closePresenceClients()
{
    for (auto fd : presenceClients)
        ::close (fd);
    presenceClients.clear();
}
} // namespace emulators
