#pragma once

// The last resort of a quit: once the user's settings are written, the process ends within a
// bound whatever a worker, the framework or a library does on the way out. Every owner stops
// its workers with a limit and lets go of one that does not stop; this only ends what is
// left (a run let go still waiting in a read that never returns, a wait inside a library).

/** Starts the watch: unless the process has ended by itself `boundMs` from now, it writes a
    line to stderr and ends the process at once (no more destructors: nothing is written
    half-way, and files the user keeps are only ever renamed into place whole). Call it once
    the user's settings are saved; a later call does nothing. */
void armQuitWatchdog (int boundMs);

/** Ends the process at once, as the watch does when its bound has passed: for a quit whose
    user's work is done (settings written, windows gone) while a worker let go still runs,
    which the process's last destructors would otherwise run beside. */
[[noreturn]] void endQuitNow (const char* why);
