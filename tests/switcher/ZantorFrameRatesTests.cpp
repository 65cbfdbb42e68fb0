/*
 * Checks framesToMs, delayMsToFrames and the table of supported rates against fixed values. Both
 * conversions round to the nearest whole number and give 0 for a code without a rate, such as 27.
 */
#include "switcher/ZantorFrameRates.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Conversion
{
    int value, code, expected;
};
} // namespace

TEST (ZantorFrameRates, FramesToWholeMilliseconds)
{
    // One frame at 60 lasts 16.67 ms and becomes 17; twelve frames at 24 make exactly 500.
    const std::vector<Conversion> cases{
        {1, 25, 40},
        {1, 29, 33},
        {3, 29, 100},
        {1, 24, 42},
        {1, 23, 42},
        {5, 50, 100},
        {1, 60, 17},
        {1, 59, 17},
        {0, 25, 0},
        {12, 24, 500},
        {1, 27, 0},
        {5, 0, 0},
        {1, -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.value << " frames at " << c.code);
        EXPECT_EQ (framesToMs (c.value, c.code), c.expected);
    }
}

TEST (ZantorFrameRates, MillisecondsToWholeFrames)
{
    // Half a frame rounds up: 20 ms at 25 is 0.5 and gives 1, while 19 ms is 0.475 and gives 0.
    const std::vector<Conversion> cases{
        {500, 24, 12},
        {500, 29, 15},
        {40, 25, 1},
        {20, 25, 1},
        {19, 25, 0},
        {100, 30, 3},
        {1000, 59, 60},
        {99, 29, 3},
        {0, 60, 0},
        {500, 27, 0},
        {500, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.value << " ms at " << c.code);
        EXPECT_EQ (delayMsToFrames (c.value, c.code), c.expected);
    }
}

TEST (ZantorFrameRates, TheTableHoldsTheEightCodes)
{
    const auto& rates = getSupportedFrameRates();
    EXPECT_EQ (rates.size(), 8u);
    EXPECT_FLOAT_EQ (rates.at (23), 23.98f);
    EXPECT_FLOAT_EQ (rates.at (59), 59.94f);
    // Equal addresses show that both calls return the same table, not a copy.
    EXPECT_EQ (&rates, &getSupportedFrameRates());
}
