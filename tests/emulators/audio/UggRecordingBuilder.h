#pragma once

#include "audio/formats/RecordingCodec.h"
#include "audio/formats/SheersndCodec.h"
#include "audio/formats/UGGEncoderAudioFormat.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

// Builds ".UGG" recordings as the consoles write them: a header page, data pages of
// packets with their granules, and a closing page. The encoders stand in for the device's:
// they choose each code by trying the real decoder, so what they write decodes to a
// signal close to the one asked for.
namespace emulators::ugg
{
using Bytes = std::vector<uint8_t>;

enum class Stream
{
    recordingCodec, ///< "VELKC   ", 480 samples a packet
    sheersnd,       ///< "Sheersnd", 204 samples a packet
};

/** One Ogg page with its checksum, optionally spoiled; one lacing value per packet. */
inline juce::MemoryBlock page (uint8_t type, uint64_t granule, uint32_t sequence, const std::vector<Bytes>& packets,
                               bool badChecksum = false)
{
    Bytes lacing;
    Bytes body;
    for (const auto& packet : packets)
    {
        size_t left = packet.size();
        for (;;)
        {
            const auto n = (uint8_t)std::min<size_t> (left, 255);
            lacing.push_back (n);
            left -= n;
            if (n < 255)
                break;
        }
        body.insert (body.end(), packet.begin(), packet.end());
    }
    juce::MemoryOutputStream out;
    out.write ("OggS", 4);
    out.writeByte (0);
    out.writeByte ((char)type);
    out.writeInt64 ((juce::int64)granule);
    out.writeInt (0x1234);
    out.writeInt ((int)sequence);
    out.writeInt (0);
    out.writeByte ((char)lacing.size());
    out.write (lacing.data(), lacing.size());
    out.write (body.data(), body.size());
    auto block = out.getMemoryBlock();
    auto crc = velk::oggPageChecksum (static_cast<const uint8_t*> (block.getData()), block.getSize());
    if (badChecksum)
        crc ^= 1;
    for (int i = 0; i < 4; ++i)
        block[(size_t)(22 + i)] = (char)(crc >> (8 * i));
    return block;
}

/** A page whose body is one block of bytes described by the given lacing values. */
inline juce::MemoryBlock rawPage (uint8_t type, uint64_t granule, uint32_t sequence, const Bytes& lacing, const Bytes& body)
{
    juce::MemoryOutputStream out;
    out.write ("OggS", 4);
    out.writeByte (0);
    out.writeByte ((char)type);
    out.writeInt64 ((juce::int64)granule);
    out.writeInt (0x1234);
    out.writeInt ((int)sequence);
    out.writeInt (0);
    out.writeByte ((char)lacing.size());
    out.write (lacing.data(), lacing.size());
    out.write (body.data(), body.size());
    return out.getMemoryBlock();
}

inline void putLittleEndian (Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t)i] = (uint8_t)(v >> (8 * i));
}

/** The stream header of a coded recording (24 bytes for the recording codec, 15 for Sheersnd). */
inline Bytes header (Stream stream, uint32_t rate = 48000, uint8_t channels = 1)
{
    if (stream == Stream::recordingCodec)
    {
        Bytes h (24, 0);
        std::memcpy (h.data(), "VELKC   ", 8);
        putLittleEndian (h, 16, rate);
        h[20] = channels;
        return h;
    }
    Bytes h (15, 0);
    std::memcpy (h.data(), "Sheersnd", 8);
    h[9] = channels;
    putLittleEndian (h, 10, rate);
    return h;
}

inline int samplesPerPacket (Stream stream)
{
    return stream == Stream::recordingCodec ? 480 : velk::sheersndBlockSamples;
}

struct Options
{
    uint32_t rate = 48000;
    uint8_t channels = 1;
    bool bareHeader = false;         ///< Sheersnd only: the header without page framing
    bool granuleAtPageStart = false; ///< Sheersnd only: granules give the page's first sample
};

