// The quit's bound: a quit held past it (a save on a stalled drive, a read that never returns)
// ends the process, and its status says the quit was cut short, so a caller (a session
// manager, a script) can tell it from a clean end. Run in a child process each.
#include "core/QuitWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
struct QuitWatchdog : ::testing::Test
{
    // The child starts afresh instead of forking a process that runs JUCE's threads.
    void SetUp() override { GTEST_FLAG_SET (death_test_style, "threadsafe"); }
};

/** Holds the quit far past any bound used here, then ends as a quit that finished would. */
[[noreturn]] void holdTheQuit()
{
    std::this_thread::sleep_for (std::chrono::seconds (20));
    std::_Exit (0);
}
} // namespace

TEST_F (QuitWatchdog, AQuitHeldPastItsBoundEndsWithAFailureStatusAndSaysWhy)
{
    EXPECT_EXIT (
        {
            armQuitWatchdog (200);
            holdTheQuit();
        },
        ::testing::ExitedWithCode (quitCutShortStatus), "the quit did not end within 200 ms");
}

TEST_F (QuitWatchdog, ALaterArmingKeepsTheFirstBound)
{
    // Armed at the close click, then again at the shutdown: the click's bound holds.
    EXPECT_EXIT (
        {
            armQuitWatchdog (200);
            armQuitWatchdog (60000);
            holdTheQuit();
        },
        ::testing::ExitedWithCode (quitCutShortStatus), "within 200 ms");
}

TEST_F (QuitWatchdog, AQuitThatDidItsWorkEndsCleanlyBeforeTheBound)
{
    // A worker let go still runs, but what the user keeps is done: a clean status.
    EXPECT_EXIT (
        {
            armQuitWatchdog (60000);
            endQuitNow ("a worker did not stop in time; the program ends without it.");
        },
        ::testing::ExitedWithCode (0), "a worker did not stop in time");
}
