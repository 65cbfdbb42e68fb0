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
