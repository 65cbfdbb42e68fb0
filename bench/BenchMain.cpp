#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::JUCEApplicationBase* noBenchApplication()
{
    return nullptr;
}

// JUCE installs its X error handlers only in a standalone application, when its windowing
// layer first starts; without them Xlib's default handler ends the process at the first
// harmless error of a window on a bare Xvfb. Benchmarks that build windows need them.
void startBenchWindowingAsAnApplication()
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
    startBenchWindowingAsAnApplication();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
