#pragma once

// Polls one switcher's level meters over an OSC connection of its own while metering is
// enabled: about 30 requests a second carry the two request masks, and each reply's blob is
// decoded into the meter table.
//
// While metering is on and the connection is closed (a failed connect, or the switcher
// dropped it), the client connects again after a back-off that doubles up to a limit.
//
// Threads: the "ZantorMeters" time-slice thread connects (never the message
// thread, a connect may take its whole time-out) and sends the requests (it reads the masks
// whole and sends through the connection, which locks its own socket). The message thread
// sets host and meteringEnabled and runs handleReply; it touches the connection only while
// the time-slice thread is kept off it. The thread and the connection share a state of
// their own, so a thread still in a poll when the client goes is let go with them.

#include "switcher/ZantorMetersClient.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "transport/osc/TcpConnection.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

/** How the meters client retries its connection while metering is on: the first retry
    after firstDelayMs, each further one after twice the last, at most longestDelayMs. */
struct ZantorMetersReconnectSettings
{
    int firstDelayMs = 1000;
    int longestDelayMs = 16000;
};

class ZantorOscMetersClient : public ZantorMetersClient
{
    /** What the time-slice thread uses: the connection and the retry times. */
    struct Poll;
    std::shared_ptr<Poll> poll;

public:
    /** Connects its slots; the thread starts with the first poll, once metering is on. */
    explicit ZantorOscMetersClient (Osc::TcpConnection::Settings settings = {}, Clock& clock = Clock::system(), ZantorMetersReconnectSettings reconnect = {});
    ~ZantorOscMetersClient() override;

    /** The switcher's IPv4 address text; takes effect at the next enabling. */
    Property_Base<juce::String> host;
    Osc::TcpConnection& connection;
    static constexpr int requestRate = 30;

    /** Stops polling (waiting for a poll in progress; a connect gives up at once) and
        disconnects; with on and a usable host starts polling again, the connect being the
        time-slice thread's first step. */
    void setConnected (bool on);

    /** Decodes a "/meters/reply" into the table; false for anything else or a short reply. */
    bool handleReply (juce::OSCMessage message);

    /** Returns the 16 request bytes: the two masks, little-endian. */
    juce::MemoryBlock requestBlob() const;

private:
    class PollThread;
    std::unique_ptr<PollThread> thread;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscMetersClient)
};