/** A coded recording of the given pages of packets. The file ends with one more page
    (a copy of the first page's packets), so every listed page lies within the length. */
inline juce::MemoryBlock recording (Stream stream, const std::vector<std::vector<Bytes>>& pages, const Options& options = {})
{
    juce::MemoryOutputStream out;
    const auto h = header (stream, options.rate, options.channels);
    if (options.bareHeader)
        out.write (h.data(), h.size());
    else
        out << page (0x02, 0, 0, {h});

    const int perPacket = samplesPerPacket (stream);
    uint64_t start = 0;
    uint32_t sequence = 1;
    auto all = pages;
    all.push_back (pages.front());
    for (size_t p = 0; p < all.size(); ++p)
    {
        const uint64_t end = start + (uint64_t)(perPacket * (int)all[p].size());
        // The recording codec's granule is the start of the page's last packet.
        const uint64_t granule = stream == Stream::recordingCodec ? end - 480 : (options.granuleAtPageStart ? start : end);
        out << page (p + 1 == all.size() ? 0x04 : 0x00, granule, sequence++, all[p]);
        start = end;
    }
    return out.getMemoryBlock();
}

/** Cuts a stream of packets into pages of `perPage` packets. */
inline std::vector<std::vector<Bytes>> paged (const std::vector<Bytes>& packets, size_t perPage)
{
    std::vector<std::vector<Bytes>> pages;
    for (size_t i = 0; i < packets.size(); i += perPage)
        pages.emplace_back (packets.begin() + (long)i, packets.begin() + (long)std::min (packets.size(), i + perPage));
    return pages;
}

/** A test signal: a sine of the given amplitude (full scale 1) and period in samples. */
inline std::vector<int32_t> sine (int count, double amplitude, double period)
{
    std::vector<int32_t> v ((size_t)count);
    for (int i = 0; i < count; ++i)
        v[(size_t)i] = (int32_t)(amplitude * 2147483647.0 * std::sin (2.0 * juce::MathConstants<double>::pi * i / period));
    return v;
}

/** Recording-codec packets of 5 units that decode close to `target` (a whole number of
    packets long). Every unit carries its resume position, so decoding may start at any
    packet that begins a 288-sample block. */
inline std::vector<Bytes> encodeRecordingCodec (const std::vector<int32_t>& target)
{
    std::vector<uint8_t> state ((size_t)velk::recordingCodecStateBytes, 0);
    auto* codec = reinterpret_cast<velk::RecordingCodecState*> (state.data());
    const velk::CodecConfig config;
    velk::recordingCodecConfigure (&config, codec);

    std::vector<Bytes> packets;
    Bytes unit (velk::recordingCodecUnitBytes);
    std::vector<int32_t> out (velk::recordingCodecUnitSamples);
    const size_t units = target.size() / velk::recordingCodecUnitSamples;
    Bytes packet;
    for (size_t u = 0; u < units; ++u)
    {
        std::fill (unit.begin(), unit.end(), 0);
        unit[0] = (uint8_t)(0x80 | ((u * velk::recordingCodecUnitSamples) % velk::recordingCodecBlock) / 16);
        const auto saved = state;
        for (int i = 0; i < velk::recordingCodecUnitSamples; ++i)
        {
            const auto want = (int64_t)target[u * velk::recordingCodecUnitSamples + (size_t)i];
            int best = 0;
            int64_t bestError = -1;
            for (int code = 0; code < 16; ++code)
            {
                auto& byte = unit[1 + (size_t)(i / 2)];
                byte = (uint8_t)((byte & (i % 2 == 0 ? 0xf0 : 0x0f)) | (i % 2 == 0 ? code : code << 4));
                state = saved;
                velk::recordingCodecDecode (out.data(), unit.data(), (int32_t)unit.size(), codec);
                const int64_t error = std::abs (out[(size_t)i] - want);
                if (bestError < 0 || error < bestError)
                {
                    bestError = error;
                    best = code;
                }
            }
            auto& byte = unit[1 + (size_t)(i / 2)];
            byte = (uint8_t)((byte & (i % 2 == 0 ? 0xf0 : 0x0f)) | (i % 2 == 0 ? best : best << 4));
        }
        state = saved;
        velk::recordingCodecDecode (out.data(), unit.data(), (int32_t)unit.size(), codec);
        packet.insert (packet.end(), unit.begin(), unit.end());
        if (packet.size() == 5 * velk::recordingCodecUnitBytes)
        {
            packets.push_back (packet);
            packet.clear();
        }
    }
    return packets;
}

