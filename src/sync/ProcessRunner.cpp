#include "sync/ProcessRunner.h"

#include <thread>

namespace
{
class SystemProcessRunner final : public ProcessRunner
{
public:
    Result run (const juce::StringArray& argv, int timeoutMs) override
    {
        Result result;
        if (argv.isEmpty())
            return result;

        juce::ChildProcess process;
        if (! process.start (argv, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        result.started = true;

        // The output is read on its own thread so that a program that never closes its
        // output cannot hold us past the time-out.
        juce::String output;
        std::thread reader ([&] { output = process.readAllProcessOutput(); });

        if (! process.waitForProcessToFinish (timeoutMs))
        {
            process.kill();
            result.timedOut = true;
        }
        reader.join();

        result.output = output;
        if (! result.timedOut)
            result.exitCode = (int) process.getExitCode();
        return result;
    }
};
} // namespace

ProcessRunner& ProcessRunner::system()
{
    static SystemProcessRunner runner;
    return runner;
}
