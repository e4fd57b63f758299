// The program's allocations counted: the global new and delete of a benchmark program that
// reports what the code it times allocates. Included by one source file of that program only
// (it defines the replaced operators).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long>& BenchAllocations()
{
    static std::atomic<long long> s_llCount{0};
    return s_llCount;
}

// Not inlined, so that the compiler pairs the program's news and deletes with these two and
// not with malloc and free.
__attribute__((noinline)) void* operator new(std::size_t uSize)
{
    BenchAllocations().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(uSize ? uSize : 1))
        return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
