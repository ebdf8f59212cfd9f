// Counts every heap allocation of the process (operator new and the C
// allocator alike, SDL's included) by standing in for glibc's malloc family.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace bench {
inline std::atomic<int64_t> g_allocations{0};
/// Allocations so far.
inline int64_t allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace bench

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* aligned_alloc(size_t align, size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(align, n);
}
void* memalign(size_t align, size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(align, n);
    return *out ? 0 : 12;  // ENOMEM
}
}
