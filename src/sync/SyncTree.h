#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <cstddef>
#include <memory>

class Sync;

/** Returns the four-byte full-state request (AD 10 A7 B0), built once and shared. */
const juce::MemoryBlock& fullStateRequestMessage();

/** Returns true when the bytes are exactly the full-state request. */
bool isFullStateRequest (const void* data, std::size_t size);

/** Returns true when the block is exactly the full-state request. */
bool isFullStateRequestBlock (const juce::MemoryBlock& block);

/** Returns true when the message is a full state (its first byte is the synchroniser's full-sync kind, 2). */
bool isFullSyncMessage (const void* data, std::size_t size);

/** A device's whole state mirrored as a value tree and kept in step with its peer by
    synchroniser messages.

    A full state replaces the root with a new tree and posts one change message; everyone
    who holds nodes must take the root afresh when it arrives. Everything here runs on the
    message thread.
*/
class SyncTree : public juce::ChangeBroadcaster
{
public:
    SyncTree();
    ~SyncTree() override;

    /** Hands one encoded message to the transport. */
    virtual void send (const void* data, std::size_t size) = 0;

    /** Returns true on the client side, whose changes are held back until a full state arrived. */
    virtual bool isClient() const = 0;

    /** Applies one received message: a full-state request, a full state or a change. */
    void handleMessage (const void* data, std::size_t size);

    /** Returns the mirrored tree; invalid until the first full state. */
    juce::ValueTree getRoot() const noexcept { return root; }

    /** Returns true once a tree has been received (or loaded). */
    bool hasRoot() const noexcept { return root.isValid(); }

    /** Returns true from the arrival of a full state until the connection is deactivated. */
    bool isSynced() const noexcept { return synced; }

protected:
    /** Marks the tree as (un)synced; the client clears it when its connection goes. */
    void setSynced (bool isNowSynced) noexcept { synced = isNowSynced; }

    /** Installs a new root: rebuilds the synchroniser on it, marks the tree synced and posts the change message. */
    void replaceRoot (const juce::ValueTree& newRoot);

    /** Allows one more full-state request after an unreadable full state (called on activation). */
    void allowFullStateRetry() noexcept { fullStateRetried = false; }

private:
    void fullStateUnreadable();

    bool synced = false;
    juce::ValueTree root;
    std::unique_ptr<Sync> sync;

    // An unreadable full state asks the peer once more; a second one in a row is left alone
    // so that a peer that keeps sending garbage cannot keep us busy.
    bool fullStateRetried = false;

    JUCE_DECLARE_NON_COPYABLE (SyncTree)
};

/** The side that asks for the full state; its changes are sent only while synced. */
class SyncTreeClient : public SyncTree
{
public:
    /** Answers true. */
    bool isClient() const override { return true; }
};

/** The side that holds the authoritative state; its changes are always sent. */
class SyncTreeServer : public SyncTree
{
public:
    /** Answers false. */
    bool isClient() const override { return false; }
};
