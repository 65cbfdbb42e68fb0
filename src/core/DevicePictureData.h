#pragma once

// The raster device pictures as PNG data (see DevicePictureData.cpp).

#include <cstddef>

namespace DevicePictureData
{
/** PNG data, 92 x 92. */
extern const unsigned char marvenMiniPng[];
extern const size_t marvenMiniPngSize;
/** PNG data, 55 x 49. */
extern const unsigned char halvexPng[];
extern const size_t halvexPngSize;
/** PNG data, 300 x 300. */
extern const unsigned char wendro3Png[];
extern const size_t wendro3PngSize;
/** PNG data, 62 x 62. */
extern const unsigned char marvenPlusPng[];
extern const size_t marvenPlusPngSize;
/** PNG data, 20 x 32. */
extern const unsigned char wendro2Png[];
extern const size_t wendro2PngSize;
/** PNG data, 300 x 300. */
extern const unsigned char wendro1Png[];
extern const size_t wendro1PngSize;
/** PNG data, 500 x 520. */
extern const unsigned char dolvarPng[];
extern const size_t dolvarPngSize;
/** PNG data, 1682 x 1682. */
extern const unsigned char xandelHubPng[];
extern const size_t xandelHubPngSize;
/** PNG data, 388 x 740. */
extern const unsigned char lumeoTxPng[];
extern const size_t lumeoTxPngSize;
/** PNG data, 116 x 528. */
extern const unsigned char lumeoRxPng[];
extern const size_t lumeoRxPngSize;
} // namespace DevicePictureData
