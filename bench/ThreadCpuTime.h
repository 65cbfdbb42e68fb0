#pragma once

// The calling thread's own CPU time, for benchmarks that report what one thread (the
// message thread, say) spent while others ran beside it; and the whole process's.

#include <ctime>

namespace bench_support
{
/** Returns the CPU time the calling thread has used so far, in milliseconds. */
inline double threadCpuMs()
{
    timespec t{};
    ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1.0e6;
}

/** Returns the CPU time the whole process has used so far (user and system, every
    thread), in milliseconds. */
inline double processCpuMs()
{
    timespec t{};
    ::clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1.0e6;
}
} // namespace bench_support
