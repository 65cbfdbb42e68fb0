#include "switcher/ZantorOscMetersClient.h"

#include "sync/ThreadChecks.h"

namespace
{
bool readMask (juce::InputStream& input, uint64_t& mask)
{
    const auto left = input.getTotalLength() - input.getPosition();
    if (left < 4)
        return false;
    mask = left >= 8 ? (uint64_t)input.readInt64() : 0;
    return true;
}

bool readEntry (juce::InputStream& input, ZantorMeters::Entry& entry)
{
    return readLevelPair (input, entry.pairs[0]) && readLevelPair (input, entry.pairs[1]);
}
} // namespace

ZantorOscMetersClient::ZantorOscMetersClient (Osc::TcpConnection::Settings settings, Clock& clock)
    : juce::TimeSliceThread ("ZantorOscMetersClient")
    , connection (settings, clock)
{
    connections.emplace_back (connection.messageReceived.connect ([this] (const juce::OSCMessage& m)
                                                                  { handleReply (m); }));
    connections.emplace_back (meteringEnabled.changed.connect ([this] (bool on)
                                                               { setConnected (on); }));
    startThread();
}

ZantorOscMetersClient::~ZantorOscMetersClient()
{
    connections.clear();
    removeTimeSliceClient (this);
    stopThread (500);
}

void ZantorOscMetersClient::setConnected (bool on)
{
    removeTimeSliceClient (this);
    connection.disconnect();
    const auto address = host.get();
    if (on && address.isNotEmpty() && address != "0.0.0.0")
    {
        // Polling starts even when the connect fails: closed sends are dropped until the
        // next enabling.
        connection.connect (address, false);
        addTimeSliceClient (this, 0);
    }
}

juce::MemoryBlock ZantorOscMetersClient::requestBlob() const
{
    juce::MemoryOutputStream out;
    out.writeInt64 ((juce::int64)stripMeterMask.load());
    out.writeInt64 ((juce::int64)processingMeterMask.load());
    return out.getMemoryBlock();
}

int ZantorOscMetersClient::useTimeSlice()
{
    juce::OSCMessage request ("/meters/request");
    request.addBlob (requestBlob());
    connection.send (request);
    return 1000 / requestRate;
}

bool ZantorOscMetersClient::handleReply (juce::OSCMessage message)
{
    if (message.getAddressPattern().toString() != "/meters/reply")
        return false;
    if (message.isEmpty() || !message[0].isBlob() || message[0].getBlob().isEmpty())
        return false;

    const auto& blob = message[0].getBlob();
    juce::MemoryInputStream input (blob, false);
    if (!readEntry (input, entries[0]))
        return false;

    for (int group = 0; group < 2; ++group)
    {
        uint64_t mask = 0;
        if (!readMask (input, mask))
            return false;
        for (int i = 0; i < numSources; ++i)
            if ((mask >> i) & 1u)
                if (!readEntry (input, entries[(size_t)(1 + group * numSources + i)]))
                    return false;
    }
    return true;
}
