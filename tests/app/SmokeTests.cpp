#include "PrivateDisplay.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

// The application runs on a display, home and lock folder of the test's own: windows other
// tests open on the shared display must not be taken for its window (the interrupt would then
// reach it before it has set up its handling).
TEST (ApplicationStart, MainWindowAppearsAndTheApplicationQuitsCleanly)
{
    if (!testing_support::PrivateDisplay::isAvailable() || !emulators::LocalPeer::isAvailable ("xwininfo"))
        GTEST_SKIP() << "needs Xvfb and xwininfo";

    testing_support::PrivateDisplay display;
    ASSERT_TRUE (display.isReady()) << "Xvfb did not start";
    testing_support::TempDirectory home{"corvane-home"};
    testing_support::TempDirectory runtime{"corvane-run"};

    emulators::LocalPeer app;
    ASSERT_TRUE (app.start ({"env",
                             "HOME=" + home.dir.getFullPathName(),
                             "XDG_RUNTIME_DIR=" + runtime.dir.getFullPathName(),
                             "DISPLAY=" + display.name,
                             CORVANE_APP_PATH}));

    EXPECT_TRUE (display.waitForWindow ("Corvane", app)) << "no window named Corvane appeared\n" << app.getOutput();
    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}

TEST (ApplicationStart, ClosingTheMainWindowQuitsCleanly)
{
    if (!testing_support::PrivateDisplay::isAvailable() || !emulators::LocalPeer::isAvailable ("xwininfo"))
        GTEST_SKIP() << "needs Xvfb and xwininfo";

    testing_support::PrivateDisplay display;
    ASSERT_TRUE (display.isReady()) << "Xvfb did not start";
    testing_support::TempDirectory home{"corvane-home"};
    testing_support::TempDirectory runtime{"corvane-run"};

    emulators::LocalPeer app;
    ASSERT_TRUE (app.start ({"env",
                             "HOME=" + home.dir.getFullPathName(),
                             "XDG_RUNTIME_DIR=" + runtime.dir.getFullPathName(),
                             "DISPLAY=" + display.name,
                             CORVANE_APP_PATH}));
    ASSERT_TRUE (display.waitForWindow ("Corvane", app)) << app.getOutput();

    const auto windows = display.findWindows ("Corvane", app.getProcessId());
    ASSERT_FALSE (windows.isEmpty());
    ASSERT_TRUE (display.requestClose (windows[0]));

    for (int i = 0; i < 400 && app.isRunning(); ++i)
        juce::Thread::sleep (50);
    EXPECT_FALSE (app.isRunning()) << "the application is still running after its window was closed";
    EXPECT_EQ (app.interruptAndWait (0), 0) << app.getOutput();
    EXPECT_TRUE (home.dir.getChildFile (".config/Velk/Corvane.settings").existsAsFile()) << "the settings are kept on the way out";
}
