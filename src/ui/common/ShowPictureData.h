#pragma once

// The show pictures as PNG data, 100 x 100 RGBA (see ShowPictureData.cpp).

#include <cstddef>

namespace ShowPictureData
{
/** One embedded PNG. */
struct Picture
{
    const unsigned char* data;
    size_t size;
};

/** The number of show pictures. */
constexpr int count = 36;

/** The pictures by number; 0 is the "no picture" sign. */
extern const Picture pictures[count];
} // namespace ShowPictureData
