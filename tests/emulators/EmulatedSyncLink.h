#pragma once

#include "sync/SyncMultiClient.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <vector>

namespace emulators
{
class ConsoleEmulator;

/** An in-memory link between a SyncMultiClient and a ConsoleEmulator, standing where a
    HID sync connection would. Messages in both directions queue up and are delivered in
    order on the message thread (as the real transport delivers them), only while the link
    is connected. deliverPending() delivers at once for step-by-step tests.
*/
class EmulatedSyncLink : public SyncMultiClient::Connection, private juce::AsyncUpdater
{
public:
    explicit EmulatedSyncLink (ConsoleEmulator& console);
    ~EmulatedSyncLink() override;

    /** Queues one message for the console (dropped while disconnected) and records it. */
    void send (const juce::MemoryBlock& message) override;

    /** Records the enable requests of the client. */
    void setEnabled (bool shouldBeEnabled) override;

    /** Reports the link up through the connected callable. */
    void connect();

    /** Reports the link down through the disconnected callable; queued messages are dropped. */
    void disconnect();

    /** Returns whether the link is up. */
    bool isConnected() const noexcept { return up; }

    /** Delivers every queued message now, including those queued while delivering. */
    void deliverPending();

    /** Every message the client sent through this link, in order (also those dropped). */
    std::vector<juce::MemoryBlock> sent;

    /** The number of messages delivered to the client's messageReceived. */
    int deliveredToClient = 0;

    /** The last value passed to setEnabled. */
    bool enabled = false;

private:
    struct Item
    {
        bool toConsole;
        juce::MemoryBlock message;
    };

    void handleAsyncUpdate() override;
    void fromConsole (const juce::MemoryBlock& message);

    juce::WeakReference<ConsoleEmulator> console;
    int peerId = 0;
    bool up = false;
    std::deque<Item> queue;
};
} // namespace emulators
