#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Each thread counts in a block of its own with plain loads and stores: a shared counter
// would lock the bus twice in every operator new, a tax the C library's malloc (which the
// anchors of some benchmarks call) does not pay. A reading of the whole program sums the
// blocks. A block is never freed, so a thread's counts stay in the sum after it has ended.
struct ThreadCounts
{
    std::atomic<std::size_t> allocations{0};
    std::atomic<std::size_t> bytes{0};
    ThreadCounts* next = nullptr;
};

std::atomic<ThreadCounts*> allThreads{nullptr};

ThreadCounts& countsOfThisThread()
{
    // (trivially destructible, so still there while the thread's other objects are freed)
    thread_local ThreadCounts* mine = nullptr;
    if (mine == nullptr)
    {
        // From malloc: operator new would come back here.
        void* storage = std::malloc (sizeof (ThreadCounts));
        if (storage == nullptr)
            throw std::bad_alloc();
        mine = new (storage) ThreadCounts{};
        mine->next = allThreads.load();
        while (!allThreads.compare_exchange_weak (mine->next, mine))
        {
        }
    }
    return *mine;
}

void add (std::atomic<std::size_t>& counter, std::size_t n)
{
    // Only its own thread writes a block.
    counter.store (counter.load (std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

void* countedAllocate (std::size_t size, std::size_t alignment)
{
    auto& counts = countsOfThisThread();
    add (counts.allocations, 1);
    add (counts.bytes, size);
    if (size == 0)
        size = 1;
    void* p = alignment > alignof (std::max_align_t) ? std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment)
                                                     : std::malloc (size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

allocation_counter::Snapshot allocation_counter::now()
{
    Snapshot sum;
    for (auto* counts = allThreads.load(); counts != nullptr; counts = counts->next)
    {
        sum.allocations += counts->allocations.load (std::memory_order_relaxed);
        sum.bytes += counts->bytes.load (std::memory_order_relaxed);
    }
    return sum;
}

allocation_counter::Snapshot allocation_counter::nowOnThisThread()
{
    auto& counts = countsOfThisThread();
    return {counts.allocations.load (std::memory_order_relaxed), counts.bytes.load (std::memory_order_relaxed)};
}

void* operator new (std::size_t size)
{
    return countedAllocate (size, 0);
}
void* operator new[] (std::size_t size)
{
    return countedAllocate (size, 0);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return countedAllocate (size, static_cast<std::size_t> (a));
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return countedAllocate (size, static_cast<std::size_t> (a));
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
