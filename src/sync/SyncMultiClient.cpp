/*
 * Keeps one of several connections active and feeds its messages into the inherited message
 * handling. Up and down reports are recorded in usable, which runs parallel to connections; the
 * first connection up becomes active, and any down report runs deactivate, which can pick a
 * successor through activate. Those two call each other, and failOverArmed decides whether
 * deactivate picks that successor or leaves the choice to its caller.
 */
#include "sync/SyncMultiClient.h"

#include <algorithm>

void SyncMultiClient::Connection::setEnabled (bool)
{
}

bool SyncMultiClient::Connection::waitUntilSent (int)
{
    return true;
}

SyncMultiClient::SyncMultiClient() = default;

SyncMultiClient::~SyncMultiClient()
{
    // Connections are shared and may outlive this client, so the callables that capture it are
    // emptied before the list is dropped.
    for (auto& connection : connections)
    {
        connection->connected = nullptr;
        connection->disconnected = nullptr;
        connection->messageReceived = nullptr;
    }

    connections.clear();
}

void SyncMultiClient::addConnection (std::shared_ptr<Connection> connection)
{
    if (connection == nullptr)
        return;

    // Entries are only appended until destruction, so the captured index stays right. Both lists
    // grow before setEnabled, so a report made from inside that call finds its slot.
    const auto i = connections.size();
    connections.push_back (connection);
    usable.push_back (false);

    connection->connected = [this, i]
    { onConnectionUp (i); };
    connection->disconnected = [this, i]
    { onConnectionDown (i); };
    connection->setEnabled (true);
}

void SyncMultiClient::onConnectionUp (std::size_t i)
{
    if (i >= usable.size())
        return;

    usable[i] = true;

    if (!hasActive)
        activate (i);
}

void SyncMultiClient::onConnectionDown (std::size_t i)
{
    if (i < usable.size())
        usable[i] = false;

    // Deliberately the active connection, whichever one went down: the mirror is then
    // re-read from the lowest usable connection.
    deactivate();
}

void SyncMultiClient::activate (std::size_t i)
{
    if (i >= connections.size() || !usable[i])
        return;

    if (hasActive)
    {
        if (activeIndex == i)
            return;

        // Disarmed for the one nested call: with 0 active and 2 requested, deactivate would
        // otherwise activate the lowest usable index, possibly 0 again. It rearms the flag itself.
        failOverArmed = false;
        deactivate();
    }

    auto& connection = connections[i];
    // Installed before the request goes out, so the answer has a handler.
    connection->messageReceived = [this] (const juce::MemoryBlock& message)
    { onConnectionMessage (message); };
    activeIndex = i;
    hasActive = true;
    allowFullStateRetry();
    connection->send (fullStateRequestMessage());
}

bool SyncMultiClient::tryActivate (std::size_t i)
{
    if (i >= connections.size())
        return false;

    // An unusable connection is left alone here, yet the result is still true: it vouches for the
    // index only.
    activate (i);
    return true;
}

bool SyncMultiClient::activateConnection (const std::shared_ptr<Connection>& connection)
{
    const auto found = std::find (connections.begin(), connections.end(), connection);

    if (connection == nullptr || found == connections.end())
        return false;

    activate (static_cast<std::size_t> (found - connections.begin()));
    return true;
}

void SyncMultiClient::deactivate()
{
    setSynced (false);

    if (!hasActive)
        return;

    listeners.call ([] (Listener& l)
                    { l.connectionClosed(); });

    connections[activeIndex]->messageReceived = nullptr;
    hasActive = false;

    if (!failOverArmed)
    {
        failOverArmed = true;
        return;
    }

    for (std::size_t i = 0; i < usable.size(); ++i)
    {
        // With usable {false, true, true} connection 1 is taken; with none usable the client stays
        // inactive until one comes up.
        if (usable[i])
        {
            activate (i);
            return;
        }
    }
}

void SyncMultiClient::send (const void* data, std::size_t size)
{
    if (hasActive)
        connections[activeIndex]->send (juce::MemoryBlock (data, size));
}

void SyncMultiClient::addListener (Listener* listener)
{
    listeners.add (listener);
}

void SyncMultiClient::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

std::optional<std::size_t> SyncMultiClient::getActiveIndex() const noexcept
{
    if (!hasActive)
        return std::nullopt;

    return activeIndex;
}

std::shared_ptr<SyncMultiClient::Connection> SyncMultiClient::getActiveConnection() const
{
    if (!hasActive)
        return nullptr;

    return connections[activeIndex];
}

void SyncMultiClient::onConnectionMessage (const juce::MemoryBlock& message)
{
    handleMessage (message.getData(), message.getSize());
}
