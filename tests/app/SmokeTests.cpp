#include "ApplicationOnPrivateDisplay.h"

using ApplicationStart = testing_support::ApplicationOnPrivateDisplay;

TEST_F (ApplicationStart, MainWindowAppearsAndTheApplicationQuitsCleanly)
{
    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));

    EXPECT_TRUE (display->waitForWindow ("Corvane", app)) << "no window named Corvane appeared\n" << app.getOutput();
    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}

TEST_F (ApplicationStart, ClosingTheMainWindowQuitsCleanly)
{
    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (display->waitForWindow ("Corvane", app)) << app.getOutput();

    const auto windows = display->findWindows ("Corvane", app.getProcessId());
    ASSERT_FALSE (windows.isEmpty());
    ASSERT_TRUE (display->requestClose (windows[0]));

    for (int i = 0; i < 400 && app.isRunning(); ++i)
        juce::Thread::sleep (50);
    EXPECT_FALSE (app.isRunning()) << "the application is still running after its window was closed";
    EXPECT_EQ (app.interruptAndWait (0), 0) << app.getOutput();
    EXPECT_TRUE (settingsFile().existsAsFile()) << "the settings are kept on the way out";
}
