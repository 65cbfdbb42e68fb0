#include "Windowing.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Every test executable runs with JUCE initialised on the main thread, which is the
// message thread for the whole run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    testing_support::startWindowingAsAnApplication();
    return RUN_ALL_TESTS();
}
