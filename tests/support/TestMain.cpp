#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::JUCEApplicationBase* noTestApplication()
{
    return nullptr;
}

// JUCE installs its X error handlers only in a standalone application, when its windowing
// layer first starts. Without them Xlib's default handler ends the process at the first
// harmless error of a window on a bare Xvfb (no window manager), so a test that opens a
// desktop window would kill the whole run. Look like an application while it starts.
void startWindowingAsAnApplication()
{
    // Without a display named, JUCE would try ":0"; a test run without one must not reach
    // whatever server happens to live there.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return;

    juce::JUCEApplicationBase::createInstance = &noTestApplication;
    juce::Desktop::getInstance().getDisplays();
    juce::JUCEApplicationBase::createInstance = nullptr;
}
} // namespace

// Every test executable runs with JUCE initialised on the main thread, which is the
// message thread for the whole run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    startWindowingAsAnApplication();
    return RUN_ALL_TESTS();
}
