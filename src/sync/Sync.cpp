#include "sync/Sync.h"

#include "sync/SyncTree.h"

Sync::Sync (SyncTree& ownerTree)
    : juce::ValueTreeSynchroniser (ownerTree.getRoot())
    , owner (ownerTree)
{
}

void Sync::stateChanged (const void* encodedChange, std::size_t encodedChangeSize)
{
    if (owner.isClient() && !owner.isSynced())
        return;

    if (lastReceived.matches (encodedChange, encodedChangeSize))
        return;

    owner.send (encodedChange, encodedChangeSize);
}
