#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> allocationCount{0};
std::atomic<std::size_t> allocatedBytes{0};
thread_local std::size_t threadAllocationCount = 0;
thread_local std::size_t threadAllocatedBytes = 0;

void* countedAllocate (std::size_t size, std::size_t alignment)
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);
    allocatedBytes.fetch_add (size, std::memory_order_relaxed);
    ++threadAllocationCount;
    threadAllocatedBytes += size;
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
    return {allocationCount.load (std::memory_order_relaxed), allocatedBytes.load (std::memory_order_relaxed)};
}

allocation_counter::Snapshot allocation_counter::nowOnThisThread()
{
    return {threadAllocationCount, threadAllocatedBytes};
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
