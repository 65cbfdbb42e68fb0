/*
 * Sorts each incoming message: a full state request is answered by the synchroniser, anything else
 * must pass the validator before it is applied. A change edits the current tree in place, while a
 * full state yields a different tree that replaceRoot adopts with a fresh synchroniser and
 * announces.
 */
#include "sync/SyncTree.h"

#include "sync/Sync.h"
#include "sync/SyncMessageValidator.h"

namespace
{
constexpr unsigned char fullStateRequestBytes[] = {0xad, 0x10, 0xa7, 0xb0};
constexpr unsigned char fullSyncKind = 2;
} // namespace

const juce::MemoryBlock& fullStateRequestMessage()
{
    static const juce::MemoryBlock block (fullStateRequestBytes, sizeof (fullStateRequestBytes));
    return block;
}

bool isFullStateRequest (const void* data, std::size_t size)
{
    return data != nullptr && size == sizeof (fullStateRequestBytes) && std::memcmp (data, fullStateRequestBytes, size) == 0;
}

bool isFullStateRequestBlock (const juce::MemoryBlock& block)
{
    return isFullStateRequest (block.getData(), block.getSize());
}

bool isFullSyncMessage (const void* data, std::size_t size)
{
    // Only the first byte counts, so a truncated full state is still recognised as one and can
    // trigger the retry.
    return data != nullptr && size > 0 && *static_cast<const unsigned char*> (data) == fullSyncKind;
}

SyncTree::SyncTree() = default;

SyncTree::~SyncTree()
{
    sync.reset();
    root = {};
}

void SyncTree::handleMessage (const void* data, std::size_t size)
{
    if (isFullStateRequest (data, size))
    {
        if (sync != nullptr)
            sync->sendFullSyncCallback();

        return;
    }

    const bool isFullState = isFullSyncMessage (data, size);

    if (!SyncMessageValidator::isReadableMessage (data, size))
    {
        // Refused before the framework sizes anything from it. A refused change is ignored
        // like any change the framework rejects; a refused full state keeps the mirror.
        if (isFullState)
            fullStateUnreadable();

        return;
    }

    if (sync != nullptr && !isFullState)
        sync->lastReceived.replaceAll (data, size);

    // A second handle on the same tree: a change leaves both equal, while a full state points only
    // target elsewhere.
    auto target = root;
    juce::ValueTreeSynchroniser::applyChange (target, data, size, nullptr);

    if (target != root)
    {
        if (target.isValid())
            replaceRoot (target);
        else
            fullStateUnreadable();
    }

    if (sync != nullptr)
        sync->lastReceived.reset();
}

void SyncTree::replaceRoot (const juce::ValueTree& newRoot)
{
    // The old synchroniser goes while its tree is still in place; root is set before the new one
    // is built from this object.
    sync.reset();
    root = newRoot;
    sync = std::make_unique<Sync> (*this);
    synced = true;
    fullStateRetried = false;
    sendChangeMessage();
}

void SyncTree::fullStateUnreadable()
{
    if (!isClient() || fullStateRetried)
        return;

    // Set before sending and cleared by replaceRoot, so a peer that keeps answering with
    // unreadable states is not asked again endlessly.
    fullStateRetried = true;
    const auto& request = fullStateRequestMessage();
    send (request.getData(), request.getSize());
}
