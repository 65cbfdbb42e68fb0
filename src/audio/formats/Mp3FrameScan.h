#pragma once

#include <juce_core/juce_core.h>

#include "sync/FileWriter.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace velk
{
/** The fields of a four-byte MPEG audio frame header that the MP3 format uses. */
struct Mp3FrameHeader
{
    int version = 0; ///< 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
    int layer = 0;   ///< 1 Layer III, 2 Layer II, 3 Layer I, 0 reserved
    int bitRateIndex = 0;
    int sampleRateIndex = 0;
    int padding = 0;
    int mode = 0;
    int emphasis = 0;

    /** Returns true for MPEG-1. */
    bool isMpeg1() const noexcept { return version == 3; }
    /** Returns the bit rate in kbit/s (0 for the free format or invalid fields). */
    int bitRateKbps() const noexcept;
    /** Returns the sample rate in Hz (0 for invalid fields). */
    int sampleRate() const noexcept;
    /** Returns the frame length in bytes (0 when the fields give none). */
    int frameLength() const noexcept;
    /** Returns the samples one frame holds: 1152 for MPEG-1, 576 otherwise. */
    int samplesPerFrame() const noexcept { return isMpeg1() ? 1152 : 576; }
};

/** Parses four bytes read big-endian; true when they form a Layer III header that the
    standard allows (sync, version, layer, bit-rate, sample-rate and emphasis checks). */
bool parseMp3FrameHeader (const uint8_t* bytes, Mp3FrameHeader& header);

/** Leaves the stream at the first frame header whose successor (at the computed frame end)
    is a header too; false at the end of the stream. */
bool findFirstMp3Frame (juce::InputStream& stream);

/** Returns true when the frame at that offset is an encoder's information frame (one that
    carries "Xing", "Info" or "VBRI" instead of audio). */
bool isMp3InformationFrame (juce::InputStream& stream, juce::int64 frameStart);

/** Returns true when the frame at that offset is an information frame of a stream of varying
    bit rate ("Xing" or "VBRI"; an encoder writes "Info" for a constant one), so that no
    one frame's rate tells the stream's length. */
bool isMp3VariableRateInformationFrame (juce::InputStream& stream, juce::int64 frameStart);

/** Returns the stream size in bytes that the information frame at that offset records
    ("Xing" or "Info" with its bytes field, or "VBRI"), or -1 when it records none. */
juce::int64 mp3InformationFrameBytes (juce::InputStream& stream, juce::int64 frameStart);

/** Returns true when every entry lies inside the stream and sampled entries (the first and
    the last among them) each start a frame header. */
bool seekTableMatchesStream (juce::InputStream& stream, const std::vector<uint32_t>& table);

/** Fills `table` with the byte offsets of the stream's frames in order, from offset 0;
    with dropFirst the first frame is left out when it is an information frame. A scan that
    shouldStop ends returns false with part of the table. */
bool scanMp3Frames (juce::InputStream& stream, bool dropFirst, std::vector<uint32_t>& table, const std::function<bool()>& shouldStop = {});

/** Returns the side file of an MP3 path ending exactly in ".mp3" (same folder and base name,
    extension ".rsk"); empty for any other path. */
juce::String getSeekTableFile (const juce::String& mp3Path);
/** The most a side file may hold when the MP3's size is not given: a day of 48 kHz frames. */
constexpr juce::int64 maxSeekTableFileBytes = 80 * 1024 * 1024;

/** Reads a side file; false (and an empty table) when it is missing, malformed or longer
    than a table of the frames an MP3 of `mp3Bytes` can hold needs (maxSeekTableFileBytes
    when that is negative). */
bool readSeekTable (std::vector<uint32_t>& table, const juce::String& path, juce::int64 mp3Bytes = -1);
/** Writes a side file {"version": 0, "table": [...]} with 4-space indentation through the
    writer, under a temporary name renamed once whole; false when any of it failed (nothing
    is then left under the path). */
bool writeSeekTable (const std::vector<uint32_t>& table, const juce::String& path, FileWriter& writer = FileWriter::system());
/** Scans an MP3 file's frames, leaving out an information frame at the start. */
std::vector<uint32_t> buildFrameIndex (const juce::String& mp3Path);
} // namespace velk
