#pragma once

#include "emulators/osc/RawTcpPeer.h"
#include "transport/osc/PacketCodec.h"
#include "transport/osc/TcpConnection.h"

#include <vector>

namespace osc_test
{
using Bytes = std::vector<uint8_t>;

/** Returns the OSC bytes of a message, written by our codec. */
inline Bytes packetOf (const juce::OSCMessage& message)
{
    juce::MemoryOutputStream out;
    Osc::writeMessage (message, out);
    auto* data = static_cast<const uint8_t*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

/** Returns the OSC bytes of a bundle, written by our codec. */
inline Bytes packetOf (const juce::OSCBundle& bundle)
{
    juce::MemoryOutputStream out;
    Osc::writeBundle (bundle, out);
    auto* data = static_cast<const uint8_t*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

/** Returns a message with the given arguments. */
inline juce::OSCMessage messageWith (const char* address, std::initializer_list<juce::OSCArgument> args = {})
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (auto& a : args)
        m.addArgument (a);
    return m;
}

/** A framework logger that keeps its lines. */
class LineSink : public juce::Logger
{
public:
    explicit LineSink (juce::StringArray& target)
        : lines (target)
    {
    }
    void logMessage (const juce::String& line) override { lines.add (line); }

private:
    juce::StringArray& lines;
};

/** Returns the bytes joined. */
inline Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

/** Returns the settings of a connection to the peer with waits shortened to milliseconds. */
inline Osc::TcpConnection::Settings fastSettings (int port)
{
    Osc::TcpConnection::Settings s;
    s.port = port;
    s.connectTimeoutMs = 2000;
    s.socketWaitMs = 5;
    s.sendTimeoutMs = 2000;
    return s;
}
} // namespace osc_test
