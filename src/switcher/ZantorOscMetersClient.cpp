#include "switcher/ZantorOscMetersClient.h"

#include "sync/RetiredThreads.h"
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

struct ZantorOscMetersClient::Poll : juce::TimeSliceClient
{
    Poll (Osc::TcpConnection::Settings settings, Clock& c, ZantorMetersReconnectSettings r, const ZantorOscMetersClient& o)
        : connection (settings, c)
        , clock (c)
        , reconnect (r)
        , owner (&o)
    {
    }

    /** Connects when the connection is closed and the back-off has passed, then sends one
        request; returns the milliseconds to the next call. */
    int useTimeSlice() override;
    bool connectIfDue();

    Osc::TcpConnection connection;
    Clock& clock;
    const ZantorMetersReconnectSettings reconnect;
    // Set by setConnected while no slice runs, then used by the time-slice thread alone.
    juce::String target;
    double nextAttemptMs = 0.0;
    int retryDelayMs = 0;
    /** Set by the message thread while it takes the poll off the thread: a connect in
        progress gives up. */
    std::atomic<bool> leaveConnect{false};
    /** Set on the message thread by each whole reply. */
    std::atomic<bool> answeredSinceConnect{false};
    /** The client whose masks a request carries; cleared (under ownerLock) when it goes. */
    std::mutex ownerLock;
    const ZantorOscMetersClient* owner;
};

// The time-slice thread, owning its share of the poll so that it can be let go.
class ZantorOscMetersClient::PollThread : public juce::TimeSliceThread
{
public:
    explicit PollThread (std::shared_ptr<Poll> p)
        : juce::TimeSliceThread ("ZantorMeters")
        , poll (std::move (p))
    {
    }

    const std::shared_ptr<Poll> poll;
};

namespace
{
/** How long the client going waits for its thread. A poll ends within the connection's own
    limits (a connect gives up at once, a send has its time-out); one held longer is let go
    with the connection it uses. */
constexpr int pollStopWaitMs = 1000;
} // namespace

ZantorOscMetersClient::ZantorOscMetersClient (Osc::TcpConnection::Settings settings, Clock& c, ZantorMetersReconnectSettings r)
    : poll (std::make_shared<Poll> (settings, c, r, *this))
    , connection (poll->connection)
    , thread (std::make_unique<PollThread> (poll))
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
    poll->leaveConnect = true;
    {
        const std::lock_guard<std::mutex> hold (poll->ownerLock);
        poll->owner = nullptr;
    }
    // A thread let go may still use the connection, which then goes with it, off this thread.
    connection.stopDelivering();
    stopOrLetGo (thread, pollStopWaitMs);
}

void ZantorOscMetersClient::setConnected (bool on)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Returns only once a running slice (a poll or a connect) has ended: a connect that
    // waits for the switcher gives up within one short wait.
    poll->leaveConnect = true;
    thread->removeTimeSliceClient (poll.get());
    poll->leaveConnect = false;
    connection.disconnect();
    const auto address = host.get();
    if (on && address.isNotEmpty() && address != "0.0.0.0")
    {
        poll->target = address;
        poll->nextAttemptMs = poll->clock.monotonicMs();
        poll->retryDelayMs = juce::jmax (1, poll->reconnect.firstDelayMs);
        if (!thread->isThreadRunning())
            thread->startThread();
        thread->addTimeSliceClient (poll.get(), 0);
    }
}

bool ZantorOscMetersClient::Poll::connectIfDue()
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

int ZantorOscMetersClient::Poll::useTimeSlice()
{
    if (!connection.isConnected() && !connectIfDue())
        return 1000 / requestRate;

    juce::OSCMessage request ("/meters/request");
    {
        const std::lock_guard<std::mutex> hold (ownerLock);
        if (owner == nullptr)
            return 1000 / requestRate;
        request.addBlob (owner->requestBlob());
    }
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
    poll->answeredSinceConnect = true;
    return true;
}
