/*
 * Carries messages between a sync client and an emulated console through one queue shared by both
 * directions, which keeps their overall order. Either side's message schedules an async update,
 * and the handler then empties the queue as long as the link is up.
 */
#include "emulators/EmulatedSyncLink.h"

#include "emulators/ConsoleEmulator.h"

namespace emulators
{
EmulatedSyncLink::EmulatedSyncLink (ConsoleEmulator& consoleToUse)
    : console (&consoleToUse)
{
    peerId = consoleToUse.addPeer ([this] (const juce::MemoryBlock& message)
                                   { fromConsole (message); });
}

EmulatedSyncLink::~EmulatedSyncLink()
{
    cancelPendingUpdate();

    if (auto* c = console.get())
        c->removePeer (peerId);
}

void EmulatedSyncLink::send (const juce::MemoryBlock& message)
{
    sent.push_back (message);

    if (up)
    {
        queue.push_back ({true, message});
        triggerAsyncUpdate();
    }
}

void EmulatedSyncLink::setEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
}

void EmulatedSyncLink::connect()
{
    up = true;

    // The callable is copied before the call, so it may replace or clear the member while it runs.
    if (auto callback = connected)
        callback();
}

void EmulatedSyncLink::disconnect()
{
    up = false;
    queue.clear();

    if (auto callback = disconnected)
        callback();
}

void EmulatedSyncLink::deliverPending()
{
    cancelPendingUpdate();
    handleAsyncUpdate();
}

void EmulatedSyncLink::fromConsole (const juce::MemoryBlock& message)
{
    if (up)
    {
        queue.push_back ({false, message});
        triggerAsyncUpdate();
    }
}

void EmulatedSyncLink::handleAsyncUpdate()
{
    while (!queue.empty() && up)
    {
        // The item leaves the queue before it is delivered, because the receiver may queue a reply
        // or disconnect, which clears the queue.
        auto item = std::move (queue.front());
        queue.pop_front();

        if (item.toConsole)
        {
            if (auto* c = console.get())
                c->receive (item.message);
        }
        else if (auto callback = messageReceived)
        {
            ++deliveredToClient;
            callback (item.message);
        }
    }
}
} // namespace emulators
