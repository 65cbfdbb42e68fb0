#include "Windowing.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Benchmarks run with JUCE initialised, like the application; the start-up benchmark opens
// real windows.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    testing_support::startWindowingAsAnApplication();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
