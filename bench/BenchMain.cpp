#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::JUCEApplicationBase* noBenchApplication()
{
    return nullptr;
}

// JUCE installs its X error handlers only when its windowing starts inside a standalone
// application; without them Xlib's default handler ends the process at the first harmless
// window error on a bare Xvfb. The start-up benchmark opens real windows.
void startWindowingAsAnApplication()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return;
    juce::JUCEApplicationBase::createInstance = &noBenchApplication;
    juce::Desktop::getInstance().getDisplays();
    juce::JUCEApplicationBase::createInstance = nullptr;
}
} // namespace

// Benchmarks run with JUCE initialised, like the application.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    startWindowingAsAnApplication();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
