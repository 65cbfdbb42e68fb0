#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emulators
{
/** A plain TCP peer on 127.0.0.1 for transport tests: listens on a free port, accepts one
    client and exchanges raw bytes with it, so a test controls every byte and every pause
    on the stream (split headers, stalls, closes). Nagle is off, so each sendBytes call
    leaves as its own segment. */
class RawTcpPeer
{
public:
    RawTcpPeer();
    ~RawTcpPeer();

    /** Returns the port the peer listens on. */
    int getPort() const { return port; }

    /** Waits for the client to connect; false on time-out. */
    bool accept (int timeoutMs = 5000);

    /** Sends the bytes; false if the client is gone. */
    bool sendBytes (const std::vector<uint8_t>& bytes);

    /** Reads until count bytes have arrived or the time-out passes; returns what arrived. */
    std::vector<uint8_t> receiveBytes (size_t count, int timeoutMs = 5000);

    /** Returns whatever arrives within the time (for checking that nothing was sent). */
    std::vector<uint8_t> receiveFor (int ms);

    /** Returns true once the client has closed its end (waits at most timeoutMs). */
    bool waitForClose (int timeoutMs = 5000);

    /** Shrinks the peer's receive buffer so a client's sends block quickly when the peer
        does not read. Call before accept. */
    void useSmallReceiveBuffer();

    /** Closes the client connection (the listener stays). */
    void closeClient();

private:
    int listener = -1;
    int client = -1;
    int port = 0;
    bool smallBuffer = false;
};

/** Returns a frame as the switcher sends it: the packet's length as a signed 32-bit
    little-endian number, then the packet. */
std::vector<uint8_t> lengthPrefixedFrame (const std::vector<uint8_t>& packet);
} // namespace emulators
