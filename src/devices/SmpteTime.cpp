#include "devices/SmpteTime.h"

namespace
{
constexpr int32_t dropFrameFramesPerHour = 107892;

int rateIndexOf (uint8_t code)
{
    return (code >> 1) & 3;
}
} // namespace

int framesPerSecondOfCode (uint8_t code)
{
    return (code & 4) != 0 ? 30 : 24 + rateIndexOf (code);
}

bool isDropFrameCode (uint8_t code)
{
    return (code & 6) == 4;
}

void smpteFromFrames (SmpteTime& record, uint8_t code, int32_t frameCount)
{
    record.rateCode = code;
    const int32_t fps = framesPerSecondOfCode (code);
    const bool dropFrame = isDropFrameCode (code);

    const int32_t framesPerHour = dropFrame ? dropFrameFramesPerHour : fps * 3600;
    const int32_t framesPerTenMinutes = framesPerHour / 6;

    record.hours = (uint8_t)((frameCount / framesPerHour) % 24);
    const int32_t inHour = frameCount % framesPerHour;
    const int32_t tenMinuteBlock = inHour / framesPerTenMinutes;
    int32_t f = inHour % framesPerTenMinutes;

    // After the first minute of each ten-minute block every drop-frame minute is two
    // frames shorter: its labels 0 and 1 are skipped.
    int32_t framesPerMinute = fps * 60;
    if (dropFrame && f >= framesPerMinute)
    {
        f -= 2;
        framesPerMinute -= 2;
    }

    record.minutes = (uint8_t)(tenMinuteBlock * 10 + f / framesPerMinute);
    int32_t h = f % framesPerMinute;
    if (dropFrame && f / framesPerMinute != 0)
        h += 2;

    record.seconds = (uint8_t)(h / fps);
    record.frames = (uint8_t)(h % fps);
}

uint32_t smpteFromTicks (SmpteTime& record, uint8_t code, uint64_t ticks)
{
    record.rateCode = code;
    const uint32_t base = (code & 8) != 0 ? 240240u : 240000u;
    const uint64_t fiveTicksPerFrame = base / (uint32_t)framesPerSecondOfCode (code);

    const uint64_t scaled = ticks * 5u;
    const auto frameCount = (int32_t)(uint32_t)(scaled / fiveTicksPerFrame);
    const auto remainder = (uint32_t)(scaled % fiveTicksPerFrame);
    smpteFromFrames (record, code, frameCount);
    return remainder;
}

std::optional<uint8_t> timecodeRateCode (int32_t frameRate)
{
    static constexpr uint8_t codes[] = {8, 0, 2, 12, 14, 6};
    if (frameRate < 0 || frameRate >= (int32_t)std::size (codes))
        return std::nullopt;
    return codes[frameRate];
}

std::optional<int32_t> frameRateOfCode (uint8_t code)
{
    for (int32_t rate = 0; rate < 6; ++rate)
        if (timecodeRateCode (rate) == code)
            return rate;
    return std::nullopt;
}

juce::String formatTimecode (int32_t frameRate, uint64_t ticks)
{
    SmpteTime t;
    smpteFromTicks (t, timecodeRateCode (frameRate).value_or (6), ticks);
    const auto* pattern = frameRate == 3 ? "%02d:%02d:%02d;%02d" : "%02d:%02d:%02d:%02d";
    return juce::String::formatted (pattern, (int)t.hours, (int)t.minutes, (int)t.seconds, (int)t.frames);
}
