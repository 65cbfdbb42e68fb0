#include "switcher/PictureDecoding.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
uint32_t readChunkWord (const uint8_t* p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}

/** True when the bytes are a PNG signature and then whole chunks up to and including IEND.
    libpng sizes a text or palette chunk's buffer by its length before it reads the data, so no
    length may claim more than the bytes held. */
bool pngChunksAreWhole (const uint8_t* data, size_t size)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < sizeof (signature) || std::memcmp (data, signature, sizeof (signature)) != 0)
        return false;
    for (size_t position = sizeof (signature);;)
    {
        // length, type, data, checksum
        if (size - position < 12)
            return false;
        const auto length = readChunkWord (data + position);
        if (length > 0x7FFFFFFFu || length > size - position - 12)
            return false;
        const bool end = std::memcmp (data + position + 4, "IEND", 4) == 0;
        position += 12 + (size_t)length;
        if (end)
            return true;
    }
}

/** The largest buffer libpng may take for one chunk that is not image data (a colour profile,
    a text, a palette), decompressed or not: larger than any profile or text a picture carries,
    and far below what the largest file may claim. */
constexpr png_alloc_size_t maxPngChunkBuffer = 4 * 1024 * 1024;
/** How many text, palette and unknown chunks libpng keeps; the rest it skips. */
constexpr png_uint_32 maxPngStoredChunks = 128;

/** What one libpng pass reads: only plain data here, since a jump out of libpng skips
    destructors. `bgra` null: the header only. */
struct PngPass
{
    const uint8_t* data;
    size_t size;
    size_t position;
    int maxWidth;
    int maxHeight;
    int width;
    int height;
    uint8_t* bgra; // width * height * 4 bytes
};

void pngRead (png_structp png, png_bytep out, size_t length)
{
    auto& pass = *static_cast<PngPass*> (png_get_io_ptr (png));
    if (length > pass.size - pass.position)
        png_error (png, "read past the end");
    std::memcpy (out, pass.data + pass.position, length);
    pass.position += length;
}

void pngFatalError (png_structp png, png_const_charp)
{
    png_longjmp (png, 1);
}

void pngQuiet (png_structp, png_const_charp)
{
}

/** Reads the header (and the pixels when `pass.bgra` is given); false on any error. */
bool runPngPass (PngPass& pass)
{
    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, pngFatalError, pngQuiet);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return false;
    }
    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }
    png_set_user_limits (png, (png_uint_32)pass.maxWidth, (png_uint_32)pass.maxHeight);
    png_set_chunk_malloc_max (png, maxPngChunkBuffer);
    png_set_chunk_cache_max (png, maxPngStoredChunks);
    pass.position = 0;
    png_set_read_fn (png, &pass, pngRead);
    png_read_info (png, info);
    const auto width = (int)png_get_image_width (png, info), height = (int)png_get_image_height (png, info);
    if (pass.bgra == nullptr)
    {
        pass.width = width;
        pass.height = height;
        png_destroy_read_struct (&png, &info, nullptr);
        return true;
    }
    if (width != pass.width || height != pass.height)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }
    // Every kind of PNG to 8-bit BGRA, the byte order of a little-endian PixelARGB.
    png_set_expand (png);
    png_set_strip_16 (png);
    png_set_gray_to_rgb (png);
    png_set_filler (png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr (png);
    const int passes = png_set_interlace_handling (png);
    png_read_update_info (png, info);
    if (png_get_rowbytes (png, info) != (size_t)width * 4)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }
    for (int i = 0; i < passes; ++i)
        for (int y = 0; y < height; ++y)
            png_read_row (png, pass.bgra + (size_t)y * (size_t)width * 4, nullptr);
    png_destroy_read_struct (&png, &info, nullptr);
    return true;
}
} // namespace

juce::Image decodePngPicture (const void* data, size_t size, int maxWidth, int maxHeight)
{
    if (data == nullptr || size == 0 || !pngChunksAreWhole (static_cast<const uint8_t*> (data), size))
        return {};
    PngPass pass{static_cast<const uint8_t*> (data), size, 0, maxWidth, maxHeight, 0, 0, nullptr};
    if (!runPngPass (pass) || pass.width <= 0 || pass.height <= 0 || pass.width > maxWidth || pass.height > maxHeight)
        return {};
    std::vector<uint8_t> pixels ((size_t)pass.width * (size_t)pass.height * 4);
    pass.bgra = pixels.data();
    if (!runPngPass (pass))
        return {};

    const auto width = pass.width, height = pass.height;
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

/** Past this many scans a JPEG is refused. Each scan of a progressive JPEG is a pass over
    every block of the picture, so a file of many tiny scans costs far more than its bytes; a
    photograph or an editor's progressive file has about ten. */
constexpr int maxJpegScans = 100;

/** Called by libjpeg between the steps of its decode: ends it once the scans pass the bound. */
void jpegProgress (j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr> (info)->input_scan_number > maxJpegScans)
        jpegFatalError (info);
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
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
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
    info.progress = &progress;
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
    // Straight into the picture's rows: a colour set through the framework a pixel at a time
    // costs several times the decode.
    for (int y = 0; y < pass.height; ++y)
    {
        const auto* p = rgb.data() + (size_t)y * (size_t)pass.width * 3;
        auto* line = bitmap.getLinePointer (y);
        for (int x = 0; x < pass.width; ++x, p += 3)
            reinterpret_cast<juce::PixelRGB*> (line + (size_t)x * (size_t)bitmap.pixelStride)->setARGB (0xff, p[0], p[1], p[2]);
    }
    return image;
}
