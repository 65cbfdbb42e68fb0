#pragma once

// Counts the heap allocations of the benchmark program, through replaced global operators
// new and delete (AllocationCounter.cpp). Benchmarks that report allocations read the
// counters before and after the code they measure; one definition serves every bench file.

#include <cstddef>

namespace allocation_counter
{
/** A reading of the counters. */
struct Snapshot
{
    std::size_t allocations = 0;
    std::size_t bytes = 0;
};

/** Returns the allocations and bytes requested since the program started. */
Snapshot now();

/** Returns the allocations and bytes requested by the calling thread so far. */
Snapshot nowOnThisThread();

/** Returns what was allocated between two readings. */
inline Snapshot since (const Snapshot& before)
{
    const auto after = now();
    return {after.allocations - before.allocations, after.bytes - before.bytes};
}
} // namespace allocation_counter
