/*
 * Starts external programs and reports how they ended. Both paths fill a Result that begins as not
 * started with exit code -1, so an early return already reads as failure. run captures output and
 * kills a program that exceeds its time, while launch discards output and leaves a slow program to
 * a background thread that waits for it.
 */
#include "sync/ProcessRunner.h"

#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
        std::thread reader ([&]
                            {
                                ::pthread_setname_np (::pthread_self(), "Process Output");
                                output = process.readAllProcessOutput(); });

        if (! process.waitForProcessToFinish (timeoutMs))
        {
            process.kill();
            result.timedOut = true;
        }
        // The reader writes output without a lock, so the join must come before the copy below.
        reader.join();

        result.output = output;
        if (! result.timedOut)
            result.exitCode = (int) process.getExitCode();
        return result;
    }

    Result launch (const juce::StringArray& argv, int waitMs) override
    {
        Result result;
        if (argv.isEmpty())
            return result;

        std::vector<std::string> storage;
        for (const auto& a : argv)
            storage.push_back (a.toStdString());
        std::vector<char*> args;
        // Pointers are taken only once storage is full, because a further push_back could move the
        // strings and leave earlier pointers dangling.
        for (auto& a : storage)
            args.push_back (a.data());
        args.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = ::posix_spawnp (&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        if (rc != 0)
            return result;

        result.started = true;
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + waitMs;
        for (;;)
        {
            int status = 0;
            const auto reaped = ::waitpid (pid, &status, WNOHANG);
            if (reaped == pid)
            {
                // posix_spawnp reports a program it cannot find through exit code 127.
                result.started = !(WIFEXITED (status) && WEXITSTATUS (status) == 127);
                // A program ended by a signal has no exit code: it keeps -1 but still counts as
                // started.
                result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
                return result;
            }
            // Tested after waitpid, so a waitMs of 0 still polls once. With 25, polls fall near 0,
            // 10, 20 and 30 ms.
            if (reaped < 0 || juce::Time::getMillisecondCounterHiRes() >= deadline)
                break;
            juce::Thread::sleep (10);
        }

        // Still running (a handler kept in the foreground): left to run, reaped when it ends.
        result.timedOut = true;
        // pid is captured by value because this thread outlives the call; its blocking waitpid
        // keeps the ended child from staying a zombie.
        std::thread ([pid]
                     {
                         ::pthread_setname_np (::pthread_self(), "Process Reaper");
                         int status = 0;
                         ::waitpid (pid, &status, 0); })
            .detach();
        return result;
    }
};
} // namespace

ProcessRunner& ProcessRunner::system()
{
    static SystemProcessRunner runner;
    return runner;
}
