#include "emulators/LocalPeer.h"

#include "PrivateDisplay.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

// The application carries its typefaces in a "fonts" folder beside its executable. A copy of
// the executable without that folder, on a system without the typefaces, must refuse to start.
TEST (ApplicationStartTypefaces, CopyWithoutItsTypefacesShowsTheErrorAndBuildsNothing)
{
    if (!testing_support::PrivateDisplay::isAvailable() || !emulators::LocalPeer::isAvailable ("xwininfo"))
        GTEST_SKIP() << "needs Xvfb and xwininfo";

    emulators::LocalPeer familyList;
    if (familyList.start ({"fc-list", ":", "family"}) && familyList.waitForOutput ("VELK Noto Sans", 2000))
        GTEST_SKIP() << "the typefaces are installed on this system";

    testing_support::PrivateDisplay display;
    ASSERT_TRUE (display.isReady()) << "Xvfb did not start";
    testing_support::TempDirectory home{"corvane-home"};
    testing_support::TempDirectory runtime{"corvane-run"};
    testing_support::TempDirectory bin{"corvane-bin"};

    const auto copy = bin.dir.getChildFile ("Corvane");
    ASSERT_TRUE (juce::File (CORVANE_APP_PATH).copyFileTo (copy));
    ASSERT_TRUE (copy.setExecutePermission (true));

    emulators::LocalPeer app;
    ASSERT_TRUE (app.start ({"env",
                             "HOME=" + home.dir.getFullPathName(),
                             "XDG_RUNTIME_DIR=" + runtime.dir.getFullPathName(),
                             "DISPLAY=" + display.name,
                             copy.getFullPathName()}));

    EXPECT_TRUE (app.waitForOutput ("Error: Missing fonts, please reinstall Corvane", 30000)) << app.getOutput();
    EXPECT_TRUE (display.waitForWindow ("Error", app)) << app.getOutput();
    EXPECT_EQ (display.countWindows ("Corvane", app.getProcessId()), 0) << "nothing else is built";
    EXPECT_FALSE (home.dir.getChildFile (".config/Velk/Corvane.settings").exists());

    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}
