#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

class SyncTree;

/** The synchroniser of a SyncTree: turns every local change of the tree it watches into a
    message for the peer, except the byte-identical re-encoding of the message being applied
    (the echo) and, on a client, anything before the first full state.
*/
class Sync : public juce::ValueTreeSynchroniser
{
public:
    /** Attaches to the owner's current root. */
    explicit Sync (SyncTree& owner);

    /** Filters one encoded local change and passes it to the owner's send. */
    void stateChanged (const void* encodedChange, std::size_t encodedChangeSize) override;

    /** A copy of the change message being applied at this moment; empty at all other times. */
    juce::MemoryBlock lastReceived;

private:
    SyncTree& owner;
};
