#pragma once

// Steps a file client's cycle on a manual clock: the client lists and runs at most one
// task per 1000 ms of its clock, so a test moves the clock and wakes it.

#include "MessageLoop.h"
#include "switcher/ZantorSFTPClient.h"
#include "sync/Clock.h"

#include <functional>

namespace testing_support
{
/** Steps cycles until the condition holds; at most `cycles` of them. */
inline bool cycleUntil (ZantorSFTPClient& client, ManualClock& clock, const std::function<bool()>& condition, int cycles)
{
    for (int i = 0; i < cycles; ++i)
    {
        if (runMessageLoopUntil (condition, 150))
            return true;
        clock.advanceMs (1000);
        client.wake();
    }
    return runMessageLoopUntil (condition, 500);
}
} // namespace testing_support
