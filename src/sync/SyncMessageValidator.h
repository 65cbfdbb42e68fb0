#pragma once

#include <cstddef>
#include <optional>

/** Checks received synchroniser messages before the framework decodes them.

    The framework's tree and var readers size their allocations from counts found in the
    data (a child count is reserved up front, a binary var allocates its declared size, an
    array adds one element per declared entry even past the end of the data) and recurse
    without limit. A message from a device is therefore walked here first, in exactly the
    order the framework reads it, and refused when any count or size exceeds the bytes that
    are left, when nesting goes deeper than maxNestingDepth, or when the data ends early.
    Only a message that passes is handed to ValueTreeSynchroniser::applyChange.
*/
struct SyncMessageValidator
{
    /** Deepest nesting of trees and var arrays accepted in one message. */
    static constexpr int maxNestingDepth = 64;

    /** Returns true when the message is a change or full state that can be read within its bounds. */
    static bool isReadableMessage (const void* data, std::size_t size);

    /** Returns how many bytes the var at the start of the data occupies, or nothing when it
        cannot be read within the data (an empty block holds no var). Bytes after it are ignored. */
    static std::optional<std::size_t> measureVar (const void* data, std::size_t size);
};
