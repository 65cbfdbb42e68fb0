#pragma once

// The last resort of a quit: from the user's quit on, the process ends within a bound whatever
// a worker, the framework, a library or a stalled drive does on the way out (the settings
// save included: the file under its final name stays whole, a cut save leaves the last one). Every owner stops
// its workers with a limit and lets go of one that does not stop; this only ends what is
// left (a run let go still waiting in a read that never returns, a wait inside a library).

/** Starts the watch: unless the process has ended by itself `boundMs` from now, it writes a
    line to stderr and ends the process at once with a failure status, as the quit was cut
    short (no more destructors: nothing is written half-way, and files the user keeps are
    only ever renamed into place whole). Call it before anything of the quit that can wait;
    a later call does nothing. */
void armQuitWatchdog (int boundMs);

/** The exit status of a process whose quit the watch cut short. */
constexpr int quitCutShortStatus = 1;

/** Ends the process at once, as the watch does when its bound has passed: for a quit whose
    user's work is done (settings written, windows gone) while a worker let go still runs,
    which the process's last destructors would otherwise run beside. `status` is the exit
    status (0: the quit did all it had to). */
[[noreturn]] void endQuitNow (const char* why, int status = 0);
