#include "core/QuitWatchdog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

void armQuitWatchdog (int boundMs)
{
    static std::atomic<bool> armed{false};
    if (armed.exchange (true))
        return;
    // Detached and owning nothing: it may outlive every object of the process.
    std::thread ([boundMs]
                 {
                     std::this_thread::sleep_for (std::chrono::milliseconds (boundMs));
                     // Straight to the descriptor: a worker still inside stdio may hold its lock.
                     char line[128];
                     const int n = std::snprintf (line, sizeof (line), "Corvane: the quit did not end within %d ms; the process ends now.\n", boundMs);
                     [[maybe_unused]] const auto written = ::write (STDERR_FILENO, line, (size_t)std::max (0, n));
                     ::_exit (0); })
        .detach();
}
