#pragma once

// Small pictures and video texts, built byte by byte, whose few bytes ask a decoder for far
// more work or memory than they hold, or a demuxer to open other files. Shared by the media
// tests and the picture benchmark; plain bytes only, so a one-off program can write them as
// fuzz seeds too.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support
{
using Bytes = std::vector<uint8_t>;

inline void appendBigEndian (Bytes& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back ((uint8_t)(value >> (8 * i)));
}

inline uint32_t pngCrc (const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

/** Appends a whole PNG chunk: its length, type, data and checksum. */
inline void appendPngChunk (Bytes& out, const char* type, const Bytes& data)
{
    appendBigEndian (out, (uint32_t)data.size(), 4);
    const auto start = out.size();
    out.insert (out.end(), type, type + 4);
    out.insert (out.end(), data.begin(), data.end());
    appendBigEndian (out, pngCrc (out.data() + start, out.size() - start) ^ 0xFFFFFFFFu, 4);
}

/** The signature and the header of an 8-bit RGBA PNG of the given size. */
inline Bytes pngStart (uint32_t width, uint32_t height)
{
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    appendBigEndian (header, width, 4);
    appendBigEndian (header, height, 4);
    header.insert (header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, not interlaced
    appendPngChunk (out, "IHDR", header);
    return out;
}

/** A whole, valid 1x1 PNG of one opaque red pixel (zlib's stored form, so no library makes it). */
inline Bytes onePixelPng()
{
    auto out = pngStart (1, 1);
    const Bytes raw{0, 0xFF, 0, 0, 0xFF}; // filter byte, then R G B A
    uint32_t a = 1, b = 0;
    for (auto byte : raw)
    {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    Bytes zlib{0x78, 0x01, 0x01, (uint8_t)raw.size(), 0, (uint8_t)~raw.size(), 0xFF};
    zlib.insert (zlib.end(), raw.begin(), raw.end());
    appendBigEndian (zlib, (b << 16) | a, 4);
    appendPngChunk (out, "IDAT", zlib);
    appendPngChunk (out, "IEND", {});
    return out;
}

/** 48 bytes: a PNG header, then a chunk of the given type whose length claims `claimed` bytes
    while the file ends a few bytes later (libpng sizes a text or palette chunk's buffer by it). */
inline Bytes pngClaimingChunk (const char* type, uint32_t claimed = 0x7FFFFFFFu)
{
    auto out = pngStart (1, 1);
    appendBigEndian (out, claimed, 4);
    out.insert (out.end(), type, type + 4);
    const char text[] = "Comment";
    out.insert (out.end(), text, text + 7);
    return out; // 8 + 25 + 8 + 7 = 48 bytes
}

/** A 1920x1080 grey progressive JPEG of `scans` scans of twelve bytes each: one DC scan, then
    the same AC scan again and again. Each scan is a pass over every block of the picture. */
inline Bytes manyScansJpeg (int scans, uint16_t width = 1920, uint16_t height = 1080)
{
    Bytes out{0xFF, 0xD8};
    // Frame header, progressive: 8 bits, height, width, one component (id 1, 1x1, table 0).
    out.insert (out.end(), {0xFF, 0xC2, 0x00, 0x0B, 0x08});
    appendBigEndian (out, height, 2);
    appendBigEndian (out, width, 2);
    out.insert (out.end(), {0x01, 0x01, 0x11, 0x00});
    // Quantisation table 0, all ones.
    out.insert (out.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});
    out.insert (out.end(), 64, 0x01);
    // A DC and an AC table each with one one-bit code for symbol 0, so zero bits decode.
    out.insert (out.end(), {0xFF, 0xC4, 0x00, 0x26});
    for (uint8_t tableClass : {0x00, 0x10})
    {
        out.push_back (tableClass);
        out.push_back (1);
        out.insert (out.end(), 15, 0);
        out.push_back (0);
    }
    for (int scan = 0; scan < scans; ++scan)
    {
        const uint8_t first = scan == 0 ? 0 : 1, last = scan == 0 ? 0 : 63;
        out.insert (out.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, first, last, 0x00, 0x00, 0x00});
    }
    out.insert (out.end(), {0xFF, 0xD9});
    return out;
}

/** The text of an HLS playlist whose one segment is `target`. */
inline std::string hlsPlaylistNaming (const std::string& target)
{
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n" + target + "\n#EXT-X-ENDLIST\n";
}

/** The text of a DASH manifest whose one representation is read from `target`. */
inline std::string dashManifestNaming (const std::string& target)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" mediaPresentationDuration=\"PT10S\" "
           "minBufferTime=\"PT1S\" profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">\n"
           "<Period><AdaptationSet mimeType=\"video/mp4\"><Representation id=\"1\" bandwidth=\"1000\" codecs=\"avc1.640028\" "
           "width=\"1920\" height=\"1080\"><BaseURL>" +
           target + "</BaseURL></Representation></AdaptationSet></Period>\n</MPD>\n";
}

/** The text of a concat demuxer list naming `target`. */
inline std::string concatListNaming (const std::string& target)
{
    return "ffconcat version 1.0\nfile '" + target + "'\n";
}
} // namespace testing_support
