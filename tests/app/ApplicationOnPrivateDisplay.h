#pragma once

#include "PrivateDisplay.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace testing_support
{
/** Runs the real application binary on a display, home and lock folder of the test's own:
    windows other tests open on a shared display must not be taken for its window (an
    interrupt would then reach it before it has set up its handling). */
class ApplicationOnPrivateDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PrivateDisplay::isAvailable() || !emulators::LocalPeer::isAvailable ("xwininfo"))
            GTEST_SKIP() << "needs Xvfb and xwininfo";
        display = std::make_unique<PrivateDisplay>();
        ASSERT_TRUE (display->isReady()) << "Xvfb did not start";
    }

    /** Starts the executable (the application unless given) with the test's home, lock folder
        and display. */
    bool startApplication (emulators::LocalPeer& app, const juce::String& executable = CORVANE_APP_PATH,
                           const juce::StringArray& extraEnvironment = {})
    {
        juce::StringArray argv{"env",
                               "HOME=" + home.dir.getFullPathName(),
                               "XDG_RUNTIME_DIR=" + runtime.dir.getFullPathName(),
                               "DISPLAY=" + display->name};
        argv.addArray (extraEnvironment);
        argv.add (executable);
        return app.start (argv);
    }

    juce::File settingsFile() const { return home.dir.getChildFile (".config/Velk/Corvane.settings"); }

    /** Closes the application's window as its close button does and expects the process to
        end within 5 s, cleanly. */
    void expectClosingEndsIt (emulators::LocalPeer& app, const juce::String& windowId)
    {
        ASSERT_TRUE (display->requestClose (windowId));
        // A close that reaches the window while the program is still starting up is not acted
        // on: ask again each second until the window goes, then time the way out.
        for (int i = 0; i < 400 && display->countWindows ("Corvane", app.getProcessId()) > 0 && app.isRunning(); ++i)
        {
            juce::Thread::sleep (50);
            if (i % 20 == 19)
                display->requestClose (windowId);
        }
        EXPECT_TRUE (app.waitUntilEnded (5000)) << "the program still runs 5 s after its window closed\n"
                                                << app.getOutput();
        EXPECT_EQ (app.interruptAndWait (0), 0) << app.getOutput();
    }

    /** Expects a new start to open its window (no copy left behind holds it back). */
    void expectANewStartOpens()
    {
        emulators::LocalPeer next;
        ASSERT_TRUE (startApplication (next));
        EXPECT_TRUE (display->waitForWindow ("Corvane", next)) << "a new start opens its window\n"
                                                               << next.getOutput();
        EXPECT_EQ (next.interruptAndWait (20000), 0) << next.getOutput();
    }

    std::unique_ptr<PrivateDisplay> display;
    TempDirectory home{"corvane-home"};
    TempDirectory runtime{"corvane-run"};
};
} // namespace testing_support
