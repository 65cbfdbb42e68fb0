#pragma once

#include <functional>

namespace bench_support
{
/** Registers a step that runs when the benchmarks are done, while the framework is still
    up: rigs that are built once for the whole run (a local sshd, a large store) go then,
    so nothing a benchmark started outlives it. Steps run in reverse order of registration. */
void atBenchmarksDone (std::function<void()> step);

/** Runs and forgets every registered step; called once by the benchmark main. */
void runBenchmarksDoneSteps();
} // namespace bench_support
