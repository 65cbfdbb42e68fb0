#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace emulators
{
/** A switcher that has gone quiet: it takes TCP connections on 127.0.0.1 and never sends a
    byte, so a client's handshake waits for its own time-out. Counts the connections it took
    and how many of them the client has closed. Any thread. */
class QuietTcpPeer
{
public:
    QuietTcpPeer()
    {
        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t size = sizeof (address);
        if (listener < 0 || ::bind (listener, (sockaddr*)&address, sizeof (address)) != 0 || ::listen (listener, 8) != 0 || ::getsockname (listener, (sockaddr*)&address, &size) != 0)
            return;
        boundPort = ntohs (address.sin_port);
        worker = std::thread ([this]
                              { serve(); });
    }

    ~QuietTcpPeer()
    {
        stopping = true;
        if (worker.joinable())
            worker.join();
        for (auto fd : accepted)
            ::close (fd);
        if (listener >= 0)
            ::close (listener);
    }

    /** The port it listens on, 0 when it could not listen. */
    int port() const { return boundPort; }
    /** Connections taken so far. */
    int connectionsTaken() const { return taken.load(); }
    /** Connections the client has closed (end of stream seen). */
    int connectionsClosed() const { return closed.load(); }

private:
    void serve()
    {
        while (!stopping)
        {
            std::vector<pollfd> fds{{listener, POLLIN, 0}};
            for (auto fd : accepted)
                fds.push_back ({fd, POLLIN, 0});
            if (::poll (fds.data(), fds.size(), 20) <= 0)
                continue;
            if ((fds[0].revents & POLLIN) != 0)
            {
                const int fd = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0)
                {
                    accepted.push_back (fd);
                    ++taken;
                }
            }
            for (size_t i = 1; i < fds.size(); ++i)
            {
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                char bytes[512];
                if (::recv (fds[i].fd, bytes, sizeof (bytes), 0) <= 0)
                {
                    // Closed by the client: counted once, then no longer watched.
                    ++closed;
                    ::close (fds[i].fd);
                    accepted.erase (std::find (accepted.begin(), accepted.end(), fds[i].fd));
                }
            }
        }
    }

    int listener = -1;
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> taken{0};
    std::atomic<int> closed{0};
    std::vector<int> accepted; // the worker's
    std::thread worker;
};
} // namespace emulators
