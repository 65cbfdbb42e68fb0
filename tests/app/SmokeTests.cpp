#include "emulators/LocalPeer.h"

#include <gtest/gtest.h>

namespace
{
juce::String listTopLevelWindows()
{
    juce::ChildProcess xwininfo;
    if (! xwininfo.start (juce::StringArray { "xwininfo", "-root", "-tree" }))
        return {};
    return xwininfo.readAllProcessOutput();
}
} // namespace

TEST (ApplicationStart, MainWindowAppearsAndTheApplicationQuitsCleanly)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        << "the smoke test needs a display (run under Xvfb)";

    // A private home so the run leaves nothing in the user's settings folder.
    juce::TemporaryFile home;
    ASSERT_TRUE (home.getFile().createDirectory());
    juce::StringArray argv { "env", "HOME=" + home.getFile().getFullPathName(), CORVANE_APP_PATH };

    emulators::LocalPeer app;
    ASSERT_TRUE (app.start (argv));

    bool windowShown = false;
    for (int i = 0; i < 300 && ! windowShown; ++i)
    {
        windowShown = listTopLevelWindows().contains ("\"Corvane\"");
        if (! windowShown)
            juce::Thread::sleep (50);
        ASSERT_TRUE (app.isRunning()) << app.getOutput();
    }
    EXPECT_TRUE (windowShown) << "no window named Corvane appeared";

    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
    home.getFile().deleteRecursively();
}
