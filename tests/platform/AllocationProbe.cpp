// The replaced operator new and delete of this test program: plain malloc and
// free, counting the usable size of every block live, and the peak while an
// AllocationProbe is measuring.
#include "AllocationProbe.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so allocations made by other static initializers before main are counted
// as well. g_peak is raised only while g_probes is above zero.
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<int> g_probes{0};

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which would look like a failed allocation.
  void* p = std::malloc(size ? size : 1);
  if (!p) return nullptr;
  // Counts the usable size, not the requested one, so Release can subtract the same amount from
  // the pointer alone.
  const std::size_t live = g_live += malloc_usable_size(p);
  if (g_probes.load(std::memory_order_relaxed) > 0) {
    std::size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this thread or another has stored a
    // peak of at least live.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
  }
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  // The size must be read before free.
  g_live -= malloc_usable_size(p);
  std::free(p);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace vitrelle::test_support {

AllocationProbe::AllocationProbe() : baseline_(g_live.load()) {
  // Drops the peak left by an earlier probe.
  g_peak = baseline_;
  ++g_probes;
}

AllocationProbe::~AllocationProbe() { --g_probes; }

std::size_t AllocationProbe::PeakBytes() const {
  const std::size_t peak = std::max(g_peak.load(), g_live.load());
  // Unsigned subtraction would wrap below the baseline.
  return peak > baseline_ ? peak - baseline_ : 0;
}

}  // namespace vitrelle::test_support
