#include "sync/Sync.h"

#include "sync/SyncTree.h"

#include <cstring>

namespace
{
constexpr unsigned char childAddedKind = 3;

/** Reads one compressed integer's length (a count byte, then that many bytes); 0 when it runs past the end. */
std::size_t compressedIntLength (const unsigned char* data, std::size_t size, std::size_t at)
{
    if (at >= size)
        return 0;

    const std::size_t length = 1u + (data[at] & 0x7fu);
    return at + length <= size ? length : 0;
}

/** Returns the length of a child-added message's header (kind, node path, child index), or 0. */
std::size_t childAddedHeaderLength (const void* message, std::size_t size)
{
    const auto* data = static_cast<const unsigned char*> (message);

    if (data == nullptr || size == 0 || data[0] != childAddedKind)
        return 0;

    std::size_t at = 1;
    const auto countLength = compressedIntLength (data, size, at);

    if (countLength == 0)
        return 0;

    int levels = 0;

    for (std::size_t i = 1; i < countLength; ++i)
        levels |= data[at + i] << (8 * static_cast<int> (i - 1));

    at += countLength;

    // The path's levels, then the child's index.
    for (int i = 0; i <= levels; ++i)
    {
        const auto length = compressedIntLength (data, size, at);

        if (length == 0)
            return 0;

        at += length;
    }

    return at;
}

/** True when the change adds a child at the same place as the received child-added message.
    Listeners of the new child may fill it in before the synchroniser encodes it, so its
    encoding need not equal the message; it is still the echo and must not add a second
    child on the peer. */
bool isChildAddedEcho (const juce::MemoryBlock& received, const void* change, std::size_t changeSize)
{
    const auto header = childAddedHeaderLength (received.getData(), received.getSize());
    return header != 0 && header == childAddedHeaderLength (change, changeSize) && std::memcmp (received.getData(), change, header) == 0;
}
} // namespace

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

    if (isChildAddedEcho (lastReceived, encodedChange, encodedChangeSize))
        return;

    owner.send (encodedChange, encodedChangeSize);
}
