#include "ui/shell/CorvaneApplication.h"

#include <csignal>

namespace
{
/** The window's close button ends the program within 5 s: the quit has this long from the
    click on (the settings save included); past it the process ends with a failure status. */
constexpr int quitBoundMs = 4000;
} // namespace

// The entry point hands JUCE a factory for the application object.
static juce::JUCEApplicationBase* createCorvaneApplication()
{
    auto* app = new CorvaneApplication();
    app->environment.quitBoundMs = quitBoundMs;
    // Test only (tests/app): a worker that a test holds in a read that never returns.
    const auto held = juce::SystemStats::getEnvironmentVariable ("CORVANE_TEST_HELD_WORKER_FILE", {});
    if (juce::File::isAbsolutePath (held))
        app->environment.testHeldWorkerFile = juce::File (held);
    return app;
}

int main (int argc, char* argv[])
{
    // A write past the file size limit fails (and is told) instead of ending the program.
    std::signal (SIGXFSZ, SIG_IGN);
    juce::JUCEApplicationBase::createInstance = &createCorvaneApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
