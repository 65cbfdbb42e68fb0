/*
 * Keeps a list of teardown steps and has main run it after the last benchmark, while JUCE and the
 * benchmark framework are still up.
 */
#include "BenchTeardown.h"
#include "Windowing.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace bench_support
{
namespace
{
std::vector<std::function<void()>>& doneSteps()
{
    // Built on the first call, so registering works even during static initialisation.
    static std::vector<std::function<void()>> steps;
    return steps;
}
} // namespace

void atBenchmarksDone (std::function<void()> step) { doneSteps().push_back (std::move (step)); }

void runBenchmarksDoneSteps()
{
    // The list is moved out first, so a step that registers another cannot invalidate the
    // iterators below.
    auto steps = std::move (doneSteps());
    // A moved-from vector has unspecified contents, hence the explicit clear.
    doneSteps().clear();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        (*it)();
}
} // namespace bench_support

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
    bench_support::runBenchmarksDoneSteps();
    benchmark::Shutdown();
    return 0;
}
