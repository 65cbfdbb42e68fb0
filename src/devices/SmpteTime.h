#pragma once

// Timecode arithmetic of the receivers' timecode generator: a count of 48 kHz ticks (or of
// frames) split into hours, minutes, seconds and frames, drop-frame counting included.
//
// The frame-rate code is one byte: bits 1-2 (n) give 24, 25, 30 drop-frame or 30 fps for
// n = 0 to 3, and bit 3 marks the 1000/1001 pull-down (48048 ticks per second instead of
// 48000).

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/** One timecode, as the conversions fill it. */
struct SmpteTime
{
    uint8_t frames = 0;   ///< 0 to fps - 1
    uint8_t seconds = 0;  ///< 0 to 59
    uint8_t minutes = 0;  ///< 0 to 59
    uint8_t hours = 0;    ///< 0 to 23 (wraps at 24)
    uint8_t rateCode = 0; ///< the frame-rate code the record was computed with
};

/** Returns 30 when bit 2 of the code is set, else 24 + ((code >> 1) & 3). */
int framesPerSecondOfCode (uint8_t code);

/** Returns whether the code counts 29.97 drop-frame labels: (code & 6) == 4. */
bool isDropFrameCode (uint8_t code);

/** Fills the record from a frame count (signed 32-bit arithmetic, truncating). */
void smpteFromFrames (SmpteTime& record, uint8_t code, int32_t frameCount);

/** Fills the record from a count of 48 kHz ticks; returns the sub-frame remainder
    ((ticks * 5) mod ticks-per-frame * 5). The frame count keeps its low 32 bits. */
uint32_t smpteFromTicks (SmpteTime& record, uint8_t code, uint64_t ticks);

/** Returns the frame-rate code of a receiver frame rate (0 23.976, 1 24, 2 25, 3 29.97
    drop-frame, 4 29.97, 5 30 fps: codes 8, 0, 2, 12, 14, 6); none for another value. */
std::optional<uint8_t> timecodeRateCode (int32_t frameRate);

/** Returns the receiver frame rate of a frame-rate code; none for a code not in use. */
std::optional<int32_t> frameRateOfCode (uint8_t code);

/** Formats ticks at a receiver frame rate as "hh:mm:ss:ff", or "hh:mm:ss;ff" for 29.97
    drop-frame (frame rate 3); an unknown frame rate counts as 30 fps. */
juce::String formatTimecode (int32_t frameRate, uint64_t ticks);
