#pragma once
// Counts heap allocations made by the whole program, for the benchmarks' allocation figures.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace AllocCounter {
inline std::atomic<long> count{0};
// When armed, the next allocation stops the program in the debugger (finding a stray one).
inline std::atomic<bool> trap{false};
inline long Now() { return count.load(std::memory_order_relaxed); }
}  // namespace AllocCounter

void* operator new(std::size_t size) {
    AllocCounter::count.fetch_add(1, std::memory_order_relaxed);
    if (AllocCounter::trap.load(std::memory_order_relaxed)) __builtin_trap();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    AllocCounter::count.fetch_add(1, std::memory_order_relaxed);
    if (AllocCounter::trap.load(std::memory_order_relaxed)) __builtin_trap();
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
