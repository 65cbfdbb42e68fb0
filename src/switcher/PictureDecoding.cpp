#include "switcher/PictureDecoding.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <png.h>

juce::Image decodePngPicture (const void* data, size_t size, int maxWidth, int maxHeight)
{
    if (data == nullptr || size == 0)
        return {};
    // libpng's simplified reader keeps its error jumps inside the library.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory (&png, data, size) == 0)
        return {};
    if (png.width == 0 || png.height == 0 || png.width > (png_uint_32)maxWidth || png.height > (png_uint_32)maxHeight)
    {
        png_image_free (&png);
        return {};
    }
    png.format = PNG_FORMAT_BGRA; // the byte order of a little-endian PixelARGB
    const auto width = (int)png.width, height = (int)png.height;
    std::vector<png_byte> pixels ((size_t)width * (size_t)height * 4);
    if (png_image_finish_read (&png, nullptr, pixels.data(), (png_int_32)(width * 4), nullptr) == 0)
    {
        png_image_free (&png);
        return {};
    }

    juce::Image image (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* row = pixels.data() + (size_t)y * (size_t)width * 4;
        for (int x = 0; x < width; ++x)
        {
            const auto* p = row + (size_t)x * 4;
            juce::PixelARGB pixel (p[3], p[2], p[1], p[0]);
            pixel.premultiply(); // the framework's ARGB images are premultiplied
            *reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, y)) = pixel;
        }
    }
    return image;
}

namespace
{
/** libjpeg's error manager with the jump its fatal-error callback takes (it may not return). */
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFatalError (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
}

void jpegQuiet (j_common_ptr)
{
}

/** What one libjpeg pass reads: only plain data here, since a jump out of libjpeg skips
    destructors. `rgb` null: the header only. */
struct JpegPass
{
    const unsigned char* data;
    unsigned long size;
    int width;
    int height;
    unsigned char* rgb; // width * height * 3 bytes
};

/** Reads the header (and the pixels when `pass.rgb` is given); false on any error. */
bool runJpegPass (JpegPass& pass)
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = jpegFatalError;
    errors.manager.output_message = jpegQuiet;
    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }
    jpeg_create_decompress (&info);
    jpeg_mem_src (&info, pass.data, pass.size);
    if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }
    if (pass.rgb == nullptr)
    {
        pass.width = (int)info.image_width;
        pass.height = (int)info.image_height;
        jpeg_destroy_decompress (&info);
        return true;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress (&info);
    if ((int)info.output_width != pass.width || (int)info.output_height != pass.height || info.output_components != 3)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pass.rgb + (size_t)info.output_scanline * (size_t)pass.width * 3;
        if (jpeg_read_scanlines (&info, &row, 1) != 1)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }
    }
    jpeg_finish_decompress (&info);
    jpeg_destroy_decompress (&info);
    return true;
}
} // namespace

juce::Image decodeJpegPicture (const void* data, size_t size, int maxWidth, int maxHeight)
{
    if (data == nullptr || size == 0)
        return {};
    JpegPass pass{static_cast<const unsigned char*> (data), (unsigned long)size, 0, 0, nullptr};
    if (!runJpegPass (pass) || pass.width <= 0 || pass.height <= 0 || pass.width > maxWidth || pass.height > maxHeight)
        return {};
    std::vector<unsigned char> rgb ((size_t)pass.width * (size_t)pass.height * 3);
    pass.rgb = rgb.data();
    if (!runJpegPass (pass))
        return {};

    juce::Image image (juce::Image::RGB, pass.width, pass.height, false);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < pass.height; ++y)
        for (int x = 0; x < pass.width; ++x)
        {
            const auto* p = rgb.data() + ((size_t)y * (size_t)pass.width + (size_t)x) * 3;
            bitmap.setPixelColour (x, y, juce::Colour (p[0], p[1], p[2]));
        }
    return image;
}