/** Sheersnd blocks that decode close to `target` (a whole number of blocks long), with
    the given step hint in every block. Leaves the noise generator where it found it. */
inline std::vector<Bytes> encodeSheersnd (const std::vector<int32_t>& target, uint8_t hint)
{
    const auto noiseAtStart = velk::sheersndNoiseValue();
    velk::SheersndState state{};
    velk::sheersndSetUp (state, 48000);
    std::vector<Bytes> packets;
    for (size_t b = 0; b + velk::sheersndBlockSamples <= target.size(); b += velk::sheersndBlockSamples)
    {
        Bytes block (velk::sheersndBlockBytes, 0);
        block[0] = b == 0 ? 1 : 0;
        block[1] = 0x80; // no reflection coefficient re-seeded
        block[2] = hint;
        for (int i = 0; i < velk::sheersndBlockSamples; ++i)
        {
            const uint32_t extra = i == 0 ? (1u << 9) | (1u << 10) | (1u << 11) | (0x80u << 24) : 0;
            const uint8_t flags = i == 0 ? block[0] : 0;
            int best = 0;
            int64_t bestError = -1;
            const auto noise = velk::sheersndNoiseValue();
            for (int code = 0; code < 16; ++code)
            {
                auto trial = state;
                velk::setSheersndNoiseValue (noise);
                const auto v = velk::recordingCodecDecodeCodebook ((uint32_t)code | ((uint32_t)hint << 16) | extra, 8, flags,
                                                                   trial.stepRecord, trial.coefficients);
                const int64_t error = std::abs ((int64_t)v - target[b + (size_t)i]);
                if (bestError < 0 || error < bestError)
                {
                    bestError = error;
                    best = code;
                }
            }
            velk::setSheersndNoiseValue (noise);
            velk::recordingCodecDecodeCodebook ((uint32_t)best | ((uint32_t)hint << 16) | extra, 8, flags, state.stepRecord,
                                                state.coefficients);
            auto& byte = block[3 + (size_t)(i / 2)];
            byte = (uint8_t)(byte | (i % 2 == 0 ? best : best << 4));
        }
        packets.push_back (block);
    }
    velk::setSheersndNoiseValue (noiseAtStart);
    return packets;
}

/** Cheap packets of pseudo-random codes (for sizes where encoding would take too long). */
inline std::vector<Bytes> noisePackets (Stream stream, size_t count, uint32_t seed)
{
    std::vector<Bytes> packets;
    uint32_t x = seed | 1;
    const auto next = [&x]
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (size_t p = 0; p < count; ++p)
    {
        if (stream == Stream::recordingCodec)
        {
            Bytes packet (5 * velk::recordingCodecUnitBytes);
            for (size_t u = 0; u < 5; ++u)
            {
                packet[u * 49] = (uint8_t)(0x80 | (((p * 5 + u) * 96) % 288) / 16);
                for (size_t i = 1; i < 49; ++i)
                    packet[u * 49 + i] = (uint8_t)(0x77 + (next() % 3) * 0x11); // codes 7 to 9: a gentle walk
            }
            packets.push_back (packet);
        }
        else
        {
            Bytes block (velk::sheersndBlockBytes);
            block[0] = 0;
            block[1] = 0x80;
            block[2] = 0xdd;
            for (size_t i = 3; i < block.size(); ++i)
                block[i] = (uint8_t)next();
            packets.push_back (block);
        }
    }
    return packets;
}
} // namespace emulators::ugg
