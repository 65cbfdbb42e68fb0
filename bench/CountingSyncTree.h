#pragma once

// A console-side tree for benchmarks: it counts what it would send to its peer, and load()
// installs a state as a full state would.

#include "sync/SyncTree.h"

#include <cstdint>

struct CountingSyncTree : SyncTreeServer
{
    void send (const void*, std::size_t size) override
    {
        ++messages;
        bytes += size;
    }
    void load (const juce::ValueTree& state) { replaceRoot (state); }

    int64_t messages = 0;
    int64_t bytes = 0;
};
