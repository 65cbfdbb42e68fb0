/*
 * Walks an encoded synchroniser message without building anything, checking that lengths, counts
 * and strings end inside the buffer. One cursor moves forward through the readers: the message
 * kind picks the layout, trees and vars recurse into nested data, and the small readers at the
 * bottom do the bounds checks. The first failure returns false up the whole chain and leaves the
 * cursor where it stopped, so the position is a length only after success.
 */
#include "sync/SyncMessageValidator.h"

#include <cstdint>
#include <cstring>

namespace
{
// The framework's own type markers and change kinds; the walk below must read exactly
// what juce::var::readFromStream, juce::ValueTree::readFromStream and
// juce::ValueTreeSynchroniser::applyChange read, so the two stay in step.
enum VarMarker : std::uint8_t
{
    markerInt = 1,
    markerBoolTrue = 2,
    markerBoolFalse = 3,
    markerDouble = 4,
    markerString = 5,
    markerInt64 = 6,
    markerArray = 7,
    markerBinary = 8,
};

enum ChangeKind : std::uint8_t
{
    propertyChanged = 1,
    fullSync = 2,
    childAdded = 3,
    childRemoved = 4,
    childMoved = 5,
    propertyRemoved = 6,
};

class Walker
{
public:
    // A null pointer counts as zero bytes, so the first read fails instead of dereferencing it.
    Walker (const void* d, std::size_t n)
        : data (static_cast<const std::uint8_t*> (d))
        , size (d == nullptr ? 0 : n)
    {
    }

    std::size_t position() const { return pos; }

    bool message()
    {
        std::uint8_t kind = 0;

        if (!readByte (kind))
            return false;

        // A full state starts with its tree straight after the kind byte; the other kinds put a
        // node path first.
        if (kind == fullSync)
            return tree (0);

        if (!path())
            return false;

        switch (kind)
        {
        case propertyChanged:
            return nonEmptyString() && var (1);
        case propertyRemoved:
            return nonEmptyString();
        case childAdded:
        {
            int index = 0;
            return compressedInt (index) && tree (1);
        }
        case childRemoved:
        {
            int index = 0;
            return compressedInt (index);
        }
        case childMoved:
        {
            int from = 0, to = 0;
            return compressedInt (from) && compressedInt (to);
        }
        default:
            return false;
        }
    }

    bool var (int depth)
    {
        // Trees and vars pass on one shared depth, so this bound limits the recursion, and with it
        // the stack, however they are nested.
        if (depth > SyncMessageValidator::maxNestingDepth)
            return false;

        int numBytes = 0;

        // The count covers the marker and its payload: 01 05 01 07 00 00 00 is a five-byte var
        // holding the int 7.
        if (!compressedInt (numBytes) || numBytes < 0)
            return false;

        if (numBytes == 0)
            return true; // a void var: nothing follows

        if (static_cast<std::size_t> (numBytes) > remaining())
            return false;

        std::uint8_t marker = 0;
        // Cannot fail: at least one byte was counted and found to remain.
        readByte (marker);
        const auto payload = static_cast<std::size_t> (numBytes - 1);

        switch (marker)
        {
        // Fixed-size values advance by their own width, not by the stated count, because the
        // framework's reader does the same.
        case markerInt:
            return skip (4);
        case markerInt64:
        case markerDouble:
            return skip (8);
        case markerBoolTrue:
        case markerBoolFalse:
            return true;
        case markerArray:
        {
            int count = 0;

            // Each element takes at least one byte, so a count above the remaining bytes is
            // refused before looping.
            if (!compressedInt (count) || count < 0 || static_cast<std::size_t> (count) > remaining())
                return false;

            for (int i = 0; i < count; ++i)
                if (!var (depth + 1))
                    return false;

            return true;
        }
        case markerString:
        case markerBinary:
        default:
            return skip (payload);
        }
    }

private:
    // Cannot wrap, since the cursor moves only after a bounds check and never passes the size.
    std::size_t remaining() const { return size - pos; }

    bool readByte (std::uint8_t& b)
    {
        if (remaining() < 1)
            return false;

        b = data[pos++];
        return true;
    }

    bool skip (std::size_t n)
    {
        if (remaining() < n)
            return false;

        pos += n;
        return true;
    }

    bool compressedInt (int& value)
    {
        std::uint8_t sizeByte = 0;

        if (!readByte (sizeByte))
            return false;

        // The low seven bits count the magnitude bytes, lowest first, and the top bit is the sign:
        // 82 2C 01 gives -300.
        const int numBytes = sizeByte & 0x7f;

        if (numBytes > 4 || remaining() < static_cast<std::size_t> (numBytes))
            return false;

        std::uint32_t magnitude = 0;

        for (int i = 0; i < numBytes; ++i)
            magnitude |= static_cast<std::uint32_t> (data[pos++]) << (8 * i);

        // Same result as the framework's reader, without signed overflow.
        value = static_cast<int> ((sizeByte & 0x80) != 0 ? 0u - magnitude : magnitude);
        return true;
    }

    bool string (bool& isEmpty)
    {
        if (remaining() == 0)
            return false;

        const auto* start = data + pos;
        // The terminating zero must lie inside the buffer; the cursor then steps past it.
        const auto* end = static_cast<const std::uint8_t*> (std::memchr (start, 0, remaining()));

        if (end == nullptr)
            return false;

        isEmpty = (end == start);
        pos += static_cast<std::size_t> (end - start) + 1;
        return true;
    }

    bool nonEmptyString()
    {
        bool isEmpty = true;
        return string (isEmpty) && !isEmpty;
    }

    bool path()
    {
        int numLevels = 0;

        if (!compressedInt (numLevels) || numLevels < 0 || static_cast<std::size_t> (numLevels) > remaining())
            return false;

        // Indices are only decoded here; whether such a child exists is not checked.
        for (int i = 0; i < numLevels; ++i)
        {
            int index = 0;

            if (!compressedInt (index))
                return false;
        }

        return true;
    }

    bool tree (int depth)
    {
        // An empty type name is how the framework writes an invalid tree, so it is refused here.
        if (depth > SyncMessageValidator::maxNestingDepth || !nonEmptyString())
            return false;

        int numProperties = 0;

        if (!compressedInt (numProperties) || numProperties < 0 || static_cast<std::size_t> (numProperties) > remaining())
            return false;

        for (int i = 0; i < numProperties; ++i)
            if (!nonEmptyString() || !var (depth + 1))
                return false;

        int numChildren = 0;

        if (!compressedInt (numChildren) || numChildren < 0 || static_cast<std::size_t> (numChildren) > remaining())
            return false;

        for (int i = 0; i < numChildren; ++i)
            if (!tree (depth + 1))
                return false;

        return true;
    }

    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};
} // namespace

bool SyncMessageValidator::isReadableMessage (const void* data, std::size_t size)
{
    return Walker (data, size).message();
}

std::optional<std::size_t> SyncMessageValidator::measureVar (const void* data, std::size_t size)
{
    Walker walker (data, size);

    // A void var is a single zero byte and measures 1, which keeps it distinct from the empty
    // result for unreadable data.
    if (size == 0 || !walker.var (0))
        return std::nullopt;

    return walker.position();
}
