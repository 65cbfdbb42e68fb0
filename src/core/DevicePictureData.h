#pragma once

// The raster device pictures as PNG data (see DevicePictureData.cpp), each under the
// picture key the model table's rows name it by.

#include <cstddef>

namespace DevicePictureData
{
/** One PNG picture: its key, its data and its size in pixels. */
struct PngPicture
{
    const char* key;
    const unsigned char* data;
    size_t size;
    int width;
    int height;
};

/** The generated pictures, pngPictureCount of them. */
extern const PngPicture pngPictures[];
extern const size_t pngPictureCount;
} // namespace DevicePictureData
