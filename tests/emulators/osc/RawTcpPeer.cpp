/*
 * Plays one end of a TCP connection on the loopback interface with plain sockets. The constructor
 * listens on a port the system picks, accept takes one client at a time, and sending and receiving
 * then work on that client. The timed receive loops fix a deadline once and poll for the time
 * left, so data arriving in pieces does not stretch the wait.
 */
#include "emulators/osc/RawTcpPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emulators
{
namespace
{
using SteadyClock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time-out as no limit. Fractions are cut, so 0.9 ms
// left gives 0.
int msLeft (SteadyClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - SteadyClock::now()).count();
    return left > 0 ? (int)left : 0;
}

// Also true on hang-up or error, so the recv that follows gets to see the end of the stream.
bool waitReadable (int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll (&p, 1, ms) > 0;
}
} // namespace

RawTcpPeer::RawTcpPeer()
{
    listener = ::socket (AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof (addr);
    if (::bind (listener, (sockaddr*)&addr, sizeof (addr)) == 0 && ::listen (listener, 4) == 0 && ::getsockname (listener, (sockaddr*)&addr, &len) == 0)
        port = ntohs (addr.sin_port);
}

RawTcpPeer::~RawTcpPeer()
{
    closeClient();
    if (listener >= 0)
        ::close (listener);
}

// Accepted sockets take their buffer size from the listener, so call this before the client
// connects.
void RawTcpPeer::useSmallReceiveBuffer()
{
    smallBuffer = true;
    const int size = 4096;
    ::setsockopt (listener, SOL_SOCKET, SO_RCVBUF, &size, sizeof (size));
}

bool RawTcpPeer::accept (int timeoutMs)
{
    if (listener < 0 || !waitReadable (listener, timeoutMs))
        return false;
    // The old client is dropped only once a new one is waiting; a call that times out leaves it
    // connected.
    closeClient();
    client = ::accept (listener, nullptr, nullptr);
    if (client < 0)
        return false;
    const int one = 1;
    ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
    return true;
}

bool RawTcpPeer::sendBytes (const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (client >= 0 && sent < bytes.size())
    {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a closed
        // connection an error return instead of a SIGPIPE.
        const auto n = ::send (client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += (size_t)n;
    }
    return client >= 0;
}

std::vector<uint8_t> RawTcpPeer::receiveBytes (size_t count, int timeoutMs)
{
    std::vector<uint8_t> bytes;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds (timeoutMs);
    uint8_t buffer[65536];
    while (client >= 0 && bytes.size() < count && waitReadable (client, msLeft (deadline)))
    {
        // Asks for no more than is still missing, so surplus bytes stay in the socket for the next
        // call.
        const auto n = ::recv (client, buffer, std::min (sizeof (buffer), count - bytes.size()), 0);
        if (n <= 0)
            break;
        bytes.insert (bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

std::vector<uint8_t> RawTcpPeer::receiveFor (int ms)
{
    std::vector<uint8_t> bytes;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds (ms);
    uint8_t buffer[4096];
    while (client >= 0 && waitReadable (client, msLeft (deadline)))
    {
        const auto n = ::recv (client, buffer, sizeof (buffer), MSG_DONTWAIT);
        if (n <= 0)
            break;
        bytes.insert (bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

bool RawTcpPeer::waitForClose (int timeoutMs)
{
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds (timeoutMs);
    uint8_t buffer[4096];
    while (client >= 0 && waitReadable (client, msLeft (deadline)))
    {
        const auto n = ::recv (client, buffer, sizeof (buffer), MSG_DONTWAIT);
        // Data still arriving is read and discarded. 0 is an orderly close, and errors such as
        // ECONNRESET count as closed too.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return true;
    }
    return false;
}

void RawTcpPeer::closeClient()
{
    if (client >= 0)
        ::close (client);
    client = -1;
}

std::vector<uint8_t> lengthPrefixedFrame (const std::vector<uint8_t>& packet)
{
    const auto n = (uint32_t)packet.size();
    std::vector<uint8_t> frame (packet.size() + 4);
    // Least significant byte first: a 300-byte packet is prefixed with 0x2C 0x01 0x00 0x00.
    for (int i = 0; i < 4; ++i)
        frame[(size_t)i] = (uint8_t)(n >> (8 * i));
    std::copy (packet.begin(), packet.end(), frame.begin() + 4);
    return frame;
}
} // namespace emulators
