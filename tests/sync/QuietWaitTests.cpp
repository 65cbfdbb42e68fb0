#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
/** Writes that come in over a link one at a time, `gapMs` apart, as a device's defaults do
    after it connects; `total` of them, or without end when total is negative. */
class TrickledWrites final : private juce::Timer
{
public:
    TrickledWrites (int totalToSend, int gapMs)
        : total (totalToSend)
    {
        startTimer (gapMs);
    }

    ~TrickledWrites() override { stopTimer(); }

    int arrived = 0;
    const int total;

private:
    void timerCallback() override
    {
        ++arrived;
        if (total >= 0 && arrived >= total)
            stopTimer();
    }
};
} // namespace

// The tour's rows count what each device received during the row's step. A burst that is
// still coming in when a step ends with a fixed pause (600 ms) spills into the next step's
// row, and reads there as a write no gesture asked for.
TEST (QuietWait, ReturnsOnlyOnceATrickleLongerThanAFixedPauseHasEnded)
{
    // 40 writes, 30 ms apart: about 1.2 s, twice the tour's fixed pause.
    TrickledWrites writes (40, 30);
    const bool quiet = testing_support::runMessageLoopUntilQuiet ([&]
                                                                  { return writes.arrived; },
                                                                  800, 20000);
    EXPECT_TRUE (quiet);
    EXPECT_EQ (writes.arrived, writes.total);
}

TEST (QuietWait, ReportsATrickleThatDoesNotEndWithinTheTimeOut)
{
    TrickledWrites writes (-1, 10);
    EXPECT_FALSE (testing_support::runMessageLoopUntilQuiet ([&]
                                                             { return writes.arrived; },
                                                             400, 1000));
    EXPECT_GT (writes.arrived, 0);
}
