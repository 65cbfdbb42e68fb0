#include "Windowing.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#ifdef CORVANE_KEEP_GL_DRIVER
 #include <dlfcn.h>
#endif

// Every test executable runs with JUCE initialised on the main thread, which is the
// message thread for the whole run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
#ifdef CORVANE_KEEP_GL_DRIVER
    // Mesa unloads its driver when the last GL context goes, before LeakSanitizer looks at
    // the heap: what the driver still held then looks leaked, from nameless frames. Held open
    // here, the driver stays to the end and its memory stays reachable through it. Where the
    // test display's software driver is missing, nothing is held and nothing changes.
    dlopen (CORVANE_KEEP_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);
#endif
    juce::ScopedJuceInitialiser_GUI juce;
    testing_support::startWindowingAsAnApplication();
    return RUN_ALL_TESTS();
}
