#include "core/QuitWatchdog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace
{
/** Straight to the descriptor: a worker still inside stdio may hold its lock. */
void tellOnStderr (const char* text)
{
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, text, std::strlen (text));
}
} // namespace

void endQuitNow (const char* why, int status)
{
    tellOnStderr ("Corvane: ");
    tellOnStderr (why);
    tellOnStderr ("\n");
    ::_exit (status);
}

void armQuitWatchdog (int boundMs)
{
    static std::atomic<bool> armed{false};
    if (armed.exchange (true))
        return;
    // Detached and owning nothing: it may outlive every object of the process.
    std::thread ([boundMs]
                 {
                     std::this_thread::sleep_for (std::chrono::milliseconds (boundMs));
                     char line[128];
                     std::snprintf (line, sizeof (line), "the quit did not end within %d ms; the process ends now.", boundMs);
                     endQuitNow (line, quitCutShortStatus); })
        .detach();
}
