#pragma once

#include "transport/osc/Connection.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

namespace Osc
{
/** OSC over TCP to the video switcher. Each packet travels in a frame led by its length
    as a signed 32-bit little-endian number; four zero bytes are a keep-alive.

    A reader thread cuts the incoming stream into frames and packets; everything it learns
    reaches the message thread, where it is emitted on the Connection signals. Reads and
    writes take separate paths: a send or a disconnect never waits behind a stalled peer.
    Call connect, connectInBackground and disconnect on the message thread (a worker that
    owns the object may call connect, giving it a way to be told to give up); send from any
    thread. A connect in the background runs on a connector thread of its own, which a
    disconnect stops within one short wait.

    The reader and the connector are threads of their own that share with the connection
    only the socket and the queue of what they hand over: one that does not end within its
    wait (a hand-over held up) is let go to the process's RetiredThreads and freed once it
    has ended, so a disconnect or the destructor never waits for it without a limit. */
class TcpConnection : public Connection, private juce::AsyncUpdater
{
public:
    /** Times and limits; the defaults are the switcher's. Tests shorten the waits. */
    struct Settings
    {
        int port = 10024;
        int connectTimeoutMs = 3000;
        /** Longest single wait for the rest of a frame that has begun. */
        int socketWaitMs = 100;
        /** A keep-alive goes out after this many socket waits of silence (about 1.1 s by
            default); the reader waits for it in one wait. */
        int idleWaitsBeforeKeepAlive = 11;
        /** Fruitless waits in a row after which a half-received frame is given up. */
        int stalledWaitsBeforeGivingUp = 11;
        /** Longest time one send may take to get a whole frame out. */
        int sendTimeoutMs = 2000;
        /** Largest frame accepted from the peer; a larger one ends the connection. */
        int maxFrameSize = 16 * 1024 * 1024;
        /** Longest time what was sent (a keep-alive at the latest) may stay unacknowledged
            by the peer's host before the connection counts as lost: a pulled cable or a
            switcher that lost power ends its link, while a busy switcher, whose host still
            takes the bytes, keeps it. 0: the system's limit (many minutes). */
        int unacknowledgedLimitMs = 6000;
        /** Longest wait of a disconnect for the reader to end: a shut-down socket ends its
            wait at once, so a reader still running after this is stuck and is let go. */
        int readerStopWaitMs = 2000;
        /** Tests: called on the reader and the connector before each event they hand over
            (may block). */
        std::function<void()> beforeHandOver;
    };

    /** An open socket, shared by the reader, the senders and disconnect. */
    struct Link;

    /** What the reader thread hands to the message thread. */
    enum EventKind
    {
        connectedEvent = 0,
        socketLostEvent = 1,
        rawPacketEvent = 2,
        messageEvent = 3,
        bundleEvent = 4,
        keepAliveEvent = 5,
        readerEndedEvent = 6,
        openedEvent = 7,
        openFailedEvent = 8
    };

    struct Event
    {
        int kind = 0;
        std::variant<juce::MemoryBlock, juce::OSCMessage, juce::OSCBundle> payload;
        juce::uint64 generation = 0;
        /** The socket a background connect opened (openedEvent only). */
        std::shared_ptr<Link> link;
    };

    TcpConnection();
    explicit TcpConnection (Settings settings, Clock& clock = Clock::system());
    ~TcpConnection() override;

    /** Disconnects (reporting status 0), then connects to the host; status 1 follows on
        the message thread. Returns false when the host cannot be reached, or at once when
        giveUp (asked every few milliseconds while the connect waits) returns true. */
    bool connect (const juce::String& host, bool keepAliveOff, const std::function<bool()>& giveUp = {});

    /** Disconnects (reporting status 0), then opens the connection on the connector thread
        and returns at once: status 1 follows on the message thread when it opens,
        openFailed when the host cannot be reached. A disconnect or a new connect meanwhile
        drops the attempt and whatever it would have reported. */
    void connectInBackground (const juce::String& host, bool keepAliveOff);

    /** A connect made in the background could not reach the host. Message thread. */
    sigslot::signal_mt<> openFailed;

    /** Ends the connection: wakes the reader, waits for it at most timeoutMs (negative:
        Settings::readerStopWaitMs), letting go of one still running then, and, with notify,
        emits status 0 on the calling thread. */
    void disconnect (int timeoutMs = -1, bool notify = true);

    /** Logs and sends a bundle as one frame; true when the whole frame went out. */
    bool send (const juce::OSCBundle& bundle) override;

    /** Logs and sends a message as one frame; true when the whole frame went out. */
    bool send (const juce::OSCMessage& message) override;

    /** Sends bytes as they are, without a frame: returns count when all went out, or -1
        when there is no connected socket or the bytes could not all be sent (the
        connection is then closed, as the stream would be broken). */
    int sendRaw (const void* data, int count);

    /** Message thread: from now on nothing the connection's threads learn reaches the
        message thread. Once nothing else uses it, the connection may then be destroyed on
        another thread (an owner's worker let go with it). */
    void stopDelivering();

    /** Returns true while a socket is installed and open. */
    bool isConnected() const;

    /** Returns the settings in use. */
    const Settings& getSettings() const { return settings; }

private:
    /** The queue of events, shared with the reader and the connector. */
    struct Inbox;
    class Reader;
    class Connector;

    // Under threadsLock:
    void close (int timeoutMs);
    void stopConnector();
    void install (std::shared_ptr<Link> link);
    void startReader();

    /** Disconnects, reporting status 0, unless a connect replaced the link of that
        generation meanwhile. */
    void disconnectIfCurrent (juce::uint64 eventGeneration);

    bool sendFramed (juce::MemoryOutputStream& frame);
    bool sendAll (const void* data, size_t size);
    std::shared_ptr<Link> currentLink() const;

    void postEvent (int kind);
    void handleAsyncUpdate() override;

    const Settings settings;
    Clock& clock;

    std::shared_ptr<Inbox> inbox;
    std::shared_ptr<Link> socket;
    mutable std::mutex socketLock; // over the socket pointer only; never held while waiting
    std::mutex writeLock;          // one frame at a time on the stream
    std::atomic<bool> keepAliveOff{false};
    // A worker's connect and the message thread's handling of a lost link may meet: the
    // threads are started and stopped under threadsLock (its waits are bounded).
    std::mutex threadsLock;
    std::unique_ptr<Reader> reader;       // under threadsLock
    std::unique_ptr<Connector> connector; // under threadsLock

    JUCE_DECLARE_NON_COPYABLE (TcpConnection)
};
} // namespace Osc
