#include "ApplicationOnPrivateDisplay.h"

using ApplicationStartTypefaces = testing_support::ApplicationOnPrivateDisplay;

// The application carries its typefaces in a "fonts" folder beside its executable. A copy of
// the executable without that folder, on a system without the typefaces, must refuse to start.
TEST_F (ApplicationStartTypefaces, CopyWithoutItsTypefacesShowsTheErrorAndBuildsNothing)
{
    emulators::LocalPeer familyList;
    if (familyList.start ({"fc-list", ":", "family"}) && familyList.waitForOutput ("VELK Noto Sans", 2000))
        GTEST_SKIP() << "the typefaces are installed on this system";

    testing_support::TempDirectory bin{"corvane-bin"};
    const auto copy = bin.dir.getChildFile ("Corvane");
    ASSERT_TRUE (juce::File (CORVANE_APP_PATH).copyFileTo (copy));
    ASSERT_TRUE (copy.setExecutePermission (true));

    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app, copy.getFullPathName()));

    EXPECT_TRUE (app.waitForOutput ("Error: Missing fonts, please reinstall Corvane", 30000)) << app.getOutput();
    EXPECT_TRUE (display->waitForWindow ("Error", app)) << app.getOutput();
    EXPECT_EQ (display->countWindows ("Corvane", app.getProcessId()), 0) << "nothing else is built";
    EXPECT_FALSE (settingsFile().exists());

    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}

// The typefaces beside the executable serve every language: with Hindi chosen the window
// opens, and no typeface is reported missing.
TEST_F (ApplicationStartTypefaces, HindiLanguageStartsWithItsTypefaces)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<PROPERTIES>\n  <VALUE name=\"Language\" val=\"hi\"/>\n</PROPERTIES>\n"));

    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));

    EXPECT_TRUE (display->waitForWindow ("Corvane", app)) << app.getOutput();
    EXPECT_EQ (display->countWindows ("Error", app.getProcessId()), 0) << app.getOutput();
    EXPECT_FALSE (app.getOutput().contains ("Missing fonts")) << app.getOutput();

    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}
