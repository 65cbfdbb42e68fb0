#pragma once

// Recordings and sounds whose opening once cost far more than their bytes: FLACs of constant
// frames (the most samples a byte can carry) whose STREAMINFO count is 0, and device
// recordings full of false page starts that each claim a long page. Plus the patches that
// made a length believed: a FLAC's last frame renumbered, an Ogg's last granule raised.

#include "audio/formats/UGGEncoderAudioFormat.h"
#include "emulators/audio/UggRecordingBuilder.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace emulators::hostile
{
using Bytes = std::vector<uint8_t>;

inline void put16be (Bytes& b, uint32_t v)
{
    b.push_back ((uint8_t)(v >> 8));
    b.push_back ((uint8_t)v);
}

inline uint8_t flacCrc8 (const uint8_t* b, size_t n)
{
    uint8_t crc = 0;
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= b[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (uint8_t)((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

inline uint16_t flacCrc16 (const uint8_t* b, size_t n)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= (uint16_t)(b[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (uint16_t)((crc & 0x8000) != 0 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

/** One FLAC frame of a fixed block size: every channel a constant 16-bit subframe. */
inline Bytes flacFrame (uint32_t number, uint32_t blockSize, int channels, int16_t level)
{
    Bytes f{0xFF, 0xF8, 0x70 /* 16-bit block size follows, rate from STREAMINFO */, (uint8_t)((channels - 1) << 4)};
    // The frame number, coded as UTF-8 is (up to 0xFFFF here).
    if (number < 0x80)
        f.push_back ((uint8_t)number);
    else if (number < 0x800)
    {
        f.push_back ((uint8_t)(0xC0 | (number >> 6)));
        f.push_back ((uint8_t)(0x80 | (number & 0x3F)));
    }
    else
    {
        f.push_back ((uint8_t)(0xE0 | (number >> 12)));
        f.push_back ((uint8_t)(0x80 | ((number >> 6) & 0x3F)));
        f.push_back ((uint8_t)(0x80 | (number & 0x3F)));
    }
    put16be (f, blockSize - 1);
    f.push_back (flacCrc8 (f.data(), f.size()));
    for (int c = 0; c < channels; ++c)
    {
        f.push_back (0x00); // a constant subframe
        put16be (f, (uint16_t)level);
    }
    put16be (f, flacCrc16 (f.data(), f.size()));
    return f;
}

/** A 16-bit FLAC at 48 kHz of `frames` constant frames whose STREAMINFO claims `claimed`
    samples (0: no count). */
inline Bytes flacOfConstantFrames (int channels, int frames, uint32_t blockSize, uint64_t claimed, int16_t level = 8000)
{
    Bytes b{'f', 'L', 'a', 'C', 0x80 /* the last metadata block: STREAMINFO */, 0, 0, 34};
    const uint32_t stored = blockSize > 65535 ? 65535 : blockSize;
    put16be (b, stored);
    put16be (b, stored);
    b.resize (b.size() + 6, 0); // frame sizes unknown
    // 20 bits of rate, 3 of channels - 1, 5 of bits - 1, 36 of samples.
    const uint64_t packed = (uint64_t{48000} << 44) | ((uint64_t)(channels - 1) << 41) | (uint64_t{15} << 36) | (claimed & ((uint64_t{1} << 36) - 1));
    for (int i = 7; i >= 0; --i)
        b.push_back ((uint8_t)(packed >> (8 * i)));
    b.resize (b.size() + 16, 0); // no MD5
    for (int i = 0; i < frames; ++i)
    {
        const auto f = flacFrame ((uint32_t)i, blockSize, channels, level);
        b.insert (b.end(), f.begin(), f.end());
    }
    return b;
}

/** `frames` constant stereo frames of `blockSize` whose last frame is renumbered 0x7FF (its
    CRCs made again), beside a STREAMINFO that claims what that number says: libFLAC's seek
    finds the claimed last sample there, so the count alone was believed. */
inline Bytes flacWithLastFrameRenumbered (int frames, uint32_t blockSize)
{
    auto b = flacOfConstantFrames (2, frames, blockSize, (uint64_t)0x7FF * blockSize + blockSize);
    b.resize (b.size() - flacFrame (0, blockSize, 2, 8000).size());
    const auto last = flacFrame (0x7FF, blockSize, 2, 8000);
    b.insert (b.end(), last.begin(), last.end());
    return b;
}

/** About `bytes` of 8-channel frames of 65536 samples each, with no count: 35 bytes a frame,
    which the framework's reader decoded whole to count. */
inline Bytes flacBomb (size_t bytes, uint64_t claimed = 0)
{
    const int frames = (int)juce::jmax<size_t> (1, bytes / 36);
    return flacOfConstantFrames (8, juce::jmin (frames, 0xFFFF), 65536, claimed);
}

/** A coded (Sheersnd) device recording of one page, followed up to about `bytes` by false
    page starts every 8 bytes, each claiming a page of about 5 kB that is there but whose
    checksum does not hold. */
inline Bytes uggOfFalsePages (size_t bytes)
{
    juce::MemoryOutputStream out;
    out << ugg::page (0x02, 0, 0, {ugg::header (ugg::Stream::sheersnd)});
    out << ugg::page (0x00, 204, 1, {Bytes (105, 0)});
    static const uint8_t pattern[8] = {'O', 'g', 'g', 'S', 0, 0, 0, 0};
    while (out.getDataSize() < bytes)
        out.write (pattern, sizeof (pattern));
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

/** A well-formed PCM device recording of about `bytes`: full pages of 1360 samples. */
inline Bytes uggWellFormed (size_t bytes)
{
    Bytes header (28, 0);
    std::memcpy (header.data(), "PCM     ", 8);
    header[16] = 0x80; // 48000, little-endian
    header[17] = 0xBB;
    header[20] = 1; // granules count samples
    header[21] = 1;
    juce::MemoryOutputStream out;
    out << ugg::page (0x02, 0, 0, {header});
    uint32_t sequence = 1;
    while (out.getDataSize() + 4124 < bytes)
        out << ugg::page (0x00, (uint64_t)sequence * 1360, sequence, {Bytes (4080, 0x10)}), ++sequence;
    out << ugg::page (0x04, (uint64_t)sequence * 1360, sequence, {Bytes (4080, 0x10)});
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}
/** Sets every Ogg page's checksum again after a patch. */
inline void fixOggChecksums (Bytes& b)
{
    for (size_t i = 0; i + 27 <= b.size() && std::memcmp (&b[i], "OggS", 4) == 0;)
    {
        const size_t segments = b[i + 26];
        size_t size = 27 + segments;
        for (size_t k = 0; k < segments && i + 27 + k < b.size(); ++k)
            size += b[i + 27 + k];
        if (i + size > b.size())
            break;
        std::memset (&b[i + 22], 0, 4);
        const auto crc = velk::oggPageChecksum (&b[i], size);
        for (int k = 0; k < 4; ++k)
            b[i + 22 + (size_t)k] = (uint8_t)(crc >> (8 * k));
        i += size;
    }
}

/** The offsets of every Ogg page's capture pattern, walking the page lengths. */
inline std::vector<size_t> oggPages (const Bytes& b)
{
    std::vector<size_t> pages;
    for (size_t i = 0; i + 27 <= b.size() && std::memcmp (&b[i], "OggS", 4) == 0;)
    {
        size_t size = 27 + b[i + 26];
        for (size_t k = 0; k < b[i + 26] && i + 27 + k < b.size(); ++k)
            size += b[i + 27 + k];
        if (i + size > b.size())
            break;
        pages.push_back (i);
        i += size;
    }
    return pages;
}

/** The Ogg stream with the granule of the page at `page` set to `granule`, its checksums made again. */
inline Bytes withGranuleAt (Bytes b, size_t page, uint64_t granule)
{
    for (int i = 0; i < 8; ++i)
        b[page + 6 + (size_t)i] = (uint8_t)(granule >> (8 * i));
    fixOggChecksums (b);
    return b;
}
} // namespace emulators::hostile
