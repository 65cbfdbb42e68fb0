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

    std::unique_ptr<PrivateDisplay> display;
    TempDirectory home{"corvane-home"};
    TempDirectory runtime{"corvane-run"};
};
} // namespace testing_support
