#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The page layout both device recording formats are stored in: a 27-byte header starting
// with "OggS", then a segment table whose entries add up to the body length.
namespace velk::ogg
{
constexpr int pageHeaderSize = 27;

/** Reads a page's segment table from the stream and returns its body length, or -1 when
    the stream ends first. */
inline int readBodyLength (juce::InputStream& in, int segments)
{
    uint8_t lacing[255];
    if (in.read (lacing, segments) < segments)
        return -1;
    int length = 0;
    for (int i = 0; i < segments; ++i)
        length += lacing[i];
    return length;
}
} // namespace velk::ogg
