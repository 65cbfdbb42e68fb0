/*
 * Converts between video frames and whole milliseconds by way of the length of one frame; a length
 * of 0 marks a code missing from the table and is tested before the division.
 */
#include "switcher/ZantorFrameRates.h"

#include <cmath>

const std::map<int, float>& getSupportedFrameRates()
{
    static const std::map<int, float> rates{{23, 23.98f}, {24, 24.0f}, {25, 25.0f}, {29, 29.97f}, {30, 30.0f}, {50, 50.0f}, {59, 59.94f}, {60, 60.0f}};
    return rates;
}

namespace
{
/** The length of one frame in milliseconds, or 0 for an unknown code. */
float frameLengthMs (int frameRateCode)
{
    const auto& rates = getSupportedFrameRates();
    const auto found = rates.find (frameRateCode);
    return found == rates.end() ? 0.0f : 1000.0f / found->second;
}
} // namespace

int framesToMs (int frames, int frameRateCode)
{
    const auto length = frameLengthMs (frameRateCode);
    // At code 25 a frame lasts 1000 / 25 = 40 ms, so 3 frames give 120.
    return length > 0.0f ? (int)std::lround ((float)frames * length) : 0;
}

int delayMsToFrames (int ms, int frameRateCode)
{
    const auto length = frameLengthMs (frameRateCode);
    return length > 0.0f ? (int)std::lround ((float)ms / length) : 0;
}
