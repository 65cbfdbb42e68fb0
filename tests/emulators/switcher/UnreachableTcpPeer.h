#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace emulators
{
/** A switcher that cannot be reached: a port on 127.0.0.1 whose listener never takes a
    connection and whose queue is full, so the kernel drops every further connection request
    and a client's connect waits for its own time-out, as for a host that has gone off the
    network. No thread of its own. */
class UnreachableTcpPeer
{
public:
    /** Takes the port on a loopback address (a free one for 0): another loopback address
        can then stand for the same switcher where it answers. */
    explicit UnreachableTcpPeer (const char* loopbackAddress = "127.0.0.1", int wantedPort = 0)
    {
        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t)wantedPort);
        ::inet_pton (AF_INET, loopbackAddress, &address.sin_addr);
        socklen_t size = sizeof (address);
        if (listener < 0 || ::bind (listener, (sockaddr*)&address, sizeof (address)) != 0 || ::listen (listener, 0) != 0 || ::getsockname (listener, (sockaddr*)&address, &size) != 0)
            return;

        // Connections of its own fill the queue until one is no longer taken.
        for (int i = 0; i < 8; ++i)
        {
            const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0)
                return;
            fillers.push_back (fd);
            if (::connect (fd, (sockaddr*)&address, sizeof (address)) == 0)
                continue;
            pollfd p{fd, POLLOUT, 0};
            if (::poll (&p, 1, 100) == 0)
            {
                boundPort = ntohs (address.sin_port);
                return;
            }
        }
    }

    ~UnreachableTcpPeer()
    {
        for (auto fd : fillers)
            ::close (fd);
        if (listener >= 0)
            ::close (listener);
    }

    /** The port that takes no connection, 0 when the queue could not be filled. */
    int port() const { return boundPort; }

private:
    int listener = -1;
    int boundPort = 0;
    std::vector<int> fillers;
};
} // namespace emulators
