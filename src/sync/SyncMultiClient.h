#pragma once

#include "sync/SyncTree.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The client end of a SyncTree that can reach its peer over several connections and uses
    exactly one of them at a time.

    Each connection reports to the client through callables that the client installs; the
    active one also delivers the peer's messages. When any connection goes down the active
    one is deactivated and the lowest usable connection is activated and asked for the full
    state. Everything runs on the message thread; the client takes no lock.
*/
class SyncMultiClient : public SyncTreeClient
{
public:
    /** A transport to the peer. The owner (the client) installs the callables; the transport
        calls them on the message thread. A transport should call a copy of a callable, since
        the client may replace or empty it from inside the call, and must deliver received
        messages later rather than from inside its own send (the tree may be mid-change).
    */
    class Connection
    {
    public:
        virtual ~Connection() = default;

        /** Starts or stops trying to reach the peer; the default does nothing. */
        virtual void setEnabled (bool shouldBeEnabled);

        /** Sends one whole message. */
        virtual void send (const juce::MemoryBlock& message) = 0;

        /** Waits up to timeoutMs until what was sent has left for the peer; true when it
            has. The default sends at once and returns true. */
        virtual bool waitUntilSent (int timeoutMs);

        /** Called by the transport when the link can carry messages. */
        std::function<void()> connected;

        /** Called by the transport when the link is lost or stopped. */
        std::function<void()> disconnected;

        /** Called by the transport, on the message thread, for every complete message received. */
        std::function<void (const juce::MemoryBlock&)> messageReceived;
    };

    /** Told when the active connection is deactivated. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Called after the active connection was deactivated, before any fail-over. */
        virtual void connectionClosed() = 0;
    };

    SyncMultiClient();
    ~SyncMultiClient() override;

    /** Appends a connection (not usable yet), installs its connected and disconnected callables and enables it. */
    void addConnection (std::shared_ptr<Connection> connection);

    /** Marks connection i usable and activates it when none is active. */
    void onConnectionUp (std::size_t i);

    /** Marks connection i unusable and deactivates the active connection, whichever it is, failing over. */
    void onConnectionDown (std::size_t i);

    /** Makes usable connection i the active one and asks it for the full state. */
    void activate (std::size_t i);

    /** Activates i when it is a valid index; returns whether it was valid. */
    bool tryActivate (std::size_t i);

    /** Activates the given connection when the client holds it; returns whether it does. */
    bool activateConnection (const std::shared_ptr<Connection>& connection);

    /** Unsyncs the tree and drops the active connection, then fails over unless an explicit activation is under way. */
    void deactivate();

    /** Sends one message through the active connection; drops it when none is active. */
    void send (const void* data, std::size_t size) override;

    /** Adds a listener unless it is already there. */
    void addListener (Listener* listener);

    /** Removes a listener; safe during a notification. */
    void removeListener (Listener* listener);

    /** Returns the number of connections added. */
    std::size_t getNumConnections() const noexcept { return connections.size(); }

    /** Returns whether connection i has reported itself connected (and not since gone down). */
    bool isUsable (std::size_t i) const noexcept { return i < usable.size() && usable[i]; }

    /** Returns the index of the active connection, if any. */
    std::optional<std::size_t> getActiveIndex() const noexcept;

    /** Returns a copy of the connection list, in order of addition. */
    std::vector<std::shared_ptr<Connection>> getConnections() const { return connections; }

    /** Returns the active connection; empty when none is active. */
    std::shared_ptr<Connection> getActiveConnection() const;

private:
    void onConnectionMessage (const juce::MemoryBlock& message);

    std::vector<std::shared_ptr<Connection>> connections;
    std::vector<bool> usable;
    std::size_t activeIndex = 0;
    bool hasActive = false;
    juce::ListenerList<Listener> listeners;
    bool failOverArmed = true;

    JUCE_DECLARE_NON_COPYABLE (SyncMultiClient)
};
