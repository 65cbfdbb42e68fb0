#pragma once

// The switcher's frame-rate codes and the rates they stand for, and the conversions of the
// master audio delay between milliseconds and video frames. One table serves the model, the
// delay page and the mixer's delay display.

#include <map>

/** Returns the map from frame-rate code to frames per second (single precision), built on
    first use: 23 -> 23.98, 24, 25, 29 -> 29.97, 30, 50, 59 -> 59.94, 60. */
const std::map<int, float>& getSupportedFrameRates();

/** Returns `frames` video frames at a frame-rate code in whole milliseconds (nearest, halves
    away from zero); 0 for a code not in the table. */
int framesToMs (int frames, int frameRateCode);

/** Returns `ms` milliseconds at a frame-rate code in whole frames (nearest, halves away from
    zero); 0 for a code not in the table. */
int delayMsToFrames (int ms, int frameRateCode);
