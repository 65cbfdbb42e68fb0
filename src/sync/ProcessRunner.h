#pragma once

#include <juce_core/juce_core.h>

/** Runs external programs by argument vector (never through a shell), so that outside
    text cannot change what runs; tests substitute a runner that records or fails.
*/
class ProcessRunner
{
public:
    struct Result
    {
        bool started = false;     ///< false when the program could not be started
        bool timedOut = false;    ///< true when it was killed after the time-out
        int exitCode = -1;        ///< the exit code when it ended by itself
        juce::String output;      ///< standard output and standard error

        /** Returns true when the program ran to its end and exited with 0. */
        bool succeeded() const { return started && ! timedOut && exitCode == 0; }
    };

    virtual ~ProcessRunner() = default;

    /** Runs argv[0] with the remaining arguments and waits up to timeoutMs for it. */
    virtual Result run (const juce::StringArray& argv, int timeoutMs) = 0;

    /** Starts argv[0] with the remaining arguments for the desktop (a program that hands
        something to another program): its input and output are /dev/null, and it is waited
        for up to waitMs. One still running then is left running, never killed, and reaped
        when it ends: the result has `timedOut` set. Nothing of its output is read, so a
        program it leaves behind cannot hold the caller. Runners that only record may keep
        this default, which calls run. */
    virtual Result launch (const juce::StringArray& argv, int waitMs) { return run (argv, waitMs); }

    /** Returns the process-wide runner that starts real processes. */
    static ProcessRunner& system();
};
