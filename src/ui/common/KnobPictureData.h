#pragma once

// The raster knob pictures as RGBA PNG data (see KnobPictureData.cpp).

#include <cstddef>

namespace KnobPictureData
{
/** PNG data, 62 x 63. */
extern const unsigned char reverbSmallPng[];
extern const size_t reverbSmallPngSize;
/** PNG data, 98 x 97. */
extern const unsigned char reverbLargePng[];
extern const size_t reverbLargePngSize;
/** PNG data, 63 x 62. */
extern const unsigned char robotPlatePng[];
extern const size_t robotPlatePngSize;
/** PNG data, 43 x 42. */
extern const unsigned char robotCapPng[];
extern const size_t robotCapPngSize;
} // namespace KnobPictureData
