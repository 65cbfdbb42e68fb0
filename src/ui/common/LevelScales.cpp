#include "ui/common/LevelScales.h"

#include <cmath>

float interpolateScale (LevelScale scale, float levelDb) noexcept
{
    if (scale.empty() || levelDb < scale.front().level)
        return 0.0f;

    for (size_t i = 0; i + 1 < scale.size(); ++i)
    {
        const auto& low = scale[i];
        const auto& high = scale[i + 1];
        // A pair at one level never matches: no division by zero, and the upper point of a
        // jump wins.
        if (low.level <= levelDb && levelDb < high.level)
            return low.position + (high.position - low.position) * (levelDb - low.level) / (high.level - low.level);
    }
    return 1.0f;
}

float levelToDecibels (float linear) noexcept
{
    // NaN also lands here, as silence.
    if (!(linear >= silenceFloor))
        return silenceDecibels;
    return 20.0f * std::log10 (linear);
}
