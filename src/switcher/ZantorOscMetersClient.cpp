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

ZantorOscMetersClient::ZantorOscMetersClient (Osc::TcpConnection::Settings settings, Clock& c, ZantorMetersReconnectSettings r)
    : juce::TimeSliceThread ("ZantorMeters")
    , connection (settings, c)
    , clock (c)
    , reconnect (r)
{
    connections.emplace_back (connection.messageReceived.connect ([this] (const juce::OSCMessage& m)
                                                                  { handleReply (m); }));
    connections.emplace_back (meteringEnabled.changed.connect ([this] (bool on)
                                                               { setConnected (on); }));
    // The thread starts with the first poll, once the whole object is built: started here it
    // would run while the classes built on this one are still being constructed.
}

ZantorOscMetersClient::~ZantorOscMetersClient()
{
    connections.clear();
    leaveConnect = true;
    removeTimeSliceClient (this);
    stopThread (500);
}

void ZantorOscMetersClient::setConnected (bool on)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Returns only once a running slice (a poll or a connect) has ended: a connect that
    // waits for the switcher gives up within one short wait.
    leaveConnect = true;
    removeTimeSliceClient (this);
    leaveConnect = false;
    connection.disconnect();
    const auto address = host.get();
    if (on && address.isNotEmpty() && address != "0.0.0.0")
    {
        target = address;
        nextAttemptMs = clock.monotonicMs();
        retryDelayMs = juce::jmax (1, reconnect.firstDelayMs);
        if (!isThreadRunning())
            startThread();
        addTimeSliceClient (this, 0);
    }
}

bool ZantorOscMetersClient::connectIfDue()
{
    const auto now = clock.monotonicMs();
    if (now < nextAttemptMs)
        return false;
    // A switcher that answered since the last connect was sound: start the back-off over.
    // One that drops every connection unanswered is retried ever less often.
    if (answeredSinceConnect.exchange (false))
        retryDelayMs = juce::jmax (1, reconnect.firstDelayMs);
    const bool opened = connection.connect (target, false, [this]
                                            { return leaveConnect.load(); });
    nextAttemptMs = now + retryDelayMs;
    retryDelayMs = (int)juce::jmin<juce::int64> (juce::jmax (1, reconnect.longestDelayMs), (juce::int64)retryDelayMs * 2);
    return opened;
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
    if (!connection.isConnected() && !connectIfDue())
        return 1000 / requestRate;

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
    answeredSinceConnect = true;
    return true;
}
