// The whole test binary allocates through these; only the difference across a stretch of code is
// read (test_support::AllocationCount).
#include "support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because several threads may allocate at once. It is initialised at compile time, so
// allocations made by other static initialisers are already counted properly.
std::atomic<long> g_allocations{0};

// malloc(0) may return null, which would pass for a failure, so a request for zero bytes asks for
// one.
void* CountedAlloc(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace test_support {
long AllocationCount() { return g_allocations.load(); }
}  // namespace test_support

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
// Must report failure by returning null, so it cannot go through CountedAlloc, which throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
// The delete forms all use free because the new forms above all take their memory from malloc.
// Frees leave the count alone.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
