/*
 * Checks the dB-to-position tables and the level-to-dB conversion against fixed numbers.
 * interpolateScale() is run over several tables with inputs below, on, between and beyond their
 * points, and levelToDecibels() around its floor of -100 dB. The two tests share no state.
 */
#include "ui/common/LevelScales.h"

#include <gtest/gtest.h>

#include <limits>

TEST (LevelScales, LookUpIsPiecewiseLinearAndClampedToTheEnds)
{
    const struct
    {
        const char* scale;
        LevelScale table;
        float db;
        float position;
    } cases[] = {
        {"waveform", LevelScales::waveform, -70.0f, 0.0f}, // below the first point
        {"waveform", LevelScales::waveform, -60.0f, 0.0f},
        {"waveform", LevelScales::waveform, -32.0f, 0.136f},
        {"waveform", LevelScales::waveform, -9.0f, 0.52f},
        {"waveform", LevelScales::waveform, 0.0f, 1.0f}, // the last point itself
        {"waveform", LevelScales::waveform, 3.0f, 1.0f},
        {"noise gate", LevelScales::noiseGateGraph, -60.0f, 0.0f},
        {"noise gate", LevelScales::noiseGateGraph, -27.0f, 0.5f},
        {"high-pass", LevelScales::highPassGraph, 30.0f, 0.75f},
        {"strip meter", LevelScales::stripMeter, 0.0f, 0.74f}, // the upper point of the jump
        {"strip meter", LevelScales::stripMeter, 0.75f, 0.77f},
        {"strip meter", LevelScales::stripMeter, -36.0f, 0.15f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (interpolateScale (c.table, c.db), c.position, 1.0e-5f) << c.scale << " at " << c.db << " dB";

    // The strip meter has two points at 0 dB, near 0.66 and at 0.74. Exactly 0 dB takes the upper
    // one, while -0.001 dB must still land on the lower segment.
    const auto justBelowTheJump = interpolateScale (LevelScales::stripMeter, -0.001f);
    EXPECT_LT (justBelowTheJump, 0.66f);
    EXPECT_GT (justBelowTheJump, 0.659f);
}

TEST (LevelScales, LevelsBelowTheSilenceFloorAreMinusOneHundredDecibels)
{
    EXPECT_EQ (levelToDecibels (0.0f), -100.0f);
    EXPECT_EQ (levelToDecibels (0.000009f), -100.0f);
    EXPECT_EQ (levelToDecibels (-0.5f), -100.0f);
    // NaN compares false with everything, so a bare "level < floor" test would let it through to
    // the logarithm.
    EXPECT_EQ (levelToDecibels (std::numeric_limits<float>::quiet_NaN()), -100.0f);
    // 20 * log10 (0.00001) is -100, so the curve meets the floor without a step.
    EXPECT_NEAR (levelToDecibels (0.00001f), -100.0f, 1.0e-3f);
    EXPECT_NEAR (levelToDecibels (1.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (levelToDecibels (0.5f), -6.0206f, 1.0e-3f);
}
